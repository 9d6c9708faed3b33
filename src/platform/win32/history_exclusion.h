#pragma once

#include <windows.h>

// With the clipboard open and this program its owner: adds the registered formats that ask the
// system's clipboard history and cloud clipboard, and the clipboard monitors that honour them,
// to leave the content alone.
void AddClipboardHistoryExclusion();
// Only the marker for clipboard monitors (which the system's history also honours).
void AddMonitorExclusion();
