// The modifiers the user holds while the program types: the paste keys and the typing lift and
// press again exactly the keys held, left or right, and leave no key down.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fakes.h"
#include "keyboard/entry_typing.h"
#include "keyboard/key_poller.h"
#include "keyboard/keysym_map.h"
#include "keyboard/modifier_keys.h"
#include "keyboard/paste_keys.h"

namespace rinkabo {
namespace {

using testing::SidedKeyboard;

// The snapshot a platform reads while `keys` (sided modifiers) are held: each side and its
// generic code down.
KeySnapshot Holding(const std::vector<std::uint8_t>& keys) {
    // Only the listed keys and their generic codes are set; every other key keeps the value a
    // fresh KeySnapshot has.
    KeySnapshot snapshot;
    for (std::uint8_t key : keys) {
        // -32768 is the value these tests use for a key that reads as down; the poller test below
        // marks its paste key the same way.
        snapshot.state[key] = -32768;
        // With both forms set, HeldModifierKeys returns only the sides, as the first test shows.
        snapshot.state[GenericVirtualKey(key)] = -32768;
    }
    return snapshot;
}

// Every modifier the program presses is one the user holds, or the shortcut's own modifier
// pressed as the generic code when the user holds none of that kind.
void ExpectPressesOnlyTheUsersKeys(const std::vector<KeyEvent>& events,
                                   const std::vector<std::uint8_t>& held, std::uint8_t ownModifier,
                                   const std::string& what) {
    for (const KeyEvent& event : events) {
        // Character events and releases cannot press a modifier, so only key presses are checked.
        if (event.character != 0 || event.release) continue;
        // A key counts as a modifier when it is a sided code, whose generic code differs from
        // itself, or when it falls from kVkShift through kVkMenu. This catches both sided and
        // generic presses.
        const bool modifier = GenericVirtualKey(event.key) != event.key ||
                              (event.key >= kVkShift && event.key <= kVkMenu);
        if (!modifier) continue;
        // A press passes when the user holds that exact key, side included, or when it is the
        // shortcut's own modifier. An ownModifier of 0 allows none, as for Enter alone or plain
        // typing.
        const bool users = std::find(held.begin(), held.end(), event.key) != held.end();
        EXPECT_TRUE(users || event.key == ownModifier)
            << what << ": pressed " << int(event.key) << ", which the user does not hold";
    }
}

// The hands to test: each side of Control, Shift and Menu alone, then two mixes, one all
// right-hand and one mixing sides and kinds in an unsorted order.
const std::vector<std::vector<std::uint8_t>> kHands = {
    {kVkLeftControl},
    {kVkRightControl},
    {kVkLeftShift},
    {kVkRightShift},
    {kVkLeftMenu},
    {kVkRightMenu},
    {kVkRightControl, kVkRightShift},
    {kVkLeftControl, kVkRightMenu, kVkLeftShift},
};

// Takes a copy and sorts it, so key lists compare equal whatever order the keys went down again
// in.
std::vector<std::uint8_t> Sorted(std::vector<std::uint8_t> keys) {
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Builds a failure label from the held codes: keys 1 and 2 give "1 2 held".
std::string Name(const std::vector<std::uint8_t>& hands) {
    std::string name;
    for (std::uint8_t key : hands) name += std::to_string(key) + " ";
    return name + "held";
}

TEST(HeldModifierKeys, TheSidesShownDownOrTheGenericCodeWhenNoSideIs) {
    // In these cases the result orders kinds Control, Shift, Menu, and left before right, whatever
    // order the keys were held in. For example, right Shift, left Shift and right Control held
    // give right Control, left Shift, right Shift.
    EXPECT_EQ(HeldModifierKeys(Holding({kVkRightControl, kVkLeftMenu})),
              (std::vector<std::uint8_t>{kVkRightControl, kVkLeftMenu}));
    EXPECT_EQ(HeldModifierKeys(Holding({kVkRightShift, kVkLeftShift, kVkRightControl})),
              (std::vector<std::uint8_t>{kVkRightControl, kVkLeftShift, kVkRightShift}));
    // A snapshot with only generic codes down has no sides to report, so the generic codes
    // themselves come back.
    EXPECT_EQ(HeldModifierKeys(testing::Down({kVkShift, kVkMenu})),
              (std::vector<std::uint8_t>{kVkShift, kVkMenu}))
        << "a read without sides";
    // The second argument drops every key of that kind: with Control named, right Control is left
    // out and only left Shift remains.
    EXPECT_EQ(HeldModifierKeys(Holding({kVkRightControl, kVkLeftShift}), kVkControl),
              (std::vector<std::uint8_t>{kVkLeftShift}))
        << "Ctrl left out";
    // Codes that are not modifiers give an empty list.
    EXPECT_TRUE(HeldModifierKeys(testing::Down({65, 120})).empty());
}

TEST(PasteKeySequence, EachHeldSideGivesExactlyTheShortcutAndEnterAndIsLeftAsTheUserHoldsIt) {
    // One paste setting: the mode and return value given to PasteKeySequence, the modifier the
    // shortcut may press itself, and what the keyboard should record as typed. The "Enter alone"
    // row passes mode -1 with return 1 and expects only "13".
    struct Setting {
        const char* what;
        std::int32_t mode;
        std::int32_t ret;
        std::uint8_t ownModifier;
        std::vector<std::string> typed;
    };
    const std::vector<Setting> settings = {
        {"Ctrl+V", kCtrlVMode, 0, kVkControl, {"ctrl+86"}},
        {"Shift+Insert", kShiftInsertMode, 0, kVkShift, {"shift+45"}},
        {"Enter alone", -1, 1, 0, {"13"}},
        {"Ctrl+V, Enter", kCtrlVMode, 1, kVkControl, {"ctrl+86", "13"}},
        {"Shift+Insert, Enter", kShiftInsertMode, 1, kVkShift, {"shift+45", "13"}},
    };
    // For every hand and every setting, a fresh keyboard starts with the user's keys down and
    // replays the sequence. It checks the exact typed result, the user's keys down again
    // afterwards, and no modifier pressed beyond the user's own and the shortcut's.
    for (const std::vector<std::uint8_t>& hands : kHands) {
        for (const Setting& s : settings) {
            const std::string what = std::string(s.what) + ", " + Name(hands);
            SidedKeyboard keyboard;
            for (std::uint8_t key : hands) keyboard.Hold(key);
            // The snapshot matches what the keyboard holds, so the sequence lifts and restores
            // keys that are really down.
            for (const KeyEvent& event : PasteKeySequence(Holding(hands), s.mode, s.ret)) {
                keyboard.Send(event);
            }
            EXPECT_EQ(keyboard.typed, s.typed) << what;
            EXPECT_EQ(Sorted(keyboard.down), Sorted(hands))
                << what << ": the user's keys as they were";
            ExpectPressesOnlyTheUsersKeys(keyboard.events, hands, s.ownModifier, what);
            // Letting go last shows that nothing the program pressed stays down once the user's
            // keys come up; a key pressed and never lifted would remain in down.
            for (std::uint8_t key : hands) keyboard.LetGo(key);
            EXPECT_TRUE(keyboard.down.empty()) << what << ": a key left down after the user let go";
        }
    }
}

// The snapshot reports only generic Shift and Menu while the keyboard holds their left sides.
// Lifting and pressing the generic codes again moves the left keys, so both end down in the order
// held. Mode 0 types the same shortcut as the Ctrl+V row above.
TEST(PasteKeySequence, AReadWithoutSidesLiftsTheGenericCodeWhichActsOnTheLeftKey) {
    SidedKeyboard keyboard;
    keyboard.Hold(kVkLeftShift);
    keyboard.Hold(kVkLeftMenu);
    for (const KeyEvent& event : PasteKeySequence(testing::Down({kVkShift, kVkMenu}), 0, 1)) {
        keyboard.Send(event);
    }
    EXPECT_EQ(keyboard.typed, (std::vector<std::string>{"ctrl+86", "13"}));
    EXPECT_EQ(keyboard.down, (std::vector<std::uint8_t>{kVkLeftShift, kVkLeftMenu}));
}

// The poll reads the sides of a held modifier (only then: an idle poll reads no more keys), and
// the paste lifts the side it read.
TEST(KeyPoller, ReadsTheSidesOfAHeldModifierAndThePasteLiftsThatSide) {
    // Paste is bound to key 120 with the Ctrl weight and an Enter after it. The action callback
    // does nothing, so only what the poller types is checked.
    Settings settings;
    settings.Key[Paste] = 120;
    settings.Mod[Paste] = kCtrlWeight;
    settings.PasteReturn = 1;
    testing::WorldSampler sampler;
    SidedKeyboard keyboard;
    KeyPoller poller{settings, sampler, keyboard, [](ActionCode) {}};

    sampler.world = testing::Down({});
    poller.PollKeys();
    // With nothing down, no code from 160 through 165 may be read; the sided Control codes
    // expected next lie in that range.
    for (int code : sampler.reads) EXPECT_TRUE(code < 160 || code > 165) << "read " << code;

    // The keyboard holds the key too, so the paste's lift and re-press act on a key that is really
    // down.
    keyboard.Hold(kVkRightControl);
    sampler.reads.clear();
    sampler.world = Holding({kVkRightControl});
    poller.PollKeys();
    std::vector<int> sides;
    // Of the codes read, only those from 160 through 165 are kept. They must be exactly left and
    // right Control, so a held Control does not make the poll read the sides of other kinds.
    for (int code : sampler.reads) {
        if (code >= 160 && code <= 165) sides.push_back(code);
    }
    EXPECT_EQ(sides, (std::vector<int>{kVkLeftControl, kVkRightControl}));

    // With the paste key down on top of the held right Control, the poll types the shortcut and
    // Enter and leaves right Control down, the side it read.
    sampler.world.state[120] = -32768;
    poller.PollKeys();
    EXPECT_EQ(keyboard.typed, (std::vector<std::string>{"ctrl+86", "13"}));
    EXPECT_EQ(keyboard.down, (std::vector<std::uint8_t>{kVkRightControl}));
}

// A typer on the sided keyboard; `hands` is what the user physically holds, which the program's
// own lifting does not change (as a platform's watch of the user's keys reports it).
struct SidedTyper {
    Settings settings;
    SidedKeyboard keyboard;
    testing::OneShotTimer timer;
    std::vector<std::uint8_t> hands;
    // The typer is declared after the members it takes by reference, so they are built first. Its
    // held test is true for a held sided key or for its generic code, so kVkControl reads as held
    // while right Control is. It reads hands, never keyboard.down.
    EntryTyper typer{keyboard, settings, [this](int ms) { timer.Arm(ms); },
                     [this](std::uint8_t key) {
                         for (std::uint8_t held : hands) {
                             if (held == key || GenericVirtualKey(held) == key) return true;
                         }
                         return false;
                     }};

    // Hold and LetGo change both hands and the keyboard, which keeps the typer's held test in step
    // with the keys that are down.
    void Hold(std::uint8_t key) {
        hands.push_back(key);
        keyboard.Hold(key);
    }
    void LetGo(std::uint8_t key) {
        hands.erase(std::remove(hands.begin(), hands.end(), key), hands.end());
        keyboard.LetGo(key);
    }
    // Runs one timer callback if the typer is busy and a timer is armed. armed is reset to -1
    // first, so a callback that arms again is seen on the next call; a false return ends the drain
    // loops.
    bool Tick() {
        if (!typer.Busy() || timer.armed < 0) return false;
        timer.armed = -1;
        typer.OnTimer();
        return true;
    }
};

// The expected typed list for text typed as characters: each description from its sixth character
// on, the form the keyboard records, then "13" when an Enter follows.
std::vector<std::string> Plain(const std::u16string& text, bool enter) {
    std::vector<std::string> typed;
    for (char16_t c : text) {
        KeyEvent event = KeyEvent::Character(c);
        typed.push_back(testing::Describe(event).substr(5));
    }
    if (enter) typed.push_back("13");
    return typed;
}

TEST(EntryTyper, EachHeldSideIsLiftedForTheTextAndGivenBackAsTheUserHoldsIt) {
    // Each hand is held while "aB1" is typed with an Enter. The text must arrive as plain
    // characters with the user's keys given back, and ownModifier 0 lets the typing press only
    // keys the user holds.
    for (const std::vector<std::uint8_t>& hands : kHands) {
        SidedTyper f;
        f.settings.PasteReturn = 1;
        for (std::uint8_t key : hands) f.Hold(key);
        f.typer.Type(u"aB1", Holding(hands));
        while (f.Tick()) {
        }
        EXPECT_EQ(f.keyboard.typed, Plain(u"aB1", true)) << Name(hands);
        EXPECT_EQ(Sorted(f.keyboard.down), Sorted(hands)) << Name(hands);
        ExpectPressesOnlyTheUsersKeys(f.keyboard.events, hands, 0, Name(hands));
        for (std::uint8_t key : hands) f.LetGo(key);
        EXPECT_TRUE(f.keyboard.down.empty()) << Name(hands);
    }
}

// The combination pressed again during a long typing, to queue the next entry: its modifier
// holds the typing until it is let go, reaches no typed key, and is never pressed by the
// program; a Stop meanwhile leaves only the user's key down.
TEST(EntryTyper, AModifierPressedDuringTheTypingHoldsItUntilLetGo) {
    // Three pieces of 'x' keep the first entry running over several ticks, so the second entry is
    // queued while typing is still under way.
    const std::u16string first(3 * kTypingChunkEvents, u'x');
    for (std::uint8_t key : {kVkRightControl, kVkLeftControl, kVkRightShift, kVkLeftMenu}) {
        for (bool stop : {false, true}) {
            const std::string what = std::to_string(key) + (stop ? ", stopped" : "");
            SidedTyper f;
            f.settings.PasteReturn = 1;
            // The first entry starts from an empty snapshot, so the program lifts nothing and has
            // no key to give back.
            f.typer.Type(first, KeySnapshot{});
            // Counts the events sent so far; none may be added while the key is held.
            const std::size_t firstPiece = f.keyboard.events.size();
            f.Hold(key);
            f.typer.Type(u"yz", Holding({key}));
            // Each of five ticks must still find the typer busy with a timer armed: it keeps
            // waiting rather than ending, yet sends nothing.
            for (int tick = 0; tick < 5; ++tick) ASSERT_TRUE(f.Tick()) << what;
            EXPECT_EQ(f.keyboard.events.size(), firstPiece) << what << ": typed while held";
            if (stop) {
                // A Stop while the key is held leaves the user's key down and nothing else.
                f.typer.Stop();
                EXPECT_EQ(f.keyboard.down, (std::vector<std::uint8_t>{key})) << what;
                continue;
            }
            f.LetGo(key);
            while (f.Tick()) {
            }
            // Once the key is let go, the rest of the first entry and then "yz" are typed, each
            // followed by its own Enter because PasteReturn is 1.
            std::vector<std::string> expected = Plain(first, true);
            for (const std::string& k : Plain(u"yz", true)) expected.push_back(k);
            EXPECT_EQ(f.keyboard.typed, expected) << what;
            EXPECT_TRUE(f.keyboard.down.empty()) << what;
            // An empty held list with no own modifier shows that the program pressed no modifier
            // at all, not even the one the user pressed during the typing.
            ExpectPressesOnlyTheUsersKeys(f.keyboard.events, {}, 0, what);
        }
    }
}

// An entry of tabs: pieces cut anywhere would leave Tab down between two ticks, where a focus
// change, an exit or new settings may end the typing.
TEST(EntryTyper, NoKeyOfTheTypingIsDownBetweenTwoPiecesWhereverTheTypingEnds) {
    // One 'x' and 4000 tabs, far more than one piece, so the typing spans many ticks.
    std::u16string tabs = u"x";
    tabs.append(4000, u'\t');
    enum class End { Runs, FocusMoves, Stops };
    for (End end : {End::Runs, End::FocusMoves, End::Stops}) {
        Settings settings;
        settings.PasteReturn = 1;
        SidedKeyboard keyboard;
        testing::OneShotTimer timer;
        std::uint64_t focus = 1;
        keyboard.Hold(kVkRightControl);
        bool held = true;
        // This typer also takes a focus source; changing what it returns between ticks is how the
        // FocusMoves case ends the typing early.
        EntryTyper typer{
            keyboard, settings, [&](int ms) { timer.Arm(ms); },
            [&](std::uint8_t key) { return held && (key == kVkRightControl || key == kVkControl); },
            [&] { return focus; }};
        typer.Type(tabs, Holding({kVkRightControl}));
        int ticks = 0;
        std::size_t before = 0;
        while (typer.Busy() && timer.armed >= 0) {
            // The events since the previous check, including those Type sent itself on the first
            // pass, must fit in one piece plus one lifted key.
            const std::size_t piece = keyboard.events.size() - before;
            EXPECT_LE(piece, kTypingChunkEvents + 1) << "a piece and a lifted key";
            // Between pieces the only key down may be the user's right Control; a Tab or any other
            // key the program pressed would show here.
            for (std::uint8_t key : keyboard.down) {
                EXPECT_EQ(key, kVkRightControl)
                    << "after tick " << ticks << ": " << int(key) << " down";
            }
            before = keyboard.events.size();
            // After the fifth tick the focus changes or Stop is called; Stop breaks out so that no
            // further callback runs.
            if (++ticks == 5 && end == End::FocusMoves) focus = 2;
            if (ticks == 5 && end == End::Stops) {
                typer.Stop();
                break;
            }
            timer.armed = -1;
            typer.OnTimer();
        }
        if (end == End::Runs) {
            // 1 'x' + 4000 tabs + 1 Enter = 4002 typed entries, with right Control given back at
            // the end.
            EXPECT_EQ(keyboard.typed.size(), 4002u) << "x, the tabs and Enter";
            EXPECT_EQ(keyboard.down, (std::vector<std::uint8_t>{kVkRightControl}));
        } else if (end == End::FocusMoves) {
            EXPECT_LT(keyboard.typed.size(), 4002u);
            EXPECT_EQ(keyboard.down, (std::vector<std::uint8_t>{kVkRightControl}))
                << "given back, as the user still holds it";
        } else {
            // After Stop the typer is idle, and right Control, lifted for the typing, is not
            // pressed again, unlike in the FocusMoves case.
            EXPECT_FALSE(typer.Busy());
            EXPECT_TRUE(keyboard.down.empty()) << "the lifted key stays up";
        }
        // held goes false before LetGo so that the typer's held test agrees with the keyboard.
        held = false;
        keyboard.LetGo(kVkRightControl);
        EXPECT_TRUE(keyboard.down.empty());
    }
}

}  // namespace
}  // namespace rinkabo
