#pragma once

#include <QByteArray>
#include <QStringList>

#include <Qsci/qsciscintilla.h>

#include <memory>

class GenericLexer;

// An offscreen editor coloured by one registered language, for reading back styles.
class StyledEditor {
public:
    explicit StyledEditor(const QString& language);
    ~StyledEditor();

    QsciScintilla& editor() { return *m_editor; }
    void setText(const QByteArray& utf8);
    void styleAll();            // from the start, as a freshly opened document
    void styleFromLastChange(); // only what Scintilla marked as needing it, as after typing
    QByteArray styles();        // one style byte per text byte

    // Runs of one class as "<letter><text>": X text, N number, K keyword, O operator, P scope,
    // C comment, S string, T tag text, Y tag entity, E tag element, A tag attribute.
    QStringList runs();

private:
    std::unique_ptr<QsciScintilla> m_editor;
    std::unique_ptr<GenericLexer> m_lexer;
};
