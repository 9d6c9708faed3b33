/*
 * Builds the note under the key rows from the registration stage and the desktop's reported keys.
 * It also compares the triggers that two settings would ask for.
 */
#include "portal/desktop_keys_note.h"

#include "portal/portal_shortcuts.h"
#include "settings/key_settings_form.h"

namespace rinkabo {

namespace {

bool IsBlank(const std::u16string& text) {
    return text.find_first_not_of(u" \t\r\n") == std::u16string::npos;
}

}  // namespace

std::u16string DesktopKeysNote(DesktopKeysStage stage, const ReportedTriggers& reported) {
    std::u16string text =
        u"このデスクトップでは、キーはデスクトップのショートカット設定が最終的に決めます"
        u"（上のキーは希望として伝えます）。\n";
    // Asking and Refused add one status line to the common lead text. Only Bound falls through to
    // list every action with its row label.
    switch (stage) {
        case DesktopKeysStage::Asking:
            return text + u"デスクトップの返事を待っています。";
        case DesktopKeysStage::Refused:
            return text + u"デスクトップに登録できませんでした。";
        case DesktopKeysStage::Bound:
            break;
    }
    text += u"デスクトップの割り当て:";
    for (std::size_t action = 0; action < reported.size(); ++action) {
        text += u"\n  ";
        text += kActionRowLabels[action];
        text += u": ";
        // A report made only of spaces, tabs or line breaks counts as none and shows the
        // placeholder.
        text += IsBlank(reported[action]) ? std::u16string(u"未設定") : reported[action];
    }
    return text;
}

bool AsksForOtherKeys(const Settings& before, const Settings& after) {
    const auto was = ShortcutsForSettings(before);
    const auto now = ShortcutsForSettings(after);
    for (std::size_t action = 0; action < was.size(); ++action) {
        // Only the trigger text is compared. Two combinations that give the same text, or two
        // unusable ones (both empty), ask nothing new.
        if (was[action].preferredTrigger != now[action].preferredTrigger) return true;
    }
    return false;
}

}  // namespace rinkabo
