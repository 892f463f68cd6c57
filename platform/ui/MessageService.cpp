/*
 * Turns the program's messages into one request type and gets an answer for each, from a real box
 * or from a script. MessageDlg, MessageBox, ShowMessage and ShowExceptionReport fill in a
 * TMessageRequest; ShowMessageRequest hands it to the script in currentScript, if there is one, or
 * else to showReal. Scripts nest by remembering the one they replace, and must therefore end in
 * the reverse order of their creation.
 */
#include "MessageService.h"

#include "ModalService.h"

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

namespace {
TMessageScript* currentScript = nullptr;

// The order of the tests decides, not the order of the flags: Abort, Retry and Ignore together
// give mrRetry, because Retry is tested before Abort.
int defaultAnswer(int buttons)
{
    if (buttons & mbOK) return mrOk;
    if (buttons & mbYes) return mrYes;
    if (buttons & mbNo) return mrNo;
    if (buttons & mbCancel) return mrCancel;
    if (buttons & mbRetry) return mrRetry;
    if (buttons & mbAbort) return mrAbort;
    if (buttons & mbIgnore) return mrIgnore;
    return mrOk;
}

int buttonsFromFlags(int flags)
{
    // The low four bits hold one number, not separate flags. MB_YESNO | MB_ICONQUESTION is 0x24,
    // which leaves 4 here and so gives Yes and No; iconFromFlags reads the 0x20.
    switch (flags & 0x0F) {
    case MB_OKCANCEL: return mbOK | mbCancel;
    case MB_ABORTRETRYIGNORE: return mbAbort | mbRetry | mbIgnore;
    case MB_YESNOCANCEL: return mbYes | mbNo | mbCancel;
    case MB_YESNO: return mbYes | mbNo;
    case MB_RETRYCANCEL: return mbRetry | mbCancel;
    default: return mbOK;
    }
}

TMessageIcon iconFromFlags(int flags)
{
    // Compared as a whole value, since the bits of MB_ICONWARNING (0x30) are those of MB_ICONERROR
    // and MB_ICONQUESTION together.
    switch (flags & 0xF0) {
    case MB_ICONERROR: return TMessageIcon::Error;
    case MB_ICONQUESTION: return TMessageIcon::Question;
    case MB_ICONWARNING: return TMessageIcon::Warning;
    case MB_ICONINFORMATION: return TMessageIcon::Information;
    default: return TMessageIcon::None;
    }
}

TMessageIcon iconFromType(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return TMessageIcon::Warning;
    case mtError: return TMessageIcon::Error;
    case mtInformation: return TMessageIcon::Information;
    case mtConfirmation: return TMessageIcon::Question;
    default: return TMessageIcon::None;
    }
}

QString applicationTitle()
{
    return QCoreApplication::applicationName();
}

struct ButtonMap {
    int flag;
    QMessageBox::StandardButton button;
    int result;
};
// Each row ties together the three numberings of a button. PrepareMessageBox goes from flag to Qt
// button and showReal from Qt button back to result, so a button missing here could be neither
// shown nor reported.
const ButtonMap kButtonMap[] = {
    {mbYes, QMessageBox::Yes, mrYes}, {mbNo, QMessageBox::No, mrNo}, {mbOK, QMessageBox::Ok, mrOk},
    {mbCancel, QMessageBox::Cancel, mrCancel}, {mbAbort, QMessageBox::Abort, mrAbort},
    {mbRetry, QMessageBox::Retry, mrRetry}, {mbIgnore, QMessageBox::Ignore, mrIgnore},
};

int showReal(const TMessageRequest& r)
{
    // Declared before the box so that it is destroyed after it: the focus goes back once the box
    // is gone.
    const TFocusReturn back;
    QMessageBox box(r.Owner ? r.Owner : QApplication::activeWindow());
    PrepareMessageBox(box, r);
    const int clicked = box.exec();
    for (const ButtonMap& m : kButtonMap)
        if (clicked == m.button)
            return m.result;
    // Reached when exec() returns a value that is not in the table; Cancel is preferred when it
    // was offered.
    return (r.Buttons & mbCancel) ? mrCancel : defaultAnswer(r.Buttons);
}

} // namespace

