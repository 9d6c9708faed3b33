#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/action_code.h"

namespace rinkabo {

// The command line of both programs: file names to open (a start as usual), or one of the
// options that hand an action to the running copy and end at once (`--action next`), print
// the help or the version. Anything else starting with "--" is a mistake.
struct CommandLine {
    enum class Kind { Start, Action, Help, Version, Mistake };
    Kind kind = Kind::Start;
    ActionCode action = 0;  // for Action
    std::string fault;      // for Mistake: what is wrong, in Japanese (UTF-8)
};

// `arguments` are those after the program's name.
CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments);

// The exit statuses of a command-line action.
inline constexpr int kActionHandedOver = 0;
inline constexpr int kNoRunningCopy = 1;
inline constexpr int kUsageMistake = 2;

// The help text (UTF-8), printed by --help and after a mistake.
extern const char kCommandLineUsage[];

}  // namespace rinkabo
