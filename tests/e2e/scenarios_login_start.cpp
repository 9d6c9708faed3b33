// "ログイン時に起動": the value "Rinkabo" under HKCU\...\Run, read and written by the dialog.
#include <windows.h>

#include <optional>
#include <string>

#include "check.h"
#include "rinkabo_app.h"
#include "rinkabo_ids.h"
#include "scenario.h"
#include "wait.h"
#include "windows_query.h"

namespace e2e {
namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kValueName[] = L"Rinkabo";

// Yields no value when the entry is absent, is not a REG_SZ, or does not fit the 2048-character
// buffer.
std::optional<std::wstring> RunValue() {
    wchar_t text[2048] = {};
    DWORD bytes = sizeof text;
    if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, kValueName, RRF_RT_REG_SZ, nullptr, text,
                     &bytes) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::wstring(text);
}

void SetRunValue(const std::wstring& value) {
    const LSTATUS status =
        RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, kValueName, REG_SZ, value.c_str(),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    Require(status == ERROR_SUCCESS, "cannot set the Run value");
}

void DeleteRunValue() {
    // The result is ignored: an entry that is already absent leaves the state the scenarios want.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, kValueName);
}

// Expected form of the Run entry: the executable's full path in double quotes, limited to MAX_PATH
// characters.
std::wstring QuotedFullPath(const std::wstring& path) {
    wchar_t full[MAX_PATH] = {};
    GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
    return L"\"" + std::wstring(full) + L"\"";
}

std::string Shown(const std::optional<std::wstring>& value) {
    return value ? "\"" + Utf8(*value) + "\"" : "no value";
}

// Opens "設定", checks what "ログイン時に起動" shows, clicks it when `toggle`, and presses OK.
void SettingsWithLoginStart(const RinkaboApp& app, bool shown_checked, bool toggle) {
    HWND dialog = app.OpenSettingsDialog();
    HWND box = ControlOf(dialog, ids::kLoginStartBox);
    RequireText(TextOf(box), L"ログイン時に起動", "caption of the login start box");
    Require(IsChecked(box) == shown_checked, std::string("\"ログイン時に起動\" should be ") +
                                                 (shown_checked ? "checked" : "unchecked") +
                                                 " with " + Shown(RunValue()));
    if (toggle) ClickButton(box);
    PostClickButton(ControlOf(dialog, ids::kOkButton));
    Require(WaitUntil([&] { return !IsWindow(dialog); }, 3000), "OK did not close the dialog");
}

}  // namespace

void LoginStartWritesTheQuotedPathAndUntickRemovesIt(const ScenarioContext& context) {
    // With no entry at the start, the box must first show unchecked.
    DeleteRunValue();
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    SettingsWithLoginStart(app, false, true);
    const std::wstring expected = QuotedFullPath(app.exe_path());
    Require(RunValue() == expected,
            "Run value " + Shown(RunValue()) + ", expected " + Shown(expected));
    // The written entry now shows the box checked; clicking it again removes the entry.
    SettingsWithLoginStart(app, true, true);
    Require(!RunValue(), "unticking left the Run value " + Shown(RunValue()));
}

void LoginStartAnotherCopysValueShowsUntickedAndStays(const ScenarioContext& context) {
    // An entry naming another path stands for another copy of the program and must show unchecked.
    const std::wstring other = L"\"C:\\elsewhere\\rinkabo.exe\"";
    SetRunValue(other);
    RinkaboApp app(context.rinkabo_exe, context.name);
    app.Start();
    // OK alone: unticked, and another copy's value is not this program's to remove.
    SettingsWithLoginStart(app, false, false);
    Require(RunValue() == other, "another copy's value became " + Shown(RunValue()));
    // Ticking writes this copy's path over it.
    SettingsWithLoginStart(app, false, true);
    const std::wstring expected = QuotedFullPath(app.exe_path());
    Require(RunValue() == expected,
            "Run value " + Shown(RunValue()) + ", expected " + Shown(expected));
    // Removed so later scenarios start without an entry.
    DeleteRunValue();
}

}  // namespace e2e
