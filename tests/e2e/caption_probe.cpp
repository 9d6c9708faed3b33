/*
 * Measures a control's caption from the driver by running code inside the control's own process.
 * It loads the hook DLL from the driver's directory, creates the named shared memory the hook
 * writes into, hooks the control's thread with WH_CALLWNDPROC, sends the registered request, and
 * reads the record back. The mapping must exist and be zeroed before the request is sent, because
 * the hook only opens it and a leftover answered flag would pass the check.
 */
#include "caption_probe.h"

#include <string>

#include "caption_channel.h"
#include "check.h"

namespace e2e {

CaptionExtent MeasureCaption(HWND control) {
    // Loaded once per driver process. find_last_of + 1 keeps the trailing separator, and when
    // there is no separator npos + 1 wraps to 0, leaving the bare DLL name.
    static HMODULE hook_dll = [] {
        wchar_t driver[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, driver, MAX_PATH);
        std::wstring path = driver;
        path = path.substr(0, path.find_last_of(L"\\/") + 1) + kCaptionHookDll;
        return LoadLibraryW(path.c_str());
    }();
    Require(hook_dll != nullptr, "cannot load rinkabo_e2e_caption_hook.dll beside the driver");
    const auto hook_proc = reinterpret_cast<HOOKPROC>(
        reinterpret_cast<void*>(GetProcAddress(hook_dll, kCaptionHookProc)));
    Require(hook_proc != nullptr, "rinkabo_e2e_caption_hook.dll has no CaptionExtentHook");

    HANDLE shared = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                       sizeof(CaptionRecord), kCaptionMapping);
    Require(shared != nullptr, "cannot make the shared memory for the caption's extent");
    auto* view = static_cast<CaptionRecord*>(MapViewOfFile(shared, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    // The handle is closed before Require because Require throws.
    if (view == nullptr) CloseHandle(shared);
    Require(view != nullptr, "cannot map the shared memory for the caption's extent");
    *view = CaptionRecord{};

    const DWORD thread = GetWindowThreadProcessId(control, nullptr);
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, hook_proc, hook_dll, thread);
    bool answered = false;
    if (hook != nullptr) {
        DWORD_PTR ignored = 0;
        // SendMessageTimeoutW returns only once the control's thread has handled the message, so
        // the hook has already written the record. A hung thread or the 2000 ms limit gives 0.
        answered = SendMessageTimeoutW(control, RegisterWindowMessageW(kCaptionRequest), 0, 0,
                                       SMTO_ABORTIFHUNG, 2000, &ignored) != 0;
        UnhookWindowsHookEx(hook);
    }
    // The record is copied and every handle released before any Require, so a failed check leaves
    // no mapping or hook behind.
    const CaptionRecord record = *view;
    UnmapViewOfFile(view);
    CloseHandle(shared);
    Require(hook != nullptr, "cannot hook the thread of a control");
    Require(answered && record.answered == 1, "a control did not answer the caption request");
    Require(record.font_found == 1, "a control has no font of its own (WM_GETFONT gave none)");
    return {record.text_width, record.text_height, record.font_height};
}

}  // namespace e2e
