#pragma once

#include <string>

// The folder of the running executable, without a trailing backslash unless it is a
// drive's root ("C:\").
std::u16string AppFolder();
