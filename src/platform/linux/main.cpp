#include <QApplication>

#include "linux_app.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // The program lives in the tray: hiding the last window ends nothing.
    QApplication::setQuitOnLastWindowClosed(false);
    LinuxApp app;
    if (!app.Start()) return 1;
    return QApplication::exec();
}
