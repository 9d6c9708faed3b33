#pragma once

#include <QString>

#include <string>

// The text box's document holds a few characters only as line breaks: a lone CR, U+2029 and
// the two noncharacters U+FDD0 and U+FDD1 become a new paragraph on the way in. So that the text
// box gives back every character as it was pasted or set, those go into the document as stand-in
// noncharacters (U+FDD2 to U+FDD5, for the program's own use) and come back as themselves; a
// paragraph break of the document is a line break (CR LF in the core, LF on the clipboard).

// The core's text (CR LF line ends) as the document's text: LF line ends, stand-ins.
QString ToDocumentText(const std::u16string& text);
// The same for text from the clipboard or a drop, where a lone LF also ends a line.
QString ToDocumentText(const QString& text);
// The document's text (paragraphs joined with LF, as the blocks hold them) as the core's.
std::u16string FromDocumentText(const QString& documentText);
// A selection of the document (QTextCursor::selectedText: U+2029 between paragraphs) as text
// for the clipboard, with LF line ends.
QString SelectionAsPlainText(const QString& selectedText);
// The length of the document's text as a Windows text box counts it: a line break takes two.
int WindowsLength(const QString& documentText);
