#pragma once
#include <QCryptographicHash>
#include <QFile>

// A file's SHA-256, to tell it is byte for byte as it was; empty when it cannot be read.
inline QByteArray FileDigest(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}
