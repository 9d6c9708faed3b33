#pragma once

#include <cstdint>
#include <string>

namespace rinkabo {

// The list box that shows the entries; its selected index is the list's cursor.
class ListDisplay {
  public:
    virtual ~ListDisplay() = default;

    virtual std::int16_t ItemCount() const = 0;
    // -1 when nothing is selected.
    virtual std::int16_t SelectedIndex() const = 0;
    // Must raise the list's click handler synchronously, before returning, and only
    // when the index actually changes.
    virtual void SetSelectedIndex(std::int16_t index) = 0;
    virtual void Clear() = 0;
    virtual void Append(const std::u16string& text) = 0;
    // Bracket a refill of the whole list, so that a display on screen repaints once at the
    // end instead of once per item. A display with nothing to repaint ignores them.
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}
};

}  // namespace rinkabo
