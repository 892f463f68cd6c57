#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstddef>
#include <functional>

// The global instance variable of a form (frmX). The start-up says how each form is made (Defer)
// and the form is made the first time the program reaches for it: through the variable, or by its
// name (FindFormOrNull), so a start-up pays only for the main window. Before that, in a tool or a
// test, it is a plain pointer that holds what it is given (a stand-in, or null). A deleted form
// reads as null, and is made again when its maker is still set.
class TFormSlotBase {
public:
    explicit TFormSlotBase(const char* name);
    ~TFormSlotBase();
    TFormSlotBase(const TFormSlotBase&) = delete;
    TFormSlotBase& operator=(const TFormSlotBase&) = delete;

    QString Name() const { return QString::fromLatin1(name_); }
    // The form when it exists, without making it.
    QWidget* Existing() const { return form_; }
    // How the form is made from now on; a form made earlier goes out of the variable.
    void Defer(std::function<QWidget*()> maker);

protected:
    QWidget* widget();
    void assign(QWidget* form);

private:
    friend QWidget* MakeDeferredForm(const QString& name);
    friend void MakeDeferredForms();
    bool deferred() const;
    const char* name_;
    QPointer<QWidget> form_;
    std::function<QWidget*()> maker_;
    bool making_ = false;
};

template <class T>
class TFormSlot : public TFormSlotBase {
public:
    using TFormSlotBase::TFormSlotBase;
    T* get() { return static_cast<T*>(widget()); }
    operator T*() { return get(); }
    T* operator->() { return get(); }
    TFormSlot& operator=(T* form)
    {
        assign(form);
        return *this;
    }
    TFormSlot& operator=(std::nullptr_t)
    {
        assign(nullptr);
        return *this;
    }
    // Made as a child of owner while owner lives (none once it is gone), then handed to made.
    void DeferOwnedBy(QWidget* owner, std::function<void(T*)> made = {})
    {
        Defer([owner = QPointer<QWidget>(owner), made = std::move(made)]() -> QWidget* {
            if (!owner)
                return nullptr;
            T* form = new T(owner);
            if (made)
                made(form);
            return form;
        });
    }
};

// The deferred form of that name, made now; null when no form of that name is deferred.
QWidget* MakeDeferredForm(const QString& name);
// Every deferred form not made yet, made now in the order the start-up deferred them.
void MakeDeferredForms();
