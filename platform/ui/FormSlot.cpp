/*
 * Keeps the form slots in one list and makes their forms on demand. A slot joins the list when
 * constructed and leaves it when destroyed; Defer stores a maker and a sequence number, and
 * widget() runs the maker when the slot holds no form. MakeDeferredForm and MakeDeferredForms
 * reach the slots through the same list.
 */
#include "FormSlot.h"

#include <QList>
#include <QScopeGuard>
#include <algorithm>

namespace {

struct TDeferred {
    TFormSlotBase* Slot;
    quint64 Order; // when the start-up deferred it
};

// A function-local static exists from its first use, so slots that are globals can register
// whatever their initialisation order.
QList<TDeferred>& formSlots()
{
    static QList<TDeferred> all;
    return all;
}

quint64 deferrals = 0;

} // namespace

TFormSlotBase::TFormSlotBase(const char* name) : name_(name)
{
    formSlots().append({this, 0});
}

TFormSlotBase::~TFormSlotBase()
{
    formSlots().removeIf([this](const TDeferred& d) { return d.Slot == this; });
}

void TFormSlotBase::Defer(std::function<QWidget*()> maker)
{
    form_ = nullptr;
    maker_ = std::move(maker);
    for (TDeferred& d : formSlots())
        if (d.Slot == this)
            d.Order = ++deferrals;
}

QWidget* TFormSlotBase::widget()
{
    if (!form_ && maker_ && !making_) {
        // While the form is being made its variable reads as null, as before the assignment.
        making_ = true;
        // Reset by a guard, so a maker that throws leaves the slot able to try again.
        const auto done = qScopeGuard([this] { making_ = false; });
        QWidget* made = maker_();
        form_ = made;
    }
    return form_;
}

void TFormSlotBase::assign(QWidget* form)
{
    // Dropping the maker means that a null assigned here stays null instead of bringing the form
    // back.
    form_ = form;
    maker_ = nullptr;
}

bool TFormSlotBase::deferred() const
{
    return bool(maker_);
}

QWidget* MakeDeferredForm(const QString& name)
{
    for (const TDeferred& d : std::as_const(formSlots()))
        if (d.Slot->deferred() && d.Slot->Name() == name)
            return d.Slot->widget();
    return nullptr;
}

void MakeDeferredForms()
{
    QList<TDeferred> waiting;
    for (const TDeferred& d : std::as_const(formSlots()))
        if (d.Slot->deferred() && !d.Slot->Existing())
            waiting << d;
    std::sort(waiting.begin(), waiting.end(), [](const TDeferred& a, const TDeferred& b) { return a.Order < b.Order; });
    for (const TDeferred& d : std::as_const(waiting))
        d.Slot->widget();
}
