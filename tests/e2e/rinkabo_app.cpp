/*
 * Gives each scenario its own copy of rinkabo.exe in the temp folder's rinkabo-e2e\<folder_name>.
 * That folder is wiped and recreated at construction and removed at destruction unless Detach was
 * called. WriteSettings must come before Start, and Start before any window or control accessor,
 * because Start records the tray window, the editor and the new tray icon that later actions use.
 * Tray-menu actions check the menu's captions before choosing an item by position. Shutdown asks
 * the program to exit through its tray window and kills it only if that fails.
 */
#include "rinkabo_app.h"

#include <iterator>
#include <vector>

#include "check.h"
#include "rinkabo_ids.h"
#include "tray.h"
#include "wait.h"
#include "windows_query.h"

namespace e2e {
namespace {

constexpr DWORD kStartTimeoutMs = 5000;
constexpr DWORD kWindowTimeoutMs = 2000;

std::wstring TempFolder() {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    // GetTempPathW returns a path ending in a backslash, so the folder name is appended directly.
    return std::wstring(temp) + L"rinkabo-e2e";
}

void RemoveFolder(const std::wstring& folder) {
    WIN32_FIND_DATAW entry{};
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            // These two entries name the folder itself and its parent; following them would
            // recurse without end.
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveFolder(path);  // a scenario may put a folder where rinkabo.ini belongs
                continue;
            }
            // The exe of a process that just ended may stay locked for a moment.
            WaitUntil([&] { return DeleteFileW(path.c_str()) || !FileExists(path); }, 1000);
        } while (FindNextFileW(search, &entry));
        FindClose(search);
    }
    // RemoveDirectoryW only removes an empty folder, which is why the entries are deleted first.
    RemoveDirectoryW(folder.c_str());
}

}  // namespace

HWND ControlOf(HWND window, int id) {
    HWND control = GetDlgItem(window, id);
    Require(control != nullptr, "window has no control with id " + std::to_string(id));
    return control;
}

RinkaboApp::RinkaboApp(const std::wstring& exe, const std::wstring& folder_name) {
    const std::wstring root = TempFolder();
    // The shared root may already exist from another scenario, so the result is not checked.
    CreateDirectoryW(root.c_str(), nullptr);
    folder_ = root + L"\\" + folder_name;
    // Clears what an earlier run under the same folder name left behind, including an old
    // rinkabo.ini.
    RemoveFolder(folder_);
    Require(CreateDirectoryW(folder_.c_str(), nullptr) != FALSE,
            "cannot create the folder " + Utf8(folder_));
    // FALSE lets the copy overwrite an existing file.
    Require(CopyFileW(exe.c_str(), (folder_ + L"\\rinkabo.exe").c_str(), FALSE) != FALSE,
            "cannot copy " + Utf8(exe));
}

RinkaboApp::~RinkaboApp() {
    // A detached app keeps both its running process and its folder.
    if (detached_) return;
    Shutdown();
    RemoveFolder(folder_);
}

void RinkaboApp::WriteSettings(const Settings& settings) const {
    WriteSettingsFile(settings_path(), settings);
}

void RinkaboApp::Start(const std::wstring& arguments) {
    // The tray icons are listed before the launch so WaitForNewTrayIcon can tell which icon the
    // new process added.
    const std::vector<HWND> icons_before = TrayIcons();
    process_ = ChildProcess::Launch(exe_path(), arguments, folder_);
    // Both windows are looked up without requiring visibility, since the program starts with them
    // hidden.
    tray_window_ = WaitForTopLevel(pid(), ids::kTrayClass, nullptr, false, kStartTimeoutMs);
    Require(tray_window_ != nullptr, "no RinkaboTray window appeared after the start");
    editor_ = WaitForTopLevel(pid(), ids::kEditorClass, nullptr, false, kWindowTimeoutMs);
    Require(editor_ != nullptr, "no RinkaboEditor window was created at the start");
    tray_icon_ = WaitForNewTrayIcon(icons_before, kWindowTimeoutMs);
    Require(tray_icon_ != nullptr, "no tray icon appeared after the start");
}

HWND RinkaboApp::EditorControl(int id) const {
    return ControlOf(editor_, id);
}

HWND RinkaboApp::text_box() const {
    return EditorControl(ids::kText);
}

HWND RinkaboApp::list_box() const {
    return EditorControl(ids::kList);
}

void RinkaboApp::OpenEditorFromTray() {
    ClickTrayIcon(tray_icon_, false);
    Require(WaitUntil([&] { return EditorVisible(); }, kWindowTimeoutMs),
            "a left click on the tray icon did not show the editor");
}

void RinkaboApp::Import(const std::wstring& text) {
    // Opens the editor only when it is hidden, because a left click also serves as the check that
    // the editor shows.
    if (!EditorVisible()) OpenEditorFromTray();
    SetTextOf(text_box(), text);
    ClickEditorButton(ids::kImport);
}

void RinkaboApp::ClickEditorButton(int id) const {
    ClickButton(EditorControl(id));
}

void RinkaboApp::ChooseTrayMenuItem(int index) const {
    ClickTrayIcon(tray_icon_, true);
    HWND menu = WaitForPopupMenu(pid(), kWindowTimeoutMs);
    Require(menu != nullptr, "a right click on the tray icon showed no menu");
    // Items are chosen by position: make sure the positions hold the right commands.
    const std::vector<std::wstring> items = PopupMenuItems(menu);
    const std::vector<std::wstring> expected(std::begin(ids::kMenuCaptions),
                                             std::end(ids::kMenuCaptions));
    // On a mismatch, every caption shown is listed quoted, each followed by a space.
    if (items != expected) {
        std::wstring shown;
        for (const std::wstring& item : items) shown += L"\"" + item + L"\" ";
        Fail("the tray menu shows " + Utf8(shown) + "instead of \"編集\" \"キー設定\" \"終了\"");
    }
    ChooseMenuItem(menu, index);
    // The menu window counts as closed once it is hidden, not destroyed.
    Require(WaitUntil([&] { return !IsWindowVisible(menu); }, kWindowTimeoutMs),
            "the tray menu did not close after choosing an item");
}

HWND RinkaboApp::OpenSettingsDialog() const {
    ChooseTrayMenuItem(ids::kMenuSettings);
    HWND dialog =
        WaitForTopLevel(pid(), ids::kDialogClass, ids::kSettingsCaption, true, kWindowTimeoutMs);
    Require(dialog != nullptr, "\"キー設定\" did not open the \"設定\" dialog");
    return dialog;
}

void RinkaboApp::Detach() {
    detached_ = true;
    process_.Detach();
}

void RinkaboApp::Shutdown() {
    // Covers both an app that was never started and one that has already ended.
    if (!process_.Running()) return;
    // The exit command removes the tray icon; a killed process would leave it behind.
    PostMessageW(tray_window_, WM_COMMAND, ids::kExitCommand, 0);
    // A process that does not exit within 2 s is killed.
    if (!process_.WaitForExit(2000)) process_.Terminate();
}

}  // namespace e2e
