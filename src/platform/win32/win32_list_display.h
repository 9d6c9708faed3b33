#pragma once

#include <windows.h>

#include <functional>

#include "engine/list_display.h"

// The editor's list box as the entry list's display. LB_SETCURSEL sends no notification,
// so a change made by the program raises the click handler here; a change made by the
// user arrives as LBN_SELCHANGE and the editor raises it from there.
class Win32ListDisplay : public rinkabo::ListDisplay {
  public:
    void Attach(HWND listBox) { listBox_ = listBox; }
    void SetClickHandler(std::function<void()> onClick) { onClick_ = std::move(onClick); }
    // Called at every change of the items or the selection, whoever made it (the tip's refresh
    // runs only after one).
    void SetChangeHandler(std::function<void()> onChange) { onChange_ = std::move(onChange); }
    // LBN_SELCHANGE: raises the click handler when the selection really moved.
    void OnUserSelectionChange();

    std::int16_t ItemCount() const override;
    std::int16_t SelectedIndex() const override;
    void SetSelectedIndex(std::int16_t index) override;
    void Clear() override;
    void Append(const std::u16string& text) override;
    // A visible list box repaints on every added item; these turn that off for a refill and
    // repaint the items and the scroll bar once at the end.
    void BeginUpdate() override;
    void EndUpdate() override;

  private:
    HWND listBox_ = nullptr;
    std::function<void()> onClick_;
    std::function<void()> onChange_;
    // The selection last reported to the handler, so that a notification without a real
    // change (a click on the selected item) copies nothing.
    std::int16_t lastSelected_ = -1;
};
