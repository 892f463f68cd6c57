/*
 * Produces three printouts from the reservation editor: the confirmation, the registration card
 * and the room list. For the confirmation, ConfirmationInputFromEditor copies the editor's values
 * into a TConfirmationInput, LoadConfirmation adds what has to be read, and DrawConfirmation draws
 * from both that input and the Doc globals. ReportLineNo is the running line count that the room
 * table and the letter body share to decide on page breaks. The registration card follows the same
 * pattern with its own values, while the room list is a plain print of the grid.
 */
#include "ResvPrints.h"

#include "Canvas.h"
#include "CustomLetText.h"
#include "DocumentText.h"
#include "MessageService.h"
#include "ModalService.h"
#include "CanvasDocument.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "DataSource.h"
#include "DocumentFields.h"
#include "GlobalText.h"
#include "GridReport.h"
#include "Letterhead.h"
#include "MoneyEdit.h"
#include "Money.h"
#include "NewReservation.h"
#include "QuendleProclib.h"
#include "ReferenceData.h"
#include "DeskClock.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// The confirmation counts its lines: a page holds 60; the room table starts at 41, a continuation
// page's rows at 6, and the letter body gets 50 lines on a page of its own.
constexpr int kConfPageLines = 60;
// The first page therefore takes 20 rows, counts 41 to 60.
constexpr int kConfFirstRoomLine = 41;
// A continuation page takes 55 rows, counts 6 to 60.
constexpr int kConfContinuedLine = 6;
constexpr int kConfBodyPageLines = 50;

void confRoomHeader(TCanvas& c)
{
    c.SetFont("Arial", 10);
    c.SetBold(true);
    // Six stops for the six headers below; the rows in confRooms print their cells into the same
    // stops, so headers, stops and cells must change together.
    c.SetTabs({{0.75, 0.75, TCanvasAlign::Left},
               {1.75, 1.75, TCanvasAlign::Left},
               {3.75, 1.95, TCanvasAlign::Left},
               {5.75, 0.25, TCanvasAlign::Centre},
               {6.5, 0.5, TCanvasAlign::Centre},
               {6.8, 1.25, TCanvasAlign::Right}});
    for (const char* head : {"Room #", "Room Desc.", "Guest Name", "M/F", "Pers.", "Amount"})
        c.PrintTab(QString::fromLatin1(head));
    c.SetBold(false);
}

// Before each room or totals row: a full page goes on under a repeated header.
void confPageCheck(TCanvas& c)
{
    if (ReportLineNo <= kConfPageLines)
        return;
    c.NewPage();
    c.LineFeed(5);
    confRoomHeader(c);
    c.LineFeed();
    // The counter is set by hand to match the lines just fed for the margin and the header.
    ReportLineNo = kConfContinuedLine;
}

void confCompanyColumn(TCanvas& c)
{
    TCompanyBlock block;
    block.Heading = DocCompOwnerName;
    block.Rows = {{0.62, LblRegNo, DocCompRegNumber}, {0.74, QStringLiteral("VAT/Tax No.:"), DocCompTaxNumber},
                  {0.98, LblPhoneNo, DocCompPhone},   {1.10, LblMobileNo, DocCompMobile},
                  {1.22, LblFaxNo, DocCompFax},       {1.34, LblEMail, DocCompEMail},
                  {1.46, LblWebsite, DocCompWebsite}};
    DrawCompanyBlock(c, block);
}

void confResvColumn(TCanvas& c, const TConfirmationInput& in)
{
    c.SetFont("Arial", 9);
    c.SetBold(false);
    // The gap between 1.99 and 2.23 sets the date apart from the three numbers above it.
    const QVector<TCompanyRow> rows = {{1.75, LblResvId, DocResvNo},
                                       {1.87, LblGuestNo, DocGuestNo},
                                       {1.99, LblQuoteId, DocResvQuoteId},
                                       {2.23, QStringLiteral("Date:"), ShortDateText(in.Today)}};
    for (const TCompanyRow& row : rows) {
        c.TextAt(4.9, row.Y, row.Label);
        c.TextAt(5.75, row.Y, row.Value);
    }
    c.TextAt(4.9, 2.47, QStringLiteral("STREET ADDRESS:"));
    c.TextAt(4.9, 2.60, DocCompAdd1 + QLatin1Char(',') + DocCompAdd2);
    c.TextAt(4.9, 2.73, DocCompPostCode + QLatin1Char(' ') + DocCompCity);
    c.TextAt(4.9, 2.86, DocCompCounty + QLatin1Char(',') + DocCompCountry);
    c.TextAt(4.9, 3.09, QStringLiteral("GPS: ") + DocCompGPS);
    c.SetBold(true);
    c.TextAt(4.9, 3.48, QStringLiteral("STATUS: ") + DocResvStatus);
    c.SetBold(false);
}

