/*
 * Keeps the entry texts beside a ListDisplay whose item count and selection are the list's size
 * and cursor. Replace refills both. StepAndCopy moves the selection and puts the chosen slot's
 * text on the clipboard. The change handler reports either one.
 */
#include "engine/entry_list.h"

#include <algorithm>

#include "engine/text_utils.h"

namespace rinkabo {

namespace {
// A single empty string, so that Text can return a reference for any out-of-range index.
const std::u16string kNoText;
}

EntryList::EntryList(ListDisplay& display, Clipboard& clipboard, const Settings& settings)
    : display_(display), clipboard_(clipboard), settings_(settings), texts_(1) {}

void EntryList::StepAndCopy(ActionCode action) {
    if (action < Backward || action > Paste) return;
    const int count = display_.ItemCount();
    if (count <= 0) return;

    // action - 1 is -1, 0 or +1 for Backward, Current or Forward, and +2 for Paste. With nothing
    // selected (-1), Forward gives 0, the first entry; Backward gives -2, which wraps to count - 1
    // or clamps to 0.
    int next = display_.SelectedIndex() + action - 1;
    if (settings_.ListLoop != 0) {
        if (next < 0) next = count - 1;
        if (next >= count) next = 0;
    } else {
        if (next < 0) next = 0;
        if (next >= count) next = count - 1;
    }

    clipboard_.Clear();
    // next lies within 0..count - 1 here, and count fits in 16 bits, so the narrowing cast keeps
    // the value.
    const std::u16string& raw = Text(static_cast<std::int16_t>(next));
    clipboard_.SetText(settings_.EscapeSequence > 0 ? ExpandEscapes(raw) : raw);
    // A change of selection raises the list's click handler, which copies once more.
    display_.SetSelectedIndex(static_cast<std::int16_t>(next));
    if (onChange_) onChange_(ListChange::Stepped);
}

void EntryList::Replace(std::size_t slotCount, const std::vector<std::u16string>& entries) {
    // At least one slot always stays: Replace(0, {}) leaves one empty slot and an empty display.
    texts_.assign(std::max<std::size_t>({slotCount, entries.size(), 1}), std::u16string());
    display_.BeginUpdate();
    display_.Clear();
    // The display counts in 16 bits; the editor's text limit keeps real imports far below.
    const std::size_t shown = std::min<std::size_t>(entries.size(), kMaxEntries);
    for (std::size_t i = 0; i < shown; ++i) {
        texts_[i] = entries[i];
        display_.Append(entries[i]);
    }
    display_.EndUpdate();
    if (onChange_) onChange_(ListChange::Replaced);
}

const std::u16string& EntryList::Text(std::int16_t index) const {
    // A negative index, including a -1 cursor, gets the empty string as well.
    if (index < 0 || static_cast<std::size_t>(index) >= texts_.size()) return kNoText;
    return texts_[static_cast<std::size_t>(index)];
}

}  // namespace rinkabo
