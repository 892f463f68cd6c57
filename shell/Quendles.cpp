#include "Quendles.h"
#include "ui_MainForm.h"

#include "Application.h"
#include "ConnectDatabase.h"
#include "ExplorerLayouts.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "QuendlesDataMod.h"
#include "QuendleProclib.h"
#include "SeqNumbers.h"
#include "ModalService.h"
#include "QnUpdateStats.h"
#include "ReservationActions.h"
#include "Users.h"
#include "FormPolicy.h"
#include "ModalService.h"
#include "SecurityUiHelpers.h"
#include "TLSecurityManager.h"
#include "TLGlobal.h"
#include "QuendlesSplashScreen.h"

#include <QCloseEvent>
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

QList<QPair<QString, std::function<void()>>>& ExplorerFormEntries()
{
    static QList<QPair<QString, std::function<void()>>> entries;
    return entries;
}

namespace {

struct TNavNode {
    int level; // 0 root, 1 group or entry, 2 view
    const char* caption;
};

const TNavNode kNavigator[] = {
    {0, "Tolvane Explorer"},   {1, "Reservation Centre"}, {2, "Manage Reservations"}, {1, "Guest Master"},
    {2, "Manage Guests"},      {2, "Guests Today"},       {1, "Bill and CheckOut"},   {2, "Create Bill"},
    {2, "Change and CheckOut"}, {2, "Create Sundry Bill"}, {2, "Sundry Bill Admin"},   {1, "Payment Centre"},
    {2, "Create Payment"},     {2, "Manage Payments"},    {2, "Sundry Payments"},     {1, "Quotes"},
    {2, "Manage Quotations"},  {1, "Tallyon"},            {1, "Emergency Desk"},
};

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
    void SetFullText(const QString& text)
    {
        full_ = text;
        setToolTip(text);
        elide();
    }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
    QSize sizeHint() const override { return {0, QLabel::sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        elide();
    }

private:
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
    static bool Connected(const QAction* action)
    {
        // Each menu and toolbar that shows the action listens to it too.
        int shownBy = 0;
        for (const QObject* o : action->associatedObjects())
            shownBy += (qobject_cast<const QMenu*>(o) || qobject_cast<const QToolBar*>(o)) ? 1 : 0;
        return (action->*(&TSignalProbe::receivers))(SIGNAL(triggered(bool))) > shownBy;
    }
};

const char* const kGroupHeaders[] = {"Reservation Centre", "Guest Master", "Bill and CheckOut", "Tolvane Explorer",
                                     "Payment Centre", "Configure Tolvane", "Quotes", "Emergency Desk"};

} // namespace

bool StartProgramInAppFolder(const QString& fileName, const QString& failureText, QString* path)
{
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(fileName);
    if (path)
        *path = program;
    if (QProcess::startDetached(program, {}))
        return true;
    ShowMessage(QFileInfo::exists(program) ? QStringLiteral("The program %1 could not be started.").arg(program)
                                           : QStringLiteral("The system cannot find the file specified."));
    ShowMessage(failureText);
    return false;
}

TfrmMainForm::TfrmMainForm(QWidget* parent) : QMainWindow(parent), ui(new Ui::frmMainForm)
{
    ui->setupUi(this);
    const int widths[4] = {450, 200, 150, 50};
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new TStatusText(this);
        panels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panels_[i]->setFixedWidth(widths[i]);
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
    SetExplorerLayoutHandler(ApplyExplorerLayout);
    buildNavigator();
    connectActions();
    qApp->installEventFilter(this);
    SetStatusSink(this);
    FormCreate();
}

TfrmMainForm::~TfrmMainForm()
{
    qApp->removeEventFilter(this);
    SetExplorerLayoutHandler(nullptr);
    if (CurrentStatusSink() == this)
        SetStatusSink(nullptr);
    delete ui;
}

void TfrmMainForm::buildNavigator()
{
    QTreeWidgetItem* root = nullptr;
    QTreeWidgetItem* group = nullptr;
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
    name.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
    auto* action = new QAction(caption, this);
    action->setObjectName(QStringLiteral("nav") + name);
    connect(action, &QAction::changed, this, [node, action] {
        node->setDisabled(!action->isEnabled());
        node->setHidden(!action->isVisible());
    });
    paths_[caption] << action;
}

QTreeWidgetItem* TfrmMainForm::NavigatorNode(int index) const
{
    int i = 0;
    for (QTreeWidgetItemIterator it(ui->trTreeview); *it; ++it, ++i)
        if (i == index)
            return *it;
    return nullptr;
}

