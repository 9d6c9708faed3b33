#pragma once

#include "keyboard/key_io.h"

// The asynchronous key state of one virtual key.
class Win32KeySampler : public rinkabo::KeySampler {
  public:
    std::int16_t KeyState(std::uint8_t code) override;
};

// Key events into the system's input, delivered to the window with the keyboard focus, each
// as the very key it names (win32_key_input.h). Runs on the user-interface thread, inside a
// poll.
class Win32KeyInjector : public rinkabo::KeyInjector {
  public:
    void Send(const rinkabo::KeyEvent& event) override;
    void Pause(int milliseconds) override;
};
