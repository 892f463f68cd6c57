#pragma once
#include <QApplication>
#include <functional>

// The application object: no exception may cross Qt's event loop, so any that reaches it
// is shown as the exception report and the program goes on. A busy, slow or unreachable database
// is told as its one sentence instead, and a failure its procedure has already told not again.
class TQnApplication : public QApplication {
    Q_OBJECT
public:
    TQnApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The wait cursor while it lives (a connection attempt may take the server's whole time-out).
class TWaitCursor {
public:
    TWaitCursor();
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
    bool on_;
};

// Runs fn and shows any escaping exception as the exception report; returns false when one did.
bool RunGuarded(const std::function<void()>& fn);

// Asks the program to end. Before the event loop runs, quit() would do nothing, so start-up checks
// ApplicationTerminated() itself and never enters the loop.
void TerminateApplication();
bool ApplicationTerminated();
// Forgets an earlier request to end (tests run several start-ups in one process).
void ClearApplicationTerminated();
