/*
 * Turns a TSheet into a new .xlsx or .csv file, and builds a TSheet from the visible columns of a
 * grid. Both writers go through writeNewFile, which hands a part file beside the target to a
 * callback and renames it once the callback returns an empty string. The workbook callback calls
 * libxlsxwriter through pointers resolved on first use; the CSV callback builds its text in memory
 * and writes it in one go. Failures travel up as texts, which fail puts in the caller's error
 * string. In both formats a column's Decimals decides whether its texts are tried as numbers.
 */
#include "Workbook.h"

#include "DataGrid.h"
#include "LateLibrary.h"
#include "Money.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <functional>

#include <xlsxwriter.h>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Two places give "#,##0.00"; zero or fewer give "#,##0" without a decimal point.
QString numberFormat(int places)
{
    return places > 0 ? QStringLiteral("#,##0.") + QString(places, QLatin1Char('0')) : QStringLiteral("#,##0");
}

// Returns false in every case, so a caller can store the reason and leave in one statement; error
// may be null.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// libxlsxwriter and the libraries behind it are loaded by the first export, not at every start.
struct TXlsx {
    // decltype takes each pointer's type from xlsxwriter.h without linking to the function, so a
    // changed signature shows when compiling.
    decltype(&workbook_new) workbookNew = nullptr;
    decltype(&workbook_add_worksheet) addWorksheet = nullptr;
    decltype(&workbook_add_format) addFormat = nullptr;
    decltype(&workbook_close) workbookClose = nullptr;
    decltype(&format_set_bold) setBold = nullptr;
    decltype(&format_set_num_format) setNumFormat = nullptr;
    decltype(&worksheet_write_number) writeNumber = nullptr;
    decltype(&worksheet_write_datetime) writeDatetime = nullptr;
    decltype(&worksheet_write_string) writeString = nullptr;
    decltype(&worksheet_set_column) setColumn = nullptr;
    decltype(&lxw_strerror) errorText = nullptr;
    // To be tested before any pointer above is called.
    bool Loaded = false;
};

// The static is filled once, so a failed load is remembered too and not tried again until the
// program restarts. The pointers are used after lib is destroyed and need the library to stay
// loaded.
const TXlsx& xlsx()
{
    static const TXlsx x = [] {
        TXlsx f;
        TLateLibrary lib(QStringLiteral("xlsxwriter"), 4);
        lib.Resolve(f.workbookNew, "workbook_new");
        lib.Resolve(f.addWorksheet, "workbook_add_worksheet");
        lib.Resolve(f.addFormat, "workbook_add_format");
        lib.Resolve(f.workbookClose, "workbook_close");
        lib.Resolve(f.setBold, "format_set_bold");
        lib.Resolve(f.setNumFormat, "format_set_num_format");
        lib.Resolve(f.writeNumber, "worksheet_write_number");
        lib.Resolve(f.writeDatetime, "worksheet_write_datetime");
        lib.Resolve(f.writeString, "worksheet_write_string");
        lib.Resolve(f.setColumn, "worksheet_set_column");
        lib.Resolve(f.errorText, "lxw_strerror");
        f.Loaded = lib.Complete();
        return f;
    }();
    return x;
}

