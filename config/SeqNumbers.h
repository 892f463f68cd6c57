/*
 * Declares the form that displays the sequence counters, with FormShow as the entry that loads
 * them.
 */
#pragma once
#include "FormSlot.h"
#include "QnForm.h"
#include <memory>

namespace Ui { class frmSequenceNumber; }

// Read-only view of the document counters.
class TfrmSequenceNumber : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmSequenceNumber(QWidget* parent = nullptr);
    ~TfrmSequenceNumber() override;

public slots:
    void FormShow() override;
    void btnCloseClick();

private:
    // Opens the connection where needed, then opens or refreshes the data set.
    void showCounters();
    std::unique_ptr<Ui::frmSequenceNumber> ui;
};

extern TFormSlot<TfrmSequenceNumber> frmSequenceNumber;
