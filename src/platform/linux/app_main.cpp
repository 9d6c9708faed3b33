#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "compositor_frames.h"
#include "display_check.h"
#include "exit_signals.h"
#include "linux_app.h"

// The program as the small `rinkabo` executable starts it (launcher/main.cpp), which answers
// the command-line actions itself without loading this library and Qt.
extern "C" __attribute__((visibility("default"))) int RinkaboAppMain(int argc, char* argv[]) {
    // A Wayland session without XWayland: the windows go on Qt's Wayland platform, unless the
    // user chose a platform.
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display == nullptr || *display == '\0') && wayland != nullptr && *wayland != '\0') {
        setenv("QT_QPA_PLATFORM", "wayland", 0);
    }
    // Qt's Wayland platform loads its EGL client-buffer integration, and with it the graphics
    // driver (Mesa and LLVM, some 50 MB resident), only to learn whether it may draw window
    // frames itself; the program draws with the raster engine alone. Where the compositor
    // draws the frames, Qt's are never shown, so they are said off and nothing is loaded. Set
    // for this process only: the program starts no other program, and a user's own choice
    // stays.
    if (wayland != nullptr && *wayland != '\0' && CompositorDrawsWindowFrames()) {
        setenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1", 0);
    }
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
    // Set before the keys are lent or held: a kill from then on still gives them back.
    const ExitSignals exitSignals([&app] { app.Exit(); });
    if (!app.Start()) return 1;
    return QApplication::exec();
}
