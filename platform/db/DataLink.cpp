#include "DataLink.h"
#include "DbError.h"

#include <QFile>
#include <QStringConverter>
#include <QStringList>

namespace {

QString unquote(QString v)
{
    v = v.trimmed();
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

// Splits at ';' outside quotes.
QStringList splitPairs(const QString& text)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            cur += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            cur += c;
        } else if (c == ';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

} // namespace

TDataLink ParseConnectionPairs(const QString& text)
{
    TDataLink link;
    for (const QString& pair : splitPairs(text)) {
        const qsizetype eq = pair.indexOf('=');
        if (eq < 0)
            continue;
        const QString key = pair.left(eq).trimmed().toLower();
        const QString value = unquote(pair.mid(eq + 1));
        if (key == "provider")
            link.Provider = value;
        else if (key == "data source" || key == "host")
            link.DataSource = value;
        else if (key == "port")
            link.Port = value.toInt();
        else if (key == "initial catalog" || key == "database")
            link.InitialCatalog = value;
        else if (key == "user id" || key == "user")
            link.UserId = value;
        else if (key == "password")
            link.Password = value;
    }
    return link;
}

TDataLink ReadDataLinkFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("The data-link file %1 cannot be read: %2").arg(path, file.errorString()));
    const QByteArray raw = file.readAll();
    QString text;
    auto enc = QStringConverter::encodingForData(raw);
    if (enc) {
        QStringDecoder dec(*enc);
        text = dec(raw);
    } else {
        text = QString::fromUtf8(raw);
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QString pairs;
    for (QString line : text.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('['))
            continue;
        if (!pairs.isEmpty())
            pairs += ';';
        pairs += line;
    }
    return ParseConnectionPairs(pairs);
}

bool WriteDataLinkFile(const QString& path, const TDataLink& link, QString* error)
{
    QString body = QStringLiteral("[oledb]\n; Everything after this line is an OLE DB initstring\n");
    QStringList pairs;
    pairs << "Provider=" + link.Provider;
    auto quoted = [](const QString& v) {
        return (v.contains(';') || v.contains('"')) ? "'" + v + "'" : v;
    };
    pairs << "Data Source=" + quoted(link.DataSource);
    if (link.Provider.compare("PostgreSQL", Qt::CaseInsensitive) == 0) {
        if (link.Port > 0)
            pairs << "Port=" + QString::number(link.Port);
        pairs << "Initial Catalog=" + quoted(link.InitialCatalog);
        pairs << "User ID=" + quoted(link.UserId);
        if (!link.Password.isEmpty())
            pairs << "Password=" + quoted(link.Password);
    }
    body += pairs.join(';') + "\n";
    QFile file(path);
    // Owner-only from the first byte: the file may carry a server password.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.write(body.toUtf8());
    return true;
}
