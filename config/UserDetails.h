#pragma once
#include "FormSlot.h"
#include "QnForm.h"
#include <QString>
#include <memory>

namespace Ui {
class TfrmUserDetails;
}

// Creates a shift user or changes a user's name.
class TfrmUserDetails : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmUserDetails(QWidget* parent = nullptr);
    ~TfrmUserDetails() override;

public slots:
    void FormShow() override;
    void btnSaveClick();
    void btnCloseClick();

protected:

private:
    std::unique_ptr<Ui::TfrmUserDetails> ui;
    bool validate();
    void clearFields();
};

extern TFormSlot<TfrmUserDetails> frmUserDetails;

// "NewUserId" or "ChangeUserId", set by the user list before it shows the dialog.
extern QString UserFormMode;
