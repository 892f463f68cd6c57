#pragma once
#include "FormSlot.h"
#include "QnForm.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TDataGrid;

// "To Do List": one free-text task list shared by every user, kept as the letter template "TODO".
class TfrmToDo : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmToDo(QWidget* parent = nullptr);

    QPlainTextEdit* memToDo;
    QPushButton* btnSave;
    QPushButton* btnPrint;
    QPushButton* btnClose;

    static constexpr int MaxLength = 900;
    void LoadToDoText();

public slots:
    void FormShow() override;
    void btnSaveClick();
    void btnPrintClick();

private:
    QString emailFlag_; // the row's own flag, written back as it was
};

// "About Tolvane".
class TfrmAboutQuendles : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmAboutQuendles(QWidget* parent = nullptr);

    QLabel* lblproduct;
    QLabel* lblVersion;
    QLabel* lblOS;
    QLabel* lblComputerNAme;
    QLabel* lblWinDir;
    QLabel* lblSysDir;
    QLabel* lblTempDir;
    QLabel* lblTradeMarks;
    QLabel* lblPlatforms;
    QPushButton* btnClose;

    void BuildAboutOsText();
    void FillAboutLabels();

public slots:
    void FormShow() override;

};

// "Reservation Payment Allocation": made with the other forms and never opened by the program; an
// unbound grid and Close.
class TfrmAllocPayment : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmAllocPayment(QWidget* parent = nullptr);

    TDataGrid* grdAllocPayment;
    QPushButton* btnClose;

public slots:
    void btnCloseClick();
};

extern TFormSlot<TfrmToDo> frmToDo;
extern TFormSlot<TfrmAllocPayment> frmAllocPayment;
extern TFormSlot<TfrmAboutQuendles> frmAboutQuendles;
// The system's name and version as the about box shows it: name + " (version " + version + ")".
extern QString AboutOsText;
