// The security manager over the six security tables: login, rights, passwords and the guards that
// keep at least one administrator.
#include "DbError.h"
#include "SecurityFixture.h"

#include <QSignalSpy>
#include <QTest>

// The test table keeps its values in the meta type system, so TLoginResult must be known there
// before addColumn and QFETCH use it. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(TLoginResult)

class TestSecurityManager : public QObject {
    Q_OBJECT

    std::unique_ptr<TSecurityFixture> fx;

private slots:
    void initTestCase() { QN_REQUIRE_BACKEND(); }
    // Each data row starts from the same state: admin and Anna are enabled, Bert is disabled, and
    // Anna belongs to Reception. Rows can therefore change users and rights without regard to one
    // another.
    void init() { fx = std::make_unique<TSecurityFixture>(); }
    void cleanup() { fx.reset(); }

    void loginOutcome_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<TLoginResult>("result");
        QTest::newRow("administrator") << "admin" << "Adm1n-Secret" << TLoginResult::Success;
        QTest::newRow("desk user") << "Anna" << "anna-Pass-7" << TLoginResult::Success;
        QTest::newRow("wrong password") << "Anna" << "anna-pass-7" << TLoginResult::Failed;
        QTest::newRow("unknown user") << "Zoe" << "anna-Pass-7" << TLoginResult::Failed;
        // Login names must match to the letter. This is stricter than the check for a name in use
        // in addUser, which ignores letter case.
        QTest::newRow("name in small letters") << "anna" << "anna-Pass-7" << TLoginResult::Failed;
        QTest::newRow("name in capitals") << "ANNA" << "anna-Pass-7" << TLoginResult::Failed;
        // The manager takes the name as it is given. Stripping blanks is left to the caller, as
        // the login dialog does.
        QTest::newRow("name with a trailing blank") << "Anna " << "anna-Pass-7" << TLoginResult::Failed;
        QTest::newRow("nothing typed") << "" << "" << TLoginResult::Failed;
        // Disabled is reported only with the right password. With a wrong one the result is
        // Failed, so someone who does not know the password does not learn that the account is
        // disabled.
        QTest::newRow("disabled, right password") << "Bert" << "bert-Pass-3" << TLoginResult::Disabled;
        QTest::newRow("disabled, wrong password") << "Bert" << "nope" << TLoginResult::Failed;
    }
    void loginOutcome()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(TLoginResult, result);
        QSignalSpy success(&fx->Manager, &TSecurityManager::SuccessfulLogin);
        QSignalSpy failed(&fx->Manager, &TSecurityManager::FailedLogin);
        QSignalSpy disabled(&fx->Manager, &TSecurityManager::DisabledLogin);
        // The count is set here so that the check below has a known start: a failure leaves 4,
        // while a success or a disabled user leaves 5.
        fx->Manager.ResetTries(5);

        QCOMPARE(fx->Manager.Login(user, password), result);

        QCOMPARE(success.count(), result == TLoginResult::Success ? 1 : 0);
        QCOMPARE(failed.count(), result == TLoginResult::Failed ? 1 : 0);
        QCOMPARE(disabled.count(), result == TLoginResult::Disabled ? 1 : 0);
        // The signal carries the login name as its first argument, which a handler can put into
        // its message.
        if (result == TLoginResult::Disabled)
            QCOMPARE(disabled.at(0).at(0).toString(), user);
        QCOMPARE(fx->Manager.TriesRemaining(), result == TLoginResult::Failed ? 4 : 5);
        QCOMPARE(fx->Manager.CurrentUser(), result == TLoginResult::Success ? user : QString());
        // The sum runs over all users and starts at 0, so 1 means that a single access was counted
        // and 0 that a refused login counted none.
        QCOMPARE(fx->Count("SELECT SUM(AccessCount) FROM QN_SECURITY_USER"), result == TLoginResult::Success ? 1 : 0);
    }

    void successCountsTheAccess_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("after");
        // An empty QVariant is stored as NULL. Adding 1 to NULL in SQL gives NULL again, so the
        // count has to treat it as 0 to arrive at 1.
        QTest::newRow("never counted") << QVariant() << 1;
        QTest::newRow("first login") << QVariant(0) << 1;
        QTest::newRow("regular") << QVariant(41) << 42;
    }
    void successCountsTheAccess()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, after);
        fx->Sql("UPDATE QN_SECURITY_USER SET AccessCount = :PCount WHERE LoginName = 'Anna'", {{"PCount", stored}});
        // The login must fall between two clock readings. Both are moved outward by a millisecond
        // so that rounding of the stored time cannot fail the test.
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
        fx->LogIn("Anna");
        const QDateTime done = QDateTime::currentDateTime().addMSecs(1);

        QCOMPARE(fx->Manager.CurrentUser(), QString("Anna"));
        QCOMPARE(fx->Count("SELECT AccessCount FROM QN_SECURITY_USER WHERE LoginName = 'Anna'"), after);
        // The count of another user must not move, which would happen if the update lacked its
        // condition on the name.
        QCOMPARE(fx->Count("SELECT AccessCount FROM QN_SECURITY_USER WHERE LoginName = 'admin'"), 0);
        // The moment of the login is split over two columns. LastAccess holds the day at 00:00 and
        // LastAccTime the time of day on a fixed base day, so neither column alone tells when the
        // login was.
        const QDateTime date = fx->Scalar("SELECT LastAccess FROM QN_SECURITY_USER WHERE LoginName = 'Anna'").toDateTime();
        const QDateTime time = fx->Scalar("SELECT LastAccTime FROM QN_SECURITY_USER WHERE LoginName = 'Anna'").toDateTime();
        // Midnight may pass between the two readings, so the day of either one is accepted.
        QVERIFY(date.date() == before.date() || date.date() == done.date());
        QCOMPARE(date.time(), QTime(0, 0));
        QCOMPARE(time.date(), QDate(1899, 12, 30));
        // The day of one column and the time of the other give the full moment again: a day at
        // 00:00 and 09:15 on the base day become that day at 09:15.
        const QDateTime at(date.date(), time.time());
        QVERIFY2(at >= before && at <= done, qPrintable(at.toString(Qt::ISODateWithMs)));
        // Users has to join the two columns in the same way, so its LastAccess is compared with
        // the joined value and not with the column of that name.
        QCOMPARE(fx->Manager.Users().value(1).LastAccess, at); // Anna, sorted after admin
    }

    void anotherLoginEndsTheFirst()
    {
        fx->LogIn("admin");
        // Even a login that fails ends the session before it. After this line nobody is logged in,
        // although admin was a moment ago.
        QCOMPARE(fx->Manager.Login("Anna", "wrong"), TLoginResult::Failed);
        QCOMPARE(fx->Manager.CurrentUser(), QString());
        // An administrator holds every permission, even one that was not granted, so a false here
        // shows that the rights of admin are gone as well.
        QVERIFY(!fx->Manager.HasPermission("anything"));
        fx->LogIn("Anna");
        fx->Manager.Logout();
        QCOMPARE(fx->Manager.CurrentUser(), QString());
    }

    void nameHeldTwiceLogsNobodyIn()
    {
        // The second row comes from the fixture, because the manager's own AddUser refuses a name
        // in use. With two rows for one name the manager does not pick either, and both passwords
        // fail.
        fx->AddUser("Anna", "other-Pass-1", true);
        QCOMPARE(fx->Manager.Login("Anna", "anna-Pass-7"), TLoginResult::Failed);
        QCOMPARE(fx->Manager.Login("Anna", "other-Pass-1"), TLoginResult::Failed);
    }

    void databaseErrorIsThrownNotCounted()
    {
        fx->Conn.Close();
        fx->Conn.ConnectionString = "Provider=SQLite;Data Source=" + fx->Db.TempPath() + "/missing/none.db";
        QSignalSpy failed(&fx->Manager, &TSecurityManager::FailedLogin);
        fx->Manager.ResetTries(5);
        // Trouble with the database leaves Login as an exception and not as Failed. No signal is
        // sent and no try is lost, so a caller can tell it from a wrong password and offer another
        // attempt.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, fx->Manager.Login("Anna", "anna-Pass-7"));
        QCOMPARE(failed.count(), 0);
        QCOMPARE(fx->Manager.TriesRemaining(), 5);
    }

    void permissions_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("permission");
        QTest::addColumn<bool>("held");
        QTest::newRow("own grant") << "Anna" << "SeeRates" << true;
        // Permission names ignore letter case, unlike login names.
        QTest::newRow("own grant, other letter case") << "Anna" << "seerates" << true;
        // Anna has no grant of her own for this one; it comes from her membership in Reception.
        QTest::newRow("through a group") << "Anna" << "EditReservations" << true;
        QTest::newRow("not granted") << "Anna" << "DeleteBills" << false;
        // Nobody was granted DeleteBills. The administrator has it through the membership in
        // Administrators alone.
        QTest::newRow("administrator holds all") << "admin" << "DeleteBills" << true;
        QTest::newRow("nobody logged in") << "" << "SeeRates" << false;
    }
    void permissions()
    {
        QFETCH(QString, user);
        QFETCH(QString, permission);
        QFETCH(bool, held);
        fx->LogIn(user);
        QCOMPARE(fx->Manager.HasPermission(permission), held);
        // Without an argument IsAdministrator speaks of the user who is logged in, so it must be
        // false when nobody is.
        QCOMPARE(fx->Manager.IsAdministrator(), user == "admin");
    }

    // Being an administrator depends on one row that matches group and user to the letter. A row
    // that differs in case gives no rights, even though permission names are compared more
    // loosely.
    void administratorIsTheExactMembership_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("member");
        QTest::addColumn<bool>("admin");
        QTest::newRow("member") << "Administrators" << "Carla" << true;
        QTest::newRow("group in small letters") << "administrators" << "Carla" << false;
        QTest::newRow("member in other letter case") << "Administrators" << "carla" << false;
    }
    void administratorIsTheExactMembership()
    {
        QFETCH(QString, group);
        QFETCH(QString, member);
        QFETCH(bool, admin);
        fx->AddUser("Carla", "carla-Pass-5", true);
        // The row is written directly, since the manager's AddMember refuses a user name in
        // another letter case, such as "anna" for Anna.
        fx->Sql("INSERT INTO QN_SECURITY_GROUPMEMBERS (GroupName, UserName) VALUES (:PGroup, :PUser)", {{"PGroup", group}, {"PUser", member}});
        QCOMPARE(fx->Manager.IsAdministrator("Carla"), admin);
        fx->LogIn("Carla");
        // DeleteBills is not granted to Carla or to a group of hers, so she can hold it only as an
        // administrator.
        QCOMPARE(fx->Manager.HasPermission("DeleteBills"), admin);
    }

    // Anna stays logged in on one manager while the other, acting as administrator, changes the
    // rights. Each change shows at Anna's next question, so the rights must be read when asked for
    // and not kept from the login.
    void grantsTakeEffect()
    {
        TSecurityManager& m = fx->Manager;
        TSecurityManager& a = fx->Admin();
        fx->LogIn("Anna");
        QVERIFY(!m.HasPermission("DeleteBills"));
        // Blanks around the name are dropped before it is stored, as the list of permissions below
        // shows.
        QCOMPARE(a.Grant(TGrantee::Group, "Reception", " DeleteBills "), QString());
        QVERIFY(m.HasPermission("DeleteBills"));
        // A permission that is already there in another letter case counts as granted. The call
        // succeeds and adds no second entry, so the list still holds the spelling that came first.
        QCOMPARE(a.Grant(TGrantee::Group, "Reception", "deletebills"), QString()); // already there
        QCOMPARE(m.Permissions(TGrantee::Group, "Reception"), QStringList({"DeleteBills", "EditReservations"}));
        QCOMPARE(a.Revoke(TGrantee::Group, "Reception", "DELETEBILLS"), QString());
        QVERIFY(!m.HasPermission("DeleteBills"));
        // Leaving the group takes away what came through it and nothing else; SeeRates is Anna's
        // own grant and stays until it is revoked.
        QCOMPARE(a.RemoveMember("Reception", "Anna"), QString());
        QVERIFY(!m.HasPermission("EditReservations"));
        QVERIFY(m.HasPermission("SeeRates"));
        QCOMPARE(a.Revoke(TGrantee::User, "Anna", "SeeRates"), QString());
        QVERIFY(!m.HasPermission("SeeRates"));
        // The grantee must exist. Otherwise the right would wait in the table for whoever gets
        // that name later.
        QCOMPARE(a.Grant(TGrantee::User, "Nobody", "SeeRates"), QString("The user Nobody does not exist."));
        QCOMPARE(a.Grant(TGrantee::Group, "Night", "SeeRates"), QString("The group Night does not exist."));
        // The group grant of DeleteBills was revoked above, so the right returns here through the
        // membership in Administrators alone.
        QCOMPARE(a.AddMember("Administrators", "Anna"), QString());
        QVERIFY(m.HasPermission("DeleteBills"));
    }

    // Every administration function refuses a caller who is not an administrator, and changes nothing.
    void administrationNeedsAnAdministrator_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("operation");
        QTest::newRow("desk user adds a user") << "Anna" << "add user";
        QTest::newRow("desk user changes a user") << "Anna" << "update user";
        QTest::newRow("desk user sets a password") << "Anna" << "set password";
        QTest::newRow("desk user deletes a user") << "Anna" << "delete user";
        QTest::newRow("desk user adds a group") << "Anna" << "add group";
        QTest::newRow("desk user changes a group") << "Anna" << "update group";
        QTest::newRow("desk user deletes a group") << "Anna" << "delete group";
        QTest::newRow("desk user joins the administrators") << "Anna" << "add member";
        QTest::newRow("desk user removes a member") << "Anna" << "remove member";
        QTest::newRow("desk user grants") << "Anna" << "grant";
        QTest::newRow("desk user revokes") << "Anna" << "revoke";
        QTest::newRow("desk user saves a form policy") << "Anna" << "save rules";
        QTest::newRow("nobody logged in adds a user") << "" << "add user";
        QTest::newRow("nobody logged in joins the administrators") << "" << "add member";
    }
    void administrationNeedsAnAdministrator()
    {
        QFETCH(QString, user);
        QFETCH(QString, operation);
        // The operations below are ones that an administrator could ask for, with users and groups
        // that exist and passwords that are long enough. The refusal is thus owed to the caller.
        fx->LogIn(user);
        TSecurityManager& m = fx->Manager;
        // Each table's row count has its own weight, so a row added in one table and one removed
        // in another do not cancel out as they would in a plain sum. Three users and two groups
        // alone give 3 + 2 * 10 = 23. This holds as long as a change stays below ten rows.
        const QString everything = "SELECT (SELECT COUNT(*) FROM QN_SECURITY_USER) + (SELECT COUNT(*) FROM QN_SECURITY_GROUPS) * 10 "
                                   "+ (SELECT COUNT(*) FROM QN_SECURITY_GROUPMEMBERS) * 100 + (SELECT COUNT(*) FROM QN_SECURITY_USERACCESS) * 1000 "
                                   "+ (SELECT COUNT(*) FROM QN_SECURITY_GROUPACCESS) * 10000 + (SELECT COUNT(*) FROM QN_SECURITY_PERMISSIONS) * 100000";
        const int before = fx->Count(everything);
        // Counts do not show a changed value, so the password hash and, further down, the
        // description of the group are compared as well.
        const QString hashBefore = fx->Scalar("SELECT Pasword FROM QN_SECURITY_USER WHERE LoginName = 'Bert'").toString();
        QString got;
        // The operation names must match the data table exactly. A name that is not listed falls
        // through to the last branch, which saves form rules.
        if (operation == "add user") got = m.AddUser("Carla", "Carla", true, "carla-Pass-5");
        else if (operation == "update user") got = m.UpdateUser("Bert", "Bert", true);
        else if (operation == "set password") got = m.SetPassword("Bert", "bert-New-4");
        else if (operation == "delete user") got = m.DeleteUser("Bert");
        else if (operation == "add group") got = m.AddGroup("Night", "");
        else if (operation == "update group") got = m.UpdateGroup("Reception", "Changed");
        else if (operation == "delete group") got = m.DeleteGroup("Reception");
        else if (operation == "add member") got = m.AddMember("Administrators", "Anna");
        else if (operation == "remove member") got = m.RemoveMember("Reception", "Bert");
        else if (operation == "grant") got = m.Grant(TGrantee::User, "Anna", "DeleteBills");
        else if (operation == "revoke") got = m.Revoke(TGrantee::User, "Anna", "SeeRates");
        else got = m.SaveFormRules("frmMainForm", {});
        // Both callers, a user without the rights and nobody at all, get the same text.
        QCOMPARE(got, QString("Only an administrator can change users, groups and permissions."));
        QCOMPARE(fx->Count(everything), before);
        QCOMPARE(fx->Scalar("SELECT Pasword FROM QN_SECURITY_USER WHERE LoginName = 'Bert'").toString(), hashBefore);
        QCOMPARE(fx->Scalar("SELECT Description FROM QN_SECURITY_GROUPS WHERE GroupName = 'Reception'").toString(), QString("Front desk"));
        QVERIFY(!fx->Manager.IsAdministrator("Anna"));
    }

    void changePassword_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<bool>("changed");
        QTest::newRow("right current password") << "Anna" << "anna-Pass-7" << "new-Pass-9" << true;
        QTest::newRow("wrong current password") << "Anna" << "anna-pass-7" << "new-Pass-9" << false;
        QTest::newRow("empty new password") << "Anna" << "anna-Pass-7" << "" << false;
        // These two rows mark the limit: "new-Pa9" has 7 characters and is refused, "new-Pa9x" has
        // 8 and is accepted.
        QTest::newRow("seven characters") << "Anna" << "anna-Pass-7" << "new-Pa9" << false;
        QTest::newRow("eight characters") << "Anna" << "anna-Pass-7" << "new-Pa9x" << true;
        QTest::newRow("nobody logged in") << "" << "anna-Pass-7" << "new-Pass-9" << false;
    }
    void changePassword()
    {
        QFETCH(QString, user);
        QFETCH(QString, current);
        QFETCH(QString, fresh);
        QFETCH(bool, changed);
        fx->LogIn(user);
        QCOMPARE(fx->Manager.ChangePassword(current, fresh), changed);
        const QString stored = fx->Scalar("SELECT Pasword FROM QN_SECURITY_USER WHERE LoginName = 'Anna'").toString();
        // What is stored is an encoded Argon2id hash, which begins with the name of its method.
        QVERIFY(stored.startsWith("$argon2id$"));
        // An empty text is contained in every string, so the row with the empty new password would
        // fail here. It looks for the old password instead.
        QVERIFY(!stored.contains(fresh.isEmpty() ? "anna-Pass-7" : fresh));
        // The two logins must come out opposite. This shows both that a change takes hold and that
        // a refused one leaves the old password in force.
        QCOMPARE(fx->Manager.Login("Anna", fresh), changed ? TLoginResult::Success : TLoginResult::Failed);
        QCOMPARE(fx->Manager.Login("Anna", "anna-Pass-7"), changed ? TLoginResult::Failed : TLoginResult::Success);
    }

    void addUser_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("refusal");
        // The blanks are dropped before the name is stored, so the checks further down find the
        // user as 'Carla'.
        QTest::newRow("new name") << " Carla " << "carla-Pass-5" << "";
        // Letter case and outer blanks are ignored when a name is looked up as taken, so the
        // manager cannot create two users who differ in nothing else. The password has 8
        // characters and passes its own rule, which leaves the name as the reason.
        QTest::newRow("name taken in other letter case") << "anna" << "x-Pass-1" << "The login name anna is already in use.";
        QTest::newRow("name taken, blanks around") << " Anna " << "x-Pass-1" << "The login name Anna is already in use.";
        // A name of blanks alone is empty once they are dropped.
        QTest::newRow("no name") << "  " << "x-Pass-1" << "Please enter a login name.";
        QTest::newRow("no password") << "Carla" << "" << "Please enter a password.";
        // 51 characters are one more than the limit of 50.
        QTest::newRow("name too long") << QString(51, 'c') << "x-Pass-1" << "The login name may have at most 50 characters.";
    }
    void addUser()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, refusal);
        fx->LogIn("admin");
        const int users = fx->Count("SELECT COUNT(*) FROM QN_SECURITY_USER");
        QCOMPARE(fx->Manager.AddUser(name, "Carla Mendes", true, password), refusal);
        QCOMPARE(fx->Count("SELECT COUNT(*) FROM QN_SECURITY_USER"), users + (refusal.isEmpty() ? 1 : 0));
        // A refused user has no row to look at. The unchanged count above is the whole proof.
        if (!refusal.isEmpty())
            return;
        const QString stored = fx->Scalar("SELECT Pasword FROM QN_SECURITY_USER WHERE LoginName = 'Carla'").toString();
        QVERIFY(stored.startsWith("$argon2id$"));
        QVERIFY(!stored.contains(password));
        QCOMPARE(fx->Count("SELECT AccessCount FROM QN_SECURITY_USER WHERE LoginName = 'Carla'"), 0);
        QVERIFY(fx->Scalar("SELECT CreatedDate FROM QN_SECURITY_USER WHERE LoginName = 'Carla'").toDateTime().isValid());
        // The login has to come first, because IsAdministrator without an argument asks about the
        // current user. A new user starts outside the group Administrators.
        QCOMPARE(fx->Manager.Login("Carla", password), TLoginResult::Success);
        QVERIFY(!fx->Manager.IsAdministrator());
    }

    void setPasswordAndDisable()
    {
        TSecurityManager& m = fx->Manager;
        fx->LogIn("admin");
        QCOMPARE(m.SetPassword("Bert", "bert-New-4"), QString());
        // Bert starts as disabled. His new password alone would not let him in, so he is enabled
        // before the login.
        QCOMPARE(m.UpdateUser("Bert", "Bert O.", true), QString());
        QCOMPARE(m.Login("Bert", "bert-New-4"), TLoginResult::Success);
        // Bert's login ended the session of admin on this same manager, so admin must log in again
        // before the next administration call.
        fx->LogIn("admin");
        QCOMPARE(m.UpdateUser("Bert", "Bert O.", false), QString());
        QCOMPARE(m.Login("Bert", "bert-New-4"), TLoginResult::Disabled);
        // The list is sorted as admin, Anna, Bert, which puts Bert at index 2.
        QCOMPARE(m.Users().value(2).FullName, QString("Bert O."));
        fx->LogIn("admin");
        QCOMPARE(m.SetPassword("Nobody", "nobody-New-4"), QString("The user Nobody does not exist."));
        // "short-7" has 7 characters, one too few.
        QCOMPARE(m.SetPassword("Bert", "short-7"), QString("A password must have at least 8 characters."));
    }

    // Whatever is done to users and memberships, one enabled administrator stays, and the user who
    // is logged in stays.
    void lockoutGuards_data()
    {
        // A row logs in, lets that user try one operation on the target and names the expected
        // refusal. An empty refusal means that the operation must go through.
        QTest::addColumn<QString>("loggedIn");
        QTest::addColumn<QString>("second");   // a second administrator: "", "enabled" or "disabled"
        QTest::addColumn<QString>("operation"); // delete, disable, leave
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("refusal");
        const QString last = "admin is the last administrator and cannot %1.\rMake another user an administrator first.";
        // "lapsed": boss logged in as an administrator and was disabled since, on another desk.
        QTest::newRow("delete the last administrator") << "boss" << "lapsed" << "delete" << "admin" << last.arg("be deleted");
        // The session of boss still has the right to administer, or the refusal would be a
        // different one. Being disabled, boss no longer counts as a remaining administrator, which
        // makes admin the last.
        QTest::newRow("disable the last administrator") << "boss" << "lapsed" << "disable" << "admin" << last.arg("be disabled");
        QTest::newRow("last administrator leaves") << "admin" << "" << "leave" << "admin" << last.arg("leave the group Administrators");
        QTest::newRow("other administrator lapsed, leave") << "boss" << "lapsed" << "leave" << "admin" << last.arg("leave the group Administrators");
        QTest::newRow("another administrator remains") << "boss" << "enabled" << "delete" << "admin" << "";
        // An administrator may leave the group if an enabled one stays behind, here boss.
        QTest::newRow("leave while another remains") << "boss" << "enabled" << "leave" << "admin" << "";
        // Another administrator exists, so it is not the guard for the last one that refuses.
        // Nobody can delete or disable the user of the running session.
        QTest::newRow("delete oneself") << "admin" << "enabled" << "delete" << "admin" << "admin is logged in and cannot be deleted.";
        QTest::newRow("disable oneself") << "admin" << "enabled" << "disable" << "admin" << "admin is logged in and cannot be disabled.";
        QTest::newRow("delete a desk user") << "admin" << "" << "delete" << "Anna" << "";
        QTest::newRow("delete nobody") << "admin" << "" << "delete" << "Zoe" << "The user Zoe does not exist.";
        // The caller's rights are checked before anything about the target, so the text does not
        // mention the last administrator.
        QTest::newRow("desk user deletes the administrator") << "Anna" << "" << "delete" << "admin"
                                                              << "Only an administrator can change users, groups and permissions.";
    }
    void lockoutGuards()
    {
        QFETCH(QString, loggedIn);
        QFETCH(QString, second);
        QFETCH(QString, operation);
        QFETCH(QString, target);
        QFETCH(QString, refusal);
        // A "lapsed" user is created enabled, because a disabled one could not log in. The switch
        // to disabled follows after the login, past the manager and straight in the table.
        if (!second.isEmpty())
            fx->AddUser("boss", "boss-Pass-2", second != "disabled", {"Administrators"});
        fx->LogIn(loggedIn);
        if (second == "lapsed")
            fx->Sql("UPDATE QN_SECURITY_USER SET Enabled = 0 WHERE LoginName = 'boss'");
        TSecurityManager& m = fx->Manager;
        // The helper binds the target as the parameter, so the same queries can be run before and
        // after the operation.
        const auto rows = [&](const char* sql) { return fx->Count(sql, {{"PUser", target}}); };
        // This is taken before the operation, across all groups of the target, to compare with
        // afterwards.
        const int members = rows("SELECT COUNT(*) FROM QN_SECURITY_GROUPMEMBERS WHERE UserName = :PUser");

        QString got;
        if (operation == "delete")
            got = m.DeleteUser(target);
        else if (operation == "disable")
            got = m.UpdateUser(target, target, false);
        else
            got = m.RemoveMember("Administrators", target);
        QCOMPARE(got, refusal);

        const int users = rows("SELECT COUNT(*) FROM QN_SECURITY_USER WHERE LoginName = :PUser");
        const int enabled = rows("SELECT COUNT(*) FROM QN_SECURITY_USER WHERE LoginName = :PUser AND Enabled = 1");
        if (!refusal.isEmpty()) {
            // After a refusal the target must still be there, except Zoe, who did not exist in the
            // first place. The next line adds that the target is still enabled: 1 of 1, or 0 of 0
            // for Zoe.
            QCOMPARE(users, target == "Zoe" ? 0 : 1);
            QCOMPARE(enabled, users);
            QCOMPARE(rows("SELECT COUNT(*) FROM QN_SECURITY_GROUPMEMBERS WHERE UserName = :PUser"), members);
            return;
        }
        if (operation == "delete") {
            QCOMPARE(users, 0);
            // Deleting a user must also clear the memberships and the personal grants. A later
            // user of the same name would inherit what was left.
            QCOMPARE(rows("SELECT COUNT(*) FROM QN_SECURITY_GROUPMEMBERS WHERE UserName = :PUser"), 0);
            QCOMPARE(rows("SELECT COUNT(*) FROM QN_SECURITY_USERACCESS WHERE UserName = :PUser"), 0);
            // No other user may vanish. The fixture has 3 users, so with boss added 3 - 1 + 1 = 3
            // remain, and 2 without boss.
            QCOMPARE(fx->Count("SELECT COUNT(*) FROM QN_SECURITY_USER"), int(FixtureUsers().size()) - 1 + (second.isEmpty() ? 0 : 1));
        } else {
            // The disable rows are all refused, so what arrives here is a user who left
            // Administrators. One membership is gone and others would stay.
            QCOMPARE(rows("SELECT COUNT(*) FROM QN_SECURITY_GROUPMEMBERS WHERE UserName = :PUser"), members - 1);
        }
    }

    void groups()
    {
        TSecurityManager& m = fx->Manager;
        fx->LogIn("admin");
        QCOMPARE(m.AddGroup(" Night ", "Night audit"), QString());
        // Group names are taken without regard to letter case, like login names, so "night"
        // collides with "Night".
        QCOMPARE(m.AddGroup("night", ""), QString("The group night already exists."));
        QCOMPARE(m.AddMember("Night", "Anna"), QString());
        // Adding a member twice is no error and leaves one entry, as the next line shows.
        QCOMPARE(m.AddMember("Night", "Anna"), QString());
        QCOMPARE(m.Members("Night"), QStringList({"Anna"}));
        QCOMPARE(m.GroupsOf("Anna"), QStringList({"Night", "Reception"}));
        QCOMPARE(m.Grant(TGrantee::Group, "Night", "CloseShift"), QString());
        QCOMPARE(m.UpdateGroup("Night", "Night desk"), QString());
        // The groups are sorted by name: Administrators, Night, Reception. Index 1 is Night.
        QCOMPARE(m.Groups().value(1).Description, QString("Night desk"));
        QCOMPARE(m.DeleteGroup("Night"), QString());
        // Deleting the group takes its memberships and its grants with it. If they stayed, a new
        // group of the same name would start with old members and rights.
        QCOMPARE(m.GroupsOf("Anna"), QStringList({"Reception"}));
        QCOMPARE(fx->Count("SELECT COUNT(*) FROM QN_SECURITY_GROUPACCESS WHERE GroupName = 'Night'"), 0);
        // Membership in this group is what makes an administrator, so deleting it would leave
        // none.
        QCOMPARE(m.DeleteGroup("Administrators"), QString("The group Administrators cannot be deleted: its members are the administrators."));
        QCOMPARE(m.AddMember("Night", "Anna"), QString("The group Night does not exist."));
        // A member is looked up by the exact login name. A row stored as "anna" would give Anna no
        // rights.
        QCOMPARE(m.AddMember("Reception", "anna"), QString("The user anna does not exist."));
    }

    void formRules()
    {
        // The rows are written directly to bring in spellings that reading has to cope with: other
        // letter case, blanks around a permission and mixed separators between the items.
        fx->Sql("INSERT INTO QN_SECURITY_PERMISSIONS (FormName, Permission, Action, Items) VALUES "
                "('frmParms', 'EditParams', 'HIDE', 'btnSave, edtTax\nbtnPrint;;'), "
                "('FRMPARMS', ' SeeRates ', 'disable', 'grdRates'), "
                "('frmParms', 'Other', 'Remove', 'btnOther'), "
                "('frmMainForm', 'EditParams', 'Hide', 'mnuAdvParms')");
        fx->LogIn("admin");
        const int stored = fx->Count("SELECT COUNT(*) FROM QN_SECURITY_PERMISSIONS");
        // The form name is compared without outer blanks and letter case, so "frmParms" and
        // "FRMPARMS" both match. The row of frmMainForm does not, which leaves three.
        const QList<TPolicyRule> rules = fx->Manager.FormRules(" frmparms");
        QCOMPARE(rules.size(), 3);
        // The map frees the checks from the order in which the rules come back. Its keys also show
        // that the blanks around SeeRates are gone.
        QMap<QString, TPolicyRule> byPermission;
        for (const TPolicyRule& r : rules)
            byPermission.insert(r.Permission, r);
        QCOMPARE(byPermission.keys(), QStringList({"EditParams", "Other", "SeeRates"}));
        QCOMPARE(byPermission["EditParams"].Action, TPolicyAction::Hide);
        // Comma, semicolon and line break all separate items, and empty pieces are dropped.
        // "btnSave, edtTax\nbtnPrint;;" gives three names, not five.
        QCOMPARE(byPermission["EditParams"].Items, QStringList({"btnSave", "edtTax", "btnPrint"}));
        QCOMPARE(byPermission["SeeRates"].Action, TPolicyAction::Disable);
        QCOMPARE(byPermission["Other"].Action, TPolicyAction::Disable); // an unknown word disables

        // Saving replaces the form's whole set of rules, including the row whose form name is in
        // capitals. Three rows go and one comes, so the total falls by 2 and the rule of
        // frmMainForm stays.
        QCOMPARE(fx->Manager.SaveFormRules("frmParms", {{"frmParms", "EditParams", TPolicyAction::Hide, {"btnSave", "edtTax"}}}), QString());
        QCOMPARE(fx->Count("SELECT COUNT(*) FROM QN_SECURITY_PERMISSIONS"), stored - 2); // three rows of the form became one
        // Whatever separators were read, items are written back joined by a comma and a blank, and
        // the action as "Hide".
        QCOMPARE(fx->Scalar("SELECT Items FROM QN_SECURITY_PERMISSIONS WHERE FormName = 'frmParms'").toString(), QString("btnSave, edtTax"));
        QCOMPARE(fx->Scalar("SELECT Action FROM QN_SECURITY_PERMISSIONS WHERE FormName = 'frmParms'").toString(), QString("Hide"));

        // A rule that names no item restricts nothing and is not stored.
        QCOMPARE(fx->Manager.SaveFormRules("frmParms", {{"frmParms", "EditParams", TPolicyAction::Hide, {"btnSave"}},
                                                        {"frmParms", "Nothing", TPolicyAction::Disable, {}}}),
                 QString());
        // Two rules were handed over and one was stored, without an error for the other. A caller
        // cannot take success to mean that each rule was kept.
        QCOMPARE(fx->Count("SELECT COUNT(*) FROM QN_SECURITY_PERMISSIONS WHERE FormName = 'frmParms'"), 1);
        QCOMPARE(fx->Manager.FormRules("frmParms").size(), 1);
    }
};

// These tests open no window, so an application object without a user interface is enough and the
// program can run where there is no display.
QTEST_GUILESS_MAIN(TestSecurityManager)
#include "tst_securitymanager.moc"
