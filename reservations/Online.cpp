/*
 * Shows the bookings that an outside process writes to a text file, one per line, and hands the
 * number of the picked one to the reservation form. Reading and erasing both go through one line
 * reader, so they agree on which lines are complete and short enough to list. The form keeps the
 * listed lines as raw bytes beside the grid, and erasing removes just those from the file. Picking
 * a row takes the number before the first bar, checks that no reservation holds it yet, asks for
 * confirmation and then closes the form as accepted.
 */
#include "Online.h"

#include "FormLookup.h"

#include "ui_Online.h"

#include "GlobalText.h"
#include "GridReport.h"
#include "MessageService.h"
#include "QuendlesDataMod.h"
#include "Reservations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QKeyEvent>
#include <QSaveFile>
#include <QShowEvent>
#include <QStringDecoder>

#include <functional>

TFormSlot<TfrmOnline> frmOnline("frmOnline");
QString OnlineMirrorPath;

namespace {
// Worked out afresh at each call, so a changed OnlineMirrorPath counts from the next read, erase
// or existence check.
QString mirrorPath()
{
    return OnlineMirrorPath.isEmpty() ? DefaultOnlineMirrorPath() : OnlineMirrorPath;
}
} // namespace

QString DefaultOnlineMirrorPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/NightsbridgeMirror/newbookingsmirror.txt");
}

namespace {

// One line of a mirror file at a time, in bounded memory whatever the file holds.
class TMirrorReader {
public:
    explicit TMirrorReader(QIODevice& file) : file_(file) {}
    // The next line, false at the end of the file. line holds it without its line end (and a CR
    // before it), unless it is longer than kMirrorLineBytes: then tooLong is set and line is empty.
    // ended: the line has its line end (without one the service may still be writing it). raw,
    // when given, receives every byte of the line as stored, line end included.
    bool Next(QByteArray& line, bool& ended, bool& tooLong, const std::function<void(const QByteArray&)>& raw = {})
    {
        line.clear();
        ended = tooLong = false;
        bool any = false;
        for (;;) {
            // An empty piece means the end of the file or a read error. Next cannot tell the two
            // apart, so callers must check the file's error() after their loop.
            const QByteArray piece = file_.readLine(kPieceBytes);
            if (piece.isEmpty())
                break;
            any = true;
            if (raw)
                raw(piece);
            ended = piece.endsWith('\n');
            // Once a line is too long its bytes are no longer collected, but the loop still reads
            // on to the line end, so the next call starts on a fresh line.
            if (!tooLong) {
                line += piece;
                if (line.size() > kMirrorLineBytes + 2) { // room for CR and LF
                    tooLong = true;
                    line.clear();
                }
            }
            if (ended)
                break;
        }
        if (!tooLong) {
            if (ended)
                line.chop(1);
            if (line.endsWith('\r'))
                line.chop(1);
            // The test above allows two bytes for the line end, so the text is measured again
            // without it. A line of kMirrorLineBytes + 1 characters and a bare LF passes the first
            // test and is caught here.
            if (line.size() > kMirrorLineBytes) {
                tooLong = true;
                line.clear();
            }
        }
        return any;
    }

private:
    // The most that one read takes into memory. A line of 150,000 bytes, line end included,
    // arrives as pieces of 65,536, 65,536 and 18,928 bytes, and only the last ends with LF.
    static constexpr qint64 kPieceBytes = 64 * 1024;
    QIODevice& file_;
};

// Names at most ten lines to keep the message short: twelve numbers give the first ten followed by
// ", ...".
QString lineNumbers(const QVector<qint64>& numbers)
{
    QStringList texts;
    for (int i = 0; i < numbers.size() && i < 10; ++i)
        texts << QString::number(numbers[i]);
    return texts.join(QStringLiteral(", ")) + (numbers.size() > 10 ? QStringLiteral(", ...") : QString());
}

} // namespace

