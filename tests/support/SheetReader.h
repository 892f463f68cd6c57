/*
 * Unpacks three parts of the workbook with unzip and turns them into a grid of cells held in Rows.
 * The constructor does all the work: it loads the shared strings and the styles first, because the
 * cells of the sheet refer to both by index. What unzip complains of is gathered in Error, so a
 * caller should look there before relying on Rows.
 */
#pragma once
// Reads back the first sheet of an .xlsx workbook (through unzip), cell by cell, with each cell's
// number format, so tests can tell a number or a date from a text.
#include <QDate>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QVector>
#include <QXmlStreamReader>

// A cell the sheet leaves out, but which lies before a later one in its row, keeps these defaults.
// Number has a meaning only with IsNumber set.
struct TReadCell {
    QString Text;        // a text cell's text, or the number as written
    bool IsNumber = false;
    double Number = 0;
    QString Format;      // the cell's number format ("dd/mm/yyyy", "#,##0.00"), empty for General
    bool Bold = false;
    bool Formula = false; // the cell holds a formula
};

class TSheetReader {
public:
    explicit TSheetReader(const QString& path)
    {
        const QStringList strings = sharedStrings(part(path, "xl/sharedStrings.xml"));
        readStyles(part(path, "xl/styles.xml"));
        QXmlStreamReader xml(part(path, "xl/worksheets/sheet1.xml"));
        // Points at the latest cell begun, which the f, is and v elements inside it then fill. It
        // is taken after the resizing below, since growing Rows can move the cells.
        TReadCell* cell = nullptr;
        bool shared = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("c")) {
                const QString ref = xml.attributes().value("r").toString();
                // The letters count in base 26 from A = 1: "AB12" gives 1 * 26 + 2 = 28 and row
                // 12, stored at Rows[11][27]. A cell must carry its r attribute, as the indexes
                // are taken from it.
                int col = 0, i = 0;
                for (; i < ref.size() && ref[i].isLetter(); ++i)
                    col = col * 26 + (ref[i].unicode() - 'A' + 1);
                const int row = ref.mid(i).toInt();
                if (Rows.size() < row)
                    Rows.resize(row);
                if (Rows[row - 1].size() < col)
                    Rows[row - 1].resize(col);
                cell = &Rows[row - 1][col - 1];
                shared = xml.attributes().value("t") == QLatin1String("s");
                // A cell without an s attribute reads as 0, the first style.
                const int style = xml.attributes().value("s").toInt();
                cell->Format = formats_.value(style);
                cell->Bold = bold_.value(style);
            } else if (xml.isStartElement() && xml.name() == QLatin1String("f") && cell) {
                cell->Formula = true;
            } else if (xml.isStartElement() && xml.name() == QLatin1String("is") && cell) {
                cell->Text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (xml.isStartElement() && xml.name() == QLatin1String("v") && cell) {
                const QString v = xml.readElementText();
                // For a shared cell the v element holds an index into the string table, not the
                // text.
                if (shared) {
                    cell->Text = strings.value(v.toInt());
                } else {
                    cell->Text = v;
                    cell->IsNumber = true;
                    cell->Number = v.toDouble();
                }
            }
        }
    }

    QVector<QVector<TReadCell>> Rows;
    QString Error;

    // A date as the sheet stores it: days since 30 December 1899.
    static double Serial(const QDate& date) { return QDate(1899, 12, 30).daysTo(date); }
    // The texts of one row (numbers as written).
    QStringList RowTexts(int row) const
    {
        // The row counts from 0, so sheet row 1 is 0. A row past the end gives an empty list, and
        // a skipped cell an empty text that keeps later ones in their places.
        QStringList out;
        for (const TReadCell& c : Rows.value(row))
            out << c.Text;
        return out;
    }

private:
    QByteArray part(const QString& path, const char* name)
    {
        QProcess p;
        // The -p option sends the part's bytes to standard output, so no file is written.
        p.start("unzip", {"-p", path, QString::fromLatin1(name)});
        p.waitForFinished(30000);
        if (p.exitCode() != 0)
            Error += QStringLiteral("%1: %2").arg(name, QString::fromUtf8(p.readAllStandardError()));
        return p.readAllStandardOutput();
    }
    static QStringList sharedStrings(const QByteArray& data)
    {
        QStringList out;
        QXmlStreamReader xml(data);
        while (!xml.atEnd()) {
            xml.readNext();
            // Each si is one string, even when formatting splits it into several t runs; these are
            // joined so that the indexes stay right.
            if (xml.isStartElement() && xml.name() == QLatin1String("si"))
                out << QString();
            else if (xml.isStartElement() && xml.name() == QLatin1String("t") && !out.isEmpty())
                out.last() += xml.readElementText();
        }
        // A control character is stored escaped as _xHHHH_.
        static const QRegularExpression escaped(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
        // The search resumes one character after each replacement, so a decoded character is not
        // read again as the start of an escape: "_x005F_x000A_" becomes the literal text
        // "_x000A_", not an underscore and a line break.
        for (QString& text : out)
            for (auto m = escaped.match(text); m.hasMatch(); m = escaped.match(text, m.capturedStart() + 1))
                text.replace(m.capturedStart(), m.capturedLength(), QChar(char16_t(m.captured(1).toUShort(nullptr, 16))));
        return out;
    }
    void readStyles(const QByteArray& data)
    {
        QHash<int, QString> codes;
        QVector<bool> boldFonts;
        QXmlStreamReader xml(data);
        // Fonts and xf entries also occur elsewhere in the styles, and counting those would shift
        // the indexes; the flags go up at the section's start tag and down at its end tag.
        bool inFonts = false, inXfs = false;
        int xf = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            const auto name = xml.name();
            if (xml.isStartElement() && name == QLatin1String("numFmt"))
                codes[xml.attributes().value("numFmtId").toInt()] = xml.attributes().value("formatCode").toString();
            else if (name == QLatin1String("fonts"))
                inFonts = xml.isStartElement();
            else if (name == QLatin1String("cellXfs"))
                inXfs = xml.isStartElement();
            else if (inFonts && xml.isStartElement() && name == QLatin1String("font"))
                boldFonts << false;
            else if (inFonts && xml.isStartElement() && name == QLatin1String("b") && !boldFonts.isEmpty())
                boldFonts.last() = true;
            else if (inXfs && xml.isStartElement() && name == QLatin1String("xf")) {
                const int id = xml.attributes().value("numFmtId").toInt();
                // A format id without a code of its own is named by number, so 14 gives "builtin
                // 14"; 0 is General and stays empty. The codes and fonts must therefore precede
                // cellXfs in the part.
                formats_[xf] = codes.value(id, id == 0 ? QString() : QStringLiteral("builtin %1").arg(id));
                bold_[xf] = boldFonts.value(xml.attributes().value("fontId").toInt());
                ++xf;
            }
        }
    }
    // Both tables are keyed by the position of the xf in cellXfs, which is what a cell's s
    // attribute holds.
    QHash<int, QString> formats_;
    QHash<int, bool> bold_;
};
