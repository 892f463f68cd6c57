#pragma once
#include <QLabel>
#include <QMainWindow>

#include "StatusLine.h"

namespace Ui { class frmMainForm; }

// The main window.
class TfrmMainForm : public QMainWindow, public TStatusSink {
    Q_OBJECT
public:
    explicit TfrmMainForm(QWidget* parent = nullptr);
    ~TfrmMainForm() override;

    // Status bar: four panels and the simple text.
    void SetPanelText(int panel, const QString& text) override;
    QString PanelText(int panel) const;
    void SetSimpleText(const QString& text) override;
    QString SimpleText() const;

private:
    Ui::frmMainForm* ui;
    QLabel* panels_[4] = {};
    QString simpleText_;
};

extern TfrmMainForm* frmMainForm;
