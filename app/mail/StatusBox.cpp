#include "StatusBox.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

QString shown(const QString &text)
{
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return lines;
}

} // namespace

namespace StatusBox {

void setText(QPlainTextEdit *box, const QString &text)
{
    box->setPlainText(shown(text));
}

void append(QPlainTextEdit *box, const QString &text)
{
    QTextCursor cursor(box->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(shown(text));
}

QString text(const QPlainTextEdit *box)
{
    QString lines = box->toPlainText();
    lines.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return lines;
}

void moveCaretToEnd(QPlainTextEdit *box)
{
    QTextCursor cursor = box->textCursor();
    cursor.movePosition(QTextCursor::End);
    box->setTextCursor(cursor);
}

} // namespace StatusBox
