#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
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
    lock_ = std::make_unique<QLockFile>(QDir::temp().filePath(key_ + QStringLiteral(".lock")));
    lock_->setStaleLockTime(0); // stale only when its owner no longer runs
    if (lock_->tryLock(0)) {
        QLocalServer::removeServer(key_); // a crashed copy's socket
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
        server_->listen(key_);
        return false;
    }
    lock_.reset();
    QLocalSocket socket;
    socket.connectToServer(key_);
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
