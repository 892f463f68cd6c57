// Starts like the program does: the single-instance check first, then a window that a later start
// asks to come to the front. Prints what happens so a test can follow it.
#include "SingleInstance.h"

#include <QApplication>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Every probe copy shares one block, as copies of one program file do.
    TSingleInstance instance(QStringLiteral("C:\\Hotel\\Front.exe"));
    if (instance.IsPreviousInstanceRunning(1)) {
        std::printf("second\n");
        return 3;
    }
    QWidget window;
    window.show();
    window.showMinimized();
    instance.SetWindow(&window);
    QObject::connect(&instance, &TSingleInstance::RaiseRequested, [&] {
        std::printf("raised\n");
        std::fflush(stdout);
    });
    std::printf("running\n");
    std::fflush(stdout);
    return app.exec();
}
