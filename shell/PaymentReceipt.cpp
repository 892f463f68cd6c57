/*
 * Produces a one-page payment receipt in two stages: the payment named by SelectedPayNo is read
 * into the shared Doc fields, then those fields are drawn on a canvas. PrintPaymentReceiptClick
 * runs both stages and starts the report only when the reading succeeded. The payment's
 * PayAllocRef decides which readers fill the fields. The drawing checks nothing itself and shows
 * whatever the globals hold, so the reading must come first.
 */
#include "PaymentReceipt.h"

#include "CanvasDocument.h"
#include "CardCipher.h"
#include "DataSet.h"
#include "DocumentFields.h"
#include "DocumentText.h"
#include "GlobalText.h"
#include "Letterhead.h"
#include "MessageService.h"
#include "Payments.h"
#include "QuendlesDataMod.h"
#include "ReferenceData.h"
#include "StatusWords.h"
#include "DeskClock.h"

#include <QDate>
#include <QLocale>

namespace {

const QString kArial = QStringLiteral("Arial");

QString galleryFolder()
{
    // The folder part of the stored path, up to its last separator.
    QString path = GalleryPath.trimmed();
    // The later of the two separators wins, so either style of path works: "C:\pics\logo.bmp"
    // gives "C:\pics\". With neither, both searches give -1 and the folder is empty.
    const int cut = qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return cut < 0 ? QString() : path.left(cut + 1);
}

void drawLetterhead(TCanvas& c)
{
    TLetterhead head;
    head.Kind = DocLetterHeadInd;
    // Only this kind needs a picture. The path is loaded first because galleryFolder cuts it out
    // of the global GalleryPath.
    if (head.Kind.trimmed() == QLatin1String("L")) {
        LoadPictureGalleryPath();
        head.Logo = LoadGalleryBitmap(galleryFolder(), DocLogoFileName);
    }
    head.NameBlock = TNameBlock{DocCompName, DocCompAddressLine1, DocCompAddressLine2};
    head.Company.Heading = DocCompName;
    head.Company.HeadingSize = 9;
    head.Company.Size = 8;
    head.Company.ValueX = 5.5;
    // Each row is its height on the page, its label and its value. The rows step by 0.12, with one
    // step left out between the tax and phone numbers.
    head.Company.Rows = {{0.62, LblRegNo, DocCompRegNumber},    {0.74, LblTaxNo, DocCompTaxNumber}, {0.98, LblPhoneNo, DocCompPhone},
                         {1.10, LblMobileNo, DocCompMobile},    {1.22, LblFaxNo, DocCompFax},       {1.34, LblEMail, DocCompEMail},
                         {1.46, LblWebsite, DocCompWebsite}};
    DrawLetterhead(c, head);
}

void drawPaymentDetails(TCanvas& c)
{
    c.SetFont(kArial, 9);
    c.SetBold(false);
    // The labels are references to globals, but the value is held by copy because the masked card
    // number is a temporary.
    const struct {
        double y;
        const QString& label;
        QString value;
    } rows[] = {{2.06, LblGuestNo, DocGuestNo},
                {2.18, LblResvId, DocResvNo},
                {2.42, LblPayMethod, DocPayMethodDesc},
                {2.54, LblCardType, DocCardTypeDesc},
                {2.66, LblCardNo, MaskCardNumber(DocCardNo)},
                {2.78, LblComments, DocPayComments}};
    for (const auto& r : rows) {
        c.TextAt(4.9, r.y, r.label);
        c.TextAt(5.75, r.y, r.value);
    }
}

} // namespace

