/*
 * Moves text between the edit box and the clipboard or a drop with the conversions of
 * document_text.h, and reads the document back block by block.
 */
#include "raw_text_edit.h"

#include <QMimeData>
#include <QTextBlock>

#include "document_text.h"

QString RawTextEdit::DocumentText() const {
    QString text;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        // An LF goes only between blocks, so three blocks give two LFs and no trailing one.
        if (block != document()->begin()) text += QLatin1Char('\n');
        text += block.text();
    }
    return text;
}

void RawTextEdit::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    insertPlainText(ToDocumentText(source->text()));
    ensureCursorVisible();
}

QMimeData* RawTextEdit::createMimeDataFromSelection() const {
    auto* mime = new QMimeData;
    mime->setText(SelectionAsPlainText(textCursor().selectedText()));
    return mime;
}
