#pragma once
#include <QAbstractButton>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>

class QLineEdit;
class TAlertWindow;
class TQnForm;

// Reads and applies a form's policy. The program installs one (the data module, which holds the
// security manager); without one, forms open unrestricted (tools and tests without a database).
class TFormPolicyHook {
public:
    virtual ~TFormPolicyHook() = default;
    // Restricts the form for the current user; false when the policy closes the form itself.
    // Throws EDatabaseError when the policy cannot be read.
    virtual bool ApplyPolicy(TQnForm& form) = 0;
};

void SetFormPolicyHook(TFormPolicyHook* hook);

// Tab passes the widgets in the order given (a form whose widgets are made in another order than
// they are laid out).
void TabChain(std::initializer_list<QWidget*> widgets);
// The last widget inside page that Tab reaches (page itself when none): where Tab goes on from a
// page made in code after its form's Designer widgets.
QWidget* LastTabStopOf(QWidget* page);
TFormPolicyHook* FormPolicyHook();

// Shows the form as a window of the opener: a window of the main window would not answer while
// an opener that runs modally is up. A form already shown comes to the front.
void ShowOwnedBy(QWidget* form, QWidget* opener);

// The base of the program's forms. Every showing the program asks for (show, ShowModal; not a
// window the desktop restores) first applies the form's policy, then runs FormShow and emits
// Shown. A form whose policy cannot be read does not open: "The permissions of this form cannot
// be read: " and the reason; nor does a form its policy closes.
//
// The keys are the same on every form: Enter presses the focused button unless the program put the
// focus there, runs the search of a search value, and otherwise presses the form's default button
// (one the form made default with setDefault) or nothing; no button becomes default by taking the
// focus. Escape
// presses the Close button (the registered one, else the visible "btnClose"), so it asks what Close
// asks; a form without one is rejected. Read-only edits are passed over by Tab. A date typed
// whole into a date field is taken whole, however the field was entered (TypeWholeDates).
class TQnForm : public QDialog {
    Q_OBJECT
public:
    explicit TQnForm(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    int exec() override;
    void setVisible(bool visible) override;
    // The last showing asked for was refused (unreadable policy, or the policy closes the form).
    bool Refused() const { return refused_; }

    // The groups of items that are one way to one action, restricted together.
    const QList<QList<QPointer<QObject>>>& PolicyLinks() const { return links_; }

    // A status text written while this form covers the main window, shown on the form as well.
    void ShowStatusText(const QString& text);
    TAlertWindow* StatusAlert() const { return statusAlert_; }

signals:
    void Shown();

protected:
    // What every showing does, after the policy holds.
    virtual void FormShow() {}
    // Ties items together for the policy: a restriction of one restricts them all (a button and
    // its pop-up item, say). Call before the first showing.
    void LinkPolicy(const QList<QObject*>& group);
    // The button Escape presses, when it is not the form's "btnClose".
    void SetCloseButton(QAbstractButton* button) { closeButton_ = button; }
    // Enter in the edit presses the button (a search value and its Find).
    void SetSearchButton(QLineEdit* edit, QAbstractButton* button);
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class TFormKeys;
    bool admit();
    void prepareKeys();
    QAbstractButton* escapeButton() const;
    QPointer<QAbstractButton> closeButton_;
    QHash<QLineEdit*, QPointer<QAbstractButton>> searchButtons_;
    QPointer<QWidget> placedButton_; // a button the program, not the clerk, put the focus on
    class TFormKeys* keys_ = nullptr;
    TAlertWindow* statusAlert_ = nullptr;
    QList<QList<QPointer<QObject>>> links_;
    bool admitted_ = false;  // exec() applied the policy for the showing it starts
    bool admitting_ = false; // the policy itself shows or hides the form
    bool refused_ = false;
};
