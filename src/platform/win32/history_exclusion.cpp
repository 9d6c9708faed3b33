#include "history_exclusion.h"

#include <cstring>

namespace {

void SetDword(UINT format, DWORD value) {
    if (format == 0) return;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof value);
    void* target = memory != nullptr ? GlobalLock(memory) : nullptr;
    if (target == nullptr) {
        if (memory != nullptr) GlobalFree(memory);
        return;
    }
    std::memcpy(target, &value, sizeof value);
    GlobalUnlock(memory);
    if (SetClipboardData(format, memory) == nullptr) GlobalFree(memory);
}

}  // namespace

void AddMonitorExclusion() {
    // Its data is not looked at; its presence is the request.
    static const UINT format =
        RegisterClipboardFormatW(L"ExcludeClipboardContentFromMonitorProcessing");
    SetDword(format, 0);
}

void AddClipboardHistoryExclusion() {
    AddMonitorExclusion();
    static const UINT history = RegisterClipboardFormatW(L"CanIncludeInClipboardHistory");
    static const UINT cloud = RegisterClipboardFormatW(L"CanUploadToCloudClipboard");
    SetDword(history, 0);
    SetDword(cloud, 0);
}
