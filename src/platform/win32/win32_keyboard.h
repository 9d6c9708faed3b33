#pragma once

#include "keyboard/key_io.h"

// The asynchronous key state of all 256 virtual keys.
class Win32KeySampler : public rinkabo::KeySampler {
  public:
    void Sample(rinkabo::KeySnapshot& snapshot) override;
};

// Key events into the system's input, delivered to the window with the keyboard focus.
// Runs on the user-interface thread, inside a poll.
class Win32KeyInjector : public rinkabo::KeyInjector {
  public:
    void Send(const rinkabo::KeyEvent& event) override;
    void Pause(int milliseconds) override;
};
