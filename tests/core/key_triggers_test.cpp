/*
 * Tests the path from a key-state snapshot to an action. HeldModifiers weighs the held modifiers,
 * and DetectTriggers fires an action on a fresh press of its key with exactly its mask held.
 * PasteKeySequence builds the key events for a paste, and SendPasteKeys sends them through an
 * injector and then pauses. KeyPoller ties these together: each PollKeys samples a snapshot,
 * compares it with the one kept from the previous poll, types the paste from that same snapshot
 * and reports each action to a step callback.
 */
#include <gtest/gtest.h>

#include "fakes.h"
#include "keyboard/key_poller.h"
#include "keyboard/paste_keys.h"
#include "keyboard/trigger_detection.h"

namespace rinkabo {
namespace {

using testing::Down;
using testing::RecordingInjector;
using testing::WorldSampler;

// The trigger key for most cases, the code that the keysym map gives to F5.
constexpr int kF5 = 116;

// The expectations give the weights: Alt (18) is 1, Ctrl (17) is 2 and Shift (16) is 4, so Ctrl
// and Shift together make 2 + 4 = 6.
TEST(HeldModifiers, WeighsAltCtrlShiftOnly) {
    EXPECT_EQ(HeldModifiers(Down({})), 0);
    EXPECT_EQ(HeldModifiers(Down({18})), 1);
    EXPECT_EQ(HeldModifiers(Down({17, 16})), 6);
    // All three together reach the maximum of 7; the extra codes add nothing.
    EXPECT_EQ(HeldModifiers(Down({16, 17, 18, 91, 160, 162})), 7);  // Windows and side keys ignored
    KeySnapshot lowBitOnly;
    // Only a state with the sign bit set, as Down sets it, counts as held. A value of 1 leaves the
    // key up.
    lowBitOnly.state[17] = 1;  // "pressed since last call" is not down
    EXPECT_EQ(HeldModifiers(lowBitOnly), 0);
}

// One row binds only Forward to key and mask, and gives the snapshots of two successive polls.
struct TriggerCase {
    const char* name;
    KeySnapshot previous;
    KeySnapshot current;
    std::int32_t key;
    std::int32_t mask;
    bool fires;
};

// A trigger needs its key down in current but not in previous, and held weights equal to the mask
// exactly. Held too long, a modifier arriving after the key, or an extra modifier all fail. A
// Shift trigger counts its own weight, so it matches mask 4 but not 0. No key combination can
// weigh 8 or -1.
TEST(DetectTriggers, EdgeAndExactMask) {
    const std::vector<TriggerCase> cases = {
        {"press with ctrl", Down({17}), Down({17, kF5}), kF5, 2, true},
        {"held since last poll", Down({17, kF5}), Down({17, kF5}), kF5, 2, false},
        {"modifier after the key", Down({kF5}), Down({17, kF5}), kF5, 2, false},
        {"extra shift", Down({}), Down({17, 16, kF5}), kF5, 2, false},
        {"mask 0 with nothing held", Down({}), Down({kF5}), kF5, 0, true},
        {"mask 0 with alt held", Down({}), Down({18, kF5}), kF5, 0, false},
        {"shift as trigger with its own weight", Down({}), Down({16}), 16, 4, true},
        {"shift as trigger with mask 0", Down({}), Down({16}), 16, 0, false},
        {"key code 0", Down({}), Down({}), 0, 0, false},
        {"mask 8", Down({}), Down({kF5}), kF5, 8, false},
        {"mask -1", Down({}), Down({16, 17, 18, kF5}), kF5, -1, false},
    };
    // Fresh Settings for each case, so the three unbound actions keep their defaults and must stay
    // silent.
    for (const TriggerCase& c : cases) {
        Settings settings;
        settings.Key[Forward] = c.key;
        settings.Mod[Forward] = c.mask;
        const auto fired = DetectTriggers(c.current, c.previous, settings);
        EXPECT_EQ(fired[Forward], c.fires) << c.name;
        EXPECT_FALSE(fired[Backward] || fired[Current] || fired[Paste]) << c.name;
    }
}

TEST(DetectTriggers, OutOfRangeKeyCodesNeverFireNorDisturbOthers) {
    Settings settings;
    // The first, second and fourth codes lie outside 0..255. Only the third, a valid code, may
    // fire, and the others must not reach outside the snapshot's array.
    settings.Key = {256, -1, kF5, 2147483647};
    KeySnapshot all;
    all.state.fill(-32768);
    // kF5 is pressed fresh with nothing held, matching the default mask 0 of the third action.
    const auto fired = DetectTriggers(Down({kF5}), Down({}), settings);
    EXPECT_EQ(fired, (std::array<bool, 4>{false, false, true, false}));
    EXPECT_EQ(DetectTriggers(all, Down({}), settings), (std::array<bool, 4>{}));  // mask 7 != 0
}

// Mode 0 types Ctrl+V and mode 1 types Shift+Insert; any other mode types no paste key. A nonzero
// ret adds Enter, so -1 counts as well. Held modifiers the paste does not use are released first
// and pressed again at the end. A modifier the paste needs that is already held is not pressed
// again, but it is lifted around Enter. When a sided code is down, that code is released and
// restored rather than the generic one.
TEST(PasteKeySequence, WorkedSequences) {
    struct Case {
        const char* name;
        std::int32_t mode;
        std::int32_t ret;
        KeySnapshot held;
        std::vector<KeyEvent> events;
    };
    // The second field of KeyEvent is true for a release, so P builds a press and R a release.
    auto P = [](std::uint8_t k) { return KeyEvent{k, false}; };
    auto R = [](std::uint8_t k) { return KeyEvent{k, true}; };
    const std::vector<Case> cases = {
        {"ctrl+v", 0, 0, Down({}), {P(17), P(86), R(86), R(17)}},
        {"ctrl+v, enter, ctrl and alt held: alt lifted around both, ctrl around enter",
         0,
         1,
         Down({17, 18}),
         {R(18), P(86), R(86), R(17), P(13), R(13), P(17), P(18)}},
        {"shift+insert, enter", 1, 1, Down({}), {P(16), P(45), R(45), R(16), P(13), R(13)}},
        {"shift+insert, ctrl held", 1, 0, Down({17}), {R(17), P(16), P(45), R(45), R(16), P(17)}},
        {"shift+insert, shift held", 1, 0, Down({16, 17}), {R(17), P(45), R(45), P(17)}},
        {"ctrl+v, shift and alt lifted around it",
         0,
         0,
         Down({16, 18}),
         {R(16), R(18), P(17), P(86), R(86), R(17), P(16), P(18)}},
        {"ctrl+v, right shift held: that very key lifted",
         0,
         0,
         Down({16, 161}),
         {R(161), P(17), P(86), R(86), R(17), P(161)}},
        {"no method, enter, shift held", -1, 1, Down({16}), {R(16), P(13), R(13), P(16)}},
        {"no method, enter, right ctrl and left alt held",
         -1,
         1,
         Down({17, 163, 18, 164}),
         {R(163), R(164), P(13), R(13), P(163), P(164)}},
        {"no method, enter -1", 2, -1, Down({}), {P(13), R(13)}},
        {"nothing", -1, 0, Down({16, 17, 18}), {}},
        {"ctrl+v, enter, all three held: shift and alt lifted once around both, ctrl around enter",
         0,
         1,
         Down({16, 17, 18}),
         {R(16), R(18), P(86), R(86), R(17), P(13), R(13), P(17), P(16), P(18)}},
    };
    // The "nothing" case shows that with no key to type, no held modifier is touched either.
    for (const Case& c : cases) {
        EXPECT_EQ(PasteKeySequence(c.held, c.mode, c.ret), c.events) << c.name;
    }
}

// Mode -1 types nothing, yet the 50 ms pause still follows.
TEST(SendPasteKeys, PausesFiftyMillisecondsAfterTheEventsEvenWithoutEvents) {
    Settings settings;
    settings.PasteMode = -1;
    RecordingInjector injector;
    SendPasteKeys(Down({}), settings, injector);
    EXPECT_TRUE(injector.events.empty());
    EXPECT_EQ(injector.pauses, (std::vector<int>{50}));
}

// The poller with a scripted keyboard, recording the actions it runs and when it typed.
struct PollerFixture {
    // The fields are declared before poller, which holds them, so they exist by the time it is
    // constructed.
    Settings settings;
    WorldSampler sampler;
    RecordingInjector injector;
    std::vector<std::string> log;
    // Each step is logged with the number of keys injected so far, which shows whether the paste
    // was typed before or after the step.
    KeyPoller poller{settings, sampler, injector, [this](ActionCode a) {
                         log.push_back("step " + std::to_string(a) + " after " +
                                       std::to_string(injector.events.size()) + " keys");
                     }};

