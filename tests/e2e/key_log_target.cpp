/*
 * Drives the key log helper. The constructor launches it with the quoted log path and an optional
 * --guarded, then finds its window and text box. Lines reads the log file that the helper keeps
 * appending to, and Presses and Releases split those lines by the "up " prefix.
 */
#include "key_log_target.h"

#include "check.h"
#include "input.h"
#include "key_log_target_window.h"
#include "wait.h"
#include "windows_query.h"

namespace e2e {

KeyLogTarget::KeyLogTarget(const std::wstring& log_path, bool guarded) : log_path_(log_path) {
    wchar_t driver[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, driver, MAX_PATH);
    std::wstring path = driver;
    path = path.substr(0, path.find_last_of(L"\\/") + 1) + kKeyLogTargetExe;
    process_ =
        ChildProcess::Launch(path, L"\"" + log_path + L"\"" + (guarded ? L" --guarded" : L""), L"");
    window_ = WaitForTopLevel(process_.pid(), kKeyLogTargetClass, nullptr, true, 5000);
    Require(window_ != nullptr, "the key log target's window did not appear");
    edit_ = GetDlgItem(window_, kKeyLogTargetEditId);
    Require(edit_ != nullptr, "the key log target has no text box");
}

void KeyLogTarget::Focus() {
    Require(FocusWindow(window_, edit_), "the key log target did not take the keyboard focus");
}

std::wstring KeyLogTarget::Text() const {
    return TextOf(edit_);
}

void KeyLogTarget::WaitForText(const std::wstring& expected, const std::string& what,
                               DWORD timeout_ms) const {
    std::wstring text;
    // The last text read is kept, so that on timeout RequireText reports what the box held.
    if (WaitUntil([&] { return (text = Text()) == expected; }, timeout_ms)) return;
    RequireText(text, expected, what);
}

std::vector<std::string> KeyLogTarget::Presses() const {
    std::vector<std::string> presses;
    for (const std::string& line : Lines()) {
        // rfind with position 0 tests for a prefix; any line without "up " counts as a press, such
        // as "ctrl+86".
        if (line.rfind("up ", 0) != 0) presses.push_back(line);
    }
    return presses;
}

std::vector<std::string> KeyLogTarget::Releases() const {
    std::vector<std::string> releases;
    for (const std::string& line : Lines()) {
        // Drops the "up " prefix: "up 120" becomes "120".
        if (line.rfind("up ", 0) == 0) releases.push_back(line.substr(3));
    }
    return releases;
}

std::vector<std::string> KeyLogTarget::Lines() const {
    std::vector<std::string> presses;
    // Write sharing is needed because the helper still holds the file open for appending. A log
    // that does not exist yet gives an empty list.
    HANDLE file = CreateFileW(log_path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return presses;
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    // Reads the whole file in chunks of 4 KB until a read returns no bytes.
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) {
        bytes.append(buffer, read);
    }
    CloseHandle(file);
    std::string line;
    // Only lines ended by a newline are kept, so a line that the helper is still writing is left
    // out until it is complete.
    for (char c : bytes) {
        if (c != '\n') {
            line += c;
        } else {
            presses.push_back(line);
            line.clear();
        }
    }
    return presses;
}

}  // namespace e2e
