#include "CalcOrv.h"

#include "CalcPad.h"
#include "MoneyEdit.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

TFormSlot<TfrmCalc> frmCalc("frmCalc");

TfrmCalc::TfrmCalc(QWidget* parent) : TQnForm(parent)
{
    setObjectName(QStringLiteral("frmCalc"));
    setWindowTitle(QStringLiteral("CalcOrvell"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    pnlCalc = new QLabel(QStringLiteral("Click to open calculator"), this);
    pnlCalc->setObjectName(QStringLiteral("pnlCalc"));
    pnlCalc->setAlignment(Qt::AlignCenter);
    pnlCalc->setFrameShape(QFrame::Panel);
    pnlCalc->setCursor(Qt::PointingHandCursor);
    pnlCalc->installEventFilter(this);
    layout->addWidget(pnlCalc);
    AdvMoneyEdit1 = new TMoneyEdit(this);
    AdvMoneyEdit1->setObjectName(QStringLiteral("AdvMoneyEdit1"));
    AdvMoneyEdit1->SetDecimals(2);
    layout->addWidget(AdvMoneyEdit1);
}

void TfrmCalc::FormShow()
{
    AdvMoneyEdit1->Clear();
}

void TfrmCalc::OpenPad()
{
    OpenCalcPad(AdvMoneyEdit1);
}

bool TfrmCalc::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pnlCalc && event->type() == QEvent::MouseButtonRelease) {
        OpenPad();
        return true;
    }
    return TQnForm::eventFilter(watched, event);
}

void ShowCalculator()
{
    if (!frmCalc)
        return;
    frmCalc->show();
    frmCalc->raise();
    if (frmCalc->isVisible()) // the policy may have refused it
        frmCalc->OpenPad();
}
