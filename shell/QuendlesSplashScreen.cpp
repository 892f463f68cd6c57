/*
 * Builds a frameless splash window of fixed size and centres it on the primary screen, if there is
 * one.
 */
#include "QuendlesSplashScreen.h"
#include "ui_SplashScreen.h"

#include <QGuiApplication>
#include <QScreen>

TfrmSplashScreen* frmSplashScreen = nullptr;

TfrmSplashScreen::TfrmSplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), ui(new Ui::frmSplashScreen)
{
    ui->setupUi(this);
    setFixedSize(546, 508);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

// Defined here because unique_ptr needs the complete Ui type to delete it.
TfrmSplashScreen::~TfrmSplashScreen()
{
}
