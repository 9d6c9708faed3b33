// The poller reads only the keys that can change its decisions. These tests hold it against a
// poller that reads all 256 keys, on random keyboards and random changes of the settings.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fakes.h"
#include "keyboard/key_poller.h"
#include "keyboard/paste_keys.h"
#include "keyboard/sampled_keys.h"
#include "keyboard/trigger_detection.h"

namespace rinkabo {
namespace {

using testing::Describe;
using testing::Down;
using testing::LoggingPoller;
using testing::RecordingInjector;

constexpr int kF9 = 120;

// What a poll does when it sees every key: the decisions on the whole snapshot.
class FullSnapshotPoller {
  public:
    void Poll(const KeySnapshot& world, const Settings& settings, std::vector<std::string>& log) {
        const auto fired = DetectTriggers(world, previous_, settings);
        for (ActionCode action : {Backward, Current, Forward}) {
            if (fired[static_cast<std::size_t>(action)])
                log.push_back("step " + std::to_string(action));
        }
        if (fired[Paste]) {
            for (const KeyEvent& e :
                 PasteKeySequence(world, settings.PasteMode, settings.PasteReturn)) {
                log.push_back(Describe(e));
            }
            log.push_back("step 2");
        }
        previous_ = world;
    }

  private:
    KeySnapshot previous_{};
};

TEST(KeySampling, DecidesAsReadingAllKeysOnRandomKeyboardsAndSettings) {
    // A small pool of keys, so that configured keys, modifiers and pressed keys meet often.
    const std::vector<int> pool = {16, 17, 18, 65, 66, 112, 113, 160, 255};
    const std::vector<int> keyChoices = {16, 17, 18, 65, 66, 112, 113, 160, 255, 0, -1, 256};
    std::mt19937 random(20261213);
    const auto pick = [&random](const std::vector<int>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    const auto chance = [&random](int percent) {
        return std::uniform_int_distribution<int>(0, 99)(random) < percent;
    };

    LoggingPoller sampling;
    FullSnapshotPoller full;
    std::vector<std::string> fullLog;
    KeySnapshot world;
    int fired = 0;
    for (int poll = 0; poll < 60000; ++poll) {
        // The keyboard changes between polls; a held key reads with any negative value, an
        // up key with 0 or the "pressed since" bit alone.
        for (int flips = std::uniform_int_distribution<int>(0, 2)(random); flips > 0; --flips) {
            const auto key = static_cast<std::size_t>(pick(pool));
            world.state[key] =
                world.state[key] < 0 ? (chance(50) ? 0 : 1) : (chance(50) ? -32768 : -32767);
        }
        sampling.sampler.world = world;
        sampling.poller.PollKeys();
        full.Poll(world, sampling.settings, fullLog);
        ASSERT_EQ(sampling.log, fullLog) << "poll " << poll;
        fired += static_cast<int>(!fullLog.empty());
        sampling.log.clear();
        fullLog.clear();

        if (chance(3)) {
            Settings& s = sampling.settings;
            for (std::size_t i = 0; i < s.Key.size(); ++i) {
                if (chance(50)) s.Key[i] = pick(keyChoices);
                if (chance(50)) s.Mod[i] = chance(90) ? pick({0, 1, 2, 4, 6, 7}) : pick({8, -1});
            }
            s.PasteMode = pick({0, 1, -1});
            s.PasteReturn = pick({0, 1});
            sampling.poller.SettingsChanged();
        }
    }
    EXPECT_GT(fired, 500);  // the comparison saw plenty of firing, not only silence
}

std::vector<int> Codes(const SampledKeys& keys) {
    return std::vector<int>(keys.begin(), keys.end());
}

TEST(KeySampling, ReadsTheModifiersAroundTheTriggerKeysAndNothingElse) {
    Settings settings;
    settings.Key = {kF9, 0, 300, kF9};
    EXPECT_EQ(Codes(KeysToSample(settings)), (std::vector<int>{16, 17, 18, kF9, 16, 17, 18}));
    settings.Key = {65, 17, 66, -5};
    EXPECT_EQ(Codes(KeysToSample(settings)), (std::vector<int>{16, 17, 18, 65, 66, 16, 17, 18}));

    LoggingPoller p;
    p.settings.Key = {112, 113, 114, 115};
    p.poller.PollKeys();
    EXPECT_EQ(p.sampler.reads, (std::vector<int>{16, 17, 18, 112, 113, 114, 115, 16, 17, 18}));
}

// A key that was already down when it became a trigger has not gone down: it fires only
// after it has been seen up, whether or not the change of the settings was announced.
TEST(KeySampling, KeyHeldWhenItBecomesATriggerDoesNotFire) {
    for (bool announced : {true, false}) {
        LoggingPoller p;
        p.settings.Key[Forward] = 65;
        p.sampler.world = Down({17, kF9});
        p.poller.PollKeys();
        p.settings.Key[Forward] = kF9;
        p.settings.Mod[Forward] = 2;
        if (announced) p.poller.SettingsChanged();
        p.poller.PollKeys();
        p.poller.PollKeys();
        EXPECT_TRUE(p.log.empty()) << "announced " << announced;
        p.sampler.world = Down({17});
        p.poller.PollKeys();
        p.sampler.world = Down({17, kF9});
        p.poller.PollKeys();
        EXPECT_EQ(p.log, (std::vector<std::string>{"step 2"})) << "announced " << announced;
    }
}

// The keyboard's state may change in the middle of a poll's reads (Wine refreshes its cached
// key states at most every 50 ms, at whichever read comes first after that). Ctrl and F9 that
// become visible together must fire once, wherever in the reads the change falls.
TEST(KeySampling, StateChangingDuringTheReadsNeverLosesAPress) {
    class ChangingSampler : public KeySampler {
      public:
        KeySnapshot before, after;
        int changeAtRead = 0;
        int reads = 0;
        std::int16_t KeyState(std::uint8_t code) override {
            const KeySnapshot& now = reads++ >= changeAtRead ? after : before;
            return static_cast<std::int16_t>(now.state[code]);
        }
    };
    for (int changeAt = 0; changeAt <= 7; ++changeAt) {
        Settings settings;
        settings.Key[Paste] = kF9;
        settings.Mod[Paste] = 2;
        ChangingSampler sampler;
        sampler.after = Down({17, kF9});
        sampler.changeAtRead = changeAt;
        RecordingInjector injector;
        int steps = 0;
        KeyPoller poller{settings, sampler, injector, [&steps](ActionCode) { ++steps; }};
        poller.PollKeys();
        poller.PollKeys();
        poller.PollKeys();
        EXPECT_EQ(steps, 1) << "change at read " << changeAt;
        EXPECT_EQ(injector.events, (std::vector<KeyEvent>{{86, false}, {86, true}}))
            << "change at read " << changeAt;
    }
}

// Wine answers from a per-thread copy of the key states, refreshed only by reads that go to
// its server: a read of a key the copy shows down does, a read of a key it shows up does not
// (until the copy is 50 ms old). With the combination's modifier held, a press of its key
// must still be seen at the first poll after it.
TEST(KeySampling, HeldModifierRefreshesACachedKeyboardForTheTriggerKey) {
    class CachedSampler : public KeySampler {
      public:
        KeySnapshot world, copy;
        std::int16_t KeyState(std::uint8_t code) override {
            if (copy.IsDown(code)) copy = world;
            return static_cast<std::int16_t>(copy.state[code]);
        }
    };
    Settings settings;
    settings.Key[Forward] = kF9;
    settings.Mod[Forward] = 2;
    CachedSampler sampler;
    sampler.world = Down({17});
    sampler.copy = sampler.world;  // Ctrl has been held for a while
    RecordingInjector injector;
    int steps = 0;
    KeyPoller poller{settings, sampler, injector, [&steps](ActionCode) { ++steps; }};
    poller.PollKeys();
    sampler.world = Down({17, kF9});
    poller.PollKeys();
    EXPECT_EQ(steps, 1);
}

}  // namespace
}  // namespace rinkabo
