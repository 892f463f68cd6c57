/*
 * Holds back the widgets and actions of a form for which the current user lacks permission, and
 * gives them their earlier state back once no rule covers them. Apply gathers the wanted
 * restrictions in a new map, spreads them over linked items, compares them with the map in force
 * and then replaces it. Between two calls of Apply, an action's changed signal or a widget's
 * events lead to enforce, which reverses what the form's own code switches on. A form gets its
 * policy through AttachFormPolicy, and Apply then runs from a show filter or from
 * TFormPolicyAttacher.
 */
#include "FormPolicy.h"

#include "DbError.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QWidget>
#include <algorithm>

TFormPolicy::TFormPolicy(QWidget* form, const QString& formName, TSecurityManager* manager, QObject* parent)
    : QObject(parent ? parent : form), form_(form), formName_(formName), manager_(manager)
{
}

TFormPolicy::~TFormPolicy()
{
    // The items keep their present state and just lose the signal connection or event filter,
    // since by default the policy is a child of the form and goes down with it.
    for (TRestriction& r : restricted_)
        release(r, false);
}

void TFormPolicy::Apply()
{
    if (!form_ || !manager_)
        return;
    QHash<QObject*, TRestriction> next;
    // The rules are read before anything is touched, so an exception here leaves the restrictions
    // in force as they were.
    const QList<TPolicyRule> rules = manager_->FormRules(formName_);
    const bool loggedIn = !manager_->CurrentUser().isEmpty();
    // Without rules, or for an administrator, next stays empty and the loop further down lifts
    // whatever was held.
    if (!rules.isEmpty() && !(loggedIn && manager_->IsAdministrator())) {
        for (const TPolicyRule& rule : rules) {
            if (loggedIn && manager_->HasPermission(rule.Permission))
                continue;
            for (const QString& item : rule.Items) {
                // Several objects may share one name, and the rule takes them all. findChildren
                // leaves out the form itself, so it is added separately.
                QList<QObject*> targets = form_->findChildren<QObject*>(item);
                if (item == form_->objectName())
                    targets << form_.data();
                for (QObject* target : targets) {
                    restrict(target, rule.Action == TPolicyAction::Hide, next);
                    // A menu is reached through its entry in the menu bar or parent menu as well.
                    if (auto* menu = qobject_cast<QMenu*>(target))
                        restrict(menu->menuAction(), rule.Action == TPolicyAction::Hide, next);
                }
            }
        }
    }
    propagateLinks(next);
    // Lift what is no longer restricted, show again what is now only disabled, then hold the rest.
    for (auto it = restricted_.begin(); it != restricted_.end(); ++it) {
        auto now = next.find(it.key());
        if (now == next.end())
            release(it.value(), true);
        else if (it->Hide && !now->Hide && it->Target && it->WasVisible)
            it->Target->setProperty("visible", true);
    }
    for (auto it = next.begin(); it != next.end(); ++it)
        enforce(it.value());
    restricted_ = std::move(next);
}

void TFormPolicy::Link(const QList<QObject*>& group)
{
    QList<QPointer<QObject>> members;
    for (QObject* o : group)
        if (o)
            members << o;
    // A group with fewer than two members left has nothing to share.
    if (members.size() > 1)
        links_ << members;
}

namespace {

// A restricted menu (or its entry) closes the way to the actions it holds.
bool inRestrictedMenu(QObject* member, const QHash<QObject*, bool>& restricted)
{
    auto* action = qobject_cast<QAction*>(member);
    if (!action)
        return false;
    // An action may also be associated with toolbars and buttons; just the menus count here, found
    // by the menu itself or by its entry.
    for (QObject* holder : action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(holder))
            if (restricted.contains(menu) || restricted.contains(menu->menuAction()))
                return true;
    return false;
}

} // namespace

void TFormPolicy::propagateLinks(QHash<QObject*, TRestriction>& next)
{
    // Two rounds let a restriction pass through a member that two groups share.
    for (int round = 0; round < 2; ++round) {
        // Taken at the start of a round and not updated during it. With the groups {B, C} and {A,
        // B} and a rule on A, round one adds B, and round two, which now sees B, adds C.
        QHash<QObject*, bool> hidden; // restricted now -> hidden
        for (auto it = next.cbegin(); it != next.cend(); ++it)
            hidden.insert(it.key(), it->Hide);
        for (const auto& group : links_) {
            bool any = false;
            bool hide = false;
            for (const QPointer<QObject>& m : group) {
                if (!m)
                    continue;
                if (hidden.contains(m)) {
                    any = true;
                    hide = hide || hidden.value(m);
                } else if (inRestrictedMenu(m, hidden)) {
                    // Sitting in a restricted menu disables the group but does not hide it, even
                    // if the menu is hidden; hiding needs a member that is hidden itself.
                    any = true;
                }
            }
            if (!any)
                continue;
            for (const QPointer<QObject>& m : group)
                if (m)
                    restrict(m, hide, next);
        }
    }
}

