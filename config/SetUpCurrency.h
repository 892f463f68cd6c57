#pragma once
#include "ReferenceList.h"

class TRecordListTab;
namespace Ui {
class TfrmSetUpCurrency;
}

// The list of foreign currencies, shown modally.
class TfrmSetUpCurrency : public TReferenceListForm {
    Q_OBJECT
public:
    explicit TfrmSetUpCurrency(QWidget* parent = nullptr);
    ~TfrmSetUpCurrency() override;

    // The currency picked in the grid (its hidden id), empty when none.
    QString SelectedId() const { return selectedId_; }
    TRecordListTab* CurrencyTab() const { return currencies_; }

public slots:
    void FormShow();
    void btnCloseClick();

private:
    Ui::TfrmSetUpCurrency* ui;
    TRecordListTab* currencies_ = nullptr;
    QString selectedId_;
    QString selectedName_;
};

extern TfrmSetUpCurrency* frmSetUpCurrency;
