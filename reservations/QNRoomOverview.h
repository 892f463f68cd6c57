#pragma once
#include "FormSlot.h"
#include "QnForm.h"

class QPushButton;
class TCanvas;
class TDataGrid;

// Every room with its type and bed data, and the room brochure: the organisation's letterhead and,
// for each room marked for the brochure, its name, long description and up to two pictures.
class TfrmRoomOverview : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmRoomOverview(QWidget* parent = nullptr);

    TDataGrid* grdRoomOverview;
    QPushButton* btnCloseOverView;
    QPushButton* btnPrintBrochure;

public slots:
    void btnCloseOverViewClick();
    // Runs without the form being shown (the main window's "Information brochure").
    void btnPrintBrochureClick();

protected:
    void FormShow() override;
};

extern TFormSlot<TfrmRoomOverview> frmRoomOverview;

// The brochure's pages: reads the parameters, the organisation and the rooms marked for it.
void DrawBrochure(TCanvas& canvas);
