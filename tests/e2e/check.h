// Failure reporting for the end-to-end scenarios: a failed check throws, the runner catches it
// and prints the reason on the scenario's FAIL line.
#pragma once

#include <stdexcept>
#include <string>

namespace e2e {

class TestFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Called by Fail before it throws, while the windows of the failed scenario are still open.
void SetFailureHook(void (*hook)());

[[noreturn]] void Fail(const std::string& reason);
void Require(bool condition, const std::string& reason);

// Fails with "<what>: expected "<expected>", got "<actual>"" when the two texts differ.
void RequireText(const std::wstring& actual, const std::wstring& expected, const std::string& what);
void RequireInt(long long actual, long long expected, const std::string& what);

// UTF-8 for printing; control characters shown as escapes so that a reason stays on one line.
std::string Utf8(const std::wstring& text);
std::string Printable(const std::wstring& text);

}  // namespace e2e
