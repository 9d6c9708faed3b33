// The kept list's reader on arbitrary file bytes. Besides not crashing, leaking or taking long:
// - what it accepts is exactly what the writer makes of the result (one form per list);
// - whatever it accepts lies within what the program could have written.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "editor/editor_layout.h"
#include "fuzz_check.h"
#include "keep/kept_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<rinkabo::KeptList> list = rinkabo::ParseKeptList(bytes);
    if (!list) return 0;
    FUZZ_CHECK(rinkabo::SerializeKeptList(*list) == bytes);
    FUZZ_CHECK(list->position >= -1 && list->position < rinkabo::kEditorTextLimit);
    FUZZ_CHECK(list->text.size() <= static_cast<std::size_t>(rinkabo::kEditorTextLimit));
    return 0;
}
