/*
 * Gives the set-up dialogs one save path and one way to refuse an entry. The write functions
 * return nothing, so their outcome comes back through the shared WriteFailed flag.
 */
#include "SetupDialog.h"

#include "GlobalText.h"
#include "MoneyEdit.h"
#include "MessageService.h"
#include "ProcedurePattern.h"

TSetupDialog::TSetupDialog(QWidget* parent) : TQnForm(parent)
{
}

bool TSetupDialog::Refuse(const QString& text, const QString& caption, QWidget* focus)
{
    MessageBox(this, text, caption, MB_OK | MB_ICONERROR);
    DuplicateFound = true;
    focus->setFocus();
    return false;
}

void TSetupDialog::SaveByMode(const QString& mode, const QString& createMode, const QString& updateMode,
                              const std::function<bool()>& validate, void (*insert)(), void (*update)(),
                              const std::function<void()>& afterInsert, const std::function<void()>& afterUpdate)
{
    if (mode != createMode && mode != updateMode)
        return;
    // The validator runs last before the write because callers also use it to fill the shared
    // record.
    if (!AmountsReadable(this) || !validate())
        return;
    const bool creating = mode == createMode;
    WriteFailed = false;
    creating ? insert() : update();
    if (WriteFailed)
        return;
    if (creating) {
        afterInsert();
    } else {
        // An empty std::function throws when called; afterInsert has no such check and must be
        // given.
        if (afterUpdate)
            afterUpdate();
        close();
    }
}
