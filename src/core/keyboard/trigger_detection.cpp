/*
 * Turns two successive snapshots into fire flags per action. HeldModifiers sums the weights of the
 * held Alt, Ctrl and Shift, and DetectTriggers asks for a key that went down since the previous
 * snapshot together with an exact modifier match.
 */
#include "keyboard/trigger_detection.h"

namespace rinkabo {

ModifierMask HeldModifiers(const KeySnapshot& snapshot) {
    ModifierMask mask = 0;
    // Each modifier adds its own weight, so Ctrl and Shift held give 2 + 4 = 6.
    if (snapshot.IsDown(kVkMenu)) mask += kAltWeight;
    if (snapshot.IsDown(kVkControl)) mask += kCtrlWeight;
    if (snapshot.IsDown(kVkShift)) mask += kShiftWeight;
    return mask;
}

std::array<bool, kActionCount> DetectTriggers(const KeySnapshot& current,
                                              const KeySnapshot& previous,
                                              const Settings& settings) {
    const ModifierMask held = HeldModifiers(current);
    std::array<bool, kActionCount> fired{};
    for (std::size_t action = 0; action < fired.size(); ++action) {
        const std::int32_t key = settings.Key[action];
        // IsDown is false outside 0..255, so such a key never fires.
        fired[action] =
            current.IsDown(key) && !previous.IsDown(key) && settings.Mod[action] == held;
    }
    return fired;
}

}  // namespace rinkabo
