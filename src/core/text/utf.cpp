/*
 * Converts between UTF-8, UTF-16 code units and raw UTF-16 byte pairs, putting U+FFFD in place of
 * whatever is ill-formed. ClassifyLead is the single table of UTF-8 lead bytes: FromUtf8 decodes
 * with it and ValidUtf8Length only measures with it, so both judge the same sequences well-formed.
 * AppendUtf16 and AppendUtf8 are the encoding halves: FromUtf8 ends in AppendUtf16, and ToUtf8
 * pairs surrogates and then calls AppendUtf8. No state is shared; each function works on its
 * arguments alone.
 */
#include "text/utf.h"

namespace rinkabo {
namespace {

// Widened to char32_t so that it can stand in as a code point beside decoded values in ToUtf8 and
// FromUtf8.
constexpr char32_t kReplacement = kReplacementCharacter;

// Picks 1 to 4 bytes by the size of cp; ToUtf8, its only caller, has already replaced unpaired
// surrogates. Example: U+00E9 gives 0xC0|(0xE9>>6) = 0xC3 and 0x80|(0xE9&0x3F) = 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // For U+10FFFF, cp >> 18 is 4, so the lead byte stays within 0xF0 to 0xF4.
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// What a lead byte promises: the number of continuation bytes and the range allowed for the
// first of them, which is what rules out overlong forms, surrogates and values past U+10FFFF.
struct LeadByte {
    int continuationCount = -1;  // -1: the byte cannot start a sequence
    // These bounds apply to the first continuation byte only; later ones always take 0x80 to 0xBF.
    unsigned char secondMin = 0x80;
    unsigned char secondMax = 0xBF;
    // The payload bits of the lead byte itself; each continuation byte then shifts in six more.
    char32_t initialBits = 0;
};

// Bytes 0x80 to 0xC1 and 0xF5 to 0xFF keep the count -1; 0xC0 and 0xC1 could only start overlong
// forms. Example: 0xED caps the second byte at 0x9F, so ED A0 80, which would be U+D800, is
// refused.
LeadByte ClassifyLead(unsigned char byte) {
    LeadByte lead;
    if (byte >= 0xC2 && byte <= 0xDF) {
        lead.continuationCount = 1;
        lead.initialBits = byte & 0x1Fu;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        lead.continuationCount = 2;
        lead.initialBits = byte & 0x0Fu;
        if (byte == 0xE0) lead.secondMin = 0xA0;
        if (byte == 0xED) lead.secondMax = 0x9F;
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        lead.continuationCount = 3;
        lead.initialBits = byte & 0x07u;
        if (byte == 0xF0) lead.secondMin = 0x90;
        if (byte == 0xF4) lead.secondMax = 0x8F;
    }
    return lead;
}

}  // namespace

// The loop stops before an odd last byte, which the check after it turns into U+FFFD; the
// reserve's +1 leaves room for it. Example: 41 00 little-endian gives (0x00<<8)|0x41 = U+0041.
std::u16string Utf16FromBytes(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    units.reserve(bytes.size() / 2 + 1);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const unsigned first = static_cast<unsigned char>(bytes[i]);
        const unsigned second = static_cast<unsigned char>(bytes[i + 1]);
        units += static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    if (bytes.size() % 2 != 0) units += kReplacementCharacter;
    return units;
}

// Expects a code point up to U+10FFFF. Example: U+1F600 less 0x10000 is 0xF600, giving 0xD800+0x3D
// = 0xD83D and 0xDC00+0x200 = 0xDE00.
void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    // Only a lower bound: each unit becomes at least one byte.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // The high unit less 0xD800 gives the upper ten bits and the low unit less 0xDC00 the
            // lower ten, e.g. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (char32_t{text[i + 1]} - 0xDC00);
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            unit = kReplacement;
        }
        AppendUtf8(out, unit);
    }
    return out;
}

// Each maximal ill-formed part (a stray byte, or a sequence cut short) becomes one U+FFFD, and
// the byte that broke a sequence is read again as the start of the next one.
std::u16string FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        ++i;
        if (byte < 0x80) {
            out += static_cast<char16_t>(byte);
            continue;
        }
        const LeadByte lead = ClassifyLead(byte);
        // A continuation byte or a byte that never leads is one U+FFFD by itself; i has already
        // moved past it.
        if (lead.continuationCount < 0) {
            out += static_cast<char16_t>(kReplacement);
            continue;
        }
        char32_t cp = lead.initialBits;
        int taken = 0;
        while (taken < lead.continuationCount && i < text.size()) {
            const auto next = static_cast<unsigned char>(text[i]);
            const unsigned char min = taken == 0 ? lead.secondMin : 0x80;
            const unsigned char max = taken == 0 ? lead.secondMax : 0xBF;
            // The failing byte is not consumed, so it starts the next sequence: E2 82 41 gives
            // U+FFFD and then "A".
            if (next < min || next > max) break;
            cp = (cp << 6) | (next & 0x3Fu);
            ++taken;
            ++i;
        }
        // A sequence cut short by the end of the text also gives one U+FFFD.
        AppendUtf16(out, taken == lead.continuationCount ? cp : kReplacement);
    }
    return out;
}

std::size_t ValidUtf8Length(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        const auto byte = static_cast<unsigned char>(text[i]);
        ++i;
        if (byte < 0x80) continue;
        const LeadByte lead = ClassifyLead(byte);
        // A byte that cannot lead is malformed wherever it stands, even as the last byte.
        if (lead.continuationCount < 0) return std::string_view::npos;
        for (int taken = 0; taken < lead.continuationCount; ++taken, ++i) {
            // Running out of bytes mid-sequence reports the length before its lead byte: 41 E3 81
            // gives 1.
            if (i == text.size()) return start;
            const auto next = static_cast<unsigned char>(text[i]);
            const unsigned char min = taken == 0 ? lead.secondMin : 0x80;
            const unsigned char max = taken == 0 ? lead.secondMax : 0xBF;
            // A wrong byte before the end makes the whole text malformed, where FromUtf8 would
            // replace it.
            if (next < min || next > max) return std::string_view::npos;
        }
    }
    return text.size();
}

}  // namespace rinkabo
