#include "proofing/toolwindow.h"

#include "document/documents.h"
#include "document/documentwindow.h"
#include "platform/windows/workprogress.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QWidget>

namespace vm::proofing {

QWidget* mainFrame()
{
    return DocumentHost::instance() ? DocumentHost::instance()->frame() : nullptr;
}

void placeAboveMainWindowBottom(QWidget* window)
{
    QWidget* main = mainFrame();
    if (!main)
        return;
    const QRect outer = main->frameGeometry();
    const QToolBar* bar = main->findChild<QToolBar*>();
    const int barHeight = bar && bar->isVisible() ? bar->height() : 0;
    const QSize own = window->frameGeometry().size();
    window->move(outer.x() + outer.width() / 2 - own.width() / 2,
                 outer.y() + outer.height() - own.height() - 2 * barHeight);
}

bool fillBox(QPlainTextEdit* box, const QString& text, WorkProgress& progress)
{
    // A piece of lines goes in within a few tens of milliseconds.
    constexpr qsizetype kPiece = qsizetype(1) << 20;
    // Laid out as it goes in: a box first shown after it is full is laid out whole then, which
    // stands still for seconds over a million lines.
    box->window()->show();
    progress.toFront();
    box->clear();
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

}
