#pragma once
#include "FormSlot.h"
#include "QnForm.h"
#include <memory>

namespace Ui {
class TfrmResConfirmEmail;
}

// The confirmation e-mail: the guest EmailGuestNo as receiver, the organisation as sender, a text
// from the e-mail templates; sent through this desk's mail server. Shown without blocking. A send
// from a reservation (EmailResvNo) stores the reservation's confirmation date.
class TfrmResConfirmEmail : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmResConfirmEmail(QWidget* parent = nullptr);
    ~TfrmResConfirmEmail() override;

    // The first failing check tells and takes the focus: false.
    bool ValidateEmailFields();
    void LoadEmailTemplate();

public slots:
    void FormShow() override;
    void FormClose();
    void grdEmailTextDblClickCell(int column, int row);
    void btnBrowseFileClick();
    void btnSendMailClick();
    void btnCloseClick();
    // Escape is Close.
    void reject() override;

private:
    std::unique_ptr<Ui::TfrmResConfirmEmail> ui;
};

extern TFormSlot<TfrmResConfirmEmail> frmResConfirmEmail;

// Shows the e-mail form for the guest (and the reservation, empty for none) without waiting, as a
// window of the opener so that a modal opener leaves it usable.
void ShowConfirmEmail(QWidget* opener, const QString& guestNo, const QString& resvNo);
// What an opener's Close does: the e-mail form closes with it.
void CloseConfirmEmail();
