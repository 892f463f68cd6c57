#pragma once
#include <QMainWindow>

#include "StatusLine.h"
#include <memory>

namespace Ui { class frmTolvaneUpd; }

// The updater's main form: the notes, "&Update" (update or undo, after a question) and "&Close".
// It is the program's status line (one panel).
class TfrmTolvaneUpd : public QMainWindow, public TStatusSink {
    Q_OBJECT
public:
    explicit TfrmTolvaneUpd(QWidget* parent = nullptr);
    ~TfrmTolvaneUpd() override;

    void SetPanelText(int panel, const QString& text) override;
    void SetSimpleText(const QString& text) override;
    QString StatusText() const;

public slots:
    // Reads the log anew on every click: an applied update is offered for undo, a missing one for update.
    void BtnUpdateClick();
    void btnCloseClick();

private:
    std::unique_ptr<Ui::frmTolvaneUpd> ui;
    QString status_;
};

extern TfrmTolvaneUpd* frmTolvaneUpd;

// Program start: the form, then the data module (which connects and shows its outcome).
void CreateUpdaterForms();
