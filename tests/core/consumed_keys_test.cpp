/*
 * Tests which key combinations are consumed when ConsumeKeys is on, and how a combination is named
 * for the user. WithKeys builds Settings with one key code and one modifier mask per action. The
 * cases show that only masks 0 to 7 are accepted and that no code from 1 to 255 that is itself a
 * modifier is consumed.
 */
#include "keyboard/consumed_keys.h"

#include <gtest/gtest.h>

#include <vector>

#include "text/utf.h"

namespace rinkabo {
namespace {

Settings WithKeys(std::array<std::int32_t, kActionCount> keys,
                  std::array<std::int32_t, kActionCount> mods) {
    Settings settings;
    settings.Key = keys;
    settings.Mod = mods;
    // ConsumeKeys is set so that every case except the one turning it off exercises the filtering.
    settings.ConsumeKeys = 1;
    return settings;
}

TEST(ConsumedCombinations, EveryUsableCombinationOnceButNeverAModifierAlone) {
    using C = ConsumedCombination;
    struct Case {
        const char* what;
        Settings settings;
        std::vector<C> expected;
    };
    Settings off = WithKeys({116, 117, 118, 120}, {0, 0, 0, 3});
    off.ConsumeKeys = 0;
    const std::vector<Case> cases = {
        {"four combinations",
         WithKeys({116, 117, 118, 120}, {0, 0, 0, 3}),
         {{116, 0}, {117, 0}, {118, 0}, {120, 3}}},
        {"the option off", off, {}},
        {"a modifier alone, generic or by side", WithKeys({16, 17, 18, 0xA3}, {2, 1, 4, 1}), {}},
        {"no key, out of range codes and masks", WithKeys({0, 256, 116, 117}, {0, 0, 8, -1}), {}},
        {"the same combination twice is kept once",
         WithKeys({120, 120, 120, 65}, {3, 3, 2, 4}),
         {{120, 3}, {120, 2}, {65, 4}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConsumedCombinations(c.settings), c.expected) << c.what;
    }
}

TEST(ConsumedCombinations, NamesReadAsTheUserPressesThem) {
    struct Case {
        ConsumedCombination combination;
        std::u16string name;
    };
    // From these names, mask bit 1 reads as Alt, 2 as Ctrl and 4 as Shift. A key without a name
    // shows its decimal code in parentheses, so 0xE8 gives "(232)".
    const std::vector<Case> cases = {{{120, 3}, u"Ctrl+Alt+F9"},
                                     {{65, 4}, u"Shift+A"},
                                     {{45, 7}, u"Ctrl+Alt+Shift+Insert"},
                                     {{116, 0}, u"F5"},
                                     {{0xE8, 2}, u"Ctrl+(232)"}};
    for (const Case& c : cases) {
        EXPECT_EQ(CombinationName(c.combination), c.name) << ToUtf8(c.name);
    }
    // The message joins the names in the order given, separated by the ideographic comma.
    const std::u16string message = CombinationsTakenMessage({{120, 3}, {116, 0}});
    EXPECT_NE(message.find(u"Ctrl+Alt+F9、F5"), std::u16string::npos) << ToUtf8(message);
}

}  // namespace
}  // namespace rinkabo
