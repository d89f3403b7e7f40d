/*
 * Compiles a language definition into matchers and uses them to colour one line of UTF-8 bytes at
 * a time. The constructor turns the definition's lists and marks into a word table, byte strings
 * and an optional hook; styleLine then walks a line from left to right, and the first branch that
 * knows the text at the offset colours it and moves on. All that one line hands to the next is the
 * integer state, so lines are styled in order or from a noted resume point. The hook factory is
 * shared by the whole program and read only while a language is being built.
 */
#include "editor/compiledlanguage.h"

#include <algorithm>

namespace {
LexerHookFactory& hookFactory()
{
    // Built on first use, so the factory can be set at any point of the program's start.
    static LexerHookFactory factory;
    return factory;
}

using lexbytes::isDigit;
using lexbytes::trimmedEntry;

QList<QByteArray> entries(const QString& list)
{
    QList<QByteArray> out;
    for (const QString& entry : splitLanguageList(list))
        out.append(entry.toUtf8());
    return out;
}
}

// Reaches only languages built afterwards: one that exists keeps the hook it got in its
// constructor.
void setLexerHookFactory(LexerHookFactory factory) { hookFactory() = std::move(factory); }

bool CompiledLanguage::isWordByte(char c) { return lexbytes::isWordByte(c); }

// Folds byte for byte, so the result is as long as the input and its size still measures the line.
QByteArray CompiledLanguage::fold(const QByteArray& text) const
{
    if (m_caseSensitive)
        return text;
    QByteArray out = text;
    for (char& c : out)
        c = lexbytes::fold(c);
    return out;
}

CompiledLanguage::CompiledLanguage(const QString& name, const EditorLanguageDefinition& definition)
    : m_name(name), m_definition(definition), m_caseSensitive(definition.IsCaseSensitive),
      m_words(definition.IsCaseSensitive), m_lineComments(definition.LineCommentTokens, definition.IsCaseSensitive)
{
    // The first list that holds a word decides its class.
    const std::pair<const QString*, StyleClass> lists[] = {
        {&definition.KeywordList, StyleKeyword},
        {&definition.OperatorList, StyleOperator},
        {&definition.TagElementWords, StyleTagElement},
        {&definition.TagAttributeWords, StyleTagAttribute},
        {&definition.TagEntityWords, StyleTagEntity},
        {&definition.ScopeOpenWords, StyleScope},
        {&definition.ScopeCloseWords, StyleScope},
    };
    for (const auto& [list, cls] : lists)
        m_words.add(*list, cls);
    m_blockStart = fold(trimmedEntry(definition.BlockCommentStart.toUtf8()));
    m_blockEnd = fold(trimmedEntry(definition.BlockCommentEnd.toUtf8()));
    // Each byte of an entry is a delimiter of its own: an entry holding both " and ' gives two,
    // and either opens a string that only the same one closes.
    for (const QByteArray& d : entries(definition.StringDelimiters)) {
        const QByteArray t = trimmedEntry(d);
        for (char c : t)
            if (!m_stringDelimiters.contains(c))
                m_stringDelimiters += c;
    }
    const QByteArray escape = definition.EscapeCharacter.toUtf8();
    // Only the first byte counts; 0 means no escape, which stringEnd tests before it compares.
    m_escape = escape.isEmpty() ? 0 : escape[0];
    for (const QByteArray& w : entries(definition.ScopeOpenWords)) {
        const QByteArray t = fold(trimmedEntry(w));
        if (!t.isEmpty())
            m_scopeOpen.append(t);
    }
    if (hookFactory())
        m_hook = hookFactory()(name, definition);
}

bool CompiledLanguage::matchesAt(const QByteArray& line, int position, const QByteArray& token) const
{
    return lexbytes::matchesAt(line, position, token, m_caseSensitive);
}

// Writes *cls only when a word matches, so the caller sets its own default first.
int CompiledLanguage::matchWord(const QByteArray& line, int position, StyleClass* cls) const
{
    int found = StyleText;
    const int length = m_words.match(line, position, &found);
    if (length > 0)
        *cls = StyleClass(found);
    return length;
}

