// The paste's hand-over: the next entry goes onto the clipboard only once the paste's target
// has read the current one, however late it handles the paste keys, within a bound.
#include <gtest/gtest.h>

#include "engine/paste_hand_over.h"
#include "fakes.h"
#include "keyboard/key_poller.h"

namespace rinkabo::testing {
namespace {

constexpr int kF9 = 120;
constexpr ProcessId kOwn = 10;
constexpr ProcessId kTarget = 20;
constexpr ProcessId kViewer = 30;

std::string Ascii(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

// The program's paste path with a scripted system: a list of three entries on a clipboard that
// tells the hand-over when it is emptied, the poller with the hand-over, and a clock that moves
// while the program pauses or waits. `log` records each read ("<reader> got <text> at <ms>")
// and each step ("step at <ms>").
struct HandOverFixture {
    Settings settings;
    ScriptedOfferPort port;
    HoldableClipboardDevice device;
    RetryingClipboard clipboard{device};
    PasteHandOver handOver{port, clipboard};
    FakeListDisplay display;
    EntryList list{display, clipboard, settings};
    WorldSampler sampler;
    ClockedInjector injector{port};
    std::vector<std::string> log;
    KeyPoller poller{settings,
                     sampler,
                     injector,
                     [this](ActionCode action) {
                         log.push_back("step at " + std::to_string(port.now));
                         list.StepAndCopy(action);
                     },
                     nullptr,
                     &handOver};

    explicit HandOverFixture(bool filled = true) {
        settings.Key[Paste] = kF9;
        settings.PasteMode = 0;
        port.own = kOwn;
        port.focused = kTarget;
        device.onEmptied = [this] { handOver.Withdrawn(); };
        display.onClick = [this] { list.StepAndCopy(Current); };
        if (filled) {
            list.Replace(3, {u"one", u"two", u"three"});
            list.StepAndCopy(Current);  // as the import does: "one" on the clipboard
        }
    }

    // `reader` asks for the clipboard's data `after` ms from now.
    void ReadAfter(ProcessId reader, std::int64_t after) {
        port.at.emplace(port.now + after, [this, reader] {
            const std::u16string* text = handOver.Request(reader);
            log.push_back(std::to_string(reader) + " got " + (text ? Ascii(*text) : "nothing") +
                          " at " + std::to_string(port.now));
        });
    }
    // Another program puts something of its own on the clipboard `after` ms from now.
    void CopyElsewhereAfter(std::int64_t after) {
        port.at.emplace(port.now + after, [this] {
            handOver.Withdrawn();
            log.push_back("copied elsewhere at " + std::to_string(port.now));
        });
    }
    // A press of the paste key, the clock set to `start` first.
    void PressPaste(std::int64_t start = 0) {
        port.now = start;
        sampler.world = Down({});
        poller.PollKeys();
        sampler.world = Down({kF9});
        poller.PollKeys();
    }
};

TEST(PasteHandOver, SlowTargetGetsTheEntryOfThePressAndTheStepWaitsForItsRead) {
    HandOverFixture f;
    f.ReadAfter(kTarget, 250);
    f.PressPaste();
    EXPECT_EQ(f.log, (std::vector<std::string>{"20 got one at 250", "step at 250"}));
    // Offered before the keys; one wait from the end of the pause to the bound, cut short by
    // the read.
    EXPECT_EQ(f.port.calls, (std::vector<std::string>{"offer", "wait 950"}));
    EXPECT_EQ(f.device.content, u"two");
    EXPECT_EQ(f.injector.events.size(), 4u);
}

TEST(PasteHandOver, ThreePressesIntoASlowTargetPasteEachLineOnceInOrder) {
    HandOverFixture f;
    for (std::int64_t start : {0, 2000, 4000}) {
        f.port.now = start;
        f.ReadAfter(kTarget, 300);
        f.PressPaste(start);
    }
    EXPECT_EQ(f.log,
              (std::vector<std::string>{"20 got one at 300", "step at 300", "20 got two at 2300",
                                        "step at 2300", "20 got three at 4300", "step at 4300"}));
    // Clamped at the last entry: it stays on the clipboard.
    EXPECT_EQ(f.device.content, u"three");
}

TEST(PasteHandOver, ATargetThatReadsWithinThePauseKeepsTheFiftyMilliseconds) {
    HandOverFixture f;
    f.ReadAfter(kTarget, 5);
    f.PressPaste();
    EXPECT_EQ(f.log, (std::vector<std::string>{"20 got one at 5", "step at 50"}));
    EXPECT_EQ(f.port.calls, (std::vector<std::string>{"offer"}));
}

TEST(PasteHandOver, WhoseReadEndsTheWait) {
    struct Case {
        const char* name;
        ProcessId focused;
        std::function<void(HandOverFixture&)> script;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"the target",
         kTarget,
         [](HandOverFixture& f) { f.ReadAfter(kTarget, 400); },
         {"20 got one at 400", "step at 400"}},
        {"a reader that cannot be told counts as the target",
         kTarget,
         [](HandOverFixture& f) { f.ReadAfter(0, 400); },
         {"0 got one at 400", "step at 400"}},
        {"with the focus unknown any reader counts",
         0,
         [](HandOverFixture& f) { f.ReadAfter(kViewer, 400); },
         {"30 got one at 400", "step at 400"}},
        {"a viewer's read is answered, and the target's read can no longer be seen: the bound",
         kTarget,
         [](HandOverFixture& f) { f.ReadAfter(kViewer, 100); },
         {"30 got one at 100", "step at 1000"}},
        {"nobody reads: the bound", kTarget, [](HandOverFixture&) {}, {"step at 1000"}},
        {"another program copies: nothing left to wait for",
         kTarget,
         [](HandOverFixture& f) { f.CopyElsewhereAfter(400); },
         {"copied elsewhere at 400", "step at 400"}},
    };
    for (const Case& c : cases) {
        HandOverFixture f;
        f.port.focused = c.focused;
        c.script(f);
        f.PressPaste();
        EXPECT_EQ(f.log, c.log) << c.name;
    }
}

TEST(PasteHandOver, NoOfferNoWait) {
    struct Case {
        const char* name;
        std::function<void(HandOverFixture&)> setUp;
        bool triesOffer;
    };
    const Case cases[] = {
        {"the clipboard is held", [](HandOverFixture& f) { f.port.offerable = false; }, true},
        {"the focus is in this program", [](HandOverFixture& f) { f.port.focused = kOwn; }, false},
        {"a write is still put off",
         [](HandOverFixture& f) {
             f.device.held = true;
             f.list.StepAndCopy(Current);
             f.device.held = false;
         },
         false},
        {"no paste shortcut, Enter alone",
         [](HandOverFixture& f) {
             f.settings.PasteMode = -1;
             f.settings.PasteReturn = 1;
         },
         false},
    };
    for (const Case& c : cases) {
        HandOverFixture f;
        c.setUp(f);
        f.ReadAfter(kTarget, 300);
        f.PressPaste();
        EXPECT_EQ(f.port.calls,
                  c.triesOffer ? std::vector<std::string>{"offer"} : std::vector<std::string>{})
            << c.name;
        // The plain paste of old: the pause, then the step.
        EXPECT_EQ(f.log.front(), "step at 50") << c.name;
    }
}

TEST(PasteHandOver, ShiftInsertIsWatchedLikeCtrlV) {
    HandOverFixture f;
    f.settings.PasteMode = 1;
    f.ReadAfter(kTarget, 250);
    f.PressPaste();
    EXPECT_EQ(f.log, (std::vector<std::string>{"20 got one at 250", "step at 250"}));
}

TEST(PasteHandOver, NothingWrittenYetNothingOffered) {
    HandOverFixture f(false);
    f.PressPaste();
    EXPECT_TRUE(f.port.calls.empty());
    EXPECT_EQ(f.handOver.Request(kTarget), nullptr);
}

TEST(PasteHandOver, AnOfferLeavesTheClipboardWithTheNextWrite) {
    HandOverFixture f;
    ASSERT_TRUE(f.handOver.Offer());
    f.list.StepAndCopy(Forward);
    EXPECT_EQ(f.handOver.Request(kTarget), nullptr);
    EXPECT_EQ(f.handOver.EndForExit(), std::nullopt);
}

TEST(PasteHandOver, ExitLeavesAnOfferNeverGivenOnTheClipboardAndEndsTheWait) {
    HandOverFixture f;
    ASSERT_TRUE(f.handOver.Offer());
    EXPECT_EQ(f.handOver.EndForExit(), std::optional<std::u16string>(u"one"));
    EXPECT_EQ(f.handOver.Request(kTarget), nullptr);
    EXPECT_EQ(f.handOver.WaitForTake(), PasteHandOver::Outcome::Withdrawn);

    // Once given, the data is the system's: nothing is left to put there.
    HandOverFixture given;
    ASSERT_TRUE(given.handOver.Offer());
    ASSERT_NE(given.handOver.Request(kTarget), nullptr);
    EXPECT_EQ(given.handOver.EndForExit(), std::nullopt);
}

}  // namespace
}  // namespace rinkabo::testing
