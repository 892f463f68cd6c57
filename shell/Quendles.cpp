/*
 * Runs the main window: a navigator tree, menus and toolbars that pick a view by its caption, and
 * one grid shared by the list views. A pick reaches SelectExplorerItem through dispatch or
 * trTreeviewDblClick; it asks the policy, resets the window, and then fills the grid from a
 * gridBranches row, starts a program or opens a form. Clicks in the grid copy fields of the row
 * into selection globals, and the pop-up actions work on those. The constructor must finish its
 * wiring before FormCreate, whose login links the collected actions to the policy.
 */
#include "Quendles.h"
#include "ui_MainForm.h"

#include "Application.h"
#include "ConnectDatabase.h"
#include "ExplorerLayouts.h"
#include "GridOutput.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "QuendlesDataMod.h"
#include "QuendleProclib.h"
#include "SeqNumbers.h"
#include "ModalService.h"
#include "QnUpdateStats.h"
#include "ReservationActions.h"
#include "GlobalLists.h"
#include "QNRoomOverview.h"
#include "CalcOrv.h"
#include "ResConfirmEmail.h"
#include "BillHeaders.h"
#include "CreateBill.h"
#include "FreePos.h"
#include "EnterPayment.h"
#include "SundryBill.h"
#include "SundryPayment.h"
#include "PaymentReceipt.h"
#include "DataGrid.h"
#include "DateTyping.h"
#include "DbError.h"
#include "ExplorerViews.h"
#include "GuestActions.h"
#include "ClosedQuotes.h"
#include "Regional.h"
#include "Reservations.h"
#include "Users.h"
#include "FormPolicy.h"
#include "ModalService.h"
#include "SecurityUiHelpers.h"
#include "TLSecurityManager.h"
#include "TLGlobal.h"
#include "QuendlesSplashScreen.h"
#include "Diarix.h"
#include "AboutQuendles.h"
#include "AllocPayment.h"
#include "ToDoList.h"
#include "Availability.h"
#include "TxnAudit.h"
#include "TLAcct.h"
#include "StatusWords.h"
#include "FirstListWarmUp.h"

#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>
#include <QHash>
#include <QIcon>
#include <QResizeEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QUrl>

TfrmMainForm* frmMainForm = nullptr;

// The list is made on the first call, so an entry can be added from another file's static
// initialization whatever order the files start in. SelectExplorerItem runs each entry whose
// caption matches, so two entries under one caption both open.
QList<QPair<QString, std::function<QWidget*()>>>& ExplorerFormEntries()
{
    static QList<QPair<QString, std::function<QWidget*()>>> entries;
    return entries;
}

namespace {

struct TNavNode {
    int level; // 0 root, 1 group or entry, 2 view
    const char* caption;
};

// The order is the tree: buildNavigator hangs a level 2 row under the last level 1 row before it.
// The captions are also the keys by which views are picked and restricted, so changing one here
// cuts the node off from its view.
const TNavNode kNavigator[] = {
    {0, "Tolvane Explorer"},   {1, "Reservation Centre"}, {2, "Manage Reservations"}, {1, "Guest Master"},
    {2, "Manage Guests"},      {2, "Guests Today"},       {1, "Bill and CheckOut"},   {2, "Create Bill"},
    {2, "Change and CheckOut"}, {2, "Create Sundry Bill"}, {2, "Sundry Bill Admin"},   {1, "Payment Centre"},
    {2, "Create Payment"},     {2, "Manage Payments"},    {2, "Sundry Payments"},     {1, "Quotes"},
    {2, "Manage Quotations"},  {1, "Tallyon"},            {1, "Emergency Desk"},
};

// Positions in kNavigator counted from 0: the root and the level 1 rows, so 3 is "Guest Master". A
// row added or moved above one of them shifts the numbers that follow.
const int kBoldNodes[] = {0, 1, 3, 6, 11, 15, 17, 18};

// A status-bar text: drawn as typed (never as markup), cut with an ellipsis where it does not fit,
// whole in its tool tip; it asks for no width of its own, so a long text never widens the window.
class TStatusText : public QLabel {
public:
    explicit TStatusText(QWidget* parent) : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    // The whole text is kept beside the shown one, since the label itself holds only the shortened
    // form after elide.
    void SetFullText(const QString& text)
    {
        full_ = text;
        setToolTip(text);
        elide();
    }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
    QSize sizeHint() const override { return {0, QLabel::sizeHint().height()}; }

protected:
    // Cut again from the full text on each resize, so a wider window brings back words that a
    // narrow one had dropped.
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        elide();
    }

private:
    // The label's margin is taken off on both sides; qMax keeps the width from going below zero
    // when the label is narrower than its margins.
    void elide() { setText(fontMetrics().elidedText(full_, Qt::ElideRight, qMax(0, contentsRect().width() - 2 * margin()))); }
    QString full_;
};

// The toolbar's images: names of the freedesktop icon theme, and the style's own image where the
// desktop's theme has none.
struct TToolbarIcon {
    const char* action;
    const char* theme;
    QStyle::StandardPixmap fallback;
};
// Actions are matched by object name, spelling included ("ToolbarSunrdyBill"); setUpLook passes
// over a name it does not find, so a mistyped row shows only as a missing image.
const TToolbarIcon kToolbarIcons[] = {
    {"ToolBarNewAdv", "document-new", QStyle::SP_FileIcon},
    {"ToolbarDelete", "edit-delete", QStyle::SP_TrashIcon},
    {"ToolBarPrintAdv", "document-print", QStyle::SP_FileDialogDetailedView},
    {"ToolbarToggleExplorerAdv", "view-fullscreen", QStyle::SP_TitleBarMaxButton},
    {"toolbarAvailability", "x-office-calendar", QStyle::SP_FileDialogInfoView},
    {"ToolbarEmDesk", "dialog-warning", QStyle::SP_MessageBoxWarning},
    {"ToolbarSearchGrid", "edit-find", QStyle::SP_FileDialogContentsView},
    {"ToolbarCalculator", "accessories-calculator", QStyle::SP_ComputerIcon},
    {"ToolBarSendEmail", "mail-send", QStyle::SP_ArrowForward},
    {"ToolbarSunrdyBill", "x-office-document", QStyle::SP_FileIcon},
    {"ToolbarReports", "x-office-spreadsheet", QStyle::SP_FileDialogListView},
    {"ToolbarBrochure", "document-print-preview", QStyle::SP_FileDialogInfoView},
    {"ToolBarToDo", "appointment-new", QStyle::SP_DialogApplyButton},
    {"toolBarCleaningCheckList", "edit-clear", QStyle::SP_DialogResetButton},
    {"Toolbarhelp", "help-contents", QStyle::SP_DialogHelpButton},
    {"toolbarExportToExcel", "x-office-spreadsheet", QStyle::SP_DialogSaveButton},
    {"toolbarDiarix", "appointment-new", QStyle::SP_FileDialogInfoView},
};

// Whether anything answers an action: an entry without a handler says so instead of doing nothing.
struct TSignalProbe : QObject {
    // QObject::receivers is protected. Naming it through this derived struct makes it accessible,
    // and the resulting member pointer still belongs to QObject, so it can be called on a QAction.
    static bool Connected(const QAction* action)
    {
        // Each menu and toolbar that shows the action listens to it too.
        int shownBy = 0;
        // An action in one menu and on one toolbar has two receivers without any handler, so only
        // a third one means that something answers it.
        for (const QObject* o : action->associatedObjects())
            shownBy += (qobject_cast<const QMenu*>(o) || qobject_cast<const QToolBar*>(o)) ? 1 : 0;
        return (action->*(&TSignalProbe::receivers))(SIGNAL(triggered(bool))) > shownBy;
    }
};

// Captions that head a group. Picking one turns off Find and New and hides the grid, and it does
// not bring up the "not built" text.
const char* const kGroupHeaders[] = {"Reservation Centre", "Guest Master", "Bill and CheckOut", "Tolvane Explorer",
                                     "Payment Centre", "Configure Tolvane", "Quotes", "Emergency Desk"};

using TUiAction = QAction* Ui::frmMainForm::*;

// What the dispatcher does for each of the ten grid views, in the order the captions are compared.
struct TGridBranch {
    // A pointer to the caption global: the table is built once, but the text is read at each
    // comparison.
    const QString* Caption;
    const char* NewCaption;     // the New button's caption
    bool NewEnabled;            // the New button, mnuAdvNew and ToolBarNewAdv
    // A pointer to a member of the Ui object, so the static table needs no window; it is resolved
    // with the ui of the window that uses it.
    TUiAction MenuItem;         // disabled while the view is shown
    bool ListFirst;             // the list runs before the option list is filled
    QList<TUiAction> Popup;     // the pop-up items shown (the print item always is)
    const QString* CloseText;   // null: the quotations' own question
    void (*Footers)();          // null: no footer sums
    void (TfrmMainForm::*Options)(); // the view's option loader; null until the search panel fills it
};

const QString kCloseManageQuotations = QStringLiteral("Do you want to close Manage Quotations?");

