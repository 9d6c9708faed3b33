// The demonstration: rinkabo.exe pasting three prepared lines into notepad, one key press each.
#pragma once

#include <string>

namespace e2e {

// Leaves rinkabo.exe and notepad open for a screenshot; returns the process exit code.
int RunDemo(const std::wstring& rinkabo_exe);

}  // namespace e2e
