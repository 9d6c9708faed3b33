/*
 * Starts the system directory's notepad.exe and finds its top-level window and the Edit child
 * inside it. Scenarios can then focus that text box and read back what arrived there. Focus, Text
 * and WaitForText all act on the two handles the constructor found.
 */
#include "notepad.h"

#include "check.h"
#include "input.h"
#include "wait.h"
#include "windows_query.h"

namespace e2e {

Notepad::Notepad() {
    wchar_t system_dir[MAX_PATH] = {};
    GetSystemDirectoryW(system_dir, MAX_PATH);
    process_ = ChildProcess::Launch(std::wstring(system_dir) + L"\\notepad.exe", L"", L"");
    window_ = WaitForTopLevel(process_.pid(), L"Notepad", nullptr, true, 5000);
    Require(window_ != nullptr, "notepad's window did not appear");
    // The Edit child may be created after the main window shows, so it is searched for again for
    // up to 2 s. The assignment inside the predicate leaves edit_ null if it never appears.
    WaitUntil([&] { return (edit_ = FindWindowExW(window_, nullptr, L"Edit", nullptr)); }, 2000);
    Require(edit_ != nullptr, "notepad has no text box");
}

void Notepad::Focus() {
    Require(FocusWindow(window_, edit_), "notepad did not take the keyboard focus");
}

std::wstring Notepad::Text() const {
    return TextOf(edit_);
}

void Notepad::WaitForText(const std::wstring& expected, const std::string& what) const {
    std::wstring text;
    // The predicate stores each text it reads, so after a timeout RequireText reports the last
    // text seen rather than making a fresh read.
    if (WaitUntil([&] { return (text = Text()) == expected; }, 2000)) return;
    RequireText(text, expected, what);
}

}  // namespace e2e
