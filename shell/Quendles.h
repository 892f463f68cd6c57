#pragma once
#include <QLabel>
#include <QMainWindow>

namespace Ui { class frmMainForm; }

// The main window.
class TfrmMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMainForm(QWidget* parent = nullptr);
    ~TfrmMainForm() override;

    // Status bar: four panels and the simple text.
    void SetPanelText(int panel, const QString& text);
    QString PanelText(int panel) const;
    void SetSimpleText(const QString& text);
    QString SimpleText() const;

private:
    Ui::frmMainForm* ui;
    QLabel* panels_[4] = {};
    QString simpleText_;
};

extern TfrmMainForm* frmMainForm;
