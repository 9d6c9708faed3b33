#pragma once

#include <QPlainTextEdit>

// The editor's text box: a plain text edit whose text goes in and comes out with every character
// as the user pasted or dropped it (see document_text.h), where QPlainTextEdit's own plain text
// turns U+00A0 into a space and U+2028 into a line break, and its paste splits lines at a lone
// CR and at U+2029. Copying from it gives the characters back as well.
class RawTextEdit : public QPlainTextEdit {
  public:
    using QPlainTextEdit::QPlainTextEdit;

    // The paragraphs as the document holds them, joined with LF (stand-ins included).
    QString DocumentText() const;

  protected:
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;
};
