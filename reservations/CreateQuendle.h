#pragma once
#include "FormSlot.h"
#include "QnForm.h"
#include <QHash>
#include <memory>

class TAlertWindow;
namespace Ui {
class TfrmCreateQuendle;
}

// The guest profile form: creates a guest (GuestFormMode "New") or shows and changes one
// ("Change", SelectedGuestNo), with the guest's past stays, invoices and consumption.
class TfrmCreateQuendle : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmCreateQuendle(QWidget* parent = nullptr);
    ~TfrmCreateQuendle() override;

    TAlertWindow* alertGuest;

    void ClearGuestForm();
    void LoadGuestDetails();
    void ShowGuestAlert();
    // The checks before a save, in their order; the first failure sets GuestInvalid and tells.
    void ValidateGuest();
    // True while any of the compared fields differs from the loaded guest (or, new, is not empty).
    bool FieldsChanged() const;
    // The guest saved since the form was last shown; empty when it was closed without a save.
    QString SavedGuestNo() const { return saved_; }

public slots:
    void FormShow() override;
    void btnSaveClick();
    void btnCancelClick();
    void FormClose();
    void cboGuestTitleClick();
    void cboGuestNationClick();
    void cboGuestTypeClick();
    void btnGuestHistoryClick();
    void btnPrintGuestHistoryClick();
    // The forms these open come later; the buttons are there and do nothing yet (Letter and E-Mail
    // excepted).
    void btnCopyQuoteClick();
    void btnLetterClick();
    void btnSendGuestMailClick();
    void btnCreateGuestAvailClick();

    // Escape and the title bar's close button ask about unsaved changes as Close does.
    void reject() override;

protected:

private:
    std::unique_ptr<Ui::TfrmCreateQuendle> ui;
    bool save(); // validates and saves; true when the guest was written
    void fillLookups();
    void closeForm();

    QHash<QString, QString> stored_; // the loaded guest's compared fields, trimmed
    bool closing_ = false;
    QString saved_;
};

extern TFormSlot<TfrmCreateQuendle> frmCreateQuendle;
// A check of the guest form failed.
extern bool GuestInvalid;
