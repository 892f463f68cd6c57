#pragma once
// A form's control by its object name, as the tests reach a form's widgets (its Ui object is private).
#include <QObject>
#include <QtGlobal>

#include <memory>

template <class T>
T* Control(const QObject* form, const char* name)
{
    T* c = form ? form->findChild<T*>(QLatin1String(name)) : nullptr;
    if (!c)
        qFatal("no control %s", name);
    return c;
}

template <class T, class Form>
T* Control(const std::unique_ptr<Form>& form, const char* name)
{
    return Control<T>(form.get(), name);
}
