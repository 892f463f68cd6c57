#pragma once
#include <QObject>
#include <QString>
#include <functional>

#include "DialogScript.h"

class QDialog;
class QWidget;
class TSecurityManager;

// Answers the change-password dialog: Enter(current, new, confirmation) presses "OK".
class TChangePasswordScript : public TDialogScript<class TChangePasswordScriptTag> {
public:
    void Enter(const QString& current, const QString& newPassword, const QString& confirmation,
               std::function<void()> before = {})
    {
        enter({current, newPassword, confirmation}, std::move(before));
    }
};

// Changes the logged-in user's password. A refused change (confirmation differs, new password empty or shorter than 8,
// wrong current password) says why and keeps the dialog open.
class TChangePasswordDlg : public QObject {
    Q_OBJECT
public:
    explicit TChangePasswordDlg(TSecurityManager* manager = nullptr, QObject* parent = nullptr);

    TSecurityManager* Manager = nullptr;
    QWidget* Owner = nullptr;

    // True when the password was changed; false on Cancel or when nobody is logged in.
    bool Execute();

    // The window Execute shows, fully wired (tests look at it without running it).
    QDialog* CreateWindow(QWidget* parent = nullptr);

private:
    bool attempt(const QString& current, const QString& newPassword, const QString& confirmation);
};
