#pragma once
#include "FormSlot.h"
#include "QnForm.h"
#include <memory>

namespace Ui {
class TfrmCalc;
}

// The calculator: one money edit whose calculator pad does the arithmetic. Nothing it shows is
// written back anywhere; it stays on top of the form it was opened from.
class TfrmCalc : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmCalc(QWidget* parent = nullptr);
    ~TfrmCalc() override;

    void OpenPad();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::TfrmCalc> ui;
};

extern TFormSlot<TfrmCalc> frmCalc;

// Shows the calculator (not modally) and opens its pad: the calculator buttons of the main window
// and the invoices.
void ShowCalculator();
