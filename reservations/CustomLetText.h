#pragma once
#include "FormSlot.h"
#include "QnForm.h"

#include <memory>

namespace Ui {
class TfrmCustomText;
}

// The confirmation's letter text for one print: salutation and text start from the template
// "RVCONF"; Print hands them to the confirmation (nothing is stored).
class TfrmCustomText : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmCustomText(QWidget* parent = nullptr);
    ~TfrmCustomText() override;


    void LoadConfirmationText();

public slots:
    void btnOKClick();

protected:
    void FormShow() override;

private:
    std::unique_ptr<Ui::TfrmCustomText> ui;
};

extern TFormSlot<TfrmCustomText> frmCustomText;
