/*
 * Turns a dropped or named file into text for the editor's box. ReadListFile reads at most
 * kListFileReadLimit bytes, decodes them, makes every break CR LF, cuts the result to the box's
 * limit and words a notice for a failure or a cut. ListFileOpener::Open reads only the first path,
 * imports it through EditorLogic::FillAndImport, then hands any notice to the tell callback.
 */
#include "editor/list_file.h"

#include "engine/text_utils.h"
#include "text/utf.h"

namespace rinkabo {
namespace {

constexpr char16_t kUnchanged[] = u"\n\nリストと編集欄はそのままです。";

std::u16string Problem(const char16_t* heading, const std::u16string& path) {
    return heading + (u"\n\n" + path) + kUnchanged;
}

std::u16string Amount(std::uint64_t lines, std::uint64_t characters) {
    return GroupedNumber(lines) + u" 行（" + GroupedNumber(characters) + u" 文字）";
}

}  // namespace

std::u16string CrLfLineEnds(const std::u16string& text) {
    std::u16string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit == u'\r') {
            out += kCrLf;
            // A CR followed by LF is consumed as one break: "a\rb\nc\r\n" becomes
            // "a\r\nb\r\nc\r\n".
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else if (unit == u'\n') {
            out += kCrLf;
        } else {
            out += unit;
        }
    }
    return out;
}

std::size_t CountLines(const std::u16string& text) {
    std::size_t breaks = 0;
    for (std::size_t at = text.find(kCrLf); at != std::u16string::npos;
         at = text.find(kCrLf, at + 2)) {
        ++breaks;
    }
    const bool endsWithBreak = text.size() >= 2 && text.compare(text.size() - 2, 2, kCrLf) == 0;
    return text.empty() || endsWithBreak ? breaks : breaks + 1;
}

std::u16string FitToLimit(const std::u16string& text, std::size_t limit) {
    if (text.size() <= limit) return text;
    if (limit >= 2) {
        // Searching back from limit - 2 only finds a break whose LF lies at limit - 1 or earlier,
        // so lastBreak + 2 stays within limit. For example, "ab\r\ncd\r\nef" at limit 7 skips the
        // break at 6 and keeps "ab\r\n".
        const std::size_t lastBreak = text.rfind(kCrLf, limit - 2);
        // Whole lines, unless all that fits of them is blank: then part of a line is better.
        if (lastBreak != std::u16string::npos && text.find_first_not_of(kCrLf) < lastBreak) {
            return text.substr(0, lastBreak + 2);
        }
    }
    // With no usable line break the cut falls at the limit. For "abcdef\r\nxyz" at limit 7 no
    // break starts at or before 5, and text[6] is CR, so "abcdef" is kept.
    std::size_t cut = limit;
    if (cut > 0 && IsHighSurrogate(text[cut - 1])) --cut;
    if (cut > 0 && text[cut - 1] == u'\r') --cut;
    return text.substr(0, cut);
}

std::u16string GroupedNumber(std::uint64_t value) {
    std::u16string digits;
    int count = 0;
    do {
        // Digits are prepended from the lowest; a comma goes in before each further group of
        // three, so 30000 becomes "30,000". The do-while gives "0" for zero.
        if (count > 0 && count % 3 == 0) digits.insert(digits.begin(), u',');
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
        ++count;
    } while (value > 0);
    return digits;
}

ListFile ReadListFile(const std::u16string& path, FileSource& files, Cp932Decoder& cp932) {
    ListFile result;
    const FileRead read = files.ReadStart(path, kListFileReadLimit);
    switch (read.status) {
        case FileReadStatus::Missing:
            result.notice = Problem(u"ファイルが見つかりません。", path);
            return result;
        case FileReadStatus::Folder:
            result.notice =
                Problem(u"フォルダーは読み込めません。テキストファイルを指定してください。", path);
            return result;
        case FileReadStatus::Unreadable:
            result.notice = Problem(u"ファイルを読み込めませんでした。", path);
            return result;
        case FileReadStatus::Read:
            break;
    }
    // The file counts as whole only when every byte of it was read; otherwise DecodeTextFile is
    // told that the bytes may end mid-character.
    const bool whole = read.size <= read.bytes.size();
    const DecodedTextFile decoded = DecodeTextFile(read.bytes, whole, cp932);
    if (!decoded.isText) {
        result.notice = Problem(u"テキストファイルではないため、読み込めませんでした。", path);
        return result;
    }
    const std::u16string text = CrLfLineEnds(decoded.text);
    if (text.empty()) {
        result.notice = Problem(u"ファイルが空です。", path);
        return result;
    }
    result.ok = true;
    result.text = FitToLimit(text, kEditorTextLimit);
    // A notice is needed only when the file was cut or not read to its end.
    if (whole && result.text.size() == text.size()) return result;
    result.notice =
        u"ファイルが大きすぎるため、編集欄に入る分だけを取り込みました。\n\n" + path +
        u"\n\n取り込んだ分: " + Amount(CountLines(result.text), result.text.size()) +
        u"\nファイル全体: " +
        (whole ? Amount(CountLines(text), text.size()) : GroupedNumber(read.size) + u" バイト");
    return result;
}

bool ListFileOpener::Open(const std::vector<std::u16string>& paths) {
    if (paths.empty()) return false;
    const ListFile file = ReadListFile(paths.front(), files_, cp932_);
    std::u16string notice = file.notice;
    if (paths.size() > 1) {
        const std::u16string others = u"ファイルが " + GroupedNumber(paths.size()) +
                                      u" 個渡されたため、最初のファイルだけを読み込みます。";
        // With several paths the count comes first; when the first file raised nothing, its path
        // takes the notice's place.
        notice = others + u"\n\n" + (notice.empty() ? paths.front() : notice);
    }
    // The import comes before the notice is shown. tell_ may be empty, and then nothing is shown.
    if (file.ok) editor_.FillAndImport(file.text);
    if (!notice.empty() && tell_) tell_({notice, !file.ok});
    return file.ok;
}

}  // namespace rinkabo
