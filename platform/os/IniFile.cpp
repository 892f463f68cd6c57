/*
 * Reads and writes single values in profile files by working on the whole file as a list of lines.
 * Both directions load the lines anew on each call, so nothing is cached, and both use the same
 * tests for section and key lines. A write changes or inserts one line and then replaces the file
 * in one step.
 */
#include "IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace {

QStringList readLines(const QString& fileName, bool* exists = nullptr)
{
    QFile f(fileName);
    const bool ok = f.open(QIODevice::ReadOnly);
    if (exists)
        *exists = ok;
    if (!ok)
        return {};
    QString text = QString::fromUtf8(f.readAll());
    text.remove(QLatin1Char('\r'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A closing line break leaves an empty last entry: "a\nb\n" splits into "a", "b" and "".
    // Without dropping it, each write, which adds its own closing break, would lengthen the file
    // by a blank line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The section a line opens, or a null string when it opens none.
QString sectionOf(const QString& line)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return {};
}

bool isKeyLine(const QString& line, const QString& key)
{
    const int eq = line.indexOf(QLatin1Char('='));
    // A line that starts with '=' has no key. Blanks around the key are ignored, but those in the
    // value are kept.
    return eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0;
}

} // namespace

QString ReadProfileString(const QString& fileName, const QString& section, const QString& key,
                          const QString& defaultValue)
{
    bool inSection = false;
    for (const QString& line : readLines(fileName)) {
        const QString s = sectionOf(line);
        if (!s.isNull()) {
            inSection = s.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (inSection && isKeyLine(line, key))
            return line.mid(line.indexOf(QLatin1Char('=')) + 1);
    }
    return defaultValue;
}

bool WriteProfileString(const QString& fileName, const QString& section, const QString& key, const QString& value)
{
    QString clean = value;
    clean.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    const QString entry = key + QLatin1Char('=') + clean;

    QStringList lines = readLines(fileName);
    int sectionLine = -1;
    // Where a new key goes: after the last non-blank line of the section. With "[A]", "x=1", "",
    // "[B]" it ends as 2, so the entry lands before the blank line that separates the sections.
    int insertAt = -1;
    bool done = false;
    for (int i = 0; i < lines.size() && !done; ++i) {
        const QString s = sectionOf(lines[i]);
        if (!s.isNull()) {
            if (sectionLine >= 0)
                break; // the next section: the key goes at the end of ours
            if (s.compare(section, Qt::CaseInsensitive) == 0) {
                sectionLine = i;
                insertAt = i + 1;
            }
            continue;
        }
        if (sectionLine >= 0) {
            if (isKeyLine(lines[i], key)) {
                lines[i] = entry;
                done = true;
            } else if (!lines[i].trimmed().isEmpty()) {
                insertAt = i + 1;
            }
        }
    }
    if (!done) {
        if (sectionLine < 0) {
            lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
        } else {
            lines.insert(insertAt, entry);
        }
    }

    // QSaveFile writes to a temporary file and renames it in commit(), so a failed write leaves
    // the old file whole; commit() also reports an earlier write error.
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    return f.commit();
}
