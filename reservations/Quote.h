#pragma once
#include "FormSlot.h"
#include <QDate>
#include "QnForm.h"
#include <memory>

namespace Ui {
class TfrmQuote;
}
class QLineEdit;

// The quotation editor: the client's details, the accommodation and service lines, the basket with
// its totals and foreign-currency display, the print and the way to finalizing. QuoteFormMode
// ("NewQuote" or "ViewQuote") and SelectedQuoteId are set by the opener; a quotation that is not
// "Open" is shown read-only.
class TfrmQuote : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmQuote(QWidget* parent = nullptr);
    ~TfrmQuote() override;

    void FormShow() override;
    void ClearQuoteForm();
    void ClearQuoteLineEntry();
    void ClearQuoteCurrency();
    void ClearQuoteForexTotals();
    void LoadQuote();
    void LoadQuoteCurrencyList();
    void OpenTaxList();
    void RefreshQuoteLines();
    void RefreshQuoteFooter();
    void ShowQuoteForexTotals();
    void SetQuoteReadOnly();
    void UnlockQuoteForm();
    // The first failed check's error box, its field focused; false when one failed.
    bool ValidateQuoteHeader();
    bool ValidateRoomQuoteLine();
    bool ValidateServiceQuoteLine();
    void CollectQuoteHeader();
    bool BuildRoomQuoteLine();
    bool BuildServiceQuoteLine();

    // The rate the converted totals are shown at: the one stored with the quotation.
    double DisplayRate() const { return displayRate_; }

public slots:
    void btnSaveQuoteClientClick();
    void btnFinalizeQuoteClick();
    void grdQuoteRoomsDblClickCell(int column, int row);
    void grdQuoteRatesDblClickCell(int column, int row);
    void cboQuoteTaxIDClick();
    void btnAddAccommQuoteLineClick();
    void grdserviceQuoteDblClickCell(int column, int row);
    void btnSaveServiceQuoteClick();
    void btnSearchQuoteItemsClick();
    void grdQuoteLinesRightClickCell(int column, int row);
    void popDeleteQuoteLineClick();
    void cboQuoteForexClick();
    void btnCurrencyOKClick();
    void btnQuoteLinesRefreshClick();
    void btnPrintQuoteClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addLine();
    void setDetailsPageVisible(bool on);
    QList<QLineEdit*> clientFields() const;

    QDate compareDate_;
    QString taxMode_;
    QString pickedService_;
    QString forexName_, forexSign_, forexPos_;
    double displayRate_ = 0;
    class QMenu* popQuoteLines_ = nullptr;

    std::unique_ptr<Ui::TfrmQuote> ui;
};

extern TFormSlot<TfrmQuote> frmQuote;
