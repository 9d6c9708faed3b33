#include <gtest/gtest.h>

#include <string>

#include "portal/portal_keys.h"
#include "portal/portal_shortcuts.h"
#include "portal/restore_token.h"

namespace rinkabo {
namespace {

TEST(PortalShortcuts, CombinationsAsTriggerTexts) {
    struct Case {
        std::int32_t key;
        ModifierMask mask;
        const char* trigger;
    };
    const Case cases[] = {
        {120, kCtrlWeight + kAltWeight, "CTRL+ALT+F9"},
        {45, kShiftWeight, "SHIFT+Insert"},
        {116, 0, "F5"},
        {135, 0, "F24"},
        {86, kCtrlWeight, "CTRL+v"},  // letters by their lower-case keysym
        {48, 7, "CTRL+ALT+SHIFT+0"},
        {13, kAltWeight, "ALT+Return"},
        {34, 0, "Next"},   // Page Down
        {102, 0, "KP_6"},  // the keypad's digits
        {107, kCtrlWeight, "CTRL+KP_Add"},
        {219, 0, "bracketleft"},  // punctuation by name
        {226, kShiftWeight, "SHIFT+less"},
        {32, kCtrlWeight, "CTRL+space"},
        {163, 0, "Control_R"},  // a sided modifier keeps its side
        {0, kCtrlWeight, ""},   // no key chosen
        {7, 0, ""},             // a code without a key
        {256, 0, ""},           // out of range, as the key watcher ignores it
        {-1, 0, ""},
        {116, 8, ""},  // a mask that never fires
        {116, -1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.trigger, TriggerForCombination(c.key, c.mask)) << c.key << " " << c.mask;
    }
}

// Every code the settings can name with a keysym has a trigger name, so no chosen key is
// silently dropped from what the desktop is asked for.
TEST(PortalShortcuts, EveryKeyWithAKeysymHasAName) {
    for (int code = 1; code < 256; ++code) {
        const Keysym keysym = KeysymForVirtualKey(static_cast<std::uint8_t>(code));
        if (keysym == 0) continue;
        EXPECT_FALSE(KeysymName(keysym).empty()) << code;
    }
}

TEST(PortalShortcuts, FourShortcutsFromTheSettings) {
    Settings settings;
    settings.Key = {116, 117, 0, 86};
    settings.Mod = {0, kShiftWeight, kCtrlWeight, kCtrlWeight + kAltWeight};
    const auto shortcuts = ShortcutsForSettings(settings);
    const char* ids[] = {"back", "again", "next", "paste"};
    const char16_t* descriptions[] = {u"前の行をコピー", u"現在行をコピー", u"次の行をコピー",
                                      u"貼り付け処理"};
    const char* triggers[] = {"F5", "SHIFT+F6", "", "CTRL+ALT+v"};
    for (std::size_t action = 0; action < shortcuts.size(); ++action) {
        EXPECT_EQ(ids[action], shortcuts[action].id);
        EXPECT_EQ(descriptions[action], shortcuts[action].description);
        EXPECT_EQ(triggers[action], shortcuts[action].preferredTrigger);
        EXPECT_EQ(static_cast<ActionCode>(action), ActionForShortcutId(shortcuts[action].id));
    }
    EXPECT_EQ(std::nullopt, ActionForShortcutId("Paste"));
    EXPECT_EQ(std::nullopt, ActionForShortcutId(""));
}

TEST(PortalKeys, VirtualKeysAndCharactersAsPortalCalls) {
    using By = PortalKeyStroke::By;
    struct Case {
        KeyEvent event;
        std::vector<PortalKeyStroke> strokes;
    };
    const Case cases[] = {
        {{17, false}, {{By::InputCode, 29, true}}},  // Ctrl down, the left key
        {{17, true}, {{By::InputCode, 29, false}}},
        {{163, false}, {{By::InputCode, 97, true}}},   // the right Ctrl by its side
        {{161, true}, {{By::InputCode, 54, false}}},   // the right Shift
        {{165, false}, {{By::InputCode, 100, true}}},  // the right Alt
        {{45, false}, {{By::InputCode, 110, true}}},   // Insert
        {{13, true}, {{By::InputCode, 28, false}}},    // Enter
        {{9, false}, {{By::InputCode, 15, true}}},     // Tab
        {{86, false},
         {{By::KeysymCode, 'v', true}}},  // V by its keysym, wherever the layout has it
        {{116, true}, {{By::KeysymCode, 0xffc2, false}}},  // F5
        {KeyEvent::Character(U'A'), {{By::KeysymCode, 'A', true}, {By::KeysymCode, 'A', false}}},
        {KeyEvent::Character(U'~'), {{By::KeysymCode, '~', true}, {By::KeysymCode, '~', false}}},
        {KeyEvent::Character(U' '), {{By::KeysymCode, ' ', true}, {By::KeysymCode, ' ', false}}},
        {KeyEvent::Character(U'日'), {}},  // left to a paste
        {KeyEvent::Character(U'é'), {}},
        {KeyEvent::Character(U'\x7f'), {}},
        {{7, false}, {}},  // a code without a key
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.strokes, PortalStrokesForKey(c.event))
            << int(c.event.key) << " " << c.event.release << " " << int(c.event.character);
    }
}

TEST(RestoreToken, KeptBesideTheSettings) {
    EXPECT_EQ(u"/home/u/.config/rinkabo/rinkabo.portal-token",
              RestoreTokenPath(u"/home/u/.config/rinkabo/rinkabo.ini"));
    EXPECT_EQ(u"/rinkabo.portal-token", RestoreTokenPath(u"/rinkabo.ini"));
    EXPECT_EQ(u"rinkabo.portal-token", RestoreTokenPath(u"rinkabo.ini"));
}

TEST(RestoreToken, FileTextBothWays) {
    const std::string token = "0b2f7c1e-5a3d-4f8e-9c21-7d6e5f4a3b2c";
    EXPECT_EQ(token + "\n", FormatRestoreToken(token));
    EXPECT_EQ(token, ParseRestoreToken(FormatRestoreToken(token)));
    EXPECT_EQ(token, ParseRestoreToken(token));  // the line break is optional
    const std::string refused[] = {"",
                                   "\n",
                                   "two words",
                                   "a\nb\n",
                                   "tab\there",
                                   std::string("nul\0x", 5),
                                   "\xe6\x97\xa5",
                                   std::string(kMaxRestoreTokenLength + 1, 'a')};
    for (const std::string& bytes : refused) {
        EXPECT_EQ(std::nullopt, ParseRestoreToken(bytes)) << bytes;
        EXPECT_EQ("", FormatRestoreToken(bytes)) << bytes;
    }
    EXPECT_EQ(std::string(kMaxRestoreTokenLength, 'a'),
              ParseRestoreToken(std::string(kMaxRestoreTokenLength, 'a')));
}

}  // namespace
}  // namespace rinkabo
