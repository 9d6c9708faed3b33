#pragma once

#include <string>

#include "engine/entry_list.h"

namespace rinkabo {

// Turns the editor text into the entry list, one entry per non-empty CR LF line, selects
// the first entry and copies it. An empty text leaves everything as it was.
void ImportList(const std::u16string& text, EntryList& list);
// The same, selecting the entry at `position` (clamped to the list) instead of the first and
// copying it: a list brought back as it was left.
void ImportListAt(const std::u16string& text, EntryList& list, int position);

}  // namespace rinkabo
