// Lines on the driver's standard output and error, UTF-8 with LF endings whatever the console.
#pragma once

#include <string>

namespace e2e {

void PrintLine(const std::string& line);
void PrintError(const std::string& line);

}  // namespace e2e
