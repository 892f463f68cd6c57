/*
 * Lists closed quotations from a chosen date and hands one on by double-click. QuotePickForResv
 * decides what a pick means: when true, just the number is kept for the reservation editor; when
 * false, the quotation is read and its client is written into the guest form. The free functions
 * at the end set the mode globals before showing a form, since the forms take no arguments.
 */
#include "ClosedQuotes.h"
#include "ui_ClosedQuotes.h"

#include "DocumentFields.h"
#include "ExplorerViews.h"
#include "FormLookup.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "ModalService.h"
#include "Quote.h"
#include "Quotes.h"
#include "DeskClock.h"
#include "Regional.h"

#include <QShowEvent>

TFormSlot<TfrmClosedQuotes> frmClosedQuotes("frmClosedQuotes");

TfrmClosedQuotes::TfrmClosedQuotes(QWidget* parent) : TQnForm(parent), ui(new Ui::TfrmClosedQuotes)
{
    ui->setupUi(this);
    ui->dteQuotesFrom->setDisplayFormat(RegionalShortDateFormat()); // as every other date shows
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    connect(ui->btnFindQuote, &QPushButton::clicked, this, &TfrmClosedQuotes::btnFindQuoteClick);
    connect(ui->btnCloseQuote, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->grdClosedQuotes, &TDataGrid::CellDoubleClicked, this, &TfrmClosedQuotes::grdClosedQuotesDblClickCell);
    ui->grdClosedQuotes->SetKeysPick(true);
}

TfrmClosedQuotes::~TfrmClosedQuotes()
{
    // The slot is emptied only if it still points to this form, so the null tests elsewhere do not
    // meet a deleted object.
    if (frmClosedQuotes == this)
        frmClosedQuotes = nullptr;
}

void TfrmClosedQuotes::FormShow()
{
    // The form object can be shown more than once; without this, closing it with no pick would
    // return the number from the showing before.
    picked_.clear();
    ui->dteQuotesFrom->setDate(DeskToday());
    LoadClosedQuotesGrid();
}

void TfrmClosedQuotes::btnFindQuoteClick()
{
    GridQueryDate = QDateTime(ui->dteQuotesFrom->date(), QTime(0, 0));
    SearchClosedQuotesByDate();
}

void TfrmClosedQuotes::grdClosedQuotesDblClickCell(int column, int row)
{
    if (column < 1 || row < 1)
        return; // the header or the indicator: nothing picked
    const QString id = ui->grdClosedQuotes->FieldText(QStringLiteral("QuoteId"), row).trimmed();
    if (QuotePickForResv) {
        if (id.isEmpty())
            return;
        picked_ = id;
        SelectedQuoteId = id;
        accept();
        return;
    }
    if (id.isEmpty()) {
        MessageDlg(QStringLiteral("No quotation was selected.\rDouble click the grid to select"), mtInformation, mbOK);
        return;
    }
    // Set ahead of the copy, which takes no argument. picked_ follows only once the copy has
    // succeeded, so Picked() stays empty after a failed read.
    SelectedQuoteId = id;
    // A quotation that could not be read or is gone copies nothing: the picker stays open, nothing picked.
    if (!CopyQuoteToGuest())
        return;
    picked_ = id;
    accept();
}

bool TfrmClosedQuotes::CopyQuoteToGuest()
{
    // The table below holds pointers to the Doc globals, so they must be filled by this read
    // before the loop uses them.
    if (!ReadQuoteDetails())
        return false;
    const QString form = QStringLiteral("frmCreateQuendle");
    const std::pair<const char*, const QString*> fields[] = {
        {"edtGuestName", &DocQuoteName},   {"edtGuestSurname", &DocQuoteSurname}, {"edtGuestAdd1", &DocQuoteAdd1},
        {"edtGuestAdd2", &DocQuoteAdd2},   {"edtGuestCity", &DocQuoteCity},       {"edtGuestState", &DocQuoteCounty},
        {"edtGuestCountry", &DocQuoteCountry}, {"edtPostCode", &DocQuotePostCode}, {"edtGuestTel", &DocQuoteTelNo},
        {"edtMobilNo", &DocQuoteMobileNo}, {"edtEMail", &DocQuoteEmail},          {"edtGuestFaxNo", &DocQuoteFaxNo}};
    for (const auto& [control, value] : fields)
        SetFormEditText(form, QString::fromLatin1(control), *value);
    return true;
}

void NewQuoteClick()
{
    QuoteFormMode = QStringLiteral("NewQuote");
    if (frmQuote)
        ShowModal(frmQuote);
}

void ViewQuoteClick()
{
    QuoteFormMode = QStringLiteral("ViewQuote");
    if (frmQuote)
        ShowModal(frmQuote);
}

QString PickClosedQuoteForReservation()
{
    if (!frmClosedQuotes)
        return {};
    // The flag is true just while the modal form runs. Left on, a later double-click meant for the
    // guest form would return a number and copy no client.
    QuotePickForResv = true;
    ShowModal(frmClosedQuotes);
    QuotePickForResv = false;
    return frmClosedQuotes->Picked();
}
