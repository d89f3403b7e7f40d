#include "editor/compiledlanguage.h"

#include <algorithm>

namespace {
LexerHookFactory& hookFactory()
{
    static LexerHookFactory factory;
    return factory;
}

char foldByte(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

QList<QByteArray> entries(const QString& list)
{
    QList<QByteArray> out;
    for (const QString& entry : splitLanguageList(list))
        out.append(entry.toUtf8());
    return out;
}

QByteArray trimmedEntry(const QByteArray& entry)
{
    qsizetype end = entry.size();
    while (end > 0 && (entry[end - 1] == ' ' || entry[end - 1] == '\t' || entry[end - 1] == '\r'))
        --end;
    qsizetype start = 0;
    while (start < end && (entry[start] == ' ' || entry[start] == '\t'))
        ++start;
    return entry.mid(start, end - start);
}
}

void setLexerHookFactory(LexerHookFactory factory) { hookFactory() = std::move(factory); }

bool CompiledLanguage::isWordByte(char c)
{
    const uchar u = uchar(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || isDigit(c) || u == '_' || u >= 0x80;
}

QByteArray CompiledLanguage::fold(const QByteArray& text) const
{
    if (m_caseSensitive)
        return text;
    QByteArray out = text;
    for (char& c : out)
        c = foldByte(c);
    return out;
}

CompiledLanguage::CompiledLanguage(const QString& name, const EditorLanguageDefinition& definition)
    : m_name(name), m_definition(definition), m_caseSensitive(definition.IsCaseSensitive)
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
    for (const auto& [list, cls] : lists) {
        for (const QByteArray& raw : entries(*list)) {
            const QByteArray word = fold(trimmedEntry(raw));
            if (word.isEmpty() || m_words.contains(word))
                continue;
            m_words.insert(word, cls);
            QList<int>& lengths = m_lengthsByFirstByte[word[0]];
            if (!lengths.contains(int(word.size())))
                lengths.append(int(word.size()));
        }
    }
    for (QList<int>& lengths : m_lengthsByFirstByte)
        std::sort(lengths.begin(), lengths.end(), std::greater<int>());

    // Comment tokens keep trailing blanks: "# " needs its blank.
    for (const QByteArray& token : entries(definition.LineCommentTokens)) {
        QByteArray t = token;
        while (t.startsWith(' '))
            t.remove(0, 1);
        if (!t.trimmed().isEmpty())
            m_lineComments.append(fold(t));
    }
    std::sort(m_lineComments.begin(), m_lineComments.end(),
              [](const QByteArray& a, const QByteArray& b) { return a.size() > b.size(); });
    m_blockStart = fold(trimmedEntry(definition.BlockCommentStart.toUtf8()));
    m_blockEnd = fold(trimmedEntry(definition.BlockCommentEnd.toUtf8()));
    for (const QByteArray& d : entries(definition.StringDelimiters)) {
        const QByteArray t = trimmedEntry(d);
        for (char c : t)
            if (!m_stringDelimiters.contains(c))
                m_stringDelimiters += c;
    }
    const QByteArray escape = definition.EscapeCharacter.toUtf8();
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
    if (token.isEmpty() || position + token.size() > line.size())
        return false;
    for (qsizetype i = 0; i < token.size(); ++i) {
        const char c = line[position + i];
        if ((m_caseSensitive ? c : foldByte(c)) != token[i])
            return false;
    }
    return true;
}

int CompiledLanguage::matchWord(const QByteArray& line, int position, StyleClass* cls) const
{
    if (position >= line.size())
        return 0;
    const char first = m_caseSensitive ? line[position] : foldByte(line[position]);
    const auto it = m_lengthsByFirstByte.constFind(first);
    if (it == m_lengthsByFirstByte.constEnd())
        return 0;
    if (isWordByte(first) && position > 0 && isWordByte(line[position - 1]))
        return 0;
    for (const int length : *it) {
        if (position + length > line.size())
            continue;
        const QByteArray candidate = fold(line.mid(position, length));
        const auto word = m_words.constFind(candidate);
        if (word == m_words.constEnd())
            continue;
        // A word-like end needs a boundary after it.
        if (isWordByte(candidate.back()) && position + length < line.size()
            && isWordByte(line[position + length]))
            continue;
        *cls = word.value();
        return length;
    }
    return 0;
}

int CompiledLanguage::lineCommentAt(const QByteArray& line, int position) const
{
    for (const QByteArray& token : m_lineComments) {
        if (!matchesAt(line, position, token))
            continue;
        // "rem" is a comment only as a whole word.
        if (isWordByte(token[0]) && position > 0 && isWordByte(line[position - 1]))
            continue;
        const int after = position + int(token.size());
        if (isWordByte(token.back()) && after < line.size() && isWordByte(line[after]))
            continue;
        return int(token.size());
    }
    return 0;
}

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

void CompiledLanguage::styleLine(const QByteArray& line, int* state, unsigned char* styles) const
{
    const int n = int(line.size());
    int i = 0;
    auto fill = [&](int from, int to, StyleClass cls) { std::fill(styles + from, styles + to, cls); };

    if (m_hook)
        i = m_hook->continueLine(*this, line, state, styles);
    while (i < n) {
        if (*state == LineStateBlockComment) {
            const QByteArray hay = m_caseSensitive ? line : fold(line);
            const qsizetype close = m_blockEnd.isEmpty() ? -1 : hay.indexOf(m_blockEnd, i);
            if (close < 0) {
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
        if (!m_blockStart.isEmpty() && matchesAt(line, i, m_blockStart)) {
            fill(i, i + int(m_blockStart.size()), StyleComment);
            i += int(m_blockStart.size());
            *state = LineStateBlockComment;
            continue;
        }
        if (lineCommentAt(line, i) > 0) {
            fill(i, n, StyleComment);
            return;
        }
        if (m_stringDelimiters.contains(c)) {
            const int end = stringEnd(line, i);
            fill(i, end, StyleString);
            i = end;
            continue;
        }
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
