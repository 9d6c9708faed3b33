#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rinkabo {

inline constexpr char16_t kKeptListFileName[] = u"rinkabo.list";
// Where a kept list that could not be read is moved, so that it is neither read again at every
// start nor lost before the user has looked at it.
inline constexpr char16_t kDamagedSuffix[] = u".damaged";

// The list kept across restarts: the editor's text, from which the list is imported again, and
// the cursor (-1 when nothing is selected).
struct KeptList {
    std::u16string text;
    std::int32_t position = -1;

    bool operator==(const KeptList& other) const {
        return position == other.position && text == other.text;
    }
    bool operator!=(const KeptList& other) const { return !(*this == other); }
};

// The file: a header line with the format's version, the position, the text's length in bytes,
// a blank line, the text in UTF-8, then a line with the CRC-32 of every byte before it. A file
// cut short, lengthened or changed anywhere fails the check and is not read.
std::string SerializeKeptList(const KeptList& list);
// Nothing when `bytes` is not a whole, intact file of this version.
std::optional<KeptList> ParseKeptList(std::string_view bytes);

// The kept list beside the settings file: the folder of `settingsPath` ('/' or '\\'), then the
// file name.
std::u16string KeptListPath(const std::u16string& settingsPath);

// The temporary file a write goes through, beside `path`: the process and a random number in
// its name, so that it is no other process's file and no leftover of an earlier run.
std::u16string KeptListTemporaryPath(const std::u16string& path, std::uint32_t processId,
                                     std::uint64_t nonce);
// True for the name (without folder) of a temporary file that KeptListTemporaryPath makes for
// the kept list, or that an earlier version made ("rinkabo.list.tmp"): what an interrupted write
// may leave behind.
bool IsKeptListTemporaryName(std::u16string_view fileName);

std::u16string KeptListDamagedMessage(const std::u16string& path, const std::u16string& movedTo);
// A file that is there but could not be read (no permission, held by another program): it is
// left where it is.
std::u16string KeptListUnreadableMessage(const std::u16string& path);
std::u16string KeptListNotSavedMessage(const std::u16string& path);
std::u16string KeptListNotRemovedMessage(const std::u16string& path);

// CRC-32 as zlib and PNG compute it.
std::uint32_t Crc32(std::string_view bytes);

}  // namespace rinkabo