void PrepareMessageBox(QMessageBox& box, const TMessageRequest& r)
{
    box.setWindowTitle(r.Caption);
    // Names and descriptions typed by users are shown as typed, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(DisplayText(r.Text));
    switch (r.Icon) {
    case TMessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case TMessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    case TMessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case TMessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    QMessageBox::StandardButtons buttons;
    for (const ButtonMap& m : kButtonMap)
        if (r.Buttons & m.flag)
            buttons |= m.button;
    // A request without a known button flag still gets OK, so the box has a button to close it.
    if (!buttons)
        buttons = QMessageBox::Ok;
    box.setStandardButtons(buttons);
}

QString DisplayText(const QString& text)
{
    QString t = text;
    // The pair goes first: replacing lone carriage returns before it would turn each "\r\n" into
    // two line breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace('\r', '\n');
    return t;
}

QString DialogTypeCaption(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QStringLiteral("Warning");
    case mtError: return QStringLiteral("Error");
    case mtInformation: return QStringLiteral("Information");
    case mtConfirmation: return QStringLiteral("Confirm");
    default: return applicationTitle();
    }
}

int ShowMessageRequest(const TMessageRequest& request)
{
    if (currentScript)
        return currentScript->respond(request);
    return showReal(request);
}

int MessageDlg(const QString& text, TMsgDlgType type, int buttons)
{
    TMessageRequest r;
    r.Form = TMessageForm::Dialog;
    r.DlgType = type;
    r.Icon = iconFromType(type);
    r.Caption = DialogTypeCaption(type);
    r.Text = text;
    r.Buttons = buttons;
    return ShowMessageRequest(r);
}

int MessageBox(QWidget* owner, const QString& text, const QString& caption, int flags)
{
    TMessageRequest r;
    r.Form = TMessageForm::Box;
    r.Icon = iconFromFlags(flags);
    r.Caption = caption;
    r.Text = text;
    r.Buttons = buttonsFromFlags(flags);
    r.Owner = owner;
    return ShowMessageRequest(r);
}

bool RefuseField(QWidget* owner, const QString& text, const QString& caption, QWidget* field)
{
    // The field is reached for after the message has been answered, and a null field is allowed.
    MessageBox(owner, text, caption, MB_ICONERROR | MB_OK);
    if (auto* list = qobject_cast<QComboBox*>(field))
        list->showPopup();
    else if (field)
        field->setFocus();
    return false;
}

void ShowMessage(const QString& text)
{
    // Icon and Buttons keep their defaults: no icon, and OK alone.
    TMessageRequest r;
    r.Form = TMessageForm::Box;
    r.Caption = applicationTitle();
    r.Text = text;
    ShowMessageRequest(r);
}

void ShowExceptionReport(const QString& text)
{
    TMessageRequest r;
    r.Form = TMessageForm::Report;
    r.Icon = TMessageIcon::Error;
    r.DlgType = mtError;
    r.Caption = applicationTitle();
    r.Text = text;
    ShowMessageRequest(r);
}

// ---- TMessageScript

TMessageScript::TMessageScript() : previous_(currentScript)
{
    currentScript = this;
}

TMessageScript::~TMessageScript()
{
    currentScript = previous_;
}

TMessageScript* TMessageScript::Current()
{
    return currentScript;
}

QStringList TMessageScript::Texts() const
{
    QStringList out;
    for (const auto& r : shown_)
        out << r.Text;
    return out;
}

int TMessageScript::respond(const TMessageRequest& request)
{
    // Recorded before an answer is chosen, and as given, so Texts() still has the carriage returns
    // that DisplayText replaces.
    shown_.append(request);
    if (!answers_.isEmpty())
        return answers_.takeFirst();
    return defaultAnswer(request.Buttons);
}
