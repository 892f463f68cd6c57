#pragma once
#include "FormSlot.h"
#include "QnForm.h"

#include <memory>

namespace Ui {
class TfrmAboutQuendles;
class TfrmAllocPayment;
class TfrmToDo;
}

// "To Do List": one free-text task list shared by every user, kept as the letter template "TODO".
class TfrmToDo : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmToDo(QWidget* parent = nullptr);
    ~TfrmToDo() override;


    static constexpr int MaxLength = 900;
    void LoadToDoText();

public slots:
    void FormShow() override;
    void btnSaveClick();
    void btnPrintClick();

private:
    std::unique_ptr<Ui::TfrmToDo> ui;
    QString emailFlag_; // the row's own flag, written back as it was
};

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

// "Reservation Payment Allocation": made with the other forms and never opened by the program; an
// unbound grid and Close.
class TfrmAllocPayment : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmAllocPayment(QWidget* parent = nullptr);
    ~TfrmAllocPayment() override;

public slots:
    void btnCloseClick();

private:
    std::unique_ptr<Ui::TfrmAllocPayment> ui;
};

extern TFormSlot<TfrmToDo> frmToDo;
extern TFormSlot<TfrmAllocPayment> frmAllocPayment;
extern TFormSlot<TfrmAboutQuendles> frmAboutQuendles;
// The system's name and version as the about box shows it: name + " (version " + version + ")".
extern QString AboutOsText;
