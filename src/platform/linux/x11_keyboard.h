#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <vector>

#include "keyboard/consumed_keys.h"
#include "keyboard/key_io.h"

// The keyboard of the X display on the program's own connection. Key state arrives as
// XInput 2 raw key events on the root window, which come whichever window has the focus and
// cost nothing while no key moves; without XInput 2 the key map is polled every 10 ms. A key
// kept by one of the program's grabs (KeepFromOthers) is told from the grab's own events. Keys
// are typed through XTest.
class X11Keyboard : public rinkabo::KeyInjector {
  public:
    // A physical key (X keycode) went down or up; `virtualKey` is its Windows code (0: none).
    // `synthetic` marks an event injected through XTest, by this program or another.
    using KeyHandler = std::function<void(std::uint8_t keycode, std::uint8_t virtualKey, bool down,
                                          bool synthetic)>;
    // The keyboard's mapping changed or the keys were lost: every key counts as up again.
    using ResetHandler = std::function<void()>;

    enum class Source { RawEvents, Polling, NoDisplay };

    X11Keyboard(KeyHandler onKey, ResetHandler onReset);
    ~X11Keyboard() override;
    X11Keyboard(const X11Keyboard&) = delete;
    X11Keyboard& operator=(const X11Keyboard&) = delete;

    // Opens the connection and starts listening. NoDisplay when no X display can be opened.
    Source Start();
    void Stop();

    // A physical key is about to be pressed or released to type a character: its echo is the
    // program's own.
    using TypedKeyHandler = std::function<void(std::uint8_t keycode, bool down)>;
    void SetTypedKeyHandler(TypedKeyHandler onTyped);
    // A character could not be typed: no key of the keymap carries it and the keyboard has no
    // spare key to lend it.
    using UntypableHandler = std::function<void(char32_t character)>;
    void SetUntypableHandler(UntypableHandler onUntypable);
    // Whether the program's own injected keys come back marked as synthetic (raw events);
    // while polling they never come back to be matched, so none should be expected.
    bool ReportsInjectedKeys() const;

    // Keeps the trigger keys of `combinations` from the other programs (passive grabs on the
    // root window), in place of the ones kept before; an empty list keeps none. Returns those
    // another program keeps for itself already.
    std::vector<rinkabo::ConsumedCombination> KeepFromOthers(
        const std::vector<rinkabo::ConsumedCombination>& combinations);

    // The window that has the keyboard focus; 0 when there is none to tell (no display, or
    // the focus following the pointer).
    std::uint64_t FocusedWindow() const;

    // A character event types the character through the key that carries it in the active
    // layout group (with Shift for its second level, Caps Lock counted), or else through a
    // spare key, one without symbols in any group, lent the character for the time being and
    // emptied again a few seconds after the typing (see X11SpareKeys).
    void Send(const rinkabo::KeyEvent& event) override;
    // False for a character that needs a spare key while none may be given it yet.
    bool CanSendNow(const rinkabo::KeyEvent& event) override;
    void Pause(int milliseconds) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
