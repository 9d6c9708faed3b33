/*
 * Tests LendingClipboard over a recording system clipboard. Lend puts a text on the system
 * clipboard, and list writes made during the loan are held back. GiveBack then writes only the
 * newest of them, a clear, or the text from before the loan. After that, writes pass straight
 * through again.
 */
#include "engine/lending_clipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes.h"

namespace rinkabo {
namespace {

using testing::RecordingClipboard;

// The expected log starts from Lend, so it shows the lent text followed by exactly one write from
// GiveBack.
TEST(LendingClipboard, TheListsWritesDuringALoanWaitAndTheNewestComesBack) {
    struct Case {
        const char* what;
        std::vector<std::u16string> duringLoan;  // u"<clear>" clears
        std::vector<std::u16string> log;         // the clipboard's, from the loan on
    };
    const std::vector<Case> cases = {
        {"nothing written: the text before the loan", {}, {u"日本", u"before"}},
        {"one step", {u"next"}, {u"日本", u"next"}},
        {"two steps: the newest only", {u"next", u"after"}, {u"日本", u"after"}},
        {"cleared",
         {u"next", RecordingClipboard::kCleared},
         {u"日本", RecordingClipboard::kCleared}},
    };
    for (const Case& c : cases) {
        RecordingClipboard system;
        LendingClipboard clipboard(system);
        clipboard.SetText(u"before");
        // The log is cleared after the setup write, so it holds only what happens from the loan
        // on.
        system.log.clear();
        clipboard.Lend(u"日本");
        for (const std::u16string& text : c.duringLoan) {
            if (text == RecordingClipboard::kCleared) {
                clipboard.Clear();
            } else {
                clipboard.SetText(text);
            }
        }
        EXPECT_EQ(system.content, u"日本") << c.what << ": the lent text stays until given back";
        // GiveBack writes once, whatever number of writes were held back during the loan.
        clipboard.GiveBack();
        EXPECT_EQ(system.log, c.log) << c.what;
        // Given back, the list writes through again; a second GiveBack changes nothing.
        clipboard.GiveBack();
        clipboard.SetText(u"later");
        EXPECT_EQ(system.content, u"later") << c.what;
    }
}

}  // namespace
}  // namespace rinkabo
