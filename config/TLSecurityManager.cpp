/*
 * Builds two trees of policy entries from constant tables and opens the policy dialog for the
 * entry that is double-clicked. The tables serve three purposes: their order gives the tree
 * structure, their level and form decide which nodes are bold, and their texts are the keys by
 * which PolicyFormOfNode finds a form. The dialogs run on security objects held by the data
 * module, so the handlers do nothing while that module does not exist.
 */
#include "TLSecurityManager.h"
#include "ui_TLSecurityManager.h"

#include "Application.h"
#include "FormPolicyDlg.h"
#include "QuendlesDataMod.h"
#include "TLGlobal.h"

#include <QShowEvent>
#include <QTreeWidget>

TFormSlot<TfrmTLSecurityManager> frmTLSecurityManager("frmTLSecurityManager");

namespace {

// One row of a tree written as a flat list, in which a parent comes before its children.
struct TPolicyNode {
    int Level; // 0 root, 1 group or entry, 2 entry of a group
    const char* Text;
    const char* Form; // nullptr: opens nothing
};

// Order matters: a level 2 row belongs to the nearest level 1 row above it, so "Split Bill" lands
// under "Bill and CheckOut". A text that opens a form should be unique across both tables, because
// lookup goes by text and takes the first match.
const TPolicyNode kMainTree[] = {
    {0, "TOLVANE SECURITY POLICIES", nullptr},
    {1, "Main Application Policy", "frmMainForm"},
    {1, "Reservation Centre", nullptr},
    {2, "Manage Reservations", "frmNewReservation"},
    {2, "Room Allocation", "frmQuendleRoomAlloc"},
    {2, "Delete Room", "frmBookSummary"},
    {1, "Guest Master", nullptr},
    {2, "Manage Guests", "frmCreateQuendle"},
    {1, "Bill and CheckOut", nullptr},
    {2, "Create Bill", "frmCreateBill"},
    {2, "Split Bill", "frmSplitBill"},
    {2, "Create Sundry Bill", "frmSundryBill"},
    {2, "Add Item", "frmBillAddItems"},
    {1, "Payment Centre", nullptr},
    {2, "Create Payment", "frmEnterPayment"},
    {1, "Quotes", nullptr},
    {2, "Manage Quotations", "frmQuote"},
    {1, "Audit", nullptr},
    {2, "Audit Trace", "frmTxnAudit"},
};

const TPolicyNode kConfigTree[] = {
    {0, "TOLVANE CONFIG SECURITY POLICIES", nullptr},
    {1, "Setup Reservations", "frmSetupReservation"},
    {1, "Setup Rooms", "frmSetupRooms"},
    {1, "Setup Quendles", "frmSetupQuendles"},
    {1, "Setup Payments", "frmSetupPayment"},
    {1, "Setup Currency", "frmSetUpCurrency"},
    {1, "Setup Organisation", "frmSetupOrg"},
    {1, "Setup Tax Rates", "frmSetupTaxRates"},
    {1, "Setup Services", "frmSetupServices"},
    {1, "Setup Agencies", "frmTravAg"},
    {1, "Params", "frmParms"},
    {1, "Setup Users", "frmUsers"},
    {1, "Setup Charges and Levies", nullptr},
};

// Bold: the roots and the main tree's groups.
bool isBold(const TPolicyNode& n)
{
    // "Guest Master" has level 1 and no form, so it is bold; "Main Application Policy" has a form
    // and is not. "Setup Charges and Levies" has no form either but is no group, so it is excluded
    // by its text.
    return n.Level == 0 || (n.Level == 1 && !n.Form && qstrcmp(n.Text, "Setup Charges and Levies") != 0);
}

// Each new item becomes the parent for the deeper rows that follow. The table must start with
// level 0 and have a level 1 row before any level 2 row, or the parent would still be null. The
// items belong to their tree, which deletes them.
template <std::size_t N>
void build(QTreeWidget* tree, const TPolicyNode (&nodes)[N])
{
    QTreeWidgetItem* root = nullptr;
    QTreeWidgetItem* group = nullptr;
    for (const TPolicyNode& n : nodes) {
        const QStringList text{QString::fromLatin1(n.Text)};
        if (n.Level == 0)
            root = new QTreeWidgetItem(tree, text);
        else if (n.Level == 1)
            group = new QTreeWidgetItem(root, text);
        else
            new QTreeWidgetItem(group, text);
    }
}

// The iterator visits a parent before its children, in the same order as the table, so item i
// matches row i. Sorting the tree or inserting items elsewhere would put bold on the wrong nodes.
template <std::size_t N>
void makeBold(QTreeWidget* tree, const TPolicyNode (&nodes)[N])
{
    int i = 0;
    for (QTreeWidgetItemIterator it(tree); *it && i < int(N); ++it, ++i)
        SetTreeNodeBold(*it, isBold(nodes[i]));
}

} // namespace

