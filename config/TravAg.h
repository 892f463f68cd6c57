#pragma once
#include "ReferenceList.h"

namespace Ui {
class TfrmTravAg;
}

// The travel agents; shown non-modally. A row is selected by its agent id and its hidden key.
class TfrmTravAg : public TReferenceListForm {
    Q_OBJECT
public:
    explicit TfrmTravAg(QWidget* parent = nullptr);
    ~TfrmTravAg() override;

    Ui::TfrmTravAg* ui;
    QMenu* popTravAg = nullptr;

public slots:
    void FormShow();
    void btnNewClick();
    void btnChangeClick();
    void btnDeleteClick();
    void btnCloseClick();
    void grdTravAgClickCell(int column, int row);

private:
    void refresh();
    void clearSelection();
};

extern TfrmTravAg* frmTravAg;
