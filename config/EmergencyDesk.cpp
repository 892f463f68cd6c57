/*
 * Keeps the list of emergency contacts: four fields are added as a new contact or written over an
 * existing one, with a grid of all contacts beside them. The caption of btnOK is the mode,
 * switched to Change by loadRow and back to Add by btnClearClick. EmContactGuid is the global that
 * names the contact to the data routines, while editedGuid_ remembers whose data is in the fields.
 * After a successful save the fields are cleared first and the grid is read again.
 */
#include "EmergencyDesk.h"

#include "ui_EmergencyDesk.h"

#include "DbError.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "ProcedurePattern.h"
#include "QuendlesDataMod.h"

#include <QMenu>

TFormSlot<TfrmEmergencyDesk> frmEmergencyDesk("frmEmergencyDesk");

namespace {
// Compared with the button text in btnOKClick, ampersand included, so a caption set in any other
// way would save nothing.
const QString kAddContact = QStringLiteral("&Add Contact");
const QString kChangeContact = QStringLiteral("C&hange");
const QString kContactGuidField = QStringLiteral("EmGUID");
} // namespace

TfrmEmergencyDesk::TfrmEmergencyDesk(QWidget* parent) : TQnForm(parent), ui(new Ui::TfrmEmergencyDesk)
{
    ui->setupUi(this);
    // The guid column must stay among the columns, as loadRow and the right click read the id
    // through it; FormShow hides it.
    ui->grdEmergency->SetColumns({{QStringLiteral("EmName"), QStringLiteral("Name"), Qt::AlignLeft | Qt::AlignVCenter, 180},
                                  {QStringLiteral("EmTelNo"), QStringLiteral("Telephone"), Qt::AlignLeft | Qt::AlignVCenter, 165},
                                  {QStringLiteral("EmAddress"), QStringLiteral("Address"), Qt::AlignLeft | Qt::AlignVCenter, 180},
                                  {QStringLiteral("EmComments"), QStringLiteral("Comments"), Qt::AlignLeft | Qt::AlignVCenter, 180},
                                  {QStringLiteral("EmDate"), QStringLiteral("Date Created"), Qt::AlignLeft | Qt::AlignVCenter, 160},
                                  {kContactGuidField, QStringLiteral("EmGuid"), Qt::AlignLeft | Qt::AlignVCenter, 0}});
    popEmergency = new QMenu(this);
    popEmergency->setObjectName(QStringLiteral("popEmergency"));
    // Named items a policy can restrict; their keys work while the grid has the focus.
    auto item = [this](const QString& caption, const char* name, QList<QKeySequence> keys, void (TfrmEmergencyDesk::*slot)()) {
        QAction* a = popEmergency->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setShortcuts(keys);
        // With this context a shortcut works only on a widget that holds the action, hence
        // addAction on the grid as well as on the menu. Delete pressed in a text field therefore
        // does not remove a contact.
        a->setShortcutContext(Qt::WidgetShortcut);
        ui->grdEmergency->addAction(a);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    // Return is the main key and Enter the one on the keypad; Qt treats them as two keys.
    popEdit_ = item(QStringLiteral("&Edit"), "popEmergencyEdit", {Qt::Key_Return, Qt::Key_Enter}, &TfrmEmergencyDesk::popEditClick);
    popDelete_ = item(QStringLiteral("&Delete"), "popEmergencyDelete", {QKeySequence::Delete}, &TfrmEmergencyDesk::popDeleteClick);
    ui->grdEmergency->SetPopupMenu(popEmergency);
    connect(ui->grdEmergency, &TDataGrid::CellDoubleClicked, this, &TfrmEmergencyDesk::grdEmergencyDblClickCell);
    connect(ui->grdEmergency, &TDataGrid::CellRightClicked, this, &TfrmEmergencyDesk::grdEmergencyRightClickCell);
    connect(ui->btnOK, &QPushButton::clicked, this, &TfrmEmergencyDesk::btnOKClick);
    connect(ui->btnClear, &QPushButton::clicked, this, &TfrmEmergencyDesk::btnClearClick);
    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmEmergencyDesk::btnCloseClick);
}

TfrmEmergencyDesk::~TfrmEmergencyDesk()
{
}

void TfrmEmergencyDesk::FormShow()
{
    ui->btnOK->setText(kAddContact);
    ui->grdEmergency->SetColumnVisible(ui->grdEmergency->ColumnOfField(kContactGuidField), false);
    btnClearClick();
    // A database error while connecting or opening ends in a message, and the form still comes up
    // with its empty fields.
    try {
        ui->grdEmergency->SetDataSource(&QnDataMod->EmDeskDataSource);
        refreshGrid();
    } catch (const EDatabaseError& e) {
        MessageDlg(QStringLiteral("There is no valid data base connection: ") + e.Message, mtError, mbOK);
    }
}

