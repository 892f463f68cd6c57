#pragma once
#include "FormSlot.h"
#include "QnForm.h"
#include <functional>

class QLineEdit;
class QPushButton;

// "Finalize Resv Bill": the reason of an invoice's cancellation; OK runs Finalize with it.
class TfrmResvFinalizeBill : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmResvFinalizeBill(QWidget* parent = nullptr);

    // The cancellation itself, run by OK with the trimmed reason.
    std::function<void(const QString& reason)> Finalize;

    QLineEdit* edtResvCancelledReason;
    QPushButton* btnResvOK;
    QPushButton* btnResvClose;

    void btnResvOKClick();

protected:
    void FormShow() override;
};

extern TFormSlot<TfrmResvFinalizeBill> frmResvFinalizeBill;
