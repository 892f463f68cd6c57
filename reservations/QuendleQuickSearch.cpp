/*
 * Runs a guest lookup window: it fills a grid with the default list or with the result of one of
 * four text searches, then acts on the row the user points at. A right-click or double-click
 * stores the guest in the globals SelectedGuestNo and SelectedGuestName, and the view and select
 * actions read them from there. Loading a different list clears both first. Selecting a guest also
 * records the number in picked_, which outlives the closing of the window until FormShow runs
 * again.
 */
#include "QuendleQuickSearch.h"

#include "ui_QuendleQuickSearch.h"

#include "CreateQuendle.h"
#include "DataGrid.h"
#include "FormLookup.h"
#include "GlobalText.h"
#include "GridReport.h"
#include "Guests.h"
#include "MessageService.h"
#include "ModalService.h"

#include <QMenu>
#include <QShowEvent>

TFormSlot<TfrmQuendleQuickSearch> frmQuendleQuickSearch("frmQuendleQuickSearch");

namespace {

void clearSelectedGuest()
{
    // An empty number is what the view and select actions take to mean that no guest is chosen.
    SelectedGuestNo.clear();
    SelectedGuestName.clear();
}

void noGuestSelected(QWidget* owner)
{
    MessageBox(owner, QStringLiteral("No guest was selected from the grid."), QStringLiteral("No guest selected"),
               MB_OK | MB_ICONINFORMATION);
}

} // namespace

TfrmQuendleQuickSearch::TfrmQuendleQuickSearch(QWidget* parent) : TQnForm(parent), ui(new Ui::TfrmQuendleQuickSearch)
{
    ui->setupUi(this);
    // Starts with no option chosen, so btnFindClick asks for one instead of running whichever
    // entry comes first.
    ui->cboSearchOptions->setCurrentIndex(-1);
    popQuickSearch = new QMenu(this);
    popQuickSearch->setObjectName(QStringLiteral("popQuickSearch"));
    popSelectGuest = popQuickSearch->addAction(QStringLiteral("&Select Guest"), this, &TfrmQuendleQuickSearch::popSelectGuestClick);
    popSelectGuest->setObjectName(QStringLiteral("popSelectGuest"));
    popView = popQuickSearch->addAction(QStringLiteral("&View Guest"), this, &TfrmQuendleQuickSearch::popViewClick);
    popView->setObjectName(QStringLiteral("popView"));
    prtPrint = popQuickSearch->addAction(QStringLiteral("&Print "), this, &TfrmQuendleQuickSearch::prtPrintClick);
    prtPrint->setObjectName(QStringLiteral("prtPrint"));
    ui->grdQuickSearch->SetPopupMenu(popQuickSearch);
    // Buttons in a dialog are auto-default unless told otherwise, and Enter would then press the
    // one that has the focus. With that off, Enter goes to Find.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
    ui->btnFind->setDefault(true);

    connect(ui->btnFind, &QPushButton::clicked, this, &TfrmQuendleQuickSearch::btnFindClick);
    connect(ui->btnRefresh, &QPushButton::clicked, this, &TfrmQuendleQuickSearch::btnRefreshClick);
    connect(ui->btnClose, &QPushButton::clicked, this, &TfrmQuendleQuickSearch::btnCloseClick);
    connect(ui->grdQuickSearch, &TDataGrid::CellRightClicked, this, &TfrmQuendleQuickSearch::grdQuickSearchRightClickCell);
    connect(ui->grdQuickSearch, &TDataGrid::CellDoubleClicked, this, &TfrmQuendleQuickSearch::grdQuickSearchDblClickCell);
}

// Defined here, where the Ui class is complete; the header only declares it, and unique_ptr needs
// the full type to delete it.
TfrmQuendleQuickSearch::~TfrmQuendleQuickSearch()
{
}

void TfrmQuendleQuickSearch::FormShow()
{
    picked_.clear();
    loadDefaultList();
}

void TfrmQuendleQuickSearch::loadDefaultList()
{
    // A pick belongs to the rows it was made on.
    clearSelectedGuest();
    LoadDefaultGuestList();
}

