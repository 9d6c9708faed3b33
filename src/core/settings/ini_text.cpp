#include "settings/ini_text.h"

#include <cstddef>
#include <limits>

namespace rinkabo {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kNoLine = std::numeric_limits<std::size_t>::max();

// The reader of the Windows call takes a value through a 30-character buffer, so it sees at
// most 29 characters of it (measured: a 30-digit "...007" reads as 0, a 29-digit one as 7).
constexpr std::size_t kValueCharsSeen = 29;

// Blanks as the profile reader counts them: TAB, LF, VT, FF, CR, space and ^Z (DOS end of file).
bool IsIniSpace(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 0x09 && byte <= 0x0D) || byte == 0x1A || byte == 0x20;
}

bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

std::string_view TrimLeft(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size() && IsIniSpace(text[begin])) ++begin;
    return text.substr(begin);
}

std::string_view TrimRight(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && IsIniSpace(text[end - 1])) --end;
    return text.substr(0, end);
}

std::string_view Trim(std::string_view text) {
    return TrimRight(TrimLeft(text));
}

// Names and values end at a NUL byte, as C strings do in the Windows call.
std::string_view CutAtNul(std::string_view text) {
    const std::size_t nul = text.find('\0');
    return nul == std::string_view::npos ? text : text.substr(0, nul);
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

// One non-blank line. `raw` is the line as written, without its line break; the views point into
// the file text.
struct IniLine {
    std::size_t begin = 0;  // offset of the line in the text after the BOM
    std::string_view raw;
    bool isSection = false;
    std::string_view name;   // section name between the brackets, or key name; trimmed
    bool hasValue = false;   // the line holds '='
    std::string_view value;  // after the first '=', trimmed
};

// A line is a section header when it starts with '[' and holds a ']' (the last one closes the
// name, anything after it is ignored). Any other line is a key: the name up to the first '=',
// the value after it, or only a name when there is no '=' (a comment is such a key too).
void Classify(std::string_view trimmed, IniLine& line) {
    if (trimmed.front() == '[') {
        const std::size_t close = trimmed.rfind(']');
        if (close != std::string_view::npos) {
            line.isSection = true;
            line.name = Trim(trimmed.substr(1, close - 1));
            return;
        }
    }
    const std::size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos) {
        line.name = trimmed;
        return;
    }
    line.hasValue = true;
    line.name = TrimRight(trimmed.substr(0, equals));
    line.value = TrimLeft(trimmed.substr(equals + 1));
}

// Walks the non-blank lines. CR, LF and any run of them end a line, so CR LF, LF-only and
// CR-only files read alike.
class LineCursor {
  public:
    explicit LineCursor(std::string_view body) : body_(body) {}

    bool Next(IniLine& line) {
        while (pos_ < body_.size()) {
            const std::size_t begin = pos_;
            while (pos_ < body_.size() && !IsLineBreak(body_[pos_])) ++pos_;
            const std::string_view raw = body_.substr(begin, pos_ - begin);
            while (pos_ < body_.size() && IsLineBreak(body_[pos_])) ++pos_;
            const std::string_view trimmed = Trim(raw);
            if (trimmed.empty()) continue;
            line = IniLine{};
            line.begin = begin;
            line.raw = raw;
            Classify(trimmed, line);
            return true;
        }
        return false;
    }

  private:
    std::string_view body_;
    std::size_t pos_ = 0;
};

// Where a key is, or would go. Only the first section of the name counts: keys in a later
// section of the same name are not seen (measured under Wine).
struct KeyLocation {
    bool sectionFound = false;
    bool keyFound = false;
    IniLine keyLine;
    // Begin offset of the section's last line, after which a new key goes; kNoLine for the
    // nameless part before the first header when it holds no line.
    std::size_t lastLineOfSection = kNoLine;
};

// Lines before the first header form a nameless section, which the empty section name finds.
KeyLocation Locate(std::string_view body, std::string_view section, std::string_view key) {
    KeyLocation location;
    bool inSection = section.empty();
    location.sectionFound = inSection;
    LineCursor cursor(body);
    IniLine line;
    while (cursor.Next(line)) {
        if (line.isSection) {
            if (location.sectionFound) break;
            inSection = EqualsIgnoringAsciiCase(CutAtNul(line.name), section);
            location.sectionFound = inSection;
        } else if (inSection && EqualsIgnoringAsciiCase(CutAtNul(line.name), key)) {
            location.keyFound = true;
            location.keyLine = line;
            return location;
        }
        if (inSection) location.lastLineOfSection = line.begin;
    }
    return location;
}

std::string_view WithoutBom(std::string_view text) {
    return text.substr(0, kUtf8Bom.size()) == kUtf8Bom ? text.substr(kUtf8Bom.size()) : text;
}

