#pragma once

#include <cstdint>

#include "keyboard/key_snapshot.h"

namespace rinkabo {

// One synthesised key event: press or release of a virtual key, or a character typed as itself.
struct KeyEvent {
    std::uint8_t key;
    bool release;
    // Not 0: the event types this Unicode code point, pressed and released, whatever the
    // keyboard layout holds; `key` and `release` are then unused.
    char32_t character = 0;

    static KeyEvent Character(char32_t codePoint) { return {0, false, codePoint}; }

    bool operator==(const KeyEvent& other) const {
        return key == other.key && release == other.release && character == other.character;
    }
};

// Reads the system's key state, one key at a time.
class KeySampler {
  public:
    virtual ~KeySampler() = default;
    // The asynchronous state of `code` now: negative while the key is down.
    virtual std::int16_t KeyState(std::uint8_t code) = 0;
};

// Types into whatever window has the keyboard focus.
class KeyInjector {
  public:
    virtual ~KeyInjector() = default;
    // May only gather the event, for an injector that hands the system several at once: Flush
    // sends what was gathered.
    virtual void Send(const KeyEvent& event) = 0;
    // Sends what Send gathered, in order. A typing calls it at the end of every piece, so that no
    // key waits past the tick that typed it; an injector that sends each event at once keeps the
    // default.
    virtual void Flush() {}
    virtual void Pause(int milliseconds) = 0;
    // False while `event` cannot be typed yet without waiting (a typing then tries again at its
    // next tick); a paste never asks.
    virtual bool CanSendNow(const KeyEvent& event) {
        (void)event;
        return true;
    }
    // False for a character this way of typing cannot type as itself: a typing pastes it
    // instead. Whichever keyboard lends itself to any character keeps the default.
    virtual bool CanType(char32_t character) {
        (void)character;
        return true;
    }
};

}  // namespace rinkabo
