/*
 * Tests for ImportList, which turns CR LF separated text into list entries, skips empty lines,
 * fills the display in one update, selects the first entry and copies it to the clipboard. Each
 * test builds a ListFixture, which bundles the list with fake settings, display and clipboard, and
 * then checks what those fakes recorded: items, the selected index, the call order and the
 * clipboard log.
 */
#include "engine/list_import.h"

#include <gtest/gtest.h>

#include "fakes.h"

namespace rinkabo {
namespace {

using testing::ListFixture;
using testing::RecordingClipboard;

// RecordingClipboard logs this marker for each clear, so every copy appears in the log as a clear
// followed by the copied text.
const std::u16string kClear = RecordingClipboard::kCleared;

// The log {kClear, "a", kClear, "a"} is two clear-then-write pairs, so the first entry is written
// twice during one import.
TEST(ImportList, NonEmptyLinesBecomeEntriesAndTheFirstIsCopiedTwice) {
    ListFixture f;
    ImportList(u"a\r\nb", f.list);
    EXPECT_EQ(f.display.items, (std::vector<std::u16string>{u"a", u"b"}));
    EXPECT_EQ(f.display.selected, 0);
    EXPECT_EQ(f.clipboard.log, (std::vector<std::u16string>{kClear, u"a", kClear, u"a"}));
}

// With wrapping on, a copy made before the first entry is selected would wrap to the last.
TEST(ImportList, SelectsTheFirstEntryBeforeCopyingItWhateverListLoopSays) {
    // These values cover ListLoop off, on, and on through a negative value, since any nonzero
    // value counts as on.
    for (std::int32_t listLoop : {0, 1, -1}) {
        ListFixture f;
        f.settings.ListLoop = listLoop;
        ImportList(u"a\r\nb\r\nc", f.list);
        EXPECT_EQ(f.display.selected, 0) << "ListLoop " << listLoop;
        EXPECT_EQ(f.clipboard.log, (std::vector<std::u16string>{kClear, u"a", kClear, u"a"}))
            << "ListLoop " << listLoop;
    }
}

// The display repaints once for the whole fill, and the selection (which copies through the
// list click) comes after it, when the items are all there.
TEST(ImportList, FillsTheDisplayInOneUpdateAndSelectsAfterIt) {
    ListFixture f;
    ImportList(u"old", f.list);
    // Only the second import's calls are compared, so the first import's calls are dropped here.
    f.display.calls.clear();
    ImportList(u"a\r\n\r\nb\r\nc", f.list);
    // The empty line between "a" and "b" is skipped, so four lines give three appends.
    EXPECT_EQ(f.display.calls, (std::vector<std::string>{"begin", "clear", "append", "append",
                                                         "append", "end", "select"}));
    EXPECT_EQ(f.clipboard.content, u"a");

    f.display.calls.clear();
    ImportList(u"\r\n\r\n", f.list);  // no entries: emptied in one update, nothing selected
    EXPECT_EQ(f.display.calls, (std::vector<std::string>{"begin", "clear", "end"}));
}

TEST(ImportList, EntriesFromTexts) {
    struct Case {
        std::u16string text;
        std::vector<std::u16string> entries;
        std::size_t slots;
    };
    // Whitespace-only lines stay as entries, a bare LF does not split, and tabs and a literal
    // backslash-n pass through unchanged. The expected SlotCount is checked on its own and differs
    // from the entry count, for example three slots for two entries in the first case.
    const std::vector<Case> cases = {
        {u"a\r\n\r\n\r\nb\r\n", {u"a", u"b"}, 3},
        {u"\r\n\r\n\r\nx", {u"x"}, 2},
        {u"one\r\n   \r\ntwo", {u"one", u"   ", u"two"}, 3},
        {u"a\nb\nc", {u"a\nb\nc"}, 1},
        {u"\t\\n\r\n日本語", {u"\t\\n", u"日本語"}, 2},
    };
    for (const Case& c : cases) {
        ListFixture f;
        ImportList(c.text, f.list);
        EXPECT_EQ(f.display.items, c.entries);
        EXPECT_EQ(f.list.SlotCount(), c.slots);
        EXPECT_EQ(f.display.selected, 0);
        // EscapeSequence is off in a fresh fixture, so the clipboard holds the first entry exactly
        // as written.
        EXPECT_EQ(f.clipboard.content, c.entries[0]);
    }
}

TEST(ImportList, EmptyTextChangesNothing) {
    ListFixture f;
    ImportList(u"a\r\nb\r\nc", f.list);
    // Stepping forward puts the selection on index 1, which the empty import must leave as it is.
    f.list.StepAndCopy(Forward);
    f.clipboard.log.clear();
    ImportList(u"", f.list);
    EXPECT_EQ(f.display.items.size(), 3u);
    EXPECT_EQ(f.display.selected, 1);
    EXPECT_TRUE(f.clipboard.log.empty());
}

TEST(ImportList, OnlyLineBreaksEmptiesTheListWithoutTouchingTheClipboard) {
    ListFixture f;
    ImportList(u"old", f.list);
    f.clipboard.log.clear();
    ImportList(u"\r\n\r\n\r\n", f.list);
    EXPECT_TRUE(f.display.items.empty());
    EXPECT_EQ(f.display.selected, -1);
    // Two slots remain even though there are no entries and no selection (-1).
    EXPECT_EQ(f.list.SlotCount(), 2u);
    EXPECT_TRUE(f.clipboard.log.empty());
}

TEST(ImportList, ReimportPutsTheCursorBackOnTheFirstEntry) {
    ListFixture f;
    ImportList(u"1\r\n2\r\n3\r\n4\r\n5\r\n6", f.list);
    for (int i = 0; i < 4; ++i) f.list.StepAndCopy(Forward);
    ASSERT_EQ(f.display.selected, 4);
    ImportList(u"x\r\ny", f.list);
    EXPECT_EQ(f.display.selected, 0);
    EXPECT_EQ(f.clipboard.content, u"x");
    // The six-entry list reached index 5. After importing two entries, reading slot 2 must give
    // empty text.
    EXPECT_EQ(f.list.Text(2), u"");  // no stale slot from the longer list
}

TEST(ImportList, EscapesStayRawInTheListAndExpandOnCopy) {
    ListFixture on;
    // With escapes on, the display keeps the raw backslash-n but the copy expands it to CR LF.
    // With escapes off (the default), the copy stays raw.
    on.settings.EscapeSequence = 1;
    ImportList(u"\\n", on.list);
    EXPECT_EQ(on.display.items[0], u"\\n");
    EXPECT_EQ(on.clipboard.content, u"\r\n");

    ListFixture off;
    ImportList(u"\\n", off.list);
    EXPECT_EQ(off.clipboard.content, u"\\n");
}

TEST(ImportList, LargestTextGivesTenThousandEntries) {
    std::u16string text;
    // Each line ends with CR LF, and the trailing break adds no entry, so the count is exactly
    // 10000.
    for (int i = 0; i < 10000; ++i) text += u"x\r\n";
    ListFixture f;
    ImportList(text, f.list);
    EXPECT_EQ(f.list.Count(), 10000);
    EXPECT_EQ(f.clipboard.content, u"x");
}

}  // namespace
}  // namespace rinkabo