void TfrmQuendleQuickSearch::btnFindClick()
{
    // An index below 0 counts as no choice, whatever text the box shows.
    const QString option = ui->cboSearchOptions->currentIndex() < 0 ? QString() : ui->cboSearchOptions->currentText();
    if (option.isEmpty()) {
        MessageBox(this, MsgSearchOptionRequired, QStringLiteral("Search option not selected"), MB_OK | MB_ICONERROR);
        ui->cboSearchOptions->showPopup();
        return;
    }
    if (option == QLatin1String("Guests last 120 Days")) {
        ui->edtSearchValue->clear();
        loadDefaultList();
        return;
    }
    // Ties each option's text to its search. The texts must match the combo box entries exactly:
    // an option found in neither this table nor the test above ends the method without a search or
    // a message.
    const struct {
        const char* option;
        void (*search)();
    } searches[] = {{"Surname", QuickSearchGuestsBySurname},
                    {"First Name", QuickSearchGuestsByFirstName},
                    {"Town/City", QuickSearchGuestsByCity},
                    {"Company", QuickSearchGuestsByCompany}};
    for (const auto& s : searches) {
        if (option != QLatin1String(s.option))
            continue;
        // Blanks alone do not count as a value: three spaces trim to nothing and are refused.
        SearchValueOk = !ui->edtSearchValue->text().trimmed().isEmpty();
        if (!SearchValueOk) {
            MessageBox(this, MsgSearchValueRequired, QStringLiteral("Search value missing"), MB_OK | MB_ICONERROR);
            ui->edtSearchValue->setFocus();
            return;
        }
        SearchValue = ui->edtSearchValue->text().trimmed();
        // Cleared only once the search is certain to run. A refused search leaves the old rows in
        // the grid, so their pick stays valid too.
        clearSelectedGuest();
        s.search();
        return;
    }
}

void TfrmQuendleQuickSearch::btnRefreshClick()
{
    loadDefaultList();
}

void TfrmQuendleQuickSearch::btnCloseClick()
{
    close();
}

void TfrmQuendleQuickSearch::grdQuickSearchRightClickCell(int column, int row)
{
    TDataGrid* grid = ui->grdQuickSearch;
    // Grid cells count from 1 here, while selectRow counts from 0. With 5 rows, rows 1 to 5 are
    // accepted and row 5 selects view row 4.
    if (column > 0 && row > 0 && row <= grid->RowCount()) {
        SelectedGuestNo = grid->FieldText(QStringLiteral("GuestNo"), row);
        SelectedGuestName = grid->FieldText(QStringLiteral("GuestFirstName"), row).trimmed() + QStringLiteral("  ") + grid->FieldText(QStringLiteral("GuestSurname"), row).trimmed();
        grid->SetShowSelection(true);
        grid->selectRow(row - 1);
    } else {
        // A right-click outside the data rows drops the earlier pick, so a menu action chosen next
        // cannot act on a guest the user is no longer pointing at.
        clearSelectedGuest();
    }
}

void TfrmQuendleQuickSearch::grdQuickSearchDblClickCell(int column, int row)
{
    TDataGrid* grid = ui->grdQuickSearch;
    if (column <= 0 || row <= 0 || row > grid->RowCount())
        return;
    SelectedGuestNo = grid->FieldText(QStringLiteral("GuestNo"), row);
    popViewClick();
}

void TfrmQuendleQuickSearch::popViewClick()
{
    if (SelectedGuestNo.isEmpty()) {
        noGuestSelected(this);
        return;
    }
    frmCreateQuendle->setWindowTitle(QStringLiteral("View Quendle"));
    ShowModal(frmCreateQuendle);
}

void TfrmQuendleQuickSearch::popSelectGuestClick()
{
    if (SelectedGuestNo.isEmpty()) {
        noGuestSelected(this);
        return;
    }
    // Recorded before the editor is looked up, so PickedGuestNo reports the pick even when no
    // reservation editor is open.
    picked_ = SelectedGuestNo.trimmed();
    // The reservation editor takes the guest when it is there to take it.
    if (QWidget* editor = FindFormOrNull(QStringLiteral("frmNewReservation"))) {
        if (auto* number = editor->findChild<QLineEdit*>(QStringLiteral("edtGuestNumber"))) {
            number->setText(SelectedGuestNo);
            // Puts the number back in the normal text colour, in case the field was showing
            // another one.
            QPalette p = number->palette();
            p.setColor(QPalette::Text, palette().color(QPalette::WindowText));
            number->setPalette(p);
        }
        if (auto* name = editor->findChild<QLineEdit*>(QStringLiteral("edtGuestName")))
            name->setText(SelectedGuestName);
    }
    close();
}

void TfrmQuendleQuickSearch::prtPrintClick()
{
    PrintGrid(*ui->grdQuickSearch, {QStringLiteral("Returning Guest List")}, this, QStringLiteral("prdQuickSearch"));
}
