#include "engine/text_utils.h"

namespace rinkabo {

std::u16string ReplaceAll(const std::u16string& text, const std::u16string& find,
                          const std::u16string& replacement) {
    if (find.empty()) return text;
    // Built piece by piece rather than rebuilt at each occurrence, so a call stays linear.
    std::u16string result;
    result.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at = text.find(find); at != std::u16string::npos; at = text.find(find, from)) {
        result.append(text, from, at - from);
        result += replacement;
        from = at + find.size();
    }
    result.append(text, from, std::u16string::npos);
    return result;
}

std::vector<std::u16string> SplitText(const std::u16string& text, const std::u16string& delimiter) {
    std::vector<std::u16string> parts;
    std::size_t start = 0;
    if (!delimiter.empty() && text.size() >= delimiter.size()) {
        const std::size_t lastPosition = text.size() - delimiter.size();
        for (std::size_t pos = 0; pos <= lastPosition; ++pos) {
            if (pos < start) continue;  // inside the delimiter just found
            if (text.compare(pos, delimiter.size(), delimiter) == 0) {
                parts.push_back(text.substr(start, pos - start));
                start = pos + delimiter.size();
            }
        }
    }
    parts.push_back(text.substr(start));
    return parts;
}

std::u16string ExpandEscapes(const std::u16string& text) {
    std::u16string result;
    result.reserve(text.size());
    bool escapePending = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (escapePending) {
            if (c == u'n') {
                result += u"\r\n";
            } else if (c == u't') {
                result += u'\t';
            } else {
                result += c;
            }
            escapePending = false;
        } else if (c == u'\\' && i + 1 < text.size()) {
            escapePending = true;
        } else {
            result += c;
        }
    }
    return result;
}

std::u16string CollapseBlankLines(const std::u16string& text) {
    // CR LF pairs cannot overlap, so the text splits uniquely into pairs and other code
    // units; repeated ReplaceAll keeps exactly one pair of every run of adjacent pairs.
    std::u16string result;
    result.reserve(text.size());
    bool lastWasPair = false;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            if (!lastWasPair) result += u"\r\n";
            lastWasPair = true;
            i += 2;
        } else {
            result += text[i];
            lastWasPair = false;
            ++i;
        }
    }
    return result;
}

}  // namespace rinkabo
