#pragma once

#include <cstdint>
#include <memory>

#include "keyboard/key_io.h"

class WaylandConnection;

// Keys typed through the compositor's virtual keyboard (zwp_virtual_keyboard_v1) with a keymap
// of this program's own: the usual keys, and for a character a spare key given that character,
// the keymap uploaded anew when the character needs it. Each key goes with the modifiers event
// that its press or release makes.
class WaylandKeyboard : public rinkabo::KeyInjector {
  public:
    explicit WaylandKeyboard(WaylandConnection& connection);
    ~WaylandKeyboard() override;
    WaylandKeyboard(const WaylandKeyboard&) = delete;
    WaylandKeyboard& operator=(const WaylandKeyboard&) = delete;

    // Creates the virtual keyboard and uploads the keymap; kept until the end, because keys
    // sent before the seat has the keyboard are lost. False where the session offers none.
    bool Start();

    void Send(const rinkabo::KeyEvent& event) override;
    // False for a key that needs a new keymap while keys of this keyboard are down.
    bool CanSendNow(const rinkabo::KeyEvent& event) override;
    void Pause(int milliseconds) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
