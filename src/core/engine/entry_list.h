#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/action_code.h"
#include "engine/clipboard.h"
#include "engine/list_display.h"
#include "settings/settings.h"

namespace rinkabo {

inline constexpr std::size_t kMaxEntries = 32767;

// What changed in the list: its entries as a whole (an import), or its cursor by a step.
enum class ListChange { Replaced, Stepped };

// The imported entries and the display that shows them. The display's item count is the
// number of entries and its selected index is the cursor; the texts keep at least one slot.
class EntryList {
  public:
    EntryList(ListDisplay& display, Clipboard& clipboard, const Settings& settings);

    // Moves the cursor by action - 1 (wrapping or clamping by ListLoop) and copies the
    // entry under it. Codes outside 0..3 and an empty list do nothing.
    void StepAndCopy(ActionCode action);

    // Replaces the entry texts and the display's items as a whole: `entries` fill the first
    // slots and are appended to the display in order; the remaining slots of `slotCount`
    // hold empty strings. At most kMaxEntries are kept. Selects nothing.
    void Replace(std::size_t slotCount, const std::vector<std::u16string>& entries);

    std::int16_t Count() const { return display_.ItemCount(); }
    std::int16_t Cursor() const { return display_.SelectedIndex(); }
    // The raw text of slot `index`; empty beyond the slots.
    const std::u16string& Text(std::int16_t index) const;
    std::size_t SlotCount() const { return texts_.size(); }
    ListDisplay& Display() { return display_; }
    // Runs after each Replace and after each StepAndCopy that acted.
    void SetChangeHandler(std::function<void(ListChange)> handler) {
        onChange_ = std::move(handler);
    }

  private:
    ListDisplay& display_;
    Clipboard& clipboard_;
    const Settings& settings_;
    std::vector<std::u16string> texts_;
    std::function<void(ListChange)> onChange_;
};

}  // namespace rinkabo
