#pragma once
#include <QString>
#include <functional>

#include "QnForm.h"

// A set-up dialog shown modally by its list.
class TSetupDialog : public TQnForm {
    Q_OBJECT
public:
    explicit TSetupDialog(QWidget* parent = nullptr);

protected:
    // A validation failure: the error box, DuplicateFound set, the focus on the field. False.
    bool Refuse(const QString& text, const QString& caption, QWidget* focus);
    // Save: nothing in any other mode; after a passed validation the insert, then afterInsert and the
    // dialog stays open for the next entry, or the update, then afterUpdate and the dialog closes. A
    // write that failed keeps what was typed and the dialog open.
    void SaveByMode(const QString& mode, const QString& createMode, const QString& updateMode,
                    const std::function<bool()>& validate, void (*insert)(), void (*update)(),
                    const std::function<void()>& afterInsert, const std::function<void()>& afterUpdate = {});
};
