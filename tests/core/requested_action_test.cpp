// Actions asked for by a later start's command line: the running copy does what the action's
// key combination would do, with the keys the user holds at that moment (the keys of the
// desktop shortcut that ran the command, say).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes.h"
#include "keyboard/key_poller.h"
#include "keyboard/key_watcher.h"
#include "keyboard/paste_keys.h"

namespace rinkabo {
namespace {

using testing::Describe;
using testing::Down;
using testing::LoggingPoller;

constexpr int kF9 = 120;
// Left Ctrl and left Alt held, as GetAsyncKeyState reports them: each side and the shared code.
const std::vector<int> kCtrlAltHeld = {17, 18, 162, 164};

// One row pairs an action with the paste settings that shape what its combination does.
struct Case {
    ActionCode action;
    std::int32_t pasteMode;
    std::int32_t pasteReturn;
};
const Case kCases[] = {
    {Backward, kCtrlVMode, 0},
    {Current, kCtrlVMode, 0},
    {Forward, kCtrlVMode, 0},
    {Paste, kCtrlVMode, 0},
    {Paste, kCtrlVMode, 1},
    {Paste, kShiftInsertMode, 1},
    {Paste, 2, 1},  // Enter alone
};

// Binds F9 with Ctrl+Alt to the case's action only, so no other action can fire on the same keys.
Settings WithCombination(const Case& c) {
    Settings settings;
    settings.Key[static_cast<std::size_t>(c.action)] = kF9;
    settings.Mod[static_cast<std::size_t>(c.action)] = kCtrlWeight | kAltWeight;
    settings.PasteMode = c.pasteMode;
    settings.PasteReturn = c.pasteReturn;
    return settings;
}

std::string Name(const Case& c) {
    return "action " + std::to_string(c.action) + " mode " + std::to_string(c.pasteMode) +
           " return " + std::to_string(c.pasteReturn);
}

TEST(RequestedAction, ThePollerActsAsTheCombinationWithTheModifiersHeldNow) {
    for (const Case& c : kCases) {
        LoggingPoller pressed;
        pressed.settings = WithCombination(c);
        // The first poll sees only Ctrl+Alt, so that F9 counts as a new press at the second poll.
        pressed.sampler.world = Down(kCtrlAltHeld);
        pressed.poller.PollKeys();
        std::vector<int> withTrigger = kCtrlAltHeld;
        withTrigger.push_back(kF9);
        pressed.sampler.world = Down(withTrigger);
        pressed.poller.PollKeys();

        LoggingPoller requested;
        requested.settings = WithCombination(c);
        // The requested poller holds the same modifiers without the trigger. Its log must stay
        // empty until Request, so that every entry after that comes from the request.
        requested.sampler.world = Down(kCtrlAltHeld);
        requested.poller.PollKeys();
        ASSERT_TRUE(requested.log.empty()) << Name(c);
        requested.poller.Request(c.action);

        ASSERT_FALSE(pressed.log.empty()) << Name(c);
        EXPECT_EQ(requested.log, pressed.log) << Name(c);
        // A paste ends by stepping the list forward. Every other action logs its own step, for
        // example Backward gives "step 0".
        EXPECT_EQ(requested.log.back(),
                  "step " + std::to_string(c.action == Paste ? Forward : c.action))
            << Name(c);
    }
}

// Holds Ctrl and Alt through the watcher's key events, matching the modifier half of the
// combination set by WithCombination.
struct Watching : testing::LoggingWatcher {
    void HoldCtrlAlt() {
        watcher.OnKey(37, 162, true);  // Control_L
        watcher.OnKey(64, 164, true);  // Alt_L
    }
};

TEST(RequestedAction, TheWatcherActsAsTheCombinationWithTheKeysHeldNow) {
    for (const Case& c : kCases) {
        Watching pressed;
        pressed.settings = WithCombination(c);
        pressed.HoldCtrlAlt();
        pressed.watcher.OnKey(75, static_cast<std::uint8_t>(kF9), true);

        Watching requested;
        requested.settings = WithCombination(c);
        requested.HoldCtrlAlt();
        ASSERT_TRUE(requested.log.empty()) << Name(c);
        requested.watcher.Act(c.action);

        ASSERT_FALSE(pressed.log.empty()) << Name(c);
        EXPECT_EQ(requested.log, pressed.log) << Name(c);
    }
}

// A request made during Hold is not lost. It is acted on at the first poll after Release, so the
// poll inside the hold logs nothing. Codes outside the action range are ignored by both the poller
// and the watcher.
TEST(RequestedAction, ARequestDuringAHoldActsAtTheFirstPollAfterItAndUnknownCodesDoNothing) {
    LoggingPoller fixture;
    fixture.poller.Hold();
    fixture.poller.Request(Forward);
    fixture.poller.PollKeys();
    EXPECT_TRUE(fixture.log.empty());
    fixture.poller.Release();
    fixture.poller.PollKeys();
    EXPECT_EQ(fixture.log, (std::vector<std::string>{"step 2"}));

    fixture.log.clear();
    // The values -1, kActionCount and 1000 cover below, at and far past the valid range.
    for (ActionCode outside : {-1, kActionCount, 1000}) fixture.poller.Request(outside);
    Watching watching;
    for (ActionCode outside : {-1, kActionCount, 1000}) watching.watcher.Act(outside);
    EXPECT_TRUE(fixture.log.empty());
    EXPECT_TRUE(watching.log.empty());
}

}  // namespace
}  // namespace rinkabo
