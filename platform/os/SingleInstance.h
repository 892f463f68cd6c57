#pragma once
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <memory>

class QLocalServer;
class QWidget;

// One running copy per program path. A lock file carries the registration (a crashed copy leaves a
// stale lock that the next start takes over); a local socket lets a second start ask the running copy
// to come to the front.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    explicit TSingleInstance(const QString& programPath, QObject* parent = nullptr);
    ~TSingleInstance() override;

    // The block's name: the program path with every backslash removed, letter case kept.
    static QString BlockName(const QString& programPath);

    // True when another copy already runs; that copy has then been asked to come to the front.
    bool IsPreviousInstanceRunning(int maxCount = 1);
    // The window restored and raised when a later start asks for it.
    void SetWindow(QWidget* window) { window_ = window; }

signals:
    void RaiseRequested();

private:
    void raiseWindow();

    QString key_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
    QPointer<QWidget> window_;
};
