/*
 * Shows a window with one money edit and opens the calculator pad on it, either from
 * ShowCalculator or when the mouse is released over the panel. The edit starts empty at each
 * showing.
 */
#include "CalcOrv.h"
#include "ui_CalcOrv.h"

#include "CalcPad.h"
#include "MoneyEdit.h"

#include <QEvent>

TFormSlot<TfrmCalc> frmCalc("frmCalc");

TfrmCalc::TfrmCalc(QWidget* parent) : TQnForm(parent), ui(std::make_unique<Ui::TfrmCalc>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // The panel's mouse events are watched from here, so it can act like a button.
    ui->pnlCalc->installEventFilter(this);
    ui->AdvMoneyEdit1->SetDecimals(2);
}

TfrmCalc::~TfrmCalc() = default;

void TfrmCalc::FormShow()
{
    ui->AdvMoneyEdit1->Clear();
}

void TfrmCalc::OpenPad()
{
    OpenCalcPad(ui->AdvMoneyEdit1);
}

bool TfrmCalc::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->pnlCalc && event->type() == QEvent::MouseButtonRelease) {
        OpenPad();
        // True ends the event here; other events go on to the base form.
        return true;
    }
    return TQnForm::eventFilter(watched, event);
}

void ShowCalculator()
{
    if (!frmCalc)
        return;
    frmCalc->show();
    // Brings a calculator that is already open to the front.
    frmCalc->raise();
    if (frmCalc->isVisible()) // the policy may have refused it
        frmCalc->OpenPad();
}
