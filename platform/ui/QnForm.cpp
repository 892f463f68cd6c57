/*
 * Gives dialogs common rules for Enter, Escape and Tab, and asks a permission hook before they
 * appear. Each new showing passes through setVisible, which prepares the keys and asks the hook,
 * unless exec has already done so; showEvent then runs FormShow and emits Shown. Enter on a button
 * the clerk moved to is caught by an event filter, while other Enter and Escape presses reach the
 * form's keyPressEvent. The flags admitting_ and admitted_ keep the hook from being asked twice
 * for one showing.
 */
#include "QnForm.h"

#include "FieldWidth.h"

#include "AlertWindow.h"
#include "DateTyping.h"
#include "DbError.h"
#include "MessageService.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

// Watches the form's buttons and edits for the key rules: which button the clerk moved to, and
// which edits are read-only (passed over by Tab, reached by a click).
class TFormKeys : public QObject {
public:
    // The form is the parent and destroys the filter with itself, so form_ stays valid as long as
    // the filter exists.
    explicit TFormKeys(TQnForm* form) : QObject(form), form_(form) {}

    // The old focus policy is stored on the edit so that it can be put back once the edit is
    // writable. The mark tells an edit skipped here from one that was no tab stop to begin with,
    // and makes repeated calls harmless.
    static void SetTabStop(QLineEdit* edit)
    {
        const bool skipped = edit->property("qnTabSkipped").toBool();
        if (edit->isReadOnly() && !skipped && (edit->focusPolicy() & Qt::TabFocus)) {
            edit->setProperty("qnTabPolicy", int(edit->focusPolicy()));
            edit->setFocusPolicy(Qt::ClickFocus);
            edit->setProperty("qnTabSkipped", true);
        } else if (!edit->isReadOnly() && skipped) {
            edit->setFocusPolicy(Qt::FocusPolicy(edit->property("qnTabPolicy").toInt()));
            edit->setProperty("qnTabSkipped", false);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Sent when an edit's read-only state changes, so the tab order follows while the form is
        // open.
        if (event->type() == QEvent::ReadOnlyChange) {
            if (auto* edit = qobject_cast<QLineEdit*>(watched))
                SetTabStop(edit);
        } else if (auto* button = qobject_cast<QPushButton*>(watched)) {
            if (event->type() == QEvent::FocusIn) {
                switch (static_cast<QFocusEvent*>(event)->reason()) {
                case Qt::OtherFocusReason: // the program put it there
                    // Enter on a button focused by the program is not taken as a choice of that
                    // button: the filter lets it through to the usual key handling. Once the clerk
                    // reaches the button by Tab, mouse or shortcut, the note is removed and Enter
                    // clicks it.
                    form_->placedButton_ = button;
                    break;
                case Qt::TabFocusReason:
                case Qt::BacktabFocusReason:
                case Qt::MouseFocusReason:
                case Qt::ShortcutFocusReason:
                    if (form_->placedButton_ == button)
                        form_->placedButton_ = nullptr;
                    break;
                default: // the window or a pop-up gave the focus back
                    break;
                }
            } else if (event->type() == QEvent::KeyPress && button != form_->placedButton_) {
                auto* key = static_cast<QKeyEvent*>(event);
                // Enter on the number pad carries the keypad modifier, so that one is ignored;
                // Enter with Shift or Ctrl is not handled here.
                if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                    && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                    if (button->isEnabled())
                        button->click();
                    return true;
                }
            }
        }
        return false;
    }

private:
    TQnForm* form_;
};

namespace {
TFormPolicyHook* policyHook = nullptr;
}

// Only the pointer is kept, so the hook must live as long as forms may be shown. Null turns the
// check off and every form opens.
void SetFormPolicyHook(TFormPolicyHook* hook)
{
    policyHook = hook;
}

TFormPolicyHook* FormPolicyHook()
{
    return policyHook;
}

