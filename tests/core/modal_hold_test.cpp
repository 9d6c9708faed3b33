/*
 * Checks that ModalHold keeps the fake editor disabled while its own Begin/End span or a message
 * box is open, and that input returns only when both are gone. A message box is simulated by
 * toggling the editor's enabled flag. The editor's enable notification is routed to
 * hold.OnEnabled. A table of orders checks the enabled state after every step, including nested
 * Begins that need two Ends.
 */
#include "editor/modal_hold.h"

#include <gtest/gtest.h>

#include "fakes.h"

namespace rinkabo {
namespace {

using testing::FakeModalOwner;

// The editor under the key settings dialog and, maybe, its own clear question, whose message
// box disables it on opening and enables it on closing.
struct HoldFixture {
    FakeModalOwner editor;
    ModalHold hold{editor};

    HoldFixture() {
        // Without this hook the hold never learns that the question closed, and the editor would
        // take input while the hold is still open.
        editor.onEnabled = [this] { hold.OnEnabled(); };
    }
    void OpenQuestion() { editor.SetEnabled(false); }
    void CloseQuestion() { editor.SetEnabled(true); }
};

TEST(ModalHold, TheOwnerTakesInputOnlyOnceEveryModalWindowHasClosed) {
    struct Step {
        const char* action;
        bool enabledAfter;
    };
    const std::vector<std::vector<Step>> orders = {
        {{"begin", false}, {"end", true}},
        {{"question", false}, {"begin", false}, {"answer", false}, {"end", true}},
        {{"question", false}, {"begin", false}, {"end", false}, {"answer", true}},
        {{"begin", false}, {"begin", false}, {"end", false}, {"end", true}},
        {{"question", false},
         {"begin", false},
         {"end", false},
         {"begin", false},
         {"answer", false},
         {"end", true}},
    };
    // Each order starts from a fresh fixture, so leftover state from one order cannot hide a fault
    // in the next.
    for (std::size_t o = 0; o < orders.size(); ++o) {
        HoldFixture f;
        for (std::size_t s = 0; s < orders[o].size(); ++s) {
            const std::string action = orders[o][s].action;
            if (action == "begin") f.hold.Begin();
            if (action == "end") f.hold.End();
            if (action == "question") f.OpenQuestion();
            if (action == "answer") f.CloseQuestion();
            EXPECT_EQ(f.editor.enabled, orders[o][s].enabledAfter)
                << "order " << o << ", step " << s << " (" << action << ")";
        }
    }
}

// An unmatched End must not enable the editor while a question is open, nor change it once the
// question has closed.
TEST(ModalHold, AnEndWithoutABeginChangesNothing) {
    HoldFixture f;
    f.OpenQuestion();
    f.hold.End();
    EXPECT_FALSE(f.editor.enabled);
    f.CloseQuestion();
    EXPECT_TRUE(f.editor.enabled);
    f.hold.End();
    EXPECT_TRUE(f.editor.enabled);
}

}  // namespace
}  // namespace rinkabo
