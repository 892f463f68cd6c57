/*
 * Shows a text in a frameless window at the corner of the screen and hides it when a single-shot
 * timer runs out. ShowAlert sets the text, sizes, places and shows the window, then starts the
 * timer, whose timeout calls Expire.
 */
#include "AlertWindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

TAlertWindow::TAlertWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), label_(new QLabel(this))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setStyleSheet(QStringLiteral("TAlertWindow { background-color: rgb(255, 250, 205); border: 1px solid rgb(160, 140, 60); }"));
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(label_);
    setMinimumWidth(260);
    timer_.setSingleShot(true);
    timer_.setInterval(4000);
    connect(&timer_, &QTimer::timeout, this, &TAlertWindow::Expire);
}

void TAlertWindow::ShowAlert(const QString& text)
{
    text_ = text;
    QString shown = text;
    // "\r\n" goes first, or it would turn into two line breaks; text_ keeps the original.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
    label_->setText(shown.trimmed());
    adjustSize();
    place();
    show();
    raise();
    timer_.start();
}

void TAlertWindow::Expire()
{
    // Also stops a wait still running when Expire is called directly.
    timer_.stop();
    hide();
}

void TAlertWindow::place()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // The parent's screen wins over the primary one.
    if (parentWidget() && parentWidget()->screen())
        screen = parentWidget()->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = sizeHint().expandedTo(minimumSize());
    resize(size);
    move(area.right() - size.width() - 8, area.bottom() - size.height() - 8);
}
