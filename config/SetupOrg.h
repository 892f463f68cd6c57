#pragma once
#include "FormSlot.h"
#include "QnForm.h"
#include <memory>

namespace Ui {
class TfrmSetupOrg;
}

// The organisation record: names, addresses, communication and, on a second tab, the bank.
class TfrmSetupOrg : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmSetupOrg(QWidget* parent = nullptr);
    ~TfrmSetupOrg() override;

public slots:
    void FormShow() override;
    void btnSaveClick();
    void btnSaveOrgbankDetailsClick();
    // Asks to save when a first-tab text differs from the stored row.
    void btnCloseClick();
    void reject() override;

protected:

private:
    std::unique_ptr<Ui::TfrmSetupOrg> ui;
    void collectBankDetails();
    bool changedFromStored();
};

extern TFormSlot<TfrmSetupOrg> frmSetupOrg;
