/*
 * Declares a list form with one tab for rooms and one for rates; both tab pointers start out null,
 * so code that calls the accessors must expect null until the tabs have been assigned.
 */
#pragma once
#include "FormSlot.h"
#include "ReferenceList.h"
#include <memory>

class TListTab;
namespace Ui {
class TfrmSetupRooms;
}

// The list of room types, rooms and room rates.
class TfrmSetupRooms : public TReferenceListForm {
    Q_OBJECT
public:
    explicit TfrmSetupRooms(QWidget* parent = nullptr);
    ~TfrmSetupRooms() override;

    TListTab* RoomsTab() const { return rooms_; }
    TListTab* RatesTab() const { return rates_; }

public slots:
    void FormShow() override;
    void btnCloseClick();
    void pgSetUpRoomsChange();

private:
    std::unique_ptr<Ui::TfrmSetupRooms> ui;
    TListTab* rooms_ = nullptr;
    TListTab* rates_ = nullptr;
};

extern TFormSlot<TfrmSetupRooms> frmSetupRooms;
