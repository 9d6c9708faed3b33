// The poller reads only the keys that can change its decisions. These tests hold it against a
// poller that reads all 256 keys, on random keyboards and random changes of the settings.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fakes.h"
#include "keyboard/key_event_state.h"
#include "keyboard/key_poller.h"
#include "keyboard/modifier_keys.h"
#include "keyboard/paste_keys.h"
#include "keyboard/sampled_keys.h"
#include "keyboard/trigger_detection.h"

namespace rinkabo {
namespace {

using testing::Describe;
using testing::Down;
using testing::LoggingPoller;
using testing::RecordingInjector;
using testing::WorldSampler;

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

// The poller driven by key events (a keyboard hook's) instead of a timer: it polls the state the
// events build after each event that changes it.
struct EventDrivenPoller {
    Settings settings;
    KeyEventState keys;
    RecordingInjector injector;
    std::vector<std::string> log;
    KeyPoller poller{settings, keys, injector, [this](ActionCode a) {
                         for (const KeyEvent& e : injector.events) log.push_back(Describe(e));
                         injector.events.clear();
                         log.push_back("step " + std::to_string(a));
                     }};
    void OnKey(const ReportedKey& key) {
        if (keys.OnKey(key)) poller.PollKeys();
    }
};

// The system's key state as the user's keys make it: a generic modifier in an event is the
// left key, and reads down while either side is.
KeySnapshot UserKeyboard(const std::vector<bool>& held) {
    KeySnapshot world;
    for (int code = 0; code < kKeyCodeCount; ++code) {
        if (held[static_cast<std::size_t>(code)])
            world.state[static_cast<std::size_t>(code)] = -32768;
    }
    for (int generic : {16, 17, 18}) {
        const bool down = held[static_cast<std::size_t>(generic == 16   ? 160
                                                        : generic == 17 ? 162
                                                                        : 164)] ||
                          held[static_cast<std::size_t>(generic == 16   ? 161
                                                        : generic == 17 ? 163
                                                                        : 165)];
        world.state[static_cast<std::size_t>(generic)] = down ? -32768 : 0;
    }
    return world;
}

// Random presses and releases (repeats, both sides of the modifiers, generic modifier codes from
// programs that inject them, the program's own keys among them), random keys held at start and
// random changes of the settings: the event-driven poller does exactly what a poller that saw
// all 256 keys after every one of the user's key changes does.
TEST(KeySampling, EventDrivenDecidesAsAPollAfterEveryChangeOnRandomSequences) {
    const std::vector<int> pool = {16, 17, 18, 65, 66, 112, 113, 160, 161, 162, 163, 164, 165};
    const std::vector<int> keyChoices = {16, 17, 18, 65, 66, 112, 113, 160, 0, -1, 256};
    std::mt19937 random(20261214);
    const auto pick = [&random](const std::vector<int>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    const auto chance = [&random](int percent) {
        return std::uniform_int_distribution<int>(0, 99)(random) < percent;
    };
    const auto randomSettings = [&](Settings& s) {
        for (std::size_t i = 0; i < s.Key.size(); ++i) {
            s.Key[i] = pick(keyChoices);
            s.Mod[i] = chance(90) ? pick({0, 1, 2, 4, 6, 7}) : pick({8, -1});
        }
        s.PasteMode = pick({0, 1, -1});
        s.PasteReturn = pick({0, 1});
    };

    int fired = 0;
    int firedAtStart = 0;
    for (int run = 0; run < 200; ++run) {
        EventDrivenPoller events;
        randomSettings(events.settings);
        FullSnapshotPoller full;
        std::vector<std::string> fullLog;
        // Keys held before the program starts, read from the system's state once.
        std::vector<bool> held(kKeyCodeCount, false);
        for (int key : pool) {
            if (key > 18 && chance(25)) held[static_cast<std::size_t>(key)] = true;
        }
        WorldSampler system;
        system.world = UserKeyboard(held);
        events.keys.Seed(system);
        events.poller.PollKeys();
        full.Poll(system.world, events.settings, fullLog);
        ASSERT_EQ(events.log, fullLog) << "run " << run << " start";
        firedAtStart += static_cast<int>(!fullLog.empty());

        for (int step = 0; step < 400; ++step) {
            if (chance(2)) {
                randomSettings(events.settings);
                events.poller.SettingsChanged();
            }
            int key = pick(pool);
            const bool own = chance(20);
            const bool down = chance(50);
            events.log.clear();
            fullLog.clear();
            events.OnKey({static_cast<std::uint8_t>(key), down, own});
            if (own) {
                ASSERT_TRUE(events.log.empty()) << "run " << run << " step " << step;
                continue;
            }
            if (key >= 16 && key <= 18) key = key == 16 ? 160 : key == 17 ? 162 : 164;
            if (held[static_cast<std::size_t>(key)] == down) continue;  // a repeat: no poll needed
            held[static_cast<std::size_t>(key)] = down;
            full.Poll(UserKeyboard(held), events.settings, fullLog);
            ASSERT_EQ(events.log, fullLog) << "run " << run << " step " << step;
            fired += static_cast<int>(!fullLog.empty());
        }
    }
    EXPECT_GT(fired, 500);  // plenty of firing compared, not only silence
    EXPECT_GT(firedAtStart, 5);
}

// The cases that the event-driven keys exist for, one event at a time.
TEST(KeySampling, EventDrivenFiresOnShortTapsHeldCombinationsAndOthersInjectedKeysOnly) {
    struct Case {
        const char* name;
        std::vector<int> heldAtStart;
        std::vector<ReportedKey> events;
        int steps;
    };
    const auto press = [](int key, bool own = false) {
        return ReportedKey{static_cast<std::uint8_t>(key), true, own};
    };
    const auto release = [](int key, bool own = false) {
        return ReportedKey{static_cast<std::uint8_t>(key), false, own};
    };
    const std::vector<Case> cases = {
        // Press and release with no poll in between still fires.
        {"tap", {162}, {press(kF9), release(kF9)}, 1},
        {"held at start fires once", {162, kF9}, {press(kF9), press(kF9), press(kF9)}, 1},
        {"released and pressed again", {162, kF9}, {release(kF9), press(kF9)}, 2},
        {"own keys never fire", {}, {press(17, true), press(kF9, true), release(kF9, true)}, 0},
        {"own Ctrl does not stand for the user's", {}, {press(162, true), press(kF9)}, 0},
        {"own release leaves the user's Ctrl held", {163}, {release(163, true), press(kF9)}, 1},
        {"another program's generic Ctrl", {}, {press(17), press(kF9), release(kF9)}, 1},
        {"right Ctrl, then the other side let go", {162, 163}, {release(162), press(kF9)}, 1},
        {"an extra modifier held", {162}, {press(160), press(kF9)}, 0},
    };
    for (const Case& c : cases) {
        EventDrivenPoller p;
        p.settings.Key[Forward] = kF9;
        p.settings.Mod[Forward] = 2;
        WorldSampler system;
        system.world = Down(c.heldAtStart);
        for (int generic : {16, 17, 18}) {
            for (std::uint8_t side : SidesOf(static_cast<std::uint8_t>(generic))) {
                if (system.world.IsDown(side))
                    system.world.state[static_cast<std::size_t>(generic)] = -32768;
            }
        }
        p.keys.Seed(system);
        p.poller.PollKeys();
        for (const ReportedKey& key : c.events) p.OnKey(key);
        EXPECT_EQ(p.log, std::vector<std::string>(static_cast<std::size_t>(c.steps), "step 2"))
            << c.name;
    }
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
