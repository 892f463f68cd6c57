/*
 * Shows and saves the system parameters, spread over tabs that each have a Save of their own.
 * FormShow reads the stored row into the CurParm values, copies them to the New buffers and fills
 * the controls from those. A Save goes the other way, from the controls to the buffers, and then
 * calls an Update function that takes no arguments; where it matters, ReferenceWriteOk is read
 * next. The tables lookups_ and colours_ tie each control to its buffer, so that loops can load,
 * clear and save them. The folder helpers run before the first write, and storedTaxIn_ is the tax
 * flag that Close compares the screen with.
 */
#include "Parms.h"

#include "ui_Parms.h"

#include "ChooserService.h"
#include "DbError.h"
#include "GlobalText.h"
#include "LookupCombo.h"
#include "MessageService.h"
#include "Money.h"
#include "ProcedurePattern.h"
#include "QuendleProclib.h"
#include "QuendlesDataMod.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QShowEvent>

#include <algorithm>

TFormSlot<TfrmParms> frmParms("frmParms");

namespace {

// Both written as the provider and compared with the stored one when the form is shown, so another
// spelling here would make saved rows read as switched off.
const QString kNightsbridge = QStringLiteral("Nightsbridge");

// Makes the message of one look-up list: "room rates" gives "The room rates are not setup." and,
// on a second line, where to do it.
QString notSetup(const char* what)
{
    return QStringLiteral("The %1 are not setup.\rUse the option in Configure.").arg(QLatin1String(what));
}

// A folder as the readers use it: a file name is appended to it directly.
QString withSeparator(const QString& folder)
{
    // The folder "/data/pics" becomes "/data/pics/" where the separator is a slash, and "logo.bmp"
    // can then be added without a test.
    return QDir::toNativeSeparators(folder) + QDir::separator();
}

// The gallery folder is kept in the desk's INI file, not in a column: the form holds it to this.
constexpr int kGalleryFolderWidth = 100;

// The most characters a folder's column of QN_PARAMS holds, as the database declares it (0: no
// limit). A column the database does not have throws naming it: a misspelt name or a database
// without the column must not leave the folder unlimited. 0 when the types cannot be read: the
// write then refuses a folder too long for its column itself.
int columnWidth(const char* column)
{
    const QString table = QStringLiteral("QN_PARAMS");
    TADOConnection& conn = QnDataMod->ADOConnection;
    try {
        conn.ReadColumnTypes();
    } catch (const EDatabaseError&) {
        return 0;
    }
    // The names are compared in lower case: "ParamExcelPath" is looked for as "paramexcelpath".
    if (!conn.ColumnNames(table).contains(QString::fromLatin1(column).toLower()))
        throw EDatabaseError(QStringLiteral("Column '%1.%2' not found").arg(table, QLatin1String(column)));
    return conn.ColumnType(table, QLatin1String(column)).Width;
}

QString fieldOf(const QLabel* label)
{
    // Turns a caption into a name for use inside a sentence: "Export  folder :" loses its double
    // space, then the colon, then the blank left before it, and gives "Export folder".
    return label->text().simplified().remove(QLatin1Char(':')).trimmed();
}

// A folder changed to one longer than width (0: no limit) is refused naming its field. The edits
// take more than the columns and the system hold, so that a longer folder, pasted or typed, is
// refused here whole, with its own length, rather than cut to one nobody chose.
bool folderFits(QLineEdit* edit, const QString& stored, const QLabel* label, int width)
{
    // An empty folder passes, and so does the stored one whatever its length: a value that was
    // there before must not stop the other fields from being saved.
    const QString folder = edit->text().trimmed();
    if (folder.isEmpty() || folder == stored.trimmed() || width <= 0)
        return true;
    // Counts whole characters and not UTF-16 units: a character outside the basic plane takes two
    // units in a QString but is one here. With a width of 100, a folder of 100 characters passes
    // and one of 101 is refused.
    const qsizetype length = folder.toUcs4().size();
    if (length <= width)
        return true;
    MessageDlg(QStringLiteral("The %1 holds at most %2 characters, and this one has %3. Choose a shorter one.")
                   .arg(fieldOf(label))
                   .arg(width)
                   .arg(length),
               mtError, mbOK);
    edit->setFocus();
    return false;
}

// An export folder typed that does not exist is named on Save, with the offer to make it: an
// export would otherwise find out only when it writes. False when it is not there afterwards. The
// folder as read with the form is left to the exports, so that it never stands in a Save of the rest.
// A folder longer than its column, not a whole path, or a name the system does not take, is refused
// naming its field.
bool folderReady(QLineEdit* edit, const QString& stored, const QLabel* label, int width)
{
    // The checks go from cheap to costly, and the disk is touched last: length, whole path, the
    // system's limits, existence, and only then the offer to make the folder. Each refusal puts
    // the focus on the edit, so the user lands on the field the message named.
    const QString folder = edit->text().trimmed();
    if (folder.isEmpty() || folder == stored.trimmed())
        return true;
    if (!folderFits(edit, stored, label, width))
        return false;
    const QString field = fieldOf(label);
    // A folder not from the top of the disk would be made wherever the program was started ("~" too).
    if (QDir::isRelativePath(folder)) {
        MessageDlg(QStringLiteral("The %1 must be a whole path, from the top of the disk: \"%2\" is not.").arg(field, folder), mtError, mbOK);
        edit->setFocus();
        return false;
    }
    // The system's limits: 255 bytes a folder, 4095 the whole path.
    const QByteArray native = QFile::encodeName(QDir::cleanPath(folder));
    // "/data/out" splits into an empty part, "data" and "out", and each is measured alone. The
    // sizes are in bytes of the encoded name, so 200 letters that take two bytes each make 400 and
    // are refused, although they are fewer than 255 characters.
    const QList<QByteArray> parts = native.split('/');
    if (native.size() > 4095 || std::any_of(parts.begin(), parts.end(), [](const QByteArray& p) { return p.size() > 255; })) {
        MessageDlg(QStringLiteral("The %1 is a name longer than this system takes for a folder. Choose a shorter one.").arg(field),
                   mtError, mbOK);
        edit->setFocus();
        return false;
    }
    if (QDir(folder).exists())
        return true;
    const QString named = QStringLiteral("The folder ") + folder + QStringLiteral(" does not exist.");
    if (MessageDlg(named + QStringLiteral("\rDo you wish to make it ?"), mtConfirmation, mbYes | mbNo) == mrYes) {
        // mkpath makes the missing parents as well, so "/data/a/b" works when only "/data" exists.
        // An answer of No and a failed attempt both end in the refusal below.
        if (QDir().mkpath(folder))
            return true;
        MessageDlg(QStringLiteral("The folder ") + folder + QStringLiteral(" cannot be made."), mtError, mbOK);
    }
    edit->setFocus();
    return false;
}

// Colour numbers keep red in the low byte.
QColor colourOf(double value)
{
    // 16711680 is 0xFF0000: the low byte and the middle one are 0 and the third is 255, which
    // gives pure blue. 255 alone gives pure red.
    const auto v = static_cast<quint32>(value);
    return QColor(int(v & 0xff), int((v >> 8) & 0xff), int((v >> 16) & 0xff));
}

double numberOf(const QColor& c)
{
    // The reverse of colourOf: red 10, green 20 and blue 30 make 10 + 20 * 256 + 30 * 65536 =
    // 1971210. It is a double because the buffers are.
    return double(quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16));
}

