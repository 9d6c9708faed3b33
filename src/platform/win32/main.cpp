#include <windows.h>

#include <commctrl.h>

#include "tray_app.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    // Static: the program's records live from start to exit.
    static TrayApp app(instance);
    return app.Run();
}
