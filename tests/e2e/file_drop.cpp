/*
 * Drops files onto a window of another process by way of a hook that runs inside that process.
 * DropFiles loads the hook DLL from the driver's folder once, writes the drop point and the
 * zero-separated path list into a named shared mapping, hooks the window's thread with
 * WH_CALLWNDPROC and sends it the registered request message. Inside the window's thread, the hook
 * reads the mapping, posts WM_DROPFILES and sets x to -1 when the post succeeded. DropFiles reads
 * that mark once the send returns, and it unhooks and closes the mapping before its last three
 * checks.
 */
#include "file_drop.h"

#include <cstring>

#include "check.h"

namespace e2e {

void DropFiles(HWND window, const std::vector<std::wstring>& files, int x, int y) {
    // Static, so the DLL is loaded once per driver run and stays loaded; if loading fails, the
    // null result is kept and every later call stops at the check below.
    static HMODULE hook_dll = [] {
        wchar_t driver[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, driver, MAX_PATH);
        std::wstring path = driver;
        // When the path has no separator, find_last_of gives npos, npos + 1 wraps to 0, and the
        // result is the bare DLL name.
        path = path.substr(0, path.find_last_of(L"\\/") + 1) + kDropHookDll;
        return LoadLibraryW(path.c_str());
    }();
    Require(hook_dll != nullptr, "cannot load rinkabo_e2e_drop_hook.dll beside the driver");
    const auto hook_proc = reinterpret_cast<HOOKPROC>(
        reinterpret_cast<void*>(GetProcAddress(hook_dll, kDropHookProc)));
    Require(hook_proc != nullptr, "rinkabo_e2e_drop_hook.dll has no DropFilesHook");

    std::wstring names;
    // Each path is followed by one zero and the list by one more: {"C:\a", "C:\b"} becomes
    // "C:\a\0C:\b\0\0". An empty path would end the list at that point, because the hook stops at
    // the first empty name.
    for (const std::wstring& file : files) names += file + L'\0';
    names += L'\0';
    Require(offsetof(DropRequest, files) + names.size() * sizeof(wchar_t) <= kDropFilesBytes,
            "too many files for one drop");
    // Backed by the paging file and named, so the hook opens the same memory with
    // OpenFileMappingW.
    HANDLE shared = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                       kDropFilesBytes, kDropFilesMapping);
    Require(shared != nullptr, "cannot make the shared memory for the drop");
    auto* request = static_cast<DropRequest*>(MapViewOfFile(shared, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    if (request == nullptr) CloseHandle(shared);
    Require(request != nullptr, "cannot map the shared memory for the drop");
    request->x = x;
    request->y = y;
    std::memcpy(request->files, names.data(), names.size() * sizeof(wchar_t));

    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    // Giving the DLL's module lets the system load it into the window's process, where the hook
    // must run to own the global memory.
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, hook_proc, hook_dll, thread);
    DWORD_PTR ignored = 0;
    bool answered = false;
    if (hook != nullptr) {
        // Waits at most 2 s, and gives up early if the window's thread is hung; a zero return
        // means no answer.
        answered = SendMessageTimeoutW(window, RegisterWindowMessageW(kDropFilesRequest), 0, 0,
                                       SMTO_ABORTIFHUNG, 2000, &ignored) != 0;
        UnhookWindowsHookEx(hook);
    }
    // The hook runs inside the sent message, before the window's procedure: once the message is
    // answered, the hook has marked the request as done or not.
    const bool dropped = request->x == -1;
    UnmapViewOfFile(request);
    CloseHandle(shared);
    Require(hook != nullptr, "cannot hook the thread of the drop's window");
    Require(answered, "the drop's window did not answer");
    Require(dropped, "the hook in the drop's window did not post WM_DROPFILES");
}

}  // namespace e2e