// A file that does not exist counts as an empty list, not as a failure. On a failed open or read
// lines comes back empty, so a caller never gets half a list.
bool ReadMirrorLines(const QString& path, QByteArrayList& lines, QString* error, QString* leftOut)
{
    lines.clear();
    if (leftOut)
        leftOut->clear();
    QFile f(path);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, f.errorString());
        return false;
    }
    TMirrorReader reader(f);
    QByteArray line;
    bool ended = false, tooLong = false;
    QVector<qint64> longLines;
    bool more = false;
    // The number counts too-long lines as well, so the one reported matches the line's position in
    // the file.
    for (qint64 number = 1; reader.Next(line, ended, tooLong); ++number) {
        if (!ended)
            break; // still being written: the next read lists it
        // Tested before adding, so the note about further bookings appears only when another
        // complete line follows the last one that fits. Too-long lines do not use up the limit.
        if (lines.size() == kMirrorMaxLines) {
            more = true;
            break;
        }
        if (tooLong)
            longLines << number;
        else
            lines << line;
    }
    if (f.error() != QFileDevice::NoError) {
        lines.clear();
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, f.errorString());
        return false;
    }
    QStringList notes;
    if (!longLines.isEmpty())
        notes << QStringLiteral("%1 line(s) of %2 longer than %3 characters were left out (line %4).")
                     .arg(longLines.size())
                     .arg(QDir::toNativeSeparators(path))
                     .arg(kMirrorLineBytes)
                     .arg(lineNumbers(longLines));
    if (more)
        notes << QStringLiteral("%1 holds more than %2 bookings: only the first %2 are listed, the lines after them were left out.")
                     .arg(QDir::toNativeSeparators(path))
                     .arg(kMirrorMaxLines);
    if (leftOut)
        *leftOut = notes.join(QLatin1Char('\r'));
    return true;
}

QString MirrorLineText(const QByteArray& line)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(line);
    // One invalid UTF-8 sequence makes the whole line read as Latin-1, where every byte maps to a
    // character, so no booking is dropped for its encoding.
    return utf8.hasError() ? QString::fromLatin1(line) : text;
}

QString MirrorRowText(const QString& lineText)
{
    QString row = lineText;
    return row.replace(QLatin1Char('|'), QLatin1String("   |   "));
}

// Accepts the widened grid text because the first field is trimmed: "4711   |   x" gives "4711"
// and 4711. An empty, non-numeric or too large field returns false with number 0; numberText still
// holds the field for the message.
bool BookingNumberOf(const QString& rowText, int& number, QString& numberText)
{
    const QString text = rowText.trimmed();
    numberText = text.section(QLatin1Char('|'), 0, 0).trimmed();
    bool ok = false;
    number = numberText.toInt(&ok);
    return ok;
}

