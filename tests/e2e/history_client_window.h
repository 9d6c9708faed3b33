// What the driver and rinkabo_e2e_history_client.exe share: its window and the list of what it
// saw, one line per clipboard change that held text: "T:" and the text it recorded, or "X:" and
// three digits when it left the change alone, for the formats
// ExcludeClipboardContentFromMonitorProcessing, CanIncludeInClipboardHistory and
// CanUploadToCloudClipboard: 0 absent, 1 present with the DWORD 0, 2 present with other data.
#pragma once

namespace e2e {

inline constexpr wchar_t kHistoryClientClass[] = L"RinkaboE2eHistoryClient";
inline constexpr int kHistoryClientListId = 100;
inline constexpr wchar_t kHistoryClientExe[] = L"rinkabo_e2e_history_client.exe";

}  // namespace e2e
