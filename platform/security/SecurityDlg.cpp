/*
 * Lets an administrator edit users, groups, membership and permissions, with the changes made
 * through TSecurityManager. Execute checks the right and shows a TSecurityWindow, whose pages
 * collect input with askEntries or askPassword and call the manager inside CarriedOut, where the
 * lambda returns a reason and an empty one means success. The widgets hold copies of what the
 * manager returned, so a page reads it again after a change. The names gathered while refreshing
 * users and groups also feed the Membership page, so those refreshes must come first.
 */
#include "SecurityDlg.h"

#include "DbError.h"
#include "MessageService.h"
#include "ModalService.h"
#include "PasswordHash.h"
#include "SecurityManager.h"
#include "SecurityUiHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

using SecurityUi::CarriedOut;
using SecurityUi::NamedButton;

// One line of a small entry dialog.
struct TEntry {
    enum TKind { Text, Password, Check };
    QString Label;
    TKind Kind = Text;
    QString Value; // a check box: "1" when ticked
    // Applies to the text and password kinds; a check box ignores it.
    bool ReadOnly = false;
};

// check (when given) answers OK: a text it returns is shown and the dialog stays open with what was typed.
bool askEntries(QWidget* parent, const QString& title, QList<TEntry>& entries,
                const std::function<QString(const QList<TEntry>&)>& check = {})
{
    QDialog dlg(parent);
    dlg.setObjectName(QStringLiteral("dlgSecurityEntries"));
    dlg.setWindowTitle(title);
    auto* form = new QFormLayout;
    // One editor for each entry in the same order; read relies on the shared index.
    QList<QWidget*> editors;
    for (const TEntry& e : entries) {
        if (e.Kind == TEntry::Check) {
            auto* box = new QCheckBox(e.Label, &dlg);
            // Any value that is not empty ticks the box, not just "1".
            box->setChecked(!e.Value.isEmpty());
            form->addRow(QString(), box);
            editors << box;
            continue;
        }
        auto* edit = new QLineEdit(e.Value, &dlg);
        edit->setReadOnly(e.ReadOnly);
        if (e.Kind == TEntry::Password) {
            edit->setEchoMode(QLineEdit::Password);
            edit->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
        }
        form->addRow(e.Label, edit);
        editors << edit;
    }
    // Copies the editors back into the caller's entries. It runs on OK only, so after a refused OK
    // followed by Cancel the entries hold the refused input; callers use them only when askEntries
    // returns true.
    auto read = [&] {
        for (int i = 0; i < entries.size(); ++i) {
            if (auto* box = qobject_cast<QCheckBox*>(editors[i]))
                entries[i].Value = box->isChecked() ? QStringLiteral("1") : QString();
            else
                entries[i].Value = static_cast<QLineEdit*>(editors[i])->text();
        }
    };
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, [&] {
        read();
        // The dialog is accepted only when there is no reason to refuse; without a check function
        // the reason is empty.
        if (const QString why = check ? check(entries) : QString(); !why.isEmpty()) {
            MessageDlg(why, mtError, mbOK);
            return;
        }
        dlg.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dlg);
    layout->addLayout(form);
    layout->addWidget(buttons);
    return ShowModal(&dlg) == QDialog::Accepted;
}

// A password typed twice; the dialog stays open while it is too short or the two differ. False when cancelled.
bool askPassword(QWidget* parent, const QString& title, QList<TEntry>& entries)
{
    // Index of the first password entry, which follows whatever the caller already put in the
    // list. "Add a User" passes three entries, so the password is at 3 and its confirmation at 4;
    // a caller with an empty list finds them at 0 and 1.
    const int at = int(entries.size());
    entries << TEntry{QStringLiteral("Password:"), TEntry::Password, {}, false}
            << TEntry{QStringLiteral("Confirm password:"), TEntry::Password, {}, false};
    return askEntries(parent, title, entries, [at](const QList<TEntry>& e) {
        // Length is tested first, so two equal but short passwords get the message about length.
        // Neither text is trimmed.
        if (e[at].Value.size() < kMinimumPasswordLength)
            return PasswordTooShortText();
        if (e[at].Value != e[at + 1].Value)
            return QStringLiteral("The password and its confirmation are not the same.\rPlease type them again.");
        return QString();
    });
}