const QList<TGridBranch>& gridBranches()
{
    using U = Ui::frmMainForm;
    // One row per list view. A new list also needs a rule in selectionRules, or clicks in it store
    // nothing, and a way to pick it in kNavigator or connectActions. The first row whose caption
    // matches is taken, so a caption belongs in one row.
    static const QList<TGridBranch> branches = {
        {&NavManageReservations, "&New", true, &U::mnuAdvManageReserv, false, {&U::NewReservation, &U::ChangeReservation},
         &MsgCloseManageReservations, CalcReservationFooters, &TfrmMainForm::LoadSearchOptionsReservations},
        {&NavManageGuests, "&New Guest", true, &U::mnuAdvManageGuests, false, {&U::NewGuest, &U::ChangeGuestDetails, &U::RemoveGuest},
         &MsgCloseManageGuests, nullptr, &TfrmMainForm::LoadSearchOptionsGuests},
        {&NavGuestsToday, "&New", false, &U::mnuAdvQuendlesToday, false, {&U::ChangeReservation}, &MsgCloseGuestsToday,
         CalcGuestsTodayFooters, &TfrmMainForm::LoadSearchOptionsGuestsToday},
        {&NavCreateBill, "&New", false, &U::mnuAdvCreateBill, false, {&U::NewBill}, &MsgCloseCreateBill, CalcCreateBillFooters,
         &TfrmMainForm::LoadSearchOptionsCreateBill},
        {&NavChangeAndCheckOut, "&New", false, &U::mnuAdvChangeCheckout, false, {&U::ChangeBill}, &MsgCloseChangeAndCheckout,
         CalcCheckoutFooters, &TfrmMainForm::LoadSearchOptionsCheckOut},
        {&NavSundryBillAdmin, "&New", false, &U::mnuAdvSundryBillAdmin, true, {&U::popChangeSundryBill}, &MsgCloseSundryBillAdmin,
         CalcSundryBillAdminFooters, &TfrmMainForm::LoadSearchOptionsSundryBills},
        {&NavCreatePayment, "&New", false, &U::mnuAdvCreatePayments, false, {&U::popNewPayment}, &MsgCloseCreatePayment,
         CalcCreatePaymentFooters, &TfrmMainForm::LoadSearchOptionsCreatePayment},
        {&NavManagePayments, "New", false, &U::mnuAdvManPayments, true,
         {&U::popPaymentControl, &U::popPaymentDetails, &U::popPrintPaymentReceipt, &U::RefundPayment}, &MsgCloseManagePayments,
         CalcPaymentFooters, &TfrmMainForm::LoadSearchOptionsPayments},
        {&NavSundryPayments, "New", false, &U::mnuAdvSundryPayments, true,
         {&U::popSundryPayment, &U::popPaymentDetails, &U::popPrintPaymentReceipt, &U::popCanRefSunPay}, &MsgCloseSundryPayments,
         CalcPaymentFooters, &TfrmMainForm::LoadSearchOptionsSundryPayments},
        {&NavManageQuotations, "&New Quote", true, &U::mnuAdvManageQuotations, true, {&U::popViewQuote}, nullptr, nullptr,
         &TfrmMainForm::LoadSearchOptionsQuotes},
    };
    return branches;
}

// The grid's pop-up items in their order; null is a separator.
const TUiAction kPopupItems[] = {
    &Ui::frmMainForm::NewGuest,          &Ui::frmMainForm::ChangeGuestDetails,    nullptr,
    &Ui::frmMainForm::NewBill,           &Ui::frmMainForm::ChangeBill,            nullptr,
    &Ui::frmMainForm::popChangeSundryBill, nullptr,
    &Ui::frmMainForm::popSundryPayment,  &Ui::frmMainForm::popPaymentControl,     &Ui::frmMainForm::popPaymentDetails,
    &Ui::frmMainForm::popPrintPaymentReceipt, nullptr,
    &Ui::frmMainForm::RefundPayment,     &Ui::frmMainForm::popCanRefSunPay,       nullptr,
    &Ui::frmMainForm::NewReservation,    &Ui::frmMainForm::ChangeReservation,     nullptr,
    &Ui::frmMainForm::RemoveGuest,       nullptr,
    &Ui::frmMainForm::popNewPayment,     nullptr,
    &Ui::frmMainForm::popViewQuote,      nullptr,
    &Ui::frmMainForm::prtMainGrid,
};

// The main-menu items that every view switch enables again.
const TUiAction kViewMenuItems[] = {
    &Ui::frmMainForm::mnuAdvManageReserv,      &Ui::frmMainForm::mnuAdvManageGuests,         &Ui::frmMainForm::mnuAdvQuendlesToday,
    &Ui::frmMainForm::mnuAdvCreateBill,        &Ui::frmMainForm::mnuAdvChangeCheckout,       &Ui::frmMainForm::mnuAdvCreateSundryBill,
    &Ui::frmMainForm::mnuAdvSundryBillAdmin,   &Ui::frmMainForm::mnuAdvCreatePayments,       &Ui::frmMainForm::mnuAdvManPayments,
    &Ui::frmMainForm::mnuAdvSundryPayments,    &Ui::frmMainForm::mnuAdvTallyon,              &Ui::frmMainForm::mnuAdvSetupReservations,
    &Ui::frmMainForm::mnuAdvSetupRooms,        &Ui::frmMainForm::mnuAdvSetupGuestProperties, &Ui::frmMainForm::mnuAdvSetupPayments,
    &Ui::frmMainForm::mnuAdvSetupOrg,          &Ui::frmMainForm::mnuAdvSetupTaxRates,        &Ui::frmMainForm::mnuAdvSetupServices,
    &Ui::frmMainForm::mnuAdvNumberSequences,   &Ui::frmMainForm::mnuAdvManageQuotations,
};

// A field of the clicked row copied into a selection global, found by its name whichever column
// the view's layout shows it in.
struct TCellCopy {
    // The name must be one the view's dataset delivers; ExplorerSelectionFields hands out these
    // names for a caption.
    const char* Field;
    QString* Target;
};

// What a click in the grid stores, per view.
struct TSelectionRule {
    const QString* Caption;
    QList<TCellCopy> Click;      // a single click
    QList<TCellCopy> Cells;      // a right or double click
    QList<TCellCopy> RightAlso;  // a right click, after Cells
    TUiAction DoubleClick;       // the pop-up item a double click runs; null: none
};

const QList<TSelectionRule>& selectionRules()
{
    using U = Ui::frmMainForm;
    // Only Manage Guests, Manage Reservations and Sundry Bill Admin store anything on a single
    // click; they are also the three views ToolbarDeleteClick acts on. The others wait for a right
    // or double click.
    static const QList<TSelectionRule> rules = {
        // A guest picked by click or key is the one a toolbar delete audits, not the guest saved last.
        {&NavManageGuests, {{"GuestNo", &SelectedGuestNo}, {"GuestSurname", &AuditGuestName}}, {{"GuestNo", &SelectedGuestNo}},
         {{"GuestSurname", &AuditGuestName}}, &U::ChangeGuestDetails},
        {&NavManageReservations, {{"ResvNo", &SelectedResvNo}, {"ResvStatus", &SelectedResvStatus}},
         {{"ResvNo", &SelectedResvNo}, {"ResvStatus", &SelectedResvStatus}}, {}, &U::ChangeReservation},
        {&NavGuestsToday, {}, {{"ResvNo", &SelectedResvNo}}, {}, &U::ChangeReservation},
        {&NavCreateBill, {},
         {{"ResvNo", &SelectedResvNo}, {"ResvNo", &PayMethodResvNo}, {"ResvGuestNoFK", &SelectedGuestNo},
          {"ResvDate", &PayMethodResvDate}, {"GuestSurname", &PayMethodGuestName}, {"GuestSurname", &AuditGuestName}},
         {}, &U::NewBill},
        {&NavChangeAndCheckOut, {},
         {{"ResvGuestNoFK", &SelectedGuestNo}, {"ResvNo", &SelectedResvNo}, {"ResvNo", &PayMethodResvNo}, {"BillNo", &SelectedBillNo},
          {"BillStatus", &SelectedBillStatus}},
         {}, &U::ChangeBill},
        {&NavSundryBillAdmin, {{"BillNo", &SelectedBillNo}, {"BillStatus", &SelectedSundryBillStatus}},
         {{"BillNo", &SelectedBillNo}, {"BillStatus", &SelectedSundryBillStatus}}, {}, &U::popChangeSundryBill},
        {&NavCreatePayment, {}, {{"ResvNo", &SelectedResvNo}, {"ResvGuestNoFK", &SelectedGuestNo}}, {}, &U::popNewPayment},
        // The payment audit's rows carry the same fields in other columns.
        {&NavManagePayments, {},
         {{"PayNo", &SelectedPayNo}, {"PayStatus", &SelectedPayStatus}, {"PayResvNoFK", &SelectedResvNo},
          {"PayGuestNoFK", &SelectedGuestNo}, {"PayAllocRef", &SelectedPayAllocRef}},
         {}, nullptr},
        {&NavSundryPayments, {},
         {{"PayNo", &SelectedPayNo}, {"PayStatus", &SelectedPayStatus}, {"PayAmount", &SelectedPayAmountText},
          {"PayGuestNoFK", &SelectedGuestNo}, {"PayAllocRef", &SelectedPayAllocRef}},
         {}, nullptr},
        {&NavManageQuotations, {}, {{"QuoteId", &SelectedQuoteId}}, {}, &U::popViewQuote},
    };
    return rules;
}