void TfrmMainForm::connectActions()
{
    auto on = [this](QAction* a, void (TfrmMainForm::*slot)()) { connect(a, &QAction::triggered, this, slot); };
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
    // The grid's reservation items.
    ui->grdMainGrid->addAction(ui->NewReservation);
    ui->grdMainGrid->addAction(ui->ChangeReservation);
    ui->grdMainGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(ui->NewReservation, &QAction::triggered, this, [this] {
        NewReservationClick();
        refreshReservations();
    });
    connect(ui->ChangeReservation, &QAction::triggered, this, [this] {
        ChangeReservationClick();
        refreshReservations();
    });
    on(ui->ToolBarNewAdv, &TfrmMainForm::btnNewResClick);
    on(ui->mnuAdvExit, &TfrmMainForm::mnuAdvExitClick);
    on(ui->mnuAdvTolvaneExplorer, &TfrmMainForm::mnuAdvTolvaneExplorerClick);
    on(ui->ToolbarToggleExplorerAdv, &TfrmMainForm::mnuAdvTolvaneExplorerClick);
    on(ui->mnuAdvTamsockInventory, &TfrmMainForm::mnuAdvTamsockInventoryClick);
    on(ui->mnuAdvChangePassword, &TfrmMainForm::mnuAdvChangePasswordClick);
    on(ui->mnuAdvTolvaneHelp, &TfrmMainForm::mnuAdvTolvaneHelpClick);
    on(ui->Toolbarhelp, &TfrmMainForm::mnuAdvTolvaneHelpClick);
    on(ui->mnuFreePos, &TfrmMainForm::mnuFreePosClick);
    connect(ui->mnuAdvSetupUsers, &QAction::triggered, this, [] { ShowModal(frmUsers); });
    connect(ui->mnuAdvTolvaneUpdates, &QAction::triggered, this, [] { ShowModal(frmQnUpdateStats); });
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
        QMenu popExpCollapse(this);
        popExpCollapse.setObjectName(QStringLiteral("popExpCollapse"));
        popExpCollapse.addAction(ui->ExpandAll);
        popExpCollapse.addAction(ui->CollapseAll);
        popExpCollapse.exec(ui->trTreeview->viewport()->mapToGlobal(pos));
    });
    connect(ui->btnNewRes, &QPushButton::clicked, this, &TfrmMainForm::btnNewResClick);
    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmMainForm::btnCloseClick);
    connect(ui->btnAvailability, &QPushButton::clicked, this, &TfrmMainForm::btnAvailabilityClick);
}

void TfrmMainForm::FormCreate()
{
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
    SetPanelText(0, ConnectionStatusText);
    if (!runLogin())
        TerminateApplication();
}

void TfrmMainForm::LoginSuccess()
{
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
    bool closed = false;
    for (QAction* a : paths_.value(caption)) {
        closed = closed || policy->IsRestricted(a);
        for (QObject* holder : a->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(holder))
                closed = closed || policy->IsRestricted(menu) || policy->IsRestricted(menu->menuAction());
    }
    if (closed)
        MessageDlg(QStringLiteral("You are not allowed to open %1.\rPlease contact your administrator.").arg(caption), mtWarning, mbOK);
    return !closed;
}

void TfrmMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

void TfrmMainForm::FormShow()
{
    for (int index : kBoldNodes)
        SetTreeNodeBold(NavigatorNode(index), true);
    ui->trTreeview->setStyleSheet(QStringLiteral("QTreeView::item { height: 20px; }"));
    SetSimpleText(ConnectionStatusText);
    answerUnbuiltEntries(); // every form is wired by now
}

void TfrmMainForm::applyPointOfSaleRule()
{
    if (UsePosInterface.isEmpty() || UsePosInterface == QLatin1String("N"))
        ui->mnuFreePos->setEnabled(false);
    else if (UsePosInterface == QLatin1String("Y"))
        ui->mnuFreePos->setEnabled(true);
}

void TfrmMainForm::resizeHandler()
{
    const QScreen* screen = this->screen();
    if (!screen || screen->size().width() == 800)
        return;
    const int height = screen->size().height();
    int gridHeight = qRound(height * 51 / 100.0);
    gridHeight = height * gridHeight / 600;
    ui->grdMainGrid->resize(ui->grdMainGrid->width(), gridHeight);
}

void TfrmMainForm::HideGridView()
{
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
    MenuViewCaption = caption;
    fromMenu_ = true;
    SelectExplorerItem();
}