int asReportColour(double value)
{
    // A number from 2147483648 up fits a quint32 but not an int, and casting such a double
    // straight to int is undefined. The step between keeps the 32 bits.
    return int(static_cast<quint32>(value));
}

// The colours prints use, from the buffers.
void setReportColours()
{
    // Runs when the form is shown and after a colour save that worked, so colours only tried out
    // on the form do not reach the prints. Without a parameter row the buffers are 0, which is
    // black.
    ReportColorOrgName = asReportColour(NewColorOrgName), ReportColorBoxLine = asReportColour(NewColorBoxLine);
    ReportColorBoxShade = asReportColour(NewColorBoxShade), ReportColorBoxText = asReportColour(NewColorBoxText);
    ReportColorRoomName = asReportColour(NewColorRoomName), ReportColorRoomDesc = asReportColour(NewColorRoomDesc);
}

} // namespace

TfrmParms::TfrmParms(QWidget* parent) : TQnForm(parent), ui(new Ui::TfrmParms)
{
    ui->setupUi(this);
    // The data module must exist before this form is made: the table below stores the addresses of
    // its data sources.
    TQnDataMod& dm = *QnDataMod;
    // Each row ties a combo to the edit that shows its choice, its list, the key and text columns,
    // the buffer that gets the key, and the message for a list without entries. The rows are
    // filled by position, so the order within a row matters.
    lookups_ = {
        {ui->cboParmResvType, ui->edtParmResvType, &dm.ResTypeDataSource, "ResTypeID", "ResTypeDesc", &NewParmDefResvType,
         notSetup("reservation types")},
        {ui->cboParmResvSource, ui->edtParmResvSource, &dm.ResDataSource, "ResSourceID", "ResSourceDesc",
         &NewParmDefResvSource, notSetup("reservation sources")},
        {ui->cboParmResvSeason, ui->edtParmResvSeason, &dm.ResSeasonDataSource, "ResSeasonID", "ResSeasonDesc",
         &NewParmDefResvSeason, notSetup("reservation seasons")},
        {ui->cboParmServId, ui->edtParmServId, &dm.ServiceDataSource, "ServGUID", "ServDesc", &NewParmDefResvServiceId,
         notSetup("service types")},
        {ui->cboParmGuestNation, ui->edtParmGuestNation, &dm.NationDataSource, "GuestNatId", "GuestNatDesc",
         &NewParmDefGuestNation, notSetup("guests nationality")},
        {ui->cboParmGuestType, ui->edtParmGuestType, &dm.GuestTypeDataSource, "GuestTypeID", "GuestTypeDesc",
         &NewParmDefGuestType, notSetup("guest types")},
        {ui->cboParmGuestSalu, ui->edtParmGuestSalu, &dm.GuestTitleDataSource, "GuestTitleID", "GuestTitleDesc",
         &NewParmDefGuestSalu, notSetup("guest salutations")},
        {ui->cboParmRoomRate, ui->edtParmRoomRate, &dm.RateDataSource, "RateID", "RateDesc", &NewParmDefRoomRateId,
         notSetup("room rates")},
    };
    for (int i = 0; i < lookups_.size(); ++i) {
        TLookup& l = lookups_[i];
        l.Combo->SetKeyField(l.KeyField);
        l.Combo->SetListField(l.ListField);
        l.Combo->installEventFilter(this); // a click on an empty list still says what is missing
        // The handler keeps the index and finds the row when it runs, so it holds no reference
        // into the list. The signal comes from a user's choice only; SetKeyValue in FormShow must
        // not bring up messages.
        connect(l.Combo, &QComboBox::activated, this, [this, i] { lookupClick(lookups_[i]); });
    }
    colours_ = {{ui->edtColCompHead, ui->btnColCompHead, &NewColorOrgName}, {ui->edtColBoxLine, ui->btnColBoxLine, &NewColorBoxLine},
                {ui->edtColBoxCol, ui->btnColBoxCol, &NewColorBoxShade},    {ui->edtColBoxText, ui->btnColBoxText, &NewColorBoxText},
                {ui->edtColRoomName, ui->btnColRoomName, &NewColorRoomName}, {ui->edtColRoomDesc, ui->btnColRoomDesc, &NewColorRoomDesc}};
    // A picked colour goes only into the edit; the buffers change when the colours are saved. A
    // dialog that was cancelled gives an invalid colour and leaves the edit alone.
    for (const TColour& c : colours_)
        connect(c.Button, &QPushButton::clicked, this, [this, edit = c.Edit] {
            const QColor picked = ChooseColor(this, colourOf(edit->text().toDouble()));
            if (picked.isValid())
                showColour(edit, numberOf(picked));
        });

    connect(ui->btnSave, &QPushButton::clicked, this, &TfrmParms::btnSaveClick);
    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmParms::btnCloseClick);
    // These buttons use clicked and not toggled: setChecked in FormShow does not send clicked.
    // With toggled, loading the form would run setLetterHead and could empty the logo name.
    connect(ui->radParmStdLetterHead, &QRadioButton::clicked, this, &TfrmParms::radParmStdLetterHeadClick);
    connect(ui->radParmPrePrintedStationery, &QRadioButton::clicked, this, &TfrmParms::radParmPrePrintedStationeryClick);
    connect(ui->radPrintLogo, &QRadioButton::clicked, this, &TfrmParms::radPrintLogoClick);
    connect(ui->btnBrowseGallery, &QPushButton::clicked, this, &TfrmParms::btnBrowseGalleryClick);
    connect(ui->btnBrowseExcelPath, &QPushButton::clicked, this, &TfrmParms::btnBrowseExcelPathClick);
    connect(ui->btnBrowseExportFolder, &QPushButton::clicked, this, &TfrmParms::btnBrowseExportFolderClick);
    connect(ui->chkNightsBridge, &QCheckBox::clicked, this, &TfrmParms::chkNightsBridgeClick);
    connect(ui->btnSaveOnline, &QPushButton::clicked, this, &TfrmParms::btnSaveOnlineClick);
    connect(ui->btnSaveColors, &QPushButton::clicked, this, &TfrmParms::btnSaveColorsClick);
    connect(ui->chkFreePos, &QCheckBox::clicked, this, &TfrmParms::chkFreePosClick);
    connect(ui->btnSaveFreePos, &QPushButton::clicked, this, &TfrmParms::btnSaveFreePosClick);
    // These close at once, while btnClose first asks about a tax flag that was not saved.
    for (QPushButton* close : {ui->btnCloseOnline, ui->btnCloseColors, ui->btnCloseFreePos})
        connect(close, &QPushButton::clicked, this, &TfrmParms::closeForm);
}

