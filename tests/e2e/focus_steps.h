// Moving the keyboard focus inside a window of rinkabo.exe with Tab and Shift+Tab, and reading
// where it went.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

// A quick press (with the modifiers of `modifier_mask` held, input.h weights) for keys that a
// control reads as messages; too short for the key poller.
void TypeKey(unsigned modifier_mask, BYTE virtual_key);

struct NamedControl {
    HWND control;
    std::string name;
};

// Waits for `control` to have the focus in the thread of `window`; fails naming where it is.
void RequireFocus(HWND window, const NamedControl& control, const std::vector<NamedControl>& known,
                  const std::string& what);

// From order[0], which has the focus, Tab visits every control in `order` and wraps to the
// first; then Shift+Tab goes back through all of them and wraps to the first again.
void RequireTabCycle(HWND window, const std::vector<NamedControl>& order);

}  // namespace e2e
