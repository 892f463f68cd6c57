#pragma once
#include "ReferenceList.h"

namespace Ui {
class TfrmUsers;
}

// The shift users (the clerks whose id is typed on postings); shown modally.
class TfrmUsers : public TReferenceListForm {
    Q_OBJECT
public:
    explicit TfrmUsers(QWidget* parent = nullptr);
    ~TfrmUsers() override;

    Ui::TfrmUsers* ui;
    QMenu* popUser = nullptr;

public slots:
    void FormShow();
    void btnNewClick();
    void btnChangeClick();
    void btnDeleteClick();
    void btnCloseClick();
    void grdUserClickCell(int column, int row);

private:
    void refresh();
};

extern TfrmUsers* frmUsers;
