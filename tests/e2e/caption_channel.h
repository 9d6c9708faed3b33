// What the driver and rinkabo_e2e_caption_hook.dll agree on to measure a control's caption in
// the control's own process.
#pragma once

namespace e2e {

constexpr wchar_t kCaptionHookDll[] = L"rinkabo_e2e_caption_hook.dll";
constexpr char kCaptionHookProc[] = "CaptionExtentHook";
// Sent to the control to measure.
constexpr wchar_t kCaptionRequest[] = L"RinkaboE2ECaptionRequest";
// Shared memory with one CaptionRecord.
constexpr wchar_t kCaptionMapping[] = L"Local\\RinkaboE2ECaptionExtent";

struct CaptionRecord {
    int answered;     // 1 once the hook has measured
    int font_found;   // 1 when the control has a font of its own (WM_GETFONT)
    int font_height;  // the font's lfHeight
    int text_width;   // the caption's extent in that font
    int text_height;  // a line's height in that font
};

}  // namespace e2e