void copyCells(const TDataGrid* grid, const QList<TCellCopy>& cells, int row)
{
    // Blanks around the value are dropped, since the statuses are later compared whole and the
    // numbers tested for being empty. A field may be listed twice to fill two globals, as ResvNo
    // does in Create Bill.
    for (const TCellCopy& c : cells)
        *c.Target = grid->FieldText(QString::fromLatin1(c.Field), row).trimmed();
}

const TSelectionRule* selectionRuleOf(const QString& caption)
{
    // The result points into the static list and stays valid; it is null for a view that has no
    // rule.
    for (const TSelectionRule& r : selectionRules())
        if (*r.Caption == caption)
            return &r;
    return nullptr;
}

// False, after the information box, when the pop-up item's selection is empty.
bool selectedOrSay(const QString& key, const QString& text)
{
    // A value of blanks alone counts as nothing selected, as the callers hand the globals over
    // untrimmed.
    if (!key.trimmed().isEmpty())
        return true;
    MessageDlg(text, mtInformation, mbOK);
    return false;
}

// The guards of a delete: a row picked (a click on the header row leaves the status of the row
// clicked before, but no number), a status that allows it, and the clerk's Yes.
bool deleteConfirmed(const QString& number, const QString& nothingPicked, bool statusAllows, const QString& refusal,
                     const QString& question)
{
    // The number is tested before the status, because a single click empties the numbers but
    // leaves the status of the row clicked earlier. Tested the other way round, an old "Cancelled"
    // could speak for a row that is no longer picked.
    if (number.isEmpty()) {
        MessageDlg(nothingPicked, mtInformation, mbOK);
        return false;
    }
    if (!statusAllows) {
        // The refusal is the first half of a sentence and ends in a blank: "Resv: 12 must either
        // be Cancelled or Checked-Out " becomes complete with the words added here.
        MessageDlg(refusal + QStringLiteral("in order to be deleted."), mtInformation, mbOK);
        return false;
    }
    return MessageDlg(question, mtWarning, mbYes | mbNo) == mrYes;
}

} // namespace

QStringList ExplorerSelectionFields(const QString& caption)
{
    // The fields of all three click lists, each once and in order of first use: Manage Guests
    // gives GuestNo and GuestSurname, though each stands in two lists. A caption without a rule
    // gives an empty list.
    QStringList fields;
    if (const TSelectionRule* rule = selectionRuleOf(caption))
        for (const QList<TCellCopy>* copies : {&rule->Click, &rule->Cells, &rule->RightAlso})
            for (const TCellCopy& c : *copies)
                fields << QString::fromLatin1(c.Field);
    fields.removeDuplicates();
    return fields;
}

bool StartProgramInAppFolder(const QString& fileName, const QString& failureText, QString* path)
{
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(fileName);
    // Filled in before the start is tried, so the caller learns the path even when the program did
    // not run.
    if (path)
        *path = program;
    // Started detached, so the program runs on after this application closes, and only the start
    // itself is reported, not how the program ends.
    if (QProcess::startDetached(program, {}))
        return true;
    // Two boxes follow one another on failure: first whether the file is missing or would not
    // start, then the caller's own advice.
    ShowMessage(QFileInfo::exists(program) ? QStringLiteral("The program %1 could not be started.").arg(program)
                                           : QStringLiteral("The system cannot find the file specified."));
    ShowMessage(failureText);
    return false;
}

TfrmMainForm::TfrmMainForm(QWidget* parent) : QMainWindow(parent), ui(new Ui::frmMainForm)
{
    // Creates the controls and actions that everything below refers to, so it comes first.
    ui->setupUi(this);
    // Not a form of the base, which gives its own date fields the whole-date typing.
    for (QDateEdit* picker : {ui->dteFromDate, ui->dteToDate})
        TypeWholeDates(picker);
    // One width for each of the four panels; the indexes 0 to 3 are the ones SetPanelText takes.
    const int widths[4] = {450, 200, 150, 50};
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new TStatusText(this);
        panels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panels_[i]->setFixedWidth(widths[i]);
        // Laid out at their own width: a panel that asked for none would be placed over its neighbours.
        panels_[i]->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        panels_[i]->setFrameShape(QFrame::StyledPanel);
        ui->StatusBar->addWidget(panels_[i]);
    }
    // Panel 2 stays empty; the simple text gets a place of its own after the panels.
    simpleLabel_ = new TStatusText(this);
    simpleLabel_->setObjectName(QStringLiteral("StatusSimpleText"));
    ui->StatusBar->addWidget(simpleLabel_, 1);
    setUpLook();
    pnlBlank_ = new QWidget(ui->pnlMain);
    pnlBlank_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    ui->layMain->addWidget(pnlBlank_);
    ui->trTreeview->setColumnWidth(0, 201);
    ui->Splitter1->setSizes({201, 1000});
    SetupMainGridDesign(ui->grdMainGrid);
    // The lists and searches get their columns through this handler, so it must be in place before
    // the first view runs. The destructor takes it out again.
    SetExplorerLayoutHandler(ApplyExplorerLayout);
    // This and connectActions fill paths_, which runLogin links to the policy, so both come before
    // FormCreate.
    buildNavigator();
    connectActions();
    ConnectGridOutput(this);
    connectSearchPanel();
    // Installed on the application, not the window: eventFilter must see the keys of child fields
    // and the hiding of other forms.
    qApp->installEventFilter(this);
    SetStatusSink(this);
    // Last, because it runs the login, which needs the status panels, the actions and their paths
    // in place.
    FormCreate();
}

TfrmMainForm::~TfrmMainForm()
{
    // Takes back what the constructor registered outside the window, so that no event or status
    // text reaches a destroyed object. The status sink is released only if it is still this
    // window, as another may have taken it over.
    qApp->removeEventFilter(this);
    SetExplorerLayoutHandler(nullptr);
    if (CurrentStatusSink() == this)
        SetStatusSink(nullptr);
}

void TfrmMainForm::buildNavigator()
{
    QTreeWidgetItem* root = nullptr;
    QTreeWidgetItem* group = nullptr;
    // Relies on a root row coming before the groups and a group before its views. The root gets no
    // action, so its caption has no path of its own to restrict; a level 1 row without children,
    // such as "Tallyon", is an entry in itself.
    for (const TNavNode& n : kNavigator) {
        const QString caption = QString::fromLatin1(n.caption);
        if (n.level == 0) {
            root = new QTreeWidgetItem(ui->trTreeview, {caption});
        } else if (n.level == 1) {
            group = new QTreeWidgetItem(root, {caption});
            addNavigatorAction(group, caption);
        } else {
            addNavigatorAction(new QTreeWidgetItem(group, {caption}), caption);
        }
    }
}

void TfrmMainForm::addNavigatorAction(QTreeWidgetItem* node, const QString& caption)
{
    // The entry's stand-in for the policy: restricted, the node is greyed or hidden and refused.
    QString name = caption;
    // Only letters and digits stay in the object name, so "Change and CheckOut" becomes
    // "navChangeandCheckOut". Captions that differ only in blanks or signs would get the same
    // name.
    name.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
    auto* action = new QAction(caption, this);
    action->setObjectName(QStringLiteral("nav") + name);
    // Whatever enables, disables or hides the action shows in the tree at once; the node is never
    // set directly.
    connect(action, &QAction::changed, this, [node, action] {
        node->setDisabled(!action->isEnabled());
        node->setHidden(!action->isVisible());
    });
    // Added to the ways under this caption; menu and toolbar actions for the same view join the
    // same list in connectActions.
    paths_[caption] << action;
}

QTreeWidgetItem* TfrmMainForm::NavigatorNode(int index) const
{
    // Walks the tree from top to bottom, children before the next sibling, which is the order of
    // kNavigator. Collapsed and hidden nodes count too, so an index keeps its node. Past the end
    // the result is null.
    int i = 0;
    for (QTreeWidgetItemIterator it(ui->trTreeview); *it; ++it, ++i)
        if (i == index)
            return *it;
    return nullptr;
}

