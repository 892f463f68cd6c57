#pragma once
#include <QList>
#include <QStringList>
#include <functional>

// While a script lives, its dialog takes the queued answers instead of showing its window (tests
// must never wait for a window). Each answer is one press of the dialog's confirming button with
// the given field texts, or one press of Cancel; with no answers left the dialog is cancelled.
// An answer may carry a step that runs just before it is given (to change the world between tries).
// Scripts nest like TMessageScript: the newest one of a kind answers.
template <class Tag>
class TDialogScript {
public:
    struct TAnswer {
        bool Cancel = false;
        QStringList Fields;
        std::function<void()> Before;
    };

    TDialogScript() : previous_(current()) { current() = this; }
    ~TDialogScript() { current() = previous_; }
    TDialogScript(const TDialogScript&) = delete;
    TDialogScript& operator=(const TDialogScript&) = delete;

    void Cancel() { answers_.append(TAnswer{true, {}, {}}); }
    int Pending() const { return int(answers_.size()); }
    static TDialogScript* Current() { return current(); }

    // The next answer; a Cancel when none is left.
    TAnswer next()
    {
        if (answers_.isEmpty())
            return TAnswer{true, {}, {}};
        TAnswer a = answers_.takeFirst();
        if (a.Before)
            a.Before();
        return a;
    }

protected:
    void enter(QStringList fields, std::function<void()> before)
    {
        answers_.append(TAnswer{false, std::move(fields), std::move(before)});
    }

private:
    static TDialogScript*& current()
    {
        static TDialogScript* script = nullptr;
        return script;
    }

    QList<TAnswer> answers_;
    TDialogScript* previous_ = nullptr;
};
