#pragma once

#include <QString>

#include <algorithm>
#include <string>
#include <vector>

// What the program offers where Wayland clients read the clipboard, by data-control or through
// the desktop portal: the names the text goes by, the history hint beside it, and its bytes.
namespace offered_text {

// The MIME type, then the X11 targets that XWayland clients ask for.
inline const std::vector<std::string> kTypes = {"text/plain;charset=utf-8", "UTF8_STRING",
                                                "text/plain", "TEXT", "STRING"};
// What password managers put beside a secret; clipboard managers then keep no copy of it.
inline const std::string kHistoryHintType = "x-kde-passwordManagerHint";
inline const std::string kHistoryHintData = "secret";

inline bool IsTextType(const std::string& mimeType) {
    return std::find(kTypes.begin(), kTypes.end(), mimeType) != kTypes.end();
}

// The text as UTF-8 with its CR LF line ends made LF, as the programs reading it expect.
inline std::string Bytes(const std::u16string& text) {
    QString plain = QString::fromStdU16String(text);
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return plain.toStdString();
}

}  // namespace offered_text