void TfrmMainForm::connectActions()
{
    auto on = [this](QAction* a, void (TfrmMainForm::*slot)()) { connect(a, &QAction::triggered, this, slot); };
    // The caption is read twice: now, as the key under which the action is filed, and again
    // through the pointer when the action is triggered. Two actions given the same caption, like
    // the menu item and toolbar button for a sundry bill, end up as two ways to one view.
    auto view = [this](QAction* a, const QString* caption) {
        connect(a, &QAction::triggered, this, [this, caption] { dispatch(*caption); });
        paths_[*caption] << a;
    };
    // Menu items and toolbar buttons that run one action share its restrictions.
    sharedActions_ = {{ui->mnuAdvNew, ui->ToolBarNewAdv},
                      {ui->mnuAdvFilePrint, ui->ToolBarPrintAdv},
                      {ui->mnuAdvTolvaneExplorer, ui->ToolbarToggleExplorerAdv},
                      {ui->mnuAdvTolvaneHelp, ui->Toolbarhelp}};
    on(ui->mnuAdvSetSecurity, &TfrmMainForm::mnuAdvSetSecurityClick);
    on(ui->mnuAdvNew, &TfrmMainForm::btnNewResClick);
    // Also builds popMainGrid, which SelectExplorerItem and showGridBranch go through, so it must
    // run before any view is picked.
    connectGridActions();
    on(ui->ToolBarNewAdv, &TfrmMainForm::btnNewResClick);
    on(ui->mnuAdvExit, &TfrmMainForm::mnuAdvExitClick);
    on(ui->mnuAdvTolvaneExplorer, &TfrmMainForm::mnuAdvTolvaneExplorerClick);
    on(ui->ToolbarToggleExplorerAdv, &TfrmMainForm::mnuAdvTolvaneExplorerClick);
    on(ui->mnuAdvTamsockInventory, &TfrmMainForm::mnuAdvTamsockInventoryClick);
    on(ui->mnuAdvChangePassword, &TfrmMainForm::mnuAdvChangePasswordClick);
    on(ui->mnuAdvTolvaneHelp, &TfrmMainForm::mnuAdvTolvaneHelpClick);
    on(ui->Toolbarhelp, &TfrmMainForm::mnuAdvTolvaneHelpClick);
    on(ui->mnuFreePos, &TfrmMainForm::mnuFreePosClick);
    connect(ui->mnuAccountingInterface, &QAction::triggered, this, [] {
        frmAcct->show();
        frmAcct->raise();
    });
    connect(ui->mnuAdvSetupUsers, &QAction::triggered, this, [] { ShowModal(frmUsers); });
    connect(ui->mnuAdvTolvaneUpdates, &QAction::triggered, this, [] { ShowModal(frmQnUpdateStats); });
    connect(ui->toolbarDiarix, &QAction::triggered, this, [] { frmDiarix->show(); frmDiarix->raise(); });
    on(ui->toolbarAvailability, &TfrmMainForm::btnAvailabilityClick);
    connect(ui->mnuAdvAuditTrace, &QAction::triggered, this, [] {
        if (frmTxnAudit) {
            frmTxnAudit->show();
            frmTxnAudit->raise();
        }
    });
    connect(ui->ToolBarToDo, &QAction::triggered, this, [] { frmToDo->show(); frmToDo->raise(); });
    connect(ui->ToolbarCalculator, &QAction::triggered, this, [] { ShowCalculator(); });
    connect(ui->mnuAdvAboutTolvane, &QAction::triggered, this, [] { ShowModal(frmAboutQuendles); });
    // The guest of the last e-mail again; the reservation it was for is not taken along.
    connect(ui->ToolBarSendEmail, &QAction::triggered, this, [this] { ShowConfirmEmail(this, EmailGuestNo, QString()); });
    on(ui->ExpandAll, &TfrmMainForm::ExpandAllClick);
    on(ui->CollapseAll, &TfrmMainForm::CollapseAllClick);
    view(ui->mnuAdvManageQuotations, &NavManageQuotations);
    view(ui->mnuAdvManageReserv, &NavManageReservations);
    view(ui->mnuAdvManageGuests, &NavManageGuests);
    view(ui->mnuAdvQuendlesToday, &NavGuestsToday);
    view(ui->mnuAdvCreateBill, &NavCreateBill);
    view(ui->mnuAdvChangeCheckout, &NavChangeAndCheckOut);
    view(ui->mnuAdvCreateSundryBill, &NavCreateSundryBill);
    view(ui->ToolbarSunrdyBill, &NavCreateSundryBill);
    view(ui->mnuAdvSundryBillAdmin, &NavSundryBillAdmin);
    view(ui->mnuAdvCreatePayments, &NavCreatePayment);
    view(ui->mnuAdvManPayments, &NavManagePayments);
    view(ui->mnuAdvSundryPayments, &NavSundryPayments);
    view(ui->mnuAdvTallyon, &NavReports);
    view(ui->ToolbarReports, &NavReports);
    view(ui->mnuAdvSetupReservations, &NavSetupReservation);
    view(ui->mnuAdvSetupRooms, &NavSetupRooms);
    view(ui->mnuAdvSetupGuestProperties, &NavSetupGuests);
    view(ui->mnuAdvSetupPayments, &NavSetupPayments);
    view(ui->mnuAdvSetupCurrency, &NavSetupCurrency);
    view(ui->mnuAdvSetupOrg, &NavSetupOrganisation);
    view(ui->mnuAdvSetupTaxRates, &NavSetupTaxRates);
    view(ui->mnuAdvSetupServices, &NavSetupServices);
    view(ui->mnuAdvSetupAgencies, &NavSetupAgencies);
    view(ui->mnuAdvNumberSequences, &NavNumberSequences);
    view(ui->mnuAdvParms, &NavParams);
    view(ui->mnuAdvLetters, &NavLetters);
    view(ui->ToolbarEmDesk, &NavEmergencyDesk);

    connect(ui->trTreeview, &QTreeWidget::itemDoubleClicked, this, [this] { trTreeviewDblClick(); });
    connect(ui->trTreeview, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // A local menu is enough, since exec returns only once it has closed; the two actions
        // belong to the form and outlive it.
        QMenu popExpCollapse(this);
        popExpCollapse.setObjectName(QStringLiteral("popExpCollapse"));
        popExpCollapse.addAction(ui->ExpandAll);
        popExpCollapse.addAction(ui->CollapseAll);
        popExpCollapse.exec(ui->trTreeview->viewport()->mapToGlobal(pos));
    });
    on(ui->ToolbarDelete, &TfrmMainForm::ToolbarDeleteClick);
    connect(ui->btnNewRes, &QPushButton::clicked, this, &TfrmMainForm::btnNewResClick);
    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmMainForm::btnCloseClick);
    connect(ui->btnAvailability, &QPushButton::clicked, this, &TfrmMainForm::btnAvailabilityClick);
}

void TfrmMainForm::FormCreate()
{
    // The window starts without a list: grid and search panel stay hidden until a view is picked,
    // and New stays off until a view allows it.
    HideGridView();
    ui->mnuAdvNew->setEnabled(false);
    ui->ToolBarNewAdv->setEnabled(false);
    ui->ExpandAll->setEnabled(false);
    ui->CollapseAll->setEnabled(true);
    ui->trTreeview->expandAll();
    resizeHandler();
    if (QnDataMod && QnDataMod->ADOConnection.Connected()) // a failed connection is reported by the login
        RunGuarded([] { ReadBookingProviderParams(); });
    applyPointOfSaleRule();
    // The text is set before the login, so panel 0 already tells the state of the connection.
    SetPanelText(0, ConnectionStatusText);
    // runLogin returns when the login is over. False asks for the end of the application, but the
    // constructor still returns as usual, so the window object exists until it is torn down.
    if (!runLogin())
        TerminateApplication();
}

void TfrmMainForm::LoginSuccess()
{
    // Called through QnDataMod->OnSuccessfulLogin. The policy is applied last, once the user is
    // known; runLogin has created it before the login starts.
    const QString user = QnDataMod ? QnDataMod->CurrentUserName() : QString();
    SetPanelText(3, user);
    LogonId = user;
    applyPolicy();
}

void TfrmMainForm::applyPolicy()
{
    if (uilFormPolicfrmMainForm)
        RunGuarded([this] { uilFormPolicfrmMainForm->Apply(); });
}

bool TfrmMainForm::pathAllowed(const QString& caption)
{
    const TFormPolicy* policy = uilFormPolicfrmMainForm;
    if (!policy)
        return true;
    // One restricted way closes all of them: a view whose menu item is restricted cannot be
    // reached by its toolbar button or the navigator either. The menu holding an item counts as
    // well, both as a menu and through the action that opens it. A caption without any recorded
    // way stays open.
    bool closed = false;
    for (QAction* a : paths_.value(caption)) {
        closed = closed || policy->IsRestricted(a);
        for (QObject* holder : a->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(holder))
                closed = closed || policy->IsRestricted(menu) || policy->IsRestricted(menu->menuAction());
    }
    // Tells the clerk itself, so the caller only has to stop.
    if (closed)
        MessageDlg(QStringLiteral("You are not allowed to open %1.\rPlease contact your administrator.").arg(caption), mtWarning, mbOK);
    return !closed;
}

void TfrmMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // showEvent comes each time the window is shown again; the flag keeps the one-time set-up to
    // the first.
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void TfrmMainForm::FormShow()
{
    // Waits for the first showing, though the nodes have existed since buildNavigator;
    // NavigatorNode turns the positions into nodes.
    for (int index : kBoldNodes)
        SetTreeNodeBold(NavigatorNode(index), true);
    ui->trTreeview->setStyleSheet(QStringLiteral("QTreeView::item { height: 20px; }"));
    SetSimpleText(ConnectionStatusText);
    answerUnbuiltEntries(); // every form is wired by now
}

void TfrmMainForm::applyPointOfSaleRule()
{
    // Empty counts as "N". Any value other than empty, "N" or "Y" leaves the item in its present
    // state.
    if (UsePosInterface.isEmpty() || UsePosInterface == QLatin1String("N"))
        ui->mnuFreePos->setEnabled(false);
    else if (UsePosInterface == QLatin1String("Y"))
        ui->mnuFreePos->setEnabled(true);
}

