/*
 * Writes and checks the kept-list file and names the files around it. SerializeKeptList lays out a
 * header, the position, the UTF-8 length, a blank line, the text and a CRC-32 line. ParseKeptList
 * walks that layout with ReadNumberLine and demands the exact remaining size. It recomputes the
 * CRC over every byte before the check line and round-trips the UTF-8, rejecting anything that
 * differs. Path helpers name the file and its temporary files, and the message functions wrap a
 * path in fixed text.
 */
#include "keep/kept_list.h"

#include <array>

#include "editor/editor_layout.h"
#include "text/utf.h"

namespace rinkabo {
namespace {

constexpr std::string_view kHeader = "RinkaboList 1\n";
constexpr std::string_view kPositionKey = "position ";
constexpr std::string_view kLengthKey = "length ";
constexpr std::string_view kCrcKey = "crc32 ";
// The program never writes more: the editor holds at most kEditorTextLimit UTF-16 units, and a
// unit takes at most three bytes in UTF-8 (a pair of surrogates takes four).
constexpr std::size_t kMaxTextBytes = 3 * static_cast<std::size_t>(kEditorTextLimit);

// Built once, through Crc32's static local: each entry is its index shifted right eight times,
// XORed with the constant whenever the low bit was set.
std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

template <typename Text>
Text Hex(std::uint64_t value, int digits) {
    static constexpr char kDigits[] = "0123456789abcdef";
    // Fixed width: nibbles are written from the right, higher bits are dropped, and unused digits
    // stay '0'. For example, Hex<std::string>(0x1f, 4) gives "001f".
    Text text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] =
            static_cast<typename Text::value_type>(kDigits[value & 15]);
    return text;
}

std::string Hex8(std::uint32_t value) {
    return Hex<std::string>(value, 8);
}

constexpr std::u16string_view kTemporaryPrefix = u"rinkabo.list.";
constexpr std::u16string_view kTemporarySuffix = u".tmp";

// Reads `key`, a decimal number and a line end at `at`, moving past them. Only the form the
// writer produces is accepted: an optional minus sign, no leading zeros, at most nine digits.
std::optional<std::int64_t> ReadNumberLine(std::string_view bytes, std::size_t& at,
                                           std::string_view key) {
    if (bytes.substr(at, key.size()) != key) return std::nullopt;
    std::size_t i = at + key.size();
    const bool negative = i < bytes.size() && bytes[i] == '-';
    if (negative) ++i;
    const std::size_t first = i;
    std::int64_t value = 0;
    // Reads at most ten digits, which keeps value within int64. A tenth digit makes digits 10, and
    // the check below rejects it.
    while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9' && i - first < 10) {
        value = value * 10 + (bytes[i] - '0');
        ++i;
    }
    const std::size_t digits = i - first;
    // Accepts "0", "42" or "-7", and rejects "", "007" and anything longer than nine digits.
    if (digits == 0 || digits > 9 || (digits > 1 && bytes[first] == '0')) return std::nullopt;
    // "-0" is refused because std::to_string never writes it.
    if (negative && value == 0) return std::nullopt;
    if (i >= bytes.size() || bytes[i] != '\n') return std::nullopt;
    at = i + 1;
    return negative ? -value : value;
}

bool IsLowerHex(std::string_view text) {
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace

// Right-shifting, table-driven CRC that starts from all ones and inverts at the end, with one
// lookup per byte.
std::uint32_t Crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = MakeCrcTable();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFFu] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

std::string SerializeKeptList(const KeptList& list) {
    const std::string text = ToUtf8(list.text);
    std::string file;
    // The 80 leaves room for the header, the two number lines, the blank line and the check line.
    file.reserve(text.size() + 80);
    file += kHeader;
    file += kPositionKey;
    file += std::to_string(list.position);
    file += '\n';
    file += kLengthKey;
    file += std::to_string(text.size());
    file += "\n\n";
    file += text;
    file += '\n';
    // The CRC covers every byte up to and including the text's line end; ParseKeptList recomputes
    // it from bytes.substr(0, checkLine).
    const std::uint32_t crc = Crc32(file);
    file += kCrcKey;
    file += Hex8(crc);
    file += '\n';
    return file;
}

