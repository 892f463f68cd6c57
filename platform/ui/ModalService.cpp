#include "ModalService.h"

#include "MessageService.h"
#include "QnForm.h"

#include <QApplication>
#include <QDialog>
#include <QStringList>

namespace {
TModalScript* currentScript = nullptr;
}

TFocusReturn::TFocusReturn() : opener_(QApplication::activeWindow())
{
}

TFocusReturn::~TFocusReturn()
{
    // Every form is a window of the main window, so the desktop hands the focus to the main
    // window when a dialog closes, not to the form the clerk opened it from.
    if (opener_ && opener_->isVisible() && QApplication::activeWindow() != opener_)
        opener_->activateWindow();
}

int ShowModal(QDialog* form)
{
    if (!form)
        return mrNone;
    const TFocusReturn back;
    if (currentScript)
        return currentScript->run(form);
    return form->exec() == QDialog::Accepted ? mrOk : mrCancel;
}

TModalScript::TModalScript() : previous_(currentScript)
{
    currentScript = this;
}

TModalScript::~TModalScript()
{
    currentScript = previous_;
}

TModalScript* TModalScript::Current()
{
    return currentScript;
}

QStringList TModalScript::ShownNames() const
{
    QStringList names;
    for (const auto& f : shown_)
        names << (f ? f->objectName() : QString());
    return names;
}

int TModalScript::run(QDialog* form)
{
    form->setResult(QDialog::Rejected);
    // Shown without a modal loop: the show handler runs as it would under exec().
    form->show();
    if (auto* f = qobject_cast<TQnForm*>(form); f && f->Refused())
        return mrCancel; // it never opened: no showing to act on
    shown_.append(form);
    if (!actions_.isEmpty()) {
        const TAction action = actions_.takeFirst();
        action(form);
    }
    QPointer<QDialog> guard(form);
    if (guard && guard->isVisible())
        guard->reject();
    return (guard && guard->result() == QDialog::Accepted) ? mrOk : mrCancel;
}
