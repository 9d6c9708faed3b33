/*
 * Marks clipboard content as excluded from monitors, the history and the cloud clipboard by
 * putting registered formats holding a zero DWORD.
 */
#include "history_exclusion.h"

#include "clipboard_data.h"

namespace {

void SetDword(UINT format, DWORD value) {
    // A format of zero means registration failed, so nothing is put.
    if (format != 0) PutClipboardData(format, &value, sizeof value);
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
    // In these two formats a zero value says the content may not go into the history or be
    // uploaded.
    static const UINT history = RegisterClipboardFormatW(L"CanIncludeInClipboardHistory");
    static const UINT cloud = RegisterClipboardFormatW(L"CanUploadToCloudClipboard");
    SetDword(history, 0);
    SetDword(cloud, 0);
}
