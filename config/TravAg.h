#pragma once
#include "FormSlot.h"
#include "ReferenceList.h"
#include <memory>

namespace Ui {
class TfrmTravAg;
}

// The travel agents; shown non-modally. A row is selected by its agent id and its hidden key.
class TfrmTravAg : public TReferenceListForm {
    Q_OBJECT
public:
    explicit TfrmTravAg(QWidget* parent = nullptr);
    ~TfrmTravAg() override;

    // The grid's pop-up menu (New, Change, Delete).
    QMenu* Popup() const { return Tabs().first()->Popup(); }

public slots:
    void FormShow() override;
    void btnCloseClick();

private:
    std::unique_ptr<Ui::TfrmTravAg> ui;
};

extern TFormSlot<TfrmTravAg> frmTravAg;
