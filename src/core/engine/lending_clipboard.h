#pragma once

#include <optional>
#include <string>

#include "engine/clipboard.h"

namespace rinkabo {

// The clipboard the list writes to, lent for a while to another text (a run of a typing that is
// pasted): what the list writes meanwhile is held back, since the target has yet to read the
// lent text, and goes onto the clipboard when it is given back.
class LendingClipboard : public Clipboard {
  public:
    explicit LendingClipboard(Clipboard& clipboard) : clipboard_(clipboard) {}

    void Clear() override {
        listText_.reset();
        if (!lent_) clipboard_.Clear();
    }
    void SetText(const std::u16string& text) override {
        listText_ = text;
        if (!lent_) clipboard_.SetText(text);
    }

    // Puts `text` on the clipboard until GiveBack.
    void Lend(const std::u16string& text) {
        lent_ = true;
        clipboard_.SetText(text);
    }
    // What the list wrote last, during the loan or before it, goes back on the clipboard.
    void GiveBack() {
        if (!lent_) return;
        lent_ = false;
        if (listText_) {
            clipboard_.SetText(*listText_);
        } else {
            clipboard_.Clear();
        }
    }

  private:
    Clipboard& clipboard_;
    bool lent_ = false;
    std::optional<std::u16string> listText_;
};

}  // namespace rinkabo