// Writes the workbook to path, which the caller owns; the text of the first failure, or empty.
QString writeTo(const TSheet& sheet, const QByteArray& path)
{
    const TXlsx& x = xlsx();
    if (!x.Loaded)
        return QStringLiteral("The workbook library (libxlsxwriter) cannot be loaded.");
    lxw_workbook* book = x.workbookNew(path.constData());
    if (!book)
        return QStringLiteral("The workbook could not be created.");
    lxw_worksheet* ws = x.addWorksheet(book, nullptr);
    lxw_format* bold = x.addFormat(book);
    x.setBold(bold);
    lxw_format* date = x.addFormat(book);
    x.setNumFormat(date, "dd/mm/yyyy");
    lxw_format* dateTime = x.addFormat(book);
    x.setNumFormat(dateTime, "dd/mm/yyyy hh:mm:ss");
    // The formats belong to the workbook and are freed when it closes. Sharing them by key, such
    // as "#,##0.00|b" for bold with two places, avoids a new format for each cell.
    QHash<QString, lxw_format*> numbers; // by number format, plain and bold
    auto number = [&](int places, bool isBold) {
        const QString key = numberFormat(places) + (isBold ? QStringLiteral("|b") : QString());
        lxw_format*& f = numbers[key];
        if (!f) {
            f = x.addFormat(book);
            x.setNumFormat(f, numberFormat(places).toUtf8().constData());
            if (isBold)
                x.setBold(f);
        }
        return f;
    };

    // Only the first error is kept and writing goes on, so control still reaches workbookClose,
    // which frees the workbook.
    lxw_error first = LXW_NO_ERROR;
    auto keep = [&first](lxw_error e) {
        if (first == LXW_NO_ERROR)
            first = e;
    };
    auto write = [&](lxw_row_t row, lxw_col_t col, const QVariant& v, int decimals, bool isBold) {
        if (!v.isValid() || v.isNull())
            return;
        switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            // A column's amounts are its places' decimal numbers, not the sums' binary tails.
            keep(x.writeNumber(ws, row, col, decimals >= 0 ? RoundHalfAway(v.toDouble(), decimals) : v.toDouble(),
                               number(decimals >= 0 ? decimals : 2, isBold)));
            return;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            // Without Decimals an integer gets no number format, hence no group separators; a
            // double in such a column is shown with two places but keeps its full value.
            keep(x.writeNumber(ws, row, col, v.toDouble(), decimals >= 0 ? number(decimals, isBold) : (isBold ? bold : nullptr)));
            return;
        case QMetaType::QDate:
        case QMetaType::QDateTime: {
            const QDateTime dt = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
            const QTime t = dt.time();
            lxw_datetime when = {dt.date().year(), dt.date().month(), dt.date().day(), t.hour(), t.minute(),
                                 t.second() + t.msec() / 1000.0};
            // The time decides the format, not the type: a date-time at exactly 00:00 shows as a
            // date alone.
            keep(x.writeDatetime(ws, row, col, &when, t == QTime(0, 0) ? date : dateTime));
            return;
        }
        default:
            break;
        }
        const QString text = v.toString();
        // In a number column the text " 12.5 " becomes the number 12.5, while "n/a" fails to parse
        // and stays text. Without Decimals nothing is parsed, so a code such as "00123" keeps its
        // zeros.
        if (decimals >= 0) {
            bool ok = false;
            const double d = text.trimmed().toDouble(&ok); // stored numbers are C-locale text on some engines
            if (ok) {
                keep(x.writeNumber(ws, row, col, RoundHalfAway(d, decimals), number(decimals, isBold)));
                return;
            }
        }
        if (!text.isEmpty())
            keep(x.writeString(ws, row, col, text.toUtf8().constData(), isBold ? bold : nullptr));
    };

    for (int c = 0; c < sheet.Columns.size(); ++c) {
        // Pixels become character widths at 7 to one, with 4 as the least: 90 gives about 12.9,
        // and 20 gives 4.
        keep(x.setColumn(ws, lxw_col_t(c), lxw_col_t(c), qMax(4.0, sheet.Columns[c].Width / 7.0), nullptr));
        keep(x.writeString(ws, 0, lxw_col_t(c), sheet.Columns[c].Header.toUtf8().constData(), bold));
    }
    // Row 0 holds the header. value(c) yields an invalid QVariant for a row shorter than Columns,
    // which leaves the cell empty.
    lxw_row_t row = 1;
    for (const QVector<QVariant>& cells : sheet.Rows) {
        for (int c = 0; c < sheet.Columns.size(); ++c)
            write(row, lxw_col_t(c), cells.value(c), sheet.Columns[c].Decimals, false);
        ++row;
    }
    // Footer is indexed directly, so both sizes bound the loop; row now stands just below the last
    // data row.
    for (int c = 0; c < sheet.Footer.size() && c < sheet.Columns.size(); ++c)
        write(row, lxw_col_t(c), sheet.Footer[c], sheet.Columns[c].Decimals, true);

    // Closing writes the file and frees book, so it must run even after a cell failed; that
    // earlier error is then the one reported.
    const lxw_error closed = x.workbookClose(book);
    if (first != LXW_NO_ERROR)
        return QString::fromUtf8(x.errorText(first));
    if (closed != LXW_NO_ERROR)
        return QString::fromUtf8(x.errorText(closed));
    return {};
}

} // namespace

