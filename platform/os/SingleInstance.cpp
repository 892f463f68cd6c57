#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QWidget>

TSingleInstance::TSingleInstance(const QString& programPath, QObject* parent) : QObject(parent)
{
    // Lock and socket names cannot hold the path's separators: use a digest of the block name.
    const QByteArray digest = QCryptographicHash::hash(BlockName(programPath).toUtf8(), QCryptographicHash::Sha1).toHex().left(20);
    key_ = QStringLiteral("tolvane-") + QString::fromLatin1(digest);
}

TSingleInstance::~TSingleInstance()
{
    if (server_)
        server_->close();
    if (lock_)
        lock_->unlock();
}

QString TSingleInstance::BlockName(const QString& programPath)
{
    return QString(programPath).remove('\\');
}

bool TSingleInstance::IsPreviousInstanceRunning(int maxCount)
{
    Q_UNUSED(maxCount); // one copy per path: the lock admits exactly one
    // Per user, as a login session's named objects are: another user's copy does not count.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QDir().mkpath(folder);
    lock_ = std::make_unique<QLockFile>(QDir(folder).filePath(key_ + QStringLiteral(".lock")));
    const QString socketName = QDir(folder).filePath(key_ + QStringLiteral(".socket"));
    lock_->setStaleLockTime(0); // stale only when its owner no longer runs
    if (lock_->tryLock(0)) {
        QLocalServer::removeServer(socketName); // a crashed copy's socket
        server_ = new QLocalServer(this);
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        connect(server_, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* s = server_->nextPendingConnection()) {
                connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
                connect(s, &QLocalSocket::readyRead, this, [this, s] {
                    if (s->readAll().contains("raise"))
                        raiseWindow();
                });
            }
        });
        server_->listen(socketName);
        return false;
    }
    lock_.reset();
    QLocalSocket socket;
    socket.connectToServer(socketName);
    if (socket.waitForConnected(2000)) {
        socket.write("raise\n");
        socket.waitForBytesWritten(2000);
        socket.disconnectFromServer();
    }
    return true;
}

void TSingleInstance::raiseWindow()
{
    emit RaiseRequested();
    if (!window_)
        return;
    if (window_->isMinimized())
        window_->showNormal();
    window_->raise();
    window_->activateWindow();
}
