#pragma once
#include <QWidget>
#include <memory>

namespace Ui { class frmSplashScreen; }

// Shown while the program starts; no behaviour of its own.
class TfrmSplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSplashScreen(QWidget* parent = nullptr);
    ~TfrmSplashScreen() override;

private:
    std::unique_ptr<Ui::frmSplashScreen> ui;
};

extern TfrmSplashScreen* frmSplashScreen;
