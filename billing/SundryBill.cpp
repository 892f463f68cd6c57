/*
 * Runs a sundry invoice, a bill without a reservation, from entering the buyer to payment,
 * cancellation and print. OpenNewSundryBill shows the buyer form and, once it is accepted, the
 * bill form, whose FormShow creates a bill from the buyer's widgets or reopens a stored one,
 * depending on CurrentView. Data passes to the dialogs and the database through shared globals
 * such as CurBillNo and SelectedBillNo, which must be set before they are used. The grid's footers
 * supply the sums, StoreSundryBillTotals writes them, and the status read back decides whether the
 * bill can still be edited.
 */
#include "SundryBill.h"
#include "ui_FinalizeBill.h"
#include "ui_SundryBill.h"
#include "ui_SundryGuest.h"

#include "BillAddItems.h"
#include "BillForms.h"
#include "BillHeaders.h"
#include "BillLines.h"
#include "BillPage.h"
#include "BillRemoveItems.h"
#include "CalcOrv.h"
#include "CanvasDocument.h"
#include "CardData.h"
#include "CodeLists.h"
#include "DataGrid.h"
#include "DataSet.h"
#include "DocumentFields.h"
#include "ExplorerViews.h"
#include "GlobalText.h"
#include "GridReport.h"
#include "InvoiceBooking.h"
#include "InvoicePrint.h"
#include "MessageService.h"
#include "ModalService.h"
#include "Money.h"
#include "MoneyEdit.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"
#include "Reservations.h"
#include "StatusLine.h"
#include "SundryPayment.h"
#include "SundryPrint.h"
#include "DeskClock.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cmath>

TFormSlot<TfrmSundryGuest> frmSundryGuest("frmSundryGuest");
TFormSlot<TfrmSundryBill> frmSundryBill("frmSundryBill");
TFormSlot<TfrmFinalizeBill> frmFinalizeBill("frmFinalizeBill");

using namespace BillForms;

namespace {

// The service type that marks a line of the bill as a payment.
const QString kPayment = QStringLiteral("Payment");
// 17520 hours / 24 = 730 days, two years of 365 days.
constexpr int kExpiryHours = 17520;

QDate defaultExpiry()
{
    // The product is formed in 64 bits, as addSecs takes a 64-bit count: 17520 * 3600 = 63072000
    // seconds.
    return DeskNow().addSecs(qint64(kExpiryHours) * 3600).date();
}

// The balance stored on billNo; false when it could not be read (the error has been shown).
bool storedBalance(const QString& billNo, double& balance)
{
    // Zero is also the result when the fetch succeeds without a row. SelectedBillNo stays set to
    // billNo afterwards.
    balance = 0;
    SelectedBillNo = billNo;
    if (!FetchBillHeader())
        return false;
    TCustomADODataSet& q = QnDataMod->BillHeaderQuery;
    if (!q.Eof())
        balance = q.FieldByName(QStringLiteral("BillTotal")).AsFloat();
    q.Close();
    return true;
}

} // namespace

// Stops at the first empty field, so the clerk gets one message at a time, with the box concerned
// passed along. The second address line, county and country are optional and are not tested;
// ShowSundryBillHeader leaves them out when empty.
bool CheckSundryBuyerAddress(const TSundryBuyerBoxes& b)
{
    if (b.Name->text().trimmed().isEmpty())
        return RefuseField(b.Owner, QStringLiteral("A name must be entered."), QStringLiteral("Name Error"), b.Name);
    if (b.Add1->text().trimmed().isEmpty())
        return RefuseField(b.Owner, QStringLiteral("An address must be entered."), QStringLiteral("Address Missing"), b.Add1);
    if (b.Town->text().trimmed().isEmpty())
        return RefuseField(b.Owner, MsgTownRequired, QStringLiteral("Town/City Missing"), b.Town);
    if (b.PostCode->text().trimmed().isEmpty())
        return RefuseField(b.Owner, MsgPostalCodeRequired, QStringLiteral("Postal Code Missing"), b.PostCode);
    return true;
}

