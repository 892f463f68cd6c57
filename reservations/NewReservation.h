#pragma once
#include "FormSlot.h"
#include <QDate>
#include "QnForm.h"
#include <QStringList>
#include <functional>
#include <memory>

namespace Ui {
class TfrmNewReservation;
}
class QMenu;
class TAlertWindow;

// Creates, shows and changes one reservation, in the mode ResvFormMode ("New" or "Change", then the
// reservation SelectedResvNo). Closing hides it; the next showing clears and reloads it.
class TfrmNewReservation : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmNewReservation(QWidget* parent = nullptr);
    ~TfrmNewReservation() override;

    QMenu* popRes = nullptr;
    TAlertWindow* alertGuest = nullptr;

    // Form state.
    QString ResvLoadedStatus;
    QDate ResvArrivalDate, ResvDepartureDate; // null: no room allocated yet
    QString ResvLoadedServGuid;
    QString ResvLoadedBillCreated = QStringLiteral("N");
    bool ResvValidationFailed = false;
    bool ResvDataChanged = false;
    double ResvForexRate = 0;

    void FormShow() override;
    void LoadReservationDetails();
    // The rooms page: the reservation's rooms with their footer sums, and the room actions.
    void RefreshResvRoomGrid();
    void grdRoomAllocRightClickCell(int column, int row);
    void btnAllocRoomClick();
    void popAdjustResvRatesClick();
    void popChangeResPeriodClick();
    void popAddExtraResvInfoClick();
    void popPrintOccupancyClick();
    void ValidateReservation();
    void SaveReservationFields();
    void SetCommissionCode();
    void TakeResvSnapshot();
    void ClearResvSnapshot();
    void ClearReservationForm();
    bool CheckResvChanged();
    void LockReservationForm();
    void UnlockReservationForm();
    void SetNewResvControls();
    void EnableResvActions();
    void LockClosedReservation();
    void ShowResvForexAmounts();
    void DisableAgentFields();
    void EnableAgentFields();

public slots:
    void btnSaveClick();
    void btnCloseClick();
    void cboResStatusSelect(int index);
    void radNoCommClick();
    void radCommissionClick();
    void cboAgentNameSelect(int index);
    void chkToSendBillToAgentClick();
    void chkResSendBillToGuestClick();
    void chkResSendBillToAgentClick();
    void chkBilledClick();
    void btnOldGuestClick();
    void btnNewGuestClick();
    void btnViewClick();
    void btnViewAgentClick();
    void btnPayMethodClick();
    void btnQuotesClick();
    void btnViewQuoteRVClick();
    void btnSendMailClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::TfrmNewReservation> ui;
    void setUpRoomGrid();
    // A room action saves the reservation first; false when the save failed or left it cancelled or closed.
    bool saveBeforeRoomAction();
    QStringList snapshotValues() const;
    void closeDropDowns();
    bool prepareResvTaxFields(); // false: not read (said so)
    void showTaxDisplay(double total, const QString& rule, double rate);
    void copyPicked(const char* list, const char* edit, const QString& notSetUp);
    void setStatusBack();
    void clearForexAmounts();
    void finishClose();
    void putStoredOnlineRefBack();
    QStringList snapshot_;
    QString storedOnlineRef_; // the online booking as stored, shown again when another reservation holds the picked one
};

extern TFormSlot<TfrmNewReservation> frmNewReservation;

// Opens the invoice of a reservation (number, guest): set by the program to the invoice form.
extern std::function<void(const QString& resvNo, const QString& guestNo)> OpenReservationInvoice;
