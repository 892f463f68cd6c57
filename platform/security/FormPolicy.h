#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "QnForm.h"
#include "SecurityManager.h"

class QWidget;

// The permission definitions of one form, applied to its widgets and actions for the current user.
// For every definition whose permission the user lacks, each named item is disabled ("Disable") or
// hidden and disabled ("Hide"): a disabled or hidden action no longer answers its shortcut. Items the
// definitions do not name, and every item for an administrator, stay as the form left them. Nobody
// logged in means every definition applies. The restriction holds while the form's own code
// re-enables or re-shows an item, until the next Apply lifts it.
// An item naming the form itself restricts the whole form, whichever path opens it. Linked items
// are one way to one action (a button and its pop-up item, a menu item and its toolbar button and
// navigator entry): a restriction of one, or of a menu that holds one, restricts them all.
class TFormPolicy : public QObject {
    Q_OBJECT
public:
    // The policy belongs to the form (parent) unless another parent is given.
    TFormPolicy(QWidget* form, const QString& formName, TSecurityManager* manager, QObject* parent = nullptr);
    ~TFormPolicy() override;

    QString FormName() const { return formName_; }
    TSecurityManager* Manager() const { return manager_; }

    // Reads the definitions anew and restricts; items no longer restricted get their state back.
    // Throws EDatabaseError when the definitions cannot be read.
    void Apply();

    // Object names restricted by the last Apply (sorted).
    QStringList Restricted() const;
    bool IsRestricted(const QObject* target) const { return restricted_.contains(const_cast<QObject*>(target)); }

    // Makes the objects share their restrictions from the next Apply on.
    void Link(const QList<QObject*>& group);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TRestriction {
        QPointer<QObject> Target;
        bool Hide = false;
        bool WasEnabled = true;
        bool WasVisible = true;
        QMetaObject::Connection Changed;
    };

    void restrict(QObject* target, bool hide, QHash<QObject*, TRestriction>& into);
    void propagateLinks(QHash<QObject*, TRestriction>& next);
    void enforce(TRestriction& r);
    void release(TRestriction& r, bool restore);

    QPointer<QWidget> form_;
    QString formName_;
    TSecurityManager* manager_ = nullptr;
    QHash<QObject*, TRestriction> restricted_;
    QList<QList<QPointer<QObject>>> links_;
    bool enforcing_ = false;
};

// The policy of a form, named after its object name (its instance name), made once and applied
// each time the form is shown (a window the desktop restores is not a new showing). A policy
// that cannot be read leaves the form as it is: without its database the form cannot work anyway.
// A form that applies its policy itself passes applyOnShow false; a TQnForm always does.
TFormPolicy* AttachFormPolicy(QWidget* form, TSecurityManager* manager, bool applyOnShow = true);
// The policy a form carries, or nullptr.
TFormPolicy* FindFormPolicy(const QWidget* form);

// The program's forms (TQnForm) get their policy through this hook: attached on the first showing,
// with the form's linked items, and applied on every showing.
class TFormPolicyAttacher : public TFormPolicyHook {
public:
    explicit TFormPolicyAttacher(TSecurityManager* manager) : manager_(manager) {}
    bool ApplyPolicy(TQnForm& form) override;

private:
    TSecurityManager* manager_;
};