// A payment method is required in every case. The card number is judged together with whether a
// card type was picked, and that rule lies in CheckCardFields.
bool CheckSundryBuyerPayment(const TSundryBuyerBoxes& b, const QString& card)
{
    const bool cardType = !b.CardType->text().trimmed().isEmpty();
    if (b.Method->text().trimmed().isEmpty())
        return RefuseField(b.Owner, MsgPayMethodNotSelected, QStringLiteral("Select a Payment Method"), b.MethodList);
    // The number comes as a parameter, apart from its box, so a caller can pass something other
    // than the box's text.
    return CheckCardFields(b.Owner, card, cardType, kCardFromSix, b.CardTypeList, b.CardBox);
}

// ---------------------------------------------------------------- the buyer

TfrmSundryGuest::TfrmSundryGuest(QWidget* parent) : TQnForm(parent), ui(std::make_unique<Ui::TfrmSundryGuest>())
{
    ui->setupUi(this);
    DigitsOnly(ui->edtSunGuestCreditCardNo);
    DigitsOnly(ui->edtSunCCV);

    // The edits show the descriptions; the keys that go on the bill are kept in methodId_ and
    // cardTypeId_.
    ConnectPickList(ui->cboSunPayMethod, ui->edtSunPayMethod, [this](const QString& key) { methodId_ = key; });
    ConnectPickList(ui->cboSunCardType, ui->edtSunCardType, [this](const QString& key) { cardTypeId_ = key; });
    connect(ui->btnSave, &QPushButton::clicked, this, &TfrmSundryGuest::btnSaveClick);
    connect(ui->btnReset, &QPushButton::clicked, this, &TfrmSundryGuest::btnResetClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Finished is emitted for accept and reject alike, so an open drop-down list is closed with
    // the form whichever way it ends.
    connect(this, &QDialog::finished, this, [this] {
        ui->cboSunPayMethod->hidePopup();
        ui->cboSunCardType->hidePopup();
    });
}

TfrmSundryGuest::~TfrmSundryGuest() = default;

// Starts every buyer from an empty form. This also wipes the previous buyer, so FillBillBuyer has
// to run before the form is shown again.
void TfrmSundryGuest::FormShow()
{
    for (QLineEdit* e : {ui->edtSunGuestName, ui->edtSunAdd1, ui->edtSunAdd2, ui->edtSunCity, ui->edtSunCounty, ui->edtSunCountry, ui->edtSunPostCode, ui->edtSunPayMethod,
                         ui->edtSunCardType, ui->edtSunComments})
        e->clear();
    ui->edtSunGuestCreditCardNo->setText(QStringLiteral("0"));
    ui->edtSunCCV->setText(QStringLiteral("0"));
    ui->dteSunExpDate->setDate(defaultExpiry());
    methodId_.clear();
    cardTypeId_.clear();
    // When the lists cannot be read they are emptied, so that entries from an earlier showing
    // cannot be picked.
    if (!BindSundryGuestLookups()) {
        ui->cboSunPayMethod->clear();
        ui->cboSunCardType->clear();
    }
    ui->edtSunGuestName->setFocus();
}

// Undoes the card choice alone; payment method, expiry date and address stay. The key is cleared
// along with the text, otherwise the bill would still get the old card type.
void TfrmSundryGuest::btnResetClick()
{
    ui->edtSunGuestCreditCardNo->setText(QStringLiteral("0"));
    ui->edtSunCardType->clear();
    ui->cboSunCardType->setCurrentIndex(-1);
    cardTypeId_.clear();
}

// Called by CreateSundryBill after this form has been accepted and closed: the widgets still hold
// the input. It fills just the buyer's part of the CurBill... buffer and the audit name;
// CreateSundryBill sets the rest. The CCV is not copied.
void TfrmSundryGuest::FillBillBuyer() const
{
    CurBillGuestName = ui->edtSunGuestName->text().trimmed();
    AuditGuestName = CurBillGuestName;
    CurBillAdd1 = ui->edtSunAdd1->text().trimmed();
    CurBillAdd2 = ui->edtSunAdd2->text().trimmed();
    CurBillTown = ui->edtSunCity->text().trimmed();
    CurBillPostCode = ui->edtSunPostCode->text().trimmed();
    CurBillCounty = ui->edtSunCounty->text().trimmed();
    CurBillCountry = ui->edtSunCountry->text().trimmed();
    CurBillPayComments = ui->edtSunComments->text().trimmed();
    CurBillPayMethod = methodId_;
    CurBillCardType = cardTypeId_;
    CurBillCardExpDate = ui->dteSunExpDate->date();
    CurBillCreditCardNo = ui->edtSunGuestCreditCardNo->text().trimmed();
}

// Writes nothing to the database. Accepting lets OpenNewSundryBill go on to the bill form, which
// inserts the bill; a refusal keeps this form open with its input.
void TfrmSundryGuest::btnSaveClick()
{
    const TSundryBuyerBoxes boxes{this, ui->edtSunGuestName, ui->edtSunAdd1, ui->edtSunCity, ui->edtSunPostCode, ui->edtSunPayMethod,
                                  ui->cboSunPayMethod, ui->edtSunCardType, ui->cboSunCardType, ui->edtSunGuestCreditCardNo};
    if (!CheckSundryBuyerAddress(boxes) || !CheckSundryBuyerPayment(boxes, ui->edtSunGuestCreditCardNo->text()))
        return;
    accept();
}

// ---------------------------------------------------------------- the invoice

TfrmSundryBill::TfrmSundryBill(QWidget* parent) : TQnForm(parent), ui(std::make_unique<Ui::TfrmSundryBill>())
{
    ui->setupUi(this);
    ui->grdSunBillLines->SetShowSelection(true);
    // The menu uses the same actions that setEditing switches, so its add and remove entries
    // follow the bill's status.
    auto* popCreateSunBill = new QMenu(this);
    popCreateSunBill->setObjectName(QStringLiteral("popCreateSunBill"));
    popCreateSunBill->addAction(ui->popAddSunItem);
    popCreateSunBill->addAction(ui->popRemoveSun);
    popCreateSunBill->addSeparator();
    popCreateSunBill->addAction(ui->popPrintSummary);
    ui->grdSunBillLines->SetPopupMenu(popCreateSunBill);
    ui->edtBal->SetDecimals(2);
    SetSundryBillColumns();

    connect(ui->btnAddItem, &QPushButton::clicked, this, &TfrmSundryBill::AddItemClick);
    connect(ui->popAddSunItem, &QAction::triggered, this, &TfrmSundryBill::AddItemClick);
    connect(ui->popRemoveSun, &QAction::triggered, this, &TfrmSundryBill::ReverseItemClick);
    connect(ui->btnPayment, &QPushButton::clicked, this, &TfrmSundryBill::PaymentClick);
    connect(ui->grdSunBillLines, &TDataGrid::CellRightClicked, this, &TfrmSundryBill::grdSunBillLinesRightClick);
    connect(ui->btnFinalize, &QPushButton::clicked, this, &TfrmSundryBill::btnFinalizeClick);
    connect(ui->btnCancelBill, &QPushButton::clicked, this, &TfrmSundryBill::btnCancelBillClick);
    connect(ui->btnPrint, &QPushButton::clicked, this, &TfrmSundryBill::btnPrintClick);
    // Reject ends in done(), which stores the sums before the form closes.
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->popPrintSummary, &QAction::triggered, this, [this] {
        PrintGrid(*ui->grdSunBillLines, {QStringLiteral("Sundry Bill Summary - ") + BillNo()}, this, QStringLiteral("prdPrintSunBillLines"));
    });
    connect(ui->btnSunCalc, &QPushButton::clicked, this, [] { ShowCalculator(); });
    LinkPolicy({ui->btnAddItem, ui->popAddSunItem});
}

