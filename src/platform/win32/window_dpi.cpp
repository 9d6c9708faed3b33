/*
 * Answers DPI questions for windows. It calls the per-DPI user32 functions where the running
 * system has them, looking each up once by name and keeping it in a function-local static. Where a
 * function is missing or fails, it uses the plain call, whose values are those of the system DPI,
 * and rescales them with RescaleDpi where the result must match the requested DPI. A DPI reading
 * of zero or less passes on to the next source: window, then system, then the screen's device
 * context, then the design DPI.
 */
#include "window_dpi.h"

#include "layout/dpi_scale.h"

namespace {

using GetDpiForSystemFn = UINT(WINAPI*)();
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
using SystemParametersInfoForDpiFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

// Each instantiation of the template keeps its own static module handle. A missing module or
// export gives a null pointer, which every caller tests before calling.
template <class Function>
Function User32Function(const char* name) {
    static HMODULE user32 = GetModuleHandleW(L"user32.dll");
    // The cast from FARPROC is how a looked-up function is called.
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(user32 != nullptr ? GetProcAddress(user32, name) : nullptr));
}

// The screen device context's vertical pixels per logical inch; a reading of zero or less counts
// as the design DPI.
int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : rinkabo::kDesignDpi;
}

}  // namespace

int SystemDpi() {
    static const auto getDpiForSystem = User32Function<GetDpiForSystemFn>("GetDpiForSystem");
    // A missing GetDpiForSystem gives 0 here, as does a zero answer, and both fall through to the
    // screen's device context.
    const int dpi = getDpiForSystem != nullptr ? static_cast<int>(getDpiForSystem()) : 0;
    return dpi > 0 ? dpi : ScreenDpi();
}

int WindowDpi(HWND window) {
    static const auto getDpiForWindow = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
    // A null window or a missing GetDpiForWindow gives 0, which falls through to the system DPI.
    const int dpi = getDpiForWindow != nullptr && window != nullptr
                        ? static_cast<int>(getDpiForWindow(window))
                        : 0;
    return dpi > 0 ? dpi : SystemDpi();
}

int SystemMetricForDpi(int index, int dpi) {
    static const auto forDpi = User32Function<GetSystemMetricsForDpiFn>("GetSystemMetricsForDpi");
    if (forDpi != nullptr) return forDpi(index, static_cast<UINT>(dpi));
    // The plain metric is for the system DPI, so it is rescaled: a 20-pixel metric read at 96 and
    // asked for at 144 becomes 30.
    return rinkabo::RescaleDpi(GetSystemMetrics(index), SystemDpi(), dpi);
}

bool NonClientMetricsForDpi(NONCLIENTMETRICSW& metrics, int dpi) {
    static const auto forDpi =
        User32Function<SystemParametersInfoForDpiFn>("SystemParametersInfoForDpi");
    // The struct is zeroed and cbSize set before either call, because the system checks cbSize
    // against the struct it fills.
    metrics = NONCLIENTMETRICSW{};
    metrics.cbSize = sizeof metrics;
    if (forDpi != nullptr &&
        forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, static_cast<UINT>(dpi))) {
        return true;
    }
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return false;
    // Without the call for a DPI, the metrics are those of the system DPI.
    const int system = SystemDpi();
    // In this fallback only the message font height is rescaled; the other fields keep the system
    // DPI's values.
    metrics.lfMessageFont.lfHeight =
        rinkabo::RescaleDpi(metrics.lfMessageFont.lfHeight, system, dpi);
    return true;
}

void AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, int dpi) {
    static const auto forDpi =
        User32Function<AdjustWindowRectExForDpiFn>("AdjustWindowRectExForDpi");
    // A failed per-DPI call also falls back to the plain call, which computes the frame for the
    // system DPI.
    if (forDpi == nullptr || !forDpi(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi))) {
        AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    }
}

void SetClientSize(HWND window, SIZE client) {
    RECT now{};
    GetClientRect(window, &now);
    // When the client area already has the size, the function returns without calling
    // SetWindowPos.
    if (now.right == client.cx && now.bottom == client.cy) return;
    RECT frame{};
    GetWindowRect(window, &frame);
    // The new outer size is the frame plus the client difference. For example, a 300x200 frame
    // around a 284x161 client, asked for 300x180, becomes 316x219.
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left + client.cx - now.right,
                 frame.bottom - frame.top + client.cy - now.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
