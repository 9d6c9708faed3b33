#pragma once

#include <windows.h>

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

// The DPI queries of Windows 10 (1607) and later, looked up at run time so that the program
// still starts where they are missing; there the system DPI stands for every window.

// The system DPI: that of the primary monitor when the program started (96 at 100 %).
int SystemDpi();

// The DPI of the monitor the window is on, as the program is per-monitor aware.
int WindowDpi(HWND window);

// GetSystemMetrics(index) as it is at `dpi`.
int SystemMetricForDpi(int index, int dpi);

// The system's metrics for window frames and fonts at `dpi`; false when they cannot be read.
bool NonClientMetricsForDpi(NONCLIENTMETRICSW& metrics, int dpi);

// AdjustWindowRectEx at `dpi`: the frame around a client rectangle.
void AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, int dpi);

// Makes the window's client area `client` by growing or shrinking its frame by the difference,
// keeping its top left corner: for when the frame the system draws differs from the one
// computed for the DPI (a WM_DPICHANGED sent while the window stays on its monitor).
void SetClientSize(HWND window, SIZE client);