    // One PollKeys for each snapshot, each seen as the whole keyboard at that moment.
    void Run(std::initializer_list<KeySnapshot> polls) {
        for (const KeySnapshot& s : polls) {
            sampler.world = s;
            poller.PollKeys();
        }
    }
};

// The combination stays held for three polls and fires once, is released on the fourth, and fires
// again on the fifth.
TEST(KeyPoller, HeldCombinationFiresOnceAndAgainAfterRelease) {
    PollerFixture f;
    f.settings.Key[Forward] = kF5;
    f.settings.Mod[Forward] = 2;
    f.Run({Down({17, kF5}), Down({17, kF5}), Down({17, kF5}), Down({17}), Down({17, kF5})});
    EXPECT_EQ(f.log, (std::vector<std::string>{"step 2 after 0 keys", "step 2 after 0 keys"}));
}

// With every action on F5 and mask 0, the actions fire as Backward (0), Current (1) and Forward
// (2). Paste comes last: it types the four Ctrl+V events, steps Forward and pauses once.
TEST(KeyPoller, SharedCombinationFiresInActionOrderWithPasteLast) {
    PollerFixture f;
    f.settings.Key = {kF5, kF5, kF5, kF5};
    f.Run({Down({kF5})});
    EXPECT_EQ(f.log, (std::vector<std::string>{"step 0 after 0 keys", "step 1 after 0 keys",
                                               "step 2 after 0 keys", "step 2 after 4 keys"}));
    EXPECT_EQ(f.injector.pauses, (std::vector<int>{50}));
}

// Ctrl is already down in the polled snapshot, so the sequence leaves Ctrl alone and types only V
// down and V up, followed by the step.
TEST(KeyPoller, PasteTypesFromThePollsSnapshotThenStepsForward) {
    PollerFixture f;
    f.settings.Key[Paste] = 'V';
    f.settings.Mod[Paste] = 2;  // Ctrl+V itself as the combination: Ctrl is held
    f.Run({Down({17, 'V'})});
    EXPECT_EQ(f.injector.events, (std::vector<KeyEvent>{{86, false}, {86, true}}));
    EXPECT_EQ(f.log, (std::vector<std::string>{"step 2 after 2 keys"}));
}

// The kept snapshot starts with every key up, so a key already held at the first poll counts as a
// fresh press. The unbound code 200 is ignored, and the sampled snapshot is kept for the next
// poll.
TEST(KeyPoller, FirstPollFiresForAKeyHeldAtStart) {
    PollerFixture f;
    f.settings.Key[Backward] = 33;
    f.Run({Down({33, 200})});
    EXPECT_EQ(f.log, (std::vector<std::string>{"step 0 after 0 keys"}));
    EXPECT_TRUE(f.poller.PreviousSnapshot().IsDown(33));
}

TEST(KeyPoller, PasteWaitsForTheClipboardAndDoesNothingWhenItIsNotReady) {
    PollerFixture f;
    bool ready = false;
    // A second poller sharing the fixture's objects, with a predicate that tells whether the
    // clipboard is ready for a paste.
    KeyPoller poller{f.settings, f.sampler, f.injector,
                     [&f](ActionCode a) { f.log.push_back("step " + std::to_string(a)); },
                     [&ready] { return ready; }};
    f.settings.Key[Paste] = kF5;
    // Each round releases and then presses F5, so both rounds see a fresh press; only the round
    // with the clipboard ready types, pauses and steps.
    for (bool clipboardReady : {false, true}) {
        ready = clipboardReady;
        f.sampler.world = Down({});
        poller.PollKeys();
        f.sampler.world = Down({kF5});
        poller.PollKeys();
    }
    // The first press found the clipboard still waiting for the current entry: no keys, no
    // step. The second pasted and stepped.
    EXPECT_EQ(f.injector.events.size(), 4u);
    EXPECT_EQ(f.injector.pauses, (std::vector<int>{50}));
    EXPECT_EQ(f.log, (std::vector<std::string>{"step 2"}));
}

// Default bindings match nothing, even with every key down (-1 has the sign bit) and after
// releases.
TEST(KeyPoller, DefaultSettingsNeverFire) {
    PollerFixture f;
    KeySnapshot all;
    all.state.fill(-1);
    f.Run({Down({}), all, Down({}), Down({16}), all});
    EXPECT_TRUE(f.log.empty());
    EXPECT_TRUE(f.injector.events.empty());
}

// The poller reads the settings it holds at every poll. Once F5 is bound to Current, a release and
// a new press are still needed to fire it.
TEST(KeyPoller, NewSettingsTakeEffectAtTheNextPoll) {
    PollerFixture f;
    f.Run({Down({kF5})});
    EXPECT_TRUE(f.log.empty());
    f.settings.Key[Current] = kF5;
    f.Run({Down({}), Down({kF5})});
    EXPECT_EQ(f.log, (std::vector<std::string>{"step 1 after 0 keys"}));
}

}  // namespace
}  // namespace rinkabo