void confGuestAddress(TCanvas& c)
{
    // The feed is relative to where the running line stands, so moving this call within confBody
    // can move the address.
    c.LineFeed(3);
    DrawAddressee(c, {DocGuestTitle + QLatin1Char(' ') + DocGuestFirstName + QLatin1Char(' ') + DocGuestSurname, DocAdd1, DocAdd2,
                      DocPostCode, DocCity, DocCounty, DocCountry});
}

void confTaxNumber(TCanvas& c, const TConfirmationInput& in)
{
    // False when the bill goes to neither the agent nor the guest; the label is then left out
    // together with the number.
    if (!in.ShowsTaxNumber)
        return;
    c.SetFont("Arial", 10);
    c.TextAt(0.75, 3.09, QStringLiteral("VAT/TAX: ") + in.TaxNumber);
}

// Draws the part of the first page above the room table. Its texts sit at fixed heights, the
// lowest period line at 5.5, which is where DrawConfirmation takes up the running line again.
void confBody(TCanvas& c, const TConfirmationInput& in)
{
    confResvColumn(c, in);
    confGuestAddress(c);
    confTaxNumber(c, in);
    // The band is filled before the title, so that the title lies on top of it.
    c.FillRect(0.25, 3.9, 8.2, 4.2, BgrColor(0xC0C0C0));
    c.SetFont("Arial", 11);
    c.SetBold(true);
    c.TextAt(2.75, 4.15, QStringLiteral("PRO FORMA INVOICE #  ") + DocResvNo);
    c.SetBold(false);
    c.SetFont("Arial", 10);
    c.TextAt(0.75, 4.7, in.Salutation + QLatin1Char(' ') + DocAddresseeName);
    c.TextAt(0.75, 4.94, QStringLiteral("We have pleasure in confirming the requested booking below."));
    c.TextAt(0.75, 10.7, QStringLiteral("E.&O.E"));
    c.SetBold(true);
    const QVector<std::pair<double, QString>> labels = {{0.75, LblArrivalDate}, {1.75, LblDepartureDate},
                                                        {3.0, LblTotalNights},  {4.1, LblAdults},
                                                        {4.8, LblChildren},     {5.7, LblTotalPersons}};
    for (const auto& [x, label] : labels)
        c.TextAt(x, 5.25, label);
    c.SetBold(false);
    // The short numbers start a little to the right of their labels, which sets them roughly under
    // the middle of the wording.
    const QVector<std::pair<double, QString>> values = {{0.75, in.ArrivalText}, {1.75, in.DepartureText},
                                                        {3.3, in.NightsText},   {4.2, in.AdultsText},
                                                        {5.0, in.ChildrenText}, {6.1, in.PersonsText}};
    for (const auto& [x, value] : values)
        c.TextAt(x, 5.5, value);
}

