#pragma once

#include <string>

// The full path of the running executable; empty when it cannot be told.
std::u16string AppPath();

// The folder of the running executable, without a trailing backslash unless it is a
// drive's root ("C:\").
std::u16string AppFolder();
