/*
 * Lets the clerk choose a final status for the selected quotation, confirm it and store it. The
 * combo box feeds NewQuoteStatus, UpdateQuoteStatus does the write, and its outcome comes back
 * through the flags QuoteChangedElsewhere and QuoteStatusUpdatedOk. Depending on these the dialog
 * reloads the open editor, stays open, or marks the editor read-only and closes.
 */
#include "QuoteStatus.h"
#include "ui_QuoteStatus.h"

#include "ExplorerViews.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "Quote.h"
#include "Quotes.h"

#include <QLineEdit>
#include <QShowEvent>

TFormSlot<TfrmQuoteStatus> frmQuoteStatus("frmQuoteStatus");

namespace {

const QString kConfirmFinalize = QStringLiteral("The Quote will be finalized and \rthe status will be changed.\r") + QString(46, u' ')
    + QStringLiteral("\rThis action CANNOT BE UNDONE.\rDo you wish to continue?");

} // namespace

TfrmQuoteStatus::TfrmQuoteStatus(QWidget* parent) : TQnForm(parent), ui(new Ui::TfrmQuoteStatus)
{
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    connect(ui->cboQuoteStatus, &QComboBox::currentTextChanged, this, &TfrmQuoteStatus::cboQuoteStatusChange);
    connect(ui->btnSaveQuoteStatus, &QPushButton::clicked, this, &TfrmQuoteStatus::btnSaveQuoteStatusClick);
    connect(ui->btnCloseQuoteStatus, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmQuoteStatus::~TfrmQuoteStatus()
{
    // The slot is emptied only while it still points to this form, so a newer form in it is left
    // alone.
    if (frmQuoteStatus == this)
        frmQuoteStatus = nullptr;
}

void TfrmQuoteStatus::FormShow()
{
    // Each finalizing starts without a word chosen.
    ui->cboQuoteStatus->setCurrentIndex(-1);
    // Cleared explicitly too, because the combo box sends no change signal when it was already
    // empty.
    NewQuoteStatus.clear();
}

void TfrmQuoteStatus::cboQuoteStatusChange()
{
    NewQuoteStatus = ui->cboQuoteStatus->currentText().trimmed();
}

bool TfrmQuoteStatus::ValidateQuoteStatus()
{
    if (!ui->cboQuoteStatus->currentText().trimmed().isEmpty())
        return true;
    MessageDlg(QStringLiteral("Please select a status."), mtError, mbOK);
    ui->cboQuoteStatus->setFocus();
    return false;
}

void TfrmQuoteStatus::btnSaveQuoteStatusClick()
{
    if (!ValidateQuoteStatus())
        return;
    // Whatever answer is not Yes leaves the quotation unchanged and this dialog open.
    if (MessageDlg(kConfirmFinalize, mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    NewQuoteStatus = ui->cboQuoteStatus->currentText().trimmed();
    UpdateQuoteStatus();
    // Tested before the success flag, since this case closes the dialog with reject and must not
    // write the chosen status into the editor.
    if (QuoteChangedElsewhere) {
        // Nothing is left to finalize here: the quotation is shown as stored.
        if (frmQuote)
            frmQuote->LoadQuote();
        RefreshMainGrid();
        reject();
        return;
    }
    if (!QuoteStatusUpdatedOk)
        return; // the quotation stays open; the data module has said why
    if (frmQuote) {
        // The editor's controls are private to it, so the field is found by its object name; if it
        // is not found, only the text update is left out.
        if (auto* status = frmQuote->findChild<QLineEdit*>(QStringLiteral("edtQuoteStatus")))
            status->setText(NewQuoteStatus);
        frmQuote->SetQuoteReadOnly();
    }
    RefreshMainGrid();
    accept();
}