// Defined here because deleting the Ui class needs its full definition, which comes with
// ui_Parms.h.
TfrmParms::~TfrmParms()
{
}

bool TfrmParms::eventFilter(QObject* watched, QEvent* event)
{
    // An empty combo has nothing to choose and so never sends activated. The press is caught here
    // instead: lookupClick finds no key and shows the message, and returning true keeps the empty
    // list from dropping down.
    if (event->type() == QEvent::MouseButtonPress)
        for (const TLookup& l : lookups_)
            if (watched == l.Combo && l.Combo->count() == 0) {
                lookupClick(l);
                return true;
            }
    return QDialog::eventFilter(watched, event);
}

void TfrmParms::FormShow()
{
    TQnDataMod& dm = *QnDataMod;
    // 1. The row's change date, tax flag and provider.
    TADODataSet& row = dm.ADOParamDataSet;
    EnsureConnected(row); // a link that cannot be made leaves the rows shown
    row.Close();
    row.Open();
    const bool haveRow = row.RecordCount() > 0;
    ui->lblInfo->setText(QStringLiteral("Last parameter change date: ")
                         + (haveRow ? QLocale().toString(row.FieldByName(QStringLiteral("ParamDateTime")).AsDateTime(),
                                                         QLocale::ShortFormat)
                                    : QString()));
    // Kept twice: the buffer is what gets written, while storedTaxIn_ stays at the saved value, so
    // that Close can tell whether the choice was changed.
    storedTaxIn_ = haveRow ? row.FieldByName(QStringLiteral("ParamTaxIn")).AsString().trimmed() : QString();
    NewParamTaxIn = storedTaxIn_;
    NewParmProvider = haveRow ? row.FieldByName(QStringLiteral("ParmFree")).AsString().trimmed() : QString();
    row.Close();

    // 2. and 3. The first tab and the look-up lists.
    ui->pgParms->setCurrentIndex(0);
    // One try covers all the lists: the first that cannot be opened ends the loop, one message is
    // shown instead of eight, and the form still opens.
    try {
        for (const TLookup& l : lookups_) {
            l.Combo->SetListSource(l.Source);
            TCustomADODataSet* list = l.Source->DataSet();
            list->Close();
            list->Open();
        }
    } catch (const EDatabaseError& e) {
        MessageDlg(QStringLiteral("Param Default Guests data. There is no valid data base connection: ") + e.Message, mtError, mbOK);
    }

    // 4. The buffers from the row, and the print colours in force.
    for (const TLookup& l : lookups_) {
        // Everything is emptied before the row is read, so that a database without a parameter row
        // does not show the values of an earlier showing.
        l.Buffer->clear();
        l.Shown->clear();
        l.Combo->SetKeyValue(QString());
    }
    NewParmImageLogoName.clear(), NewParmDefTaxId.clear(), NewParmLetheadInd.clear(), NewParamExcelPath.clear();
    NewParmExcelExportFolder.clear(), NewParmUseFreePos.clear();
    NewParmDefTaxPerc = 0;
    for (const TColour& c : colours_)
        *c.Buffer = 0;
    ui->edtLogoName->clear(), ui->edtExcelPath->clear(), ui->edtExcelExportFolder->clear();
    ui->edtParmTaxId->clear(), ui->edtParmTaxPerc->clear();
    if (haveRow) {
        // Fills the CurParm values that are copied below. The controls work on the New copies, so
        // the CurParm folders still hold what was stored when btnSaveClick compares the edits with
        // them.
        ReadSystemParameters();
        NewParmImageLogoName = CurParmLogoName;
        NewParmDefResvType = CurParmDefResvType;
        NewParmDefResvSource = CurParmDefResvSource;
        NewParmDefResvSeason = CurParmDefResvSeason;
        NewParmDefResvServiceId = CurParmDefResvServiceId;
        NewParmDefGuestNation = CurParmDefGuestNation;
        NewParmDefGuestType = CurParmDefGuestType;
        NewParmDefGuestSalu = CurParmDefGuestSalu;
        NewParmDefRoomRateId = CurParmDefRoomRateId;
        NewParmDefTaxId = CurParmDefTaxId;
        NewParmLetheadInd = CurParmLetHeadInd;
        NewParmDefTaxPerc = CurParmDefTaxPerc;
        NewColorOrgName = CurParmColorOrgName, NewColorBoxLine = CurParmColorBoxLine;
        NewColorBoxShade = CurParmColorBoxShade, NewColorBoxText = CurParmColorBoxText;
        NewColorRoomName = CurParmColorRoomName, NewColorRoomDesc = CurParmColorRoomDesc;
        NewParamExcelPath = CurParmExcelPath;
        NewParmExcelExportFolder = CurParmExcelExportFolder;
        NewParmUseFreePos = CurParmUseFreePos;
    }
    setReportColours();

    // 5. The controls.
    ui->radIncluded->setChecked(NewParamTaxIn == QLatin1String("Y"));
    ui->radExcluded->setChecked(NewParamTaxIn == QLatin1String("N"));
    const bool online = NewParmProvider == kNightsbridge;
    ui->chkNightsBridge->setChecked(online);
    ui->gpbNBDefaultData->setVisible(online);
    // The booking defaults are put on screen only with the provider switched on; otherwise their
    // group is hidden and its fields stay empty.
    if (online) {
        for (const TLookup& l : lookups_) {
            l.Combo->SetKeyValue(*l.Buffer);
            l.Shown->setText(l.Combo->Text()); // an id without its row shows nothing
        }
        // The tax belongs to the service, so it is shown only when the stored service id was found
        // in its list.
        if (!ui->cboParmServId->Text().isEmpty()) {
            ui->edtParmTaxId->setText(NewParmDefTaxId);
            ui->edtParmTaxPerc->setText(FormatRegionalNumber(NewParmDefTaxPerc, 2, false));
        }
    }
    LoadPictureGalleryPath();
    ui->edtLogoName->setText(NewParmImageLogoName);
    ui->radParmStdLetterHead->setChecked(NewParmLetheadInd == QLatin1String("S"));
    ui->radParmPrePrintedStationery->setChecked(NewParmLetheadInd == QLatin1String("P"));
    ui->radPrintLogo->setChecked(NewParmLetheadInd == QLatin1String("L"));
    for (const TColour& c : colours_)
        showColour(c.Edit, *c.Buffer);
    if (NewParmUseFreePos == QLatin1String("Y"))
        ui->chkFreePos->setChecked(true);
    else if (NewParmUseFreePos == QLatin1String("N"))
        ui->chkFreePos->setChecked(false);
    ui->edtExcelPath->setText(NewParamExcelPath);
    ui->edtExcelExportFolder->setText(NewParmExcelExportFolder);
}

