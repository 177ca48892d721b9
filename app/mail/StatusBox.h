#pragma once

#include <QString>

class QPlainTextEdit;

// The mail window's status box holds lines that end with CR LF; the widget shows them as
// ordinary line breaks.
namespace StatusBox {
void setText(QPlainTextEdit *box, const QString &text);
void append(QPlainTextEdit *box, const QString &text);
QString text(const QPlainTextEdit *box);
// Puts the caret after the last character.
void moveCaretToEnd(QPlainTextEdit *box);
} // namespace StatusBox
