/*
 * Reads and writes the system clipboard as CF_UNICODETEXT for the scenarios. Every open goes
 * through OpenClipboardPatiently, and each function closes the clipboard again before it returns
 * or fails. A marker text lets a scenario tell a fresh copy from no copy at all, and ClipboardHold
 * keeps the clipboard open to act like a program that is slow to let go of it.
 */
#include "clipboard.h"

#include <windows.h>

#include <cstring>

#include "check.h"
#include "wait.h"

namespace e2e {
namespace {

constexpr wchar_t kMarker[] = L"<e2e clipboard marker>";

// Another process may hold the clipboard open for a moment while it copies.
bool OpenClipboardPatiently() {
    // Retries OpenClipboard until it succeeds or the 1000 ms wait runs out.
    return WaitUntil([] { return OpenClipboard(nullptr) != FALSE; }, 1000, 5);
}

}  // namespace

std::optional<std::wstring> ReadClipboardText() {
    if (!OpenClipboardPatiently()) Fail("cannot open the clipboard");
    std::optional<std::wstring> text;
    // With no CF_UNICODETEXT, or when locking fails, the result stays empty, which callers read as
    // no text.
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            // Copied while locked; the copy stops at the first NUL.
            text = std::wstring(chars);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void WriteClipboardText(const std::wstring& text) {
    // The size includes the terminating NUL, which CF_UNICODETEXT needs.
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    Require(memory != nullptr, "cannot allocate clipboard memory");
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    if (!OpenClipboardPatiently()) {
        GlobalFree(memory);
        Fail("cannot open the clipboard");
    }
    // Emptying first removes every other format, so only this text stays on the clipboard.
    EmptyClipboard();
    const bool stored = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    // After a successful SetClipboardData the system owns the memory, so it is freed only on
    // failure.
    if (!stored) {
        GlobalFree(memory);
        Fail("cannot write the clipboard");
    }
}

void MarkClipboard() {
    WriteClipboardText(kMarker);
}

bool ClipboardHolds(const std::wstring& expected) {
    const std::optional<std::wstring> text = ReadClipboardText();
    return text && *text == expected;
}

bool ClipboardStillMarked() {
    return ClipboardHolds(kMarker);
}

void WaitForClipboard(const std::wstring& expected, const std::string& what, unsigned timeout_ms) {
    std::optional<std::wstring> last;
    const bool arrived = WaitUntil(
        [&] {
            last = ReadClipboardText();
            return last && *last == expected;
        },
        timeout_ms);
    if (arrived) return;
    std::string held = "no text";
    // The message tells no text, the untouched marker and other text apart.
    if (last)
        held = *last == kMarker ? "the marker (nothing copied)" : "\"" + Printable(*last) + "\"";
    Fail(what + ": expected the clipboard to hold \"" + Printable(expected) + "\", it held " +
         held);
}

ClipboardHold::ClipboardHold() {
    if (!OpenClipboardPatiently()) Fail("cannot open the clipboard to hold it");
    // held_ records the open so that Release closes it once; a later Release or the destructor
    // then does nothing.
    held_ = true;
}

ClipboardHold::~ClipboardHold() {
    Release();
}

void ClipboardHold::Release() {
    if (held_) CloseClipboard();
    held_ = false;
}

}  // namespace e2e
