/*
 * Tests WaylandSessionNotice, which turns a session's WaylandSessionFacts into a Japanese notice,
 * and ActionCommand, which builds the shell command line that runs the program with --action. Each
 * NoticeRow pairs a set of facts with fragments the notice must contain and fragments it must not.
 * ExpectNoticeParts checks both lists by substring search. Facts are written by position; rows
 * that give five leave the last two fields at their defaults, and only the remote-control test
 * sets them.
 */
#include "session/wayland_notice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/utf.h"

namespace rinkabo {
namespace {

// A session's facts and the parts of its notice that must and must not be there.
struct NoticeRow {
    const char* session;
    WaylandSessionFacts facts;
    // Each fragment must occur somewhere in the notice; a fragment can be a whole line's start or
    // a phrase inside it.
    std::vector<std::u16string> said;
    // None of these fragments may occur, which catches a notice that claims two contradictory
    // states at once.
    std::vector<std::u16string> unsaid;
};

// The notice of the row's session, checked for the parts it must and must not hold.
std::u16string ExpectNoticeParts(const NoticeRow& row) {
    // The notice is built once and returned, so a caller can look for further lines in it.
    const std::u16string notice = WaylandSessionNotice(row.facts);
    for (const std::u16string& part : row.said) {
        // Fragments are converted with ToUtf8 because the failure message is a narrow stream.
        EXPECT_NE(notice.find(part), std::u16string::npos)
            << row.session << ": missing " << ToUtf8(part);
    }
    for (const std::u16string& part : row.unsaid) {
        EXPECT_EQ(notice.find(part), std::u16string::npos)
            << row.session << ": should not say " << ToUtf8(part);
    }
    return notice;
}

// Bare paths of letters, digits, '/', '.', '-', '_' and '+' stay unquoted. A space, non-ASCII
// characters, a quote, '$' or ';' make the path single-quoted. An inner quote becomes '\'' (close,
// escaped quote, reopen), so "/tmp/it's/rinkabo" turns into '/tmp/it'\''s/rinkabo'.
TEST(WaylandNotice, ActionCommandQuotesOnlyThePathsThatNeedIt) {
    const struct {
        std::u16string program;
        const char* action;
        std::u16string command;
    } kRows[] = {
        {u"/usr/bin/rinkabo", "paste", u"/usr/bin/rinkabo --action paste"},
        {u"/opt/r-1.0/rinkabo_x+y", "next", u"/opt/r-1.0/rinkabo_x+y --action next"},
        {u"/home/u/My Apps/rinkabo", "back", u"'/home/u/My Apps/rinkabo' --action back"},
        {u"/home/u/ツール/rinkabo", "again", u"'/home/u/ツール/rinkabo' --action again"},
        {u"/tmp/it's/rinkabo", "next", u"'/tmp/it'\\''s/rinkabo' --action next"},
        {u"/tmp/$HOME;rm/rinkabo", "next", u"'/tmp/$HOME;rm/rinkabo' --action next"},
    };
    for (const auto& row : kRows) {
        EXPECT_EQ(ActionCommand(row.program, row.action), row.command) << ToUtf8(row.program);
    }
}

// Each row pins the clipboard, typing and key-combination lines for one combination of facts. The
// said and unsaid lists together show which wording each fact switches on or off.
TEST(WaylandNotice, SaysWhatWorksAndWhatIsMissingForEachSession) {
    const std::u16string program = u"/usr/bin/rinkabo";
    const std::u16string clipboardWorks = u"クリップボード: 使えます";
    const std::u16string clipboardThroughX11 = u"クリップボード: X11 (XWayland) を通して";
    const std::u16string clipboardMissing = u"クリップボード: このデスクトップでは";
    const std::u16string keysWork = u"文字の入力: 使えます";
    const std::u16string keysMissing = u"文字の入力: このデスクトップでは送れません";
    const std::u16string pasteByHand = u"Ctrl+V を自分で押して";
    const std::u16string comboOnX11 =
        u"組み合わせ: X11 (XWayland) のウィンドウを使っているときだけ";
    const std::u16string comboNowhere = u"組み合わせ: このデスクトップでは働きません";
    const std::u16string comboThroughDesktop = u"組み合わせ: デスクトップのショートカットを通して";
    const std::u16string bindByHand = u"次のコマンドをキーに割り当ててください";
    const std::u16string commandsAsAlternative = u"ほかの方法として";
    // The session names describe what each positional combination of facts stands for.
    const NoticeRow kRows[] = {
        {"wlroots without XWayland",
         {true, false, true, false, program},
         {clipboardWorks, keysWork, comboNowhere, bindByHand},
         {clipboardThroughX11, clipboardMissing, keysMissing, pasteByHand, comboOnX11,
          comboThroughDesktop, commandsAsAlternative}},
        {"KDE: data-control, no virtual keyboard",
         {true, true, false, false, program},
         {clipboardWorks, keysMissing, pasteByHand, comboOnX11, bindByHand},
         {clipboardThroughX11, clipboardMissing, keysWork, comboNowhere, comboThroughDesktop}},
        {"KDE with the shortcuts portal",
         {true, true, false, true, program},
         {clipboardWorks, keysMissing, pasteByHand, comboThroughDesktop, commandsAsAlternative},
         {comboOnX11, comboNowhere, bindByHand}},
        {"shortcuts portal without XWayland",
         {true, false, false, true, program},
         {clipboardWorks, comboThroughDesktop, commandsAsAlternative},
         {comboOnX11, comboNowhere, bindByHand}},
        {"GNOME: XWayland only",
         {false, true, false, false, program},
         {clipboardThroughX11, keysMissing, pasteByHand, comboOnX11},
         {clipboardWorks, clipboardMissing, keysWork, comboNowhere}},
        {"nothing offered",
         {false, false, false, false, program},
         {clipboardMissing, keysMissing, comboNowhere},
         {clipboardWorks, clipboardThroughX11, keysWork, pasteByHand, comboOnX11}},
    };
    for (const auto& row : kRows) {
        const std::u16string notice = ExpectNoticeParts(row);
        // Every session is told the lines to bind, each action by its settings row's name.
        for (const auto& [label, action] :
             {std::pair{u"前の行をコピー", "back"}, std::pair{u"現在行をコピー", "again"},
              std::pair{u"次の行をコピー", "next"}, std::pair{u"貼り付け処理", "paste"}}) {
            // The expected line is two spaces, the label, ": ", the command and a newline, as in "
            // 貼り付け処理: /usr/bin/rinkabo --action paste\n".
            const std::u16string line =
                std::u16string(u"  ") + label + u": " + ActionCommand(program, action) + u"\n";
            // This is checked for every row, including sessions whose combination line says
            // combinations work.
            EXPECT_NE(notice.find(line), std::u16string::npos)
                << row.session << ": no line for " << action;
        }
    }
}

// Rows here set the two trailing facts. In the first two rows the last fact decides the clipboard
// line: true gives the portal clipboard, false with the second fact set gives the X11 one.
TEST(WaylandNotice, RemoteControlSaysTheQuestionComesOnceAndWhatIsPasted) {
    const std::u16string program = u"/usr/bin/rinkabo";
    const std::u16string keysByPortal = u"文字の入力: デスクトップのリモート操作を通して送ります";
    const std::u16string askedOnce = u"一度だけ尋ねる";
    const std::u16string pastedInstead = u"入力できない文字はクリップボードから貼り付けます";
    const std::u16string clipboardByPortal = u"クリップボード: デスクトップのリモート操作を通して";
    const std::u16string keysMissing = u"文字の入力: このデスクトップでは送れません";
    const std::u16string clipboardThroughX11 = u"クリップボード: X11 (XWayland) を通して";
    const NoticeRow kRows[] = {
        {"GNOME without XWayland: keys and clipboard through the portal",
         {false, false, false, false, program, true, true},
         {keysByPortal, askedOnce, pastedInstead, clipboardByPortal},
         {keysMissing, clipboardThroughX11}},
        {"GNOME with XWayland: the X11 clipboard, keys through the portal",
         {false, true, false, false, program, true, false},
         {keysByPortal, askedOnce, pastedInstead, clipboardThroughX11},
         {keysMissing, clipboardByPortal}},
        {"KDE: data-control, keys through the portal, the desktop's shortcuts",
         {true, true, false, true, program, true, false},
         {keysByPortal, u"クリップボード: 使えます"},
         {keysMissing, clipboardByPortal, clipboardThroughX11}},
    };
    for (const auto& row : kRows) {
        // The returned notice is not needed here; only the fragment checks matter.
        ExpectNoticeParts(row);
    }
}

}  // namespace
}  // namespace rinkabo
