#pragma once

#include <string>

namespace rinkabo {

// The system clipboard, plain text only.
class Clipboard {
  public:
    virtual ~Clipboard() = default;

    virtual void Clear() = 0;
    // Replaces whatever the clipboard holds; the text is there when the call returns.
    virtual void SetText(const std::u16string& text) = 0;
};

}  // namespace rinkabo