TfrmSundryBill::~TfrmSundryBill() = default;

// The label is the form's own record of which bill it shows; the shared globals can be changed by
// other forms. It is empty when no bill was created, and callers test for that.
QString TfrmSundryBill::BillNo() const
{
    return ui->lblSunBillNoV->text().trimmed();
}

// Run again on refresh because the price heading depends on the tax flag: "Y" gives "Price
// [Incl.]", "N" gives "Price [Excl.]", anything else an empty heading. The line id and service
// type are columns too, since grdSunBillLinesRightClick reads them back from the clicked row.
void TfrmSundryBill::SetSundryBillColumns()
{
    ReadTaxInclusiveFlag(); // not read: the price heading names no rule
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto centre = Qt::AlignCenter;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    QString price;
    if (TaxInclusive == QLatin1String("Y"))
        price = QStringLiteral("Price [Incl.]");
    else if (TaxInclusive == QLatin1String("N"))
        price = QStringLiteral("Price [Excl.]");
    ui->grdSunBillLines->SetColumns({{QStringLiteral("BillLineDate"), QStringLiteral("Date"), left, 70},
                                 {QStringLiteral("BillLineServDesc"), QStringLiteral("Service Charges"), left, 220},
                                 {QStringLiteral("BillLineQty"), QStringLiteral("Qty."), centre, 30},
                                 {QStringLiteral("BillLineServPrice"), price, right, 80, 2},
                                 {kLineAmountField, QStringLiteral("Amount"), right, 0, 2},
                                 {QStringLiteral("BillLIneTaxPerc"), QStringLiteral("Tax %"), centre, 45, 2},
                                 {kLineTaxField, QStringLiteral("Tax Amount"), right, 80, 2},
                                 {kLineBalanceField, QStringLiteral("Balance"), right, 90, 2},
                                 {kLineIdField, QStringLiteral("ID")},
                                 {kLineServiceField, QStringLiteral("ServiceType")}});
    FinishBillLineColumns(ui->grdSunBillLines);
}

