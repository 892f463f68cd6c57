#pragma once
#include <QDialog>
#include <QString>

namespace Ui {
class TfrmUserDetails;
}

// Creates a shift user or changes a user's name.
class TfrmUserDetails : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUserDetails(QWidget* parent = nullptr);
    ~TfrmUserDetails() override;

    Ui::TfrmUserDetails* ui;

public slots:
    void FormShow();
    void btnSaveClick();
    void btnCloseClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool validate();
    void clearFields();
};

extern TfrmUserDetails* frmUserDetails;

// "NewUserId" or "ChangeUserId", set by the user list before it shows the dialog.
extern QString UserFormMode;
