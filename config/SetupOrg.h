#pragma once
#include <QDialog>

namespace Ui {
class TfrmSetupOrg;
}

// The organisation record: names, addresses, communication and, on a second tab, the bank.
class TfrmSetupOrg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetupOrg(QWidget* parent = nullptr);
    ~TfrmSetupOrg() override;

    Ui::TfrmSetupOrg* ui;

public slots:
    void FormShow();
    void btnSaveClick();
    void btnSaveOrgbankDetailsClick();
    // Asks to save when a first-tab text differs from the stored row.
    void btnCloseClick();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void collectBankDetails();
    bool changedFromStored();
};

extern TfrmSetupOrg* frmSetupOrg;
