/*
 * Runs the dialog that creates or changes a room. RoomMode decides the path: "CREATE" starts with
 * empty fields, "UPDATE" loads the selected room and locks its number. Saving goes through
 * SaveByMode, which validates, copies the edits into the shared RoomRec variables and then calls
 * InsertRoom or UpdateRoom; those take no arguments, so the copy must come first. The room type is
 * held twice, as text in an edit and as its key in RoomRecTypeIdFK, and the two must be set
 * together.
 */
#include "SetupRoomDetails.h"

#include "ui_SetupRoomDetails.h"

#include "ChooserService.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "QuendlesDataMod.h"
#include "ReferenceData.h"

#include <QFileInfo>
#include <QRegularExpressionValidator>

TFormSlot<TfrmSetupRoomDetails> frmSetupRoomDetails("frmSetupRoomDetails");

namespace {
const int kLongTextLength = 599; // the column's size
}

TfrmSetupRoomDetails::TfrmSetupRoomDetails(QWidget* parent) : TSetupDialog(parent), ui(new Ui::TfrmSetupRoomDetails)
{
    ui->setupUi(this);
    // Allows at most two digits, so 0 to 99. An empty text passes here and is refused on save.
    ui->edtRoomSleeps->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), this));
    ui->cboRoomType->SetKeyField(QStringLiteral("RoomTypeID"));
    ui->cboRoomType->SetListField(QStringLiteral("RoomTypeDesc"));
    connect(ui->memRoomLongDesc, &QPlainTextEdit::textChanged, this, [this] {
        QPlainTextEdit* memo = ui->memRoomLongDesc;
        if (memo->toPlainText().size() <= kLongTextLength)
            return;
        // setPlainText fires textChanged again; the nested call finds 599 characters and returns,
        // which ends the recursion. A paste that makes 700 characters keeps the first 599.
        memo->setPlainText(memo->toPlainText().left(kLongTextLength));
        // Replacing the text puts the cursor at the start, so it is moved back to where typing
        // goes on.
        memo->moveCursor(QTextCursor::End);
    });
    connect(ui->cboRoomType, &QComboBox::activated, this, &TfrmSetupRoomDetails::cboRoomTypeClick);
    connect(ui->btnBrowse1, &QPushButton::clicked, this, &TfrmSetupRoomDetails::btnBrowse1Click);
    connect(ui->btnBrowse2, &QPushButton::clicked, this, &TfrmSetupRoomDetails::btnBrowse2Click);
    connect(ui->btnSave, &QPushButton::clicked, this, &TfrmSetupRoomDetails::btnSaveClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &TfrmSetupRoomDetails::btnCancelClick);
}

TfrmSetupRoomDetails::~TfrmSetupRoomDetails()
{
}

void TfrmSetupRoomDetails::ResetFields()
{
    for (QLineEdit* e : {ui->edtRoomNumber, ui->edtRoomType, ui->edtRoomDesc, ui->edtRoomExt, ui->edtRoomName, ui->edtRoomFloor,
                         ui->edtRoomBedType, ui->edtRoomBedNo, ui->edtImage1, ui->edtImage2})
        e->clear();
    ui->edtRoomSleeps->setText(QStringLiteral("0"));
    ui->memRoomLongDesc->clear();
    ui->chkPrintBrochure->setChecked(false);
    // The key is cleared along with the type text; otherwise the previous room's type could be
    // saved with the next one.
    RoomRecTypeIdFK.clear();
    TQnDataMod& dm = *QnDataMod;
    ui->cboRoomType->SetListSource(&dm.RoomTypeDataSource);
    // Closing and reopening reads the types again, so one added since the last use appears in the
    // list. The selection is cleared after that, once the list is filled.
    dm.ADORoomTypeDataSet.Close();
    dm.ADORoomTypeDataSet.Open();
    ui->cboRoomType->setCurrentIndex(-1);
}

void TfrmSetupRoomDetails::FormShow()
{
    // Has to run before LoadRoom, which leaves the fields untouched when the room can't be read,
    // and which needs the type list open to select from.
    ResetFields();
    // A missing INI file or folder shows its text here and never stops the dialog.
    LoadPictureGalleryPath();
    ui->edtImageFolderPath->setText(GalleryPath.trimmed());
    if (RoomMode == QLatin1String("CREATE")) {
        setWindowTitle(QStringLiteral("New Room"));
        ui->edtRoomNumber->setEnabled(true);
        // Replaces the "0" from ResetFields, which ValidateRoom would refuse.
        ui->edtRoomSleeps->setText(QStringLiteral("1"));
        ui->edtRoomNumber->setFocus();
    } else if (RoomMode == QLatin1String("UPDATE")) {
        setWindowTitle(QStringLiteral("Change Room Details"));
        LoadRoom();
        // The number identifies the room being changed, so it can't be edited here.
        ui->edtRoomNumber->setEnabled(false);
        ui->edtRoomDesc->setFocus();
    }
}