void confRooms(TCanvas& c, const TConfirmationInput& in)
{
    // Without rooms the totals, the deposit and the amount due are left out as well.
    if (in.Rooms.isEmpty())
        return;
    int persons = 0;
    double amount = 0;
    for (const TConfRoomRow& room : in.Rooms) {
        confPageCheck(c);
        const int roomPersons = room.Adults + room.Children;
        // Rates are per person and night: 3 nights with 2 adults at 500 and 1 child at 250 give 3
        // * 500 * 2 + 3 * 250 * 1 = 3750.
        const double roomAmount = in.Nights * room.AdultRate * room.Adults + in.Nights * room.ChildRate * room.Children;
        persons += roomPersons;
        amount += roomAmount;
        for (const QString& cell : {room.RoomNo, room.RoomDesc, room.GuestName, room.Gender.trimmed(),
                                    QString::number(roomPersons), MoneyText(roomAmount)})
            c.PrintTab(cell);
        c.LineFeed();
        ++ReportLineNo;
    }
    // Stays empty for a value other than "Y" or "N"; the totals label then carries neither the tax
    // wording nor the currency.
    QString taxRule;
    if (DocTaxInclusive == QLatin1String("Y"))
        taxRule = QStringLiteral("  [Incl. Tax] ") + RegCurrency;
    else if (DocTaxInclusive == QLatin1String("N"))
        taxRule = QStringLiteral("  [Excl. Tax] ") + RegCurrency;
    // The amount due is what the guest owes with tax: the editor's grand total less the deposit.
    const QVector<std::tuple<bool, QStringList>> totals = {
        {true, {QString::number(in.Rooms.size()), QString(), LblTotals + taxRule, QString(), QString::number(persons), MoneyText(amount)}},
        {false, {QString(), QString(), QStringLiteral("Deposit Paid"), QString(), QString(), MoneyText(-in.Deposit)}},
        {true, {QString(), QString(), QStringLiteral("Amount Due"), QString(), QString(), MoneyText(in.GrandTotal - in.Deposit)}},
        {false, {QString(), QString(), LblTax + QStringLiteral("  ") + in.TaxPercText, QString(), QString(), in.TaxTotalText}},
        {false, {}},
        {false, {QString(), QString(), LblForexTotal, QString(), QString(), in.ForexTotalText}},
        {false, {QString(), QString(), LblForexTax, QString(), QString(), in.ForexTaxText}}};
    // Totals rows pass the same page check as rooms, so they may continue on a new page under a
    // repeated header.
    for (const auto& [bold, cells] : totals) {
        confPageCheck(c);
        c.SetBold(bold);
        for (const QString& cell : cells)
            c.PrintTab(cell);
        c.SetBold(false);
        // The entry without cells is the gap before the foreign currency totals. It takes two
        // lines, so the seven entries add 8 to the count.
        const int lines = cells.isEmpty() ? 2 : 1;
        c.LineFeed(lines);
        ReportLineNo += lines;
    }
    c.LineFeed(4);
}

void confLetterBody(TCanvas& c, const QString& body)
{
    // Set before wrapping, so that the text is broken and printed in the same font.
    c.SetFont("Arial", 10);
    c.SetBold(false);
    const QStringList lines = c.WrapText(body, 0.75, 7.25);
    // Goes on from the count confRooms left: 9 rooms end at 41 + 9 + 8 = 58 and leave 2 lines, so
    // the letter starts on this page; 10 rooms leave 1 and it starts on a new one.
    int left = kConfPageLines - ReportLineNo;
    if (left <= 1) {
        c.NewPage();
        c.LineFeed(5);
        left = kConfBodyPageLines;
    }
    for (const QString& line : lines) {
        // Checked before each line, so no page is added after the last one. With 19 lines left, a
        // body of 70 lines takes 19, then 50, then 1.
        if (left <= 0) {
            c.NewPage();
            c.LineFeed(5);
            left = kConfBodyPageLines;
        }
        c.TextAt(0.75, c.Y(), line);
        c.LineFeed();
        --left;
    }
}

// The editor's controls by their names: its designer form is its own.
template <class T>
T* editor(const char* name)
{
    // The name must be that of a control of type T in the editor, and the editor must exist: the
    // callers use the result at once, and Q_ASSERT tests it only in builds where assertions are
    // active.
    T* control = frmNewReservation->findChild<T*>(QLatin1String(name));
    Q_ASSERT(control);
    return control;
}
// Gives the text exactly as displayed; editText is the variant for values that are compared or
// passed on as keys.
QString editorLineText(const char* name) { return editor<QLineEdit>(name)->text(); }
QString editText(const char* name) { return editorLineText(name).trimmed(); }
// The conversion to int cuts off decimals, so 2.9 would count as 2.
int editInt(const char* name) { return int(ParseRegionalNumber(editorLineText(name))); }
double editMoney(const char* name) { return editor<TMoneyEdit>(name)->Value(); }

} // namespace

