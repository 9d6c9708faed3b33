#pragma once

#include <cstdint>

// What a Wayland session offers this program, from the globals its compositor announces: the
// app chooses its clipboard and key paths by it and tells the user what is missing.
struct WaylandSessionOffers {
    enum class DataControl { None, Ext, Wlr };

    bool connected = false;
    bool seat = false;
    // The clipboard from a background client: ext-data-control-v1 where offered, else
    // wlr-data-control-unstable-v1.
    DataControl dataControl = DataControl::None;
    // The data-control in use also sets the primary selection (ext, or wlr from version 2).
    bool primarySelection = false;
    // Keys typed through zwp_virtual_keyboard_v1.
    bool virtualKeyboard = false;
};
