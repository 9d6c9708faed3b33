/*
 * Checks keyboard focus inside a window of another thread. TypeKey presses keys without the holds
 * and sleeps of input.h. RequireFocus polls the focused control of the window's thread, and
 * RequireTabCycle drives Tab and Shift+Tab through a given order, checking each stop with
 * RequireFocus.
 */
#include "focus_steps.h"

#include "check.h"
#include "input.h"
#include "wait.h"
#include "windows_query.h"

namespace e2e {

// Modifiers go down in the order Alt, Ctrl, Shift and come up in the reverse order, around one
// down and up of the key.
void TypeKey(unsigned modifier_mask, BYTE virtual_key) {
    if (modifier_mask & kAlt) KeyDown(VK_MENU);
    if (modifier_mask & kCtrl) KeyDown(VK_CONTROL);
    if (modifier_mask & kShift) KeyDown(VK_SHIFT);
    KeyDown(virtual_key);
    KeyUp(virtual_key);
    if (modifier_mask & kShift) KeyUp(VK_SHIFT);
    if (modifier_mask & kCtrl) KeyUp(VK_CONTROL);
    if (modifier_mask & kAlt) KeyUp(VK_MENU);
}

void RequireFocus(HWND window, const NamedControl& control, const std::vector<NamedControl>& known,
                  const std::string& what) {
    HWND focus = nullptr;
    if (WaitUntil([&] { return (focus = FocusOfThreadOf(window)) == control.control; }, 1000)) {
        return;
    }
    // A name from `known` wins over the class name, and the last matching entry wins.
    std::string where = focus == nullptr ? "nowhere" : "window of class " + Utf8(ClassOf(focus));
    if (focus == window) where = "the window itself";
    for (const NamedControl& other : known) {
        if (other.control == focus) where = other.name;
    }
    Fail(what + ": the focus went to " + where + ", expected " + control.name);
}

void RequireTabCycle(HWND window, const std::vector<NamedControl>& order) {
    const size_t count = order.size();
    RequireFocus(window, order[0], order, "before Tab");
    // With 3 controls, Tab is expected to reach order[1], order[2], then order[0]. The Shift+Tab
    // loop, i = 3, 2, 1, then expects order[2], order[1], order[0].
    for (size_t i = 1; i <= count; ++i) {
        TypeKey(0, VK_TAB);
        RequireFocus(window, order[i % count], order, "Tab from " + order[i - 1].name);
    }
    for (size_t i = count; i >= 1; --i) {
        TypeKey(kShift, VK_TAB);
        RequireFocus(window, order[i - 1], order, "Shift+Tab from " + order[i % count].name);
    }
}

}  // namespace e2e
