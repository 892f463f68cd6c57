#pragma once
#include "FormSlot.h"
#include "QnForm.h"

#include <QDateTime>
#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TDataGrid;

// "Tolvane Accounting Interface Export": the charge lines of the paid bills of one kind and one
// accounting month, in the sales-invoice layout of the outside accounting package, written to a
// new workbook or CSV file in the export folder of the system parameters. Writes no database row.
class TfrmAcct : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmAcct(QWidget* parent = nullptr);

    QTabWidget* pgAcct;
    QTabWidget* pgPastel;
    QLabel* lblAcctPeriod;
    QDateEdit* dteAccYear;
    QLineEdit* edtAcctMonth;
    QComboBox* cboAcctInvType;
    QPushButton* btnSearchAcctSales;
    QPushButton* btnFetchAccTnx;
    QRadioButton* radExcelFormat;
    QRadioButton* radCSVFormat;
    QLineEdit* edtExcelPath;
    QPushButton* btnAcctExport;
    QLabel* imgAcct;
    QPushButton* btnAcctClose;
    TDataGrid* grdAcctSales;

    // The clock of the file name (tests set their own).
    std::function<QDateTime()> Clock = [] { return QDateTime::currentDateTime(); };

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
};

extern TFormSlot<TfrmAcct> frmAcct;
