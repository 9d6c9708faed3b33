#pragma once

#include <functional>
#include <string>
#include <vector>

#include "keyboard/key_io.h"

namespace rinkabo {

// A stretch of a typing: keys sent as they are, or characters the keyboard in use cannot type,
// which are put on the clipboard and pasted in one go instead of being dropped.
struct TypedRun {
    bool pasted = false;
    // Typed: the key events. Pasted: empty.
    std::vector<KeyEvent> keys;
    // Pasted: the characters, in UTF-16. Typed: empty.
    std::u16string text;

    bool operator==(const TypedRun& other) const {
        return pasted == other.pasted && keys == other.keys && text == other.text;
    }
};

// Splits the key events of a typing into typed runs and pasted runs, in their order. A pasted
// run gathers the consecutive characters `canType` refuses; keys (Enter, Tab) and typable
// characters stay typed. Neighbouring runs are never of the same kind.
std::vector<TypedRun> SplitTypedRuns(const std::vector<KeyEvent>& keys,
                                     const std::function<bool(char32_t)>& canType);

}  // namespace rinkabo
