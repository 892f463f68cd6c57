#pragma once
#include "MailSender.h"

class QDialog;
class QWidget;

// The message as it will go, read-only, with Send and Cancel (object name "dlgMailPreview", buttons
// "btnPreviewSend" and "btnPreviewCancel"). Shown through ShowModal; true when Send was pressed.
bool PreviewMail(const TMailMessage& message, QWidget* owner);
