#pragma once
#include "FormSlot.h"
#include <QByteArrayList>
#include "QnForm.h"
#include <QStringList>
#include <memory>

namespace Ui {
class TfrmOnline;
}

// The online-booking service's mirror file: one booking a line, fields separated by "|", the first
// the service's booking number. An outside process appends to it; the program only reads it and
// takes away lines it has shown.

// Empty: NightsbridgeMirror/newbookingsmirror.txt in the program's folder (tests point it elsewhere).
extern QString OnlineMirrorPath;
QString DefaultOnlineMirrorPath();

// The file's lines as stored (without their line ends); each is shown decoded as UTF-8, or as
// Latin-1 when it is not valid UTF-8. False with *error when the file exists but cannot be read;
// a missing file gives no lines. At most kMirrorMaxLines lines of at most kMirrorLineBytes are
// read: *leftOut (empty when nothing) names the file and what was left out. A last line without
// its line end is one the service is still writing: it is left for the next read.
inline constexpr int kMirrorMaxLines = 10000;
inline constexpr int kMirrorLineBytes = 4096;
bool ReadMirrorLines(const QString& path, QByteArrayList& lines, QString* error, QString* leftOut = nullptr);
QString MirrorLineText(const QByteArray& line);
// A row as the list shows it: each "|" widened to "   |   ".
QString MirrorRowText(const QString& lineText);
// The booking number of a row: the text before its first "|" (all of it without one), trimmed.
// False when that is not a whole number; number > 0 is a booking the service gave.
bool BookingNumberOf(const QString& rowText, int& number, QString& numberText);
// Takes the shown lines out of the file, keeping any line appended since and any line not listed
// (the rest is written to a temporary file that replaces the file). A missing file is left missing.
bool EraseMirrorLines(const QString& path, const QByteArrayList& shown, QString* error);

// The bookings of the mirror file; a pick goes to the reservation editor's provider reference.
class TfrmOnline : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmOnline(QWidget* parent = nullptr);
    ~TfrmOnline() override;

    void ReadBookings();

public slots:
    void FormShow() override;
    void btnRefreshOnlineClick();
    void grdOnlineTransDblClickCell(int column, int row);
    void btnDeleteBookingsClick();
    void btnPrintNBClick();
    void btnNBCloseClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QByteArrayList shown_; // the lines as read, for Erase

    std::unique_ptr<Ui::TfrmOnline> ui;
};

extern TFormSlot<TfrmOnline> frmOnline;
