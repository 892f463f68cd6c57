#include "QnForm.h"

#include "DbError.h"
#include "MessageService.h"

#include <QShowEvent>

namespace {
TFormPolicyHook* policyHook = nullptr;
}

void SetFormPolicyHook(TFormPolicyHook* hook)
{
    policyHook = hook;
}

TFormPolicyHook* FormPolicyHook()
{
    return policyHook;
}

TQnForm::TQnForm(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
}

void TQnForm::LinkPolicy(const QList<QObject*>& group)
{
    // The policy drops what is gone by then.
    links_ << QList<QPointer<QObject>>(group.begin(), group.end());
}

bool TQnForm::admit()
{
    refused_ = false;
    if (!policyHook)
        return true;
    admitting_ = true;
    refused_ = true;
    bool open = false;
    try {
        open = policyHook->ApplyPolicy(*this);
    } catch (const EDatabaseError& e) {
        admitting_ = false;
        // Opening it unrestricted would step round the policy.
        MessageDlg(QStringLiteral("The permissions of this form cannot be read: ") + e.Message, mtError, mbOK);
        return false;
    }
    admitting_ = false;
    refused_ = !open;
    return open;
}

int TQnForm::exec()
{
    // Refused before the modal loop starts: a dialog hidden inside exec()'s show would never return.
    if (!isVisible()) {
        if (!admit())
            return QDialog::Rejected;
        admitted_ = true;
    }
    return QDialog::exec();
}

void TQnForm::setVisible(bool visible)
{
    if (visible && !isVisible() && !admitting_) {
        if (admitted_)
            admitted_ = false;
        else if (!admit())
            return;
    }
    QDialog::setVisible(visible);
}

void TQnForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous()) // a window restored by the desktop is not a new showing
        return;
    FormShow();
    emit Shown();
}
