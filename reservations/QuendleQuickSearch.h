#pragma once
#include "FormSlot.h"
#include "QnForm.h"
#include <memory>

class QAction;
class QMenu;
namespace Ui {
class TfrmQuendleQuickSearch;
}

// The guest quick search: finds a returning guest by the start of a name, town or company, or lists
// the guests of the last 120 days, and hands the picked guest to the reservation editor or opens
// the guest's profile.
class TfrmQuendleQuickSearch : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmQuendleQuickSearch(QWidget* parent = nullptr);
    ~TfrmQuendleQuickSearch() override;

    QMenu* popQuickSearch;
    QAction* popSelectGuest;
    QAction* popView;
    QAction* prtPrint;

    // The guest picked ("Select Guest") since the search was last shown; empty when it was closed
    // without a pick.
    QString PickedGuestNo() const { return picked_; }

public slots:
    void FormShow() override;
    void btnFindClick();
    void btnRefreshClick();
    void btnCloseClick();
    void grdQuickSearchRightClickCell(int column, int row);
    void grdQuickSearchDblClickCell(int column, int row);
    void popSelectGuestClick();
    void popViewClick();
    void prtPrintClick();

protected:

private:
    std::unique_ptr<Ui::TfrmQuendleQuickSearch> ui;
    void loadDefaultList();
    QString picked_;
};

extern TFormSlot<TfrmQuendleQuickSearch> frmQuendleQuickSearch;
