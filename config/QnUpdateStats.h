#pragma once
#include "QnForm.h"

namespace Ui {
class TfrmQnUpdateStats;
}

// The database updates applied to this database, newest first.
class TfrmQnUpdateStats : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmQnUpdateStats(QWidget* parent = nullptr);
    ~TfrmQnUpdateStats() override;

public slots:
    void FormShow() override;
    void btnCloseClick();

private:
    Ui::TfrmQnUpdateStats* ui;
};

extern TfrmQnUpdateStats* frmQnUpdateStats;
