#pragma once
#include <QDate>
#include <QString>
#include <QVector>
#include "DeskClock.h"

class TCanvas;
class QWidget;

// The reservation editor's documents: the booking confirmation with its pro forma invoice, the
// registration card and the room list. The drawings read the editor's values from a plain input,
// so they can be recorded without the form.

struct TConfRoomRow {
    QString RoomNo, RoomDesc, GuestName, Gender;
    int Adults = 0, Children = 0;
    double AdultRate = 0, ChildRate = 0;
};

struct TConfirmationInput {
    QString GuestNo;                 // the editor's guest
    QString BillAddressInd;          // "G" (or empty) the guest's tax number, "A" the agent's
    QString AgentGuid;
    QString ForexId;
    QString ArrivalText, DepartureText, NightsText, AdultsText, ChildrenText, PersonsText;
    int Nights = 0;
    double Deposit = 0;
    double GrandTotal = 0;           // tax included
    QString TaxPercText, TaxTotalText, ForexTotalText, ForexTaxText;
    QVector<TConfRoomRow> Rooms;     // in the grid's order
    QString Salutation, Body;
    QDate Today = DeskToday();
    // Read by LoadConfirmation: the tax number printed under the address, when one is.
    bool ShowsTaxNumber = false;
    QString TaxNumber;
};

// "Conf. Letter": refused while the reservation has no arrival date or guest; otherwise the letter
// text dialog, whose Print runs the confirmation.
void PrintConfirmationClick(QWidget* owner);
// The editor's values as the confirmation prints them.
TConfirmationInput ConfirmationInputFromEditor();
// Reads what the confirmation prints: the organisation, guest and reservation document fields and
// the tax number of the guest or agent. False after the error dialog of a read that failed.
bool LoadConfirmation(TConfirmationInput& input);
// The confirmation's pages, of what LoadConfirmation read.
void DrawConfirmation(TCanvas& canvas, const TConfirmationInput& input);
// Reads the confirmation of the editor's reservation, then the output choice ("Print Options") and
// the confirmation; a read that failed offers and prints nothing.
void PrintReservationConfirmation(QWidget* owner);

// The registration card's named values by letterhead kind ("S" or "L": the organisation's; "P": only
// the date and the reservation line; any other kind: none).
struct TRegCardValues {
    QString CompName, OwnerName, RegNo, Phone, Mobile, Fax, Website, EMail, TaxNo, AddLine1, AddLine2, RegDate, RegRVNo;
};
TRegCardValues RegCardValues(const QString& resvNo, const QDate& today);
void DrawRegistrationCard(TCanvas& canvas, const TRegCardValues& values);
// "Reg. Form": the organisation's fields, then the card through the output choice.
void PrintRegistrationCard(QWidget* owner);

// "Print Room List": the editor's room grid on paper with the reservation's title lines.
void PrintResvRoomList(QWidget* owner);
