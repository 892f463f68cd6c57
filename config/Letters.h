#pragma once
#include "FormSlot.h"
#include "QnForm.h"
#include <QString>
#include <memory>

class QAction;
class QMenu;
namespace Ui {
class TfrmLetters;
}

// The letter and e-mail templates; shown non-modally. "RVCONF" and "TODO" are the system's own.
class TfrmLetters : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmLetters(QWidget* parent = nullptr);
    ~TfrmLetters() override;

    QMenu* popLetters = nullptr;
    QAction* popEditLetter = nullptr;
    QAction* popDeleteLetter = nullptr;

    // Sets the mode back when a check fails: false, after its message.
    bool ValidateLetter();
    void CollectLetterFields();
    void LoadLetterFields();
    void ClearLetterFields();
    void LockLetterId();
    void UnlockLetterId();

public slots:
    void FormShow() override;
    void btnNewLetterClick();
    void btnConfSaveClick();
    void btnCloseClick();
    void grdConfLettersDblClickCell(int column, int row);
    void grdConfLettersRightClickCell(int column, int row);
    void popEditLetterClick();
    void popDeleteLetterClick();

private:
    std::unique_ptr<Ui::TfrmLetters> ui;
};

extern TFormSlot<TfrmLetters> frmLetters;

// "NewLetter" after New, "ChangeLetter" after a template was picked, empty otherwise.
extern QString LetterFormMode;
