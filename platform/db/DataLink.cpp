/*
 * Turns connection settings between a TDataLink, a line of Key=Value pairs and a small text file.
 * Reading decodes the file, folds its lines into one pair string and hands that to the same parser
 * that takes a connection text directly. Writing goes the other way through the formatter, whose
 * quoting mirrors what the parser undoes. A read failure throws EDatabaseError, while a write
 * failure returns false with an optional reason.
 */
#include "DataLink.h"
#include "DbError.h"

#include <QFile>
#include <QStringConverter>
#include <QStringList>

namespace {

// Reads the value that starts at text[i] (just after its '='); leaves i on the ';' that ends it, or at the end.
QString readValue(const QString& text, qsizetype& i)
{
    const qsizetype n = text.size();
    qsizetype j = i;
    while (j < n && text[j] != ';' && text[j].isSpace())
        ++j;
    if (j < n && (text[j] == '"' || text[j] == '\'')) {
        const QChar quote = text[j++];
        QString value;
        // A quote that is never closed takes the rest of the text, semicolons included.
        while (j < n) {
            if (text[j] == quote) {
                // A doubled quote stands for one, so "a""b" gives a"b.
                if (j + 1 < n && text[j + 1] == quote) {
                    value += quote;
                    j += 2;
                    continue;
                }
                ++j;
                break;
            }
            value += text[j++];
        }
        // Text between the closing quote and the next ';' is dropped: "a;b" x;Port=1 gives a;b and
        // leaves i on the ';' before Port.
        while (j < n && text[j] != ';')
            ++j;
        i = j;
        return value;
    }
    qsizetype end = text.indexOf(';', j);
    if (end < 0)
        end = n;
    i = end;
    return text.mid(j, end - j).trimmed();
}

QString quoted(const QString& value)
{
    return '"' + QString(value).replace('"', QLatin1String("\"\"")) + '"';
}

// The reader splits a file at line breaks before it looks at quotes, so quoting cannot protect
// such a value. A NUL is refused too.
bool holdsLineBreak(const TDataLink& link)
{
    for (const QString* v : {&link.Provider, &link.DataSource, &link.InitialCatalog, &link.UserId, &link.Password})
        if (v->contains('\n') || v->contains('\r') || v->contains(QChar(0)))
            return true;
    return false;
}

} // namespace

TDataLink ParseConnectionPairs(const QString& text)
{
    TDataLink link;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype eq = text.indexOf('=', i);
        if (eq < 0)
            break;
        const qsizetype semi = text.indexOf(';', i);
        // In abc;Port=5 the ';' at 3 comes before the '=' at 8, so parsing resumes at 4 with Port.
        if (semi >= 0 && semi < eq) { // a piece without '='
            i = semi + 1;
            continue;
        }
        const QString key = text.mid(i, eq - i).trimmed().toLower();
        i = eq + 1;
        const QString value = readValue(text, i);
        ++i; // the ';'
        // Keys match in any case, unknown ones are ignored, and the last of a repeated key wins. A
        // port that is not a number becomes 0, which the formatter leaves out.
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

QString FormatConnectionPairs(const TDataLink& link)
{
    QStringList pairs;
    pairs << "Provider=" + link.Provider;
    pairs << "Data Source=" + quoted(link.DataSource);
    if (link.Provider.compare("PostgreSQL", Qt::CaseInsensitive) == 0) {
        if (link.Port > 0)
            pairs << "Port=" + QString::number(link.Port);
        pairs << "Initial Catalog=" + quoted(link.InitialCatalog);
        pairs << "User ID=" + quoted(link.UserId);
        if (!link.Password.isEmpty())
            pairs << "Password=" + quoted(link.Password);
    }
    return pairs.join(';');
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
    // A byte-order mark left in front would hide the '[' or ';' that marks the first line as one
    // to skip.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QString pairs;
    // Trimming also removes the '\r' of Windows line ends.
    for (QString line : text.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('['))
            continue;
        if (!pairs.isEmpty())
            pairs += ';';
        pairs += line;
    }
    const TDataLink link = ParseConnectionPairs(pairs);
    if (link.Provider.isEmpty())
        throw EDatabaseError(QStringLiteral("The file %1 is not a data-link file: it names no provider.").arg(path));
    return link;
}

bool WriteDataLinkFile(const QString& path, const TDataLink& link, QString* error)
{
    if (holdsLineBreak(link)) {
        if (error)
            *error = QStringLiteral("a value holds a line break, which a data-link file cannot carry");
        return false;
    }
    const QByteArray body = ("[oledb]\n; Everything after this line is an OLE DB initstring\n" + FormatConnectionPairs(link) + "\n").toUtf8();
    QFile file(path);
    // Owner-only from the first byte: the file may carry a server password.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Writes are buffered, so a full disk may show only at the flush.
    if (file.write(body) != body.size() || !file.flush()) {
        if (error)
            *error = file.errorString();
        file.close();
        // NewOnly refuses an existing path, so this removes only the file created here. The error
        // text is taken first because closing and removing can change it.
        file.remove();
        return false;
    }
    return true;
}
