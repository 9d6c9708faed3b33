#pragma once

#include <cstdint>
#include <functional>

#include "engine/clipboard.h"

// An X11 selection through Qt: CLIPBOARD, or PRIMARY. X11 serves it on request, so the text
// stays on offer for as long as this program owns it; `onRead` runs (from the event loop,
// after the answer) each time a requestor has been handed the text, with the requestor's
// window (0 when this program read its own clipboard).
class QtClipboard : public rinkabo::Clipboard {
  public:
    enum class Selection { Clipboard, Primary };
    using ReadHandler = std::function<void(std::uint32_t requestor)>;

    explicit QtClipboard(ReadHandler onRead, Selection selection = Selection::Clipboard)
        : onRead_(std::move(onRead)), selection_(selection) {}

    // While `*keepOutOfHistory` is not 0, the text goes out with the hint that clipboard
    // managers honour to leave it out of their history.
    void SetKeepOutOfHistory(const std::int32_t* keepOutOfHistory) {
        keepOutOfHistory_ = keepOutOfHistory;
    }

    // The next SetText replaces the offer in one step, and one always follows; dropping the
    // ownership in between would only show other programs an empty clipboard.
    void Clear() override {}
    // Line breaks go out as LF, the platform's own.
    void SetText(const std::u16string& text) override;

  private:
    ReadHandler onRead_;
    Selection selection_;
    const std::int32_t* keepOutOfHistory_ = nullptr;
};