void PrintConfirmationClick(QWidget* owner)
{
    // Only the arrival date and the guest number are tested at this point.
    if (editText("edtArriveDate").isEmpty() || editText("edtGuestNumber").isEmpty()) {
        MessageBox(owner,
                   QStringLiteral("The reservation is incomplete to print a confirmation letter.The departure and arrival dates "
                                  "and a room(s) must be allocated. "),
                   QStringLiteral("Reservation Incomplete"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Nothing is printed here: the confirmation is drawn by PrintReservationConfirmation, which
    // takes the salutation and the body from LetterSalu and LetterBody.
    ShowModal(frmCustomText);
}

TConfirmationInput ConfirmationInputFromEditor()
{
    // A copy of what the editor shows at this moment, including changes not yet saved, so the
    // later steps need not go back to its controls.
    TConfirmationInput in;
    in.GuestNo = editText("edtGuestNumber");
    // "A" bills the agent and "G" the guest; LoadConfirmation picks the tax number by this letter.
    in.BillAddressInd = editor<QCheckBox>("chkResSendBillToAgent")->isChecked() ? QStringLiteral("A") : QStringLiteral("G");
    in.AgentGuid = SelectedTaGuid;
    in.ForexId = SelectedForexId;
    in.ArrivalText = editText("edtArriveDate");
    in.DepartureText = editText("edtDepartDate");
    in.NightsText = editText("edtTotalNights");
    // The nights are kept twice: as text for the period line and as a number for the room amounts.
    in.Nights = editInt("edtTotalNights");
    in.AdultsText = editText("edtAdvAdult");
    in.ChildrenText = editText("edtadvChild");
    in.PersonsText = editText("edtPersons");
    in.Deposit = editMoney("edtDeposit");
    in.GrandTotal = editMoney("edtGrandTotal");
    in.TaxPercText = editor<QLabel>("lblTaxPerStr")->text();
    // Tax and foreign totals are taken over as displayed text and are not calculated again for the
    // print.
    in.TaxTotalText = editorLineText("edtTaxTotal");
    in.ForexTotalText = editorLineText("edtForexGrandTot");
    in.ForexTaxText = editorLineText("edtForexTaxTot");
    in.Salutation = LetterSalu;
    in.Body = LetterBody;
    // A grid without a source or data set gives an input without rooms, which confRooms accepts.
    if (TDataSource* source = editor<TDataGrid>("grdRoomAlloc")->DataSource(); source && source->DataSet()) {
        TCustomADODataSet& rows = *source->DataSet();
        auto value = [&](int row, const char* field) { return rows.Value(row, source->FieldColumn(QLatin1String(field))); };
        // The values are appended by position, so their order has to follow the fields of
        // TConfRoomRow.
        for (int r = 0; r < rows.RecordCount(); ++r)
            in.Rooms.append({value(r, "AllocRoomNo").toString().trimmed(), value(r, "RoomTypeDesc").toString().trimmed(),
                             value(r, "AllocGuestName").toString().trimmed(), value(r, "AllocGender").toString(),
                             value(r, "AllocNoAdults").toInt(), value(r, "AllocNoChild").toInt(),
                             value(r, "AllocRateAdult").toDouble(), value(r, "AllocRateChild").toDouble()});
    }
    return in;
}

// Changes its argument, filling in the tax number and whether it is shown. The reads take their
// keys from globals, so each key is set just before the read that needs it, and the first failure
// ends the load.
bool LoadConfirmation(TConfirmationInput& in)
{
    // No currency chosen means that there is nothing to read, which is not a failure.
    if (!in.ForexId.isEmpty()) {
        SelectedForexId = in.ForexId;
        if (!ReadCurrency())
            return false;
    }
    SelectedGuestNo = in.GuestNo;
    if (!ReadCompanyDetails() || !ReadGuestAddress() || !ReadReservationSummary())
        return false;
    in.ShowsTaxNumber = true;
    // The tax number belongs to whoever receives the bill. An empty indicator counts as the guest,
    // and an unknown one suppresses the number.
    if (in.BillAddressInd == QLatin1String("A")) {
        CurTaGuid = in.AgentGuid;
        if (!ReadTravAgent())
            return false;
        in.TaxNumber = CurTaVatNo;
    } else if (in.BillAddressInd.isEmpty() || in.BillAddressInd == QLatin1String("G")) {
        CurGuestNo = in.GuestNo;
        if (!ReadGuestDetails())
            return false;
        in.TaxNumber = CurGuestTaxNo;
    } else {
        in.ShowsTaxNumber = false;
    }
    return true;
}

void DrawConfirmation(TCanvas& c, const TConfirmationInput& in)
{
    const QString kind = DocLetterHeadInd.trimmed();
    // "L" prints the logo and "S" the name block, both with the company column. "P" leaves out the
    // heading but keeps the body, and for other kinds only the room table and the letter follow.
    if (kind == QLatin1String("L") || kind == QLatin1String("S")) {
        if (kind == QLatin1String("L")) {
            LoadPictureGalleryPath();
            DrawLogo(c, LoadGalleryBitmap(GalleryPath, DocLogoFileName));
        } else {
            DrawNameBlock(c, {DocCompName, DocCompAddressLine1, DocCompAddressLine2});
        }
        confCompanyColumn(c);
    }
    if (kind == QLatin1String("L") || kind == QLatin1String("S") || kind == QLatin1String("P"))
        confBody(c, in);
    // The running line goes on from the period values.
    c.SetY(5.5);
    c.LineFeed(2);
    confRoomHeader(c);
    c.LineFeed();
    // Set once per drawing, because the table starts at the same height whatever heading was
    // printed; a value left from an earlier drawing would break the pages wrongly.
    ReportLineNo = kConfFirstRoomLine;
    confRooms(c, in);
    confLetterBody(c, in.Body);
}

void PrintReservationConfirmation(QWidget* owner)
{
    TConfirmationInput in = ConfirmationInputFromEditor();
    if (!LoadConfirmation(in))
        return;
    TReportOptions options;
    options.SetupTitle = QStringLiteral("Print Options");
    options.FileName = editText("edtResNo") + QStringLiteral(".pdf");
    // The input is captured by reference, so it must outlive the drawing; here it lasts until
    // RunReport returns.
    RunReport(owner, options, [&in](TCanvas& c) { DrawConfirmation(c, in); });
}

// Builds the card's texts from the Doc globals, so ReadCompanyDetails has to run first. The number
// and the date are passed in.
TRegCardValues RegCardValues(const QString& resvNo, const QDate& today)
{
    TRegCardValues v;
    const QString kind = DocLetterHeadInd.trimmed();
    const bool full = kind == QLatin1String("S") || kind == QLatin1String("L");
    // Kinds other than "S", "L" and "P" return empty values; the card is then drawn with its
    // title, labels and rules alone.
    if (!full && kind != QLatin1String("P"))
        return v;
    if (full) {
        v.CompName = DocCompName;
        v.OwnerName = DocCompOwnerName;
        v.RegNo = QStringLiteral("Reg. No.:  ") + DocCompRegNumber;
        v.Phone = QStringLiteral("Tel. No.:    ") + DocCompPhone;
        v.Mobile = QStringLiteral("Cell No.:    ") + DocCompMobile;
        v.Fax = QStringLiteral("Fax No.:    ") + DocCompFax;
        v.Website = QStringLiteral("Website:       ") + DocCompWebsite;
        v.EMail = QStringLiteral("E-Mail:        ") + DocCompEMail;
        v.TaxNo = QStringLiteral("Tax No.:   ") + DocCompTaxNumber;
        v.AddLine1 = DocCompAddressLine1;
        v.AddLine2 = DocCompAddressLine2;
    }
    v.RegDate = ShortDateText(today);
    // The room number is left to be written by hand: reservation 1024 gives "1024   Room #:
    // _______".
    v.RegRVNo = resvNo.trimmed() + QStringLiteral("   Room #: _______");
    return v;
}

void DrawRegistrationCard(TCanvas& c, const TRegCardValues& v)
{
    // The organisation as the other documents head it: name block left, details right.
    DrawNameBlock(c, {v.CompName, v.AddLine1, v.AddLine2});
    TCompanyBlock block;
    block.Heading = v.OwnerName;
    block.LabelX = block.ValueX = 4.9; // the values carry their own labels
    block.Rows = {{0.62, QString(), v.RegNo}, {0.74, QString(), v.TaxNo}, {0.98, QString(), v.Phone},
                  {1.10, QString(), v.Mobile}, {1.22, QString(), v.Fax}, {1.34, QString(), v.EMail},
                  {1.46, QString(), v.Website}};
    DrawCompanyBlock(c, block);
    // The grey band goes down first, as the title and the reservation number are printed over it.
    c.FillRect(0.25, 1.9, 8.0, 2.2, BgrColor(0xC0C0C0));
    c.SetFont("Arial", 14);
    c.SetBold(true);
    c.TextAt(0.75, 2.13, QStringLiteral("REGISTRATION CARD"));
    c.SetFont("Arial", 10);
    c.TextAt(4.9, 2.13, v.RegRVNo);
    c.SetBold(false);
    c.TextAt(0.75, 2.6, QStringLiteral("Date: ") + v.RegDate);
    // The empty entry after "Address:" draws a rule without a label, which serves as a second
    // address line.
    const QStringList fields = {"Title:", "First Name(s):", "Surname:", "Address:", "", "City:", "Postal Code:",
                                "Country:", "Nationality:", "ID / Passport No.:", "Telephone:", "E-Mail:",
                                "Company:", "Vehicle Reg. No.:", "Arrival Date:", "Departure Date:",
                                "Adults / Children:", "Payment Method:"};
    const QString rule(60, QLatin1Char('_'));
    // The 18 fields run from 3.1 down to 9.56 in steps of 0.38, and y ends at 9.94; another field
    // would push the clause and the signature line down by 0.38.
    double y = 3.1;
    for (const QString& label : fields) {
        c.TextAt(0.75, y, label);
        c.TextAt(2.6, y, rule);
        y += 0.38;
    }
    y += 0.2;
    c.SetFont("Arial", 9);
    // The clause is wrapped, and y moves by 0.16 for each resulting line, so the signature keeps
    // its distance however many lines there are.
    for (const QString& line : c.WrapText(QStringLiteral("I agree that I am personally liable for the account of my stay, "
                                                         "should the person, company or association named fail to pay it."),
                                          0.75, 7.75)) {
        c.TextAt(0.75, y, line);
        y += 0.16;
    }
    c.SetFont("Arial", 10);
    y += 0.5;
    c.TextAt(0.75, y, QStringLiteral("Guest Signature: ") + QString(40, QLatin1Char('_')));
    c.TextAt(5.2, y, QStringLiteral("Date: ") + QString(20, QLatin1Char('_')));
}

void PrintRegistrationCard(QWidget* owner)
{
    // Fills the globals that RegCardValues reads, so it must come first; if it fails, no print is
    // offered.
    if (!ReadCompanyDetails())
        return;
    const TRegCardValues values = RegCardValues(editorLineText("edtResNo"), DeskToday());
    TReportOptions options;
    options.FileName = QStringLiteral("RegCard.pdf");
    RunReport(owner, options, [&values](TCanvas& c) { DrawRegistrationCard(c, values); });
}

void PrintResvRoomList(QWidget* owner)
{
    // Two title lines for the grid print: the reservation with its period, then the quotation
    // number. The rows are those the editor's grid holds, not a new read.
    const QStringList titles = {editText("edtResNo") + QStringLiteral("  Guest Room Booking List - ") +
                                    QStringLiteral("Arrival: ") + editorLineText("edtArriveDate") +
                                    QStringLiteral(" Departure: ") + editorLineText("edtDepartDate"),
                                QStringLiteral("Quote ID: ") + editorLineText("edtQuoteId")};
    PrintGrid(*editor<TDataGrid>("grdRoomAlloc"), titles, owner, QStringLiteral("prnResvRoomList"));
}