QTableWidget* table(QWidget* parent, const char* name, const QStringList& headers)
{
    // The table starts without rows. Whole-row, single selection lets the current row stand for
    // the one chosen entry, and cells cannot be edited in place because changes go through the
    // entry dialogs.
    auto* t = new QTableWidget(0, int(headers.size()), parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setHorizontalHeaderLabels(headers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

QString selectedKey(QTableWidget* t)
{
    // The key is read from the hidden data of the first cell rather than from its text. With no
    // current row the result is empty, which callers take as nothing selected.
    const int row = t->currentRow();
    return row >= 0 && t->item(row, 0) ? t->item(row, 0)->data(Qt::UserRole).toString() : QString();
}

void setRow(QTableWidget* t, int row, const QStringList& cells, const QString& key)
{
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        // Only the first column carries the key, since selectedKey and selectKey look nowhere
        // else.
        if (c == 0)
            item->setData(Qt::UserRole, key);
        // The table takes ownership of the item and deletes it when the row goes.
        t->setItem(row, c, item);
    }
}

void selectKey(QTableWidget* t, const QString& key)
{
    // Selects the first row with this key. A key that is empty or gone falls through to the top
    // row, so a table with rows does not end up without a selection.
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->item(r, 0) && t->item(r, 0)->data(Qt::UserRole).toString() == key) {
            t->selectRow(r);
            return;
        }
    if (t->rowCount() > 0)
        t->selectRow(0);
}

// The permissions granted to the user or group a page has selected.
class TPermissionsBox : public QGroupBox {
public:
    // The box stores no name of its own: it asks the selected callback each time it needs one, and
    // the page has to call Refresh when its selection changes. The stem makes the list's object
    // name, so "User" gives lstUserPermissions.
    TPermissionsBox(TSecurityManager* manager, TGrantee kind, std::function<QString()> selected, QWidget* parent, const char* stem)
        : QGroupBox(QStringLiteral("Permissions"), parent), manager_(manager), kind_(kind), selected_(std::move(selected))
    {
        list_ = new QListWidget(this);
        list_->setObjectName(QStringLiteral("lst%1Permissions").arg(QString::fromLatin1(stem)));
        QPushButton* grant = NamedButton(this, "btnGrant", QStringLiteral("&Grant..."));
        QPushButton* revoke = NamedButton(this, "btnRevoke", QStringLiteral("Re&voke"));
        auto* side = new QVBoxLayout;
        side->addWidget(grant);
        side->addWidget(revoke);
        side->addStretch();
        auto* layout = new QHBoxLayout(this);
        layout->addWidget(list_);
        layout->addLayout(side);
        connect(grant, &QPushButton::clicked, this, [this] {
            // Taken before the entry dialog opens, so the grant goes to the user or group that was
            // selected at the click.
            const QString name = selected_();
            if (name.isEmpty())
                return;
            QList<TEntry> entries{{QStringLiteral("Permission:"), TEntry::Text, {}, false}};
            // The order of the conditions matters: Cancel skips Grant, and a Grant that was not
            // carried out skips the refresh.
            if (askEntries(window(), QStringLiteral("Grant a Permission"), entries)
                && CarriedOut([&] { return manager_->Grant(kind_, name, entries[0].Value); }))
                Refresh();
        });
        connect(revoke, &QPushButton::clicked, this, [this] {
            const QString name = selected_();
            if (name.isEmpty() || !list_->currentItem())
                return;
            // Copied out before Refresh clears the list and deletes its items.
            const QString permission = list_->currentItem()->text();
            if (CarriedOut([&] { return manager_->Revoke(kind_, name, permission); }))
                Refresh();
        });
    }

    void Refresh()
    {
        // Cleared before anything is read, so with no selection or a failed read the list is empty
        // instead of showing the permissions of the previous name.
        list_->clear();
        const QString name = selected_();
        if (!name.isEmpty())
            CarriedOut([&] {
                list_->addItems(manager_->Permissions(kind_, name));
                // Reading has no refusal to report, so the reason is empty.
                return QString();
            });
    }

private:
    TSecurityManager* manager_;
    TGrantee kind_;
    std::function<QString()> selected_;
    QListWidget* list_ = nullptr;
};

class TSecurityWindow : public QDialog {
public:
    // The manager is copied from dlg here and used at once by refreshAll, so dlg must have its
    // Manager set before the window is created.
    TSecurityWindow(TSecurityDlg* dlg, QWidget* parent) : QDialog(parent), dlg_(dlg), m_(dlg->Manager)
    {
        setObjectName(QStringLiteral("uilSecurityWindow"));
        setWindowTitle(QStringLiteral("Security Settings"));
        resize(640, 480);
        tabs_ = new QTabWidget(this);
        tabs_->setObjectName(QStringLiteral("pgcSecurity"));
        // All three pages must be built before refreshAll runs, because it touches widgets of each
        // of them.
        tabs_->addTab(usersPage(), QStringLiteral("Users"));
        tabs_->addTab(groupsPage(), QStringLiteral("Groups"));
        tabs_->addTab(membershipPage(), QStringLiteral("Membership"));
        QPushButton* close = NamedButton(this, "btnClose", QStringLiteral("&Close"));
        // Close has nothing to save: each change was handed to the manager when it was made.
        connect(close, &QPushButton::clicked, this, &QDialog::accept);
        auto* bottom = new QHBoxLayout;
        bottom->addStretch();
        bottom->addWidget(close);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(tabs_);
        layout->addLayout(bottom);
        // Connected only after the tabs are added: the first addTab already emits currentChanged,
        // and refreshAll would then meet widgets that do not exist yet. Refreshing on each tab
        // change carries edits from one page to the others.
        connect(tabs_, &QTabWidget::currentChanged, this, [this] { refreshAll(); });
        refreshAll();
    }

private:
    QWidget* usersPage()
    {
        // Created without a parent; addTab hands the page to the tab widget.
        auto* page = new QWidget;
        users_ = table(page, "grdUsers", {QStringLiteral("Login name"), QStringLiteral("Full name"), QStringLiteral("Enabled"),
                                          QStringLiteral("Logins"), QStringLiteral("Last access")});
        QPushButton* add = NamedButton(page, "btnAddUser", QStringLiteral("&Add..."));
        QPushButton* change = NamedButton(page, "btnChangeUser", QStringLiteral("&Change..."));
        QPushButton* remove = NamedButton(page, "btnDeleteUser", QStringLiteral("&Delete"));
        QPushButton* password = NamedButton(page, "btnSetPassword", QStringLiteral("Set &Password..."));
        userPermissions_ = new TPermissionsBox(m_, TGrantee::User, [this] { return selectedKey(users_); }, page, "User");
        auto* side = new QVBoxLayout;
        for (QPushButton* b : {add, change, remove, password})
            side->addWidget(b);
        side->addStretch();
        auto* top = new QHBoxLayout;
        top->addWidget(users_);
        top->addLayout(side);
        auto* layout = new QVBoxLayout(page);
        layout->addLayout(top, 2);
        layout->addWidget(userPermissions_, 1);

        // Keeps the permissions box in step with the selected user.
        connect(users_, &QTableWidget::itemSelectionChanged, this, [this] { userPermissions_->Refresh(); });
        connect(add, &QPushButton::clicked, this, [this] {
            // The entries are 0 login name, 1 full name, 2 enabled, and askPassword appends the
            // password as 3. AddUser gets the login name as typed; it is trimmed only to find the
            // new row afterwards.
            QList<TEntry> e{{QStringLiteral("Login name:"), TEntry::Text, {}, false},
                            {QStringLiteral("Full name:"), TEntry::Text, {}, false},
                            {QStringLiteral("Enabled"), TEntry::Check, QStringLiteral("1"), false}};
            if (askPassword(this, QStringLiteral("Add a User"), e)
                && CarriedOut([&] { return m_->AddUser(e[0].Value, e[1].Value, !e[2].Value.isEmpty(), e[3].Value); }))
                refreshUsers(e[0].Value.trimmed());
        });
        connect(change, &QPushButton::clicked, this, [this] {
            const QString name = selectedKey(users_);
            // A name that is not empty implies a valid current row, so the cells are read only
            // after the check below.
            const int row = users_->currentRow();
            if (name.isEmpty())
                return;
            // The login name is shown read-only because it identifies the user for UpdateUser. The
            // other values come from columns 1 and 2 of the table, so the column order and the
            // "Yes" text must match what refreshUsers writes.
            QList<TEntry> e{{QStringLiteral("Login name:"), TEntry::Text, name, true},
                            {QStringLiteral("Full name:"), TEntry::Text, users_->item(row, 1)->text(), false},
                            {QStringLiteral("Enabled"), TEntry::Check, users_->item(row, 2)->text() == QLatin1String("Yes") ? QStringLiteral("1") : QString(), false}};
            if (askEntries(this, QStringLiteral("Change a User"), e)
                && CarriedOut([&] { return m_->UpdateUser(name, e[1].Value, !e[2].Value.isEmpty()); }))
                refreshUsers(name);
        });
        connect(remove, &QPushButton::clicked, this, [this] {
            const QString name = selectedKey(users_);
            // Goes through TSecurityDlg rather than straight to the manager, so that a receiver of
            // UserDeleted can still stop it. The empty key then selects the first row.
            if (!name.isEmpty() && dlg_->DeleteUser(name))
                refreshUsers({});
        });
        connect(password, &QPushButton::clicked, this, [this] {
            const QString name = selectedKey(users_);
            if (name.isEmpty())
                return;
            // Starts empty, so the new password ends up at index 0.
            QList<TEntry> e;
            if (askPassword(this, QStringLiteral("Set the Password of %1").arg(name), e)
                && CarriedOut([&] { return m_->SetPassword(name, e[0].Value); }))
                MessageDlg(QStringLiteral("The password of %1 has been set.").arg(name), mtInformation, mbOK);
        });
        return page;
    }

    QWidget* groupsPage()
    {
        auto* page = new QWidget;
        groups_ = table(page, "grdGroups", {QStringLiteral("Group"), QStringLiteral("Description")});
        QPushButton* add = NamedButton(page, "btnAddGroup", QStringLiteral("&Add..."));
        QPushButton* change = NamedButton(page, "btnChangeGroup", QStringLiteral("&Change..."));
        QPushButton* remove = NamedButton(page, "btnDeleteGroup", QStringLiteral("&Delete"));
        // The same box as on the Users page, bound to the group table and the Group kind, so
        // grants made here go to the group.
        groupPermissions_ = new TPermissionsBox(m_, TGrantee::Group, [this] { return selectedKey(groups_); }, page, "Group");
        auto* side = new QVBoxLayout;
        for (QPushButton* b : {add, change, remove})
            side->addWidget(b);
        side->addStretch();
        auto* top = new QHBoxLayout;
        top->addWidget(groups_);
        top->addLayout(side);
        auto* layout = new QVBoxLayout(page);
        layout->addLayout(top, 2);
        layout->addWidget(groupPermissions_, 1);

        connect(groups_, &QTableWidget::itemSelectionChanged, this, [this] { groupPermissions_->Refresh(); });
        connect(add, &QPushButton::clicked, this, [this] {
            // As with users, the name is passed on as typed and trimmed only to select the new
            // row.
            QList<TEntry> e{{QStringLiteral("Group name:"), TEntry::Text, {}, false},
                            {QStringLiteral("Description:"), TEntry::Text, {}, false}};
            if (askEntries(this, QStringLiteral("Add a Group"), e) && CarriedOut([&] { return m_->AddGroup(e[0].Value, e[1].Value); }))
                refreshGroups(e[0].Value.trimmed());
        });
        connect(change, &QPushButton::clicked, this, [this] {
            const QString name = selectedKey(groups_);
            if (name.isEmpty())
                return;
            // The group name is the key for UpdateGroup and cannot be edited; only the
            // description, taken from column 1, can change.
            QList<TEntry> e{{QStringLiteral("Group name:"), TEntry::Text, name, true},
                            {QStringLiteral("Description:"), TEntry::Text, groups_->item(groups_->currentRow(), 1)->text(), false}};
            if (askEntries(this, QStringLiteral("Change a Group"), e) && CarriedOut([&] { return m_->UpdateGroup(name, e[1].Value); }))
                refreshGroups(name);
        });
        connect(remove, &QPushButton::clicked, this, [this] {
            const QString name = selectedKey(groups_);
            if (name.isEmpty())
                return;
            // Only Yes goes on to delete; closing the question in another way keeps the group.
            if (MessageDlg(QStringLiteral("Delete the group %1?").arg(name), mtConfirmation, mbYes | mbNo) != mrYes)
                return;
            if (CarriedOut([&] { return m_->DeleteGroup(name); }))
                refreshGroups({});
        });
        return page;
    }

    QWidget* membershipPage()
    {
        auto* page = new QWidget;
        group_ = new QComboBox(page);
        group_->setObjectName(QStringLiteral("cboGroup"));
        members_ = new QListWidget(page);
        members_->setObjectName(QStringLiteral("lstMembers"));
        // Offers only users who are not yet members of the chosen group; refreshMembers fills it
        // together with the member list.
        user_ = new QComboBox(page);
        user_->setObjectName(QStringLiteral("cboUser"));
        QPushButton* add = NamedButton(page, "btnAddMember", QStringLiteral("Add &Member"));
        QPushButton* remove = NamedButton(page, "btnRemoveMember", QStringLiteral("&Remove Member"));
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("Group:"), group_);
        auto* adding = new QHBoxLayout;
        adding->addWidget(user_, 1);
        adding->addWidget(add);
        auto* layout = new QVBoxLayout(page);
        layout->addLayout(form);
        layout->addWidget(new QLabel(QStringLiteral("Members:"), page));
        layout->addWidget(members_);
        layout->addWidget(remove, 0, Qt::AlignRight);
        layout->addLayout(adding);

        // Picking another group reloads both lists. refreshAll blocks this signal while it
        // rebuilds the box.
        connect(group_, &QComboBox::currentIndexChanged, this, [this] { refreshMembers(); });
        connect(add, &QPushButton::clicked, this, [this] {
            const QString group = group_->currentText();
            const QString user = user_->currentText();
            // The user box is empty once everybody is a member, and then the button does nothing.
            if (!group.isEmpty() && !user.isEmpty() && CarriedOut([&] { return m_->AddMember(group, user); }))
                refreshMembers();
        });
        connect(remove, &QPushButton::clicked, this, [this] {
            const QString group = group_->currentText();
            if (group.isEmpty() || !members_->currentItem())
                return;
            // Copied before refreshMembers clears the list and deletes the item.
            const QString user = members_->currentItem()->text();
            if (CarriedOut([&] { return m_->RemoveMember(group, user); }))
                refreshMembers();
        });
        return page;
    }

    void refreshAll()
    {
        // Users and groups come first because they fill userNames_ and groupNames_, which the
        // Membership page needs below. Each selected key is read before its table is emptied, so
        // the selection survives the reload.
        refreshUsers(selectedKey(users_));
        refreshGroups(selectedKey(groups_));
        const QString group = group_->currentText();
        // Without the block, clearing and refilling the box would emit currentIndexChanged and
        // read members for groups nobody chose.
        group_->blockSignals(true);
        group_->clear();
        for (const QString& g : groupNames_)
            group_->addItem(g);
        // findText gives -1 when the remembered group is gone, and max turns that into 0, the
        // first group. With no groups at all the box stays without a current entry.
        group_->setCurrentIndex(std::max(0, int(group_->findText(group))));
        group_->blockSignals(false);
        // Called by hand because the signal that normally does it was blocked.
        refreshMembers();
    }

    void refreshUsers(const QString& keep)
    {
        // Table and names are emptied before the manager is asked, so a failed read leaves them
        // empty instead of out of date.
        users_->setRowCount(0);
        userNames_.clear();
        CarriedOut([&] {
            const QList<TSecurityUser> list = m_->Users();
            users_->setRowCount(int(list.size()));
            for (int r = 0; r < list.size(); ++r) {
                const TSecurityUser& u = list[r];
                userNames_ << u.LoginName;
                // The login name is both the first cell and the row's key. A user without a valid
                // last access gets a blank cell.
                setRow(users_, r,
                       {u.LoginName, u.FullName, u.Enabled ? QStringLiteral("Yes") : QStringLiteral("No"), QString::number(u.AccessCount),
                        u.LastAccess.isValid() ? u.LastAccess.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString()},
                       u.LoginName);
            }
            return QString();
        });
        selectKey(users_, keep);
        // Needed besides the selection signal: in an empty table no row gets selected, and the box
        // must still drop the permissions of the former user.
        userPermissions_->Refresh();
    }

    void refreshGroups(const QString& keep)
    {
        // Works as refreshUsers does: empty first, fill from the manager, then restore the
        // selection by key.
        groups_->setRowCount(0);
        groupNames_.clear();
        CarriedOut([&] {
            const QList<TSecurityGroup> list = m_->Groups();
            groups_->setRowCount(int(list.size()));
            for (int r = 0; r < list.size(); ++r) {
                groupNames_ << list[r].GroupName;
                setRow(groups_, r, {list[r].GroupName, list[r].Description}, list[r].GroupName);
            }
            return QString();
        });
        selectKey(groups_, keep);
        groupPermissions_->Refresh();
    }

    void refreshMembers()
    {
        // Both lists are cleared before the group is looked at, so without a group neither shows
        // leftovers.
        members_->clear();
        user_->clear();
        const QString group = group_->currentText();
        if (group.isEmpty())
            return;
        CarriedOut([&] {
            const QStringList members = m_->Members(group);
            members_->addItems(members);
            // Uses the names from the last refreshUsers instead of asking the manager again; a
            // user added on the first page gets here through the refresh on changing tabs.
            for (const QString& u : userNames_)
                if (!members.contains(u))
                    user_->addItem(u);
            return QString();
        });
    }

    // Needed for DeleteUser, which may be cancelled; other changes go straight to m_. Neither is
    // owned by the window.
    TSecurityDlg* dlg_;
    TSecurityManager* m_;
    QTabWidget* tabs_ = nullptr;
    QTableWidget* users_ = nullptr;
    QTableWidget* groups_ = nullptr;
    TPermissionsBox* userPermissions_ = nullptr;
    TPermissionsBox* groupPermissions_ = nullptr;
    QComboBox* group_ = nullptr;
    QComboBox* user_ = nullptr;
    QListWidget* members_ = nullptr;
    // Login names in table order, rebuilt by each refreshUsers and read by refreshMembers.
    QStringList userNames_;
    // Group names rebuilt by refreshGroups, from which refreshAll fills the group box.
    QStringList groupNames_;
};

} // namespace

