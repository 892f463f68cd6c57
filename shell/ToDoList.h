#pragma once
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// "To Do List": one free-text task list shared by every user, kept as the letter template "TODO".
class TfrmToDo : public QDialog {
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
    void FormShow();
    void btnSaveClick();
    void btnPrintClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString emailFlag_; // the row's own flag, written back as it was
};

// "About Tolvane".
class TfrmAboutQuendles : public QDialog {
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
    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TfrmToDo* frmToDo;
extern TfrmAboutQuendles* frmAboutQuendles;
// The system's name and version as the about box shows it: name + " (version " + version + ")".
extern QString AboutOsText;
