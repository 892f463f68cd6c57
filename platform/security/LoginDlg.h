#pragma once
#include <QObject>
#include <QRect>
#include <QString>
#include <functional>

#include "DialogScript.h"

class QDialog;
class QWidget;
class TSecurityManager;

// Answers the login dialog: Enter(user, password) presses "Login", Cancel() presses "Cancel".
class TLoginScript : public TDialogScript<class TLoginScriptTag> {
public:
    void Enter(const QString& userName, const QString& password, std::function<void()> before = {})
    {
        enter({userName, password}, std::move(before));
    }
};

// The login dialog: caption "Login", user name and hidden password. The name of the system user is
// never offered; blanks around the typed user name are dropped, its letter case counts. The
// messages of a failed or disabled login come from the manager's signals; this dialog itself only
// reports a database it cannot reach.
class TLoginDlg : public QObject {
    Q_OBJECT
public:
    explicit TLoginDlg(TSecurityManager* manager = nullptr, QObject* parent = nullptr);

    TSecurityManager* Manager = nullptr;
    int MaxTries = 5;
    QWidget* Owner = nullptr;
    // Why the program's connection failed before the login (empty: it did not). Execute then offers
    // to quit at once, without waiting for the server again; No calls Reconnect (which returns the
    // new reason, empty when connected) and asks again until it works or the user quits.
    QString ConnectionError;
    std::function<QString()> Reconnect;
    // A screen area the window does not cover (the splash's product name).
    QRect Avoid;
    void PlaceWindow(QDialog* window) const;

    // True once a login succeeds; false on Cancel, after the last failed try, or when the user
    // chooses to quit because the database cannot be reached (such a try is not counted).
    bool Execute();

    // The window Execute shows, fully wired (tests look at it without running it).
    QDialog* CreateWindow(QWidget* parent = nullptr);

private:
    enum class TStep { Again, Succeeded, GiveUp };
    TStep attempt(const QString& userName, const QString& password);
    bool offerToQuit(const QString& reason) const; // true: the user quits
};