void TfrmParms::showColour(QLineEdit* edit, double value)
{
    // The edit holds the number itself, which btnSaveColorsClick reads back, and wears the colour
    // as its background: 255 shows as "255" on #ff0000.
    edit->setText(QString::number(qint64(value)));
    edit->setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; }").arg(colourOf(value).name()));
}

// ---- Control tab

QString TfrmParms::taxOnScreen() const
{
    // With neither button checked, the stored flag is returned, so that Close sees no change and
    // Save writes back what was there.
    if (ui->radIncluded->isChecked())
        return QStringLiteral("Y");
    if (ui->radExcluded->isChecked())
        return QStringLiteral("N");
    return storedTaxIn_;
}

void TfrmParms::setLetterHead(const QString& mode)
{
    // The buffer is set here, at the click, since btnSaveClick does not read these buttons. The
    // logo name means something in mode "L" only, and the two others empty its edit, which the
    // next Save then stores.
    ui->radParmStdLetterHead->setChecked(mode == QLatin1String("S"));
    ui->radParmPrePrintedStationery->setChecked(mode == QLatin1String("P"));
    ui->radPrintLogo->setChecked(mode == QLatin1String("L"));
    NewParmLetheadInd = mode;
    if (mode != QLatin1String("L"))
        ui->edtLogoName->clear();
}

