/*
 * Builds a form with two lists, payment methods and credit card types, by describing each to
 * AddTab: its grid, buttons, data set, columns, edit dialog and messages. The selected
 * descriptions, modes and in-use flags are shared variables passed by address, so other code can
 * work on the same state. Payment methods also have their own row handler, because a row carries
 * an account number besides its description.
 */
#include "SetUpPayment.h"

#include "ui_SetUpPayment.h"

#include "CodeLists.h"
#include "GlobalText.h"
#include "QuendlesDataMod.h"
#include "SeupPaymentMethod.h"
#include "SetupCardTypes.h"

#include <QLineEdit>

TFormSlot<TfrmSetupPayment> frmSetupPayment("frmSetupPayment");

namespace {


// A payment method row gives the dialog both its description and its account number.
void takePayMethod(TDataGrid* grid, int row)
{
    PayMethodSelDesc = grid->FieldText(QStringLiteral("PayMethodDesc"), row);
    // The slot may yield null when there is no dialog; the description above is stored either way,
    // and just the two edit fields are skipped.
    if (TfrmSetupPaymentMethod* d = frmSetupPaymentMethod) {
        d->edtPayM->setText(PayMethodSelDesc);
        // Outer blanks are dropped from the account number, so "4711 " arrives as "4711"; the
        // description goes over as the grid returns it.
        d->edtPayAccNo->setText(grid->FieldText(QStringLiteral("PayMethodAccNo"), row).trimmed());
    }
}

} // namespace

TfrmSetupPayment::TfrmSetupPayment(QWidget* parent) : TReferenceListForm(parent), ui(new Ui::TfrmSetupPayment)
{
    ui->setupUi(this);
    // The data module has to exist before this form is constructed, since the tabs take addresses
    // of its members.
    TQnDataMod& dm = *QnDataMod;
    // Dialog is a lambda so that the slot is read when the dialog is wanted, not while this form
    // is being built.
    AddTab({.Grid = ui->grdPayMethod,
            .BtnNew = ui->btnAddPaymentMethod,
            .BtnChange = ui->btnChangePaymentMethod,
            .BtnDelete = ui->btnDeletePaymentMethod,
            .PopupName = QStringLiteral("popPayMethod"),
            .DataSet = &dm.ADOPayMDataSet,
            .Source = &dm.PayMDataSource,
            .Columns = {{QStringLiteral("PayMethodDesc"), QStringLiteral("Payment Method"), Qt::AlignLeft | Qt::AlignVCenter, 170},
                        {QStringLiteral("PayMethodAccNo"), QStringLiteral("Account #"), Qt::AlignLeft | Qt::AlignVCenter, 150}},
            .Dialog = [] { return frmSetupPaymentMethod.get(); },
            .Mode = &PayMethodMode,
            .SelDesc = &PayMethodSelDesc,
            .Take = [this](int, int row) { takePayMethod(ui->grdPayMethod, row); },
            .InUse = &PayMethodInUse,
            .CheckInUse = CheckPayMethodInUse,
            .Delete = DeletePayMethod,
            .NoChangeText = MsgNoPayMethodSelected,
            .NoDeleteText = MsgNoPayMethodToDelete,
            .NoDeleteCaption = kNothingSelected,
            .InUseText = MsgPayMethodInUse,
            .InUseCaption = QStringLiteral("Payment Method in use"),
            .ConfirmPrefix = MsgConfirmDeletePayMethod});
    // No Take entry here: the list has a single column, and SelDesc names the variable for its
    // description.
    AddTab({.Grid = ui->grdCardType,
            .BtnNew = ui->btnAddCardType,
            .BtnChange = ui->btnChangeCardType,
            .BtnDelete = ui->bntDeleteCardType,
            .PopupName = QStringLiteral("popCardType"),
            .DataSet = &dm.ADOCreditCardDataSet,
            .Source = &dm.CreditCardDataSource,
            .Columns = {{QStringLiteral("CardTypeDesc"), QStringLiteral("Credit Card Type"), Qt::AlignLeft | Qt::AlignVCenter, 200}},
            .Dialog = [] { return frmSetupCardTypes.get(); },
            .Mode = &CardTypeMode,
            .SelDesc = &CardTypeSelDesc,
            .InUse = &CardTypeInUse,
            .CheckInUse = CheckCardTypeInUse,
            .Delete = DeleteCardType,
            .NoChangeText = MsgNoCardTypeSelected,
            .NoDeleteText = MsgNoCardTypeToDelete,
            .NoDeleteCaption = kNothingSelected,
            .InUseText = MsgCardTypeInUse,
            .InUseCaption = QStringLiteral("Credit Card Type in use"),
            .ConfirmPrefix = MsgConfirmDeleteCardType});
    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmSetupPayment::btnCloseClick);
}

TfrmSetupPayment::~TfrmSetupPayment()
{
}

void TfrmSetupPayment::FormShow()
{
    ShowTabs(false);
}

void TfrmSetupPayment::btnCloseClick()
{
    close();
}