void TfrmEmergencyDesk::refreshGrid()
{
    TADODataSet& ds = QnDataMod->ADOEmDeskDataSet;
    rightRow_ = rightColumn_ = 0; // the remembered cell belongs to the rows shown before
    EnsureConnected(ds); // a link that cannot be made leaves the rows shown
    // Closing and opening runs the query again, which brings in the row just added, changed or
    // deleted.
    ds.Close();
    ds.Open();
}

// Leaves the change mode as well as emptying the fields: with both ids gone, the next save adds a
// contact and Delete has nothing to act on.
void TfrmEmergencyDesk::btnClearClick()
{
    ui->btnOK->setText(kAddContact);
    EmContactGuid.clear();
    editedGuid_.clear();
    ui->edtName->clear();
    ui->edtAddress->clear();
    ui->edtTelephone->clear();
    ui->edtComments->clear();
    ui->edtName->setFocus();
}

void TfrmEmergencyDesk::loadRow(int row)
{
    TDataGrid* g = ui->grdEmergency;
    ui->edtName->setText(g->FieldText(QStringLiteral("EmName"), row));
    ui->edtTelephone->setText(g->FieldText(QStringLiteral("EmTelNo"), row));
    ui->edtAddress->setText(g->FieldText(QStringLiteral("EmAddress"), row));
    ui->edtComments->setText(g->FieldText(QStringLiteral("EmComments"), row));
    EmContactGuid = g->FieldText(kContactGuidField, row);
    // A second copy, because a right click on another row overwrites EmContactGuid while this
    // contact is still being edited.
    editedGuid_ = EmContactGuid;
    ui->edtName->setFocus();
    ui->btnOK->setText(kChangeContact);
}

void TfrmEmergencyDesk::grdEmergencyDblClickCell(int column, int row)
{
    if (row > 0 && column > 0 && popEdit_->isEnabled()) // a double click is the pop-up's Edit
        loadRow(row);
}

// Remembers the cell for the pop-up's Edit and names its contact for Delete. The fields and
// editedGuid_ stay untouched, so an edit in progress goes on.
void TfrmEmergencyDesk::grdEmergencyRightClickCell(int column, int row)
{
    ui->grdEmergency->SetShowSelection(true);
    if (row > 0 && column > 0) {
        rightRow_ = row;
        rightColumn_ = column;
        EmContactGuid = ui->grdEmergency->FieldText(kContactGuidField, row);
    } else {
        rightRow_ = rightColumn_ = 0;
    }
}

void TfrmEmergencyDesk::popEditClick()
{
    if (!popEdit_->isEnabled())
        return; // restricted: the keys and the double click end here too
    // Rows count from 1, and 0 means none was remembered. With 4 rows, 4 is accepted and 5
    // refused.
    if (rightRow_ <= 0 || rightRow_ > ui->grdEmergency->RowCount()) {
        MessageBox(this, QStringLiteral("No record was selected from the grid."), QStringLiteral("Record not selected"),
                   MB_OK | MB_ICONINFORMATION);
        return;
    }
    loadRow(rightRow_);
}

void TfrmEmergencyDesk::btnOKClick()
{
    if (!ui->btnOK->isEnabled())
        return;
    // One filled field of the four is enough; a contact needs no name.
    if (ui->edtName->text().isEmpty() && ui->edtAddress->text().isEmpty() && ui->edtTelephone->text().isEmpty()
        && ui->edtComments->text().isEmpty()) {
        MessageBox(this, MsgNoEmergencyData, QStringLiteral("Cannot create Entry"), MB_OK | MB_ICONERROR);
        ui->edtName->setFocus();
        return;
    }
    if (ui->btnOK->text() == kAddContact) {
        InsertEmergencyContact();
    } else if (ui->btnOK->text() == kChangeContact) {
        // Puts back the contact in the fields: after loading A and right-clicking B the global
        // names B, and without this line A's text would be written over B.
        EmContactGuid = editedGuid_;
        UpdateEmergencyContact();
    }
    if (!ReferenceWriteOk)
        return; // a failed save keeps what was typed
    // Cleared before the refresh, so the saved text is gone from the fields even if reading the
    // grid again fails.
    btnClearClick();
    refreshGrid();
}

void TfrmEmergencyDesk::popDeleteClick()
{
    if (!popDelete_->isEnabled())
        return;
    // The id comes from the last right click on a row or from the contact loaded for editing;
    // without one, nothing is asked or deleted.
    if (EmContactGuid.isEmpty())
        return;
    if (MessageDlg(MsgConfirmDeleteEntry, mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    DeleteEmergencyContact();
    // Drops the id of the deleted contact, and with it the change mode, in case that contact was
    // the one in the fields.
    btnClearClick();
    refreshGrid();
}

void TfrmEmergencyDesk::btnCloseClick()
{
    // Only hidden: the form lives on, and FormShow clears the fields and reads the grid again next
    // time.
    hide();
}
