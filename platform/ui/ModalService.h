#pragma once
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

// Every modal showing of a form goes through ShowModal. Tests install a TModalScript, which records
// each form shown and runs a callback on the visible form instead of a modal loop, so nothing blocks.

// Shows the form modally and returns its result (TModalResult numbers: mrOk, mrCancel, ...).
int ShowModal(QDialog* form);

// Gives the focus back, when it ends, to the window that was active when it began (the form a
// dialog was opened from), if that window is still shown.
class TFocusReturn {
public:
    TFocusReturn();
    ~TFocusReturn();
    TFocusReturn(const TFocusReturn&) = delete;
    TFocusReturn& operator=(const TFocusReturn&) = delete;

private:
    QPointer<QWidget> opener_;
};

class TModalScript {
public:
    // Runs while the form is shown (its show handler has run); may type, click and close it.
    using TAction = std::function<void(QDialog* form)>;

    TModalScript();
    ~TModalScript();
    TModalScript(const TModalScript&) = delete;
    TModalScript& operator=(const TModalScript&) = delete;

    // Actions are used in order, one per showing; without one the form is cancelled at once.
    void Then(TAction action) { actions_.append(std::move(action)); }
    const QList<QPointer<QDialog>>& Shown() const { return shown_; }
    QStringList ShownNames() const; // object names, in order
    int Pending() const { return int(actions_.size()); }
    static TModalScript* Current();

    int run(QDialog* form);

private:
    QList<QPointer<QDialog>> shown_;
    QList<TAction> actions_;
    TModalScript* previous_ = nullptr;
};
