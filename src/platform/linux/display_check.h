#pragma once

#include <string>

// Qt ends the process with a fatal error when it cannot reach its display. Empty when the
// program can start; otherwise why not, for the user.
std::string WhyNoDisplay();
