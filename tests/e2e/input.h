// Synthesised keyboard and mouse input, as a user would type and click.
//
// Wine refreshes a thread's cached GetAsyncKeyState about every 50 ms, so a key must stay down
// at least 100 ms for a 10 ms poller to see it for sure.
#pragma once

#include <windows.h>

namespace e2e {

// Modifier weights of the program's settings: Alt 1, Ctrl 2, Shift 4.
enum ModifierBit : unsigned { kAlt = 1, kCtrl = 2, kShift = 4 };

void KeyDown(BYTE virtual_key);
void KeyUp(BYTE virtual_key);
// Holds the modifiers of `modifier_mask`, presses `virtual_key` for 100 ms, leaves it up for
// 100 ms and releases the modifiers.
void PressCombination(unsigned modifier_mask, BYTE virtual_key);
// A single key held long enough for any poller (also a key typed into a focused control).
void TapKey(BYTE virtual_key);

void MovePointer(POINT screen_point);
void LeftClickAt(POINT screen_point);
// Presses the left button at `from`, moves to `to` in small steps and releases it there.
void DragPointer(POINT from, POINT to);

// Moves the keyboard focus to `window` (a top-level window) and `control` in it, as a click
// into another program's window would; true when both took it. Returns after the focus change
// has settled (see SettleAfterFocusChange).
bool FocusWindow(HWND window, HWND control);

// When a window gains the X input focus, Wine's X11 driver compares its key state with the X
// server's keymap and releases every key that X does not report as down. Keys synthesised with
// SendInput never reach X, so a key held at that moment would be released under the poller's
// feet: wait for that to pass before holding keys after anything that moved the focus.
void SettleAfterFocusChange();

// Rests the pointer in a screen corner where no window of the tests appears: a window mapped
// under the pointer makes X report a crossing, and the same key state comparison follows.
void ParkPointer();

POINT CenterOf(HWND window);

}  // namespace e2e