void TfrmParms::radParmStdLetterHeadClick()
{
    setLetterHead(QStringLiteral("S"));
}

void TfrmParms::radParmPrePrintedStationeryClick()
{
    setLetterHead(QStringLiteral("P"));
}

void TfrmParms::radPrintLogoClick()
{
    setLetterHead(QStringLiteral("L"));
}

void TfrmParms::btnBrowseGalleryClick()
{
    const QString picked = ChooseOpenFile(this, QString(), GalleryPath, QStringLiteral("Bitmaps (*.bmp);;All Files (*)"));
    if (picked.isEmpty())
        return;
    // One pick fills two edits: "/pics/logo.bmp" puts "/pics/" in the folder and "logo.bmp" in the
    // logo name. Nothing is stored before Save.
    const QFileInfo file(picked);
    ui->edtImageGalleryPath->setText(withSeparator(file.absolutePath()));
    if (!file.fileName().isEmpty())
        ui->edtLogoName->setText(file.fileName());
}

void TfrmParms::btnBrowseExcelPathClick()
{
    const QString folder = ChooseFolder(this, QStringLiteral("Select a Folder "), ui->edtExcelPath->text());
    // An empty answer means that no folder was chosen, and the edit keeps its text.
    if (!folder.isEmpty())
        ui->edtExcelPath->setText(withSeparator(folder));
}

