#include "instance_lock.h"

#include <cstdint>
#include <vector>

#include "tray/single_instance.h"
#include "wide_text.h"

namespace {

constexpr DWORD kRetryMs = 100;
constexpr UINT kAnswerTimeoutMs = 2000;

std::wstring LongFolder(const std::wstring& folder) {
    const DWORD size = GetLongPathNameW(folder.c_str(), nullptr, 0);
    if (size == 0) return folder;
    std::wstring longForm(size, L'\0');
    const DWORD length = GetLongPathNameW(folder.c_str(), longForm.data(), size);
    if (length == 0 || length >= size) return folder;
    longForm.resize(length);
    return longForm;
}

// Sends the request to every tray window of another process; true when one took it.
bool AskTrayWindows(const wchar_t* trayClass, const std::vector<std::uint8_t>& request) {
    HWND window = nullptr;
    while ((window = FindWindowExW(nullptr, window, trayClass, nullptr)) != nullptr) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        if (pid == GetCurrentProcessId()) continue;
        // The copy that answers may then bring its editor to the front.
        AllowSetForegroundWindow(pid);
        COPYDATASTRUCT data{};
        data.dwData = rinkabo::kEditorRequestTag;
        data.cbData = static_cast<DWORD>(request.size());
        data.lpData = const_cast<std::uint8_t*>(request.data());
        DWORD_PTR answer = FALSE;
        const LRESULT sent =
            SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                SMTO_ABORTIFHUNG | SMTO_BLOCK, kAnswerTimeoutMs, &answer);
        if (sent != 0 && answer == TRUE) return true;
    }
    return false;
}

}  // namespace

std::u16string ComparableSettingsPath(const std::u16string& settingsPath) {
    std::wstring path = Wide(settingsPath);
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash != std::wstring::npos) {
        path = LongFolder(path.substr(0, slash)) + path.substr(slash);
    }
    if (!path.empty()) CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
    return Utf16(path);
}

InstanceLock::~InstanceLock() {
    if (mutex_ != nullptr) CloseHandle(mutex_);
}

bool InstanceLock::Acquire(const std::u16string& comparablePath) {
    const std::wstring name =
        L"Local\\" + Wide(rinkabo::InstanceKey(comparablePath, rinkabo::PathRules::Windows));
    mutex_ = CreateMutexW(nullptr, FALSE, name.c_str());
    const DWORD error = GetLastError();
    if (mutex_ != nullptr && error == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex_);
        mutex_ = nullptr;
        return false;
    }
    // Made by a copy of another user or integrity level: that copy has the file.
    return !(mutex_ == nullptr && error == ERROR_ACCESS_DENIED);
}

bool HandOverToRunningCopy(const wchar_t* trayClass, const std::u16string& comparablePath,
                           const std::vector<std::u16string>& files, DWORD timeoutMs) {
    const std::vector<std::uint8_t> request =
        rinkabo::EditorRequestBytes(comparablePath, rinkabo::PathRules::Windows, files);
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        if (AskTrayWindows(trayClass, request)) return true;
        if (GetTickCount64() >= deadline) return false;
        Sleep(kRetryMs);
    }
}

std::optional<std::vector<std::u16string>> EditorRequestFiles(
    const COPYDATASTRUCT* data, const std::u16string& comparablePath) {
    if (data == nullptr || data->dwData != rinkabo::kEditorRequestTag) return std::nullopt;
    return rinkabo::ParseEditorRequest(static_cast<const std::uint8_t*>(data->lpData), data->cbData,
                                       comparablePath, rinkabo::PathRules::Windows);
}