// The bytes at the start of `text` that a reader takes for a byte order mark (UTF-8, or UTF-16
// of either byte order, see ini_encoding.h), or none.
std::string_view MarkAtStart(std::string_view text) {
    for (const std::string_view mark :
         {kUtf8Bom, std::string_view("\xFF\xFE"), std::string_view("\xFE\xFF")}) {
        if (text.substr(0, mark.size()) == mark) return mark;
    }
    return {};
}

// Two's complement reading of the wrapped 32 bits, spelled out to stay defined in C++17.
std::int32_t AsInt32(std::uint32_t bits) {
    if (bits <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
        return static_cast<std::int32_t>(bits);
    }
    return -static_cast<std::int32_t>(~bits) - 1;
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    return -1;
}

// The conversion behind the integer reader: control characters and spaces skipped, one sign,
// then "0x", "0o" or "0b" (lower case only) for base 16, 8 or 2, else decimal; digits up to the
// first one outside the base, accumulated modulo 2^32.
std::int32_t ParseProfileInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::uint32_t base = 10;
    if (text.size() - i >= 2 && text[i] == '0') {
        const char prefix = text[i + 1];
        if (prefix == 'x') base = 16;
        if (prefix == 'o') base = 8;
        if (prefix == 'b') base = 2;
        if (base != 10) i += 2;
    }
    std::uint32_t total = 0;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i]);
        if (digit < 0 || static_cast<std::uint32_t>(digit) >= base) break;
        total = total * base + static_cast<std::uint32_t>(digit);
    }
    return AsInt32(negative ? 0u - total : total);
}

// A value wholly in matching single or double quotes loses them; an empty result gives the
// default.
std::int32_t ValueToInt(std::string_view value, std::int32_t defaultValue) {
    value = CutAtNul(value);
    bool quoted = false;
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        quoted = true;
        value.remove_prefix(1);
    }
    std::string_view seen = value.substr(0, kValueCharsSeen);
    // The closing quote is dropped only when it fits in the buffer, as the reader does it.
    if (quoted && value.size() <= kValueCharsSeen + 1) seen.remove_suffix(1);
    if (seen.empty()) return defaultValue;
    return ParseProfileInteger(seen);
}

}  // namespace

std::int32_t IniReadInt(std::string_view fileText, std::string_view section, std::string_view key,
                        std::int32_t defaultValue) {
    const KeyLocation location =
        Locate(WithoutBom(fileText), Trim(CutAtNul(section)), Trim(CutAtNul(key)));
    if (!location.keyFound || !location.keyLine.hasValue) return defaultValue;
    return ValueToInt(location.keyLine.value, defaultValue);
}

std::string IniWriteString(std::string_view fileText, std::string_view section,
                           std::string_view key, std::string_view value) {
    const std::string_view body = WithoutBom(fileText);
    const std::string_view bom = fileText.substr(0, fileText.size() - body.size());
    const std::string_view sectionName = Trim(CutAtNul(section));
    const std::string_view keyName = Trim(CutAtNul(key));
    const std::string_view newValue = TrimLeft(CutAtNul(value));

    const KeyLocation location = Locate(body, sectionName, keyName);
    // The same value again leaves the file as it is, line ends and blank lines included.
    if (location.keyFound && location.keyLine.hasValue &&
        CutAtNul(location.keyLine.value) == newValue) {
        return std::string(fileText);
    }

    std::string out;
    out.reserve(fileText.size() + sectionName.size() + keyName.size() + newValue.size() + 16);
    const auto appendKeyLine = [&](std::string_view name) {
        out.append(name).append(1, '=').append(newValue).append(kLineEnd);
    };

    out.append(bom);
    const bool insertKey = location.sectionFound && !location.keyFound;
    if (insertKey && location.lastLineOfSection == kNoLine) appendKeyLine(keyName);
    LineCursor cursor(body);
    IniLine line;
    while (cursor.Next(line)) {
        if (location.keyFound && line.begin == location.keyLine.begin) {
            appendKeyLine(location.keyLine.name);  // the key keeps the spelling it has
            continue;
        }
        out.append(line.raw).append(kLineEnd);
        if (insertKey && line.begin == location.lastLineOfSection) appendKeyLine(keyName);
    }
    if (!location.sectionFound) {
        out.append(1, '[').append(sectionName).append("]").append(kLineEnd);
        appendKeyLine(keyName);
    }
    // With the blank lines before it gone, a first line could start with what reads as a byte
    // order mark, and the file would read in another encoding or gain a key: keep a line break
    // in front of it.
    const std::string_view mark = MarkAtStart(out);
    if (!mark.empty() && mark != MarkAtStart(fileText)) out.insert(0, kLineEnd);
    return out;
}

}  // namespace rinkabo