void TFormPolicy::restrict(QObject* target, bool hide, QHash<QObject*, TRestriction>& into)
{
    // Hiding outweighs disabling in whatever order the rules come: Disable then Hide gives Hide,
    // and so does Hide then Disable.
    auto found = into.find(target);
    if (found != into.end()) {
        found->Hide = found->Hide || hide;
        return;
    }
    auto kept = restricted_.find(target);
    // A null Target means that the old object is gone and a new one has its address, so the
    // recorded state must not be reused.
    if (kept != restricted_.end() && kept->Target) {
        // Already held: keep the state the form had before the first restriction.
        TRestriction r = *kept;
        r.Hide = hide;
        into.insert(target, r);
        return;
    }
    TRestriction r;
    r.Target = target;
    r.Hide = hide;
    if (auto* a = qobject_cast<QAction*>(target)) {
        r.WasEnabled = a->isEnabled();
        r.WasVisible = a->isVisible();
        // The entry is looked up at each signal instead of being captured, because Apply replaces
        // the whole map. An entry that is carried over keeps this connection, so no second one is
        // made.
        r.Changed = connect(a, &QAction::changed, this, [this, target] {
            auto it = restricted_.find(target);
            if (it != restricted_.end())
                enforce(it.value());
        });
    } else if (auto* w = qobject_cast<QWidget*>(target)) {
        // Asked relative to the parent, this is the widget's own setting. Plain isEnabled() and
        // isVisible() would record false for a widget whose parent happens to be disabled or
        // hidden.
        r.WasEnabled = w->isEnabledTo(w->parentWidget());
        r.WasVisible = w->isVisibleTo(w->parentWidget());
        w->installEventFilter(this);
    } else {
        return; // neither a widget nor an action: nothing to restrict
    }
    into.insert(target, r);
}

void TFormPolicy::enforce(TRestriction& r)
{
    // Disabling or hiding below raises the same signals and events that call enforce, and the flag
    // stops that recursion.
    if (enforcing_ || !r.Target)
        return;
    enforcing_ = true;
    if (auto* a = qobject_cast<QAction*>(r.Target.data())) {
        if (a->isEnabled())
            a->setEnabled(false);
        if (r.Hide && a->isVisible())
            a->setVisible(false);
    } else if (auto* w = qobject_cast<QWidget*>(r.Target.data())) {
        if (w->isEnabledTo(w->parentWidget()))
            w->setEnabled(false);
        if (r.Hide && w->isVisibleTo(w->parentWidget()))
            w->hide();
    }
    enforcing_ = false;
}

void TFormPolicy::release(TRestriction& r, bool restore)
{
    // The connection and the filter must go before the state is restored: the entry is still in
    // restricted_ while Apply runs, so enforce would disable the item again.
    if (r.Changed)
        disconnect(r.Changed);
    if (!r.Target)
        return;
    if (auto* a = qobject_cast<QAction*>(r.Target.data())) {
        if (restore) {
            a->setEnabled(r.WasEnabled);
            a->setVisible(r.WasVisible);
        }
    } else if (auto* w = qobject_cast<QWidget*>(r.Target.data())) {
        w->removeEventFilter(this);
        if (restore) {
            w->setEnabled(r.WasEnabled);
            w->setVisible(r.WasVisible);
        }
    }
}

bool TFormPolicy::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The widget may have been enabled or shown by the form's code. The event still goes on to the
    // widget after enforce has reversed the change.
    if (type == QEvent::EnabledChange || type == QEvent::ShowToParent || type == QEvent::Show) {
        auto it = restricted_.find(watched);
        if (it != restricted_.end())
            enforce(it.value());
    }
    return QObject::eventFilter(watched, event);
}

QStringList TFormPolicy::Restricted() const
{
    QStringList names;
    for (const TRestriction& r : restricted_)
        if (r.Target && !r.Target->objectName().isEmpty())
            names << r.Target->objectName();
    // Objects may share a name and the hash has no order of its own, hence the removal of
    // duplicates and the sort.
    names.removeDuplicates();
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

// Applies a form's policy whenever the form is shown.
class TPolicyOnShow : public QObject {
public:
    TPolicyOnShow(QWidget* form, TFormPolicy* policy) : QObject(form), policy_(policy) { form->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous() && watched == parent() && policy_) {
            try {
                policy_->Apply();
            } catch (const EDatabaseError&) {
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<TFormPolicy> policy_;
};

} // namespace

TFormPolicy* FindFormPolicy(const QWidget* form)
{
    if (!form)
        return nullptr;
    // Just direct children count, so the policy of a nested form is not taken for this one; a
    // policy created under another parent is not found here.
    for (TFormPolicy* p : form->findChildren<TFormPolicy*>(Qt::FindDirectChildrenOnly))
        if (p->FormName() == form->objectName())
            return p;
    return nullptr;
}

TFormPolicy* AttachFormPolicy(QWidget* form, TSecurityManager* manager, bool applyOnShow)
{
    if (!form)
        return nullptr;
    // A second call gets the policy made first, and the manager and applyOnShow passed this time
    // have no effect.
    if (TFormPolicy* existing = FindFormPolicy(form))
        return existing;
    auto* policy = new TFormPolicy(form, form->objectName(), manager);
    if (applyOnShow && !qobject_cast<TQnForm*>(form)) // a TQnForm applies it itself, and refuses to open without it
        new TPolicyOnShow(form, policy);
    return policy;
}

bool TFormPolicyAttacher::ApplyPolicy(TQnForm& form)
{
    TFormPolicy* policy = AttachFormPolicy(&form, manager_, false);
    // Links made since the last showing join the policy once.
    const auto& links = form.PolicyLinks();
    // The form itself carries the count of links already taken, 0 while the property is unset.
    // With two links on the first showing and a third added later, the next showing starts at
    // index 2 and links just that one.
    const int taken = form.property("qnPolicyLinksTaken").toInt();
    for (int i = taken; i < links.size(); ++i) {
        QList<QObject*> group;
        for (const QPointer<QObject>& o : links[i])
            group << o.data();
        policy->Link(group);
    }
    // Stored before Apply, which may throw, so that a retry does not link the same groups twice.
    form.setProperty("qnPolicyLinksTaken", int(links.size()));
    policy->Apply();
    // False when the form itself is restricted, by a rule or through a link, even if it is only
    // disabled.
    return !policy->IsRestricted(&form);
}
