#pragma once
#include "PrintDocument.h"

#include <QDate>
#include <QDialog>
#include <QFont>
#include <QImage>
#include <QStringList>
#include <QVector>

namespace Ui {
class TfrmGuestLetter;
}

// What a guest letter shows, gathered before it is drawn.
struct TGuestLetterData {
    QString LetterHead; // "L" logo and details, "S" name, address and details, anything else none
    QImage Logo;        // "L" only; null when there is no usable logo
    QString CompName, CompAddressLine1, CompAddressLine2, RegNumber, TaxNumber, Phone, Mobile, Fax, EMail, Website;
    QString GuestTitle, GuestFirstName, GuestSurname, Add1, Add2, PostCodeTown, County, Country;
    QString GuestNo;
    QDate Date = QDate::currentDate();
    QString Subject, Salutation, Body;
};

inline constexpr int kLetterLinesPerPage = 34;

// The body as drawn: each paragraph wrapped to width (print units) in font; an empty paragraph
// stays an empty line.
QStringList WrapLetterBody(const QString& body, const QFont& font, double width);
// The body lines per page: 34 a page, the rest on the last.
QVector<QStringList> LetterBodyPages(const QStringList& lines);

// The letter on a portrait page, positions in inches from the top left; continuation pages carry
// the body only, below seven empty lines.
class TGuestLetterDocument final : public TPrintDocument {
public:
    explicit TGuestLetterDocument(TGuestLetterData data) : data_(std::move(data)) {}
    int Paginate(QPainter& painter, const QSizeF& page) override;
    void PaintPage(QPainter& painter, const QSizeF& page, int pageNo, int pages) override;

private:
    void paintHeader(QPainter& painter) const;
    TGuestLetterData data_;
    QVector<QStringList> pages_;
};

// The organisation, the parameters' letterhead and logo, and SelectedGuestNo's name and address, with
// the letter globals (LetterSubject, LetterSalu, LetterBody).
TGuestLetterData GatherGuestLetter();
// Draws the letter for SelectedGuestNo and offers it under "Output Options" (preview, printer or PDF).
void PrintGuestLetter(QWidget* owner);

// A letter to the guest SelectedGuestNo from a template, edited freely, then printed. Shown modally
// by the guest profile's Letter.
class TfrmGuestLetter : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGuestLetter(QWidget* parent = nullptr);
    ~TfrmGuestLetter() override;

    Ui::TfrmGuestLetter* ui;

    void ClearGuestLetterFields();
    void LoadGuestLetterTemplate();

public slots:
    void FormShow();
    void grdGuestLettersDblClickCell(int column, int row);
    void btnResetClick();
    void btnPrintLetClick();
    void btnCloseLetterClick();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TfrmGuestLetter* frmGuestLetter;
