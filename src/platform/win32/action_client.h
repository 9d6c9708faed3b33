#pragma once

#include <optional>

// The command line that hands an action to the running copy (`rinkabo.exe --action next`), as
// a shortcut, a script or a macro pad runs it, and --help and --version. It opens no window:
// the request goes over the hand-over between copies, and messages go to the console of the
// program that started it, when there is one.
//
// Nothing when the command line holds no option ("--..."): the program then starts as usual.
// Otherwise the exit status: 0 when the action was handed over (or the help or version
// written), 1 when no copy of the same settings file runs or it did not take the action, 2 for
// an unknown action or option.
std::optional<int> RunCommandLineClient(const wchar_t* trayClass);
