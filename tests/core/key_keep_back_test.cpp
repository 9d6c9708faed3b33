/*
 * Tests KeyKeepBack, which answers each reported key event with whether to keep it back from other
 * programs, going by the combinations last given to Publish. Feed turns a script of events into
 * ReportedKey values and collects one character per event, so each expected string lines up with
 * its events. Each table case uses a fresh object and publishes first, because nothing is kept
 * before Publish. The other tests cover publishing again while a key is held, the Alt-alone query,
 * and Seed taking the modifiers from a sampled key state.
 */
#include "keyboard/key_keep_back.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "fakes.h"

namespace rinkabo {
namespace {

// Ctrl+F9, F5 alone and Ctrl+Shift+A are kept back.
const std::vector<ConsumedCombination> kCombinations = {
    {120, kCtrlWeight}, {116, 0}, {65, kCtrlWeight + kShiftWeight}};

// Feeds "+162 +120 -120 -162" (press / release, "o" after a code: the program's own key) and
// answers one character per event: K kept back, . let through.
std::string Feed(KeyKeepBack& keepBack, const std::string& events) {
    std::istringstream words(events);
    std::string word;
    std::string answers;
    while (words >> word) {
        // A trailing "o" marks the program's own key and is cut off before parsing: "+162o" gives
        // substr(1, 3), which is "162".
        const bool own = word.back() == 'o';
        const int code = std::stoi(word.substr(1, word.size() - 1 - (own ? 1 : 0)));
        // The sign alone decides press or release, and the parsed code is narrowed to a byte.
        const ReportedKey key{static_cast<std::uint8_t>(code), word[0] == '+', own};
        answers += keepBack.KeepsBack(key) ? 'K' : '.';
    }
    return answers;
}

TEST(KeyKeepBack, KeepsTheTriggerKeyOfAFiringCombinationAndNothingElse) {
    struct Case {
        const char* what;
        const char* events;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"left Ctrl+F9: press, repeats and release", "+162 +120 +120 +120 -120 -162", ".KKKK."},
        {"right Ctrl counts as Ctrl", "+163 +120 -120 -163", ".KK."},
        {"a generic Ctrl stands for the left key", "+17 +120 -120 -17", ".KK."},
        {"Ctrl released before F9: F9's release still kept", "+162 +120 -162 -120", ".K.K"},
        {"F9 alone is let through", "+120 -120", ".."},
        {"Ctrl+Shift+F9 is not Ctrl+F9", "+162 +160 +120 -120 -160 -162", "......"},
        {"Ctrl+Alt+F9 is not Ctrl+F9", "+162 +164 +120 -120", "...."},
        {"F5 alone is kept, with Shift it is not", "+116 -116 +161 +116 -116", "KK..."},
        {"Ctrl+Shift+A, sides mixed", "+163 +160 +65 -65", "..KK"},
        {"Ctrl joining a held F9 keeps nothing", "+120 +162 +120 -120", "...."},
        {"the modifiers are never kept", "+162 +17 -17 -162 +160 -160", "......"},
        {"the program's own keys pass and change nothing", "+162o +120o -120o +120 -120", "....."},
        {"an own Ctrl lifted and pressed again leaves the user's held",
         "+162 -162o +162o +120 -120", "...KK"},
        {"an own release of a kept key passes, the user's is kept", "+162 +120 -120o -120", ".K.K"},
        {"unknown keys pass", "+162 +121 -121 +0 -0", "....."},
    };
    // A new object for every case keeps held modifiers and kept presses from leaking into the next
    // case.
    for (const Case& c : cases) {
        KeyKeepBack keepBack;
        keepBack.Publish(kCombinations);
        EXPECT_EQ(Feed(keepBack, c.events), c.expected) << c.what;
    }
}

TEST(KeyKeepBack, PublishingChangesWhatIsKeptWithoutLosingAKeptRelease) {
    KeyKeepBack keepBack;
    EXPECT_EQ(Feed(keepBack, "+116 -116"), "..") << "nothing published";
    keepBack.Publish(kCombinations);
    EXPECT_EQ(Feed(keepBack, "+116"), "K");
    // After the empty publish, F5's release is still kept because its press was kept; the next
    // press and release of F5 both pass.
    keepBack.Publish({});  // the option turned off while F5 is held
    EXPECT_EQ(Feed(keepBack, "-116 +116 -116"), "K..")
        << "the release of a kept press stays kept; nothing after";
    // With Alt+F5 published, F5 alone passes. After left Alt (164) goes down, F5's press and
    // release are kept, and Alt's own release passes.
    keepBack.Publish({{116, kAltWeight}});
    EXPECT_EQ(Feed(keepBack, "+116 -116 +164 +116 -116 -164"), "...KK.");
}

TEST(KeyKeepBack, AltHeldAloneOnlyWithoutCtrl) {
    struct Case {
        const char* events;
        bool altAlone;
    };
    // Either Alt side, or the generic 18, counts and Shift does not matter. Any Ctrl makes the
    // answer false, and an own release leaves the user's Alt held.
    const std::vector<Case> cases = {
        {"", false},          {"+164", true},       {"+165 +160", true},  {"+18", true},
        {"+164 +162", false}, {"+163 +165", false}, {"+164 -164", false}, {"+164 -164o", true},
    };
    for (const Case& c : cases) {
        KeyKeepBack keepBack;
        Feed(keepBack, c.events);
        EXPECT_EQ(keepBack.AltHeldAlone(), c.altAlone) << c.events;
    }
}

TEST(KeyKeepBack, SeedTakesTheHeldModifiersAndForgetsKeptPresses) {
    KeyKeepBack keepBack;
    keepBack.Publish(kCombinations);
    EXPECT_EQ(Feed(keepBack, "+162 +120"), ".K");
    testing::WorldSampler system;  // Ctrl went up unseen; right Shift and left Ctrl are down now
    // A negative state reads as held.
    system.world.state[kVkRightShift] = -32768;
    system.world.state[kVkLeftControl] = -32768;
    // Seed replaces the tracked modifiers and drops the kept F9 press. F9's release then passes,
    // and Ctrl+Shift+A is kept because Seed reported both modifiers held.
    keepBack.Seed(system);
    EXPECT_EQ(Feed(keepBack, "-120 +65 -65"), ".KK");
    system.world.state[kVkRightShift] = 0;
    system.world.state[kVkLeftControl] = 0;
    // With both modifiers seeded up, F5 alone is kept again and a plain A passes.
    keepBack.Seed(system);
    EXPECT_EQ(Feed(keepBack, "+116 -116 +65 -65"), "KK..");
}

}  // namespace
}  // namespace rinkabo
