#pragma once
#include <QDialog>

namespace Ui {
class TfrmQnUpdateStats;
}

// The database updates applied to this database, newest first.
class TfrmQnUpdateStats : public QDialog {
    Q_OBJECT
public:
    explicit TfrmQnUpdateStats(QWidget* parent = nullptr);
    ~TfrmQnUpdateStats() override;

    Ui::TfrmQnUpdateStats* ui;

public slots:
    void FormShow();
    void btnCloseClick();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TfrmQnUpdateStats* frmQnUpdateStats;