// The pairs must be linked front to back, since each call moves the second widget behind the
// first. Linking c to d before b to c would leave d behind when c moves.
void TabChain(std::initializer_list<QWidget*> widgets)
{
    QWidget* previous = nullptr;
    for (QWidget* w : widgets) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

// Follows the focus chain from the page until it leaves the page's children, so it sees only the
// unbroken run after the page. Hidden and disabled widgets count too. Without a tab stop the page
// itself is returned.
QWidget* LastTabStopOf(QWidget* page)
{
    QWidget* last = page;
    for (QWidget* w = page->nextInFocusChain(); w != page && page->isAncestorOf(w); w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            last = w;
    return last;
}

void ShowOwnedBy(QWidget* form, QWidget* opener)
{
    if (!form)
        return;
    if (opener && form->parentWidget() != opener)
        form->setParent(opener, form->windowFlags()); // still a window of its own, now above the opener
    // Changing the parent hides a window, so showing comes after it. Raising and activating bring
    // forward a form that was already open.
    form->show();
    form->raise();
    form->activateWindow();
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
    // While this is set, setVisible lets a showing pass without a check, so a hook that shows the
    // form does not start a second one.
    admitting_ = true;
    // Counts as refused until the hook has agreed, so a failed read leaves it refused.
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
        // Tells the setVisible call inside QDialog::exec that the hook has agreed. It is used up
        // there, so the next showing asks again.
        admitted_ = true;
    }
    return QDialog::exec();
}

void TQnForm::SetSearchButton(QLineEdit* edit, QAbstractButton* button)
{
    searchButtons_.insert(edit, button);
}

// Runs at each new showing, so widgets added since the last one are included. Installing the same
// filter again does not make it run twice.
void TQnForm::prepareKeys()
{
    if (!keys_)
        keys_ = new TFormKeys(this);
    for (QPushButton* b : findChildren<QPushButton*>()) {
        // findChildren also returns the widgets of child windows, which follow their own key
        // rules.
        if (b->window() != this)
            continue;
        // A focused button would otherwise become the default and take the clerk's Enter.
        b->setAutoDefault(false);
        b->installEventFilter(keys_);
    }
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        QWidget* owner = e->parentWidget();
        // The edit inside a combo or spin box is part of that control, which takes the focus for
        // it.
        if (e->window() != this || qobject_cast<QComboBox*>(owner) || qobject_cast<QAbstractSpinBox*>(owner))
            continue;
        TFormKeys::SetTabStop(e);
        e->installEventFilter(keys_);
    }
    for (QDateTimeEdit* d : findChildren<QDateTimeEdit*>())
        if (d->window() == this)
            TypeWholeDates(d);
}

// The button set for closing goes first, then a visible one named btnClose. A disabled button is
// returned too, so that Escape does nothing then instead of closing the form another way.
QAbstractButton* TQnForm::escapeButton() const
{
    if (closeButton_ && closeButton_->isVisible())
        return closeButton_;
    for (QPushButton* b : findChildren<QPushButton*>(QStringLiteral("btnClose")))
        if (b->window() == this && b->isVisible())
            return b;
    return nullptr;
}

void TQnForm::keyPressEvent(QKeyEvent* event)
{
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        QAbstractButton* press = nullptr;
        // An edit with a search button does not fall back to the default button: if its search
        // button is disabled or hidden, Enter does nothing.
        if (auto* edit = qobject_cast<QLineEdit*>(focusWidget()); edit && searchButtons_.contains(edit))
            press = searchButtons_.value(edit);
        else
            for (QPushButton* b : findChildren<QPushButton*>())
                if (b->isDefault() && b->window() == this && b->isVisible()) {
                    press = b;
                    break;
                }
        if (press && press->isEnabled() && press->isVisible())
            press->click();
        // Accepted even if nothing was pressed, and QDialog's own handling of Enter is not
        // reached.
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Cancel)) {
        // Escape clicks the close button, so whatever is connected to it runs as with the mouse.
        // Only a form without one is rejected directly.
        if (QAbstractButton* close = escapeButton()) {
            if (close->isEnabled())
                close->click();
        } else {
            reject();
        }
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TQnForm::ShowStatusText(const QString& text)
{
    if (text.trimmed().isEmpty())
        return;
    // Created at the first text and used again for later ones; the form owns it.
    if (!statusAlert_) {
        statusAlert_ = new TAlertWindow(this);
        statusAlert_->setObjectName(QStringLiteral("alertFormStatus"));
    }
    statusAlert_->ShowAlert(text);
}

void TQnForm::setVisible(bool visible)
{
    // Done before the hook is asked, so the filter already sees edits the hook makes read-only.
    // When exec asked earlier, SetTabStop finds them here.
    if (visible && !isVisible())
        prepareKeys();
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
    // Shown comes last, so its listeners find the form filled and the lists fitted.
    FormShow();
    FitComboLists(this); // pop-up lists as wide as their items, once FormShow has filled them
    emit Shown();
}