// Starts on the opening delimiter and returns the offset just past the closing one. With a
// backslash as escape, "a\"b" from 0 skips from 2 to 4 and returns 6. An unclosed string ends with
// its line, as no state carries it on.
int CompiledLanguage::stringEnd(const QByteArray& line, int position) const
{
    const char delimiter = line[position];
    int i = position + 1;
    while (i < line.size()) {
        if (m_escape && line[i] == m_escape && i + 1 < line.size()) {
            i += 2;
            continue;
        }
        if (line[i] == delimiter)
            return i + 1;
        ++i;
    }
    return int(line.size());
}

// Takes every word byte and dot without checking the form, so 0x1F and 1.5e3 are whole numbers,
// and so is 1..5.
int CompiledLanguage::numberEnd(const QByteArray& line, int position)
{
    int i = position;
    while (i < line.size() && (isWordByte(line[i]) || line[i] == '.'))
        ++i;
    return i;
}

bool CompiledLanguage::isScopeOpenWord(const QByteArray& word) const
{
    return m_scopeOpen.contains(fold(trimmedEntry(word)));
}

void CompiledLanguage::styleLine(const QByteArray& line, int* state, unsigned char* styles, int from,
                                 LineResumePoints* resumes) const
{
    const int n = int(line.size());
    int i = from;
    int lastResume = from;
    auto fill = [&](int a, int b, StyleClass cls) { std::fill(styles + a, styles + b, cls); };

    // The hook may style a stretch first and change the state, so the loop starts where it says,
    // not at from.
    if (m_hook)
        i = m_hook->continueLine(*this, line, from, state, styles, resumes);
    while (i < n) {
        // Noted before the token is read, so offset and state belong together. From 0 with a
        // spacing of 4096, tokens at 4000 and 4100 give one point, at 4100.
        if (resumes)
            resumes->note(i, *state, &lastResume);
        if (*state == LineStateBlockComment) {
            qsizetype close = -1;
            if (m_caseSensitive)
                close = m_blockEnd.isEmpty() ? -1 : line.indexOf(m_blockEnd, i);
            else
                for (int j = i; close < 0 && j + m_blockEnd.size() <= n; ++j)
                    if (matchesAt(line, j, m_blockEnd))
                        close = j;
            if (close < 0) {
                // The state stays in the comment, and the next line goes on from there.
                fill(i, n, StyleComment);
                return;
            }
            const int to = int(close + m_blockEnd.size());
            fill(i, to, StyleComment);
            i = to;
            *state = LineStateNormal;
            continue;
        }
        if (m_hook) {
            const int used = m_hook->styleAt(*this, line, i, state, styles);
            if (used > 0) {
                i += used;
                continue;
            }
        }
        const char c = line[i];
        // Tried before line comments, so a block mark that begins like one wins: --[[ opens a
        // block even where -- is a line comment.
        if (!m_blockStart.isEmpty() && matchesAt(line, i, m_blockStart)) {
            fill(i, i + int(m_blockStart.size()), StyleComment);
            i += int(m_blockStart.size());
            *state = LineStateBlockComment;
            continue;
        }
        if (m_lineComments.at(line, i) > 0) {
            fill(i, n, StyleComment);
            return;
        }
        if (m_stringDelimiters.contains(c)) {
            const int end = stringEnd(line, i);
            fill(i, end, StyleString);
            i = end;
            continue;
        }
        // A digit inside a word starts no number. In a.5 the dot follows a word byte and is not
        // taken as the number's start, so the number is 5 alone, while a free-standing .5 is one
        // whole.
        const bool atWordStart = i == 0 || !isWordByte(line[i - 1]);
        if (atWordStart && (isDigit(c) || (c == '.' && i + 1 < n && isDigit(line[i + 1])))) {
            const int end = numberEnd(line, i);
            fill(i, end, StyleNumber);
            i = end;
            continue;
        }
        StyleClass cls = StyleText;
        if (const int length = matchWord(line, i, &cls); length > 0) {
            fill(i, i + length, cls);
            i += length;
            continue;
        }
        // Plain text: a whole word at once, so nothing matches inside it.
        int end = i + 1;
        if (isWordByte(c))
            while (end < n && isWordByte(line[end]))
                ++end;
        fill(i, end, StyleText);
        i = end;
    }
}
