#pragma once
#include <QTimer>
#include <QWidget>

class QLabel;

// A small window that shows an alert at the bottom right of the screen and hides itself after a
// while (4 s unless told otherwise), without taking the focus from the form behind it. Showing it
// again restarts the wait.
class TAlertWindow : public QWidget {
    Q_OBJECT
public:
    explicit TAlertWindow(QWidget* parent = nullptr);

    // Lines of the text may be separated by "\r" as the program writes them.
    void ShowAlert(const QString& text);
    QString Text() const { return text_; }

    void SetHideDelay(int milliseconds) { timer_.setInterval(milliseconds); }
    int HideDelay() const { return timer_.interval(); }
    bool HidePending() const { return timer_.isActive(); }
    void Expire(); // what the wait ends with

private:
    void place();

    QLabel* label_;
    QTimer timer_;
    QString text_;
};
