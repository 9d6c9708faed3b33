#include "wayland_keyboard.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <set>
#include <string>

#include "keyboard/keysym_map.h"
#include "own_keymap.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wayland_connection.h"

namespace {

rinkabo::Keysym KeysymOf(const rinkabo::KeyEvent& event) {
    return event.character != 0 ? rinkabo::KeysymForCharacter(event.character)
                                : rinkabo::KeysymForVirtualKey(event.key);
}

std::uint32_t NowMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

}  // namespace

struct WaylandKeyboard::Impl {
    WaylandConnection& connection;
    zwp_virtual_keyboard_v1* keyboard = nullptr;
    OwnKeymap keymap;
    xkb_context* context = nullptr;
    xkb_keymap* compiled = nullptr;
    xkb_state* state = nullptr;
    std::set<std::uint32_t> down;
    // The modifiers last sent: depressed, latched, locked, group.
    std::uint32_t sentModifiers[4] = {0, 0, 0, 0};

    explicit Impl(WaylandConnection& c) : connection(c) {}

    ~Impl() {
        if (keyboard != nullptr) {
            zwp_virtual_keyboard_v1_destroy(keyboard);
            connection.Flush();
        }
        if (state != nullptr) xkb_state_unref(state);
        if (compiled != nullptr) xkb_keymap_unref(compiled);
        if (context != nullptr) xkb_context_unref(context);
    }

    // Compiles the keymap and hands it to the compositor through a sealed memory file.
    bool Upload() {
        xkb_keymap* next =
            xkb_keymap_new_from_string(context, keymap.Source().c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                       XKB_KEYMAP_COMPILE_NO_FLAGS);
        if (next == nullptr) {
            std::fprintf(stderr, "rinkabo: the typing keymap did not compile\n");
            return false;
        }
        char* text = xkb_keymap_get_as_string(next, XKB_KEYMAP_FORMAT_TEXT_V1);
        const std::size_t size = std::strlen(text) + 1;
        const int fd = memfd_create("rinkabo-keymap", MFD_CLOEXEC | MFD_ALLOW_SEALING);
        bool written = fd >= 0 && write(fd, text, size) == static_cast<ssize_t>(size);
        std::free(text);
        if (!written) {
            if (fd >= 0) close(fd);
            xkb_keymap_unref(next);
            return false;
        }
        fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
        zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                       static_cast<std::uint32_t>(size));
        close(fd);
        if (state != nullptr) xkb_state_unref(state);
        if (compiled != nullptr) xkb_keymap_unref(compiled);
        compiled = next;
        state = xkb_state_new(compiled);
        // A new keymap starts with every modifier off.
        for (std::uint32_t& value : sentModifiers) value = 0;
        return true;
    }

    void Key(std::uint32_t code, bool press) {
        zwp_virtual_keyboard_v1_key(
            keyboard, NowMs(), code,
            press ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
        if (press) {
            down.insert(code);
        } else {
            down.erase(code);
        }
        xkb_state_update_key(state, code + 8, press ? XKB_KEY_DOWN : XKB_KEY_UP);
        const std::uint32_t modifiers[4] = {
            xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED),
            xkb_state_serialize_mods(state, XKB_STATE_MODS_LATCHED),
            xkb_state_serialize_mods(state, XKB_STATE_MODS_LOCKED),
            xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE)};
        if (!std::equal(std::begin(modifiers), std::end(modifiers), std::begin(sentModifiers))) {
            zwp_virtual_keyboard_v1_modifiers(keyboard, modifiers[0], modifiers[1], modifiers[2],
                                              modifiers[3]);
            std::copy(std::begin(modifiers), std::end(modifiers), std::begin(sentModifiers));
        }
    }

    // The code that types `keysym`, putting it on a spare key first where none has it.
    std::uint32_t CodeFor(rinkabo::Keysym keysym) {
        std::uint32_t code = keymap.CodeFor(keysym);
        if (code != 0) {
            keymap.Touch(code);
            return code;
        }
        if (!down.empty()) return 0;
        code = keymap.Assign(keysym, down);
        return code != 0 && Upload() ? code : 0;
    }
};

WaylandKeyboard::WaylandKeyboard(WaylandConnection& connection)
    : impl_(std::make_unique<Impl>(connection)) {}

WaylandKeyboard::~WaylandKeyboard() = default;

bool WaylandKeyboard::Start() {
    Impl& d = *impl_;
    const WaylandConnection::Globals& globals = d.connection.Bound();
    if (d.keyboard != nullptr) return true;
    if (globals.virtualKeyboardManager == nullptr || globals.seat == nullptr) return false;
    d.context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (d.context == nullptr) return false;
    d.keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(
        reinterpret_cast<zwp_virtual_keyboard_manager_v1*>(globals.virtualKeyboardManager),
        globals.seat);
    const bool uploaded = d.Upload();
    d.connection.Flush();
    return uploaded;
}

void WaylandKeyboard::Send(const rinkabo::KeyEvent& event) {
    Impl& d = *impl_;
    if (d.keyboard == nullptr || d.state == nullptr) return;
    const rinkabo::Keysym keysym = KeysymOf(event);
    if (event.character == 0 && event.release) {
        // Only keys this keyboard pressed are lifted: another keyboard's keys are not its own.
        const std::uint32_t code = d.keymap.CodeFor(keysym);
        if (code != 0 && d.down.count(code) != 0) d.Key(code, false);
    } else {
        const std::uint32_t code = d.CodeFor(keysym);
        if (code == 0) return;
        d.Key(code, true);
        if (event.character != 0) d.Key(code, false);
    }
    d.connection.Flush();
}

bool WaylandKeyboard::CanSendNow(const rinkabo::KeyEvent& event) {
    Impl& d = *impl_;
    return d.keyboard == nullptr || d.keymap.CodeFor(KeysymOf(event)) != 0 || d.down.empty();
}

void WaylandKeyboard::Pause(int milliseconds) {
    // Not a sleep: the program keeps answering, the clipboard's readers above all.
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents,
                                        static_cast<int>(deadline.remainingTime()));
    }
}
