/*
 * Shows and edits the permission rules of one form: which permissions it asks for, what happens
 * without them, which items they cover and who holds them. The window loads rules and holders into
 * memory, and the user's changes go into rules_ and holding_ until OK saves them. Rows of the
 * permission list and entries of rules_ run in parallel, and showCurrent fills the other lists
 * from the selected pair. Saving writes the rules first and then grants or revokes just what
 * differs from the holders as loaded.
 */
#include "FormPolicyDlg.h"

#include "DbError.h"
#include "FormLookup.h"
#include "MessageService.h"
#include "ModalService.h"
#include "SecurityManager.h"
#include "SecurityUiHelpers.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

QStringList PolicyItemNames(const QWidget* form)
{
    QStringList names;
    if (!form)
        return names;
    // The form's own name always takes index 0, which the sort below leaves in place, so the whole
    // form can be chosen as an item too.
    names << form->objectName();
    auto take = [&](const QObject* o) {
        // A name is listed once even if several objects bear it, since a rule refers to items by
        // name.
        const QString n = o->objectName();
        // Qt's own inner parts (qt_...) and unnamed helpers are no items of the form.
        if (!n.isEmpty() && !n.startsWith(QLatin1String("qt_")) && !names.contains(n))
            names << n;
    };
    // Windows owned by the form, pop-up menus among them, are passed over, but findChildren goes
    // all the way down, so named widgets inside them are still taken.
    for (const QWidget* w : form->findChildren<QWidget*>())
        if (!w->isWindow())
            take(w);
    for (const QAction* a : form->findChildren<QAction*>())
        take(a);
    std::sort(names.begin() + 1, names.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

namespace {

using SecurityUi::CarriedOut;
using SecurityUi::NamedButton;

const QString kGroupPrefix = QStringLiteral("Group: ");
const QString kUserPrefix = QStringLiteral("User: ");

class TPolicyWindow : public QDialog {
public:
    TPolicyWindow(TuilFormPolicyDlg* dlg, QWidget* parent) : QDialog(parent), dlg_(dlg), m_(dlg->Manager)
    {
        setObjectName(QStringLiteral("uilFormPolicy%1Dlg").arg(dlg->FormName));
        setWindowTitle(QStringLiteral("Form Policy - %1").arg(dlg->FormName));
        resize(720, 480);

        permissions_ = new QListWidget(this);
        permissions_->setObjectName(QStringLiteral("lstPermissions"));
        permission_ = new QLineEdit(this);
        permission_->setObjectName(QStringLiteral("edtPermission"));
        QPushButton* add = NamedButton(this, "btnAddPermission", QStringLiteral("&Add"));
        QPushButton* remove = NamedButton(this, "btnDeletePermission", QStringLiteral("&Remove"));
        action_ = new QComboBox(this);
        action_->setObjectName(QStringLiteral("cboAction"));
        // The order matters: index 0 is read and set as Disable and index 1 as Hide elsewhere in
        // this class.
        action_->addItems({PolicyActionText(TPolicyAction::Disable), PolicyActionText(TPolicyAction::Hide)});
        items_ = new QListWidget(this);
        items_->setObjectName(QStringLiteral("lstItems"));
        holders_ = new QListWidget(this);
        holders_->setObjectName(QStringLiteral("lstHolders"));
        QPushButton* ok = NamedButton(this, "btnOK", QStringLiteral("&OK"));
        QPushButton* cancel = NamedButton(this, "btnCancel", QStringLiteral("&Cancel"));
        ok->setDefault(true);

        auto* left = new QVBoxLayout;
        left->addWidget(new QLabel(QStringLiteral("Permissions:"), this));
        left->addWidget(permissions_);
        auto* adding = new QHBoxLayout;
        adding->addWidget(permission_, 1);
        adding->addWidget(add);
        left->addLayout(adding);
        left->addWidget(remove, 0, Qt::AlignRight);
        auto* middle = new QVBoxLayout;
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("Without the permission:"), action_);
        middle->addLayout(form);
        middle->addWidget(new QLabel(QStringLiteral("Controls and actions it covers:"), this));
        middle->addWidget(items_);
        auto* right = new QVBoxLayout;
        right->addWidget(new QLabel(QStringLiteral("Held by (not restricted):"), this));
        right->addWidget(holders_);
        auto* top = new QHBoxLayout;
        top->addLayout(left, 1);
        top->addLayout(middle, 2);
        top->addLayout(right, 1);
        auto* bottom = new QHBoxLayout;
        bottom->addStretch();
        bottom->addWidget(ok);
        bottom->addWidget(cancel);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(top);
        layout->addLayout(bottom);

        // Runs before the signals are connected, so selecting the first row in load triggers
        // nothing and load has to call showCurrent itself.
        load();

        connect(permissions_, &QListWidget::currentRowChanged, this, [this] { showCurrent(); });
        connect(add, &QPushButton::clicked, this, [this] { addPermission(); });
        // Enter in the name adds the permission; it must not reach OK and close the dialog.
        permission_->installEventFilter(this);
        connect(remove, &QPushButton::clicked, this, [this] {
            const int row = permissions_->currentRow();
            if (row < 0)
                return;
            // Only the rule goes; the ticks stay in holding_ under the permission's name. save
            // passes over them, and adding the permission again in this window brings them back.
            rules_.removeAt(row);
            delete permissions_->takeItem(row);
            // The list can report its new current row while the removed one is still counted, when
            // rows and rules_ do not match. This last call draws the lists from the settled state.
            showCurrent();
        });
        connect(action_, &QComboBox::currentIndexChanged, this, [this](int index) {
            // While showCurrent fills the box, the change comes from the program and must not be
            // written back to the rule.
            if (TPolicyRule* r = current(); r && !loading_)
                r->Action = index == 1 ? TPolicyAction::Hide : TPolicyAction::Disable;
        });
        connect(items_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
            TPolicyRule* r = current();
            if (!r || loading_)
                return;
            const QString name = item->data(Qt::UserRole).toString();
            // Removing the name before adding it keeps it in the rule at most once.
            r->Items.removeAll(name);
            if (item->checkState() == Qt::Checked)
                r->Items << name;
        });
        connect(holders_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
            TPolicyRule* r = current();
            if (!r || loading_)
                return;
            // A tick is only noted here; save compares it with stored_ and changes the grants.
            QSet<QString>& held = holding_[r->Permission.toUpper()];
            const QString key = item->data(Qt::UserRole).toString();
            if (item->checkState() == Qt::Checked)
                held.insert(key);
            else
                held.remove(key);
        });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(ok, &QPushButton::clicked, this, [this] {
            // When saving fails, the window stays open with the user's changes still in it.
            if (save())
                accept();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == permission_ && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                addPermission();
                return true;
            }
        }
        return QDialog::eventFilter(watched, event);
    }

private:
    TPolicyRule* current()
    {
        const int row = permissions_->currentRow();
        // The pointer leads into rules_ and is good only until that list changes, so the handlers
        // fetch it anew each time.
        return row >= 0 && row < rules_.size() ? &rules_[row] : nullptr;
    }

    void load()
    {
        names_ = PolicyItemNames(FindFormOrNull(dlg_->FormName));
        // When the form is not found, its name is the one item offered from here; showCurrent adds
        // the items a rule already names.
        if (names_.isEmpty())
            names_ << dlg_->FormName;
        CarriedOut([&] {
            rules_ = m_->FormRules(dlg_->FormName);
            for (const TSecurityGroup& g : m_->Groups())
                grantees_ << QPair<TGrantee, QString>(TGrantee::Group, g.GroupName);
            for (const TSecurityUser& u : m_->Users())
                grantees_ << QPair<TGrantee, QString>(TGrantee::User, u.LoginName);
            // readHolders walks through grantees_, so the groups and users must be collected
            // before it runs.
            for (const TPolicyRule& r : rules_)
                readHolders(r.Permission);
            return QString();
        });
        for (const TPolicyRule& r : rules_)
            permissions_->addItem(r.Permission);
        if (!rules_.isEmpty())
            permissions_->setCurrentRow(0);
        showCurrent();
    }

    // The prefix keeps a group and a user of the same name apart: "Group: Sales" and "User: Sales"
    // are two keys. The same text is shown in the list.
    static QString key(TGrantee kind, const QString& name) { return (kind == TGrantee::Group ? kGroupPrefix : kUserPrefix) + name; }

    void readHolders(const QString& permission)
    {
        const QString upper = permission.toUpper();
        // Each permission is read once per window. A second reading would overwrite the ticks the
        // user has made since.
        if (stored_.contains(upper))
            return;
        QSet<QString> held;
        for (const auto& [kind, name] : grantees_) {
            const QStringList granted = m_->Permissions(kind, name);
            // Permission names are compared without regard to case, in line with the upper-case
            // keys of both maps.
            if (std::any_of(granted.begin(), granted.end(), [&](const QString& p) { return p.toUpper() == upper; }))
                held.insert(key(kind, name));
        }
        stored_.insert(upper, held);
        holding_.insert(upper, held);
    }

    void addPermission()
    {
        const QString name = permission_->text().trimmed();
        if (name.isEmpty())
            return;
        // A name already in the list, in whatever case, is selected instead of added, because two
        // rules with one name would share the same ticks.
        for (int i = 0; i < rules_.size(); ++i)
            if (rules_[i].Permission.compare(name, Qt::CaseInsensitive) == 0) {
                permissions_->setCurrentRow(i);
                return;
            }
        // The holders are read before the lists are touched, so a failure adds no row and the
        // typed name stays in the field.
        if (!CarriedOut([&] {
                readHolders(name);
                return QString();
            }))
            return;
        rules_ << TPolicyRule{dlg_->FormName, name, TPolicyAction::Disable, {}};
        permissions_->addItem(name);
        permission_->clear();
        // Selecting the row calls showCurrent, which needs both the rule and the list row, so this
        // comes after both are added.
        permissions_->setCurrentRow(int(rules_.size()) - 1);
    }

    void showCurrent()
    {
        // Clearing the lists and setting texts, ticks and the action index raises the change
        // signals; without the flag their handlers would write half-filled lists into the rule.
        loading_ = true;
        items_->clear();
        holders_->clear();
        const TPolicyRule* r = current();
        // With no permission selected the pointer is null, which disables all three controls and
        // leaves the lists empty.
        action_->setEnabled(r);
        items_->setEnabled(r);
        holders_->setEnabled(r);
        if (r) {
            action_->setCurrentIndex(r->Action == TPolicyAction::Hide ? 1 : 0);
            QStringList names = names_;
            for (const QString& n : r->Items)
                if (!names.contains(n))
                    names << n; // named by the policy, not (yet) on the form
            for (const QString& n : names) {
                // Passing the list as parent appends the item at once, so the calls that follow
                // already raise itemChanged.
                auto* item = new QListWidgetItem(n, items_);
                // The handlers read the name from this role and not from the displayed text.
                item->setData(Qt::UserRole, n);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(r->Items.contains(n) ? Qt::Checked : Qt::Unchecked);
            }
            const QSet<QString> held = holding_.value(r->Permission.toUpper());
            for (const auto& [kind, name] : grantees_) {
                auto* item = new QListWidgetItem(key(kind, name), holders_);
                item->setData(Qt::UserRole, key(kind, name));
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(held.contains(key(kind, name)) ? Qt::Checked : Qt::Unchecked);
            }
        }
        loading_ = false;
    }

    bool save()
    {
        // Comes first, so that when the rules are not saved no grant is changed either.
        if (!CarriedOut([&] { return m_->SaveFormRules(dlg_->FormName, rules_); }))
            return false;
        for (const TPolicyRule& r : rules_) {
            const QString upper = r.Permission.toUpper();
            const QSet<QString> was = stored_.value(upper);
            const QSet<QString> now = holding_.value(upper);
            // With Group A and User B stored, and User B and Group C ticked, C is granted, A is
            // revoked and B is left alone.
            for (const auto& [kind, name] : grantees_) {
                const QString k = key(kind, name);
                if (now.contains(k) && !was.contains(k) && !CarriedOut([&] { return m_->Grant(kind, name, r.Permission); }))
                    return false;
                if (!now.contains(k) && was.contains(k) && !CarriedOut([&] { return m_->Revoke(kind, name, r.Permission); }))
                    return false;
            }
            // A finished permission now counts as stored, so pressing OK again after a later
            // failure does not grant or revoke it a second time.
            stored_[upper] = now;
        }
        return true;
    }

    TuilFormPolicyDlg* dlg_;
    TSecurityManager* m_;
    QListWidget* permissions_ = nullptr;
    QLineEdit* permission_ = nullptr;
    QComboBox* action_ = nullptr;
    QListWidget* items_ = nullptr;
    QListWidget* holders_ = nullptr;
    // Entry i belongs to row i of permissions_; whatever adds to or removes from one must do the
    // same to the other.
    QList<TPolicyRule> rules_;
    QStringList names_;
    // Groups first, then users, in the order in which the holders are shown and saved.
    QList<QPair<TGrantee, QString>> grantees_;
    QMap<QString, QSet<QString>> stored_;  // permission (upper case) -> holders as stored
    QMap<QString, QSet<QString>> holding_; // permission (upper case) -> holders as ticked
    // True while showCurrent fills the controls; the handlers for action, items and holders then
    // do nothing.
    bool loading_ = false;
};

} // namespace

TuilFormPolicyDlg::TuilFormPolicyDlg(const QString& formName, TSecurityManager* manager, QObject* parent)
    : QObject(parent), FormName(formName), Manager(manager)
{
}

// The window copies Manager and uses it at once to load, so it must be set before this call. It
// also keeps a pointer to this object for the form name, so the object has to outlive the window.
QDialog* TuilFormPolicyDlg::CreateWindow(QWidget* parent)
{
    return new TPolicyWindow(this, parent);
}

void TuilFormPolicyDlg::Execute()
{
    if (!Manager)
        return;
    // Asked before the window is built, so a user who is refused does not cause the rules to be
    // loaded.
    if (!SecurityUi::AdministratorOrSay(*Manager, QStringLiteral("Only an administrator can change form policies.")))
        return;
    QDialog* window = CreateWindow(Owner);
    ShowModal(window);
    delete window;
}
