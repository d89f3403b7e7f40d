#pragma once

#include "editor/languagedefinition.h"
#include "editor/wordtable.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// Colour classes of the generic lexer. Each is one style number, and the appearance slots
// follow the same order (colour slot 4 + 2 * class, font-style slot = class).
enum StyleClass : unsigned char {
    StyleText,
    StyleNumber,
    StyleKeyword,
    StyleOperator,
    StyleScope,
    StyleComment,
    StyleString,
    StyleTagText,
    StyleTagEntity,
    StyleTagElement,
    StyleTagAttribute,
    StyleClassCount,
};

// Line state at the end of a line: 0, or inside a block comment.
enum LineState : int { LineStateNormal = 0, LineStateBlockComment = 1 };

class CompiledLanguage;

// Where styling of a long line can resume without starting from its beginning: an offset at a
// token start and the state there. The state depends only on the text before the offset.
struct LineResume {
    int offset;
    int state;
};
// Collected while a line is styled, one point every `spacing` bytes or so.
struct LineResumePoints {
    std::vector<LineResume> points;
    int spacing = 4096;
    void note(int offset, int state, int* last)
    {
        if (offset - *last < spacing)
            return;
        points.push_back({offset, state});
        *last = offset;
    }
};

// Extension point for languages that style part of their text another way (markup around
// script, for instance). At each token start the engine asks the hook first; a hook returns
// the number of bytes it styled (0 lets the engine go on). It may change the line state;
// states of its own should use values from 0x100 up.
class LexerHook {
public:
    virtual ~LexerHook() = default;
    virtual int styleAt(const CompiledLanguage& language, const QByteArray& line, int position,
                        int* state, unsigned char* styles) = 0;
    // Called where the engine starts on a line (its start, or a resume point) before it looks
    // at it; returns where the engine goes on. A hook that styles whole lines records resume
    // points like the engine does.
    virtual int continueLine(const CompiledLanguage& language, const QByteArray& line, int from, int* state,
                             unsigned char* styles, LineResumePoints* resumes)
    {
        Q_UNUSED(language) Q_UNUSED(line) Q_UNUSED(state) Q_UNUSED(styles) Q_UNUSED(resumes)
        return from;
    }
};
using LexerHookFactory =
    std::function<std::shared_ptr<LexerHook>(const QString& name, const EditorLanguageDefinition&)>;
void setLexerHookFactory(LexerHookFactory factory);

// A definition compiled once into matchers.
class CompiledLanguage {
public:
    CompiledLanguage(const QString& name, const EditorLanguageDefinition& definition);

    const QString& name() const { return m_name; }
    const EditorLanguageDefinition& definition() const { return m_definition; }
    bool caseSensitive() const { return m_caseSensitive; }

    // Styles one line (bytes of UTF-8, without its line end) into styles[from..line.size()).
    // state carries in the state at from (the end of the previous line for 0) and out the one
    // at its end. With resumes, points to resume at later are added past from.
    void styleLine(const QByteArray& line, int* state, unsigned char* styles, int from = 0,
                   LineResumePoints* resumes = nullptr) const;

    // Length of the longest list word at position, with its class; 0 when none matches.
    int matchWord(const QByteArray& line, int position, StyleClass* cls) const;
    bool isScopeOpenWord(const QByteArray& word) const;

    static bool isWordByte(char c);
    QByteArray fold(const QByteArray& text) const;

private:
    bool matchesAt(const QByteArray& line, int position, const QByteArray& token) const;
    int stringEnd(const QByteArray& line, int position) const;
    static int numberEnd(const QByteArray& line, int position);

    QString m_name;
    EditorLanguageDefinition m_definition;
    bool m_caseSensitive = false;
    WordTable m_words;
    LineCommentTokens m_lineComments;
    QByteArray m_blockStart, m_blockEnd;                // folded
    QByteArray m_stringDelimiters;
    char m_escape = 0;
    QList<QByteArray> m_scopeOpen;                      // folded
    std::shared_ptr<LexerHook> m_hook;
};
