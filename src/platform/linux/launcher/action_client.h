#pragma once

#include <optional>

// The command line that hands an action to the running copy (`rinkabo --action next`), as a
// desktop's own shortcut, a script or a macro pad runs it, and --help and --version. It starts
// no GUI toolkit and no display connection: plain sockets to the running copy's channel, found
// as that copy found it, so that it ends within milliseconds.
//
// Nothing when the command line holds no option of the client ("--..."): the program then
// starts as usual. Otherwise the exit status: 0 when the action was handed over (or the help or
// version printed), 1 when no copy of the same settings file runs or it cannot be reached,
// 2 for an unknown action or option.
std::optional<int> RunCommandLineClient(int argc, char* argv[]);
