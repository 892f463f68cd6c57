#pragma once
#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>
#include "DeskClock.h"

class TCanvas;

// The invoice and statement of account on landscape paper: letterhead and company block, the
// addressee, the stay and payment details, the bank details, one row per bill line, the totals, the
// foreign-currency and balance rows and the signature. The invoice forms fill TInvoicePrintForm
// from their boxes and labels; the layout reads the company document fields itself.

struct TInvoicePrintForm {
    QStringList Address; // the name-and-address box, first six lines
    QString VatText;
    QString GuestNo, ResvNo, Duration, RoomNo, PayMethod, CardNo, CardType; // the card number already masked
    QString BillNo, Status;
    bool TaxInvoice = false;
    QDate Today = DeskToday();
    QString TaxInclusive; // "Y" or "N" names the price column
    QString Currency;     // the regional currency symbol
    // The rows under the lines: the form's Total Charges and its foreign-currency boxes, as shown.
    QString ServiceCharge, ForexName, ForexRate, ForexTax, ForexTotal;
    // Bill to the travel agent ("A"): the guest's name and address go under the signature.
    QString BillToInd;
    QString GuestName;
    QStringList GuestAddress; // three lines
    // A split invoice: no page footer, its title marked " SB", its own signature line, no agent block.
    bool Split = false;
};

struct TInvoicePrintLine {
    QDate Date;
    QString PosRef, Description;
    double Qty = 0, Price = 0, Amount = 0, TaxPerc = 0, TaxAmount = 0, Total = 0;
};

struct TInvoicePrintTotals {
    double ValueSpent = 0, TaxTotal = 0, Total = 0;
};

// The bill SelectedBillNo's lines, newest first, with its header sums. False when the read failed
// (the error has been shown); an empty list when the bill has no line.
bool ReadInvoicePrintLines(QVector<TInvoicePrintLine>& lines, TInvoicePrintTotals& totals);

// The picture gallery's folder, where the letterhead's logo file lies; empty when none is set.
QString InvoiceGalleryFolder();

// The silver title band from (left, top) to (right, top + 0.3) with, on the baseline textY, the
// title at titleX, today's date and the status at 7.0 and the page number at 9.75.
struct TInvoiceTitle {
    bool TaxInvoice = false;
    QString BillNo, Status;
    QDate Today;
};
void DrawInvoiceTitleBand(TCanvas& canvas, double left, double right, double top, double textY, double titleX, const TInvoiceTitle& title,
                          int page);
// The price column's heading by the tax rule; empty when the rule is neither "Y" nor "N".
QString InvoicePriceHeading(const QString& taxInclusive);

// Line counter of the page: the first page's rows run from 30 to 50, a continuation page's from 14.
constexpr int kInvoiceFirstRow = 30, kInvoiceContinuedRow = 14, kInvoiceLastRow = 50;

// What the reservation and the walk-in invoice share on paper: the letterhead (the logo, or the
// company's name as each draws it), the company block, the addressee, the page number and the
// continuation page, which repeats the letterhead, the title band and the column headings.
class TBillPrintLayout {
public:
    virtual ~TBillPrintLayout() = default;

protected:
    explicit TBillPrintLayout(TCanvas& canvas);

    // The letterhead kind "S": the company's name and address as text.
    virtual void companyName() = 0;
    virtual void titleBand(double bandTop, double textY) = 0;
    virtual void columnHeadings(bool firstPage) = 0;
    // The space under a continuation page's letterhead.
    virtual void continuationGap();

    // The logo or the company name, by the letterhead kind; whether one was drawn.
    bool letterhead();
    void companyBlock(double headingSize);
    // The first six lines of the name-and-address box, the name in bold.
    void addressee(const QStringList& address);
    // A line counted past the page's last row goes to a continuation page, counted from its first row.
    void keepRowOnPage(int& row);
    // A block of this many lines that would run below the lowest line goes to a continuation page.
    void keepLinesOnPage(int lines);
    void newPage();
    // The first page's title band and column headings under the details.
    void firstHeadings();
    // The bill's lines in the 9-point font, one a row from the first page's first row, each in the
    // columns from the first: the date, the point-of-sale reference when posRef, the service, the
    // quantity, price, amount, tax %, tax amount and total; then a blank line. The row counter of
    // the totals' row that follows, already kept on its page.
    int lineRows(const QVector<TInvoicePrintLine>& lines, bool posRef);

    TCanvas& c_;
    QImage logo_;
    int pageNo_ = 1;
};

// Draws the whole invoice onto canvas (a new one of landscape paper). The company fields are those
// ReadCompanyDetails filled; the logo comes from the picture gallery.
void DrawInvoice(TCanvas& canvas, const TInvoicePrintForm& form, const QVector<TInvoicePrintLine>& lines,
                 const TInvoicePrintTotals& totals);

// Landscape A4, inches.
constexpr double kInvoicePaperWidth = 11.69, kInvoicePaperHeight = 8.27;