TSecurityDlg::TSecurityDlg(TSecurityManager* manager, QObject* parent) : QObject(parent), Manager(manager)
{
}

QDialog* TSecurityDlg::CreateWindow(QWidget* parent)
{
    // The caller has to delete the window unless it passed a parent that will.
    return new TSecurityWindow(this, parent);
}

void TSecurityDlg::Execute()
{
    if (!Manager)
        return;
    // Tested before the window is built, because building it already reads the users and groups.
    if (!SecurityUi::AdministratorOrSay(*Manager, QStringLiteral("Only an administrator can change users, groups and permissions.")))
        return;
    QDialog* window = CreateWindow(Owner);
    ShowModal(window);
    // Owner would otherwise keep each closed window until it is destroyed itself.
    delete window;
}

bool TSecurityDlg::DeleteUser(const QString& loginName)
{
    if (!Manager)
        return false;
    // Becomes true only when the manager's own deletion returns no reason; a refusal or a
    // cancellation leaves it false.
    bool deleted = false;
    CarriedOut([&] {
        // Asked before the signal, so receivers do not hear of a deletion the manager would refuse
        // anyway.
        if (QString why = Manager->CanDeleteUser(loginName); !why.isEmpty())
            return why;
        cancelDeletion_ = false;
        // Emitted before the user is removed, despite its name. Directly connected slots have run
        // when emit returns, so one of them can set cancelDeletion_ in time for the test below; a
        // queued slot would come too late. The flag is cleared beforehand so that an earlier
        // cancellation does not count.
        emit UserDeleted(loginName);
        if (cancelDeletion_) {
            cancelDeletion_ = false;
            // A cancellation is no error, so the reason is empty while deleted stays false.
            return QString();
        }
        const QString why = Manager->DeleteUser(loginName);
        deleted = why.isEmpty();
        return why;
    });
    return deleted;
}