// For a bare name, not a path, since separators are replaced too: "a/b: 1" becomes "a-b- 1".
// Control characters below 0x20 also turn into "-", and the length stays the same.
QString SafeFileName(const QString& name)
{
    QString out = name;
    for (QChar& ch : out)
        if (QStringLiteral("/\\:*?\"<>|").contains(ch) || ch.unicode() < 0x20)
            ch = QLatin1Char('-');
    return out;
}

namespace {

// Writes a new file at path through write (given the path of a part file to fill; returns the
// first failure or empty). The part is written beside the target and renamed into place: a file
// that appears meanwhile is not replaced (rename refuses an existing name), and a failed write
// leaves nothing half done.
bool writeNewFile(const QString& path, QString* error, const std::function<QString(const QString& part)>& write)
{
    const QFileInfo target(path);
    const QString exists = QStringLiteral("The file %1 exists already.").arg(target.fileName());
    // exists() follows links and is false for one whose target is gone; isSymLink() catches that
    // case.
    if (target.exists() || target.isSymLink())
        return fail(error, exists);
    if (!target.dir().exists())
        return fail(error, QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(target.absolutePath())));
    // Being in the target's own folder keeps the rename within one file system.
    QTemporaryFile part(target.dir().filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!part.open())
        return fail(error, QStringLiteral("The folder %1 cannot be written: %2")
                               .arg(QDir::toNativeSeparators(target.absolutePath()), part.errorString()));
    // Closed so that the callback can open the file by name; the object still removes it when
    // destroyed, which cleans up after each failing return below.
    part.close();
    const QString written = write(part.fileName());
    if (!written.isEmpty())
        return fail(error, written);
    if (!QFile::rename(part.fileName(), path))
        return fail(error, QFileInfo::exists(path) ? exists : QStringLiteral("The file %1 could not be written.").arg(target.fileName()));
    // The part's old name is no longer ours after the rename, so the destructor must not remove
    // it.
    part.setAutoRemove(false);
#ifdef Q_OS_UNIX
    // The temporary file was owner-only; the new file gets the modes any new file of the user gets.
    const mode_t mask = umask(0);
    // umask can only be read by setting it, so the mask is put back at once; it applies to the
    // whole process.
    umask(mask);
    // A mask of 022 gives 0644.
    chmod(QFile::encodeName(path).constData(), 0666 & ~mask);
#endif
    return true;
}

// A text a spreadsheet would run as a formula (or as the start of one) when it opens the file.
bool readAsFormula(const QString& text)
{
    // The empty test must come first, because front() needs at least one character.
    return !text.isEmpty() && QStringLiteral("=+-@\t\r").contains(text.front());
}

