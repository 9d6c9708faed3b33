/*
 * Compares owners field by field, with 0 meaning unknown, so two unknown fields never count as a
 * match.
 */
#include "keyboard/window_owner.h"

namespace rinkabo {

namespace {

bool SameKnown(std::uint64_t a, std::uint64_t b) {
    return a != 0 && a == b;
}

}  // namespace

bool SameProgram(const WindowOwner& a, const WindowOwner& b) {
    // One known field in common is enough, for example the same process with different top-level
    // windows.
    return SameKnown(a.topLevel, b.topLevel) || SameKnown(a.client, b.client) ||
           SameKnown(a.process, b.process);
}

bool FocusMovedAway(const WindowOwner& before, const WindowOwner& now) {
    return before.topLevel != 0 && now.topLevel != 0 && before.topLevel != now.topLevel;
}

}  // namespace rinkabo
