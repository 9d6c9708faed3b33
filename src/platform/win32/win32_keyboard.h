#pragma once

#include <functional>
#include <utility>

#include "keyboard/key_io.h"

// The asynchronous key state of one virtual key (or the keys a hook reports), and keys the user
// holds that the system does not show down (`heldBeyondKeyState`: modifiers a typing keeps from the
// system).
class Win32KeySampler : public rinkabo::KeySampler {
  public:
    explicit Win32KeySampler(std::function<bool(std::uint8_t code)> heldBeyondKeyState)
        : heldBeyondKeyState_(std::move(heldBeyondKeyState)) {}
    std::int16_t KeyState(std::uint8_t code) override;
    // Reads `events` (the keys as a keyboard hook reports them) instead of the system's key
    // state; null: the system's key state again.
    void ReadFrom(rinkabo::KeySampler* events) { events_ = events; }
    bool ReadsEvents() const { return events_ != nullptr; }

  private:
    std::function<bool(std::uint8_t code)> heldBeyondKeyState_;
    rinkabo::KeySampler* events_ = nullptr;
};

// The system's asynchronous key state, as it is.
class SystemKeySampler : public rinkabo::KeySampler {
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
