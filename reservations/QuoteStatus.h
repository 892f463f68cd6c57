#pragma once
#include "FormSlot.h"
#include "QnForm.h"
#include <memory>

namespace Ui {
class TfrmQuoteStatus;
}

// Ends the quotation SelectedQuoteId as "Cancelled", "Closed" or "Rejected", after the clerk
// confirmed; the editor then shows it read-only.
class TfrmQuoteStatus : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmQuoteStatus(QWidget* parent = nullptr);
    ~TfrmQuoteStatus() override;

    bool ValidateQuoteStatus();

public slots:
    void cboQuoteStatusChange();
    void btnSaveQuoteStatusClick();

protected:
    void FormShow() override;

private:
    std::unique_ptr<Ui::TfrmQuoteStatus> ui;
};

extern TFormSlot<TfrmQuoteStatus> frmQuoteStatus;