bool LoadPaymentReceipt()
{
    // Cleared before anything can fail, so a refused payment does not leave the kind of the
    // previous one behind.
    SelectedPayAllocRef.clear();
    if (!FetchPaymentStatus())
        return false;
    // FetchPaymentStatus leaves its row in this query; the kind is copied out before Close, after
    // which the fields can no longer be read.
    TCustomADODataSet& q = QnDataMod->PaymentQuery;
    const bool found = q.RecordCount() > 0;
    const QString kind = found ? q.FieldByName(QStringLiteral("PayAllocRef")).AsString().trimmed() : QString();
    q.Close();
    // Without its own row the receipt would show whatever the last document left in the fields.
    if (!found) {
        MessageDlg(QStringLiteral("Payment not found."), mtWarning, mbOK);
        return false;
    }
    if (kind != kPayForResvBill && kind != kPayForSundryBill) {
        MessageDlg(QStringLiteral("Payment ") + SelectedPayNo.trimmed() +
                       QStringLiteral(" is neither a reservation nor a sundry payment: no receipt can be printed."),
                   mtWarning, mbOK);
        return false;
    }
    SelectedPayAllocRef = kind;
    // Both are drawn for either kind of payment, so a number left by an earlier document must go
    // before the readers run.
    DocGuestNo.clear();
    DocResvNo.clear();
    // A read that failed has said so: the receipt is not printed with its fields empty.
    if (!ReadCompanyDetails())
        return false;
    // The readers run left to right and stop at the first that fails, so a false result can leave
    // some fields already filled.
    if (kind == kPayForResvBill)
        return ReadGuestAddress() && ReadReservationSummary() && ReadPaymentDetails();
    return ReadPaymentBillLine() && ReadBillHeaderDetails();
}

void DrawPaymentReceipt(TCanvas& c)
{
    drawLetterhead(c);
    DrawAddressee(c, {DocAddresseeName, DocAdd1, DocAdd2, DocPostCode, DocCity, DocCounty, DocCountry});
    drawPaymentDetails(c);

    c.SetFont(kArial, 10);
    c.SetBold(true);
    c.TextAt(0.75, 3.75, QStringLiteral("PAYMENT RECEIPT: "));
    c.SetBold(false);
    // Number and date are one text parted by 50 blanks, so the date moves right as the payment
    // number gets longer.
    c.TextAt(2.2, 3.75, SelectedPayNo + QString(50, QLatin1Char(' ')) + ShortDateText(DeskToday()));
    c.TextAt(0.75, 3.78, QString(93, QLatin1Char('_')));
    c.TextAt(1.0, 4.25, QStringLiteral("Received from ") + DocAddresseeName + QStringLiteral(" ") + QStringLiteral("the amount of  ") + DocAmountText +
                            QStringLiteral("."));
    c.TextAt(1.0, 4.85, QStringLiteral("Amount in words") + QStringLiteral("  ") + QString(125, QLatin1Char('.')));
    c.SetBold(true);
    c.TextAt(1.0, 5.3, QStringLiteral("Purpose:"));
    c.SetBold(false);
    c.TextAt(1.5, 5.65, QStringLiteral("Deposit  ....."));
    c.TextAt(1.5, 6.05, QStringLiteral("Account  ....."));
    c.TextAt(1.5, 6.4, QStringLiteral("Other") + QStringLiteral("  ") + QString(36, QLatin1Char('.')));
    c.TextAt(0.75, 7.25, QStringLiteral("Thank you for this payment."));
    c.TextAt(0.75, 7.85, QStringLiteral("Signature") + QStringLiteral("  ") + QString(76, QLatin1Char('.')));
}

bool PrintPaymentReceiptClick(QWidget* owner)
{
    // The pop-up item makes the same test before calling; this one covers a caller that does not.
    if (SelectedPayNo.trimmed().isEmpty()) {
        MessageDlg(QStringLiteral("Select a payment line for which a receipt must be printed."), mtInformation, mbOK);
        return false;
    }
    if (!LoadPaymentReceipt())
        return false;
    TReportOptions options;
    options.FileName = QStringLiteral("PaymentReceipt.pdf");
    options.JobTitle = QStringLiteral("ReportPrinter Report"); // the receipt's printer, not the report system's
    // The drawing reads the Doc fields when RunReport calls it, so nothing may load another
    // document into them before RunReport returns.
    return RunReport(owner, options, [](TCanvas& c) { DrawPaymentReceipt(c); });
}