void TfrmMainForm::resizeHandler()
{
    const QScreen* screen = this->screen();
    // A screen 800 wide keeps the designed height, as does a window without a screen.
    if (!screen || screen->size().width() == 800)
        return;
    const int height = screen->size().height();
    // 51 percent of the screen height, then scaled by the height over 600. For 768: 391.68 rounds
    // to 392, and 768 * 392 / 600 is cut to 501 by the integer division. Multiplying before
    // dividing matters, as 768 / 600 alone would give 1.
    int gridHeight = qRound(height * 51 / 100.0);
    gridHeight = height * gridHeight / 600;
    ui->grdMainGrid->resize(ui->grdMainGrid->width(), gridHeight);
}

void TfrmMainForm::HideGridView()
{
    // The hidden state of the grid is also read elsewhere: showLastList returns to a list only
    // while the grid is hidden, and printing and searching need it shown.
    ui->grdMainGrid->hide();
    ui->pnlNavigate->hide();
    pnlBlank_->show(); // keeps the title bar at the top
}

void TfrmMainForm::ShowGridView()
{
    pnlBlank_->hide();
    ui->grdMainGrid->show();
    ui->pnlNavigate->show();
}

void TfrmMainForm::dispatch(const QString& caption)
{
    // The caption is handed over through the global, and the flag tells SelectExplorerItem to read
    // it from there rather than from the tree.
    MenuViewCaption = caption;
    fromMenu_ = true;
    SelectExplorerItem();
}

void TfrmMainForm::trTreeviewDblClick()
{
    // Takes the node that is current when SelectExplorerItem runs; this flag is looked at before
    // the menu's.
    fromTree_ = true;
    SelectExplorerItem();
}

void TfrmMainForm::markCurrentView()
{
    // However the view was picked; one the navigator has no entry for leaves nothing marked.
    const QList<QTreeWidgetItem*> nodes = ui->trTreeview->findItems(CurrentView, Qt::MatchExactly | Qt::MatchRecursive);
    // value(0) is null for an empty list, and a null current item clears the mark.
    ui->trTreeview->setCurrentItem(nodes.value(0));
}

void TfrmMainForm::EnableMainMenuItems()
{
    // Undoes the disabling of the previous view's own item; showGridBranch then disables the item
    // of the new one.
    for (TUiAction item : kViewMenuItems)
        (ui.get()->*item)->setEnabled(true);
}

void TfrmMainForm::SelectExplorerItem()
{
    // The list reads what it needs itself from here: the warm-up would only compete with it.
    StopFirstListWarmUp();
    SetSimpleText(QString());
    // The last view's count or document text is not this view's.
    SetPanelText(0, ConnectionStatusText);
    // With neither flag set, the view already shown is run again.
    QString view = CurrentView;
    if (fromTree_) {
        QTreeWidgetItem* node = ui->trTreeview->currentItem();
        // Reset before the early return as well, or a double click without a node would leave a
        // flag that misleads the next pick.
        fromTree_ = fromMenu_ = false;
        if (!node)
            return;
        view = node->text(0);
    } else if (fromMenu_) {
        view = MenuViewCaption;
    }
    fromTree_ = fromMenu_ = false;
    // Every way to a view or form (menu, toolbar, navigator) answers to the same policy.
    if (!pathAllowed(view)) {
        // The refused pick may have moved the mark in the tree. CurrentView has not changed yet,
        // so this puts the mark back on the view still shown.
        markCurrentView();
        return;
    }
    CurrentView = view;
    markCurrentView();

    ui->btnNewRes->setVisible(true);
    ui->btnNewRes->setText(QStringLiteral("&New"));
    // Off for each view to begin with; showGridBranch turns them on again for the views whose row
    // allows New.
    ui->mnuAdvNew->setEnabled(false);
    ui->ToolBarNewAdv->setEnabled(false);
    ui->pnlNavigate->setEnabled(true);
    ui->cboSearchOptions->clear();
    for (QDateEdit* picker : {ui->dteFromDate, ui->dteToDate}) {
        // The format is set again at each switch, so a changed regional setting takes effect, and
        // both dates start at today.
        picker->setDisplayFormat(RegionalShortDateFormat());
        picker->setDate(DeskToday());
    }
    ui->cboSearchOptions->clear();
    // The grid forgets the last view's rows and headers.
    if (QnDataMod)
        QnDataMod->ADOTLMainGridDataSet.Close();
    // The footers and columns change only after the dataset above is closed, as a layout may run
    // only while it is closed. The design columns are the base from which the next layout starts.
    ui->grdMainGrid->SetFooters({});
    ui->grdMainGrid->SetColumns(MainGridDesignColumns());
    EnableMainMenuItems();
    applyPointOfSaleRule();
    // These four leave the title, the pop-up items and the search panel as the last view set them;
    // the others start with each pop-up item visible, and showGridBranch then narrows them.
    if (CurrentView != NavEmergencyDesk && CurrentView != NavNumberSequences && CurrentView != NavParams
        && CurrentView != NavSetupOrganisation) {
        for (QAction* item : popMainGrid->actions())
            item->setVisible(true);
        ui->lblTitle->setText(QStringLiteral(" Tolvane / ") + CurrentView);
        ResetSearchPanel();
    }
    bool header = false;
    for (const char* h : kGroupHeaders)
        header = header || CurrentView == QLatin1String(h);
    // Find and New follow the header test for all views here; for a list, showGridBranch sets New
    // again from its row.
    ui->btnFind->setEnabled(!header);
    ui->btnNewRes->setEnabled(!header);
    if (header)
        HideGridView(); // "Emergency Desk" heads the navigator's last entry and still opens its form

    // A list view ends here, so an entry in ExplorerFormEntries under the same caption would not
    // be reached.
    const QList<TGridBranch>& branches = gridBranches();
    for (int i = 0; i < branches.size(); ++i)
        if (*branches[i].Caption == CurrentView) {
            showGridBranch(i);
            return;
        }

    // These two have their own handling below and count as opened from the start, so they do not
    // bring up the "not built" text.
    bool opened = CurrentView == NavReports || CurrentView == NavNumberSequences;
    if (CurrentView == NavReports) {
        HideGridView();
        // The program runs on its own and no form is handed to returnWhenClosed, so its end does
        // not bring the last list back.
        startOutsideProgram(QStringLiteral("QnReportMast.exe"),
                            QStringLiteral("Ensure that the file QnReportMast.exe is the application directory."));
    } else if (CurrentView == NavNumberSequences) {
        HideGridView();
        if (frmSequenceNumber) {
            frmSequenceNumber->show();
            returnWhenClosed(frmSequenceNumber, CurrentView);
        }
    }
    for (const auto& entry : ExplorerFormEntries())
        if (CurrentView == entry.first) {
            HideGridView();
            opened = true;
            // Copied because opening may show a modal form, and the view can change while it runs;
            // the form must stay tied to the view it was opened for.
            const QString view = CurrentView;
            returnWhenClosed(entry.second(), view);
        }
    // The text appears only when nothing has answered: no list, no form, no group header, and no
    // list left on screen.
    if (!opened && !header && ui->grdMainGrid->isHidden())
        SetSimpleText(NotBuiltYetText(CurrentView));
}

void TfrmMainForm::returnWhenClosed(QWidget* form, const QString& view)
{
    // An entry that produced no form brings nothing back.
    if (!form)
        return;
    // Still visible means the form is modeless: it is remembered with its view, and eventFilter
    // starts the return when it hides.
    if (form->isVisible()) {
        placeHolders_.insert(form, view); // the event filter sees it hidden
        return;
    }
    // A modal form has closed already; the list comes back once its showing has unwound.
    QMetaObject::invokeMethod(this, [this, view] { showLastList(view); }, Qt::QueuedConnection);
}

void TfrmMainForm::showLastList(const QString& view)
{
    // Both must hold to go on: the view has not changed since the form was opened, and no list is
    // on screen.
    if (CurrentView != view || !ui->grdMainGrid->isHidden())
        return; // the clerk has gone on to another view meanwhile
    for (auto it = placeHolders_.cbegin(); it != placeHolders_.cend(); ++it)
        if (it.value() == view)
            return; // another form of the view is still open
    if (lastList_.isEmpty()) {
        ui->lblTitle->clear(); // nothing was listed yet: the area stays empty, and says nothing
        return;
    }
    // Goes through dispatch like a fresh pick, so the policy is asked again and the list is read
    // anew, with whatever the form has changed.
    dispatch(lastList_);
}

