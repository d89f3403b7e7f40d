/*
 * Reads, replaces and selects text in a plain text box by character offset. An offset found in the
 * text read here can be used as a cursor position, as long as the box has not been changed in
 * between.
 */
#include "proofing/spelling/boxtext.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace vm::proofing {

QString boxText(const QPlainTextEdit* box)
{
    // toPlainText would turn non-breaking spaces into ordinary ones. Each separator becomes one
    // line feed, so the length and offsets stay as they were.
    QString text = box->document()->toRawText();
    for (QChar& c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    return text;
}

void replaceInBox(QPlainTextEdit* box, int position, int length, const QString& text)
{
    QTextCursor cursor(box->document());
    cursor.setPosition(position);
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    cursor.insertText(text);
    box->setTextCursor(cursor);
}

void selectInBox(QPlainTextEdit* box, int position, int length)
{
    QTextCursor cursor(box->document());
    cursor.setPosition(position);
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
    box->ensureCursorVisible();
}

void keepSelectionVisible(QPlainTextEdit* box)
{
    QPalette palette = box->palette();
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    box->setPalette(palette);
}

}
