/*
 * Tests the path from a list entry to keys sent to another window. TypedKeys turns UTF-16 text
 * into key events, and TextToType picks the current entry with its escapes expanded as for the
 * clipboard. EntryTyper sends the events through a KeyInjector in pieces of about
 * kTypingChunkEvents: the first piece inside Type, each later one on a timer tick, then a
 * kPastePauseMs pause before it goes idle. Held modifiers are lifted before the text and pressed
 * again after it, and presses made during a typing queue behind it. The timer is simulated, so
 * each test fires OnTimer itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "fakes.h"
#include "keyboard/entry_typing.h"
#include "keyboard/key_poller.h"
#include "keyboard/key_watcher.h"
#include "keyboard/keysym_map.h"

namespace rinkabo {
namespace {

using testing::Describe;
using testing::Down;
using testing::ListFixture;
using testing::OneShotTimer;
using testing::RecordingInjector;
using testing::TypedCharacters;

// Turns each event into a Describe line, so expectations read as "press 13" or "type U+0061".
std::vector<std::string> Log(const std::vector<KeyEvent>& events) {
    std::vector<std::string> log;
    for (const KeyEvent& e : events) log.push_back(Describe(e));
    return log;
}

// Every line break form becomes one Enter press and release (13): CR LF counts once, but LF CR is
// two breaks. A surrogate pair becomes one code point, and any unpaired half becomes its own
// U+FFFD, so a reversed pair gives two. Backspace, escape, NUL and DEL produce no event.
TEST(TypedKeys, LineBreaksTabsControlsAndSurrogates) {
    struct Case {
        const char* what;
        std::u16string text;
        std::vector<std::string> keys;
    };
    const std::vector<Case> cases = {
        {"plain", u"a日", {"type U+0061", "type U+65E5"}},
        {"CR LF is one Enter", u"a\r\nb", {"type U+0061", "press 13", "release 13", "type U+0062"}},
        {"a lone CR is one Enter",
         u"a\rb",
         {"type U+0061", "press 13", "release 13", "type U+0062"}},
        {"a lone LF is one Enter",
         u"a\nb",
         {"type U+0061", "press 13", "release 13", "type U+0062"}},
        {"LF CR is two line breaks", u"\n\r", {"press 13", "release 13", "press 13", "release 13"}},
        {"two CR LF are two Enters",
         u"\r\n\r\n",
         {"press 13", "release 13", "press 13", "release 13"}},
        {"CR at the end", u"a\r", {"type U+0061", "press 13", "release 13"}},
        {"tab", u"\tx", {"press 9", "release 9", "type U+0078"}},
        {"a pair is one character", u"𠮷野", {"type U+20BB7", "type U+91CE"}},
        {"pair at the end of plane 16", u"\U0010FFFF", {"type U+10FFFF"}},
        {"lone high surrogate",
         std::u16string(u"a") + char16_t(0xD842) + u"b",
         {"type U+0061", "type U+FFFD", "type U+0062"}},
        {"high surrogate at the end",
         std::u16string(u"a") + char16_t(0xD842),
         {"type U+0061", "type U+FFFD"}},
        {"lone low surrogate", std::u16string(1, char16_t(0xDFB7)), {"type U+FFFD"}},
        {"reversed pair",
         std::u16string{char16_t(0xDFB7), char16_t(0xD842)},
         {"type U+FFFD", "type U+FFFD"}},
        {"backspace, escape, NUL and DEL are not typed",
         std::u16string{u'a', 0x08, 0x1B, 0x00, 0x7F, u'b'},
         {"type U+0061", "type U+0062"}},
        {"space and no-break space are characters", u" \u00A0", {"type U+0020", "type U+00A0"}},
        {"empty", u"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Log(TypedKeys(c.text)), c.keys) << c.what;
    }
}

// The result follows the cursor and EscapeSequence. With escapes on, \t becomes a tab and \n
// becomes CR LF; with no list, or with the cursor at -1, the text is empty.
TEST(TextToType, TheCurrentEntryAsItIsCopied) {
    ListFixture f;
    EXPECT_EQ(TextToType(f.list, f.settings), u"") << "no list";
    f.Fill({u"one\\ttab\\nline", u"two"}, 0);
    f.settings.EscapeSequence = 1;
    EXPECT_EQ(TextToType(f.list, f.settings), u"one\ttab\r\nline");
    f.settings.EscapeSequence = 0;
    EXPECT_EQ(TextToType(f.list, f.settings), u"one\\ttab\\nline");
    f.display.selected = 1;
    EXPECT_EQ(TextToType(f.list, f.settings), u"two");
    f.display.selected = -1;
    EXPECT_EQ(TextToType(f.list, f.settings), u"") << "nothing selected";
}

// A typer over a recording injector and timer; `held` is what the user holds now.
struct TyperFixture {
    Settings settings;
    RecordingInjector injector;
    OneShotTimer timer;
    KeySnapshot held;
    // Declared after the members its callbacks reach, because members are initialised in
    // declaration order. The first callback arms the one-shot timer; the second reads what the
    // user holds at that moment.
    EntryTyper typer{injector, settings, [this](int ms) { timer.Arm(ms); },
                     [this](std::uint8_t key) { return held.IsDown(key); }};

    // Fires the timer until the typer is idle; returns the number of ticks.
    int RunToEnd() {
        int ticks = 0;
        while (typer.Busy()) {
            // A busy typer must have armed the timer. If it has not, the loop breaks rather than
            // spinning forever.
            EXPECT_GE(timer.armed, 0) << "busy without a timer";
            if (timer.armed < 0) break;
            // Cleared before the tick, so any value present after OnTimer is a fresh arming made
            // during that tick.
            timer.armed = -1;
            typer.OnTimer();
            ++ticks;
        }
        return ticks;
    }
};

TEST(EntryTyper, HeldModifiersAreLiftedAroundTextAndEnterThenPressedAgain) {
    TyperFixture f;
    f.settings.PasteReturn = 1;
    // 120 is held too but is neither released nor pressed again. 17 and 18 are released first and
    // pressed again last, in the same order.
    f.held = Down({17, 18, 120});
    f.typer.Type(u"a\tb", f.held);
    EXPECT_EQ(Log(f.injector.events),
              (std::vector<std::string>{"release 17", "release 18", "type U+0061", "press 9",
                                        "release 9", "type U+0062", "press 13", "release 13",
                                        "press 17", "press 18"}));
    // Then the paste's pause, and the typer is idle.
    EXPECT_EQ(f.timer.arms, (std::vector<int>{kPastePauseMs}));
    EXPECT_TRUE(f.typer.Busy());
    EXPECT_EQ(f.RunToEnd(), 1);
    EXPECT_EQ(f.injector.events.size(), 10u);
}

// The modifiers lifted come from what is held at the press. The ones pressed again come from what
// is still held when the text ends, so a key let go in the meantime stays up.
TEST(EntryTyper, WhatIsPressedAgainFollowsWhatTheUserStillHolds) {
    struct Case {
        const char* what;
        // Vectors, not initializer lists: a list's elements would not outlive the table's
        // initialisation.
        std::vector<int> atPress;
        std::vector<int> atEnd;
        std::vector<std::string> keys;
    };
    const std::vector<Case> cases = {
        {"nothing held, no Enter", {}, {}, {"type U+0078"}},
        {"Ctrl let go meanwhile",
         {17, 16},
         {16},
         {"release 17", "release 16", "type U+0078", "press 16"}},
        {"all let go", {17, 16, 18}, {}, {"release 17", "release 16", "release 18", "type U+0078"}},
    };
    for (const Case& c : cases) {
        // Long enough to need a tick, so that the hands can change before its end.
        TyperFixture f;
        f.held = Down(c.atPress);
        // One character more than a piece, so the end falls on a tick after held has changed.
        f.typer.Type(std::u16string(kTypingChunkEvents + 1, u'x'), f.held);
        f.held = Down(c.atEnd);
        f.RunToEnd();
        // Folds repeated "type U+0078" lines into one, so each case's expectation stays short.
        std::vector<std::string> collapsed;  // one line for the run of x's
        for (const std::string& line : Log(f.injector.events)) {
            if (line == "type U+0078" && !collapsed.empty() && collapsed.back() == line) continue;
            collapsed.push_back(line);
        }
        EXPECT_EQ(collapsed, c.keys) << c.what;
    }
}

TEST(EntryTyper, AFocusMovedElsewhereEndsTheTypingAndDropsWhatIsQueued) {
    Settings settings;
    settings.PasteReturn = 1;
    RecordingInjector injector;
    OneShotTimer timer;
    // Stands for the focused window; the typer reads it through the last constructor callback.
    std::uint64_t focus = 7;
    EntryTyper typer{injector, settings, [&](int ms) { timer.Arm(ms); },
                     [](std::uint8_t key) { return key == 17; }, [&] { return focus; }};
    // Three pieces long, so focus changes fall between ticks while text remains to be typed.
    const std::u16string entry(3 * kTypingChunkEvents, u'x');
    typer.Type(entry, Down({17}));
    typer.Type(u"queued", Down({17}));
    const std::size_t firstPiece = injector.events.size();
    ASSERT_EQ(firstPiece, 1 + kTypingChunkEvents);  // Ctrl lifted, then a piece

    // Unknown for a moment (0): nothing is dropped.
    focus = 0;
    timer.armed = -1;
    typer.OnTimer();
    // A focus of 0 neither stops nor holds back the typing: the second piece goes out in full.
    EXPECT_EQ(injector.events.size(), firstPiece + kTypingChunkEvents);

    // Another window: no more characters, no Enter, the queued typing dropped; Ctrl, still
    // held, is pressed again and the pause ends the typing.
    focus = 8;
    timer.armed = -1;
    typer.OnTimer();
    // Compared with the focus of 7 seen at the start, 8 stops the typing at once. The only new
    // event is the press of 17, which the held-key callback still reports as down.
    EXPECT_EQ(Log({injector.events.back()}), (std::vector<std::string>{"press 17"}));
    EXPECT_EQ(injector.events.size(), firstPiece + kTypingChunkEvents + 1);
    EXPECT_EQ(typer.Queued(), 0u);
    while (typer.Busy() && timer.armed >= 0) {
        timer.armed = -1;
        typer.OnTimer();
    }
    EXPECT_FALSE(typer.Busy());
    EXPECT_EQ(injector.events.size(), firstPiece + kTypingChunkEvents + 1);

    // The next press types into the window that has the focus then, Ctrl still lifted.
    typer.Type(u"ab", KeySnapshot{});
    // The snapshot is empty, yet 17 is released first and pressed again last, matching the
    // held-key callback, which reports it down.
    EXPECT_EQ(Log(std::vector<KeyEvent>(injector.events.end() - 6, injector.events.end())),
              (std::vector<std::string>{"release 17", "type U+0061", "type U+0062", "press 13",
                                        "release 13", "press 17"}));
}

TEST(EntryTyper, TheEditorsLongestEntryIsTypedInPiecesInOrder) {
    TyperFixture f;
    std::u16string text;
    for (int i = 0; i < 30000; ++i) {
        // Japanese, ASCII, a pair, a tab and line breaks in a cycle.
        static const std::u16string cycle = u"日本語abc𠮷\t\r\n";
        text += cycle[static_cast<std::size_t>(i) % cycle.size()];
    }
    const std::vector<KeyEvent> expected = TypedKeys(text);
    f.typer.Type(text, KeySnapshot{});
    EXPECT_EQ(f.injector.events.size(), kTypingChunkEvents) << "one piece at the press";
    // The first piece goes out inside Type and is flushed at once, before any tick.
    EXPECT_EQ(f.injector.flushes, std::vector<std::size_t>{kTypingChunkEvents});
    std::size_t before = f.injector.events.size();
    int ticks = 0;
    while (f.typer.Busy() && f.timer.armed >= 0) {
        f.timer.armed = -1;
        f.typer.OnTimer();
        ++ticks;
        EXPECT_LE(f.injector.events.size() - before, kTypingChunkEvents) << "tick " << ticks;
        // An injector that gathers a piece to send it at once has sent it before the tick ends.
        EXPECT_TRUE(f.injector.AllFlushed()) << "tick " << ticks;
        before = f.injector.events.size();
    }
    EXPECT_FALSE(f.typer.Busy());
    // In the bound below, with N events and piece size C, (N + C - 2) / (C - 1) is N / (C - 1)
    // rounded up. The ticks are the pieces after the first plus the pause. Example: with C = 4 and
    // N = 10, there are at most 4 ticks.
    EXPECT_EQ(f.injector.events, expected);
    // Each piece as full as whole key presses allow: a Tab or an Enter that does not fit
    // waits for the next piece.
    EXPECT_LE(ticks, static_cast<int>((expected.size() + kTypingChunkEvents - 2) /
                                      (kTypingChunkEvents - 1)));  // the pieces, then the pause
    // Every tick but the pause's comes after the short interval.
    EXPECT_EQ(std::set<int>(f.timer.arms.begin(), f.timer.arms.end() - 1),
              std::set<int>{kTypingChunkIntervalMs});
    EXPECT_EQ(f.timer.arms.back(), kPastePauseMs);
}

TEST(EntryTyper, AnInjectorThatCannotTypeYetIsAskedAgainAtTheNextTickAndNothingIsLost) {
    TyperFixture f;
    // The keyboard takes one character outside its keymap every third tick.
    int tick = 0;
    int allowance = 0;
    // Characters from 0x3000 up are refused unless the tick allows one, which happens on ticks
    // divisible by three. The typing stops at a refused event and retries it on the next tick. 日
    // goes at tick 3; 本, then c and d, at tick 6; 語 at tick 9; tick 10 ends the pause.
    f.injector.canSend = [&](const KeyEvent& e) {
        if (e.character < 0x3000) return true;
        if (allowance == 0) return false;
        --allowance;
        return true;
    };
    f.held = Down({17});
    f.typer.Type(u"ab日本cd語", f.held);
    EXPECT_EQ(Log(f.injector.events),
              (std::vector<std::string>{"release 17", "type U+0061", "type U+0062"}));
    while (f.typer.Busy() && f.timer.armed >= 0) {
        ++tick;
        allowance = tick % 3 == 0 ? 1 : 0;
        f.timer.armed = -1;
        f.typer.OnTimer();
    }
    EXPECT_EQ(f.injector.events.front(), (KeyEvent{17, true}));
    EXPECT_EQ(TypedCharacters(f.injector.events), U"ab日本cd語");
    EXPECT_EQ(tick, 10) << "one character at ticks 3, 6 and 9, then the pause";
}

TEST(EntryTyper, PressesDuringATypingAreQueuedAndTypedAfterItWithTheirOwnText) {
    TyperFixture f;
    f.settings.PasteReturn = 1;
    // 250 characters, long enough that the two later presses arrive mid-typing and must queue.
    const std::u16string first(250, u'1');
    f.held = Down({17});
    f.typer.Type(first, f.held);
    f.typer.Type(u"two", f.held);
    // Ctrl pressed after the press: lifted all the same, as it would reach the text.
    f.typer.Type(u"three", KeySnapshot{});
    EXPECT_EQ(f.typer.Queued(), 2u);
    f.RunToEnd();
    EXPECT_EQ(f.typer.Queued(), 0u);

    // Each typing complete, with its Enter and its modifiers, before the next begins.
    std::vector<std::string> expected = {"release 17"};
    // Every typing lifts 17 again at its start, because the one before pressed it again at its
    // end.
    for (int i = 0; i < 250; ++i) expected.push_back("type U+0031");
    for (const char* k : {"press 13", "release 13", "press 17", "release 17", "type U+0074",
                          "type U+0077", "type U+006F", "press 13", "release 13", "press 17",
                          "release 17", "type U+0074", "type U+0068", "type U+0072", "type U+0065",
                          "type U+0065", "press 13", "release 13", "press 17"}) {
        expected.push_back(k);
    }
    EXPECT_EQ(Log(f.injector.events), expected);
    // The pause separates the typings.
    EXPECT_EQ(std::count(f.timer.arms.begin(), f.timer.arms.end(), kPastePauseMs), 3);
}

TEST(EntryTyper, AnEmptyEntryTypesOnlyTheEnterAndAStopDropsTheQueue) {
    TyperFixture f;
    f.settings.PasteReturn = 1;
    // An empty entry with PasteReturn still sends its Enter.
    f.typer.Type(u"", KeySnapshot{});
    EXPECT_EQ(Log(f.injector.events), (std::vector<std::string>{"press 13", "release 13"}));

    f.injector.events.clear();
    f.typer.Type(u"queued", KeySnapshot{});
    EXPECT_TRUE(f.injector.events.empty()) << "still in the pause";
    f.typer.Stop();
    EXPECT_FALSE(f.typer.Busy());
    // Stop disarms by arming -1, which the fake records as the last arming.
    EXPECT_EQ(f.timer.arms.back(), -1);
    f.typer.OnTimer();  // a tick already on its way
    // A tick arriving after Stop sends nothing and does not bring back the dropped queue.
    EXPECT_TRUE(f.injector.events.empty());
    f.typer.Type(u"z", KeySnapshot{});
    // After Stop the typer starts afresh, and the next press types at once.
    EXPECT_EQ(Log(f.injector.events),
              (std::vector<std::string>{"type U+007A", "press 13", "release 13"}));
}

// The Linux wiring: the press types the entry current at the press and steps at once, so the
// clipboard holds the next entry while the typing runs.
TEST(EntryTyper, ThreePressesTypeThreeEntriesInOrderWhileTheClipboardSteps) {
    ListFixture list;
    list.settings.PasteReturn = 1;
    list.settings.EscapeSequence = 1;
    list.Fill({u"一行目\\t𠮷", u"二行目\\n改行", u"三行目"}, 0);
    RecordingInjector injector;
    OneShotTimer timer;
    EntryTyper typer{injector, list.settings, [&](int ms) { timer.Arm(ms); }, nullptr};
    // Reads the entry before stepping. Each press therefore types the entry that was current at
    // it, while the clipboard already holds the next one.
    auto press = [&] {
        typer.Type(TextToType(list.list, list.settings), KeySnapshot{});
        list.list.StepAndCopy(Forward);
    };
    press();
    EXPECT_EQ(list.clipboard.content, u"二行目\r\n改行");
    press();
    press();
    while (typer.Busy()) typer.OnTimer();
    EXPECT_EQ(TypedCharacters(injector.events), U"一行目𠮷二行目改行三行目");
    // One tab, from entry 0's \t. Four Enters: entry 1's \n, plus one PasteReturn Enter after each
    // of the three typings.
    EXPECT_EQ(std::count(injector.events.begin(), injector.events.end(), KeyEvent{9, false}), 1);
    EXPECT_EQ(std::count(injector.events.begin(), injector.events.end(), KeyEvent{13, false}), 4);
    // The third Forward finds the cursor at the last entry and leaves it there.
    EXPECT_EQ(list.display.selected, 2);
}

TEST(KeyPoller, WithTypeTextThePasteCombinationTypesInsteadOfPastingAndStepsAtOnce) {
    Settings settings;
    testing::WorldSampler sampler;
    RecordingInjector injector;
    std::vector<std::string> log;
    int readyChecks = 0;
    KeyPoller poller{settings, sampler, injector,
                     [&](ActionCode a) { log.push_back("step " + std::to_string(a)); },
                     [&] {
                         ++readyChecks;
                         return true;
                     }};
    // With TypeText on, the poller calls this with the keys held at the press.
    poller.SetTyping([&](const KeySnapshot& held) {
        log.push_back(std::string("type, Ctrl ") + (held.IsDown(17) ? "held" : "up") + ", Alt " +
                      (held.IsDown(18) ? "held" : "up"));
    });
    // The paste action's key is 120, with Ctrl as its modifier.
    settings.Key[Paste] = 120;
    settings.Mod[Paste] = kCtrlWeight;
    settings.TypeText = 1;
    settings.PasteReturn = 1;
    // Idle first, then the combination pressed, then 120 let go with Ctrl still down.
    for (const KeySnapshot& world : {Down({}), Down({17, 120}), Down({17})}) {
        sampler.world = world;
        poller.PollKeys();
    }
    // The typing callback comes before the step, and the snapshot it receives still has Ctrl down.
    EXPECT_EQ(log, (std::vector<std::string>{"type, Ctrl held, Alt up", "step 2"}));
    EXPECT_TRUE(injector.events.empty()) << "no paste shortcut, no Enter of its own";
    EXPECT_TRUE(injector.pauses.empty());
    EXPECT_EQ(readyChecks, 0) << "the clipboard does not hold the typed text";

    // Any value but 0 is on; 0 pastes as before.
    settings.TypeText = 0;
    log.clear();
    for (const KeySnapshot& world : {Down({17, 120}), Down({17})}) {
        sampler.world = world;
        poller.PollKeys();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"step 2"}));
    // With TypeText at 0, the injector sends the paste chord, lifts 17 around the Enter that
    // PasteReturn adds, and then presses 17 again.
    EXPECT_EQ(Log(injector.events),
              (std::vector<std::string>{"press 86", "release 86", "release 17", "press 13",
                                        "release 13", "press 17"}));
    settings.TypeText = -7;
    log.clear();
    sampler.world = Down({17, 120});
    poller.PollKeys();
    EXPECT_EQ(log, (std::vector<std::string>{"type, Ctrl held, Alt up", "step 2"}));
}

// Codes 0x20 to 0x7E and 0xA0 to 0xFF map to themselves. Every other code, including 0x7F and
// 0x85, maps to 0x01000000 plus the code point, so 0x65E5 becomes 0x010065E5.
TEST(KeysymForCharacter, Latin1AsItselfAndEverythingElseInTheUnicodeRange) {
    const std::vector<std::pair<char32_t, Keysym>> cases = {
        {U'a', 0x61},        {U' ', 0x20},         {U'~', 0x7E},          {0xA0, 0xA0},
        {0xE9, 0xE9},        {0xFF, 0xFF},         {0x7F, 0x0100007F},    {0x85, 0x01000085},
        {0x100, 0x01000100}, {0x65E5, 0x010065E5}, {0x20BB7, 0x01020BB7}, {0x20AC, 0x010020AC},
    };
    for (const auto& [character, keysym] : cases) {
        EXPECT_EQ(KeysymForCharacter(character), keysym) << std::hex << character;
    }
}

TEST(KeyWatcher, TheEchoOfATypedKeyChangesNothingWhateverItsCode) {
    Settings settings;
    settings.Key[Paste] = 65;  // A with no modifier
    int pastes = 0;
    // OnKey takes the hardware code, the code matched against the settings, whether the key went
    // down, and whether it was synthetic. ExpectTypedEcho records the hardware codes and
    // directions the typing is about to produce.
    KeyWatcher watcher(
        settings, [](ActionCode) {}, [&](const KeySnapshot&) { ++pastes; });

    // The typed 'a' on keycode 38 and a remapped spare key that reads as A.
    watcher.ExpectTypedEcho(38, true);
    watcher.ExpectTypedEcho(38, false);
    watcher.ExpectTypedEcho(200, true);
    watcher.ExpectTypedEcho(200, false);
    watcher.OnKey(38, 65, true, true);
    watcher.OnKey(38, 65, false, true);
    // Another program's synthetic key in between is the user's.
    watcher.OnKey(50, 160, true, true);
    EXPECT_TRUE(watcher.Snapshot().IsDown(16));
    watcher.OnKey(200, 65, true, true);
    watcher.OnKey(200, 65, false, true);
    // All four expected echoes were consumed, including the 200 press that reads as the paste key.
    EXPECT_EQ(pastes, 0);
    watcher.OnKey(50, 160, false, true);

    // Once the echoes are through, the key acts again; a physical key never counts as echo.
    watcher.OnKey(38, 65, true, true);
    watcher.OnKey(38, 65, false, true);
    EXPECT_EQ(pastes, 1);
    watcher.ExpectTypedEcho(38, true);
    watcher.OnKey(38, 65, true, false);
    // A physical press counts even while an echo of the same key is expected.
    EXPECT_EQ(pastes, 2);
    watcher.OnKey(38, 65, false, false);
    // A reset forgets what was expected.
    watcher.ReleaseAll();
    watcher.OnKey(38, 65, true, true);
    // The expectation left over from the press above no longer swallows this synthetic press.
    EXPECT_EQ(pastes, 3);
}

}  // namespace
}  // namespace rinkabo

namespace rinkabo {
namespace {

// A typer whose injector types ASCII only, the rest pasted through a clipboard the test reads.
struct PastingTyperFixture : TyperFixture {
    // Each text the typer offered to the clipboard, in order.
    std::vector<std::u16string> offers;
    // Whether the target has read the latest offer; each new offer resets it to false.
    bool taken = false;
    int restores = 0;
    // The injector's events when each offer and restore came, to see what they came between.
    std::vector<std::size_t> offeredAt;
    std::size_t restoredAt = 0;

    PastingTyperFixture() {
        // Only printable ASCII can be typed as itself; everything else forms runs for the paster.
        injector.canType = [](char32_t c) { return c >= 0x20 && c <= 0x7E; };
        // The run paster's three callbacks put a run on the clipboard, ask whether the target has
        // read it, and restore the clipboard.
        typer.SetRunPaster({[this](const std::u16string& text) {
                                offers.push_back(text);
                                offeredAt.push_back(injector.events.size());
                                taken = false;
                            },
                            [this] { return taken; },
                            [this] {
                                ++restores;
                                restoredAt = injector.events.size();
                            }});
    }
    void Tick() {
        timer.armed = -1;
        typer.OnTimer();
    }
};

TEST(EntryTyper, UntypableRunsArePastedEachAfterTheTargetReadTheOneBefore) {
    PastingTyperFixture f;
    f.settings.PasteReturn = 1;
    f.held = Down({17});
    f.typer.Type(u"ab日本c語", f.held);
    const std::vector<std::string> firstPiece = {"release 17", "type U+0061", "type U+0062",
                                                 "press 17",   "press 86",    "release 86",
                                                 "release 17"};
    // The run 日本 is not typed. After a and b, 17 is pressed again for a paste chord of 86 and then
    // released.
    EXPECT_EQ(Log(f.injector.events), firstPiece);
    EXPECT_EQ(f.offers, (std::vector<std::u16string>{u"日本"}));
    EXPECT_EQ(f.offeredAt, (std::vector<std::size_t>{3})) << "on the clipboard before its keys";
    EXPECT_EQ(f.injector.flushes, (std::vector<std::size_t>{3, 7}))
        << "the keys typed before the run went out before the clipboard changed";
    // Unread, the run holds the typing: no other key, no other offer.
    for (int i = 0; i < 5; ++i) f.Tick();
    EXPECT_EQ(Log(f.injector.events), firstPiece);
    EXPECT_EQ(f.offers.size(), 1u);

    f.taken = true;
    // Once the first run is read, the same tick types c and offers the second run, 語, with its
    // chord.
    f.Tick();
    EXPECT_EQ(f.offers, (std::vector<std::u16string>{u"日本", u"語"}));
    EXPECT_EQ(f.restores, 0) << "the last run is not read yet";
    f.taken = true;
    // With the last run read, the tick sends the Enter, presses 17 again for the user and restores
    // the clipboard once.
    f.Tick();
    EXPECT_EQ(Log(f.injector.events),
              (std::vector<std::string>{"release 17", "type U+0061", "type U+0062", "press 17",
                                        "press 86", "release 86", "release 17", "type U+0063",
                                        "press 17", "press 86", "release 86", "release 17",
                                        "press 13", "release 13", "press 17"}));
    EXPECT_EQ(f.restores, 1);
    f.RunToEnd();
    EXPECT_FALSE(f.typer.Busy());
    EXPECT_EQ(f.restores, 1);
}

TEST(EntryTyper, APastedRunNeverReadHoldsTheTypingOneSecondAtMost) {
    PastingTyperFixture f;
    // In this mode the chord is 45 inside a press and release of 16.
    f.settings.PasteMode = kShiftInsertMode;
    f.typer.Type(u"日", f.held);
    EXPECT_EQ(Log(f.injector.events),
              (std::vector<std::string>{"press 16", "press 45", "release 45", "release 16"}));
    int ticks = 0;
    // The cap of 1000 ticks stops the loop only if no restore ever comes.
    while (f.restores == 0 && ticks < 1000) {
        f.Tick();
        ++ticks;
    }
    // The restore comes one interval after the wait has run out. For example, with a 10 ms
    // interval and a 1000 ms wait, it comes on tick 101.
    EXPECT_EQ(ticks * kTypingChunkIntervalMs, kPastedRunReadWaitMs + kTypingChunkIntervalMs);
    EXPECT_EQ(f.restoredAt, 4u) << "the clipboard comes back once the run's wait is over";
}

TEST(EntryTyper, WithoutARunPasterOrWithTypableTextNothingIsPasted) {
    PastingTyperFixture pasting;
    pasting.typer.Type(u"plain text", pasting.held);
    pasting.RunToEnd();
    // Plain ASCII forms no run, so nothing is offered to the clipboard and nothing is restored.
    EXPECT_TRUE(pasting.offers.empty());
    EXPECT_EQ(pasting.restores, 0) << "the clipboard was never lent";

    TyperFixture plain;
    plain.injector.canType = [](char32_t) { return false; };
    plain.typer.Type(u"日", plain.held);
    // With no run paster set, even a character the injector cannot type is sent as a character
    // event.
    EXPECT_EQ(Log(plain.injector.events), (std::vector<std::string>{"type U+65E5"}));
}

}  // namespace
}  // namespace rinkabo
