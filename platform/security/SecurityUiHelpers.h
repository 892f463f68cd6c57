#pragma once
// Small pieces the security dialogs share.
#include "DbError.h"
#include "MessageService.h"
#include "SecurityManager.h"

#include <QPushButton>
#include <QString>
#include <functional>

namespace SecurityUi {

// Shows why the manager refused; database errors are shown as errors. True when it went through.
inline bool CarriedOut(const std::function<QString()>& action)
{
    try {
        const QString refusal = action();
        if (refusal.isEmpty())
            return true;
        MessageDlg(refusal, mtWarning, mbOK);
    } catch (const EDatabaseError& e) {
        MessageDlg(e.Message, mtError, mbOK);
    }
    return false;
}

inline QPushButton* NamedButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// True when the logged-in user is an administrator; otherwise says refusal (or the database error).
inline bool AdministratorOrSay(TSecurityManager& manager, const QString& refusal)
{
    bool admin = false;
    if (!CarriedOut([&] {
            admin = manager.IsAdministrator();
            return QString();
        }))
        return false;
    if (!admin)
        MessageDlg(refusal, mtWarning, mbOK);
    return admin;
}

} // namespace SecurityUi
