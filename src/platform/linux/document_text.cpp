#include "document_text.h"

namespace {

constexpr char16_t kCr = u'\r';
constexpr char16_t kLf = u'\n';
constexpr char16_t kParagraphSeparator = 0x2029;

struct StandIn {
    char16_t character;
    char16_t standIn;
};
constexpr StandIn kStandIns[] = {
    {kCr, 0xFDD2},
    {kParagraphSeparator, 0xFDD3},
    {0xFDD0, 0xFDD4},
    {0xFDD1, 0xFDD5},
};

// Characters missing from the four pairs pass through unchanged. CharacterFor below reads the same
// table in the other direction.
char16_t StandInFor(char16_t c) {
    for (const StandIn& s : kStandIns) {
        if (s.character == c) return s.standIn;
    }
    return c;
}

char16_t CharacterFor(char16_t c) {
    for (const StandIn& s : kStandIns) {
        if (s.standIn == c) return s.character;
    }
    return c;
}

// CR LF and LF end a line; every other character goes in as itself or its stand-in.
QString ToDocument(const char16_t* text, std::size_t size) {
    QString document;
    document.reserve(static_cast<qsizetype>(size));
    for (std::size_t i = 0; i < size; ++i) {
        if (text[i] == kCr && i + 1 < size && text[i + 1] == kLf) {
            document += QChar(kLf);
            ++i;
        } else {
            document += QChar(StandInFor(text[i]));
        }
    }
    return document;
}

}  // namespace

QString ToDocumentText(const std::u16string& text) {
    return ToDocument(text.data(), text.size());
}

QString ToDocumentText(const QString& text) {
    return ToDocument(reinterpret_cast<const char16_t*>(text.utf16()),
                      static_cast<std::size_t>(text.size()));
}

std::u16string FromDocumentText(const QString& documentText) {
    std::u16string text;
    // The extra room allows for each LF growing into two code units.
    text.reserve(static_cast<std::size_t>(documentText.size()) + 64);
    for (const QChar c : documentText) {
        if (c.unicode() == kLf) {
            text += u"\r\n";
        } else {
            text += CharacterFor(c.unicode());
        }
    }
    return text;
}

QString SelectionAsPlainText(const QString& selectedText) {
    QString text;
    text.reserve(selectedText.size());
    for (const QChar c : selectedText) {
        text += c.unicode() == kParagraphSeparator ? QChar(kLf) : QChar(CharacterFor(c.unicode()));
    }
    return text;
}

int WindowsLength(const QString& documentText) {
    // Each LF is counted twice. For example, "ab\ncd" has size 5 plus 1 LF, which gives 6.
    return static_cast<int>(documentText.size() + documentText.count(QChar(kLf)));
}
