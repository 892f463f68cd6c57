#pragma once
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <functional>

#include "ChangePasswordDlg.h"
#include "LoginDlg.h"
#include "StatusLine.h"
#include <memory>

namespace Ui { class frmMainForm; }
class QAction;
class QKeyEvent;
class QMenu;
class QTreeWidgetItem;
class TFormPolicy;

// The main window: navigator, explorer grid, menus, toolbars and the program's status line.
class TfrmMainForm : public QMainWindow, public TStatusSink {
    Q_OBJECT
public:
    // Runs the set-up and the login (FormCreate); a refused login asks the program to end.
    explicit TfrmMainForm(QWidget* parent = nullptr);
    ~TfrmMainForm() override;

    // The explorer grid's pop-up menu; its items are the window's actions.
    QMenu* popMainGrid = nullptr;

    // Status bar: four panels and the simple text.
    void SetPanelText(int panel, const QString& text) override;
    QString PanelText(int panel) const;
    void SetSimpleText(const QString& text) override;
    QString SimpleText() const;

    void LoginSuccess();
    void SelectExplorerItem();
    void HideGridView();
    void ShowGridView();
    // The main-menu items of the views and set-up entries; a grid view disables its own while shown.
    void EnableMainMenuItems();
    // The explorer grid's clicks store the clicked row's cells in the Selected... globals (grid
    // numbers: row 0 is the header, column 0 the fixed column); a double click opens the view's form.
    void grdMainGridClickCell(int column, int row);
    void grdMainGridRightClickCell(int column, int row);
    void grdMainGridDblClickCell(int column, int row);
    // Deletes the row selected in Manage Guests, Manage Reservations or Sundry Bill Admin.
    void ToolbarDeleteClick();
    void RemoveGuestClick();
    void DeleteSelectedReservation();
    void DeleteSelectedSundryBill();
    QTreeWidgetItem* NavigatorNode(int index) const;
    bool NavigatorVisible() const { return navigatorVisible_; }
    QString LastProgramPath() const { return lastProgramPath_; }
    // The search panel above the explorer grid (SearchPanel.cpp).
    void LoadSearchOptionsReservations();
    void LoadSearchOptionsGuests();
    void LoadSearchOptionsGuestsToday();
    void LoadSearchOptionsCreateBill();
    void LoadSearchOptionsCheckOut();
    void LoadSearchOptionsSundryBills();
    void LoadSearchOptionsCreatePayment();
    void LoadSearchOptionsPayments();
    void LoadSearchOptionsQuotes();
    void LoadSearchOptionsSundryPayments();
    void ResetSearchPanel();
    void ApplySearchOption();
    void DisableSearchDates();
    // Each says why and returns false when the search must not run.
    bool CheckSearchDateRange();
    bool CheckSearchValue();
    bool CheckSearchLookupValue();
    void RunReservationSearch();
    void RunGuestSearch();
    void RunGuestsTodaySearch();
    void RunCreateBillSearch();
    void RunCheckOutSearch();
    void RunSundryBillSearch();
    void RunCreatePaymentSearch();
    void RunPaymentSearch();
    void RunSundryPaymentSearch();
    void RunQuoteSearch();
    TLoginDlg uilLoginDlg;
    TChangePasswordDlg uilChangePasswordDlg;
    TFormPolicy* uilFormPolicfrmMainForm = nullptr;

public slots:
    void FormCreate();
    void FormShow();
    void ExpandAllClick();
    void CollapseAllClick();
    void trTreeviewDblClick();
    void btnNewResClick();
    void btnCloseClick();
    void btnAvailabilityClick();
    void mnuAdvExitClick();
    void mnuAdvTolvaneExplorerClick();
    void mnuAdvTamsockInventoryClick();
    void mnuAdvChangePasswordClick();
    void mnuAdvTolvaneHelpClick();
    void mnuAdvNumberSequencesClick();
    void mnuFreePosClick();
    void mnuAdvSetSecurityClick();
    void btnFindClick();
    void btnMainrefreshClick();
    void cboLookUpClick();
    void chkDateRangeClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A line edit, spin box or date field, text edit or editable combo.
    static bool isTextField(const QWidget* w);
    // One of those the clerk can type in.
    static bool isEditableTextField(const QWidget* w);
    // Ctrl+Y where the platform redoes by another key.
    static bool ctrlYIsNotRedo(const QKeyEvent* key);
    // Whether key is one of the text field w's own editing keys (select all, paste, undo, redo),
    // which the field takes before a menu shortcut of the same keys.
    static bool fieldKeepsKey(const QWidget* w, const QKeyEvent* key);
    void buildNavigator();
    void addNavigatorAction(QTreeWidgetItem* node, const QString& caption);
    void connectActions();
    void connectGridActions();
    void showGridBranch(int branch);
    void clearSelection(bool rightClick);
    void storeSelection(int row, bool rightClick);
    void dispatch(const QString& caption);
    // The navigator marks the entry of CurrentView.
    void markCurrentView();
    void applyPointOfSaleRule();
    void resizeHandler();
    void startOutsideProgram(const QString& fileName, const QString& failureText);
    bool runLogin();
    void applyPolicy();
    // False (after saying so) when the policy closes every way to the view or form of caption.
    bool pathAllowed(const QString& caption);
    void showSimpleText();
    // The form took the explorer's place for view: once it is closed the last list shows again.
    void returnWhenClosed(QWidget* form, const QString& view);
    void showLastList(const QString& view);
    void setUpLook();
    void answerUnbuiltEntries();
    void connectSearchPanel();
    void loadSearchOptions(const QString& view);
    // Checks and copies the panel's input for the chosen option of view and runs its search;
    // false when the option is not the view's or a check refused it.
    bool runPanelSearch(const QString& view);

    QLabel* panels_[4] = {};
    QLabel* simpleLabel_ = nullptr;
    QWidget* pnlBlank_ = nullptr;
    QString simpleText_;
    bool navigatorVisible_ = true;
    bool fromTree_ = false;
    bool fromMenu_ = false;
    bool shownOnce_ = false;
    QString lastProgramPath_;
    QString lastList_;                  // the list view shown last, until its Close
    QHash<QObject*, QString> placeHolders_; // open forms shown in the explorer's place, with their view
    // The ways to one action: a view caption's menu items, toolbar buttons and navigator entry
    // (an action "nav" + the caption without blanks, which a policy can name).
    QHash<QString, QList<QAction*>> paths_;
    QList<QList<QObject*>> sharedActions_;

    std::unique_ptr<Ui::frmMainForm> ui;
};

extern TfrmMainForm* frmMainForm;

// Captions of the navigator and menus that open a form of another part of the program in the
// explorer's place, and how; each gives back the form it opened (null: none), whose closing brings
// the last list back.
QList<QPair<QString, std::function<QWidget*()>>>& ExplorerFormEntries();

// The fields a click in an explorer view copies into the selection globals, by its caption; none
// for a caption without a selection.
QStringList ExplorerSelectionFields(const QString& caption);

// The status text of a menu item, toolbar button or navigator entry whose form is not built yet.
QString NotBuiltYetText(const QString& caption);

// Opens an outside program from the program's folder; the failure texts are shown when it cannot start.
bool StartProgramInAppFolder(const QString& fileName, const QString& failureText, QString* path = nullptr);
