// Dropping files onto a window of another process as the shell does: a WM_DROPFILES posted to
// the window, whose HDROP (a DROPFILES block in global memory) belongs to the window's process.
// Global memory handles do not cross processes (a WM_DROPFILES posted from the driver reaches
// the window with a handle it cannot read), so the driver hooks the window's thread with
// rinkabo_e2e_drop_hook.dll, which builds the block and posts the message there.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

namespace e2e {

constexpr wchar_t kDropHookDll[] = L"rinkabo_e2e_drop_hook.dll";
constexpr char kDropHookProc[] = "DropFilesHook";
// Sent to the window that takes the drop.
constexpr wchar_t kDropFilesRequest[] = L"RinkaboE2EDropFilesRequest";
// Shared memory: the drop point (two ints, client coordinates), then the full paths, each
// followed by a 0, and a final 0.
constexpr wchar_t kDropFilesMapping[] = L"Local\\RinkaboE2EDropFiles";
constexpr size_t kDropFilesBytes = 65536;

struct DropRequest {
    int x;
    int y;
    wchar_t files[1];
};

// Drops `files` (full paths) onto `window` at client point (x, y).
void DropFiles(HWND window, const std::vector<std::wstring>& files, int x, int y);

}  // namespace e2e