// The comparison is exact and case-sensitive. Rows without a form are skipped, so their texts give
// an empty result just like unknown ones.
QString TfrmTLSecurityManager::PolicyFormOfNode(const QString& nodeText)
{
    for (const TPolicyNode& n : kMainTree)
        if (n.Form && nodeText == QLatin1String(n.Text))
            return QString::fromLatin1(n.Form);
    for (const TPolicyNode& n : kConfigTree)
        if (n.Form && nodeText == QLatin1String(n.Text))
            return QString::fromLatin1(n.Form);
    return {};
}

TfrmTLSecurityManager::TfrmTLSecurityManager(QWidget* parent) : TQnForm(parent), ui(new Ui::frmTLSecurityManager)
{
    ui->setupUi(this);
    build(ui->trvSecMainApp, kMainTree);
    build(ui->trvSecConfig, kConfigTree);
    // Expanding works on items that exist, so it follows the building of both trees.
    ui->trvSecMainApp->expandAll();
    ui->trvSecConfig->expandAll();
    // The lambda drops the signal's item and column; openPolicyOf uses the tree's current item
    // instead.
    connect(ui->trvSecMainApp, &QTreeWidget::itemDoubleClicked, this, [this] { trvSecMainAppDblClick(); });
    connect(ui->trvSecConfig, &QTreeWidget::itemDoubleClicked, this, [this] { trvSecConfigDblClick(); });
    connect(ui->btnUserMan, &QPushButton::clicked, this, &TfrmTLSecurityManager::btnUserManClick);
    connect(ui->btnCloseSecManager, &QPushButton::clicked, this, &TfrmTLSecurityManager::btnCloseSecManagerClick);
}

TfrmTLSecurityManager::~TfrmTLSecurityManager()
{
}

void TfrmTLSecurityManager::FormShow()
{
    for (QTreeWidget* tree : {ui->trvSecMainApp, ui->trvSecConfig})
        tree->setStyleSheet(QStringLiteral("QTreeView::item { height: 20px; }"));
    makeBold(ui->trvSecMainApp, kMainTree);
    makeBold(ui->trvSecConfig, kConfigTree);
}

void TfrmTLSecurityManager::openPolicyOf(QTreeWidget* tree)
{
    QTreeWidgetItem* node = tree->currentItem();
    if (!node || !QnDataMod)
        return;
    const QString form = PolicyFormOfNode(node->text(0));
    // A group or root ends here, leaving the double click with no effect beyond the tree's own.
    if (form.isEmpty())
        return;
    TuilFormPolicyDlg dlg(form, &QnDataMod->uilSecurityManager);
    dlg.Owner = this;
    RunGuarded([&] { dlg.Execute(); });
}

void TfrmTLSecurityManager::trvSecMainAppDblClick()
{
    openPolicyOf(ui->trvSecMainApp);
}

void TfrmTLSecurityManager::trvSecConfigDblClick()
{
    openPolicyOf(ui->trvSecConfig);
}

void TfrmTLSecurityManager::btnUserManClick()
{
    if (!QnDataMod)
        return;
    // This dialog object lives in the data module and is reused, so its owner is set before it
    // runs.
    QnDataMod->uilSecurityDlg.Owner = this;
    RunGuarded([] { QnDataMod->uilSecurityDlg.Execute(); });
}

void TfrmTLSecurityManager::btnCloseSecManagerClick()
{
    close();
}
