#pragma once
#include "FormSlot.h"
#include "QnForm.h"
#include <functional>
#include <memory>

namespace Ui {
class TfrmResvFinalizeBill;
}

// "Finalize Resv Bill": the reason of an invoice's cancellation; OK runs Finalize with it.
class TfrmResvFinalizeBill : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmResvFinalizeBill(QWidget* parent = nullptr);
    ~TfrmResvFinalizeBill() override;

    // The cancellation itself, run by OK with the trimmed reason.
    std::function<void(const QString& reason)> Finalize;

    void btnResvOKClick();

protected:
    void FormShow() override;

private:
    std::unique_ptr<Ui::TfrmResvFinalizeBill> ui;
};

extern TFormSlot<TfrmResvFinalizeBill> frmResvFinalizeBill;
