// The event-driven decision against the poller it replaces: a KeyPoller that polls after every
// key event must fire exactly as the KeyWatcher does, on random key sequences and settings.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fakes.h"
#include "keyboard/key_poller.h"
#include "keyboard/key_watcher.h"
#include "keyboard/paste_keys.h"

namespace rinkabo {
namespace {

using testing::Describe;
using testing::LoggingPoller;
using Watching = testing::LoggingWatcher;

struct PhysicalKey {
    std::uint8_t keycode;
    std::uint8_t virtualKey;
};

// Both sides of each modifier, two keys with one code (Return and KP_Enter), a key without a
// code, and some plain keys.
const std::vector<PhysicalKey> kKeyboard = {
    {50, 160}, {62, 161}, {37, 162}, {105, 163}, {64, 164}, {108, 165}, {38, 65},
    {56, 66},  {67, 112}, {68, 113}, {36, 13},   {104, 13}, {200, 0},
};

// The key state GetAsyncKeyState would report for the physical keys held: a code is down while
// any key of that code is, and Shift, Ctrl and Alt while either of their sides is.
KeySnapshot Reference(const std::vector<bool>& held) {
    KeySnapshot snapshot;
    for (std::size_t i = 0; i < kKeyboard.size(); ++i) {
        const std::uint8_t vk = kKeyboard[i].virtualKey;
        if (!held[i] || vk == 0) continue;
        snapshot.state[vk] = -32768;
        if (vk >= 160 && vk <= 165)
            snapshot.state[static_cast<std::size_t>(16 + (vk - 160) / 2)] = -32768;
    }
    return snapshot;
}

TEST(KeyWatcher, FiresAsAPollAfterEveryEventOnRandomSequences) {
    const std::vector<int> keyChoices = {16, 17, 18, 65, 66, 112, 13, 160, 162, 165, 0, -1, 256};
    std::mt19937 random(7);
    const auto below = [&random](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };

    Watching watching;
    LoggingPoller polling;
    std::vector<bool> held(kKeyboard.size(), false);
    int fired = 0;
    for (int round = 0; round < 200; ++round) {
        // New settings for both, announced to the poller as the dialog's OK does.
        for (int action = 0; action < kActionCount; ++action) {
            const auto a = static_cast<std::size_t>(action);
            watching.settings.Key[a] = keyChoices[below(keyChoices.size())];
            watching.settings.Mod[a] = below(10) == 0 ? 9 : static_cast<std::int32_t>(below(8));
        }
        watching.settings.PasteMode = static_cast<std::int32_t>(below(3));
        watching.settings.PasteReturn = static_cast<std::int32_t>(below(2));
        polling.settings = watching.settings;
        polling.poller.SettingsChanged();

        for (int step = 0; step < 60; ++step) {
            const std::size_t k = below(kKeyboard.size());
            // Mostly changes, sometimes a repeated press or a stray release.
            const bool down = below(5) == 0 ? held[k] : !held[k];
            held[k] = down;
            watching.watcher.OnKey(kKeyboard[k].keycode, kKeyboard[k].virtualKey, down);
            polling.sampler.world = Reference(held);
            polling.poller.PollKeys();
            ASSERT_EQ(watching.log, polling.log) << "round " << round << " step " << step;
            ASSERT_EQ(watching.watcher.Snapshot().state, polling.sampler.world.state);
        }
        fired += static_cast<int>(watching.log.size());
        watching.log.clear();
        polling.log.clear();
    }
    EXPECT_GT(fired, 100);  // the sequences did fire, often
}

TEST(KeyWatcher, ShortTapFiresOnceAndAHeldKeyOnlyOnce) {
    Watching w;
    w.settings.Key[Forward] = 112;
    w.settings.Mod[Forward] = kCtrlWeight;
    w.watcher.OnKey(105, 163, true);  // right Ctrl
    w.watcher.OnKey(67, 112, true);
    w.watcher.OnKey(67, 112, true);  // auto-repeat
    w.watcher.OnKey(67, 112, false);
    EXPECT_EQ(w.log, (std::vector<std::string>{"step 2"}));
    w.watcher.OnKey(37, 162, true);  // left Ctrl as well: still Ctrl alone
    w.watcher.OnKey(105, 163, false);
    w.watcher.OnKey(67, 112, true);
    EXPECT_EQ(w.log.size(), 2u);
    w.watcher.OnKey(50, 160, true);  // Ctrl+Shift is not Ctrl
    w.watcher.OnKey(67, 112, false);
    w.watcher.OnKey(67, 112, true);
    EXPECT_EQ(w.log.size(), 2u);
}

TEST(KeyWatcher, InjectedKeysUpdateTheStateButFireNothing) {
    Watching w;
    w.settings.Key[Current] = 17;  // Ctrl alone
    w.settings.Mod[Current] = kCtrlWeight;
    w.watcher.ExpectEcho({17, false});
    w.watcher.ExpectEcho({86, false});
    w.watcher.OnKey(37, 162, true, true);
    EXPECT_TRUE(w.watcher.Snapshot().IsDown(17));
    w.watcher.OnKey(55, 86, true, true);
    EXPECT_TRUE(w.log.empty());

    // The same key from elsewhere (a tool that also injects) fires once the echoes are used.
    w.watcher.OnKey(55, 86, false, true);
    w.watcher.OnKey(37, 162, false, true);
    w.watcher.OnKey(37, 162, true, true);
    EXPECT_EQ(w.log, (std::vector<std::string>{"step 1"}));
}

TEST(KeyWatcher, AnUnexpectedEventDropsTheEchoesStillAwaited) {
    Watching w;
    w.settings.Key[Backward] = 65;
    w.watcher.ExpectEcho({17, false});
    w.watcher.ExpectEcho({17, true});
    w.watcher.OnKey(38, 65, true, true);  // not the echo: decided as usual, and fires
    w.watcher.OnKey(38, 65, false, true);
    w.watcher.OnKey(38, 65, true, true);
    EXPECT_EQ(w.log, (std::vector<std::string>{"step 0", "step 0"}));
}

TEST(KeyWatcher, AReleaseCountsForTheCodeItsKeyWentDownWith) {
    Watching w;
    w.watcher.OnKey(38, 65, true);
    w.watcher.OnKey(38, 66, false);  // the keymap changed while the key was held
    EXPECT_FALSE(w.watcher.Snapshot().IsDown(65));
    EXPECT_FALSE(w.watcher.Snapshot().IsDown(66));
    w.watcher.OnKey(64, 164, true);
    w.watcher.ReleaseAll();
    EXPECT_FALSE(w.watcher.Snapshot().IsDown(18));
}

}  // namespace
}  // namespace rinkabo
