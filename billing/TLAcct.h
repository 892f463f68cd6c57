#pragma once
#include "FormSlot.h"
#include "QnForm.h"
#include "DeskClock.h"
#include <QDateTime>
#include <functional>
#include <memory>

namespace Ui {
class TfrmAcct;
}

// "Tolvane Accounting Interface Export": the charge lines of the paid bills of one kind and one
// accounting month, in the sales-invoice layout of the outside accounting package, written to a
// new workbook or CSV file in the export folder of the system parameters. Writes no database row.
class TfrmAcct : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmAcct(QWidget* parent = nullptr);
    ~TfrmAcct() override;

    // The clock of the file name (tests set their own).
    std::function<QDateTime()> Clock = [] { return DeskNow(); };

    int AcctMonth() const { return month_; }
    int AcctYear() const { return year_; }

public slots:
    void FormShow() override;
    void btnFetchAccTnxClick();
    void btnAcctExportClick();
    void btnSearchAcctSalesClick();

private:
    void DecodeAcctPeriod();
    bool CheckAcctExportFolder();
    void ShowAcctExportFolder();
    void fetch();
    void ExportAccountingFile();
    int month_ = 0;
    int year_ = 0;
    std::unique_ptr<Ui::TfrmAcct> ui;
};

extern TFormSlot<TfrmAcct> frmAcct;
