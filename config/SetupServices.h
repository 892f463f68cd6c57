#pragma once
#include "ReferenceList.h"

class TRecordListTab;
namespace Ui {
class TfrmSetupServices;
}

// The list of service groups and services.
class TfrmSetupServices : public TReferenceListForm {
    Q_OBJECT
public:
    explicit TfrmSetupServices(QWidget* parent = nullptr);
    ~TfrmSetupServices() override;

    TRecordListTab* ServicesTab() const { return services_; }

public slots:
    void FormShow();
    void btnCloseClick();
    void pgSetupServicesChange();

private:
    void CopyServiceRowToDialog(int row);
    void ClearServiceSelection();

    Ui::TfrmSetupServices* ui;
    TRecordListTab* services_ = nullptr;
};

extern TfrmSetupServices* frmSetupServices;
