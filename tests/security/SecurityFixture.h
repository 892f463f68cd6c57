#pragma once
// A fresh database with a few security users, written with plain SQL so that the code under test
// does not provision its own fixture.
#include "Connection.h"
#include "DataSet.h"
#include "PasswordHash.h"
#include "SecurityManager.h"
#include "TestDb.h"
#include "TestPasswords.h"

#include <QHash>
#include <QStringList>
#include <memory>

struct TFixtureUser {
    const char* Login;
    const char* FullName;
    const char* Password;
    bool Enabled;
    QStringList Groups;
    QStringList Permissions;
};

// admin: the one administrator; Anna: a desk user with a grant of her own and one through
// "Reception"; Bert: disabled.
inline const QList<TFixtureUser>& FixtureUsers()
{
    static const QList<TFixtureUser> users{
        {"admin", "Administrator", "Adm1n-Secret", true, {"Administrators"}, {}},
        {"Anna", "Anna Lindqvist", "anna-Pass-7", true, {"Reception"}, {"SeeRates"}},
        {"Bert", "Bert Okafor", "bert-Pass-3", false, {"Reception"}, {}},
    };
    return users;
}

inline QString FixturePassword(const QString& login)
{
    for (const TFixtureUser& u : FixtureUsers())
        if (login == QLatin1String(u.Login))
            return QString::fromLatin1(u.Password);
    return {};
}

class TSecurityFixture {
public:
    TSecurityFixture() : Db(TTestDatabase::Version14)
    {
        Db.Connect(Conn);
        Sql("INSERT INTO QN_SECURITY_GROUPS (GroupName, Description) VALUES (:PName, :PText)",
            {{"PName", "Reception"}, {"PText", "Front desk"}});
        Sql("INSERT INTO QN_SECURITY_GROUPACCESS (GroupName, Permission) VALUES (:PName, :PPerm)",
            {{"PName", "Reception"}, {"PPerm", "EditReservations"}});
        for (const TFixtureUser& u : FixtureUsers()) {
            AddUser(u.Login, u.Password, u.Enabled, u.Groups);
            Sql("UPDATE QN_SECURITY_USER SET FullName = :PFull WHERE LoginName = :PLogin", {{"PFull", u.FullName}, {"PLogin", u.Login}});
            for (const QString& p : u.Permissions)
                Sql("INSERT INTO QN_SECURITY_USERACCESS (UserName, Permission) VALUES (:PLogin, :PPerm)", {{"PLogin", u.Login}, {"PPerm", p}});
        }
    }

    static QString Hash(const QString& password) { return FixturePasswordHash(password); }

    void AddUser(const QString& login, const QString& password, bool enabled, const QStringList& groups = {})
    {
        Passwords.insert(login, password);
        Sql("INSERT INTO QN_SECURITY_USER (LoginName, FullName, Pasword, AccessCount, CreatedDate, CreatedTime, Enabled) "
            "VALUES (:PLogin, :PLogin, :PHash, 0, :PDate, :PTime, :PEnabled)",
            {{"PLogin", login}, {"PHash", Hash(password)}, {"PDate", QDate(2024, 3, 1)}, {"PTime", QTime(9, 30)}, {"PEnabled", enabled ? 1 : 0}});
        for (const QString& g : groups)
            Sql("INSERT INTO QN_SECURITY_GROUPMEMBERS (GroupName, UserName) VALUES (:PGroup, :PLogin)", {{"PGroup", g}, {"PLogin", login}});
    }

    void Sql(const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> values = {})
    {
        TADOQuery q(&Conn);
        q.SetSQL(sql);
        for (const auto& [name, value] : values)
            q.Parameters.ParamByName(QString::fromLatin1(name)).Value = value;
        q.ExecSQL();
    }

    // One row of table: its columns and their values.
    void Insert(const char* table, std::initializer_list<std::pair<const char*, QVariant>> values)
    {
        QStringList columns, params;
        for (const auto& v : values) {
            columns << QString::fromLatin1(v.first);
            params << QStringLiteral(":") + QString::fromLatin1(v.first);
        }
        Sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(QString::fromLatin1(table), columns.join(", "), params.join(", ")),
            values);
    }

    // The first column of a query's first row.
    QVariant Scalar(const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> values = {})
    {
        TADOQuery q(&Conn);
        q.SetSQL(sql);
        for (const auto& [name, value] : values)
            q.Parameters.ParamByName(QString::fromLatin1(name)).Value = value;
        q.Open();
        return q.Eof() ? QVariant() : q.Value(0, 0);
    }

    int Count(const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> values = {})
    {
        return Scalar(sql, values).toInt();
    }

    // Logs in without the dialog; nobody when login is empty.
    void LogIn(const QString& login)
    {
        Manager.Logout();
        if (!login.isEmpty() && Manager.Login(login, Passwords.value(login)) != TLoginResult::Success)
            qFatal("fixture login failed for %s", qPrintable(login));
    }

    // A second session on the same database, logged in as the administrator: for changes made
    // while another user is logged in to Manager.
    TSecurityManager& Admin()
    {
        if (AdminSession.CurrentUser().isEmpty() && AdminSession.Login("admin", Passwords.value("admin")) != TLoginResult::Success)
            qFatal("fixture administrator login failed");
        return AdminSession;
    }

    QHash<QString, QString> Passwords; // of every user added
    TTestDatabase Db;
    TADOConnection Conn;
    TSecurityManager Manager{&Conn};
    TSecurityManager AdminSession{&Conn};
};
