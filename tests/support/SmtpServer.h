#pragma once
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// A real mail server (Debian's python3-aiosmtpd) on a free loopback port, for one test's life: it
// is stopped (its standard input closed, then killed if need be) when this object goes.
struct TTestSmtpOptions {
    bool StartTls = false; // STARTTLS required, with a self-signed certificate made for the run
    QString Login;         // a login required when set
    QString Password;
};

class TTestSmtpServer {
public:
    explicit TTestSmtpServer(const TTestSmtpOptions& options = TTestSmtpOptions())
    {
        QStringList args{QStringLiteral(QN_TEST_SUPPORT_DIR "/smtp_server.py"), QStringLiteral("--outdir"), dir_.path()};
        if (options.StartTls)
            args << QStringLiteral("--starttls");
        if (!options.Login.isEmpty())
            args << QStringLiteral("--login") << options.Login << QStringLiteral("--password") << options.Password;
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral("/usr/bin/python3"), args);
        // Python and aiosmtpd can take many seconds to start on a loaded CI machine.
        const QDeadlineTimer deadline(60000);
        if (!process_.waitForStarted(int(deadline.remainingTime())))
            return;
        QByteArray line;
        while (!line.endsWith('\n') && !deadline.hasExpired()
               && (process_.canReadLine() || process_.waitForReadyRead(int(deadline.remainingTime()))))
            line += process_.readLine();
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() >= 2 && parts[0] == "READY") {
            port_ = parts[1].toInt();
            if (parts.size() >= 3)
                certFile_ = QString::fromLocal8Bit(parts[2]);
        }
    }

    ~TTestSmtpServer()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(2000);
        }
    }

    TTestSmtpServer(const TTestSmtpServer&) = delete;
    TTestSmtpServer& operator=(const TTestSmtpServer&) = delete;

    bool IsRunning() const { return port_ > 0; }
    int Port() const { return port_; }
    // The server's self-signed certificate (StartTls only), for the sender's CaFile.
    QString CertFile() const { return certFile_; }

    // The messages accepted so far, in order: mail_from, rcpt_tos, from, to, subject (decoded),
    // raw_headers, date, message_id, body (decoded), tls, authenticated.
    QList<QJsonObject> Messages() const
    {
        QList<QJsonObject> list;
        for (int n = 1;; ++n) {
            QFile f(QDir(dir_.path()).filePath(QString::number(n) + QStringLiteral(".json")));
            if (!f.open(QIODevice::ReadOnly))
                break;
            list << QJsonDocument::fromJson(f.readAll()).object();
        }
        return list;
    }

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
    QString certFile_;
};
