#include "engine/list_import.h"

#include "engine/text_utils.h"

namespace rinkabo {

void ImportList(const std::u16string& text, EntryList& list) {
    if (text.empty()) return;

    const std::vector<std::u16string> parts = SplitText(CollapseBlankLines(text), kCrLf);
    std::vector<std::u16string> entries;
    entries.reserve(parts.size());
    for (const std::u16string& part : parts) {
        if (!part.empty()) entries.push_back(part);
    }

    list.Replace(parts.size(), entries);
    if (list.Count() > 0) list.Display().SetSelectedIndex(0);
    list.StepAndCopy(Current);
}

}  // namespace rinkabo
