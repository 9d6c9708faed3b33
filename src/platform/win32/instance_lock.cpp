#include "instance_lock.h"

#include <cstdint>
#include <vector>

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

// The user of a process's token, as the bytes of its TOKEN_USER; empty when it cannot be read.
std::vector<BYTE> UserOfToken(HANDLE process) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> user(size);
    if (size == 0 || !GetTokenInformation(token, TokenUser, user.data(), size, &size)) user.clear();
    CloseHandle(token);
    return user;
}

bool SameUser(HANDLE process) {
    const std::vector<BYTE> theirs = UserOfToken(process);
    const std::vector<BYTE> ours = UserOfToken(GetCurrentProcess());
    if (theirs.empty() || ours.empty()) return false;
    return EqualSid(reinterpret_cast<const TOKEN_USER*>(theirs.data())->User.Sid,
                    reinterpret_cast<const TOKEN_USER*>(ours.data())->User.Sid) != FALSE;
}

// True when `window` belongs to another process of this user in this session. Any program on
// the desktop can send WM_COPYDATA; a second copy names its own window in wParam.
bool WindowOfThisUsersOtherProcess(HWND window) {
    DWORD pid = 0;
    if (window == nullptr || GetWindowThreadProcessId(window, &pid) == 0 || pid == 0) return false;
    // Our own windows are no second copy's.
    if (pid == GetCurrentProcessId()) return false;
    DWORD theirSession = 0;
    DWORD ourSession = 0;
    if (!ProcessIdToSessionId(pid, &theirSession) ||
        !ProcessIdToSessionId(GetCurrentProcessId(), &ourSession) || theirSession != ourSession) {
        return false;
    }
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (process == nullptr) return false;
    const bool same = SameUser(process);
    CloseHandle(process);
    return same;
}

// Sends the request to every tray window of another process, naming `sender` as the window of
// this one; true when one took it.
bool AskTrayWindows(const wchar_t* trayClass, HWND sender,
                    const std::vector<std::uint8_t>& request) {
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
        const LRESULT sent = SendMessageTimeoutW(
            window, WM_COPYDATA, reinterpret_cast<WPARAM>(sender), reinterpret_cast<LPARAM>(&data),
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

bool CopyHoldsLock(const std::u16string& comparablePath) {
    const std::wstring name =
        L"Local\\" + Wide(rinkabo::InstanceKey(comparablePath, rinkabo::PathRules::Windows));
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, name.c_str());
    if (mutex != nullptr) {
        CloseHandle(mutex);
        return true;
    }
    // There, but another user's or integrity level's: that copy has the file.
    return GetLastError() == ERROR_ACCESS_DENIED;
}

bool SendToRunningCopy(const wchar_t* trayClass, const std::vector<std::uint8_t>& request,
                       DWORD timeoutMs, const std::function<bool()>& stillStarting) {
    // The window by which the running copy knows who asks; it receives nothing.
    HWND sender = CreateWindowExW(0, L"STATIC", nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    bool taken = false;
    for (;;) {
        taken = AskTrayWindows(trayClass, sender, request);
        if (taken || GetTickCount64() >= deadline) break;
        if (stillStarting && !stillStarting()) break;
        Sleep(kRetryMs);
    }
    if (sender != nullptr) DestroyWindow(sender);
    return taken;
}

bool HandOverToRunningCopy(const wchar_t* trayClass, const std::u16string& comparablePath,
                           const std::vector<std::u16string>& files, DWORD timeoutMs) {
    return SendToRunningCopy(
        trayClass, rinkabo::EditorRequestBytes(comparablePath, rinkabo::PathRules::Windows, files),
        timeoutMs);
}

std::optional<rinkabo::InstanceRequest> InstanceRequestFrom(HWND sender, const COPYDATASTRUCT* data,
                                                            const std::u16string& comparablePath) {
    if (data == nullptr || data->dwData != rinkabo::kEditorRequestTag) return std::nullopt;
    if (!WindowOfThisUsersOtherProcess(sender)) return std::nullopt;
    return rinkabo::ParseInstanceRequest(static_cast<const std::uint8_t*>(data->lpData),
                                         data->cbData, comparablePath, rinkabo::PathRules::Windows);
}