void TfrmMainForm::showGridBranch(int index)
{
    // The reference points into the static table, so it stays valid through the whole call.
    const TGridBranch& b = gridBranches().at(index);
    // Set before the list is read, so a form closed later returns to this view even if reading it
    // failed this time.
    lastList_ = *b.Caption;
    ui->btnNewRes->setText(QString::fromLatin1(b.NewCaption));
    ui->btnNewRes->setEnabled(b.NewEnabled);
    ui->mnuAdvNew->setEnabled(b.NewEnabled);
    ui->ToolBarNewAdv->setEnabled(b.NewEnabled);
    ShowGridView();
    // The message is kept until the block below has ended, so the box opens after the wait cursor
    // is gone.
    QString failure;
    {
        TWaitCursor wait;
        // For most views the option list is filled before the list runs; a row with ListFirst has
        // it filled afterwards. The two tests exclude each other, so the loader runs once at most.
        if (b.Options && !b.ListFirst)
            (this->*b.Options)();
        (ui.get()->*b.MenuItem)->setEnabled(false);
        // Narrows the pop-up menu to the items the row names. The action itself is hidden, so it
        // disappears wherever else it is shown too; separators and the print item are left alone.
        for (QAction* item : popMainGrid->actions())
            if (!item->isSeparator() && item != ui->prtMainGrid)
                item->setVisible(std::any_of(b.Popup.begin(), b.Popup.end(), [&](TUiAction a) { return ui.get()->*a == item; }));
        // btnCloseClick asks this text, so it must be set with each list.
        CurrentViewCloseText = b.CloseText ? *b.CloseText : kCloseManageQuotations;
        // Only database errors are caught, and only around the list: the option list and footers
        // that follow still run after a failure, then on an empty grid.
        try {
            RunExplorerList(CurrentView);
        } catch (const EDatabaseError& e) {
            // The grid stays empty; the clerk can try again with Refresh.
            QnDataMod->ADOTLMainGridDataSet.Close();
            failure = e.Message;
        }
        if (b.Options && b.ListFirst)
            (this->*b.Options)();
        if (b.Footers)
            b.Footers();
    }
    if (!failure.isEmpty())
        MessageDlg(failure, mtError, mbOK);
}

void TfrmMainForm::btnNewResClick()
{
    // An open drop-down would otherwise stay above the form that is about to open.
    ui->cboLookUp->hidePopup();
    if (CurrentView == NavManageReservations) {
        NewReservationClick();
        ReopenMainGrid();
    } else if (CurrentView == NavManageGuests) {
        NewGuestClick();
    } else if (CurrentView == NavManageQuotations) {
        NewQuoteClick();
    }
    // Runs for each view, whether or not a form was opened above, so a new guest or quote shows in
    // the list.
    btnMainrefreshClick();
}

void TfrmMainForm::connectGridActions()
{
    // The items are the form's own actions in the order of kPopupItems, so one handler serves the
    // pop-up menu and a double click that triggers the same action.
    popMainGrid = new QMenu(this);
    popMainGrid->setObjectName(QStringLiteral("popMainGrid"));
    for (TUiAction item : kPopupItems) {
        if (item)
            popMainGrid->addAction(ui.get()->*item);
        else
            popMainGrid->addSeparator();
    }
    TDataGrid* grid = ui->grdMainGrid;
    // The grid opens the menu on a right click; the handler for that click fills the selection the
    // items work on.
    grid->SetPopupMenu(popMainGrid);
    connect(grid, &TDataGrid::CellClicked, this, &TfrmMainForm::grdMainGridClickCell);
    connect(grid, &TDataGrid::CellRightClicked, this, &TfrmMainForm::grdMainGridRightClickCell);
    connect(grid, &TDataGrid::CellDoubleClicked, this, &TfrmMainForm::grdMainGridDblClickCell);

    const auto item = [this](QAction* a, std::function<void()> fn) { connect(a, &QAction::triggered, this, std::move(fn)); };
    item(ui->NewGuest, [] { NewGuestClick(); });
    item(ui->ChangeGuestDetails, [] { ChangeGuestDetailsClick(); });
    item(ui->NewBill, [this] {
        if (selectedOrSay(SelectedResvNo, QStringLiteral("No Reservation was selected.")))
            OpenInvoiceFromCreateBillView();
    });
    item(ui->ChangeBill, [this] {
        // The globals are filled by the last right or double click, so an item chosen without a
        // picked row ends here with a message.
        if (!selectedOrSay(SelectedBillNo, QStringLiteral("Select the bill to be changed.")))
            return;
        OpenInvoiceFromChangeView();
        ReopenMainGrid();
    });
    item(ui->popChangeSundryBill, [this] {
        if (selectedOrSay(SelectedBillNo, QStringLiteral("Select a  bill to be changed.")))
            OpenSundryBillFromAdmin();
    });
    item(ui->popSundryPayment, [this] {
        // The two conditions run in order: without a picked payment nothing is applied, and the
        // list is read again only when ApplySundryPayment returns true.
        if (selectedOrSay(SelectedPayNo, QStringLiteral("Select a payment to be applied (i.e. allocate or unallocate).")) && ApplySundryPayment())
            ReopenMainGrid();
    });
    item(ui->popPaymentControl, [this] {
        if (selectedOrSay(SelectedPayNo, QStringLiteral("Select a payment to be applied (allocate or unallocate).")) && ApplyResvPayment())
            ReopenMainGrid();
    });
    item(ui->popPaymentDetails, [this] {
        if (!selectedOrSay(SelectedPayNo, QStringLiteral("Select a payment to be viewed.")))
            return;
        // A walk-in payment is shown by the sundry payment form, which reads it in Sundry Payments.
        if (SelectedPayAllocRef.trimmed() != kPayForSundryBill) {
            ShowModal(frmEnterPayment);
            return;
        }
        // The view is switched only while the modal form is open and put back afterwards;
        // otherwise the window would take its own list for Sundry Payments, with other pop-up and
        // click rules.
        const QString view = CurrentView;
        CurrentView = NavSundryPayments;
        ShowModal(frmSundryPayment);
        CurrentView = view;
    });
    item(ui->popPrintPaymentReceipt, [this] {
        if (selectedOrSay(SelectedPayNo, QStringLiteral("Select a payment line for which a receipt must be printed.")))
            PrintPaymentReceiptClick(this);
    });
    item(ui->RefundPayment, [this] {
        // As with applying a payment, the list is read again only when the refund returns true.
        if (selectedOrSay(SelectedPayNo, QStringLiteral("Select the payment to be refunded.")) && RefundResvPayment())
            ReopenMainGrid();
    });
    // The list is read again after a refund too: a row still saying "Unallocated" invites a second one.
    item(ui->popCanRefSunPay, [this] {
        if (selectedOrSay(SelectedPayNo, QStringLiteral("Select the payment to be refunded.")) && RefundSundryPayment())
            ReopenMainGrid();
    });
    item(ui->popNewPayment, [this] {
        if (selectedOrSay(SelectedResvNo, QStringLiteral("Select a reservation for which a payment must be created.")))
            ShowModal(frmEnterPayment);
    });
    item(ui->popViewQuote, [] {
        ViewQuoteClick();
        ReopenMainGrid();
    });
    item(ui->NewReservation, [] {
        NewReservationClick();
        ReopenMainGrid();
    });
    item(ui->ChangeReservation, [] {
        // Noted before the call, which may itself change the global; without a picked reservation
        // there is nothing to read again.
        const bool selected = !SelectedResvNo.trimmed().isEmpty();
        ChangeReservationClick();
        if (selected)
            ReopenMainGrid();
    });
    item(ui->RemoveGuest, [this] { RemoveGuestClick(); });
    item(ui->ToolbarBrochure, [] {
        if (frmRoomOverview)
            frmRoomOverview->btnPrintBrochureClick();
    });
    item(ui->toolBarCleaningCheckList, [this] {
        // PrintGlobalList is told which list to print through this global, so it is set first.
        GlobalListName = QStringLiteral("Room Cleaning CheckList");
        PrintGlobalList(this);
    });
}

void TfrmMainForm::clearSelection(bool rightClick)
{
    // These are all the targets of selectionRules except AuditGuestName, so a number stored in one
    // view cannot be acted on in another. A new target belongs here too.
    for (QString* global : {&SelectedGuestNo, &SelectedResvNo, &SelectedResvStatus, &SelectedPayNo, &SelectedPayStatus,
                            &SelectedSundryBillStatus, &SelectedPayAmountText, &PayMethodResvNo, &PayMethodResvDate,
                            &PayMethodGuestName, &SelectedBillNo, &SelectedBillStatus, &SelectedPayAllocRef, &SelectedQuoteId})
        global->clear();
    // A double click leaves the guest's name for the audit alone unless the view's Cells store it;
    // a right click empties it first.
    if (rightClick)
        AuditGuestName.clear();
}

void TfrmMainForm::storeSelection(int row, bool rightClick)
{
    const TSelectionRule* rule = selectionRuleOf(CurrentView);
    if (!rule)
        return;
    // Shared by the right and double click; the extra fields of a right click are copied last and
    // would win over the same target in Cells.
    copyCells(ui->grdMainGrid, rule->Cells, row);
    if (rightClick)
        copyCells(ui->grdMainGrid, rule->RightAlso, row);
}

void TfrmMainForm::grdMainGridClickCell(int column, int row)
{
    // Only these three numbers are emptied; the statuses stay until a rule overwrites them, which
    // is why deleteConfirmed looks at the number first.
    SelectedGuestNo.clear();
    SelectedResvNo.clear();
    SelectedBillNo.clear();
    // Data rows run from 1 to RowCount; row 0 is the header. A click outside them still counts as
    // a click and leaves the numbers empty.
    if (row <= 0 || column <= 0 || row > ui->grdMainGrid->RowCount())
        return;
    if (const TSelectionRule* rule = selectionRuleOf(CurrentView))
        copyCells(ui->grdMainGrid, rule->Click, row);
}

