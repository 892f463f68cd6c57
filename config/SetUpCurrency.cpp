/*
 * Describes the currency list to the shared list form: its columns, dialog, texts and the
 * callbacks that track the selection. A click on a row copies its id and name into selectedId_ and
 * selectedName_. The id decides whether Change and Delete are possible and is copied to the global
 * SelectedForexId for a delete, while the name appears in the confirmation. FormShow hides the id
 * column and binds the list, reporting a database error in a message box.
 */
#include "SetUpCurrency.h"

#include "ui_SetUpCurrency.h"

#include "DbError.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "QuendlesDataMod.h"
#include "CurrDetails.h"

TFormSlot<TfrmSetUpCurrency> frmSetUpCurrency("frmSetUpCurrency");

namespace {
// One constant serves the column definition, the row look-up and the hiding in FormShow, which
// must all name the same field.
const QString kCurrencyIdField = QStringLiteral("ForexID");
const QString kNoCurrency = QStringLiteral("No currency was selected.");
} // namespace

TfrmSetUpCurrency::TfrmSetUpCurrency(QWidget* parent) : TReferenceListForm(parent), ui(new Ui::TfrmSetUpCurrency)
{
    ui->setupUi(this);
    // Dereferenced at once, so the data module must exist before this form is constructed.
    TQnDataMod& dm = *QnDataMod;
    // A currency named by a reservation, a bill or a quotation is kept; any other asks first.
    currencies_ = AddTab({.Grid = ui->grdCurrency,
               .BtnNew = ui->btnNewCurrency,
               .BtnChange = ui->btnChangeCurrency,
               .BtnDelete = ui->btnDeleteCurrency,
               .PopupName = QStringLiteral("popCurrency"),
               .DataSet = &dm.ADOCurrencyDataSet,
               .Source = &dm.ADOCurrencyDataSource,
               .Columns = {{QStringLiteral("ForexName"), QStringLiteral("Currency"), kAlignLeft, 200},
                           {QStringLiteral("ForexSign"), QStringLiteral("Sign"), kAlignLeft, 85},
                           {QStringLiteral("ForexRate"), QStringLiteral("Rate"), Qt::AlignRight | Qt::AlignVCenter, 100, 6},
                           {QStringLiteral("ForexPos"), QStringLiteral("Sign Position"), kAlignLeft, 100},
                           {kCurrencyIdField, QString(), kAlignLeft}},
               .Dialog = [] { return frmCurrDetails.get(); },
               .Mode = &ForexFormMode,
               .CreateMode = QStringLiteral("NewForex"),
               .UpdateMode = QStringLiteral("ChangeForex"),
               .Take =
                   [this](int, int row) {
                       // The id is read from the grid, so its column must stay defined although it
                       // is hidden. Trimming makes an id of blanks empty, which CanChange and
                       // CanDelete treat as no selection.
                       selectedId_ = ui->grdCurrency->FieldText(kCurrencyIdField, row).trimmed();
                       selectedName_ = ui->grdCurrency->FieldText(QStringLiteral("ForexName"), row).trimmed();
                   },
               .ClickNeedsColumn = true,
               .ClickElsewhere =
                   [this] {
                       // Both are cleared together, so the name asked about in the confirmation
                       // cannot belong to a different id.
                       selectedId_.clear();
                       selectedName_.clear();
                   },
               .CanChange = [this] { return !selectedId_.isEmpty(); },
               .CanDelete = [this] { return !selectedId_.isEmpty(); },
               .InUse = &CurrencyInUse,
               .CheckInUse = CheckCurrencyInUse,
               .Delete = DeleteCurrency,
               .BeforeDelete = [this] { SelectedForexId = selectedId_; },
               // A deleted currency is no longer picked: Change would open an empty dialog on it.
               .AfterDelete =
                   [this] {
                       selectedId_.clear();
                       selectedName_.clear();
                   },
               .ConfirmName = [this] { return selectedName_; },
               .NoChangeText = kNoCurrency,
               .NoDeleteText = kNoCurrency,
               .NoDeleteCaption = QStringLiteral("Nothing Selected"),
               .NoSelectionIcon = MB_ICONINFORMATION,
               .InUseText = QStringLiteral("The currency cannot be deleted. It is referenced\r"
                                           "by a reservation, a bill or a quotation."),
               .InUseCaption = QStringLiteral("Cannot Delete Currency"),
               .ConfirmPrefix = QStringLiteral("Are you sure you want to delete currency: ")});
    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmSetUpCurrency::btnCloseClick);
}

TfrmSetUpCurrency::~TfrmSetUpCurrency()
{
}

void TfrmSetUpCurrency::FormShow()
{
    // The position is looked up by field name, so reordering the columns does not hide the wrong
    // one. Hiding leaves the field readable for the selection.
    ui->grdCurrency->SetColumnVisible(ui->grdCurrency->ColumnOfField(kCurrencyIdField), false);
    try {
        // With false, ShowTabs lets the database error through to the catch below, which shows it
        // and leaves the form open. Passing true would have the base class show the same message
        // itself.
        ShowTabs(false);
    } catch (const EDatabaseError& e) {
        MessageDlg(QStringLiteral("There is no valid data base connection: ") + e.Message, mtError, mbOK);
    }
}

void TfrmSetUpCurrency::btnCloseClick()
{
    close();
}
