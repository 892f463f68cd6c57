#pragma once
#include "FormSlot.h"
#include "QnForm.h"
#include <memory>

namespace Ui {
class TfrmClosedQuotes;
}

// The "Closed" quotations of a period. A double click hands one on: its number to the reservation
// editor (QuotePickForResv) or its client into the guest form's fields. Picked() is the number of
// the quotation picked in this showing, empty when none was.
class TfrmClosedQuotes : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmClosedQuotes(QWidget* parent = nullptr);
    ~TfrmClosedQuotes() override;

    QString Picked() const { return picked_; }
    bool CopyQuoteToGuest(); // false: the quotation was not read or not found (said so) and nothing was copied

public slots:
    void btnFindQuoteClick();
    void grdClosedQuotesDblClickCell(int column, int row);

protected:
    void FormShow() override;

private:
    QString picked_;

    std::unique_ptr<Ui::TfrmClosedQuotes> ui;
};

extern TFormSlot<TfrmClosedQuotes> frmClosedQuotes;

// The main window's quotation commands: a new quotation, and the one SelectedQuoteId names.
void NewQuoteClick();
void ViewQuoteClick();
// The closed-quote picker for the reservation editor: the picked number, empty when none was.
QString PickClosedQuoteForReservation();
