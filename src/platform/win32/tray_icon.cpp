#include "tray_icon.h"

#include <shellapi.h>

#include <cstring>

namespace {

// The first-version record: the 64-byte tip and nothing after it. Its size follows the
// platform's handle width (88 bytes with 32-bit handles, 104 with 64-bit ones).
constexpr DWORD kRecordSize = NOTIFYICONDATAA_V1_SIZE;
static_assert(sizeof(NOTIFYICONDATAA{}.szTip) >= rinkabo::kTipFieldSize);

NOTIFYICONDATAA Blank(HWND window) {
    NOTIFYICONDATAA record;
    std::memset(&record, 0, sizeof record);
    record.cbSize = kRecordSize;
    record.hWnd = window;
    record.uID = 0;
    return record;
}

}  // namespace

NOTIFYICONDATAA TrayIcon::Record(const rinkabo::TipField& tip) const {
    NOTIFYICONDATAA record = Blank(window_);
    record.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    record.uCallbackMessage = kCallbackMessage;
    record.hIcon = icon_;
    std::memcpy(record.szTip, tip.data(), tip.size());
    return record;
}

void TrayIcon::Add(const rinkabo::TipField& tip) {
    NOTIFYICONDATAA record = Record(tip);
    Shell_NotifyIconA(NIM_ADD, &record);
}

void TrayIcon::Modify(const rinkabo::TipField& tip) {
    NOTIFYICONDATAA record = Record(tip);
    Shell_NotifyIconA(NIM_MODIFY, &record);
}

void TrayIcon::Delete() {
    NOTIFYICONDATAA record = Blank(window_);
    Shell_NotifyIconA(NIM_DELETE, &record);
}
