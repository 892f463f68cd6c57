#pragma once
#include <QLibrary>

// A system library loaded when the program first needs it instead of at every start (with the
// libraries it brings). Its functions are resolved by name; Complete() is false when the library
// or one of them is missing. The library stays loaded to the end.
class TLateLibrary {
public:
    TLateLibrary(const QString& name, int version) : lib_(name, version) {}

    template <typename F>
    void Resolve(F& fn, const char* symbol)
    {
        fn = lib_.load() ? reinterpret_cast<F>(lib_.resolve(symbol)) : nullptr;
        complete_ = complete_ && fn;
    }
    bool Complete() const { return complete_; }

private:
    QLibrary lib_;
    bool complete_ = true;
};
