#pragma once

#include <cstdint>

#include "keyboard/window_owner.h"

// Who X windows belong to, asked on Qt's own X connection. Every field that cannot be told is
// 0: without an X connection all are, and the paste then counts every read, as it did before.

// The window's top-level window (the root's child above it), its client (the X connection that
// made it: the bits of its id that the server gives each connection) and the process named by
// _NET_WM_PID on it or on a window above it.
rinkabo::WindowOwner X11WindowOwner(std::uint32_t window);

// The owner of the window that has the keyboard focus; all 0 while the focus is None or
// follows the pointer.
rinkabo::WindowOwner X11FocusOwner();

// The owner of a read with this requestor window; 0 stands for this program itself.
rinkabo::WindowOwner X11ReaderOwner(std::uint32_t requestor);
