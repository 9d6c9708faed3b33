/*
 * Writes each line plus LF straight to the standard handle with WriteFile, so UTF-8 bytes and LF
 * endings reach the output unchanged.
 */
#include "console.h"

#include <windows.h>

namespace e2e {
namespace {

void WriteLine(DWORD handle_id, const std::string& line) {
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(handle_id), text.data(), static_cast<DWORD>(text.size()), &written,
              nullptr);
}

}  // namespace

void PrintLine(const std::string& line) {
    WriteLine(STD_OUTPUT_HANDLE, line);
}

void PrintError(const std::string& line) {
    WriteLine(STD_ERROR_HANDLE, line);
}

}  // namespace e2e