std::optional<KeptList> ParseKeptList(std::string_view bytes) {
    if (bytes.substr(0, kHeader.size()) != kHeader) return std::nullopt;
    std::size_t at = kHeader.size();
    const auto position = ReadNumberLine(bytes, at, kPositionKey);
    // Position runs from -1 (nothing selected) up to kEditorTextLimit - 1.
    if (!position || *position < -1 || *position >= kEditorTextLimit) return std::nullopt;
    const auto length = ReadNumberLine(bytes, at, kLengthKey);
    if (!length || *length < 0 || static_cast<std::size_t>(*length) > kMaxTextBytes) {
        return std::nullopt;
    }
    if (at >= bytes.size() || bytes[at] != '\n') return std::nullopt;
    ++at;
    const std::size_t textBytes = static_cast<std::size_t>(*length);
    // The text, its line end, the check line: exactly that much is left.
    const std::size_t trailer = 1 + kCrcKey.size() + 8 + 1;
    // The trailer is 1 + 6 + 8 + 1 = 16 bytes, so a 2-byte text must leave exactly 18 bytes here.
    // Any other count means the file was cut or lengthened. The check at 498 guarantees at is no
    // larger than bytes.size().
    if (bytes.size() - at != textBytes + trailer) return std::nullopt;
    const std::string_view text = bytes.substr(at, textBytes);
    const std::size_t checkLine = at + textBytes + 1;
    // The byte before the check line is the text's own line end, and the last byte must end the
    // check line.
    if (bytes[checkLine - 1] != '\n' || bytes.substr(checkLine, kCrcKey.size()) != kCrcKey ||
        bytes.back() != '\n') {
        return std::nullopt;
    }
    const std::string_view crc = bytes.substr(checkLine + kCrcKey.size(), 8);
    // Hex8 writes lowercase, so only the exact form the writer produced matches.
    if (!IsLowerHex(crc) || crc != Hex8(Crc32(bytes.substr(0, checkLine)))) return std::nullopt;

    KeptList list;
    // Decoded, then re-encoded below. The text must also fit the editor's limit in UTF-16 units,
    // not only in bytes.
    list.text = FromUtf8(text);
    // Malformed UTF-8 would come back changed; the writer never produces it.
    if (ToUtf8(list.text) != text ||
        list.text.size() > static_cast<std::size_t>(kEditorTextLimit)) {
        return std::nullopt;
    }
    list.position = static_cast<std::int32_t>(*position);
    return list;
}

std::u16string KeptListPath(const std::u16string& settingsPath) {
    const std::size_t separator = settingsPath.find_last_of(u"/\\");
    // The name replaces only the last path component: "settings.ini" gives "rinkabo.list", and
    // "C:\\cfg\\settings.ini" gives "C:\\cfg\\rinkabo.list".
    if (separator == std::u16string::npos) return kKeptListFileName;
    return settingsPath.substr(0, separator + 1) + kKeptListFileName;
}

std::u16string KeptListTemporaryPath(const std::u16string& path, std::uint32_t processId,
                                     std::uint64_t nonce) {
    const std::size_t separator = path.find_last_of(u"/\\");
    const std::size_t nameStart = separator == std::u16string::npos ? 0 : separator + 1;
    // Process 0x1a2b with nonce 5 gives "rinkabo.list.00001a2b.0000000000000005.tmp" in path's
    // folder.
    return path.substr(0, nameStart) + std::u16string(kTemporaryPrefix) +
           Hex<std::u16string>(processId, 8) + u"." + Hex<std::u16string>(nonce, 16) +
           std::u16string(kTemporarySuffix);
}

bool IsKeptListTemporaryName(std::u16string_view fileName) {
    // This older name is 16 units long, shorter than the 17 units of prefix and suffix together,
    // so the general test below would refuse it.
    if (fileName == u"rinkabo.list.tmp") return true;
    const std::size_t affixes = kTemporaryPrefix.size() + kTemporarySuffix.size();
    if (fileName.size() <= affixes ||
        fileName.substr(0, kTemporaryPrefix.size()) != kTemporaryPrefix ||
        fileName.substr(fileName.size() - kTemporarySuffix.size()) != kTemporarySuffix) {
        return false;
    }
    const std::u16string_view middle =
        fileName.substr(kTemporaryPrefix.size(), fileName.size() - affixes);
    // The middle may be any non-empty mix of lowercase hex digits and dots, not only the
    // process.nonce form.
    for (const char16_t c : middle) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || c == u'.')) return false;
    }
    return true;
}

std::u16string KeptListDamagedMessage(const std::u16string& path, const std::u16string& movedTo) {
    std::u16string message =
        u"保存されたリストのファイルが壊れているため、読み込めませんでした。\n\n" + path +
        u"\n\n空のリストで始めます。";
    // Without a moved-to name, the message ends after the empty-list notice.
    if (!movedTo.empty()) message += u"壊れたファイルは次の名前で残してあります。\n" + movedTo;
    return message;
}

std::u16string KeptListUnreadableMessage(const std::u16string& path) {
    return u"保存されたリストのファイルを読み込めませんでした。\n\n" + path +
           u"\n\n空のリストで始めます。ファイルはそのまま残してあります。";
}

std::u16string KeptListNotSavedMessage(const std::u16string& path) {
    return u"リストを保存できませんでした。\n\n" + path +
           u"\n\n保存できるようになるまで、次の起動ではこのリストは戻りません。";
}

std::u16string KeptListNotRemovedMessage(const std::u16string& path) {
    return u"保存されたリストを削除できませんでした。\n\n" + path;
}

}  // namespace rinkabo