// Print, calculator and Close are left out, so a paid or cancelled bill can still be printed and
// closed.
void TfrmSundryBill::setEditing(bool on)
{
    for (QAction* a : {ui->popAddSunItem, ui->popRemoveSun})
        a->setEnabled(on);
    for (QPushButton* b : {ui->btnAddItem, ui->btnPayment, ui->btnFinalize, ui->btnCancelBill})
        b->setEnabled(on);
}

void TfrmSundryBill::EnableSundryBillEditing()
{
    setEditing(true);
}

void TfrmSundryBill::DisableSundryBillEditing()
{
    setEditing(false);
}

// The status handed over sets the buttons first; the branch for CurrentView then settles them. The
// selected line is forgotten, as it may belong to a bill shown before.
void TfrmSundryBill::FormShow()
{
    setEditing(SelectedSundryBillStatus.trimmed() == StatusOpen);
    ui->edtSunBillUserId->clear();
    SelBillLineId.clear();
    SelBillLineServType.clear();
    if (CurrentView == NavCreateSundryBill) {
        setWindowTitle(QStringLiteral("Tolvane Sundry Invoice"));
        ui->lblSunBillStatusV->clear();
        ui->lblCanReasonV->clear();
        EnableSundryBillEditing();
        CreateSundryBill();
    } else if (CurrentView == NavSundryBillAdmin) {
        ReopenSundryBill();
    }
}

