// Polls that arrive while a step is still running: the platform answers messages during a
// paste's wait and during clipboard calls, and a poll may be one of them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/entry_list.h"
#include "engine/retrying_clipboard.h"
#include "fakes.h"
#include "keyboard/key_poller.h"
#include "keyboard/poller_holding_device.h"

namespace rinkabo {
namespace {

using testing::Down;
using testing::FakeListDisplay;
using testing::HoldableClipboardDevice;
using testing::RecordingInjector;
using testing::WorldSampler;

constexpr int kF5 = 116;
constexpr int kF9 = 120;

// Runs `during` once, inside the first pause that follows its setting: the polls that the
// platform would deliver while the paste waits.
class PausingInjector : public RecordingInjector {
  public:
    std::function<void()> during;
    void Pause(int milliseconds) override {
        RecordingInjector::Pause(milliseconds);
        if (!during) return;
        const std::function<void()> now = std::move(during);
        during = nullptr;
        now();
    }
};

struct NestingFixture {
    Settings settings;
    WorldSampler sampler;
    PausingInjector injector;
    std::vector<std::string> log;
    bool inside = false;  // within the first paste's wait
    KeyPoller poller{settings, sampler, injector, [this](ActionCode a) {
                         log.push_back(std::string(inside ? "inside the wait: " : "") + "step " +
                                       std::to_string(a) + " after " +
                                       std::to_string(injector.events.size()) + " keys");
                     }};

    NestingFixture() {
        settings.Key[Paste] = kF9;
        settings.Key[Forward] = kF5;
    }
    void Poll(const KeySnapshot& world) {
        sampler.world = world;
        poller.PollKeys();
    }
    // The keyboard as the polls during the wait see it, one snapshot a poll.
    void DuringTheWait(std::vector<KeySnapshot> worlds) {
        injector.during = [this, worlds] {
            inside = true;
            for (const KeySnapshot& world : worlds) Poll(world);
            inside = false;
        };
    }
};

TEST(KeyPollNesting, PressesDuringAPastesWaitActAfterItInTheirOrder) {
    NestingFixture f;
    f.Poll(Down({}));
    // A tap of Forward, then one of Paste, both over before the first paste is done.
    f.DuringTheWait({Down({kF5}), Down({}), Down({kF9}), Down({})});
    f.Poll(Down({kF9}));
    EXPECT_EQ(f.log, (std::vector<std::string>{"step 2 after 4 keys", "step 2 after 4 keys",
                                               "step 2 after 8 keys"}));
    EXPECT_EQ(f.injector.pauses.size(), 2u);
    // Nothing is left over for a later poll.
    f.Poll(Down({}));
    EXPECT_EQ(f.log.size(), 3u);
}

TEST(KeyPollNesting, APasteActedOnLateLiftsOnlyTheModifiersStillHeld) {
    NestingFixture f;
    f.settings.Mod[Paste] = 2;  // Ctrl+F9
    f.settings.PasteReturn = 1;
    f.Poll(Down({}));
    // The second Ctrl+F9 comes while the first waits; Ctrl is let go before it is acted on.
    f.DuringTheWait({Down({17}), Down({17, kF9}), Down({})});
    f.Poll(Down({17, kF9}));
    const std::vector<KeyEvent> first = {{86, false}, {86, true}, {17, true},
                                         {13, false}, {13, true}, {17, false}};
    // Ctrl pressed and released for the shortcut; nothing pressed again after Enter.
    const std::vector<KeyEvent> second = {{17, false}, {86, false}, {86, true},
                                          {17, true},  {13, false}, {13, true}};
    std::vector<KeyEvent> expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(f.injector.events, expected);
    EXPECT_EQ(f.log, (std::vector<std::string>{"step 2 after 6 keys", "step 2 after 12 keys"}));
}

TEST(KeyPollNesting, AHeldPollerActsAtTheFirstPollAfterTheHold) {
    NestingFixture f;
    f.Poll(Down({}));
    f.poller.Hold();
    f.poller.Hold();
    f.Poll(Down({kF5}));  // a tap while held
    f.Poll(Down({}));
    f.poller.Release();
    f.Poll(Down({}));
    EXPECT_TRUE(f.log.empty()) << "acted inside a hold";
    f.poller.Release();
    f.Poll(Down({kF5}));  // a new press, after the first one's step
    EXPECT_EQ(f.log, (std::vector<std::string>{"step 2 after 0 keys", "step 2 after 0 keys"}));

    // A key held across the hold fires once.
    f.Poll(Down({}));
    f.poller.Hold();
    f.Poll(Down({kF5}));
    f.poller.Release();
    f.Poll(Down({kF5}));
    f.Poll(Down({kF5}));
    EXPECT_EQ(f.log.size(), 3u);
}

// The program's wiring: the keys step the list, whose clipboard calls hold the poller.
struct EditorStepFixture {
    Settings settings;
    FakeListDisplay display;
    HoldableClipboardDevice device;
    WorldSampler sampler;
    RecordingInjector injector;
    KeyPoller poller{settings, sampler, injector, [this](ActionCode a) { list.StepAndCopy(a); }};
    PollerHoldingDevice heldDevice{device, poller};
    RetryingClipboard clipboard{heldDevice};
    EntryList list{display, clipboard, settings};

    EditorStepFixture() {
        settings.Key[Forward] = kF5;
        list.Replace(4, {u"one", u"two", u"three", u"four"});
        display.selected = 0;
        Poll(Down({}));
    }
    void Poll(const KeySnapshot& world) {
        sampler.world = world;
        poller.PollKeys();
    }
};

TEST(KeyPollNesting, APressPolledInsideAStepsClipboardCallStepsAfterThatStep) {
    EditorStepFixture f;
    // The editor's "↓": its emptying of the clipboard answers messages, among them the polls
    // of a tap of the Forward key.
    f.device.onEmptied = [&f] {
        f.device.onEmptied = nullptr;
        f.Poll(Down({kF5}));
        f.Poll(Down({}));
    };
    f.list.StepAndCopy(Forward);
    EXPECT_EQ(f.display.selected, 1);
    EXPECT_EQ(f.device.content, u"two");
    // The next poll takes the second step, from where the first one left the list.
    f.Poll(Down({}));
    EXPECT_EQ(f.display.selected, 2);
    EXPECT_EQ(f.device.writes, (std::vector<std::u16string>{u"two", u"three"}));
    EXPECT_EQ(f.device.content, u"three");
}

}  // namespace
}  // namespace rinkabo
