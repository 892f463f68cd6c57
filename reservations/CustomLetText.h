#pragma once
#include "FormSlot.h"
#include "QnForm.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The confirmation's letter text for one print: salutation and text start from the template
// "RVCONF"; Print hands them to the confirmation (nothing is stored).
class TfrmCustomText : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmCustomText(QWidget* parent = nullptr);

    QLineEdit* edtSalu;
    QPlainTextEdit* memCustLetText;
    QPushButton* btnReset;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void LoadConfirmationText();

public slots:
    void btnOKClick();

protected:
    void FormShow() override;
};

extern TFormSlot<TfrmCustomText> frmCustomText;
