#pragma once

#include <windows.h>

#include <array>
#include <vector>

#include "keyboard/key_io.h"

// Typing an entry: virtual keys and characters through SendInput, a character as its UTF-16
// units with KEYEVENTF_UNICODE (a pair as two), whatever the keyboard layout. Every event
// carries kOwnInput, so that the modifier watch below can tell them from the user's keys.
//
// Send only gathers; Flush hands the whole piece to one SendInput, so that no other input comes
// between its keys and a piece costs one call, not one per key (each key still costs its own
// trip through the system's input queue and the low-level hooks).
class Win32TypingInjector : public rinkabo::KeyInjector {
  public:
    void Send(const rinkabo::KeyEvent& event) override;
    void Flush() override;
    // Not used by the typing, which paces itself with a timer.
    void Pause(int milliseconds) override {
        Flush();
        Sleep(static_cast<DWORD>(milliseconds));
    }

  private:
    std::vector<INPUT> pending_;
};

// Which of Ctrl, Shift and Alt the user holds while a typing runs, from a low-level keyboard
// hook that sees every key before it takes effect and skips the typing's own events. The key
// state cannot say it: the typing's own release makes a held key read as up.
//
// While it watches, the user's presses of these keys are also kept from the system: a target
// reads the modifiers as they are when it handles a key, not as they were when the key was
// sent, so a Ctrl that took effect would reach every typed key still waiting in its queue (the
// typing runs far ahead of a slow target), and a held key's repeats would press it again after
// the typing lifted it. The typing gives a key back at its end if the user still holds it, and
// the poll counts it as held meanwhile (Holds), so a combination pressed during a typing fires.
class HeldModifierWatch {
  public:
    HeldModifierWatch() = default;
    HeldModifierWatch(const HeldModifierWatch&) = delete;
    HeldModifierWatch& operator=(const HeldModifierWatch&) = delete;
    ~HeldModifierWatch() { Stop(); }

    // Starts watching from the key state now; does nothing when already watching.
    void Start();
    // Ends the watch; a key whose press it kept back and that the user still holds is pressed.
    void Stop();
    bool Watching() const { return hook_ != nullptr; }
    // The user holds the modifier `virtualKey`: a side (160-165), or a generic code (16, 17,
    // 18) on either side.
    bool Holds(BYTE virtualKey) const;

  private:
    static LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam);
    HHOOK hook_ = nullptr;
};
