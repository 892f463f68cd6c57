#include "TolvaneUpdater14.h"
#include "ui_TolvaneUpd.h"

#include "MessageService.h"

TfrmTolvaneUpd* frmTolvaneUpd = nullptr;

TfrmTolvaneUpd::TfrmTolvaneUpd(QWidget* parent) : QMainWindow(parent), ui(new Ui::frmTolvaneUpd)
{
    ui->setupUi(this);
}

TfrmTolvaneUpd::~TfrmTolvaneUpd()
{
    delete ui;
}

void TfrmTolvaneUpd::ShowStatus(const QString& text)
{
    status_ = text;
    ui->stStatus->showMessage(DisplayText(text).replace('\n', ' '));
}

QString TfrmTolvaneUpd::StatusText() const
{
    return status_;
}
