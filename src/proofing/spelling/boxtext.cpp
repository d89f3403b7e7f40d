#include "proofing/spelling/boxtext.h"

#include "platform/windows/workprogress.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace vm::proofing {

bool fillBox(QPlainTextEdit* box, const QString& text, WorkProgress& progress)
{
    // A piece of lines goes in within a few tens of milliseconds.
    constexpr qsizetype kPiece = qsizetype(1) << 20;
    QTextDocument* document = box->document();
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype lineEnd = text.size() - at > kPiece ? text.indexOf(QLatin1Char('\n'), at + kPiece) : -1;
        const qsizetype next = lineEnd < 0 ? text.size() : lineEnd + 1;
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text.sliced(at, next - at));
        at = next;
        if (!progress.step(at, text.size())) {
            box->clear();
            document->setUndoRedoEnabled(undo);
            return false;
        }
    }
    document->setUndoRedoEnabled(undo);
    document->setModified(false);
    box->moveCursor(QTextCursor::Start);
    return true;
}

QString boxText(const QPlainTextEdit* box)
{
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
