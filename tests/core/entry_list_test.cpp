/*
 * Checks how EntryList moves its cursor and copies the entry. It uses a fake list box, which
 * ListFixture wires so that any change of selection runs StepAndCopy(Current), and a clipboard
 * that logs every clear and write. The cases cover clamping and wrapping under ListLoop, a cursor
 * of -1, one-entry and empty lists, ignored codes, escape expansion that reaches only the
 * clipboard, and the kMaxEntries cap on Replace. Each case builds a fresh ListFixture, so no log
 * or selection carries over from one case to the next.
 */
#include "engine/entry_list.h"

#include <gtest/gtest.h>

#include "fakes.h"

namespace rinkabo {
namespace {

using testing::ListFixture;
using testing::RecordingClipboard;

// Each copy appears in the log as this marker followed by the text written.
const std::u16string kClear = RecordingClipboard::kCleared;

TEST(StepAndCopy, MovingTheCursorCopiesTwiceThroughTheListClick) {
    ListFixture f;
    f.Fill({u"one", u"two", u"three"}, 1);
    f.list.StepAndCopy(Forward);
    EXPECT_EQ(f.display.selected, 2);
    // There are two copies: StepAndCopy's own, and the one the fake's click handler makes because
    // the selection changed from 1 to 2.
    EXPECT_EQ(f.clipboard.log, (std::vector<std::u16string>{kClear, u"three", kClear, u"three"}));
}

TEST(StepAndCopy, StayingCopiesOnce) {
    ListFixture f;
    f.Fill({u"one", u"two"}, 1);
    f.list.StepAndCopy(Current);
    EXPECT_EQ(f.clipboard.log, (std::vector<std::u16string>{kClear, u"two"}));
    // The selection does not change, so the fake raises no click and StepAndCopy makes the only
    // copy.
    EXPECT_EQ(f.display.clicks, 0);
}

struct StepCase {
    std::int32_t listLoop;
    std::int16_t cursor;
    ActionCode action;
    std::int16_t expected;
};

// Read {1, 0, Backward, 2} as: looping on, cursor at 0, one step back wraps to index 2 of three.
// With looping off, the same step stays at 0. A cursor of -1 means nothing is selected.
TEST(StepAndCopy, WrapsOrClampsAtTheEnds) {
    const std::vector<StepCase> cases = {
        {0, 0, Backward, 0}, {0, 2, Forward, 2},   {1, 0, Backward, 2},
        {1, 2, Forward, 0},  {-1, 2, Forward, 0},  // any non-zero ListLoop wraps
        {0, -1, Forward, 0}, {0, -1, Current, 0},  {0, -1, Backward, 0},
        {1, -1, Current, 2}, {1, -1, Backward, 2},  // the last entry, not the second-to-last
        {1, 1, Backward, 0}, {0, 1, Forward, 2},
    };
    for (const StepCase& c : cases) {
        ListFixture f;
        f.settings.ListLoop = c.listLoop;
        f.Fill({u"a", u"b", u"c"}, c.cursor);
        f.list.StepAndCopy(c.action);
        EXPECT_EQ(f.display.selected, c.expected)
            << "loop " << c.listLoop << " cursor " << c.cursor << " action " << c.action;
        EXPECT_EQ(f.clipboard.content, f.display.items[static_cast<std::size_t>(c.expected)]);
    }
}

TEST(StepAndCopy, OneEntryListStaysAndCopiesOnceForEveryAction) {
    for (ActionCode action : {Backward, Current, Forward}) {
        for (std::int32_t loop : {0, 1}) {
            ListFixture f;
            f.settings.ListLoop = loop;
            f.Fill({u"only"}, 0);
            f.list.StepAndCopy(action);
            EXPECT_EQ(f.display.selected, 0);
            // The cursor is already at 0, so no click is raised and each action copies once.
            EXPECT_EQ(f.clipboard.log, (std::vector<std::u16string>{kClear, u"only"}));
        }
    }
}

TEST(StepAndCopy, IgnoresOutOfRangeCodesAndEmptyLists) {
    ListFixture filled;
    filled.Fill({u"a", u"b"}, 0);
    // -2147483647 - 1 writes the lowest 32-bit value as an int expression. None of these codes may
    // copy or move the cursor.
    for (ActionCode code : {-1, 4, 1000, -2147483647 - 1}) filled.list.StepAndCopy(code);
    EXPECT_TRUE(filled.clipboard.log.empty());
    EXPECT_EQ(filled.display.selected, 0);

    ListFixture empty;
    // On an empty list even the valid codes do nothing, and the selection stays -1.
    for (ActionCode code : {Backward, Current, Forward, Paste}) empty.list.StepAndCopy(code);
    EXPECT_TRUE(empty.clipboard.log.empty());
    EXPECT_EQ(empty.display.selected, -1);
}

TEST(StepAndCopy, PasteCodeStepsForwardLikeForward) {
    // Callers never pass Paste, but it is accepted with its offset of +2.
    ListFixture f;
    f.Fill({u"a", u"b", u"c"}, 0);
    f.list.StepAndCopy(Paste);
    // From 0 in three entries, +2 lands exactly on index 2, the last one, so no clamp is involved.
    EXPECT_EQ(f.display.selected, 2);
}

TEST(StepAndCopy, ExpandsEscapesOnlyWhenEscapeSequenceIsPositive) {
    struct Case {
        std::int32_t escapeSequence;
        std::u16string copied;
    };
    // Only a positive EscapeSequence expands the tab escape. Both 0 and -1 copy the backslash text
    // as it stands.
    for (const Case& c : std::vector<Case>{{1, u"a\tb"}, {0, u"a\\tb"}, {-1, u"a\\tb"}}) {
        ListFixture f;
        f.settings.EscapeSequence = c.escapeSequence;
        f.Fill({u"a\\tb"}, 0);
        f.list.StepAndCopy(Current);
        EXPECT_EQ(f.clipboard.content, c.copied);
        // Expansion reaches only the clipboard: the list box and Text keep the stored form.
        EXPECT_EQ(f.display.items[0], u"a\\tb");
        EXPECT_EQ(f.list.Text(0), u"a\\tb");
    }
}

TEST(EntryList, StartsWithOneEmptySlotAndNothingShown) {
    ListFixture f;
    EXPECT_EQ(f.list.SlotCount(), 1u);
    EXPECT_EQ(f.list.Text(0), u"");
    // The slot exists but is not counted. Text returns empty for any index outside the list,
    // whether negative or past the end.
    EXPECT_EQ(f.list.Count(), 0);
    EXPECT_EQ(f.list.Text(-1), u"");
    EXPECT_EQ(f.list.Text(5), u"");
}

TEST(EntryList, ReplaceKeepsNoMoreThanTheDisplayCanCount) {
    ListFixture f;
    std::vector<std::u16string> entries(kMaxEntries + 10, u"x");
    f.list.Replace(entries.size(), entries);
    // The ten entries past kMaxEntries are dropped, which keeps the count within the list box's
    // std::int16_t indexes.
    EXPECT_EQ(static_cast<std::size_t>(f.list.Count()), kMaxEntries);
    EXPECT_EQ(f.list.Text(static_cast<std::int16_t>(kMaxEntries - 1)), u"x");
    f.display.selected = static_cast<std::int16_t>(kMaxEntries - 1);
    f.list.StepAndCopy(Forward);  // clamps at the last entry without overflowing
    EXPECT_EQ(static_cast<std::size_t>(f.display.selected), kMaxEntries - 1);
}

}  // namespace
}  // namespace rinkabo
