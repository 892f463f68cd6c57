#pragma once
#include "FormSlot.h"
#include "SetupDialog.h"
#include <memory>

namespace Ui {
class TfrmCurrDetails;
}

// The currency dialog: creates a currency or changes its sign, rate and position (never its name).
class TfrmCurrDetails : public TSetupDialog {
    Q_OBJECT
public:
    explicit TfrmCurrDetails(QWidget* parent = nullptr);
    ~TfrmCurrDetails() override;

    void ClearFields();

public slots:
    void FormShow() override;
    void btnSaveClick();
    void btnCloseClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ValidateCurrency();
    void LoadCurrency();

    std::unique_ptr<Ui::TfrmCurrDetails> ui;
};

extern TFormSlot<TfrmCurrDetails> frmCurrDetails;
