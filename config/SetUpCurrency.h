#pragma once
#include "FormSlot.h"
#include "ReferenceList.h"
#include <memory>

class TListTab;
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
    TListTab* CurrencyTab() const { return currencies_; }

public slots:
    void FormShow() override;
    void btnCloseClick();

private:
    std::unique_ptr<Ui::TfrmSetUpCurrency> ui;
    TListTab* currencies_ = nullptr;
    QString selectedId_;
    QString selectedName_;
};

extern TFormSlot<TfrmSetUpCurrency> frmSetUpCurrency;
