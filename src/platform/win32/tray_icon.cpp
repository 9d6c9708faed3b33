#include "tray_icon.h"

#include <shellapi.h>

#include <algorithm>
#include <cstring>

#include "window_dpi.h"

namespace {

// The first-version record: the 64-unit tip and nothing after it. The tip goes to the shell
// in UTF-16, so it reads the same whatever the system's ANSI code page.
constexpr DWORD kRecordSize = NOTIFYICONDATAW_V1_SIZE;
static_assert(sizeof(NOTIFYICONDATAW{}.szTip) / sizeof(wchar_t) >= rinkabo::kTipFieldSize);

NOTIFYICONDATAW Blank(HWND window) {
    NOTIFYICONDATAW record;
    std::memset(&record, 0, sizeof record);
    record.cbSize = kRecordSize;
    record.hWnd = window;
    record.uID = 0;
    return record;
}

}  // namespace

TrayIcon::~TrayIcon() {
    if (icon_ != nullptr) DestroyIcon(icon_);
}

void TrayIcon::LoadForDpi(int dpi) {
    const int width = SystemMetricForDpi(SM_CXSMICON, dpi);
    const int height = SystemMetricForDpi(SM_CYSMICON, dpi);
    HICON icon = nullptr;
    // Scaled down from the next larger image in the file rather than up from a smaller one.
    // Looked up at run time: the import library lacks it, the version 6 controls have it.
    using LoadIconWithScaleDownFn = HRESULT(WINAPI*)(HINSTANCE, PCWSTR, int, int, HICON*);
    static const auto scaleDown = reinterpret_cast<LoadIconWithScaleDownFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"comctl32.dll"), "LoadIconWithScaleDown")));
    if (scaleDown == nullptr ||
        FAILED(scaleDown(instance_, MAKEINTRESOURCEW(iconId_), width, height, &icon))) {
        icon = static_cast<HICON>(LoadImageW(instance_, MAKEINTRESOURCEW(iconId_), IMAGE_ICON,
                                             width, height, LR_DEFAULTCOLOR));
    }
    if (icon == nullptr) return;  // the one shown so far stays
    if (icon_ != nullptr) DestroyIcon(icon_);
    icon_ = icon;
}

NOTIFYICONDATAW TrayIcon::Record(const rinkabo::TipField& tip) const {
    NOTIFYICONDATAW record = Blank(window_);
    record.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    record.uCallbackMessage = kCallbackMessage;
    record.hIcon = icon_;
    std::copy(tip.begin(), tip.end(), record.szTip);
    return record;
}

void TrayIcon::Add(const rinkabo::TipField& tip) {
    NOTIFYICONDATAW record = Record(tip);
    Shell_NotifyIconW(NIM_ADD, &record);
}

void TrayIcon::Modify(const rinkabo::TipField& tip) {
    NOTIFYICONDATAW record = Record(tip);
    Shell_NotifyIconW(NIM_MODIFY, &record);
}

void TrayIcon::Delete() {
    NOTIFYICONDATAW record = Blank(window_);
    Shell_NotifyIconW(NIM_DELETE, &record);
}