void TfrmMainForm::grdMainGridRightClickCell(int column, int row)
{
    // Emptied before the range test, so a right click on the header leaves nothing selected and
    // the pop-up items say so.
    clearSelection(true);
    if (row <= 0 || column <= 0 || row > ui->grdMainGrid->RowCount())
        return;
    storeSelection(row, true);
    ui->grdMainGrid->SetShowSelection(true);
}

void TfrmMainForm::grdMainGridDblClickCell(int column, int row)
{
    // The guest name kept for the audit survives here, unlike after a right click.
    clearSelection(false);
    if (row <= 0 || column <= 0 || row > ui->grdMainGrid->RowCount())
        return;
    storeSelection(row, false);
    const TSelectionRule* rule = selectionRuleOf(CurrentView);
    // The two payment lists have no action for a double click: the row is stored, but nothing
    // opens.
    if (!rule || !rule->DoubleClick)
        return;
    // The selection is shown before the action runs, so the picked row stays marked while the bill
    // is open.
    if (CurrentView == NavChangeAndCheckOut)
        ui->grdMainGrid->SetShowSelection(true);
    (ui.get()->*rule->DoubleClick)->trigger();
}

void TfrmMainForm::ToolbarDeleteClick()
{
    // In a view other than these three the button does nothing. The two deletes below check the
    // selection and ask; for a guest the called function decides.
    if (CurrentView == NavManageGuests)
        RemoveGuestClick();
    else if (CurrentView == NavManageReservations)
        DeleteSelectedReservation();
    else if (CurrentView == NavSundryBillAdmin)
        DeleteSelectedSundryBill();
}

void TfrmMainForm::RemoveGuestClick()
{
    // The leading :: calls the free function; without it the method would call itself without end.
    if (::RemoveGuestClick())
        ReopenMainGrid();
}

void TfrmMainForm::DeleteSelectedReservation()
{
    const QString number = SelectedResvNo.trimmed();
    // Passed only with a number, one of the two final statuses and the clerk's Yes. A confirmed
    // reservation, for example, is refused with a message that gives its number, and the question
    // is not asked.
    if (!deleteConfirmed(number, QStringLiteral("No reservation was selected for deletion."),
                         SelectedResvStatus == StatusCancelled || SelectedResvStatus == StatusCheckedOut,
                         QStringLiteral("Resv: ") + number + QStringLiteral(" must either be Cancelled or Checked-Out "),
                         QStringLiteral("Resv: ") + number + QStringLiteral(" \r") + MsgConfirmDeleteResv))
        return;
    // The cascade takes every bill of the reservation, split bills included.
    DeleteReservationCascade();
    // The numbers now belong to a deleted record; emptied, a second Delete without a new click is
    // refused for lack of a selection.
    SelectedGuestNo.clear();
    SelectedResvNo.clear();
    ReopenMainGrid();
}

void TfrmMainForm::DeleteSelectedSundryBill()
{
    const QString number = SelectedBillNo.trimmed();
    // The same guards as for a reservation, with the sundry bill's own status global, which is
    // filled only in Sundry Bill Admin.
    if (!deleteConfirmed(number, QStringLiteral("No bill was selected for deletion."),
                         SelectedSundryBillStatus == StatusPaid || SelectedSundryBillStatus == StatusCancelled,
                         QStringLiteral("Sundry Bill: ") + number + QStringLiteral(" must either be Paid or Cancelled "),
                         QStringLiteral("Sundry Bill: ") + number + QStringLiteral(" \r") + MsgConfirmDeleteSundryBill))
        return;
    DeleteSundryBillCascade();
    // Emptied before the list is read again, so nothing can work on the deleted bill.
    SelectedBillNo.clear();
    SelectedSundryBillStatus.clear();
    ReopenMainGrid();
}

void TfrmMainForm::btnCloseClick()
{
    ui->cboLookUp->hidePopup();
    // The question was set when the list was shown. After a Yes only the panel is hidden:
    // CurrentView keeps its value, and picking the view again shows it.
    if (MessageDlg(CurrentViewCloseText, mtConfirmation, mbYes | mbNo) == mrYes) {
        HideGridView();
        lastList_.clear(); // closed by the clerk: no form brings it back
    }
}

void TfrmMainForm::btnAvailabilityClick()
{
    frmAvailability->show();
    frmAvailability->raise();
}

void TfrmMainForm::ExpandAllClick()
{
    // Just one of the two items is enabled at a time; FormCreate starts with the tree expanded and
    // this one off.
    ui->ExpandAll->setEnabled(false);
    ui->CollapseAll->setEnabled(true);
    ui->trTreeview->expandAll();
}

void TfrmMainForm::CollapseAllClick()
{
    ui->ExpandAll->setEnabled(true);
    ui->CollapseAll->setEnabled(false);
    ui->trTreeview->collapseAll();
}

void TfrmMainForm::mnuAdvExitClick()
{
    // Leads to closeEvent, so leaving by the menu asks the same question as closing the window.
    close();
}

void TfrmMainForm::mnuAdvTolvaneExplorerClick()
{
    if (navigatorVisible_) {
        ui->trTreeview->hide();
        navigatorVisible_ = false;
        // The grid's height is worked out again only when the navigator goes, not when it comes
        // back.
        resizeHandler();
    } else {
        ui->trTreeview->show();
        navigatorVisible_ = true;
    }
}

void TfrmMainForm::startOutsideProgram(const QString& fileName, const QString& failureText)
{
    // lastProgramPath_ gets the path that was tried, also when the start failed.
    StartProgramInAppFolder(fileName, failureText, &lastProgramPath_);
}

void TfrmMainForm::mnuAdvTamsockInventoryClick()
{
    startOutsideProgram(QStringLiteral("TamsockInventory.exe"),
                        QStringLiteral("Ensure that the file TamsockInventory.exe is the application directory."));
}

void TfrmMainForm::mnuAdvChangePasswordClick()
{
    // Needs the manager that runLogin gives this dialog.
    RunGuarded([this] { uilChangePasswordDlg.Execute(); });
}

void TfrmMainForm::mnuAdvTolvaneHelpClick()
{
    const QString help = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quendles.chm"));
    // The file is tested first, so openUrl is not asked for a missing one; a file the desktop
    // cannot open ends in the same message.
    if (!QFileInfo::exists(help) || !QDesktopServices::openUrl(QUrl::fromLocalFile(help)))
        ShowMessage(QStringLiteral("The help file quendles.chm is not installed in the program folder."));
}

void TfrmMainForm::mnuAdvNumberSequencesClick()
{
    dispatch(NavNumberSequences);
}

void TfrmMainForm::mnuFreePosClick()
{
    ShowModal(frmFreePos);
}

void TfrmMainForm::mnuAdvSetSecurityClick()
{
    if (!frmTLSecurityManager || !QnDataMod)
        return;
    // AdministratorOrSay tells the user itself when it refuses, so nothing more is said here.
    if (!SecurityUi::AdministratorOrSay(QnDataMod->uilSecurityManager, QStringLiteral("Only an administrator can open the security manager.")))
        return;
    ShowModal(frmTLSecurityManager);
    applyPolicy(); // this window's own policy may have changed
}

void TfrmMainForm::closeEvent(QCloseEvent* event)
{
    // Anything but Yes ignores the event, and the window stays open with the user logged in; the
    // logout therefore comes only after the answer.
    if (MessageDlg(MsgConfirmShutdown, mtConfirmation, mbYes | mbNo) == mrYes) {
        if (QnDataMod)
            QnDataMod->Logout();
        event->accept();
    } else {
        event->ignore();
    }
}

