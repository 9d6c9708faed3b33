#include <QApplication>

#include <cstdio>
#include <optional>

#include "action_client.h"
#include "display_check.h"
#include "linux_app.h"

int main(int argc, char* argv[]) {
    // --action, --help, --version: handled before any display or toolkit is touched.
    if (const std::optional<int> status = RunCommandLineClient(argc, argv)) return *status;
    if (const std::string why = WhyNoDisplay(); !why.empty()) {
        std::fprintf(stderr, "rinkabo: %s\n", why.c_str());
        return 1;
    }
    QApplication application(argc, argv);
    // The program lives in the tray: hiding the last window ends nothing.
    QApplication::setQuitOnLastWindowClosed(false);
    LinuxApp app;
    // Two copies on one settings file would both act on every combination.
    switch (app.ClaimSettingsFile()) {
        case InstanceChannel::Outcome::Runs:
            break;
        case InstanceChannel::Outcome::HandedOver:
            return 0;
        case InstanceChannel::Outcome::Refused:
            return 1;
    }
    if (!app.Start()) return 1;
    return QApplication::exec();
}
