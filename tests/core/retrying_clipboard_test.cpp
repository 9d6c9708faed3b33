#include "engine/retrying_clipboard.h"

#include <gtest/gtest.h>

#include "fakes.h"

namespace rinkabo {
namespace {

using testing::FakeListDisplay;
using testing::HoldableClipboardDevice;

// An entry list over the retrying clipboard, wired as in the program.
struct HeldClipboardFixture {
    Settings settings;
    FakeListDisplay display;
    HoldableClipboardDevice device;
    int pendingSignals = 0;
    RetryingClipboard clipboard{device, [this] { ++pendingSignals; }};
    EntryList list{display, clipboard, settings};

    HeldClipboardFixture() {
        display.onClick = [this] { list.StepAndCopy(Current); };
        list.Replace(4, {u"one", u"two", u"three", u"four"});
        display.selected = 0;
    }
};

TEST(RetryingClipboard, StepsWhileTheClipboardIsHeldAndTheLastOneArrivesOnRelease) {
    HeldClipboardFixture f;
    f.device.held = true;
    f.list.StepAndCopy(Forward);
    f.list.StepAndCopy(Forward);
    // The cursor moved at once; each step tried the clipboard once a call, never waiting.
    EXPECT_EQ(f.display.selected, 2);
    EXPECT_TRUE(f.clipboard.Pending());
    EXPECT_EQ(f.device.attempts, 8);  // two steps: clear and write, and the same nested
    EXPECT_GT(f.pendingSignals, 0);
    EXPECT_FALSE(f.clipboard.RetryPending());

    f.device.held = false;
    EXPECT_TRUE(f.clipboard.RetryPending());
    EXPECT_FALSE(f.clipboard.Pending());
    EXPECT_EQ(f.device.content, u"three");
    EXPECT_EQ(f.device.writes, (std::vector<std::u16string>{u"three"}));
    EXPECT_TRUE(f.clipboard.RetryPending());  // nothing left: no further write
    EXPECT_EQ(f.device.writes.size(), 1u);
}

TEST(RetryingClipboard, AWriteThatSucceedsDropsTheOlderPendingOne) {
    HeldClipboardFixture f;
    f.device.held = true;
    f.list.StepAndCopy(Forward);
    f.device.held = false;
    f.list.StepAndCopy(Forward);
    EXPECT_FALSE(f.clipboard.Pending());
    EXPECT_TRUE(f.clipboard.RetryPending());
    EXPECT_EQ(f.device.writes, (std::vector<std::u16string>{u"three", u"three"}));
    EXPECT_EQ(f.device.content, u"three");
}

TEST(RetryingClipboard, AFreeClipboardIsClearedAndWrittenAsEveryStepAsks) {
    HeldClipboardFixture f;
    f.list.StepAndCopy(Forward);
    EXPECT_EQ(f.device.attempts, 4);
    EXPECT_EQ(f.device.writes, (std::vector<std::u16string>{u"two", u"two"}));
    EXPECT_FALSE(f.clipboard.Pending());
    EXPECT_EQ(f.pendingSignals, 0);
}

}  // namespace
}  // namespace rinkabo