bool TfrmMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // A spontaneous hide comes from the window system, for example on minimizing, and does not
    // mean the form was closed. The test for an empty table spares a lookup for each event of the
    // application while no form is being waited for.
    if (event->type() == QEvent::Hide && !event->spontaneous() && !placeHolders_.isEmpty()) {
        const auto it = placeHolders_.find(watched);
        if (it != placeHolders_.end()) {
            // Copied before erase, which invalidates the iterator. The entry goes first because
            // showLastList does not return to the list while a form of the view is still in the
            // table.
            const QString view = it.value();
            placeHolders_.erase(it);
            // Queued, so the form finishes hiding before the list is built.
            QMetaObject::invokeMethod(this, [this, view] { showLastList(view); }, Qt::QueuedConnection);
        }
    }
    // The main menu's shortcuts win over an edit's own keys (Ctrl+C runs "Create Payments"): refusing
    // the override lets the shortcut map run the menu item, and Ctrl+X toggles the navigator. A text
    // field keeps its select all, paste, undo and redo (Ctrl+A is "Sundry Bill Admin" elsewhere).
    // Ctrl+Y redoes in a field on every platform, beside the platform's own redo key: where that is
    // another (Ctrl+Shift+Z on X11), the field gets that key instead, and the menu's Ctrl+Y ("Manage
    // Payments") does not take the clerk from what was typed. A read-only field leaves it to the
    // menu, as it does where Ctrl+Y is the platform's redo.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        // Only fields of this window are treated this way; dialogs and other forms keep their own
        // keys.
        if (w && w->window() == this && isEditableTextField(w) && ctrlYIsNotRedo(key)) {
            // The same key press comes twice: accepting the override makes Qt deliver it to the
            // field as a KeyPress instead of running the menu's shortcut, and that KeyPress is
            // then swapped for the platform's redo key.
            if (event->type() == QEvent::KeyPress) {
                // Index 0 exists here, because ctrlYIsNotRedo is false where the platform has no
                // redo key at all.
                const QKeyCombination redo = QKeySequence(QKeySequence::Redo)[0];
                QKeyEvent platformRedo(QEvent::KeyPress, redo.key(), redo.keyboardModifiers());
                // Passes through this filter again, but is no longer Ctrl+Y and so is not swapped
                // a second time. sendEvent returns after delivery, which lets the event live on
                // the stack.
                QCoreApplication::sendEvent(w, &platformRedo);
            }
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::ShortcutOverride) {
        auto* w = qobject_cast<QWidget*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        // Fields of this window lose the key to the menu unless fieldKeepsKey claims it for
        // editing.
        if (w && w->window() == this && !fieldKeepsKey(w, key)) {
            const QKeySequence pressed(key->keyCombination());
            // Looks at the items directly in each top menu; the shortcut of an item in a submenu
            // is not found here and goes the usual way.
            for (QAction* menu : ui->MainMenu->actions())
                if (menu->menu())
                    for (QAction* a : menu->menu()->actions())
                        if (!a->shortcut().isEmpty() && a->shortcut() == pressed) {
                            // Ignored and yet reported as handled: the field never sees the
                            // override and cannot claim the key, so Qt goes on to the shortcut.
                            event->ignore();
                            return true;
                        }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TfrmMainForm::isTextField(const QWidget* w)
{
    // Read-only fields count as well, since selecting all of their text still makes sense;
    // isEditableTextField is the stricter test. A combo box counts only when it can be typed into.
    const auto* combo = qobject_cast<const QComboBox*>(w);
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w)
           || qobject_cast<const QPlainTextEdit*>(w) || (combo && combo->isEditable());
}

bool TfrmMainForm::isEditableTextField(const QWidget* w)
{
    // An editable combo is judged by its inner line edit. For one without, lineEdit is null, the
    // casts below give null too, and the answer is false.
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        w = combo->lineEdit();
    if (const auto* line = qobject_cast<const QLineEdit*>(w))
        return !line->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
        return !spin->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(w))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return !plain->isReadOnly();
    return false;
}

bool TfrmMainForm::ctrlYIsNotRedo(const QKeyEvent* key)
{
    // True only for exactly Ctrl+Y, where the platform redoes with some other key. The last
    // condition promises eventFilter at least one such key to send.
    return key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) && !key->matches(QKeySequence::Redo)
           && !QKeySequence::keyBindings(QKeySequence::Redo).isEmpty();
}

bool TfrmMainForm::fieldKeepsKey(const QWidget* w, const QKeyEvent* key)
{
    if (!isTextField(w))
        return false;
    // Matched by the platform's own bindings, not by fixed keys. Copy and cut are left out, so the
    // menu's Ctrl+C and Ctrl+X win even inside a field.
    for (QKeySequence::StandardKey edit : {QKeySequence::SelectAll, QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo})
        if (key->matches(edit))
            return true;
    return false;
}

void TfrmMainForm::SetPanelText(int panel, const QString& text)
{
    if (panel >= 0 && panel < 4) {
        // The cast holds because the constructor puts nothing but TStatusText into panels_. Line
        // breaks become blanks, as a panel shows a single line.
        static_cast<TStatusText*>(panels_[panel])->SetFullText(DisplayText(text).replace('\n', ' '));
        // The text as given is kept beside the shown one, because PanelText must return it
        // unchanged for the comparison in showSimpleText.
        panels_[panel]->setProperty("rawText", text);
        // A new text in panel 0 can make the simple text a repeat or stop it from being one, so it
        // is decided again.
        if (panel == 0)
            showSimpleText();
    }
}

QString TfrmMainForm::PanelText(int panel) const
{
    // An index outside 0 to 3 gives an empty text, just as SetPanelText ignores it.
    return (panel >= 0 && panel < 4) ? panels_[panel]->property("rawText").toString() : QString();
}

void TfrmMainForm::SetSimpleText(const QString& text)
{
    // Stored even when it is not shown as a repeat of panel 0, so it can appear later when that
    // panel changes.
    simpleText_ = text;
    showSimpleText();
}

void TfrmMainForm::showSimpleText()
{
    // Each text once: what panel 0 shows already is not repeated beside it.
    const QString shown = simpleText_ == PanelText(0) ? QString() : simpleText_;
    static_cast<TStatusText*>(simpleLabel_)->SetFullText(DisplayText(shown).replace('\n', ' '));
}

void TfrmMainForm::setUpLook()
{
    // The desktop's icon theme first; the freedesktop theme the install step brings where the
    // desktop names none.
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    // The style reads every image of an icon when it makes one: each is made once, and only for
    // an entry the theme has no icon for.
    QHash<int, QIcon> styleIcons;
    for (const TToolbarIcon& t : kToolbarIcons)
        if (auto* a = findChild<QAction*>(QString::fromLatin1(t.action))) {
            QIcon icon = QIcon::fromTheme(QString::fromLatin1(t.theme));
            // A theme icon can exist without holding any image, so the sizes are asked for as
            // well.
            if (icon.isNull() || icon.availableSizes().isEmpty()) {
                // Keyed by the style's image, as rows share them: SP_FileDialogInfoView stands in
                // three rows but is made once.
                auto made = styleIcons.find(t.fallback);
                if (made == styleIcons.end())
                    made = styleIcons.insert(t.fallback, style()->standardIcon(t.fallback));
                icon = *made;
            }
            a->setIcon(icon);
        }
    for (QToolBar* bar : {ui->AdvToolBar1, ui->AdvToolBar2}) {
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly); // the captions are the buttons' hints
        bar->setIconSize(QSize(24, 24));
    }
    // The window's and the title panel's colours.
    ui->centralwidget->setAutoFillBackground(true);
    QPalette back = ui->centralwidget->palette();
    back.setColor(QPalette::Window, QColor(199, 216, 237));
    ui->centralwidget->setPalette(back);
    // The selector names the panel itself, so the controls inside it do not inherit the colour.
    ui->pnlQuendlesTitle->setStyleSheet(QStringLiteral("#pnlQuendlesTitle { background-color: rgb(164, 226, 238); }"));
    ui->lblTitle->setTextFormat(Qt::PlainText);
}

void TfrmMainForm::answerUnbuiltEntries()
{
    for (QAction* a : findChildren<QAction*>()) {
        // Left out are actions that open a submenu, separators, unnamed actions and those that
        // something already answers. The test counts connections, so this must run after the last
        // handler is connected, or an entry would both work and say it is not built.
        if (a->menu() || a->isSeparator() || a->objectName().isEmpty() || TSignalProbe::Connected(a))
            continue;
        connect(a, &QAction::triggered, this, [this, a] { SetSimpleText(NotBuiltYetText(a->text())); });
    }
}

QString NotBuiltYetText(const QString& caption)
{
    QString name = caption;
    // The mark for the keyboard letter is dropped, so "&New" reads "New is not built yet in this
    // version."
    name.remove(QLatin1Char('&'));
    return name + QStringLiteral(" is not built yet in this version.");
}

QString TfrmMainForm::SimpleText() const
{
    return simpleText_;
}

bool TfrmMainForm::runLogin()
{
    if (!QnDataMod || ApplicationTerminated()) // the start-up has refused the database
        return false;
    TSecurityManager* manager = &QnDataMod->uilSecurityManager;
    // Set before Execute, as the login reports its success through it.
    QnDataMod->OnSuccessfulLogin = [this] { LoginSuccess(); };
    uilLoginDlg.Manager = manager;
    uilLoginDlg.MaxTries = 5;
    uilLoginDlg.ConnectionError = QnDataMod->ConnectionError;
    // Lets the login window try the database again without a restart; it gets back the error text
    // of the new attempt.
    uilLoginDlg.Reconnect = [] {
        QnDataMod->DataModuleCreate();
        return QnDataMod->ConnectionError;
    };
    // The login window stays clear of the splash's product name.
    if (frmSplashScreen && frmSplashScreen->isVisible())
        if (auto* name = frmSplashScreen->findChild<QWidget*>(QStringLiteral("lblProduct")))
            uilLoginDlg.Avoid = QRect(name->mapToGlobal(QPoint(0, 0)), name->size());
    uilChangePasswordDlg.Manager = manager;
    // Created before the login runs, because LoginSuccess applies it; until then applyPolicy does
    // nothing and pathAllowed lets each view through.
    uilFormPolicfrmMainForm = new TFormPolicy(this, QStringLiteral("frmMainForm"), manager);
    for (const QList<QAction*>& ways : std::as_const(paths_))
        uilFormPolicfrmMainForm->Link({ways.begin(), ways.end()});
    for (const QList<QObject*>& ways : std::as_const(sharedActions_))
        uilFormPolicfrmMainForm->Link(ways);
    return uilLoginDlg.Execute();
}
