#pragma once
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class TADOConnection;

// Membership of this group makes a user an administrator; administrators hold every permission.
inline constexpr const char* kAdministratorsGroup = "Administrators";

enum class TLoginResult {
    Success,
    Failed,   // unknown user or wrong password: deliberately one outcome
    Disabled  // right password, but the user is disabled
};

// What a form policy does to the items of a permission the user lacks.
// Stored as the words "Disable" and "Hide" (read in any letter case; any other word disables).
enum class TPolicyAction { Disable, Hide };

struct TSecurityUser {
    QString LoginName;
    QString FullName;
    bool Enabled = false;
    int AccessCount = 0;
    QDateTime Created;     // CreatedDate with CreatedTime
    QDateTime LastAccess;  // LastAccess with LastAccTime; invalid before the first login
};

struct TSecurityGroup {
    QString GroupName;
    QString Description;
};

// One permission definition of a form (a row of QN_SECURITY_PERMISSIONS): a user without
// Permission gets Action applied to Items, the object names of the form's widgets and actions.
struct TPolicyRule {
    QString FormName;
    QString Permission;
    TPolicyAction Action = TPolicyAction::Disable;
    QStringList Items;
};

enum class TGrantee { User, Group };

// Users, groups, memberships and permissions in the six QN_SECURITY_ tables, and who is logged in.
// Every method that reads or writes opens the connection when needed and throws EDatabaseError when
// the database cannot be used; writes run in one transaction each and roll back on any error.
// Login names are compared exactly (letter case and blanks count); permission names ignore case.
// Administration methods return an empty string when done, otherwise why they refused; every one of
// them refuses a caller who is not an administrator (the dialogs are not the only way in).
class TSecurityManager : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultTries = 5;

    explicit TSecurityManager(TADOConnection* connection = nullptr, QObject* parent = nullptr);

    TADOConnection* Connection = nullptr;

    // ---- Login
    // Ends any previous login first. Success: AccessCount + 1, LastAccess/LastAccTime set, the user
    // becomes CurrentUser, SuccessfulLogin. Failed: one try less, FailedLogin. Disabled: DisabledLogin
    // (no try used: only the right password gets this far).
    TLoginResult Login(const QString& userName, const QString& password);
    void Logout() { current_.clear(); }
    QString CurrentUser() const { return current_; }

    // The tries a login dialog allows; Login counts them down, FailedLogin handlers read them.
    void ResetTries(int tries = DefaultTries) { tries_ = tries; }
    int TriesRemaining() const { return tries_; }

    // ---- Rights
    bool IsAdministrator(const QString& userName);
    bool IsAdministrator() { return !current_.isEmpty() && IsAdministrator(current_); }
    // For the current user: own grants, grants of the user's groups, or administrator. False when
    // nobody is logged in.
    bool HasPermission(const QString& permission);
    // The current user's password; false when nobody is logged in, oldPassword is wrong or
    // newPassword is shorter than kMinimumPasswordLength.
    bool ChangePassword(const QString& oldPassword, const QString& newPassword);

    // ---- Users
    QList<TSecurityUser> Users();
    bool UserExists(const QString& loginName);
    QString AddUser(const QString& loginName, const QString& fullName, bool enabled, const QString& password);
    QString UpdateUser(const QString& loginName, const QString& fullName, bool enabled);
    QString SetPassword(const QString& loginName, const QString& password);
    // Refused for an unknown user, the user who is logged in and the last enabled administrator.
    QString CanDeleteUser(const QString& loginName);
    // Checks again inside its transaction; removes the user's grants and memberships too.
    QString DeleteUser(const QString& loginName);

    // ---- Groups and membership
    QList<TSecurityGroup> Groups();
    QString AddGroup(const QString& groupName, const QString& description);
    QString UpdateGroup(const QString& groupName, const QString& description);
    QString DeleteGroup(const QString& groupName); // never the administrators' group
    QStringList Members(const QString& groupName);
    QStringList GroupsOf(const QString& loginName);
    QString AddMember(const QString& groupName, const QString& loginName);
    QString RemoveMember(const QString& groupName, const QString& loginName);

    // ---- Permissions granted to a user or a group (free text names)
    QStringList Permissions(TGrantee kind, const QString& name);
    QString Grant(TGrantee kind, const QString& name, const QString& permission);
    QString Revoke(TGrantee kind, const QString& name, const QString& permission);

    // ---- Permission definitions of forms (form names ignore case)
    QList<TPolicyRule> FormRules(const QString& formName);
    // Replaces every definition of the form; a rule that names no item is left out.
    QString SaveFormRules(const QString& formName, const QList<TPolicyRule>& rules);

signals:
    void SuccessfulLogin();
    void FailedLogin();
    void DisabledLogin(const QString& userName);

private:
    TADOConnection& open();
    QString administratorRefusal();
    QString lastAdministratorRefusal(const QString& loginName, const QString& what);

    QString current_;
    int tries_ = DefaultTries;
};

// The word stored for an action, and the action a stored word means.
QString PolicyActionText(TPolicyAction action);
TPolicyAction ParsePolicyAction(const QString& text);
// Items as stored: names separated by commas, semicolons or line breaks.
QStringList ParsePolicyItems(const QString& text);
