#pragma once
#include "FormSlot.h"
#include "QnForm.h"
#include <memory>

class QTreeWidgetItem;

namespace Ui {
class TfrmTxnAudit;
}

// "Tolvane Shift Management": the supervisor's review of the shift audit trail (a day or a range
// of days, newest first; a row deleted after a question) and the six shift reports printed for a
// chosen shift window.
class TfrmTxnAudit : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmTxnAudit(QWidget* parent = nullptr);
    ~TfrmTxnAudit() override;

    // Checks the selection (the forecast needs none): false, after its message and with the
    // control to correct focused, when it does not pass.
    bool ValidateShiftReport();

public slots:
    void FormShow() override;
    void btnSearchClick();
    void btnRefreshClick();
    void btnFindClick();
    void grdAuditRightClickCell(int column, int row);
    void popDeleteClick();
    void popPrintClick();
    void trvAuditReportsDblClick(QTreeWidgetItem* item);
    void btnPrintClick();

private:
    void listToday();
    void layOutGrid();
    void setTimesFixed(bool fixed);
    std::unique_ptr<Ui::TfrmTxnAudit> ui;
};

extern TFormSlot<TfrmTxnAudit> frmTxnAudit;