void TfrmParms::btnBrowseExportFolderClick()
{
    const QString folder = ChooseFolder(this, QStringLiteral("Select a Folder"), ui->edtExcelExportFolder->text());
    if (!folder.isEmpty())
        ui->edtExcelExportFolder->setText(withSeparator(folder));
}

void TfrmParms::btnSaveClick()
{
    // The first refusal ends the chain, so the user gets one message at a time. All three folders
    // have to pass before the first write, as the gallery folder and the parameter row are saved
    // by separate calls.
    if (!folderFits(ui->edtImageGalleryPath, GalleryPath, ui->lbl98, kGalleryFolderWidth)
        || !folderReady(ui->edtExcelPath, CurParmExcelPath, ui->lbl100, columnWidth("ParamExcelPath"))
        || !folderReady(ui->edtExcelExportFolder, CurParmExcelExportFolder, ui->lbl101, columnWidth("ParmExcelExportFolder")))
        return; // nothing of the tab is saved
    SaveGalleryPath();
    NewParamTaxIn = taxOnScreen();
    NewParmImageLogoName = ui->edtLogoName->text().trimmed();
    NewParamExcelPath = ui->edtExcelPath->text().trimmed();
    NewParmExcelExportFolder = ui->edtExcelExportFolder->text().trimmed();
    UpdateParams();
    // Moved on only after a write that worked; after a failed one Close still sees the difference
    // and asks.
    if (ReferenceWriteOk)
        storedTaxIn_ = NewParamTaxIn;
}

void TfrmParms::btnCloseClick()
{
    // Only the tax flag is compared. On Yes it is saved before the form closes; on No the form
    // closes and the choice is dropped.
    const QString onScreen = taxOnScreen();
    ParmsChanged = onScreen != storedTaxIn_;
    if (ParmsChanged && MessageDlg(MsgChangesNotSaved, mtWarning, mbYes | mbNo) == mrYes) {
        NewParamTaxIn = onScreen;
        UpdateParams();
        if (!ReferenceWriteOk)
            return; // the save failed: the form stays with what was chosen
        storedTaxIn_ = onScreen;
    }
    closeForm();
}

