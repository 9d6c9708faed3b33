#pragma once

#include <array>
#include <string>

#include "engine/action_code.h"
#include "settings/settings.h"

namespace rinkabo {

// Where the registration of the four actions with the desktop's global shortcuts stands.
enum class DesktopKeysStage {
    Asking,   // sent; the desktop has not answered yet (it may be asking the user)
    Bound,    // the desktop took them and said what keys it gave
    Refused,  // the desktop refused or failed the registration
};

// What the desktop reports as each action's keys, indexed by ActionCode; empty when it reports
// none.
using ReportedTriggers = std::array<std::u16string, kActionCount>;

// The note under the key rows of "キー設定" on a desktop whose global shortcuts carry the
// actions: the keys above are only asked for, the desktop chooses in the end, and what it
// reports for each action ("未設定" for none).
std::u16string DesktopKeysNote(DesktopKeysStage stage, const ReportedTriggers& reported);

// Whether two settings ask the desktop for different keys (their preferred triggers differ), so
// that the actions are registered again; a change the desktop cannot see asks nothing of it.
bool AsksForOtherKeys(const Settings& before, const Settings& after);

}  // namespace rinkabo
