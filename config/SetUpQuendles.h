/*
 * Declares a form that keeps just its generated widgets itself; its lists are added through
 * TReferenceListForm.
 */
#pragma once
#include "FormSlot.h"
#include "ReferenceList.h"
#include <memory>

namespace Ui {
class TfrmSetupQuendles;
}

// The list of guest types, salutations and nationalities.
class TfrmSetupQuendles : public TReferenceListForm {
    Q_OBJECT
public:
    explicit TfrmSetupQuendles(QWidget* parent = nullptr);
    // Needs the complete Ui class, so its body is in the .cpp.
    ~TfrmSetupQuendles() override;

public slots:
    void FormShow() override;
    void btnCloseClick();

private:
    std::unique_ptr<Ui::TfrmSetupQuendles> ui;
};

extern TFormSlot<TfrmSetupQuendles> frmSetupQuendles;
