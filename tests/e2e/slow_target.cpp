/*
 * Starts the slow target executable from the driver's own directory, with the delay as its
 * argument. It waits up to 5 s for the window and finds the text box by the shared control ID.
 * Focus, Text and WaitForText all act on that text box.
 */
#include "slow_target.h"

#include "check.h"
#include "input.h"
#include "slow_target_window.h"
#include "wait.h"
#include "windows_query.h"

namespace e2e {

SlowTarget::SlowTarget(DWORD delay_ms) {
    wchar_t driver[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, driver, MAX_PATH);
    std::wstring path = driver;
    // If no separator is found, npos + 1 wraps to 0 and the bare file name is used.
    path = path.substr(0, path.find_last_of(L"\\/") + 1) + kSlowTargetExe;
    process_ = ChildProcess::Launch(path, std::to_wstring(delay_ms), L"");
    window_ = WaitForTopLevel(process_.pid(), kSlowTargetClass, nullptr, true, 5000);
    Require(window_ != nullptr, "the slow target's window did not appear");
    edit_ = GetDlgItem(window_, kSlowTargetEditId);
    Require(edit_ != nullptr, "the slow target has no text box");
}

void SlowTarget::Focus() {
    Require(FocusWindow(window_, edit_), "the slow target did not take the keyboard focus");
}

std::wstring SlowTarget::Text() const {
    return TextOf(edit_);
}

void SlowTarget::WaitForText(const std::wstring& expected, const std::string& what) const {
    std::wstring text;
    // Waits up to 3000 ms; on timeout, RequireText reports the last text that was read.
    if (WaitUntil([&] { return (text = Text()) == expected; }, 3000)) return;
    RequireText(text, expected, what);
}

}  // namespace e2e