bool EraseMirrorLines(const QString& path, const QByteArrayList& shown, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    QFile current(path);
    if (!current.exists())
        return true;
    if (!current.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1: %2").arg(path, current.errorString()));
    // The lines to keep go to a temporary file that replaces the real one only at commit, so each
    // earlier return leaves the bookings file as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("%1: %2").arg(path, f.errorString()));
    // Each shown line goes once; what the outside process wrote since stays, in its order, and so
    // does every line that was not listed (too long, or still being written).
    QHash<QByteArray, int> toGo;
    // Counts copies, so equal lines are handled one by one: if a line was shown twice and the file
    // now holds it three times, the first two go and the third stays.
    for (const QByteArray& line : shown)
        ++toGo[line];
    TMirrorReader reader(current);
    QByteArray line, raw;
    bool ended = false, tooLong = false;
    bool copied = true;
    while (copied && reader.Next(line, ended, tooLong, [&](const QByteArray& piece) {
        // A long line is copied as it is read; a short one waits for the verdict.
        if (raw.size() + piece.size() > 2 * kMirrorLineBytes) {
            // Bytes written here can no longer be held back, which is why the threshold lies well
            // above the listing limit: a line that gets this far is too long and is kept anyway.
            copied = f.write(raw) == raw.size() && f.write(piece) == piece.size();
            raw.clear();
        } else {
            raw += piece;
        }
    })) {
        // The same two conditions decide what ReadMirrorLines lists. A kept line is written from
        // raw, not from line, so its own line end is preserved.
        if (ended && !tooLong && toGo.value(line) > 0)
            --toGo[line];
        else
            copied = copied && f.write(raw) == raw.size();
        raw.clear();
    }
    if (!copied || current.error() != QFileDevice::NoError)
        return fail(QStringLiteral("%1: %2").arg(path, copied ? current.errorString() : f.errorString()));
    // Closed before the commit because Windows does not let a file be replaced while it is open
    // here.
    current.close();
    if (!f.commit())
        return fail(QStringLiteral("%1: %2").arg(path, f.errorString()));
    return true;
}

TfrmOnline::TfrmOnline(QWidget* parent) : TQnForm(parent), ui(new Ui::TfrmOnline)
{
    ui->setupUi(this);
    ui->grdOnlineTrans->setColumnWidth(0, 12);
    ui->grdOnlineTrans->installEventFilter(this);
    connect(ui->btnRefreshOnline, &QPushButton::clicked, this, &TfrmOnline::btnRefreshOnlineClick);
    connect(ui->btnPrintNB, &QPushButton::clicked, this, &TfrmOnline::btnPrintNBClick);
    connect(ui->btnNBClose, &QPushButton::clicked, this, &TfrmOnline::btnNBCloseClick);
    connect(ui->btnDeleteBookings, &QPushButton::clicked, this, &TfrmOnline::btnDeleteBookingsClick);
    // The grid reports row and column from 0, row first; the handler wants the column first and
    // the row counted from 1. A double click on the top booking arrives as column 1, row 1.
    connect(ui->grdOnlineTrans, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int column) { grdOnlineTransDblClickCell(column, row + 1); });
}

TfrmOnline::~TfrmOnline()
{
    if (frmOnline == this)
        frmOnline = nullptr;
}

bool TfrmOnline::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on a row picks it, as a double click does.
    if (watched == ui->grdOnlineTrans && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const int row = ui->grdOnlineTrans->currentRow();
            // With no current row this passes -1 and 0, which the handler answers with its "No
            // booking was selected" message. Returning true stops the key from going any further.
            grdOnlineTransDblClickCell(row >= 0 ? 1 : -1, row + 1);
            return true;
        }
    }
    return TQnForm::eventFilter(watched, event);
}

void TfrmOnline::FormShow()
{
    ReadBookings();
}

void TfrmOnline::btnRefreshOnlineClick()
{
    ReadBookings();
}

void TfrmOnline::ReadBookings()
{
    QTableWidget* grid = ui->grdOnlineTrans;
    grid->setRowCount(0);
    grid->setHorizontalHeaderItem(1, new QTableWidgetItem(QStringLiteral("Booking Transactions")));
    QByteArrayList lines;
    QString error, leftOut;
    if (!ReadMirrorLines(mirrorPath(), lines, &error, &leftOut)) {
        MessageDlg(error, mtError, mbOK);
        return;
    }
    // Kept undecoded because EraseMirrorLines compares bytes, and the grid text has been decoded
    // and had its bars widened.
    shown_ = lines;
    grid->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r)
        grid->setItem(r, 1, new QTableWidgetItem(MirrorRowText(MirrorLineText(lines[r]))));
    if (!leftOut.isEmpty())
        MessageDlg(leftOut, mtWarning, mbOK);
}