void TfrmMainForm::trTreeviewDblClick()
{
    fromTree_ = true;
    SelectExplorerItem();
}

void TfrmMainForm::SelectExplorerItem()
{
    SetSimpleText(QString());
    QString view = CurrentView;
    if (fromTree_) {
        QTreeWidgetItem* node = ui->trTreeview->currentItem();
        fromTree_ = fromMenu_ = false;
        if (!node)
            return;
        view = node->text(0);
    } else if (fromMenu_) {
        view = MenuViewCaption;
    }
    fromTree_ = fromMenu_ = false;
    // Every way to a view or form (menu, toolbar, navigator) answers to the same policy.
    if (!pathAllowed(view))
        return;
    CurrentView = view;

    ui->btnNewRes->setVisible(true);
    ui->btnNewRes->setText(QStringLiteral("&New"));
    ui->mnuAdvNew->setEnabled(false);
    ui->ToolBarNewAdv->setEnabled(false);
    ui->pnlNavigate->setEnabled(true);
    applyPointOfSaleRule();
    if (CurrentView != NavEmergencyDesk && CurrentView != NavNumberSequences && CurrentView != NavParams
        && CurrentView != NavSetupOrganisation)
        ui->lblTitle->setText(QStringLiteral(" Tolvane / ") + CurrentView);
    bool header = false;
    for (const char* h : kGroupHeaders)
        header = header || CurrentView == QLatin1String(h);
    ui->btnFind->setEnabled(!header);
    ui->btnNewRes->setEnabled(!header);
    if (header) {
        HideGridView();
        return;
    }

    bool opened = CurrentView == NavReports || CurrentView == NavNumberSequences;
    if (CurrentView == NavReports) {
        HideGridView();
        startOutsideProgram(QStringLiteral("QnReportMast.exe"),
                            QStringLiteral("Ensure that the file QnReportMast.exe is the application directory."));
    } else if (CurrentView == NavNumberSequences) {
        HideGridView();
        if (frmSequenceNumber)
            frmSequenceNumber->show();
    }
    for (const auto& entry : ExplorerFormEntries())
        if (CurrentView == entry.first) {
            HideGridView();
            opened = true;
            entry.second();
        }
    if (!opened && ui->grdMainGrid->isHidden())
        SetSimpleText(NotBuiltYetText(CurrentView));
}

void TfrmMainForm::refreshReservations()
{
    // The list shows what the reservation form changed.
    if (CurrentView == NavManageReservations)
        dispatch(CurrentView);
}

void TfrmMainForm::btnNewResClick()
{
    ui->cboLookUp->hidePopup();
    if (CurrentView == NavManageReservations) {
        NewReservationClick();
        refreshReservations();
    }
}

void TfrmMainForm::btnCloseClick()
{
    ui->cboLookUp->hidePopup();
    if (MessageDlg(CurrentViewCloseText, mtConfirmation, mbYes | mbNo) == mrYes)
        HideGridView();
}

void TfrmMainForm::btnAvailabilityClick()
{
}

void TfrmMainForm::ExpandAllClick()
{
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
    close();
}

void TfrmMainForm::mnuAdvTolvaneExplorerClick()
{
    if (navigatorVisible_) {
        ui->trTreeview->hide();
        navigatorVisible_ = false;
        resizeHandler();
    } else {
        ui->trTreeview->show();
        navigatorVisible_ = true;
    }
}

void TfrmMainForm::startOutsideProgram(const QString& fileName, const QString& failureText)
{
    StartProgramInAppFolder(fileName, failureText, &lastProgramPath_);
}

void TfrmMainForm::mnuAdvTamsockInventoryClick()
{
    startOutsideProgram(QStringLiteral("TamsockInventory.exe"),
                        QStringLiteral("Ensure that the file TamsockInventory.exe is the application directory."));
}

void TfrmMainForm::mnuAdvChangePasswordClick()
{
    RunGuarded([this] { uilChangePasswordDlg.Execute(); });
}

void TfrmMainForm::mnuAdvTolvaneHelpClick()
{
    const QString help = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quendles.chm"));
    if (!QFileInfo::exists(help) || !QDesktopServices::openUrl(QUrl::fromLocalFile(help)))
        ShowMessage(QStringLiteral("The help file quendles.chm is not installed in the program folder."));
}

void TfrmMainForm::mnuAdvNumberSequencesClick()
{
    dispatch(NavNumberSequences);
}

void TfrmMainForm::mnuFreePosClick()
{
    SetSimpleText(NotBuiltYetText(ui->mnuFreePos->text()));
}

