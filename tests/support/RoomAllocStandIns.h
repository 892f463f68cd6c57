/*
 * Builds two parentless windows of plain Qt widgets with fixed object names, for code that looks
 * its controls up by name. The constructor makes the widgets, fill writes one allocation into them
 * and into the AllocRec globals, and set then changes a single line edit. Those globals belong to
 * the whole program and keep their values after the struct is gone.
 */
#pragma once
// The controls the room allocation procedures read, as widgets named like the forms' own: the
// reservation form's number, status and room grid, the allocation form's room, persons, rates,
// occupant, gender and period.
#include "DataGrid.h"
#include "RoomAllocation.h"
#include "StandInNames.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <memory>

// A QApplication must exist first, since Qt makes no widget without one. The controls are children
// of resv or alloc and are freed with them.
struct TRoomAllocStandIns {
    std::unique_ptr<QWidget> resv = std::make_unique<QWidget>();
    std::unique_ptr<QWidget> alloc = std::make_unique<QWidget>();

    explicit TRoomAllocStandIns(const QString& resvStatus = "Confirmed")
    {
        resv->setObjectName("frmNewReservation");
        (new QLineEdit(resv.get()))->setObjectName("edtResNo");
        auto* status = new QComboBox(resv.get());
        status->setObjectName("cboResStatus");
        // The list is empty, so the box must be editable for setEditText to take effect.
        status->setEditable(true);
        status->setEditText(resvStatus);
        (new TDataGrid(resv.get()))->setObjectName("grdRoomAlloc");
        alloc->setObjectName("frmQuendleRoomAlloc");
        for (const QString& e : StandIn::RoomAllocEdits)
            (new QLineEdit(alloc.get()))->setObjectName(e);
        (new QLabel(alloc.get()))->setObjectName("lblRatesDesc");
        auto* gender = new QComboBox(alloc.get());
        gender->setObjectName("cboRoomAllocGender");
        gender->addItems({"M", "F"});
        for (const char* d : {"dteArrivalDate", "dteDepartDate"})
            (new QDateEdit(alloc.get()))->setObjectName(d);
    }

    // The name must be that of a line edit under alloc; findChild gives null for another, and the
    // call goes through it.
    void set(const char* name, const QString& text) { alloc->findChild<QLineEdit*>(name)->setText(text); }

    // The allocation form as its Save leaves it before the insert.
    void fill(const QString& resvNo, const QString& room, const QDate& arrive, const QDate& depart, int adults = 2,
              double adultRate = 500, int children = 1, double childRate = 250)
    {
        resv->findChild<QLineEdit*>("edtResNo")->setText(resvNo);
        set("edtRoomNo", room);
        set("edtAdult", QString::number(adults));
        set("edtChildren", QString::number(children));
        set("edtAdultRate", QString::number(adultRate, 'f', 2));
        set("edtChildRate", QString::number(childRate, 'f', 2));
        set("edtGuestName", " Ann Smith ");
        set("edtTotalNights", QString::number(arrive.daysTo(depart)));
        alloc->findChild<QLabel*>("lblRatesDesc")->setText("STD");
        alloc->findChild<QDateEdit*>("dteArrivalDate")->setDate(arrive);
        alloc->findChild<QDateEdit*>("dteDepartDate")->setDate(depart);
        // The globals take the rates as given, while the edits hold them with two decimals: 500
        // reads "500.00" there.
        AllocRecRateInd = "RACK";
        AllocRecAdultRateOrig = adultRate;
        AllocRecChildRateOrig = childRate;
        AllocRecBedType = "Double";
        AllocRecBedNo = "1";
        AllocRecFloorNo = "2";
    }
};
