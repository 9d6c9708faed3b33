#include "keyboard/key_event_state.h"

#include "keyboard/modifier_keys.h"

namespace rinkabo {
namespace {

constexpr std::int16_t kDown = -32768;  // what the system's key state gives for a held key

}  // namespace

void KeyEventState::Seed(KeySampler& system) {
    for (int code = 0; code < kKeyCodeCount; ++code) {
        const auto key = static_cast<std::uint8_t>(code);
        // A generic modifier's own entry is never read: it follows its sides.
        held_[key] = system.KeyState(key) < 0;
    }
}

bool KeyEventState::OnKey(const ReportedKey& key) {
    if (key.own) return false;
    const std::uint8_t code =
        IsGenericModifier(key.virtualKey) ? SidesOf(key.virtualKey)[0] : key.virtualKey;
    if (held_[code] == key.down) return false;
    held_[code] = key.down;
    return true;
}

std::int16_t KeyEventState::KeyState(std::uint8_t code) {
    if (IsGenericModifier(code)) {
        for (std::uint8_t side : SidesOf(code)) {
            if (held_[side]) return kDown;
        }
        return 0;
    }
    return held_[code] ? kDown : 0;
}

}  // namespace rinkabo
