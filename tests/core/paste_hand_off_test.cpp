#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes.h"
#include "keyboard/paste_hand_off.h"
#include "keyboard/paste_keys.h"

namespace rinkabo {
namespace {

using testing::FakeListDisplay;
using testing::RecordingClipboard;
using testing::RecordingInjector;

// A list wired as in the Linux program: its writes go through the hand-off to the system
// clipboard, and Paste steps it forward.
struct HandOffFixture {
    Settings settings;
    KeySnapshot keyboard;
    FakeListDisplay display;
    RecordingClipboard system;
    RecordingInjector injector;
    std::vector<int> timer;  // every arming, -1 for a stop
    WindowOwner focus;       // the window that has the focus now
    PasteHandOff handOff{system,
                         injector,
                         settings,
                         keyboard,
                         [this](int ms) { timer.push_back(ms); },
                         [this] { return focus; }};
    EntryList list{display, handOff, settings};

    HandOffFixture() {
        display.onClick = [this] { list.StepAndCopy(Current); };
    }
    void Import(const std::vector<std::u16string>& entries) {
        list.Replace(entries.size(), entries);
        display.SetSelectedIndex(0);
        system.log.clear();
    }
    void Paste() {
        handOff.Paste([this] { list.StepAndCopy(Forward); });
    }
    int Pastes() const {
        int n = 0;
        for (const KeyEvent& e : injector.events) n += e.key == 86 && !e.release;
        return n;
    }
};

TEST(PasteHandOff, TheLineStaysOnOfferUntilReadThenTheNextOneComes) {
    HandOffFixture f;
    f.Import({u"one", u"two", u"three"});
    ASSERT_EQ(f.system.content, u"one");

    f.Paste();
    EXPECT_EQ(f.injector.events,
              (std::vector<KeyEvent>{{17, false}, {86, false}, {86, true}, {17, true}}));
    EXPECT_EQ(f.display.selected, 1);     // the list stepped at once
    EXPECT_EQ(f.system.content, u"one");  // but the target has not read yet
    EXPECT_TRUE(f.system.log.empty());
    EXPECT_EQ(f.timer, (std::vector<int>{kPasteHoldMs}));

    f.handOff.OnTextRead({});
    f.handOff.OnTextRead({});  // a second format asked for: no new grace
    EXPECT_EQ(f.timer, (std::vector<int>{kPasteHoldMs, kPasteReadGraceMs}));
    EXPECT_EQ(f.system.content, u"one");
    f.handOff.OnTimer();
    EXPECT_EQ(f.system.content, u"two");
    EXPECT_FALSE(f.handOff.InFlight());

    f.handOff.OnTextRead({});  // reads with no paste in flight change nothing
    f.handOff.OnTimer();
    EXPECT_EQ(f.system.content, u"two");
    EXPECT_EQ(f.timer.back(), -1);
}

TEST(PasteHandOff, ATargetThatNeverReadsGetsTheNextLineAfterTheHold) {
    HandOffFixture f;
    f.Import({u"one", u"two"});
    f.Paste();
    EXPECT_EQ(f.system.content, u"one");
    f.handOff.OnTimer();  // the hold has passed
    EXPECT_EQ(f.system.content, u"two");
}

TEST(PasteHandOff, PastesPressedInFlightPasteTheirOwnLinesInOrder) {
    HandOffFixture f;
    f.Import({u"one", u"two", u"three", u"four"});
    f.Paste();
    f.Paste();  // before the target has read "one"
    f.Paste();
    EXPECT_EQ(f.Pastes(), 1);
    EXPECT_EQ(f.display.selected, 3);
    EXPECT_EQ(f.system.content, u"one");

    std::vector<std::u16string> offered = {f.system.content};
    for (int i = 0; i < 2; ++i) {
        f.handOff.OnTextRead({});
        f.handOff.OnTimer();
        offered.push_back(f.system.content);  // on offer when the next keys go out
        EXPECT_EQ(f.Pastes(), i + 2);
    }
    EXPECT_EQ(offered, (std::vector<std::u16string>{u"one", u"two", u"three"}));
    f.handOff.OnTextRead({});
    f.handOff.OnTimer();
    EXPECT_EQ(f.system.content, u"four");
    EXPECT_FALSE(f.handOff.InFlight());
}

TEST(PasteHandOff, APasteWithoutAListLeavesTheClipboardAlone) {
    HandOffFixture f;
    f.system.content = u"the user's own copy";
    f.Paste();
    EXPECT_EQ(f.Pastes(), 1);
    f.handOff.OnTimer();
    EXPECT_TRUE(f.system.log.empty());
    EXPECT_EQ(f.system.content, u"the user's own copy");
}

TEST(PasteHandOff, KeysFollowTheKeyboardWhenTheyAreTyped) {
    HandOffFixture f;
    f.Import({u"one", u"two"});
    f.settings.PasteMode = 1;
    f.settings.PasteReturn = 1;
    f.keyboard.state[17] = -32768;  // Ctrl held
    f.Paste();
    f.Paste();
    f.keyboard.state[17] = 0;  // released before the first Enter and the queued paste go out
    f.injector.events.clear();
    f.handOff.OnTextRead({});
    f.handOff.OnTimer();
    EXPECT_EQ(f.injector.events,
              (std::vector<KeyEvent>{
                  {13, false}, {13, true}, {16, false}, {45, false}, {45, true}, {16, true}}));
}

TEST(PasteHandOff, TheEnterOfAPasteWaitsForTheTargetsRead) {
    HandOffFixture f;
    f.Import({u"one", u"two", u"three"});
    f.settings.PasteReturn = 1;
    const std::vector<KeyEvent> ctrlV = {{17, false}, {86, false}, {86, true}, {17, true}};
    const std::vector<KeyEvent> enter = {{13, false}, {13, true}};
    auto then = [](std::vector<KeyEvent> a, const std::vector<KeyEvent>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };

    // Read: the Enter goes after the read's grace, before the next line reaches the clipboard.
    f.Paste();
    EXPECT_EQ(f.injector.events, ctrlV);
    f.handOff.OnTextRead({});
    EXPECT_EQ(f.injector.events, ctrlV);
    f.system.log.clear();
    f.handOff.OnTimer();
    EXPECT_EQ(f.injector.events, then(ctrlV, enter));
    EXPECT_EQ(f.system.log, (std::vector<std::u16string>{RecordingClipboard::kCleared, u"two"}));

    // Never read: the Enter goes when the hold is over. Held modifiers are lifted around it.
    f.injector.events.clear();
    f.Paste();
    f.keyboard.state[16] = -32768;
    f.handOff.OnTimer();
    EXPECT_EQ(f.injector.events, then(ctrlV, {{16, true}, {13, false}, {13, true}, {16, false}}));
    EXPECT_EQ(f.system.content, u"three");

    // No shortcut: nothing to read, the Enter goes at once.
    f.keyboard.state[16] = 0;
    f.settings.PasteMode = -1;
    f.injector.events.clear();
    f.Paste();
    EXPECT_EQ(f.injector.events, enter);
    f.handOff.OnTimer();
    EXPECT_EQ(f.injector.events, enter);
}

TEST(PasteHandOff, ShiftInsertPutsEachPastedLineOnTheInsertSelectionToo) {
    HandOffFixture f;
    RecordingClipboard primary;
    f.handOff.SetInsertSelection(&primary);
    f.Import({u"one", u"two", u"three", u"four"});

    // Ctrl+V leaves the second selection alone.
    f.Paste();
    f.handOff.OnTimer();
    EXPECT_TRUE(primary.log.empty());

    // Shift+Insert: the line of each press, a queued one too, goes there before its keys, and
    // the steps in between do not.
    f.settings.PasteMode = kShiftInsertMode;
    f.Paste();
    EXPECT_EQ(primary.log, (std::vector<std::u16string>{u"two"}));
    f.Paste();
    EXPECT_EQ(primary.log, (std::vector<std::u16string>{u"two"}));
    f.handOff.OnTimer();
    EXPECT_EQ(primary.log, (std::vector<std::u16string>{u"two", u"three"}));
    EXPECT_EQ(f.system.content, u"three");
    f.handOff.OnTimer();
    EXPECT_EQ(f.system.content, u"four");
    EXPECT_EQ(primary.log, (std::vector<std::u16string>{u"two", u"three"}));

    // No paste method: nothing is typed and nothing offered.
    f.settings.PasteMode = -1;
    f.Paste();
    EXPECT_EQ(primary.log.size(), 2u);
}

// Two windows of other programs, and the target's program reading through a hidden window of
// its own (as Qt does).
const WindowOwner kTarget{0x100, 0x400000, 77};
const WindowOwner kTargetsRequestor{0x180, 0x400000, 0};
const WindowOwner kHistory{0x200, 0x600000, 88};
const WindowOwner kOther{0x300, 0x800000, 99};
const std::vector<KeyEvent> kCtrlV = {{17, false}, {86, false}, {86, true}, {17, true}};
const std::vector<KeyEvent> kEnter = {{13, false}, {13, true}};

std::vector<KeyEvent> Then(std::vector<KeyEvent> a, const std::vector<KeyEvent>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(PasteHandOff, OnlyAReadByTheProgramOfTheWindowPastedIntoCounts) {
    struct Case {
        const char* what;
        WindowOwner focusAtPress;
        WindowOwner reader;
        bool counts;
    };
    const Case cases[] = {
        {"a clipboard history", kTarget, kHistory, false},
        {"the target's hidden requestor window", kTarget, kTargetsRequestor, true},
        {"a window inside the target's top level", kTarget, {0x100, 0x900000, 0}, true},
        {"another connection of the target's process", kTarget, {0x500, 0x900000, 77}, true},
        {"a reader that cannot be told", kTarget, {}, true},
        {"anyone when the focus could not be told", {}, kHistory, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandOffFixture f;
        f.focus = c.focusAtPress;
        f.Import({u"one", u"two"});
        f.Paste();
        f.focus = kOther;  // where the focus is at the read does not matter
        f.handOff.OnTextRead(c.reader);
        EXPECT_EQ(f.timer.back(), c.counts ? kPasteReadGraceMs : kPasteHoldMs);
        EXPECT_EQ(f.system.content, u"one");
        if (!c.counts) {
            // Served, and the paste still waits for its target.
            f.handOff.OnTextRead(kTargetsRequestor);
            EXPECT_EQ(f.timer.back(), kPasteReadGraceMs);
        }
        f.handOff.OnTimer();
        EXPECT_EQ(f.system.content, u"two");
    }
}

TEST(PasteHandOff, AHistoryReadingEachNewLineAtOnceLeavesQuickPastesInOrder) {
    HandOffFixture f;
    f.focus = kTarget;
    f.Import({u"A1", u"B2", u"C3", u"D4"});
    f.Paste();
    f.Paste();
    f.Paste();
    std::u16string pasted;
    for (int i = 0; i < 3; ++i) {
        // The history reads the line on offer at once; a grace started by that read would run
        // out long before the slow target reads.
        f.handOff.OnTextRead(kHistory);
        if (f.timer.back() == kPasteReadGraceMs) f.handOff.OnTimer();
        pasted += f.system.content;
        f.handOff.OnTextRead(kTargetsRequestor);
        f.handOff.OnTimer();
    }
    EXPECT_EQ(pasted, u"A1B2C3");
    EXPECT_EQ(f.Pastes(), 3);
    EXPECT_EQ(f.system.content, u"D4");
    EXPECT_FALSE(f.handOff.InFlight());
}

TEST(PasteHandOff, KeysForAWindowTheFocusLeftAreDropped) {
    HandOffFixture f;
    f.settings.PasteReturn = 1;
    f.Import({u"one", u"two", u"three", u"four", u"five", u"six"});

    // Two presses in a window that never reads; the user turns to another window: the first
    // paste's Enter and the queued paste are dropped, and the list's line comes back.
    f.focus = kTarget;
    f.Paste();
    f.Paste();
    f.focus = kOther;
    f.handOff.OnTimer();
    EXPECT_EQ(f.injector.events, kCtrlV);
    EXPECT_EQ(f.system.content, u"three");
    EXPECT_FALSE(f.handOff.InFlight());

    // A press in the window turned to while the first still waits: only the first's Enter
    // goes; the second paste is typed there with its own line and Enter.
    f.injector.events.clear();
    f.focus = kTarget;
    f.Paste();
    f.focus = kOther;
    f.Paste();
    f.handOff.OnTimer();
    EXPECT_EQ(f.injector.events, Then(kCtrlV, kCtrlV));
    EXPECT_EQ(f.system.content, u"four");
    f.handOff.OnTextRead(kOther);
    f.handOff.OnTimer();
    EXPECT_EQ(f.injector.events, Then(Then(kCtrlV, kCtrlV), kEnter));
    EXPECT_EQ(f.system.content, u"five");

    // A focus that cannot be told now holds nothing back.
    f.injector.events.clear();
    f.focus = kTarget;
    f.Paste();
    f.Paste();
    f.focus = {};
    f.handOff.OnTimer();
    EXPECT_EQ(f.injector.events, Then(Then(kCtrlV, kEnter), kCtrlV));
}

TEST(PasteHandOff, WritesOutsideAPastePassStraightThrough) {
    HandOffFixture f;
    f.Import({u"one", u"two"});
    f.list.StepAndCopy(Forward);
    EXPECT_EQ(f.system.log, (std::vector<std::u16string>{RecordingClipboard::kCleared, u"two",
                                                         RecordingClipboard::kCleared, u"two"}));
    EXPECT_TRUE(f.timer.empty());
}

}  // namespace
}  // namespace rinkabo
