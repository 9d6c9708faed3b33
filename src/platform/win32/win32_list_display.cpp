/*
 * Drives an attached list box through its LB_ messages; while none is attached, every call does
 * nothing or answers as an empty list. lastSelected_ is shared by SetSelectedIndex,
 * OnUserSelectionChange and Clear, so a selection change is reported once, whichever way it came.
 * onChange_ fires on every item or selection change, onClick_ only when the selection moves.
 */
#include "win32_list_display.h"

std::int16_t Win32ListDisplay::ItemCount() const {
    if (listBox_ == nullptr) return 0;
    const LRESULT count = SendMessageW(listBox_, LB_GETCOUNT, 0, 0);
    // LB_ERR is negative, so a failed count reads as 0.
    return count > 0 ? static_cast<std::int16_t>(count) : std::int16_t{0};
}

std::int16_t Win32ListDisplay::SelectedIndex() const {
    if (listBox_ == nullptr) return -1;
    const LRESULT index = SendMessageW(listBox_, LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL gives LB_ERR (-1) when nothing is selected, which stays -1 here.
    return index >= 0 ? static_cast<std::int16_t>(index) : std::int16_t{-1};
}

void Win32ListDisplay::SetSelectedIndex(std::int16_t index) {
    // Selecting the current index again raises no handler. lastSelected_ is read back afterwards,
    // so it records what the list box actually took.
    if (listBox_ == nullptr || index == SelectedIndex()) return;
    SendMessageW(listBox_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    lastSelected_ = SelectedIndex();
    if (onChange_) onChange_();
    if (onClick_) onClick_();
}

void Win32ListDisplay::OnUserSelectionChange() {
    const std::int16_t selected = SelectedIndex();
    if (selected == lastSelected_) return;
    lastSelected_ = selected;
    if (onChange_) onChange_();
    if (onClick_) onClick_();
}

void Win32ListDisplay::Clear() {
    if (listBox_ != nullptr) SendMessageW(listBox_, LB_RESETCONTENT, 0, 0);
    // Matches the emptied box, so the user's next selection counts as a change. Only the change
    // handler runs, since no item was chosen.
    lastSelected_ = -1;
    if (onChange_) onChange_();
}

void Win32ListDisplay::Append(const std::u16string& text) {
    if (listBox_ == nullptr) return;
    // LB_ADDSTRING takes a wide string; char16_t and wchar_t have the same width on Windows.
    SendMessageW(listBox_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (onChange_) onChange_();
}

void Win32ListDisplay::BeginUpdate() {
    if (listBox_ != nullptr) SendMessageW(listBox_, WM_SETREDRAW, FALSE, 0);
}

void Win32ListDisplay::EndUpdate() {
    if (listBox_ == nullptr) return;
    SendMessageW(listBox_, WM_SETREDRAW, TRUE, 0);
    // The frame holds the scroll bar, which changed with the items.
    RedrawWindow(listBox_, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE);
}
