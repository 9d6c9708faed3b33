/*
 * Builds the entry list from editor text: runs of CR LF collapse to one, the text splits at each
 * CR LF, and empty pieces are dropped. The entry at a clamped position is then selected and
 * copied.
 */
#include "engine/list_import.h"

#include <algorithm>

#include "engine/text_utils.h"

namespace rinkabo {

void ImportList(const std::u16string& text, EntryList& list) {
    ImportListAt(text, list, 0);
}

void ImportListAt(const std::u16string& text, EntryList& list, int position) {
    if (text.empty()) return;

    const std::vector<std::u16string> parts = SplitText(CollapseBlankLines(text), kCrLf);
    std::vector<std::u16string> entries;
    entries.reserve(parts.size());
    for (const std::u16string& part : parts) {
        // Empty pieces come only from a leading or trailing CR LF: "\r\nA\r\nB\r\n" splits to "",
        // "A", "B", "".
        if (!part.empty()) entries.push_back(part);
    }

    list.Replace(parts.size(), entries);
    const int count = list.Count();
    if (count > 0) {
        // Position -1 selects entry 0, and 9 with four entries selects entry 3.
        list.Display().SetSelectedIndex(
            static_cast<std::int16_t>(std::clamp(position, 0, count - 1)));
    }
    list.StepAndCopy(Current);
}

}  // namespace rinkabo
