/*
 * Implements the scenario checks. Each failing check funnels into Fail, which runs the hook set by
 * SetFailureHook and then throws TestFailure with a one-line reason. Utf8 and Printable render
 * wide texts as UTF-8 for those reasons, with control characters escaped.
 */
#include "check.h"

#include <windows.h>

#include <cstdio>

namespace e2e {

namespace {
// One hook for the whole process; each SetFailureHook call replaces it, and null means no hook.
void (*failure_hook)() = nullptr;
}  // namespace

void SetFailureHook(void (*hook)()) {
    failure_hook = hook;
}

void Fail(const std::string& reason) {
    if (failure_hook != nullptr) failure_hook();
    throw TestFailure(reason);
}

void Require(bool condition, const std::string& reason) {
    if (!condition) Fail(reason);
}

void RequireText(const std::wstring& actual, const std::wstring& expected,
                 const std::string& what) {
    if (actual != expected) {
        Fail(what + ": expected \"" + Printable(expected) + "\", got \"" + Printable(actual) +
             "\"");
    }
}

void RequireInt(long long actual, long long expected, const std::string& what) {
    if (actual != expected) {
        Fail(what + ": expected " + std::to_string(expected) + ", got " + std::to_string(actual));
    }
}

std::string Utf8(const std::wstring& text) {
    // The first call only sizes the output and the second fills it; empty text skips both calls.
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size,
                        nullptr, nullptr);
    return result;
}

std::string Printable(const std::wstring& text) {
    std::wstring escaped;
    for (const wchar_t c : text) {
        switch (c) {
            case L'\r':
                escaped += L"\\r";
                break;
            case L'\n':
                escaped += L"\\n";
                break;
            case L'\t':
                escaped += L"\\t";
                break;
            case L'\\':
                // The backslash is doubled so a literal backslash followed by "n" cannot be
                // mistaken for the \n escape.
                escaped += L"\\\\";
                break;
            default:
                // Other control characters become \xHH, so U+0001 gives "\x01". The buffer of 8
                // holds those four characters and the terminator, and anything from 0x20 up passes
                // through unchanged.
                if (c < 0x20) {
                    wchar_t code[8];
                    swprintf(code, 8, L"\\x%02x", static_cast<unsigned>(c));
                    escaped += code;
                } else {
                    escaped += c;
                }
        }
    }
    return Utf8(escaped);
}

}  // namespace e2e
