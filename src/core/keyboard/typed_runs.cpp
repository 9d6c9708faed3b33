#include "keyboard/typed_runs.h"

namespace rinkabo {

namespace {

void AppendUtf16(std::u16string& text, char32_t character) {
    if (character >= 0x10000) {
        const char32_t offset = character - 0x10000;
        text += static_cast<char16_t>(0xD800 + (offset >> 10));
        text += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
    } else {
        text += static_cast<char16_t>(character);
    }
}

}  // namespace

std::vector<TypedRun> SplitTypedRuns(const std::vector<KeyEvent>& keys,
                                     const std::function<bool(char32_t)>& canType) {
    std::vector<TypedRun> runs;
    for (const KeyEvent& event : keys) {
        const bool pasted = event.character != 0 && !canType(event.character);
        if (runs.empty() || runs.back().pasted != pasted) {
            runs.push_back(TypedRun{pasted, {}, {}});
        }
        if (pasted) {
            AppendUtf16(runs.back().text, event.character);
        } else {
            runs.back().keys.push_back(event);
        }
    }
    return runs;
}

}  // namespace rinkabo
