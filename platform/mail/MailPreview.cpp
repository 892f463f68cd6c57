/*
 * Builds a modal dialog that shows a message in read-only fields and turns the button pressed into
 * a bool; it sends nothing itself. The dialog lives on the stack and owns its widgets and layouts,
 * so all of them go when the function returns.
 */
#include "MailPreview.h"

#include "MessageService.h"
#include "ModalService.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

bool PreviewMail(const TMailMessage& message, QWidget* owner)
{
    QDialog dlg(owner);
    dlg.setObjectName(QStringLiteral("dlgMailPreview"));
    dlg.setWindowTitle(QStringLiteral("Send E-Mail"));
    dlg.resize(640, 480);
    auto* form = new QFormLayout;
    auto field = [&](const char* name, const QString& label, const QString& text) {
        auto* e = new QLineEdit(text, &dlg);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        form->addRow(label, e);
    };
    field("edtPreviewTo", QStringLiteral("To:"), message.Receiver);
    field("edtPreviewFrom", QStringLiteral("From:"), message.Sender);
    field("edtPreviewSubject", QStringLiteral("Subject:"),
          message.Subject.isEmpty() ? QStringLiteral("<Unspecified Subject>") : message.Subject);
    auto* body = new QPlainTextEdit(message.Body, &dlg);
    body->setObjectName(QStringLiteral("memPreviewBody"));
    body->setReadOnly(true);
    // Without this a Tab could stay in the text box instead of moving on to the buttons.
    body->setTabChangesFocus(true);
    auto* send = new QPushButton(QStringLiteral("&Send"), &dlg);
    send->setObjectName(QStringLiteral("btnPreviewSend"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dlg);
    cancel->setObjectName(QStringLiteral("btnPreviewCancel"));
    // Enter must not send a message the clerk did not choose to send.
    send->setAutoDefault(false);
    cancel->setAutoDefault(false);
    QObject::connect(send, &QPushButton::clicked, &dlg, [&dlg] { dlg.done(mrOk); });
    QObject::connect(cancel, &QPushButton::clicked, &dlg, [&dlg] { dlg.done(mrCancel); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(send);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(&dlg);
    layout->addLayout(form);
    layout->addWidget(body, 1);
    layout->addLayout(buttons);
    // Only Send ends the dialog with mrOk, so Cancel and any other result count as no.
    return ShowModal(&dlg) == mrOk;
}