// Inserts the bill and then shows it as read back from the database. The buyer's fields come from
// the buyer form. The others are set or cleared one by one, because the CurBill... buffer is
// shared and could carry values of another bill into this one.
void TfrmSundryBill::CreateSundryBill()
{
    // FillSundryBillBuffer
    frmSundryGuest->FillBillBuyer();
    CurBillGuestNo = QStringLiteral("SUNDRY");
    CurBillResvNo.clear();
    CurBillType = QStringLiteral("SUN");
    CurBillStatus = StatusOpen;
    CurBillCancRea.clear();
    CurBillCCV.clear();
    CurBillSplitFlag.clear();
    CurBillCrossRef.clear();
    CurBillRoomNo.clear();
    CurBillAccountNo.clear();
    InsertBill();
    // The typed number is not kept once it is stored.
    CurBillCreditCardNo.clear();
    // InsertBill reports its outcome through this flag. Without a number nothing can be posted, so
    // the label is emptied, which also keeps done() from storing sums.
    if (!BillCreatedOk) {
        ui->lblSunBillNoV->clear();
        DisableSundryBillEditing();
        ShowMessage(QStringLiteral("An unexpected internal error has occured.\rReason: The bill number cannot be displayed.\r"
                                   "Please close bill screen to reset it and use the\rSundry Bill Admin option to reopen it.\r"
                                   "Note: You will not be able to bill items."));
        // FormShow is still running here, so the closing is queued and takes place once control is
        // back in the event loop.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    SetSundryBillColumns();
    if (!ShowSundryBillHeader())
        DisableSundryBillEditing();
    LoadSundryBillLinesGrid();
    CalcSundryBillFooter();
}

// Works on the bill in SelectedBillNo. Header, lines and footer are loaded in the same order as
// for a new bill.
void TfrmSundryBill::ReopenSundryBill()
{
    SetSundryBillColumns();
    ShowSundryBillHeader(); // a header not read shows no status: nothing can be changed
    LoadSundryBillLinesGrid();
    CalcSundryBillFooter();
    // The status as stored decides, not the row the explorer showed.
    setEditing(ui->lblSunBillStatusV->text().trimmed() == StatusOpen);
}

// Reads the header into the CurBill... buffer and from there into the labels. Returns false when
// it could not be read; the status label is then empty, which the callers' comparison with
// StatusOpen treats as not open.
bool TfrmSundryBill::ShowSundryBillHeader()
{
    if (!ReadBillHeader()) {
        // The number it was read by stays (the form works by it); nothing it could not read is shown.
        ui->lblSunBillNoV->setText(SelectedBillNo.trimmed());
        for (QLabel* l : {ui->lblSunBillDateV, ui->lblSunBillStatusV, ui->lblSunCCNoV, ui->lblSunCommentsV, ui->lblCanReasonV,
                          ui->lblSunPayMethodV, ui->lblSunCCTypeV, ui->lblSunExpDateV})
            l->clear();
        ui->memSunNameAddress->clear();
        return false;
    }
    ui->lblSunBillNoV->setText(CurBillNo);
    ui->lblSunBillDateV->setText(CurBillDate);
    ui->lblSunBillStatusV->setText(CurBillStatus);
    ui->lblSunCCNoV->setText(MaskedCardFromStorage(CurBillCreditCardNo));
    ui->lblSunCommentsV->setText(CurBillPayComments);
    ui->lblCanReasonV->setText(CurBillCancRea);
    // The name must stay on the first line, as ChangeSundryBillStatus takes it from there. A buyer
    // without second address line and county gives four lines: name, address, post code with town,
    // country.
    QStringList lines{CurBillGuestName, CurBillAdd1};
    if (!CurBillAdd2.isEmpty())
        lines << CurBillAdd2;
    lines << CurBillPostCode + QLatin1Char(' ') + CurBillTown;
    if (!CurBillCounty.isEmpty())
        lines << CurBillCounty;
    if (!CurBillCountry.isEmpty())
        lines << CurBillCountry;
    ui->memSunNameAddress->setPlainText(lines.join(QLatin1Char('\n')));
    ui->lblSunPayMethodV->clear();
    // FetchPayMethodDesc looks up by this global, so it is set first; a bill without a method
    // leaves the label empty.
    SelectedPayMethodId = CurBillPayMethod;
    if (!SelectedPayMethodId.isEmpty() && FetchPayMethodDesc()) {
        TCustomADODataSet& q = QnDataMod->PayMQuery;
        if (!q.Eof())
            ui->lblSunPayMethodV->setText(q.FieldByName(QStringLiteral("PayMethodDesc")).AsString().trimmed());
        q.Close();
    }
    ui->lblSunCCTypeV->clear();
    ui->lblSunExpDateV->clear();
    SelectedCardTypeId = CurBillCardType;
    if (!SelectedCardTypeId.isEmpty() && FetchCardTypeDesc()) {
        TCustomADODataSet& c = QnDataMod->CreditCardQuery;
        if (!c.Eof())
            ui->lblSunCCTypeV->setText(c.FieldByName(QStringLiteral("CardTypeDesc")).AsString().trimmed());
        c.Close();
        // The expiry is shown only beside a card type, since the buyer form gives a date to every
        // bill, even one paid without a card.
        ui->lblSunExpDateV->setText(CurBillCardExpDate.toString(QStringLiteral("MM/yyyy")));
    }
    return true;
}

// Points SelectedBillNo back to this bill before loading, as that global is shared.
// CalcSundryBillFooter has to follow, or the balance box keeps the old sum.
void TfrmSundryBill::RefreshSundryBillLines()
{
    SelectedBillNo = BillNo();
    SetSundryBillColumns(); // the price heading follows the tax rule as the print reads it
    LoadSundryBillLinesGrid();
}

void TfrmSundryBill::CalcSundryBillFooter()
{
    // The footers must be worked out anew before the balance is read from them.
    ui->grdSunBillLines->RecalcFooters();
    ui->edtBal->SetValue(ui->grdSunBillLines->FooterValue(kLineBalanceField));
}

// Takes the footers as last calculated and puts them into the globals; it writes nothing to the
// database.
void TfrmSundryBill::SumSundryBillGrid()
{
    BillTaxTotalSum = ui->grdSunBillLines->FooterValue(kLineTaxField);
    BillTotalSum = ui->grdSunBillLines->FooterValue(kLineBalanceField);
    BillValueSpentSum = ui->grdSunBillLines->FooterValue(kLineAmountField);
}

// Called before finalizing, before printing and on closing.
void TfrmSundryBill::StoreSundryBillTotals()
{
    SumSundryBillGrid();
    // With an empty grid the footers say nothing about the bill, so the stored sums are left alone
    // rather than overwritten.
    if (ui->grdSunBillLines->RowCount() == 0 || BillNo().isEmpty())
        return;
    // The sums stored are those of the lines in the database, which the grid shows.
    CurBillNo = BillNo();
    UpdateBillTotals();
}

// The first step of each action that changes the bill: add, reverse, pay, finalize and cancel.
// Printing does not ask for it.
bool TfrmSundryBill::CheckSundryUserId()
{
    return CheckClerk(ui->edtSunBillUserId);
}

void TfrmSundryBill::AddItemClick()
{
    if (!CheckSundryUserId())
        return;
    CurBillNo = BillNo();
    // The tag tells the shared dialog that it was called from a sundry bill. It is cleared after
    // the dialog closes, so it does not mark a later call from elsewhere.
    BillCallerTag = QStringLiteral("SUNDRY");
    // The callback reloads this form's lines and balance after a posting. It is set anew before
    // each showing because it is bound to this form.
    frmBillAddItems->AfterPost = [this] {
        RefreshSundryBillLines();
        CalcSundryBillFooter();
    };
    ShowModal(frmBillAddItems);
    BillCallerTag.clear();
}

void TfrmSundryBill::ReverseItemClick()
{
    if (!CheckSundryUserId())
        return;
    // The line comes from the last right click on the grid; a click outside the lines leaves it
    // empty and ends here.
    if (SelBillLineId.isEmpty()) {
        MessageDlg(QStringLiteral("No Bill Line was selected for removal."), mtInformation, mbOK);
        return;
    }
    CurBillNo = BillNo();
    BillCallerTag = QStringLiteral("SUNDRY");
    frmBillRemoveItems->AfterPost = [this] {
        RefreshSundryBillLines();
        CalcSundryBillFooter();
    };
    ShowModal(frmBillRemoveItems);
    BillCallerTag.clear();
}

void TfrmSundryBill::PaymentClick()
{
    if (!CheckSundryUserId())
        return;
    CurBillNo = BillNo();
    ShowModal(frmSundryPayment);
    // Refreshed whatever the dialog's result, so the grid shows what is stored.
    RefreshSundryBillLines();
    CalcSundryBillFooter();
}

// Remembers the clicked line for ReverseItemClick. The old selection is dropped first, so a click
// on a heading or below the last line leaves nothing selected.
void TfrmSundryBill::grdSunBillLinesRightClick(int column, int row)
{
    SelBillLineId.clear();
    SelBillLineServType.clear();
    if (column < 1 || row < 1 || row > ui->grdSunBillLines->RowCount())
        return;
    SelBillLineId = ui->grdSunBillLines->FieldValue(kLineIdField, row).toString().trimmed();
    SelBillLineServType = ui->grdSunBillLines->FieldValue(kLineServiceField, row).toString().trimmed();
    // Rows are counted from 1 here and from 0 by selectRow: a click on row 3 selects index 2.
    ui->grdSunBillLines->selectRow(row - 1);
    // The hint is limited to open bills, because on others the remove action is disabled anyway.
    if (SelBillLineServType == kPayment && ui->lblSunBillStatusV->text().trimmed() == StatusOpen)
        MessageDlg(QStringLiteral("Use the Apply Sundry Payment function to reverse this payment.\rSee Sundry Payment option."), mtInformation,
                   mbOK);
}

// Marks the bill as paid, which needs a balance of zero. The sums from the grid are stored and
// then read back, so the decision rests on what the database holds. If the clerk answers No at the
// end, the sums stay stored and the status is unchanged.
void TfrmSundryBill::btnFinalizeClick()
{
    if (!CheckSundryUserId())
        return;
    StoreSundryBillTotals();
    double stored = 0;
    if (!storedBalance(BillNo(), stored))
        return;
    // Compared in cents rather than as doubles. A stored balance of 12.50 is put in the balance
    // box and refused; 0.00 goes on to the question.
    if (MoneyCents(stored) != 0) {
        ui->edtBal->SetValue(stored);
        MessageBox(this, BalanceOpenText(stored),
                   QStringLiteral("Balance owing"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (MessageDlg(MsgConfirmBillPaid, mtWarning, mbYes | mbNo) != mrYes)
        return;
    SundryBillNewStatus = StatusPaid;
    ChangeSundryBillStatus(QString());
}

// Refuses while payments remain on the bill, then asks for a reason in TfrmFinalizeBill. The
// status changes only through the callback set below, so closing that dialog leaves the bill as it
// is.
void TfrmSundryBill::btnCancelBillClick()
{
    if (!CheckSundryUserId())
        return;
    SumSundryBillGrid();
    // Money on the bill must be taken back first.
    double paid = 0;
    // A failed read ends the cancellation, since payments could then go unnoticed.
    if (!StoredBillPaymentNet(BillNo(), paid))
        return;
    if (MoneyCents(paid) != 0) {
        MessageDlg(PaymentsOnBillText(), mtError, mbOK);
        return;
    }
    double stored = 0;
    if (!storedBalance(BillNo(), stored))
        return;
    // A zero balance brings this extra question; any other goes straight to the reason. The final
    // confirmation in btnOKClick comes in both cases.
    if (MoneyCents(stored) == 0
        && MessageDlg(QStringLiteral("The bill total is already 0, do you still want to cancel the bill?"), mtInformation, mbYes | mbNo) != mrYes)
        return;
    // Set before the dialog is shown, since btnOKClick calls it while the dialog is still open.
    frmFinalizeBill->Finalize = [this](const QString& reason) {
        SundryBillNewStatus = StatusCancelled;
        ChangeSundryBillStatus(reason);
    };
    ShowModal(frmFinalizeBill);
}

// Expects SundryBillNewStatus to be set by the caller. StatusCancelled stores the reason; any
// other value is handled as paid and clears it, so no reason from an earlier bill is stored.
void TfrmSundryBill::ChangeSundryBillStatus(const QString& reason)
{
    // PrepareSundryBillStatusChange: the finaliser stores the sums from the lines itself.
    CurBillNo = BillNo();
    SumSundryBillGrid();
    // The first line of the address box is the buyer's name, as ShowSundryBillHeader put it there.
    AuditGuestName = ui->memSunNameAddress->toPlainText().section(QLatin1Char('\n'), 0, 0).trimmed();
    if (SundryBillNewStatus == StatusCancelled) {
        CurBillCancRea = reason.trimmed();
        AuditTxnDesc = QStringLiteral("Sundry Bill Cancelled");
    } else {
        CurBillCancRea.clear();
        AuditTxnDesc = QStringLiteral("Sundry Bill Paid");
    }
    CurBillStatus = SundryBillNewStatus;
    UpdateBillStatus();
    // ShowSundryBillStatus: what was stored, whatever was intended.
    SelectedBillNo = BillNo();
    ShowSundryBillHeader();
    // If the stored status is still open, the buttons stay usable; paid, cancelled or unreadable
    // switches them off.
    setEditing(ui->lblSunBillStatusV->text().trimmed() == StatusOpen);
}

// Copies what the form shows into a plain struct, so the drawing code needs no widgets.
// TaxInclusive and RegCurrency are taken as they stand, so btnPrintClick reads the settings before
// calling this.
TSundryPrintForm TfrmSundryBill::SundryPrintForm() const
{
    TSundryPrintForm f;
    f.Address = ui->memSunNameAddress->toPlainText().split(QLatin1Char('\n'));
    f.GuestNo = ui->lblGuestNumberV->text();
    f.PayMethod = ui->lblSunPayMethodV->text();
    f.CardNo = ui->lblSunCCNoV->text(); // masked as shown
    f.CardType = ui->lblSunCCTypeV->text();
    f.Comments = ui->lblSunCommentsV->text();
    f.BillNo = BillNo();
    f.Status = ui->lblSunBillStatusV->text();
    f.TaxInvoice = ui->chkSundryBillTaxInvoice->isChecked();
    f.TaxInclusive = TaxInclusive.trimmed();
    f.Currency = RegCurrency;
    return f;
}

void TfrmSundryBill::btnPrintClick()
{
    if (BillNo().isEmpty())
        return; // no bill was created
    if (!ReadCompanyDetails() || !ReadTaxInclusiveFlag())
        return;
    ReadRegionalSettings();
    // The stored sums follow the lines before they are printed beside them; lines that cannot be
    // read print nothing.
    StoreSundryBillTotals();
    // The lines to print are read from the database by this number, not taken from the grid.
    SelectedBillNo = BillNo();
    QVector<TInvoicePrintLine> lines;
    TInvoicePrintTotals totals;
    if (!ReadInvoicePrintLines(lines, totals))
        return;
    const TSundryPrintForm form = SundryPrintForm();
    TReportOptions options;
    options.Paper = QSizeF(kInvoicePaperWidth, kInvoicePaperHeight);
    options.FileName = QStringLiteral("Sundry Invoice ") + form.BillNo + QStringLiteral(".pdf");
    // The lambda holds references to form, lines and totals, so these locals must live until
    // RunReport has finished drawing.
    RunReport(this, options, [&](TCanvas& c) { DrawSundryInvoice(c, form, lines, totals); });
}

// Accept, reject and closing the window all pass through here. The sums are stored while the grid
// still holds the lines, and the main grid is refreshed after that so it can show them.
void TfrmSundryBill::done(int result)
{
    StoreSundryBillTotals();
    RefreshMainGrid();
    QDialog::done(result);
}

// ---------------------------------------------------------------- the cancellation reason

TfrmFinalizeBill::TfrmFinalizeBill(QWidget* parent) : TQnForm(parent), ui(std::make_unique<Ui::TfrmFinalizeBill>())
{
    ui->setupUi(this);
    connect(ui->btnOK, &QPushButton::clicked, this, &TfrmFinalizeBill::btnOKClick);
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmFinalizeBill::~TfrmFinalizeBill() = default;

void TfrmFinalizeBill::FormShow()
{
    ui->edtCancelledReason->clear();
    ui->edtCancelledReason->setFocus();
}

// Yes runs the callback, which changes the bill's status, and then closes the dialog. No closes it
// too, with the bill unchanged; only a missing reason keeps it open. The callback is tested first,
// as it may not have been set.
void TfrmFinalizeBill::btnOKClick()
{
    // A reason of blanks says nothing: refused like an empty one.
    const QString reason = ui->edtCancelledReason->text().trimmed();
    if (reason.isEmpty()) {
        MessageBox(this, QStringLiteral("A cancellation reason must be entered."), QStringLiteral("Reason missing"), MB_OK | MB_ICONERROR);
        ui->edtCancelledReason->setFocus();
        return;
    }
    if (MessageDlg(MsgConfirmBillCancel, mtWarning, mbYes | mbNo) == mrYes && Finalize)
        Finalize(reason);
    accept();
}

// ---------------------------------------------------------------- openers

void OpenNewSundryBill()
{
    // Set before the bill form is shown, since its FormShow chooses between creating and reopening
    // by this value.
    CurrentView = NavCreateSundryBill;
    // Leaving the buyer form without saving ends here, before any bill has been inserted.
    if (ShowModal(frmSundryGuest) != mrOk)
        return;
    SelectedSundryBillStatus = StatusOpen;
    ShowModal(frmSundryBill);
}

// The caller selects the bill and its status beforehand and has CurrentView at NavSundryBillAdmin,
// otherwise FormShow does not reopen the bill. The title is set here because FormShow sets one
// only for new bills.
void OpenSundryBillFromAdmin()
{
    frmSundryBill->setWindowTitle(QStringLiteral("Change Sundry Bill"));
    ShowModal(frmSundryBill);
}
