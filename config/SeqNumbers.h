#pragma once
#include <QDialog>

namespace Ui { class frmSequenceNumber; }

// Read-only view of the document counters.
class TfrmSequenceNumber : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSequenceNumber(QWidget* parent = nullptr);
    ~TfrmSequenceNumber() override;
    Ui::frmSequenceNumber* ui;

public slots:
    void FormShow();
    void btnCloseClick();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TfrmSequenceNumber* frmSequenceNumber;