void TfrmMainForm::mnuAdvSetSecurityClick()
{
    if (!frmTLSecurityManager || !QnDataMod)
        return;
    if (!SecurityUi::AdministratorOrSay(QnDataMod->uilSecurityManager, QStringLiteral("Only an administrator can open the security manager.")))
        return;
    ShowModal(frmTLSecurityManager);
    applyPolicy(); // this window's own policy may have changed
}

void TfrmMainForm::closeEvent(QCloseEvent* event)
{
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
    // The main menu's shortcuts win over an edit's own keys (Ctrl+C runs "Create Payments"): refusing
    // the override lets the shortcut map run the menu item.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == this) {
            const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
            for (QAction* menu : ui->MainMenu->actions())
                if (menu->menu())
                    for (QAction* a : menu->menu()->actions())
                        if (!a->shortcut().isEmpty() && a->shortcut() == pressed) {
                            event->ignore();
                            return true;
                        }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMainForm::SetPanelText(int panel, const QString& text)
{
    if (panel >= 0 && panel < 4) {
        static_cast<TStatusText*>(panels_[panel])->SetFullText(DisplayText(text).replace('\n', ' '));
        panels_[panel]->setProperty("rawText", text);
        if (panel == 0)
            showSimpleText();
    }
}

QString TfrmMainForm::PanelText(int panel) const
{
    return (panel >= 0 && panel < 4) ? panels_[panel]->property("rawText").toString() : QString();
}

void TfrmMainForm::SetSimpleText(const QString& text)
{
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
    for (const TToolbarIcon& t : kToolbarIcons)
        if (auto* a = findChild<QAction*>(QString::fromLatin1(t.action)))
            a->setIcon(QIcon::fromTheme(QString::fromLatin1(t.theme), style()->standardIcon(t.fallback)));
    for (QToolBar* bar : {ui->AdvToolBar1, ui->AdvToolBar2}) {
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly); // the captions are the buttons' hints
        bar->setIconSize(QSize(24, 24));
    }
    // The window's and the title panel's colours.
    ui->centralwidget->setAutoFillBackground(true);
    QPalette back = ui->centralwidget->palette();
    back.setColor(QPalette::Window, QColor(199, 216, 237));
    ui->centralwidget->setPalette(back);
    ui->pnlQuendlesTitle->setStyleSheet(QStringLiteral("#pnlQuendlesTitle { background-color: rgb(164, 226, 238); }"));
    ui->lblTitle->setTextFormat(Qt::PlainText);
}

void TfrmMainForm::answerUnbuiltEntries()
{
    for (QAction* a : findChildren<QAction*>()) {
        if (a->menu() || a->isSeparator() || a->objectName().isEmpty() || TSignalProbe::Connected(a))
            continue;
        connect(a, &QAction::triggered, this, [this, a] { SetSimpleText(NotBuiltYetText(a->text())); });
    }
}

QString NotBuiltYetText(const QString& caption)
{
    QString name = caption;
    name.remove(QLatin1Char('&'));
    return name + QStringLiteral(" is not built yet in this version.");
}

QString TfrmMainForm::SimpleText() const
{
    return simpleText_;
}

bool TfrmMainForm::runLogin()
{
    if (!QnDataMod)
        return false;
    TSecurityManager* manager = &QnDataMod->uilSecurityManager;
    QnDataMod->OnSuccessfulLogin = [this] { LoginSuccess(); };
    uilLoginDlg.Manager = manager;
    uilLoginDlg.MaxTries = 5;
    uilLoginDlg.ConnectionError = QnDataMod->ConnectionError;
    uilLoginDlg.Reconnect = [] {
        QnDataMod->DataModuleCreate();
        return QnDataMod->ConnectionError;
    };
    // The login window stays clear of the splash's product name.
    if (frmSplashScreen && frmSplashScreen->isVisible())
        if (auto* name = frmSplashScreen->findChild<QWidget*>(QStringLiteral("lblProduct")))
            uilLoginDlg.Avoid = QRect(name->mapToGlobal(QPoint(0, 0)), name->size());
    uilChangePasswordDlg.Manager = manager;
    uilFormPolicfrmMainForm = new TFormPolicy(this, QStringLiteral("frmMainForm"), manager);
    for (const QList<QAction*>& ways : std::as_const(paths_))
        uilFormPolicfrmMainForm->Link({ways.begin(), ways.end()});
    for (const QList<QObject*>& ways : std::as_const(sharedActions_))
        uilFormPolicfrmMainForm->Link(ways);
    return uilLoginDlg.Execute();
}