void TfrmSetupRoomDetails::LoadRoom()
{
    // A room that cannot be read leaves the fields as reset.
    if (!FetchRoomDetails())
        return;
    TADOQuery& q = QnDataMod->RoomQuery;
    if (!q.IsEmpty()) {
        auto text = [&q](const char* field) { return q.FieldByName(QLatin1String(field)).AsString().trimmed(); };
        // Taken from the list's selection, not from the query row.
        ui->edtRoomNumber->setText(SelectedRoomNo.trimmed());
        ui->edtRoomDesc->setText(text("RoomDesc"));
        ui->edtRoomExt->setText(text("RoomTelExt"));
        ui->edtRoomSleeps->setText(QString::number(q.FieldByName(QStringLiteral("RoomSleeps")).AsInteger()));
        ui->edtRoomType->setText(text("RoomTypeDesc"));
        ui->edtRoomName->setText(text("RoomName"));
        ui->memRoomLongDesc->setPlainText(text("RoomLongText"));
        ui->edtImage1->setText(text("RoomImage1"));
        ui->edtImage2->setText(text("RoomImage2"));
        ui->edtRoomFloor->setText(text("RoomFloorNo"));
        ui->edtRoomBedType->setText(text("RoomBedType"));
        ui->edtRoomBedNo->setText(text("RoomBedNo"));
        ui->chkPrintBrochure->setChecked(text("RoomPrintBroch") == QLatin1String("Y"));
        RoomRecTypeIdFK = text("RoomTypeIdFK");
        // Selecting by code doesn't emit activated, so cboRoomTypeClick doesn't run; that is why
        // the type text and the key are set separately above.
        ui->cboRoomType->SetKeyValue(RoomRecTypeIdFK);
    }
    // Reached for an empty result too, so the shared query isn't left open.
    q.Close();
}

void TfrmSetupRoomDetails::cboRoomTypeClick()
{
    ui->edtRoomType->setText(ui->cboRoomType->Text());
    RoomRecTypeIdFK = ui->cboRoomType->KeyValue();
}

void TfrmSetupRoomDetails::browse(QLineEdit* target)
{
    const QString picked =
        ChooseOpenFile(this, QString(), GalleryPath.trimmed(), QStringLiteral("Image Gallery (*.bmp);;All Files (*.*)"));
    // A cancelled choice gives an empty name and leaves the earlier picture in place.
    if (!picked.isEmpty())
        target->setText(QFileInfo(picked).fileName()); // only the name: the picture lives in the gallery folder
}

void TfrmSetupRoomDetails::btnBrowse1Click()
{
    browse(ui->edtImage1);
}

void TfrmSetupRoomDetails::btnBrowse2Click()
{
    browse(ui->edtImage2);
}

bool TfrmSetupRoomDetails::ValidateRoom()
{
    // Cleared first, because the flag is shared and may still be set from an earlier refusal.
    DuplicateFound = false;
    if (ui->edtRoomNumber->text().trimmed().isEmpty())
        return Refuse(MsgRoomNoRequired, QStringLiteral("Room number missing"), ui->edtRoomNumber);
    // Both halves are needed: text without a key has no type to store, and a key without text
    // shows the user nothing.
    if (ui->edtRoomType->text().trimmed().isEmpty() || RoomRecTypeIdFK.trimmed().isEmpty()) {
        Refuse(MsgRoomTypeNotAssigned, QStringLiteral("Room type missing"), ui->edtRoomType);
        // Opened after the message box has been closed, so the user can pick a type at once.
        ui->cboRoomType->showPopup();
        return false;
    }
    if (ui->edtRoomDesc->text().trimmed().isEmpty())
        return Refuse(MsgRoomDescRequired, QStringLiteral("Room description missing"), ui->edtRoomDesc);
    // toInt gives 0 for an empty text, so a blank field is refused just like "0" or "00".
    if (ui->edtRoomSleeps->text().toInt() == 0)
        return Refuse(MsgRoomSleepsRequired, QStringLiteral("Maximum occupants missing"), ui->edtRoomSleeps);
    // Checked for a new room alone: a changed room keeps its number and would be found as its own
    // duplicate.
    if (RoomMode == QLatin1String("CREATE")) {
        RoomNewNo = ui->edtRoomNumber->text().trimmed();
        // Looks for RoomNewNo, set just before, and reports through DuplicateFound.
        CheckRoomExists();
        if (DuplicateFound)
            return Refuse(MsgRoomNoExists, QStringLiteral("Duplicate room number"), ui->edtRoomNumber);
    }
    return true;
}

void TfrmSetupRoomDetails::CollectRoomFields()
{
    RoomRecNo = ui->edtRoomNumber->text().trimmed();
    RoomRecDesc = ui->edtRoomDesc->text().trimmed();
    // Already known to be above zero, since ValidateRoom has passed.
    RoomRecSleeps = ui->edtRoomSleeps->text().toInt();
    RoomRecTelExt = ui->edtRoomExt->text().trimmed();
    RoomRecName = ui->edtRoomName->text().trimmed();
    RoomRecLongText = ui->memRoomLongDesc->toPlainText().trimmed();
    RoomRecImage1 = ui->edtImage1->text().trimmed();
    RoomRecImage2 = ui->edtImage2->text().trimmed();
    // Stored as a letter; LoadRoom ticks the box for "Y" and unticks it for anything else.
    RoomRecPrintBroch = ui->chkPrintBrochure->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    RoomRecFloorNo = ui->edtRoomFloor->text().trimmed();
    RoomRecBedType = ui->edtRoomBedType->text().trimmed();
    RoomRecBedNo = ui->edtRoomBedNo->text().trimmed();
}

void TfrmSetupRoomDetails::btnSaveClick()
{
    SaveByMode(
        RoomMode, QStringLiteral("CREATE"), QStringLiteral("UPDATE"),
        [this] {
            if (!ValidateRoom())
                return false;
            CollectRoomFields();
            return true;
        },
        InsertRoom, UpdateRoom,
        [this] {
            // The next room starts as the first one did.
            ResetFields();
            // ResetFields has just put "0" here.
            ui->edtRoomSleeps->setText(QStringLiteral("1"));
            ui->edtRoomNumber->setFocus();
        });
}

void TfrmSetupRoomDetails::btnCancelClick()
{
    // Also clears the shared type key, so nothing of the abandoned entry's type remains.
    ResetFields();
    ui->cboRoomType->hidePopup();
    close();
}
