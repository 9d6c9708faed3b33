#pragma once

#include <array>

#include "layout/dpi_scale.h"

namespace rinkabo {

struct ControlRect {
    int left;
    int top;
    int width;
    int height;

    bool operator==(const ControlRect& o) const {
        return left == o.left && top == o.top && width == o.width && height == o.height;
    }
};

// The editor's controls, in tab order, with their design positions in pixels.
struct EditorLayout {
    ControlRect text{240, 0, 201, 185};  // Text1
    ControlRect list{0, 0, 241, 184};    // List1
    std::array<ControlRect, 3> step{{{0, 184, 33, 25}, {32, 184, 33, 25}, {64, 184, 33, 25}}};
    ControlRect import{192, 184, 49, 25};  // Command2
    ControlRect clear{152, 184, 41, 25};   // Command3
};

inline constexpr int kEditorDesignWidth = 540;
inline constexpr int kEditorDesignHeight = 266;
inline constexpr int kEditorTextLimit = 30000;

// The design layout at `dpi`; identical to EditorLayout{} at 96.
EditorLayout ScaledEditorLayout(int dpi);

// The widths the editor's buttons need to show their captions whole in the font in use, as the
// platform measures them, in the order back, again, forward, clear, import (0: no need).
using EditorButtonNeeds = std::array<int, 5>;

// Widens every button of `layout` narrower than its need to it; the buttons right of a widened
// one move along, and where the row comes to reach past the list's right edge, the list widens
// with it and the text box moves aside. Returns how much wider the layout grew (0 when every
// caption fits, and then nothing moved).
int FitEditorButtons(EditorLayout& layout, const EditorButtonNeeds& needed);

// Lays the controls out for a client area of width x height: the button row on the bottom
// edge, the list above it, the text box filling the rest. A negative width or height is
// refused and keeps the old value; nothing moves while minimized.
void ResizeEditor(EditorLayout& layout, int width, int height, bool minimized);

}  // namespace rinkabo
