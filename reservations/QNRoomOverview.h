#pragma once
#include "FormSlot.h"
#include "QnForm.h"

#include <memory>

class TCanvas;

namespace Ui {
class TfrmRoomOverview;
}

// Every room with its type and bed data, and the room brochure: the organisation's letterhead and,
// for each room marked for the brochure, its name, long description and up to two pictures.
class TfrmRoomOverview : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmRoomOverview(QWidget* parent = nullptr);
    ~TfrmRoomOverview() override;


public slots:
    void btnCloseOverViewClick();
    // Runs without the form being shown (the main window's "Information brochure").
    void btnPrintBrochureClick();

protected:
    void FormShow() override;

private:
    std::unique_ptr<Ui::TfrmRoomOverview> ui;
};

extern TFormSlot<TfrmRoomOverview> frmRoomOverview;

// Reads what the brochure prints: the parameters, the organisation and the rooms marked for it (left
// on RoomQuery for the drawing). False after the error dialog of a read that failed.
bool LoadBrochure();
// The brochure's pages of what LoadBrochure read; closes RoomQuery.
void DrawBrochure(TCanvas& canvas);
