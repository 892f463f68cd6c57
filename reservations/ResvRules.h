#pragma once
#include <QDate>
#include <QString>
#include <optional>

// The reservation form's save checks and status rules, apart from the widgets: the form gathers
// what it shows, the first failing check comes back, and the form shows it.

struct TResvCheckInput {
    bool NewMode = true;        // "New"; otherwise "Change"
    bool ShiftUserFound = false;
    bool QuoteFound = true;
    QString GuestNo;
    QString Status;             // the status text as shown
    QString Type, Source, Season, Service; // the descriptions shown
    bool FullComm = false;      // "Total Bill"
    bool AccomComm = false;     // "Commission"
    QString AgentName;
    QString CancelReason;
    QString LoadedStatus;
    QDate Arrival, Departure;   // null: no room allocated yet
    QDate Today;
};

enum class TResvCheckShow { ErrorDialog, InformationDialog, ErrorBox };

struct TResvCheckFailure {
    TResvCheckShow Show = TResvCheckShow::ErrorDialog;
    QString Caption;     // of an error box
    QString Text;
    QString Control;     // focused, or dropped down when DropDown
    bool DropDown = false;
    bool StatusBack = false; // the status text goes back to the loaded status
};

// The five status words, exactly as stored.
bool IsReservationStatus(const QString& status);
// The checks in their order; nothing when every one passes.
std::optional<TResvCheckFailure> FirstFailedResvCheck(const TResvCheckInput& in);
