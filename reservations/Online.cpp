#include "Online.h"

#include "FormLookup.h"

#include "ui_Online.h"

#include "GlobalText.h"
#include "GridReport.h"
#include "MessageService.h"
#include "QuendlesDataMod.h"
#include "Reservations.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QKeyEvent>
#include <QSaveFile>
#include <QShowEvent>
#include <QStringDecoder>

TFormSlot<TfrmOnline> frmOnline("frmOnline");
QString OnlineMirrorPath;

namespace {
QString mirrorPath()
{
    return OnlineMirrorPath.isEmpty() ? DefaultOnlineMirrorPath() : OnlineMirrorPath;
}
} // namespace

QString DefaultOnlineMirrorPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/NightsbridgeMirror/newbookingsmirror.txt");
}

bool ReadMirrorLines(const QString& path, QByteArrayList& lines, QString* error)
{
    lines.clear();
    QFile f(path);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, f.errorString());
        return false;
    }
    const QByteArray all = f.readAll();
    if (all.isEmpty())
        return true;
    lines = all.split('\n');
    if (all.endsWith('\n'))
        lines.removeLast();
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return true;
}

QString MirrorLineText(const QByteArray& line)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(line);
    return utf8.hasError() ? QString::fromLatin1(line) : text;
}

QString MirrorRowText(const QString& lineText)
{
    QString row = lineText;
    return row.replace(QLatin1Char('|'), QLatin1String("   |   "));
}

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
    const QByteArray all = current.readAll();
    current.close();
    // Each shown line goes once; what the outside process wrote since stays, in its order.
    QHash<QByteArray, int> toGo;
    for (const QByteArray& line : shown)
        ++toGo[line];
    QByteArrayList lines = all.split('\n');
    const bool lastEnded = all.endsWith('\n');
    if (lastEnded)
        lines.removeLast();
    QByteArray kept;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray bare = lines[i];
        if (bare.endsWith('\r'))
            bare.chop(1);
        const bool complete = i + 1 < lines.size() || lastEnded; // a line still being written is not one shown
        if (complete && toGo.value(bare) > 0) {
            --toGo[bare];
            continue;
        }
        kept += lines[i];
        if (i + 1 < lines.size() || lastEnded)
            kept += '\n';
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("%1: %2").arg(path, f.errorString()));
    f.write(kept);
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
    connect(ui->grdOnlineTrans, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int column) { grdOnlineTransDblClickCell(column, row + 1); });
}

TfrmOnline::~TfrmOnline()
{
    if (frmOnline == this)
        frmOnline = nullptr;
    delete ui;
}

bool TfrmOnline::eventFilter(QObject* watched, QEvent* event)
{
    // Enter on a row picks it, as a double click does.
    if (watched == ui->grdOnlineTrans && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const int row = ui->grdOnlineTrans->currentRow();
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
    QString error;
    if (!ReadMirrorLines(mirrorPath(), lines, &error)) {
        MessageDlg(error, mtError, mbOK);
        return;
    }
    shown_ = lines;
    grid->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r)
        grid->setItem(r, 1, new QTableWidgetItem(MirrorRowText(MirrorLineText(lines[r]))));
}

void TfrmOnline::grdOnlineTransDblClickCell(int column, int row)
{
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
    OnlineBookingRef = number;
    if (!FetchReservationByOnlineRef())
        return; // told already; nothing is handed over unchecked
    TADOQuery& q = QnDataMod->ResvQuery;
    if (q.RecordCount() > 0) {
        const QString text = QStringLiteral("There Online Booking Id ") + QString::number(number) + QStringLiteral(" \r")
                             + QStringLiteral("has already been procesed.\r") + QStringLiteral("ResvNo:  ")
                             + q.FieldByName(QStringLiteral("ResvNo")).AsString() + QStringLiteral(" ") + QStringLiteral("\r")
                             + QStringLiteral("GuestNo: ") + q.FieldByName(QStringLiteral("ResvGuestNoFK")).AsString();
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
