/*
 * Declares the form that lists database version rows in a grid, reloading them in FormShow and
 * closing the data set in btnCloseClick.
 */
#pragma once
#include "FormSlot.h"
#include "QnForm.h"
#include <memory>

namespace Ui {
class TfrmQnUpdateStats;
}

// The database updates applied to this database, newest first.
class TfrmQnUpdateStats : public TQnForm {
    Q_OBJECT
public:
    explicit TfrmQnUpdateStats(QWidget* parent = nullptr);
    // Defined in the .cpp, where the Ui type is complete, as unique_ptr needs for deletion.
    ~TfrmQnUpdateStats() override;

public slots:
    void FormShow() override;
    void btnCloseClick();

private:
    std::unique_ptr<Ui::TfrmQnUpdateStats> ui;
};

extern TFormSlot<TfrmQnUpdateStats> frmQnUpdateStats;
