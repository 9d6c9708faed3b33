#include "history_exclusion.h"

#include <cstring>

namespace {

void SetDword(const wchar_t* formatName, DWORD value) {
    const UINT format = RegisterClipboardFormatW(formatName);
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
    SetDword(L"ExcludeClipboardContentFromMonitorProcessing", 0);
}

void AddClipboardHistoryExclusion() {
    AddMonitorExclusion();
    SetDword(L"CanIncludeInClipboardHistory", 0);
    SetDword(L"CanUploadToCloudClipboard", 0);
}
