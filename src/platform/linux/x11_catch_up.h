#pragma once

#include <chrono>

// Last: the X headers define macros (None, Bool) that other headers' names would meet.
#include <X11/Xlib.h>

// How far the window with the focus has handled the events sent to it: a window that answers
// the window manager's ping (_NET_WM_PING) answers from its event queue, so its answer tells
// that everything before the ping (keys, keymap changes) has been handled. A window that does
// not answer is taken to keep up within a fixed time.
class X11CatchUp {
  public:
    using Clock = std::chrono::steady_clock;

    explicit X11CatchUp(Display* display);

    // Everything sent before the time returned has been handled by the focused window.
    Clock::time_point HandledBefore(Clock::time_point now) const;
    // Asks the focused window where it is, unless a question is already under way.
    void Ask(Clock::time_point now);
    // Takes a ping's answer; false for any other event.
    bool OnEvent(const XEvent& event);

  private:
    Window PingableFocus() const;

    Display* display_;
    Atom protocols_;
    Atom ping_;
    long serial_ = 0;
    // The question under way (sentAt is zero when none is), and the answer to the last one.
    Window askedWindow_ = 0;
    Clock::time_point sentAt_{};
    Clock::time_point answered_{};
    bool pingable_ = false;
};
