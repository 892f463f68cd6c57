/*
 * Declares the form that lists service groups and services and passes a chosen service on to its
 * details dialog.
 */
#pragma once
#include "FormSlot.h"
#include "ReferenceList.h"
#include <memory>

class TListTab;
namespace Ui {
class TfrmSetupServices;
}

// The list of service groups and services.
class TfrmSetupServices : public TReferenceListForm {
    Q_OBJECT
public:
    explicit TfrmSetupServices(QWidget* parent = nullptr);
    ~TfrmSetupServices() override;

    TListTab* ServicesTab() const { return services_; }

public slots:
    void FormShow() override;
    void btnCloseClick();
    void pgSetupServicesChange();

private:
    void CopyServiceRowToDialog(int row);
    void ClearServiceSelection();

    std::unique_ptr<Ui::TfrmSetupServices> ui;
    // Null until the constructor's second AddTab call returns; this class does not delete it.
    TListTab* services_ = nullptr;
};

extern TFormSlot<TfrmSetupServices> frmSetupServices;
