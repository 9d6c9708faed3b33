#pragma once

#include <string>

#include "engine/entry_list.h"

namespace rinkabo {

// Turns the editor text into the entry list, one entry per non-empty CR LF line, selects
// the first entry and copies it. An empty text leaves everything as it was.
void ImportList(const std::u16string& text, EntryList& list);

}  // namespace rinkabo
