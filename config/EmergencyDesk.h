#pragma once
#include "FormSlot.h"
#include "QnForm.h"
#include <QString>
#include <memory>

class QAction;
class QMenu;
namespace Ui {
class TfrmEmergencyDesk;
}

// The emergency contacts, kept in place: a grid over the contacts and the edits below it. The
// mode is the caption of btnOK ("&Add Contact" or "&Change").
class TfrmEmergencyDesk : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmEmergencyDesk(QWidget* parent = nullptr);
    ~TfrmEmergencyDesk() override;

    QMenu* popEmergency = nullptr;

public slots:
    void FormShow() override;
    void btnOKClick();
    void btnClearClick();
    void btnCloseClick();
    void popEditClick();
    void popDeleteClick();
    void grdEmergencyDblClickCell(int column, int row);
    void grdEmergencyRightClickCell(int column, int row);

protected:

private:
    std::unique_ptr<Ui::TfrmEmergencyDesk> ui;
    QAction* popEdit_ = nullptr;
    QAction* popDelete_ = nullptr;
    void loadRow(int row);
    void refreshGrid();
    int rightRow_ = 0; // the data cell of the last right click, 0 when none
    int rightColumn_ = 0;
    // The contact whose fields the edits hold in "&Change" mode: a later right click on another row
    // must not make Change overwrite that row.
    QString editedGuid_;
};

extern TFormSlot<TfrmEmergencyDesk> frmEmergencyDesk;
