#pragma once
#include <QObject>
#include <QString>

class QDialog;
class QWidget;
class TSecurityManager;

// The security settings dialog: users, groups, membership and the permissions granted to a user or
// a group. Every change is stored at once through the manager; nothing is kept in the registry.
class TSecurityDlg : public QObject {
    Q_OBJECT
public:
    explicit TSecurityDlg(TSecurityManager* manager = nullptr, QObject* parent = nullptr);

    TSecurityManager* Manager = nullptr;
    QWidget* Owner = nullptr;

    // Shows the window through ShowModal; a caller who is not an administrator is told so instead.
    void Execute();

    // The window Execute shows, fully wired (tests look at it without running it).
    QDialog* CreateWindow(QWidget* parent = nullptr);

    // What the Users page's Delete button does. A refusal (unknown user, the user who is logged
    // in, the last enabled administrator) is shown and nothing else happens. Otherwise UserDeleted
    // is emitted first, and the user is deleted unless a handler called CancelDeletion meanwhile.
    // True when the user was deleted.
    bool DeleteUser(const QString& loginName);
    // Called by a UserDeleted handler to keep the user.
    void CancelDeletion() { cancelDeletion_ = true; }

signals:
    void UserDeleted(const QString& userName);

private:
    bool cancelDeletion_ = false;
};
