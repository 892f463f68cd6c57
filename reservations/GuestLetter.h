#pragma once
#include "FormSlot.h"
#include "QnForm.h"
#include <QStringList>
#include <QVector>
#include <memory>

namespace Ui {
class TfrmGuestLetter;
}

class TCanvas;

inline constexpr int kLetterLinesPerPage = 34;

// The body lines per page: 34 a page while more are left, the rest on the last.
QVector<QStringList> LetterBodyPages(const QStringList& lines);

// Reads what the letter prints: the organisation and the address of SelectedGuestNo. False after
// the error dialog of a read that failed.
bool LoadGuestLetter();
// The letter LoadGuestLetter read (LetterSubject, LetterSalu, LetterBody) on a portrait page:
// letterhead by the parameters, address block, guest number and date, subject, salutation and the
// body; continuation pages carry the body only, below seven empty lines.
void DrawGuestLetter(TCanvas& canvas);
// Reads the letter, then offers it under "Output Options" (printer, preview or PDF file) and draws
// it; a read that failed offers and prints nothing.
void PrintGuestLetter(QWidget* owner);

// A letter to the guest SelectedGuestNo from a template, edited freely, then printed. Shown modally
// by the guest profile's Letter.
class TfrmGuestLetter : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmGuestLetter(QWidget* parent = nullptr);
    ~TfrmGuestLetter() override;

    void ClearGuestLetterFields();
    void LoadGuestLetterTemplate();

public slots:
    void FormShow() override;
    void grdGuestLettersDblClickCell(int column, int row);
    void btnResetClick();
    void btnPrintLetClick();
    void btnCloseLetterClick();

private:
    std::unique_ptr<Ui::TfrmGuestLetter> ui;
};

extern TFormSlot<TfrmGuestLetter> frmGuestLetter;
