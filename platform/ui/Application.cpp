#include "Application.h"
#include "MessageService.h"
#include "../db/Connection.h"
#include "../db/DbError.h"

#include <functional>

TQnApplication::TQnApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    SetClosedInTransactionReport([](const QString& text) {
        // Not while the program ends: no box can be shown then.
        if (QCoreApplication::closingDown())
            qCritical("%s", qPrintable(text));
        else
            ShowExceptionReport(text);
    });
}

bool RunGuarded(const std::function<void()>& fn)
{
    try {
        fn();
        return true;
    } catch (const EDatabaseErrorTold&) {
        // its procedure has told it
    } catch (const EDatabaseError& e) {
        // A busy, slow, lost, full or read-only database is no fault of the program: its one
        // sentence, as a plain error.
        if (e.Busy || e.Message == kDatabaseLostText || e.Message == kDatabaseFullText || e.Message == kDatabaseReadOnlyText)
            MessageDlg(e.Message, mtError, mbOK);
        else
            ShowExceptionReport(e.Message);
    } catch (const std::exception& e) {
        ShowExceptionReport(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowExceptionReport(QStringLiteral("An unknown error occurred."));
    }
    return false;
}

bool TQnApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    RunGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

namespace {
bool terminated = false;
}

void TerminateApplication()
{
    terminated = true;
    QCoreApplication::quit();
}

bool ApplicationTerminated()
{
    return terminated;
}

void ClearApplicationTerminated()
{
    terminated = false;
}

TWaitCursor::TWaitCursor() : on_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
{
    if (on_) // a program without windows has no cursor
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

TWaitCursor::~TWaitCursor()
{
    if (on_)
        QGuiApplication::restoreOverrideCursor();
}
