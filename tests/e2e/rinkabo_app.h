// One run of rinkabo.exe for one scenario: a copy of the exe in a fresh folder of its own (so
// rinkabo.ini is the scenario's own), started, found by its windows and tray icon, and ended
// when the object goes away, whatever happened in between.
#pragma once

#include <windows.h>

#include <string>

#include "process.h"
#include "settings_file.h"

namespace e2e {

class RinkaboApp {
  public:
    RinkaboApp(const std::wstring& exe, const std::wstring& folder_name);
    ~RinkaboApp();
    RinkaboApp(const RinkaboApp&) = delete;
    RinkaboApp& operator=(const RinkaboApp&) = delete;

    const std::wstring& folder() const { return folder_; }
    std::wstring exe_path() const { return folder_ + L"\\rinkabo.exe"; }
    std::wstring settings_path() const { return folder_ + L"\\rinkabo.ini"; }
    void WriteSettings(const Settings& settings) const;
    // Starts the program (with `arguments` on its command line) and waits for its hidden
    // windows and its tray icon.
    void Start(const std::wstring& arguments = L"");

    DWORD pid() const { return process_.pid(); }
    const ChildProcess& process() const { return process_; }
    HWND tray_window() const { return tray_window_; }
    HWND editor() const { return editor_; }
    HWND tray_icon() const { return tray_icon_; }
    HWND EditorControl(int id) const;
    HWND text_box() const;
    HWND list_box() const;
    bool EditorVisible() const { return IsWindowVisible(editor_) != FALSE; }

    // A left click on the tray icon; waits for the editor to show.
    void OpenEditorFromTray();
    // Shows the editor if hidden, puts `text` into its text box and presses "<<取込".
    void Import(const std::wstring& text);
    // Clicks a button of the editor whose handler returns at once (stepping, import).
    void ClickEditorButton(int id) const;

    // A right click on the tray icon, then the menu item at `index`.
    void ChooseTrayMenuItem(int index) const;
    // Opens "設定" through the tray menu and waits for it.
    HWND OpenSettingsDialog() const;

    // Leaves the program running when the object goes away (the demo).
    void Detach();

  private:
    void Shutdown();

    std::wstring folder_;
    ChildProcess process_;
    HWND tray_window_ = nullptr;
    HWND editor_ = nullptr;
    HWND tray_icon_ = nullptr;
    bool detached_ = false;
};

// A control of a dialog or window of another process; fails when it is missing.
HWND ControlOf(HWND window, int id);

}  // namespace e2e
