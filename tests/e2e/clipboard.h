// The system clipboard as plain UTF-16 text, as a user's paste would see it.
#pragma once

#include <optional>
#include <string>

namespace e2e {

// The CF_UNICODETEXT content, or nothing when the clipboard holds no text.
std::optional<std::wstring> ReadClipboardText();
void WriteClipboardText(const std::wstring& text);

// Puts a marker on the clipboard so that a later copy of any text, even the same entry again,
// can be told from "nothing was copied".
void MarkClipboard();
bool ClipboardHolds(const std::wstring& expected);
// True while nothing has been copied since MarkClipboard.
bool ClipboardStillMarked();
// Waits for the clipboard to hold `expected`; fails with what it held instead.
void WaitForClipboard(const std::wstring& expected, const std::string& what,
                      unsigned timeout_ms = 1500);

// Holds the clipboard open, as a program that is slow to let go of it does, until Release or
// the end of the object.
class ClipboardHold {
  public:
    ClipboardHold();
    ~ClipboardHold();
    ClipboardHold(const ClipboardHold&) = delete;
    ClipboardHold& operator=(const ClipboardHold&) = delete;
    void Release();

  private:
    bool held_ = false;
};

}  // namespace e2e
