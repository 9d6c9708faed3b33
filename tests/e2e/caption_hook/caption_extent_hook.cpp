// rinkabo_e2e_caption_hook.dll: measures a control's caption in the control's own font. Font
// handles do not work across processes under Wine, so the driver hooks the control's thread
// with this DLL, which Wine then loads into that process: on the driver's request, sent to the
// control, the hook measures there and leaves the figures in shared memory that the driver made.
#include <windows.h>

#include <string>

#include "caption_channel.h"

namespace {

e2e::CaptionRecord Measure(HWND control) {
    e2e::CaptionRecord record{1, 0, 0, 0, 0};
    auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    LOGFONTW logical{};
    if (font == nullptr || GetObjectW(font, sizeof logical, &logical) == 0) return record;
    record.font_found = 1;
    record.font_height = logical.lfHeight;
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    record.text_width = text.empty() ? 0 : extent.cx;
    record.text_height = metrics.tmHeight;
    return record;
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    CaptionExtentHook(int code, WPARAM wParam, LPARAM lParam) {
    static const UINT request = RegisterWindowMessageW(e2e::kCaptionRequest);
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call != nullptr && request != 0 && call->message == request) {
        const e2e::CaptionRecord record = Measure(call->hwnd);
        HANDLE shared = OpenFileMappingW(FILE_MAP_WRITE, FALSE, e2e::kCaptionMapping);
        if (shared != nullptr) {
            void* view = MapViewOfFile(shared, FILE_MAP_WRITE, 0, 0, sizeof record);
            if (view != nullptr) {
                *static_cast<e2e::CaptionRecord*>(view) = record;
                UnmapViewOfFile(view);
            }
            CloseHandle(shared);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
