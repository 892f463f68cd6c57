#pragma once
#include <QDate>
#include <QString>
#include <QVector>
#include "DeskClock.h"

class TCanvas;
class QWidget;

// Two lists drawn in code: the free rooms on the availability screen's date and the two-page room
// cleaning check-list.

// The list PrintGlobalList prints: "Room Cleaning CheckList" or "Free Rooms Available List".
extern QString GlobalListName;
// The number of room rows of the availability grid, kept by the availability form.
extern int FreeRoomCount;

// A row of the free-rooms list: the room and, when it is taken on the date, what its cell says.
struct TFreeRoomRow {
    QString RoomNo;
    bool Free = true;
    QString OccupiedBy;
};

// The organisation (ReadCompanyDetails; a failed read prints nothing), the output choice, then the
// list GlobalListName names; any other name prints an empty page.
// The free rooms come from frmAvailability's grdAvailGrid (rows 1 to FreeRoomCount, column 1 the
// chosen date, which dteAvailDate holds).
void PrintGlobalList(QWidget* owner = nullptr);

// Each room row's type and beds are read from the rooms; a missing room prints only its number and
// availability. Pages hold 38 rows and are numbered from 1.
void DrawFreeRoomList(TCanvas& canvas, const QDate& startDate, const QVector<TFreeRoomRow>& rows,
                      const QDate& today = DeskToday());
void DrawCleaningChecklist(TCanvas& canvas);
