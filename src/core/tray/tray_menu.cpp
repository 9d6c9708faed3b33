/*
 * Maps the tray icon's mouse messages and the popup menu's indices onto WindowServices calls;
 * other messages and indices are ignored.
 */
#include "tray/tray_menu.h"

namespace rinkabo {

void TrayController::OnMouseMessage(int message) {
    if (message == kMouseLeftDown) {
        OpenEditor();
    } else if (message == kMouseRightDown) {
        windows_.PopupMenu();
    }
}

void TrayController::OnMenu(int index) {
    switch (index) {
        case kMenuEdit:
            OpenEditor();
            break;
        case kMenuKeySettings:
            windows_.ShowKeySettings();
            break;
        case kMenuExit:
            windows_.Exit();
            break;
        default:
            break;
    }
}

void TrayController::OpenEditor() {
    // A visible editor is left as it is, so a click does not pull the focus; OnSecondStart shows
    // and focuses in either case.
    if (windows_.EditorVisible()) return;
    windows_.ShowEditor();
    windows_.FocusEditorText();
}

void TrayController::OnSecondStart() {
    windows_.ShowEditor();
    windows_.FocusEditorText();
}

}  // namespace rinkabo
