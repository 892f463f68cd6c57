#pragma once
#include <QList>
#include <QString>
#include <functional>

class QMessageBox;
class QWidget;

// Every message dialog and message box of the program goes through ShowMessageRequest.
// Tests install a TMessageScript, which records each message and answers it without a window.

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Buttons (combinable).
enum TMsgDlgBtn : int {
    mbYes = 0x01, mbNo = 0x02, mbOK = 0x04, mbCancel = 0x08,
    mbAbort = 0x10, mbRetry = 0x20, mbIgnore = 0x40
};

// Results: the same numbers as the platform's dialog results.
enum TModalResult : int {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7
};

// Message-box style flags.
enum TMessageBoxFlag : int {
    MB_OK = 0x00, MB_OKCANCEL = 0x01, MB_ABORTRETRYIGNORE = 0x02, MB_YESNOCANCEL = 0x03,
    MB_YESNO = 0x04, MB_RETRYCANCEL = 0x05,
    MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40
};

enum class TMessageForm { Dialog, Box, Report };
enum class TMessageIcon { None, Error, Question, Warning, Information };

struct TMessageRequest {
    TMessageForm Form = TMessageForm::Dialog;
    TMessageIcon Icon = TMessageIcon::None;
    TMsgDlgType DlgType = mtCustom;
    QString Caption;
    QString Text;       // as given: "\r" still a carriage return
    int Buttons = mbOK; // TMsgDlgBtn flags
    QWidget* Owner = nullptr;
};

int ShowMessageRequest(const TMessageRequest& request);

// The standard message dialog: its title names its type.
int MessageDlg(const QString& text, TMsgDlgType type, int buttons);
// The message box with a caption of its own; flags are MB_ buttons plus an icon.
int MessageBox(QWidget* owner, const QString& text, const QString& caption, int flags);
// A failed check of a form: the error box, then the field to mend (a list drops down); always false.
bool RefuseField(QWidget* owner, const QString& text, const QString& caption, QWidget* field);
// A plain information box titled with the application's name.
void ShowMessage(const QString& text);
// The report shown for an error nobody caught: the application's name as caption, error icon, OK.
void ShowExceptionReport(const QString& text);

// The real box of a request: caption, plain text (never markup), icon and buttons.
void PrepareMessageBox(QMessageBox& box, const TMessageRequest& request);

// The text as a dialog shows it: "\r\n" and "\r" become line breaks.
QString DisplayText(const QString& text);
QString DialogTypeCaption(TMsgDlgType type);

// Records every message while it lives and answers from its queue (then with the default:
// OK, else Yes, else the first button offered).
class TMessageScript {
public:
    TMessageScript();
    ~TMessageScript();
    TMessageScript(const TMessageScript&) = delete;
    TMessageScript& operator=(const TMessageScript&) = delete;

    void Answer(int result) { answers_.append(result); }
    const QList<TMessageRequest>& Shown() const { return shown_; }
    QStringList Texts() const;
    void Clear() { shown_.clear(); answers_.clear(); }
    static TMessageScript* Current();

    int respond(const TMessageRequest& request);

private:
    QList<TMessageRequest> shown_;
    QList<int> answers_;
    TMessageScript* previous_ = nullptr;
};
