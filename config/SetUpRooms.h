#pragma once
#include "ReferenceList.h"

class TRecordListTab;
namespace Ui {
class TfrmSetupRooms;
}

// The list of room types, rooms and room rates.
class TfrmSetupRooms : public TReferenceListForm {
    Q_OBJECT
public:
    explicit TfrmSetupRooms(QWidget* parent = nullptr);
    ~TfrmSetupRooms() override;

    TRecordListTab* RoomsTab() const { return rooms_; }
    TRecordListTab* RatesTab() const { return rates_; }

public slots:
    void FormShow();
    void btnCloseClick();
    void pgSetUpRoomsChange();

private:
    Ui::TfrmSetupRooms* ui;
    TRecordListTab* rooms_ = nullptr;
    TRecordListTab* rates_ = nullptr;
};

extern TfrmSetupRooms* frmSetupRooms;