void TfrmOnline::grdOnlineTransDblClickCell(int column, int row)
{
    // Column 0 is the narrow strip without booking text, so a double click there is refused like
    // one outside the rows.
    if (row <= 0 || column <= 0 || row > ui->grdOnlineTrans->rowCount()) {
        MessageDlg(QStringLiteral("No booking was selected...Double click on grid."), mtInformation, mbOK);
        return;
    }
    const QTableWidgetItem* item = ui->grdOnlineTrans->item(row - 1, 1);
    int number = 0;
    QString numberText;
    if (!BookingNumberOf(item ? item->text() : QString(), number, numberText)) {
        MessageDlg(QStringLiteral("'%1' is not a valid integer value").arg(numberText), mtError, mbOK);
        return;
    }
    // Must be set before the fetch, which takes no argument; its result is then read from
    // ResvQuery.
    OnlineBookingRef = number;
    if (!FetchReservationByOnlineRef())
        return; // told already; nothing is handed over unchecked
    TADOQuery& q = QnDataMod->ResvQuery;
    if (q.RecordCount() > 0) {
        const QString text = QStringLiteral("There Online Booking Id ") + QString::number(number) + QStringLiteral(" \r")
                             + QStringLiteral("has already been procesed.\r") + QStringLiteral("ResvNo:  ")
                             + q.FieldByName(QStringLiteral("ResvNo")).AsString() + QStringLiteral(" ") + QStringLiteral("\r")
                             + QStringLiteral("GuestNo: ") + q.FieldByName(QStringLiteral("ResvGuestNoFK")).AsString();
        // The message is put together before this, as its fields come from the open query. Both
        // paths close the query before showing a dialog.
        q.Close();
        MessageDlg(text, mtError, mbOK);
        return;
    }
    q.Close();
    if (MessageDlg(QStringLiteral("Newbooking id: ") + QString::number(number) + QStringLiteral("\r")
                       + QStringLiteral("was selected. Please confirm to continue."),
                   mtConfirmation, mbYes | mbNo)
        != mrYes)
        return;
    // The number goes into the edit only when the reservation form exists; otherwise
    // OnlineBookingRef alone carries it.
    if (FindFormOrNull(QStringLiteral("frmNewReservation")))
        SetFormEditText(QStringLiteral("frmNewReservation"), QStringLiteral("edtProviderRef"), QString::number(number));
    accept();
}

void TfrmOnline::btnDeleteBookingsClick()
{
    if (MessageDlg(QStringLiteral("        WARNING WARNING WARNING\rThe contents bookings file will be ERASED and CANNOT BE UNDONE!!\r"
                                  "It is recommended that you do this procedure OFFLINE.\r\r"
                                  "Please verify that ALL bookings have been processed in your system.\r"
                                  "if you wish to continue click Yes."),
                   mtConfirmation, mbYes | mbNo)
        != mrYes)
        return;
    if (!QFile::exists(mirrorPath()))
        return;
    QString error;
    // Only the lines of the last successful listing are removed. The reading that follows shows
    // what stayed, such as bookings that arrived in the meantime.
    if (!EraseMirrorLines(mirrorPath(), shown_, &error)) {
        MessageDlg(error, mtError, mbOK);
        return;
    }
    ReadBookings();
}

void TfrmOnline::btnPrintNBClick()
{
    TGridReport report;
    report.Titles = {QStringLiteral("ONLINE BOOKING TRANSACTIONS"), QString(), QString()};
    report.Columns = {{QStringLiteral("Booking Transactions"), 600}};
    // Prints from the grid instead of reading the file again, so the paper matches what is on
    // screen.
    for (int r = 0; r < ui->grdOnlineTrans->rowCount(); ++r) {
        const QTableWidgetItem* item = ui->grdOnlineTrans->item(r, 1);
        report.Rows << QStringList{item ? item->text() : QString()};
    }
    PreviewDocument(report, this, QStringLiteral("prdNBOnline"), QStringLiteral("Print Preview"));
}

void TfrmOnline::btnNBCloseClick()
{
    reject();
}
