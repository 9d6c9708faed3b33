#include <windows.h>

#include <commctrl.h>

#include <optional>

#include "action_client.h"
#include "tray_app.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // --action, --help, --version: handed over or answered before any window exists.
    if (const std::optional<int> status = RunCommandLineClient(TrayApp::kClassName)) {
        return *status;
    }
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // Static: the program's records live from start to exit.
    static TrayApp app(instance);
    return app.Run();
}
