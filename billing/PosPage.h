#pragma once
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QPushButton;
class QTabWidget;
class TAlertWindow;
class TDataGrid;
namespace Ui {
class TPosPostingPage;
}

// The staging rows' columns, as the viewer and both invoices' pages show them; refHeader heads the
// reference column.
void SetupFreePosGrid(TDataGrid* grid, const QString& refHeader, bool regionalNumbers);

// What differs between the reservation invoice's point-of-sale page and the split invoice's.
struct TPosPageKind {
    QString Suffix;             // of the control names: "" or "Split"
    QString AlertText;
    QString NoTaxKeysText;
    bool RegionalNumbers = true; // "%.2n" and whole references; otherwise "%.2f" everywhere
    bool ZeroQuantityBecomesOne = true;
    std::function<bool()> LoadGrid;       // the page's waiting rows; PosRowCount
    std::function<bool()> CheckUser;      // before a posting; false stops it
    std::function<void()> AfterPosting;   // the invoice's lines and totals read again
};

// The page "FreePOS Transactions" of an invoice: the rows waiting for the bill CurBillNo of the
// reservation CurBillResvNo, posted all at once or one at a time after a correction.
class TPosPostingPage : public QWidget {
    Q_OBJECT
public:
    TPosPostingPage(const TPosPageKind& kind, QWidget* parent);
    ~TPosPostingPage() override;

    // Loads the page as the invoice opens, by the interface switch: "Y" shows it (in front, with
    // the alert, when rows wait), "N" or none hides it and disables viewButton, another value
    // leaves it as it is. The invoice page comes to the front first.
    void Load(const QString& usePos, QTabWidget* pages, QWidget* invoicePage, QPushButton* viewButton);
    void SetPostingEnabled(bool on);
    // The line that sends the clerk to the grid's error messages goes.
    void HideErrorNote();
    void ClearCorrection();
    void RefreshGrid();

    void AutoPostClick();
    void ManualClick();
    void GridDoubleClick(int column, int row);
    void TaxPickerClick();
    void ServPickerClick();

private:
    void enableForRows(); // the posting controls by the rows listed; Refresh whenever the bill takes postings
    std::unique_ptr<Ui::TPosPostingPage> ui;
    TAlertWindow* alert_;
    TPosPageKind kind_;
    bool editable_ = true;
};
