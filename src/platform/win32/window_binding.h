#pragma once

#include <windows.h>

// A window procedure that forwards to the object passed as the creation parameter of
// CreateWindowEx. `Owner` has a `HWND window_` member that the binding sets, and
// `LRESULT Handle(UINT, WPARAM, LPARAM)`. Once the owner lets go of its window (window_
// no longer matches), the remaining messages get the default handling.
template <class Owner>
LRESULT CALLBACK BoundWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* owner = static_cast<Owner*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        owner->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    }
    auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (owner == nullptr || owner->window_ != window) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return owner->Handle(message, wParam, lParam);
}
