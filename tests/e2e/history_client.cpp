/*
 * Starts the history helper from the driver's folder with no arguments. It waits up to 5 s for the
 * helper's window and keeps the list box handle, which Lines reads.
 */
#include "history_client.h"

#include "check.h"
#include "history_client_window.h"
#include "windows_query.h"

namespace e2e {

HistoryClient::HistoryClient() {
    wchar_t driver[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, driver, MAX_PATH);
    std::wstring path = driver;
    path = path.substr(0, path.find_last_of(L"\\/") + 1) + kHistoryClientExe;
    process_ = ChildProcess::Launch(path, L"", L"");
    HWND window = WaitForTopLevel(process_.pid(), kHistoryClientClass, nullptr, true, 5000);
    Require(window != nullptr, "the history client's window did not appear");
    list_ = GetDlgItem(window, kHistoryClientListId);
    Require(list_ != nullptr, "the history client has no list");
}

std::vector<std::wstring> HistoryClient::Lines() const {
    return ListItems(list_);
}

}  // namespace e2e
