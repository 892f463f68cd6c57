#pragma once
#include <QDialog>

class QMenu;
class QAction;
namespace Ui {
class TfrmResSummary;
}

// A guest's reservations (SelectedGuestNo), newest first.
class TfrmResSummary : public QDialog {
    Q_OBJECT
public:
    explicit TfrmResSummary(QWidget* parent = nullptr);
    ~TfrmResSummary() override;

    Ui::TfrmResSummary* ui;
    QMenu* popResSummary;
    QAction* Print1;

public slots:
    void FormShow();
    void Print1Click();
    void btnViewClick();
    void btnCloseClick() { close(); }

protected:
    void showEvent(QShowEvent* event) override;
};

extern TfrmResSummary* frmResSummary;
