#include "SecurityManager.h"

#include "Connection.h"
#include "DataSet.h"
#include "DbError.h"
#include "PasswordHash.h"
#include "Transaction.h"
#include "DeskClock.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <utility>

namespace {

const QString kAdmins = QString::fromLatin1(kAdministratorsGroup);

// Column widths of the security tables: a server would refuse longer values.
constexpr int kNameWidth = 50;
constexpr int kTextWidth = 100;

using TBinding = std::pair<const char*, QVariant>;

void setSql(TADOQuery& q, const QString& sql, std::initializer_list<TBinding> values = {})
{
    q.SetSQL(sql);
    for (const auto& [name, value] : values)
        q.Parameters.ParamByName(QString::fromLatin1(name)).Value = value;
}

void exec(TADOQuery& q, const QString& sql, std::initializer_list<TBinding> values = {})
{
    setSql(q, sql, values);
    q.ExecSQL();
}

// Rows whose columns equal the given values exactly: SQL comparison rules differ between
// backends (and a server may ignore letter case), so the final word is ours.
struct TMatch {
    const char* Field;
    QString Value;
};

QList<QStringList> select(TADOQuery& q, const QString& sql, std::initializer_list<TBinding> values,
                          const QStringList& fields, std::initializer_list<TMatch> exact = {})
{
    setSql(q, sql, values);
    q.Open();
    QList<QStringList> rows;
    for (q.First(); !q.Eof(); q.Next()) {
        bool keep = true;
        for (const TMatch& m : exact)
            keep = keep && q.FieldByName(QString::fromLatin1(m.Field)).AsString() == m.Value;
        if (!keep)
            continue;
        QStringList row;
        for (const QString& f : fields)
            row << q.FieldByName(f).AsString();
        rows << row;
    }
    q.Close();
    return rows;
}

QStringList firstColumn(const QList<QStringList>& rows)
{
    QStringList out;
    for (const QStringList& r : rows)
        out << r.value(0);
    return out;
}

void sortNames(QStringList& names)
{
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
}

// Enabled as stored: 0/1 (older rows may hold a Boolean word); nothing stored means disabled.
bool isEnabled(const QString& stored)
{
    const QString s = stored.trimmed();
    bool number = false;
    const int n = s.toInt(&number);
    if (number)
        return n != 0;
    const QString word = s.toUpper();
    return word == QLatin1String("TRUE") || word == QLatin1String("Y") || word == QLatin1String("T");
}

bool samePermission(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

bool containsIgnoringCase(const QStringList& names, const QString& name)
{
    return std::any_of(names.begin(), names.end(), [&](const QString& n) { return samePermission(n, name); });
}

QString tooLong(const QString& what, const QString& value, int width)
{
    if (value.size() <= width)
        return {};
    return QStringLiteral("The %1 may have at most %2 characters.").arg(what).arg(width);
}

// Commits when f finds nothing to refuse; rolls back on a refusal and on every error.
QString inTransaction(TADOConnection& conn, const std::function<QString()>& f)
{
    TTransaction unit(conn);
    const QString refusal = f();
    if (refusal.isEmpty())
        unit.Commit();
    else
        unit.Rollback();
    return refusal;
}

// Checked against when the user name is unknown, so that an unknown name costs as much time as a
// wrong password and the two cannot be told apart.
const QString& unknownUserHash()
{
    static const QString hash = HashPassword(GeneratePassword(20));
    return hash;
}

QDateTime joinDateTime(const TField& date, const TField& time)
{
    if (date.IsNull())
        return {};
    return QDateTime(date.AsDate(), time.IsNull() ? QTime(0, 0) : time.AsDateTime().time());
}

const char* accessTable(TGrantee kind)
{
    return kind == TGrantee::User ? "QN_SECURITY_USERACCESS" : "QN_SECURITY_GROUPACCESS";
}

const char* granteeColumn(TGrantee kind)
{
    return kind == TGrantee::User ? "UserName" : "GroupName";
}

} // namespace

QString PolicyActionText(TPolicyAction action)
{
    return action == TPolicyAction::Hide ? QStringLiteral("Hide") : QStringLiteral("Disable");
}

TPolicyAction ParsePolicyAction(const QString& text)
{
    return text.trimmed().compare(QLatin1String("Hide"), Qt::CaseInsensitive) == 0 ? TPolicyAction::Hide
                                                                                     : TPolicyAction::Disable;
}

QStringList ParsePolicyItems(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[,;\\r\\n]+"));
    QStringList out;
    for (const QString& part : text.split(separators, Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            out << name;
    }
    return out;
}

TSecurityManager::TSecurityManager(TADOConnection* connection, QObject* parent) : QObject(parent), Connection(connection)
{
}

TADOConnection& TSecurityManager::open()
{
    if (!Connection)
        throw EDatabaseError(QStringLiteral("The security manager has no database connection."));
    if (!Connection->Connected())
        Connection->Open();
    return *Connection;
}

// ---- Login

TLoginResult TSecurityManager::Login(const QString& userName, const QString& password)
{
    current_.clear();
    TADOConnection& conn = open();
    TADOQuery q(&conn);
    const auto rows = select(q, QStringLiteral("SELECT LoginName, Pasword, Enabled FROM QN_SECURITY_USER WHERE LoginName = :PLoginName"),
                             {{"PLoginName", userName}}, {QStringLiteral("Pasword"), QStringLiteral("Enabled")},
                             {{"LoginName", userName}});
    // A name held twice is a damaged table: nobody logs in with it.
    const bool known = rows.size() == 1;
    const bool verified = VerifyPassword(known ? rows[0][0] : unknownUserHash(), password) && known;
    if (!verified) {
        if (tries_ > 0)
            --tries_;
        emit FailedLogin();
        return TLoginResult::Failed;
    }
    if (!isEnabled(rows[0][1])) {
        emit DisabledLogin(userName);
        return TLoginResult::Disabled;
    }
    const QDateTime now = DeskNow();
    inTransaction(conn, [&] {
        exec(q, QStringLiteral("UPDATE QN_SECURITY_USER SET AccessCount = COALESCE(AccessCount, 0) + 1, "
                               "LastAccess = :PLastAccess, LastAccTime = :PLastAccTime WHERE LoginName = :PLoginName"),
             {{"PLastAccess", now.date()}, {"PLastAccTime", now.time()}, {"PLoginName", userName}});
        return QString();
    });
    current_ = userName;
    emit SuccessfulLogin();
    return TLoginResult::Success;
}

// ---- Rights

bool TSecurityManager::IsAdministrator(const QString& userName)
{
    return !userName.isEmpty() && GroupsOf(userName).contains(kAdmins);
}

bool TSecurityManager::HasPermission(const QString& permission)
{
    if (current_.isEmpty())
        return false;
    const QStringList groups = GroupsOf(current_);
    if (groups.contains(kAdmins))
        return true;
    if (containsIgnoringCase(Permissions(TGrantee::User, current_), permission))
        return true;
    for (const QString& g : groups)
        if (containsIgnoringCase(Permissions(TGrantee::Group, g), permission))
            return true;
    return false;
}

bool TSecurityManager::ChangePassword(const QString& oldPassword, const QString& newPassword)
{
    if (current_.isEmpty() || newPassword.size() < kMinimumPasswordLength)
        return false;
    TADOConnection& conn = open();
    TADOQuery q(&conn);
    const auto rows = select(q, QStringLiteral("SELECT LoginName, Pasword FROM QN_SECURITY_USER WHERE LoginName = :PLoginName"),
                             {{"PLoginName", current_}}, {QStringLiteral("Pasword")}, {{"LoginName", current_}});
    if (rows.size() != 1 || !VerifyPassword(rows[0][0], oldPassword))
        return false;
    const QString hash = HashPassword(newPassword);
    inTransaction(conn, [&] {
        exec(q, QStringLiteral("UPDATE QN_SECURITY_USER SET Pasword = :PPasword WHERE LoginName = :PLoginName"),
             {{"PPasword", hash}, {"PLoginName", current_}});
        return QString();
    });
    return true;
}

QString TSecurityManager::administratorRefusal()
{
    if (IsAdministrator())
        return {};
    return QStringLiteral("Only an administrator can change users, groups and permissions.");
}

// ---- Users

QList<TSecurityUser> TSecurityManager::Users()
{
    TADOQuery q(&open());
    q.SetSQL(QStringLiteral("SELECT LoginName, FullName, Enabled, AccessCount, CreatedDate, CreatedTime, LastAccess, LastAccTime "
                            "FROM QN_SECURITY_USER"));
    q.Open();
    QList<TSecurityUser> users;
    for (q.First(); !q.Eof(); q.Next()) {
        TSecurityUser u;
        u.LoginName = q.FieldByName(QStringLiteral("LoginName")).AsString();
        u.FullName = q.FieldByName(QStringLiteral("FullName")).AsString();
        u.Enabled = q.FieldByName(QStringLiteral("Enabled")).AsBoolean();
        u.AccessCount = q.FieldByName(QStringLiteral("AccessCount")).AsInteger();
        u.Created = joinDateTime(q.FieldByName(QStringLiteral("CreatedDate")), q.FieldByName(QStringLiteral("CreatedTime")));
        u.LastAccess = joinDateTime(q.FieldByName(QStringLiteral("LastAccess")), q.FieldByName(QStringLiteral("LastAccTime")));
        users << u;
    }
    std::sort(users.begin(), users.end(), [](const TSecurityUser& a, const TSecurityUser& b) {
        const int c = a.LoginName.compare(b.LoginName, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.LoginName < b.LoginName;
    });
    return users;
}

bool TSecurityManager::UserExists(const QString& loginName)
{
    TADOQuery q(&open());
    return !select(q, QStringLiteral("SELECT LoginName FROM QN_SECURITY_USER WHERE LoginName = :PLoginName"),
                   {{"PLoginName", loginName}}, {QStringLiteral("LoginName")}, {{"LoginName", loginName}})
                .isEmpty();
}

QString TSecurityManager::AddUser(const QString& loginName, const QString& fullName, bool enabled, const QString& password)
{
    if (QString why = administratorRefusal(); !why.isEmpty())
        return why;
    const QString name = loginName.trimmed();
    if (name.isEmpty())
        return QStringLiteral("Please enter a login name.");
    if (QString why = tooLong(QStringLiteral("login name"), name, kNameWidth); !why.isEmpty())
        return why;
    if (QString why = tooLong(QStringLiteral("full name"), fullName.trimmed(), kNameWidth); !why.isEmpty())
        return why;
    if (password.isEmpty())
        return QStringLiteral("Please enter a password.");
    if (password.size() < kMinimumPasswordLength)
        return PasswordTooShortText();
    const QString hash = HashPassword(password);
    TADOConnection& conn = open();
    TADOQuery q(&conn);
    return inTransaction(conn, [&] {
        // Names differing only in letter case would be told apart at login only: refuse them.
        const QStringList names = firstColumn(select(q, QStringLiteral("SELECT LoginName FROM QN_SECURITY_USER"), {}, {QStringLiteral("LoginName")}));
        if (containsIgnoringCase(names, name))
            return QStringLiteral("The login name %1 is already in use.").arg(name);
        const QDateTime now = DeskNow();
        exec(q, QStringLiteral("INSERT INTO QN_SECURITY_USER (LoginName, FullName, Pasword, AccessCount, CreatedDate, CreatedTime, Enabled) "
                               "VALUES (:PLoginName, :PFullName, :PPasword, 0, :PCreatedDate, :PCreatedTime, :PEnabled)"),
             {{"PLoginName", name}, {"PFullName", fullName.trimmed()}, {"PPasword", hash},
              {"PCreatedDate", now.date()}, {"PCreatedTime", now.time()}, {"PEnabled", enabled ? 1 : 0}});
        return QString();
    });
}

QString TSecurityManager::lastAdministratorRefusal(const QString& loginName, const QString& what)
{
    TADOQuery q(&open());
    if (!IsAdministrator(loginName))
        return {};
    const auto rows = select(q, QStringLiteral("SELECT m.GroupName AS GroupName, m.UserName AS UserName, u.LoginName AS LoginName, u.Enabled AS Enabled "
                                               "FROM QN_SECURITY_GROUPMEMBERS m, QN_SECURITY_USER u "
                                               "WHERE m.UserName = u.LoginName AND m.GroupName = :PGroupName"),
                             {{"PGroupName", kAdmins}}, {QStringLiteral("UserName"), QStringLiteral("LoginName"), QStringLiteral("Enabled")},
                             {{"GroupName", kAdmins}});
    for (const QStringList& r : rows) {
        if (r[0] == r[1] && r[0] != loginName && isEnabled(r[2]))
            return {};
    }
    return QStringLiteral("%1 is the last administrator and cannot %2.\rMake another user an administrator first.").arg(loginName, what);
}

QString TSecurityManager::UpdateUser(const QString& loginName, const QString& fullName, bool enabled)
{
    if (QString why = administratorRefusal(); !why.isEmpty())
        return why;
    if (QString why = tooLong(QStringLiteral("full name"), fullName.trimmed(), kNameWidth); !why.isEmpty())
        return why;
    TADOConnection& conn = open();
    TADOQuery q(&conn);
    return inTransaction(conn, [&] {
        if (!UserExists(loginName))
            return QStringLiteral("The user %1 does not exist.").arg(loginName);
        if (!enabled) {
            if (loginName == current_)
                return QStringLiteral("%1 is logged in and cannot be disabled.").arg(loginName);
            if (QString why = lastAdministratorRefusal(loginName, QStringLiteral("be disabled")); !why.isEmpty())
                return why;
        }
        exec(q, QStringLiteral("UPDATE QN_SECURITY_USER SET FullName = :PFullName, Enabled = :PEnabled WHERE LoginName = :PLoginName"),
             {{"PFullName", fullName.trimmed()}, {"PEnabled", enabled ? 1 : 0}, {"PLoginName", loginName}});
        return QString();
    });
}

QString TSecurityManager::SetPassword(const QString& loginName, const QString& password)
{
    if (QString why = administratorRefusal(); !why.isEmpty())
        return why;
    if (password.isEmpty())
        return QStringLiteral("Please enter a password.");
    if (password.size() < kMinimumPasswordLength)
        return PasswordTooShortText();
    const QString hash = HashPassword(password);
    TADOConnection& conn = open();
    TADOQuery q(&conn);
    return inTransaction(conn, [&] {
        if (!UserExists(loginName))
            return QStringLiteral("The user %1 does not exist.").arg(loginName);
        exec(q, QStringLiteral("UPDATE QN_SECURITY_USER SET Pasword = :PPasword WHERE LoginName = :PLoginName"),
             {{"PPasword", hash}, {"PLoginName", loginName}});
        return QString();
    });
}

QString TSecurityManager::CanDeleteUser(const QString& loginName)
{
    if (QString why = administratorRefusal(); !why.isEmpty())
        return why;
    if (!UserExists(loginName))
        return QStringLiteral("The user %1 does not exist.").arg(loginName);
    if (loginName == current_)
        return QStringLiteral("%1 is logged in and cannot be deleted.").arg(loginName);
    return lastAdministratorRefusal(loginName, QStringLiteral("be deleted"));
}

QString TSecurityManager::DeleteUser(const QString& loginName)
{
    if (QString why = administratorRefusal(); !why.isEmpty())
        return why;
    TADOConnection& conn = open();
    TADOQuery q(&conn);
    return inTransaction(conn, [&] {
        if (QString why = CanDeleteUser(loginName); !why.isEmpty())
            return why;
        exec(q, QStringLiteral("DELETE FROM QN_SECURITY_USERACCESS WHERE UserName = :PUserName"), {{"PUserName", loginName}});
        exec(q, QStringLiteral("DELETE FROM QN_SECURITY_GROUPMEMBERS WHERE UserName = :PUserName"), {{"PUserName", loginName}});
        exec(q, QStringLiteral("DELETE FROM QN_SECURITY_USER WHERE LoginName = :PLoginName"), {{"PLoginName", loginName}});
        return QString();
    });
}

// ---- Groups and membership

QList<TSecurityGroup> TSecurityManager::Groups()
{
    TADOQuery q(&open());
    const auto rows = select(q, QStringLiteral("SELECT GroupName, Description FROM QN_SECURITY_GROUPS"), {},
                             {QStringLiteral("GroupName"), QStringLiteral("Description")});
    QList<TSecurityGroup> groups;
    for (const QStringList& r : rows)
        groups << TSecurityGroup{r[0], r[1]};
    std::sort(groups.begin(), groups.end(), [](const TSecurityGroup& a, const TSecurityGroup& b) {
        const int c = a.GroupName.compare(b.GroupName, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.GroupName < b.GroupName;
    });
    return groups;
}

QString TSecurityManager::AddGroup(const QString& groupName, const QString& description)
{
    if (QString why = administratorRefusal(); !why.isEmpty())
        return why;
    const QString name = groupName.trimmed();
    if (name.isEmpty())
        return QStringLiteral("Please enter a group name.");
    if (QString why = tooLong(QStringLiteral("group name"), name, kNameWidth); !why.isEmpty())
        return why;
    if (QString why = tooLong(QStringLiteral("description"), description.trimmed(), kTextWidth); !why.isEmpty())
        return why;
    TADOConnection& conn = open();
    TADOQuery q(&conn);
    return inTransaction(conn, [&] {
        const QStringList names = firstColumn(select(q, QStringLiteral("SELECT GroupName FROM QN_SECURITY_GROUPS"), {}, {QStringLiteral("GroupName")}));
        if (containsIgnoringCase(names, name))
            return QStringLiteral("The group %1 already exists.").arg(name);
        exec(q, QStringLiteral("INSERT INTO QN_SECURITY_GROUPS (GroupName, Description) VALUES (:PGroupName, :PDescription)"),
             {{"PGroupName", name}, {"PDescription", description.trimmed()}});
        return QString();
    });
}

QString TSecurityManager::UpdateGroup(const QString& groupName, const QString& description)
{
    if (QString why = administratorRefusal(); !why.isEmpty())
        return why;
    if (QString why = tooLong(QStringLiteral("description"), description.trimmed(), kTextWidth); !why.isEmpty())
        return why;
    TADOConnection& conn = open();
    TADOQuery q(&conn);
    return inTransaction(conn, [&] {
        exec(q, QStringLiteral("UPDATE QN_SECURITY_GROUPS SET Description = :PDescription WHERE GroupName = :PGroupName"),
             {{"PDescription", description.trimmed()}, {"PGroupName", groupName}});
        return q.RowsAffected() > 0 ? QString() : QStringLiteral("The group %1 does not exist.").arg(groupName);
    });
}

QString TSecurityManager::DeleteGroup(const QString& groupName)
{
    if (QString why = administratorRefusal(); !why.isEmpty())
        return why;
    if (groupName == kAdmins)
        return QStringLiteral("The group %1 cannot be deleted: its members are the administrators.").arg(kAdmins);
    TADOConnection& conn = open();
    TADOQuery q(&conn);
    return inTransaction(conn, [&] {
        exec(q, QStringLiteral("DELETE FROM QN_SECURITY_GROUPS WHERE GroupName = :PGroupName"), {{"PGroupName", groupName}});
        if (q.RowsAffected() <= 0)
            return QStringLiteral("The group %1 does not exist.").arg(groupName);
        exec(q, QStringLiteral("DELETE FROM QN_SECURITY_GROUPACCESS WHERE GroupName = :PGroupName"), {{"PGroupName", groupName}});
        exec(q, QStringLiteral("DELETE FROM QN_SECURITY_GROUPMEMBERS WHERE GroupName = :PGroupName"), {{"PGroupName", groupName}});
        return QString();
    });
}

QStringList TSecurityManager::Members(const QString& groupName)
{
    TADOQuery q(&open());
    QStringList names = firstColumn(select(q, QStringLiteral("SELECT UserName, GroupName FROM QN_SECURITY_GROUPMEMBERS WHERE GroupName = :PGroupName"),
                                           {{"PGroupName", groupName}}, {QStringLiteral("UserName")}, {{"GroupName", groupName}}));
    names.removeDuplicates();
    sortNames(names);
    return names;
}

QStringList TSecurityManager::GroupsOf(const QString& loginName)
{
    TADOQuery q(&open());
    QStringList names = firstColumn(select(q, QStringLiteral("SELECT GroupName, UserName FROM QN_SECURITY_GROUPMEMBERS WHERE UserName = :PUserName"),
                                           {{"PUserName", loginName}}, {QStringLiteral("GroupName")}, {{"UserName", loginName}}));
    names.removeDuplicates();
    sortNames(names);
    return names;
}

QString TSecurityManager::AddMember(const QString& groupName, const QString& loginName)
{
    if (QString why = administratorRefusal(); !why.isEmpty())
        return why;
    TADOConnection& conn = open();
    TADOQuery q(&conn);
    return inTransaction(conn, [&] {
        if (!UserExists(loginName))
            return QStringLiteral("The user %1 does not exist.").arg(loginName);
        const bool group = !select(q, QStringLiteral("SELECT GroupName FROM QN_SECURITY_GROUPS WHERE GroupName = :PGroupName"),
                                   {{"PGroupName", groupName}}, {QStringLiteral("GroupName")}, {{"GroupName", groupName}})
                                .isEmpty();
        if (!group)
            return QStringLiteral("The group %1 does not exist.").arg(groupName);
        if (Members(groupName).contains(loginName))
            return QString();
        exec(q, QStringLiteral("INSERT INTO QN_SECURITY_GROUPMEMBERS (GroupName, UserName) VALUES (:PGroupName, :PUserName)"),
             {{"PGroupName", groupName}, {"PUserName", loginName}});
        return QString();
    });
}

QString TSecurityManager::RemoveMember(const QString& groupName, const QString& loginName)
{
    if (QString why = administratorRefusal(); !why.isEmpty())
        return why;
    TADOConnection& conn = open();
    TADOQuery q(&conn);
    return inTransaction(conn, [&] {
        if (groupName == kAdmins) {
            const QString why = lastAdministratorRefusal(loginName, QStringLiteral("leave the group ") + kAdmins);
            if (!why.isEmpty())
                return why;
        }
        exec(q, QStringLiteral("DELETE FROM QN_SECURITY_GROUPMEMBERS WHERE GroupName = :PGroupName AND UserName = :PUserName"),
             {{"PGroupName", groupName}, {"PUserName", loginName}});
        return QString();
    });
}

// ---- Permissions

QStringList TSecurityManager::Permissions(TGrantee kind, const QString& name)
{
    TADOQuery q(&open());
    const QString column = QString::fromLatin1(granteeColumn(kind));
    const QString sql = QStringLiteral("SELECT %1, Permission FROM %2 WHERE %1 = :PName").arg(column, QString::fromLatin1(accessTable(kind)));
    QStringList out;
    for (const QStringList& r : select(q, sql, {{"PName", name}}, {QStringLiteral("Permission")}, {{granteeColumn(kind), name}}))
        if (!containsIgnoringCase(out, r[0]))
            out << r[0].trimmed();
    sortNames(out);
    return out;
}

QString TSecurityManager::Grant(TGrantee kind, const QString& name, const QString& permission)
{
    if (QString why = administratorRefusal(); !why.isEmpty())
        return why;
    const QString perm = permission.trimmed();
    if (perm.isEmpty())
        return QStringLiteral("Please enter a permission name.");
    if (QString why = tooLong(QStringLiteral("permission name"), perm, kTextWidth); !why.isEmpty())
        return why;
    TADOConnection& conn = open();
    TADOQuery q(&conn);
    return inTransaction(conn, [&] {
        if (kind == TGrantee::User && !UserExists(name))
            return QStringLiteral("The user %1 does not exist.").arg(name);
        if (kind == TGrantee::Group) {
            bool found = false;
            for (const TSecurityGroup& g : Groups())
                found = found || g.GroupName == name;
            if (!found)
                return QStringLiteral("The group %1 does not exist.").arg(name);
        }
        if (containsIgnoringCase(Permissions(kind, name), perm))
            return QString();
        exec(q, QStringLiteral("INSERT INTO %1 (%2, Permission) VALUES (:PName, :PPermission)")
                    .arg(QString::fromLatin1(accessTable(kind)), QString::fromLatin1(granteeColumn(kind))),
             {{"PName", name}, {"PPermission", perm}});
        return QString();
    });
}

QString TSecurityManager::Revoke(TGrantee kind, const QString& name, const QString& permission)
{
    if (QString why = administratorRefusal(); !why.isEmpty())
        return why;
    TADOConnection& conn = open();
    TADOQuery q(&conn);
    const QString table = QString::fromLatin1(accessTable(kind));
    const QString column = QString::fromLatin1(granteeColumn(kind));
    return inTransaction(conn, [&] {
        // Delete the stored spellings that mean this permission.
        const auto rows = select(q, QStringLiteral("SELECT %1, Permission FROM %2 WHERE %1 = :PName").arg(column, table),
                                 {{"PName", name}}, {QStringLiteral("Permission")}, {{granteeColumn(kind), name}});
        for (const QStringList& r : rows)
            if (samePermission(r[0], permission))
                exec(q, QStringLiteral("DELETE FROM %2 WHERE %1 = :PName AND Permission = :PPermission").arg(column, table),
                     {{"PName", name}, {"PPermission", r[0]}});
        return QString();
    });
}

// ---- Permission definitions

QList<TPolicyRule> TSecurityManager::FormRules(const QString& formName)
{
    TADOQuery q(&open());
    setSql(q, QStringLiteral("SELECT FormName, Permission, Action, Items FROM QN_SECURITY_PERMISSIONS "
                             "WHERE UPPER(TRIM(FormName)) = UPPER(TRIM(:PFormName))"),
           {{"PFormName", formName}});
    q.Open();
    QList<TPolicyRule> rules;
    for (q.First(); !q.Eof(); q.Next()) {
        TPolicyRule r;
        r.FormName = q.FieldByName(QStringLiteral("FormName")).AsString().trimmed();
        if (r.FormName.compare(formName.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        r.Permission = q.FieldByName(QStringLiteral("Permission")).AsString().trimmed();
        r.Action = ParsePolicyAction(q.FieldByName(QStringLiteral("Action")).AsString());
        r.Items = ParsePolicyItems(q.FieldByName(QStringLiteral("Items")).AsString());
        rules << r;
    }
    return rules;
}

QString TSecurityManager::SaveFormRules(const QString& formName, const QList<TPolicyRule>& rules)
{
    if (QString why = administratorRefusal(); !why.isEmpty())
        return why;
    TADOConnection& conn = open();
    TADOQuery q(&conn);
    return inTransaction(conn, [&] {
        exec(q, QStringLiteral("DELETE FROM QN_SECURITY_PERMISSIONS WHERE UPPER(TRIM(FormName)) = UPPER(TRIM(:PFormName))"),
             {{"PFormName", formName}});
        for (const TPolicyRule& r : rules) {
            if (r.Items.isEmpty())
                continue; // it would restrict nothing
            exec(q, QStringLiteral("INSERT INTO QN_SECURITY_PERMISSIONS (FormName, Permission, Action, Items) "
                                   "VALUES (:PFormName, :PPermission, :PAction, :PItems)"),
                 {{"PFormName", formName.trimmed()}, {"PPermission", r.Permission.trimmed()},
                  {"PAction", PolicyActionText(r.Action)}, {"PItems", r.Items.join(QStringLiteral(", "))}});
        }
        return QString();
    });
}