void TfrmParms::reject()
{
    btnCloseClick(); // Escape and the window's close button ask as Close does
}

void TfrmParms::closeForm()
{
    // Names the base class because a plain reject() would come back through btnCloseClick and ask
    // without end.
    QDialog::reject();
}

// ---- Online tab

void TfrmParms::chkNightsBridgeClick()
{
    const bool on = ui->chkNightsBridge->isChecked();
    // Only the buffer changes here; the provider is written by btnSaveOnlineClick. Switched off is
    // stored as the word "None", not as an empty text.
    NewParmProvider = on ? kNightsbridge : QStringLiteral("None");
    ui->gpbNBDefaultData->setVisible(on);
}

// Reached from a choice in the list and, through eventFilter, from a press on an empty one.
// Without a key the buffer keeps its value and the message says what has to be set up.
void TfrmParms::lookupClick(const TLookup& lookup)
{
    lookup.Shown->setText(lookup.Combo->Text());
    const QString key = lookup.Combo->KeyValue();
    if (key.isEmpty()) {
        MessageDlg(lookup.NotSetup, mtInformation, mbOK);
        return;
    }
    *lookup.Buffer = lookup.Combo == ui->cboParmRoomRate ? key.trimmed() : key;
    // The service's buffer is NewParmDefResvServiceId, which showServiceTax reads, so it has to be
    // filled before this call.
    if (lookup.Combo == ui->cboParmServId)
        showServiceTax();
}

void TfrmParms::showServiceTax()
{
    // FetchServiceTax takes no argument; the service to look up is handed over in this shared
    // value.
    SelectedServGuid = NewParmDefResvServiceId;
    if (!FetchServiceTax())
        return;
    TADOQuery& q = QnDataMod->ServTaxQuery;
    if (q.RecordCount() > 0) {
        NewParmDefTaxId = q.FieldByName(QStringLiteral("ServTaxIdFK")).AsString().trimmed();
        NewParmDefTaxPerc = q.FieldByName(QStringLiteral("TaxPerc")).AsFloat();
        ui->edtParmTaxId->setText(NewParmDefTaxId);
        ui->edtParmTaxPerc->setText(FormatRegionalNumber(NewParmDefTaxPerc, 2, false));
    }
    q.Close();
}

void TfrmParms::btnSaveOnlineClick()
{
    if (ui->chkNightsBridge->isChecked()) {
        // The test is on the shown text and not on the key: a stored id whose row is gone shows
        // nothing, and so counts as missing too.
        for (const TLookup& l : lookups_)
            if (l.Shown->text().isEmpty()) {
                MessageDlg(QStringLiteral("Some default data entries are missing. Please complete all of them."), mtError, mbOK);
                return;
            }
    } else {
        // With the provider off the defaults are emptied on screen and in the buffers first, so
        // the write below clears them in the database as well.
        for (const TLookup& l : lookups_) {
            l.Buffer->clear();
            l.Shown->clear();
            l.Combo->SetKeyValue(QString());
        }
        NewParmDefTaxId.clear();
        NewParmDefTaxPerc = 0;
        ui->edtParmTaxId->clear();
        ui->edtParmTaxPerc->clear();
    }
    UpdateBookingDefaults();
}

// ---- Print colours tab

void TfrmParms::btnSaveColorsClick()
{
    // Text that is no number becomes 0, which is black. The edits are read here, at Save, so
    // trying out colours leaves the buffers alone.
    for (const TColour& c : colours_)
        *c.Buffer = c.Edit->text().toDouble();
    UpdatePrintColours();
    // After a failed write the prints go on with the colours they had.
    if (!ReferenceWriteOk)
        return;
    setReportColours();
}

// ---- Point-of-sale tab

void TfrmParms::chkFreePosClick()
{
    UsePosInterface = ui->chkFreePos->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
}

void TfrmParms::btnSaveFreePosClick()
{
    // Taken from the box at Save, so a click that is never saved leaves this buffer as FormShow
    // filled it.
    NewParmUseFreePos = ui->chkFreePos->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    UpdateFreePosParam();
}
