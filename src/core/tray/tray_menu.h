#pragma once

#include <array>

namespace rinkabo {

inline constexpr std::array<const char16_t*, 3> kTrayMenuItems = {u"編集", u"キー設定", u"終了"};
inline constexpr int kMenuEdit = 0;
inline constexpr int kMenuKeySettings = 1;
inline constexpr int kMenuExit = 2;

inline constexpr int kMouseLeftDown = 513;   // WM_LBUTTONDOWN
inline constexpr int kMouseRightDown = 516;  // WM_RBUTTONDOWN

// What the tray's mouse messages and menu commands act on.
class WindowServices {
  public:
    virtual ~WindowServices() = default;
    virtual bool EditorVisible() = 0;
    virtual void ShowEditor() = 0;
    virtual void FocusEditorText() = 0;
    virtual void PopupMenu() = 0;
    // Returns when the dialog has been closed.
    virtual void ShowKeySettings() = 0;
    // Runs the shutdown and ends the program.
    virtual void Exit() = 0;
};

// The icon's mouse messages and the popup menu's commands.
class TrayController {
  public:
    explicit TrayController(WindowServices& windows) : windows_(windows) {}

    void OnMouseMessage(int message);
    void OnMenu(int index);
    // Shows the editor and focuses its text box, unless it is already visible.
    void OpenEditor();
    // The program was started again with the same settings file: the editor comes up in front
    // with the focus in its text box, also when it is shown already.
    void OnSecondStart();

  private:
    WindowServices& windows_;
};

}  // namespace rinkabo
