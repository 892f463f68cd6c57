#include "Quendles.h"
#include "ui_MainForm.h"

#include "ConnectDatabase.h"
#include "MessageService.h"

#include <QStatusBar>

TfrmMainForm* frmMainForm = nullptr;

TfrmMainForm::TfrmMainForm(QWidget* parent) : QMainWindow(parent), ui(new Ui::frmMainForm)
{
    ui->setupUi(this);
    const int widths[4] = {450, 200, 150, 50};
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(this);
        panels_[i]->setObjectName(QStringLiteral("stMainPanel%1").arg(i));
        panels_[i]->setFixedWidth(widths[i]);
        statusBar()->addPermanentWidget(panels_[i]);
    }
    SetStatusSink(this);
    SetPanelText(0, ConnectionStatusText);
}

TfrmMainForm::~TfrmMainForm()
{
    if (CurrentStatusSink() == this)
        SetStatusSink(nullptr);
    delete ui;
}

void TfrmMainForm::SetPanelText(int panel, const QString& text)
{
    if (panel >= 0 && panel < 4) {
        panels_[panel]->setText(DisplayText(text).replace('\n', ' '));
        panels_[panel]->setProperty("rawText", text);
    }
}

QString TfrmMainForm::PanelText(int panel) const
{
    return (panel >= 0 && panel < 4) ? panels_[panel]->property("rawText").toString() : QString();
}

void TfrmMainForm::SetSimpleText(const QString& text)
{
    simpleText_ = text;
    statusBar()->showMessage(DisplayText(text).replace('\n', ' '));
}

QString TfrmMainForm::SimpleText() const
{
    return simpleText_;
}