// One CSV field: numbers in the C locale without group separators (a receiving program reads
// them as numbers), dates as dd/mm/yyyy, a text that a spreadsheet would take for a formula
// behind an apostrophe, and any field with a separator, quote or line break quoted with its
// quotes doubled.
QString csvField(const QVariant& v, int decimals)
{
    if (!v.isValid() || v.isNull())
        return {};
    QString text;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        text = QString::number(v.toDouble(), 'f', decimals >= 0 ? decimals : 2);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // With no decimals toString() keeps all digits of a 64-bit number, which a double might
        // not; with two, 5 becomes "5.00".
        text = decimals > 0 ? QString::number(v.toDouble(), 'f', decimals) : v.toString();
        break;
    case QMetaType::QDate:
        text = v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        break;
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        text = dt.toString(dt.time() == QTime(0, 0) ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        break;
    }
    default: {
        text = v.toString();
        bool ok = false;
        const double d = text.trimmed().toDouble(&ok);
        // The number test comes before the formula test: "-5" becomes "-5.00" in a column with two
        // decimals, but "'-5" in a text column.
        if (decimals >= 0 && ok)
            text = QString::number(d, 'f', decimals);
        else if (readAsFormula(text))
            text.prepend(QLatin1Char('\''));
        break;
    }
    }
    // Comes last so that the apostrophe ends up inside the quotes: =A1,B1 is written as "'=A1,B1".
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r')))
        text = QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return text;
}

} // namespace

bool WriteWorkbook(const TSheet& sheet, const QString& path, QString* error)
{
    return writeNewFile(path, error, [&sheet](const QString& part) { return writeTo(sheet, QFile::encodeName(part)); });
}

bool WriteCsv(const TSheet& sheet, const QString& path, QString* error)
{
    return writeNewFile(path, error, [&sheet](const QString& part) {
        QByteArray out;
        const auto line = [&out](const QStringList& fields) { out += fields.join(QLatin1Char(',')).toUtf8() + "\r\n"; };
        QStringList header;
        // Headers pass through csvField as text, so they get the same apostrophe and quoting as
        // cells.
        for (const TSheetColumn& c : sheet.Columns)
            header << csvField(c.Header, -1);
        line(header);
        const auto cells = [&sheet](const QVector<QVariant>& values) {
            QStringList fields;
            // Looping over Columns gives each line the same number of fields: short rows are
            // padded with empty ones, extra values dropped.
            for (int c = 0; c < sheet.Columns.size(); ++c)
                fields << csvField(values.value(c), sheet.Columns[c].Decimals);
            return fields;
        };
        for (const QVector<QVariant>& row : sheet.Rows)
            line(cells(row));
        if (!sheet.Footer.isEmpty())
            line(cells(sheet.Footer));
        QFile file(part);
        // write() may only fill a buffer; flush() brings out a full disk here, before the part is
        // renamed into place.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size() || !file.flush())
            return QStringLiteral("The file could not be written: %1").arg(file.errorString());
        file.close();
        return QString();
    });
}

TSheet GridSheet(const TDataGrid& grid)
{
    TSheet sheet;
    // Grid numbers of the visible columns, in order; header, rows and footer all follow this list
    // and so stay aligned.
    QVector<int> shown;
    // Column 0 is left out. Grid columns count from 1 here but Columns() from 0, hence the c - 1
    // below.
    for (int c = 1; c < grid.ColumnCount(); ++c) {
        if (grid.isColumnHidden(c))
            continue;
        shown << c;
        const int width = grid.columnWidth(c);
        sheet.Columns.append({grid.HeaderText(c), grid.Columns()[c - 1].Decimals, width > 0 ? width : 90});
    }
    for (int r = 1; r <= grid.RowCount(); ++r) {
        QVector<QVariant> cells;
        for (int c : shown)
            cells << grid.Value(c, r);
        sheet.Rows.append(cells);
    }
    if (grid.FooterVisible()) {
        // A footer value goes in as a value, so the writers can format it as a number; otherwise
        // the footer's text is used.
        for (int c : shown)
            sheet.Footer << (grid.HasFooterValue(c) ? QVariant(grid.FooterValue(c)) : QVariant(grid.FooterText(c)));
    }
    return sheet;
}
