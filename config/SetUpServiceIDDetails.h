#pragma once
#include "CodeListDialog.h"

class QLineEdit;
namespace Ui {
class TfrmServiceIDDetails;
}

// The service-group dialog: one text, created or changed.
class TfrmServiceIDDetails : public TCodeListDialog {
    Q_OBJECT
public:
    explicit TfrmServiceIDDetails(QWidget* parent = nullptr);
    ~TfrmServiceIDDetails() override;

    QLineEdit* edtServiceIDG = nullptr;

private:
    Ui::TfrmServiceIDDetails* ui;
};

extern TfrmServiceIDDetails* frmServiceIDDetails;

// "CREATE" or "UPDATE", set by the list before it shows the dialog.
extern QString ServiceGroupMode;
// The group code picked in the list.
extern QString ServiceGroupSelId;
// The key LocateServiceGroupId found for ServiceGroupSelId.
extern QString ServiceGroupSelGuid;
// The typed group code, trimmed.
extern QString ServiceGroupNewId;
