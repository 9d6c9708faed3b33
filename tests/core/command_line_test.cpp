/*
 * Tests ParseCommandLine on a table of argument lists. Each row gives the kind the arguments must
 * be told as and, for an action, the action code. It also checks that a fault message is present
 * exactly when the kind is a mistake.
 */
#include "tray/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rinkabo {
namespace {

using Kind = CommandLine::Kind;

TEST(CommandLine, EachFormIsTold) {
    const struct {
        std::vector<std::string_view> arguments;
        Kind kind;
        ActionCode action;
    } kRows[] = {
        {{}, Kind::Start, 0},
        {{"list.txt"}, Kind::Start, 0},
        {{"/home/u/a.txt", "-b.txt", "--"}, Kind::Start, 0},  // no option: all file names
        {{"--help"}, Kind::Help, 0},
        {{"--version"}, Kind::Version, 0},
        {{"--action", "back"}, Kind::Action, Backward},
        {{"--action", "again"}, Kind::Action, Current},
        {{"--action", "next"}, Kind::Action, Forward},
        {{"--action", "paste"}, Kind::Action, Paste},
        {{"--action=paste"}, Kind::Action, Paste},
        {{"--action"}, Kind::Mistake, 0},
        {{"--action="}, Kind::Mistake, 0},
        {{"--action", "forward"}, Kind::Mistake, 0},
        {{"--action", "Next"}, Kind::Mistake, 0},
        {{"--action", "next", "paste"}, Kind::Mistake, 0},
        {{"--action", "next", "list.txt"}, Kind::Mistake, 0},
        {{"list.txt", "--action", "next"}, Kind::Mistake, 0},
        {{"--help", "--version"}, Kind::Mistake, 0},
        {{"--actions", "next"}, Kind::Mistake, 0},
        {{"--bogus"}, Kind::Mistake, 0},
    };
    for (const auto& row : kRows) {
        std::string shown;
        // Joins the arguments so that each failure names its row.
        for (const std::string_view argument : row.arguments) shown += std::string(argument) + ' ';
        const CommandLine line = ParseCommandLine(row.arguments);
        EXPECT_EQ(line.kind, row.kind) << shown;
        // The action is compared only on Action rows, so other rows may leave it at any value.
        if (row.kind == Kind::Action) {
            EXPECT_EQ(line.action, row.action) << shown;
        }
        // A mistake says what is wrong; nothing else carries a fault.
        EXPECT_EQ(line.fault.empty(), row.kind != Kind::Mistake) << shown;
    }
}

}  // namespace
}  // namespace rinkabo
