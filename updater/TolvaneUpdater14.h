#pragma once
#include <QMainWindow>

namespace Ui { class frmTolvaneUpd; }

// The updater's main form.
class TfrmTolvaneUpd : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmTolvaneUpd(QWidget* parent = nullptr);
    ~TfrmTolvaneUpd() override;

    void ShowStatus(const QString& text);
    QString StatusText() const;

private:
    Ui::frmTolvaneUpd* ui;
    QString status_;
};

extern TfrmTolvaneUpd* frmTolvaneUpd;
