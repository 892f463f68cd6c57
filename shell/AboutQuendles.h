#pragma once
#include "FormSlot.h"
#include "QnForm.h"

#include <memory>

namespace Ui {
class TfrmAboutQuendles;
}

// "About Tolvane".
class TfrmAboutQuendles : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmAboutQuendles(QWidget* parent = nullptr);
    ~TfrmAboutQuendles() override;

    void BuildAboutOsText();
    void FillAboutLabels();

public slots:
    void FormShow() override;

private:
    std::unique_ptr<Ui::TfrmAboutQuendles> ui;
};

extern TFormSlot<TfrmAboutQuendles> frmAboutQuendles;
// The system's name and version as the about box shows it: name + " (version " + version + ")".
extern QString AboutOsText;
