/*
 * Styles a page line by line with a state machine whose whole memory is one integer handed from
 * line to line. continueLine() unpacks it into a State, lets the handler for the current state
 * style a piece and return the next position, and packs it again at the line's end. While inBlock
 * is set code() has the line; otherwise the markup value picks pageText(), tag(), spanTo() or
 * raw(). The markup value stays untouched during a server block, which is how the page resumes
 * where it was interrupted. The hook's own fields are filled by the constructor and only read
 * afterwards.
 */
#include "editor/markupcontext.h"

#include "editor/wordtable.h"

#include <algorithm>
#include <array>

namespace {

using lexbytes::isDigit;
using lexbytes::isWordByte;
char foldByte(char c) { return lexbytes::fold(c); }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

QByteArray trimmedEntry(const QString& entry) { return lexbytes::trimmedEntry(entry.toUtf8()); }

// Compares without regard to case whatever the definition says. An empty token never matches, nor
// does one that would run past the line's end.
bool matchesFolded(const QByteArray& line, int position, const QByteArray& token)
{
    if (token.isEmpty() || position + token.size() > line.size())
        return false;
    for (qsizetype k = 0; k < token.size(); ++k)
        if (foldByte(line[position + k]) != foldByte(token[k]))
            return false;
    return true;
}

// The values are packed into line states: Markup has four bits, RawKind and Code two each, so a
// new value must fit its field in encode() and decode().
enum Markup { PageText, InTag, TagDoubleQuoted, TagSingleQuoted, MarkupComment, DefinitionComment, RawScript, RawStyle };
enum RawKind { NoRaw, ScriptRaw, StyleRaw };
enum Code { CodeNormal, CodeBlockComment, CodeString };

// Everything the lexer needs to resume at a line start; packed into the line state.
struct State {
    int markup = PageText;
    int rawAfterTag = NoRaw; // the open tag is <script> or <style>
    bool inBlock = false;
    // Index into m_pairs, of use only while inBlock is set.
    int pair = 0;
    int code = CodeNormal;
    // Index into m_delimiters, not the character itself; read only while code is CodeString.
    int delimiter = 0;
};

constexpr int kMarker = 0x100000; // distinguishes our states from the engine's own (0, 1)

// Bits 0-3 hold markup, 4-5 the raw kind, 8 the block flag, 9-11 the pair, 12-13 the code state,
// 14-17 the delimiter. Page text interrupted by block pair 1, inside a string with delimiter 1,
// gives 0x100000 + 0x100 + 0x200 + 0x2000 + 0x4000 = 0x106300. decode() must mirror any change.
int encode(const State& s)
{
    return kMarker | s.markup | (s.rawAfterTag << 4) | (int(s.inBlock) << 8) | (s.pair << 9) | (s.code << 12)
        | (s.delimiter << 14);
}

State decode(int v)
{
    State s;
    // A value without the marker was not packed here, so the line starts as plain page text.
    if (!(v & kMarker))
        return s;
    s.markup = v & 0xF;
    s.rawAfterTag = (v >> 4) & 0x3;
    s.inBlock = (v >> 8) & 1;
    s.pair = (v >> 9) & 0x7;
    s.code = (v >> 12) & 0x3;
    s.delimiter = (v >> 14) & 0xF;
    return s;
}

class MarkupContext : public LexerHook {
public:
    MarkupContext(const EditorLanguageDefinition& definition, const MarkupContextOptions& options)
        : m_attributes(definition.IsCaseSensitive), m_elements(definition.IsCaseSensitive),
          m_codeWords(definition.IsCaseSensitive), m_caseSensitive(definition.IsCaseSensitive),
          m_spanLines(options.stringsSpanLines),
          m_lineComments(definition.LineCommentTokens, definition.IsCaseSensitive)
    {
        m_attributes.add(definition.TagAttributeWords, StyleTagAttribute);
        m_elements.add(definition.TagElementWords, StyleTagElement);
        // Code knows no markup names: "u" or "class" in a script are not tag elements.
        m_codeWords.add(definition.KeywordList, StyleKeyword);
        m_codeWords.add(definition.OperatorList, StyleOperator);
        m_codeWords.add(definition.TagAttributeWords, StyleTagAttribute);
        m_codeWords.add(definition.TagEntityWords, StyleTagEntity);
        m_codeWords.add(definition.ScopeOpenWords, StyleScope);
        m_codeWords.add(definition.ScopeCloseWords, StyleScope);
        // The pair index has three bits in the line state, so at most eight pairs are kept, cut
        // before sorting.
        m_pairs = options.serverBlocks.mid(0, 8);
        // Longest opener first, as blockOpenAt() takes the first that fits: with "<?" ahead of
        // "<?php", the "php" would be left over as code.
        std::stable_sort(m_pairs.begin(), m_pairs.end(),
                         [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
        m_blockStart = trimmedEntry(definition.BlockCommentStart);
        m_blockEnd = trimmedEntry(definition.BlockCommentEnd);
        // spanTo() reads the first byte of its end token, so the definition's comment is used in
        // markup only when it has an end.
        m_definitionCommentInMarkup = m_blockStart.startsWith("<!--") && !m_blockEnd.isEmpty();
        for (const QString& d : splitLanguageList(definition.StringDelimiters))
            for (char c : trimmedEntry(d))
                if (!m_delimiters.contains(c) && m_delimiters.size() < 15)
                    m_delimiters += c;
        const QByteArray escape = definition.EscapeCharacter.toUtf8();
        m_escape = escape.isEmpty() ? 0 : escape[0];
        m_angleIsAttribute = m_attributes.contains("<");
        m_closeIsAttribute = m_attributes.contains(">");
    }

    int styleAt(const CompiledLanguage&, const QByteArray&, int, int*, unsigned char*) override { return 0; }

    // Starts at `from` with the state that holds there and always goes through to the line's end.
    // Each handler must either move past at least one byte or change the state so that the next
    // one does; otherwise the loop would not end.
    int continueLine(const CompiledLanguage&, const QByteArray& line, int from, int* state,
                     unsigned char* styles, LineResumePoints* resumes) override
    {
        State s = decode(*state);
        const int n = int(line.size());
        int i = from;
        int lastResume = from;
        while (i < n) {
            // Noted before the piece is styled, so that the position and the packed state belong
            // together.
            if (resumes)
                resumes->note(i, encode(s), &lastResume);
            if (s.inBlock) {
                i = code(line, i, s, styles);
                continue;
            }
            switch (s.markup) {
            case InTag: i = tag(line, i, s, styles); break;
            case TagDoubleQuoted: i = spanTo(line, i, "\"", StyleString, InTag, s, styles); break;
            case TagSingleQuoted: i = spanTo(line, i, "'", StyleString, InTag, s, styles); break;
            case MarkupComment: i = spanTo(line, i, "-->", StyleComment, PageText, s, styles); break;
            case DefinitionComment: i = spanTo(line, i, m_blockEnd, StyleComment, PageText, s, styles); break;
            case RawScript: i = raw(line, i, "</script", s, styles); break;
            case RawStyle: i = raw(line, i, "</style", s, styles); break;
            default: i = pageText(line, i, s, styles); break;
            }
        }
        *state = encode(s);
        return n;
    }

private:
    static void fill(unsigned char* styles, int from, int to, StyleClass cls)
    {
        std::fill(styles + from, styles + to, cls);
    }

    // Follows the definition's case rule, unlike matchesFolded(). With case on, an empty token
    // matches everywhere, so callers make sure theirs is not empty.
    bool matches(const QByteArray& line, int position, const QByteArray& token) const
    {
        if (!m_caseSensitive)
            return matchesFolded(line, position, token);
        return position + token.size() <= line.size()
            && std::equal(token.begin(), token.end(), line.begin() + position);
    }

    // The server block that opens at position, or -1. "<?xml" is a declaration, not code.
    int blockOpenAt(const QByteArray& line, int position) const
    {
        if (line[position] != '<')
            return -1;
        for (int p = 0; p < m_pairs.size(); ++p) {
            const QByteArray& open = m_pairs[p].first;
            if (!matchesFolded(line, position, open))
                continue;
            const int after = position + int(open.size());
            // "<?xml version" is passed over and becomes a tag, while "<?xmlfoo" still opens a
            // "<?" block because a word byte follows. A longer opener such as "<?php" is not
            // affected.
            if (open == "<?" && matchesFolded(line, after, "xml")
                && (after + 3 >= line.size() || !isWordByte(line[after + 3])))
                continue;
            return p;
        }
        return -1;
    }

    int openBlock(int pair, int position, State& s, unsigned char* styles) const
    {
        const int end = position + int(m_pairs[pair].first.size());
        fill(styles, position, end, StyleTagAttribute);
        // markup and rawAfterTag are left alone, so after the close a quoted value, comment or
        // script goes on where the block cut in.
        s.inBlock = true;
        s.pair = pair;
        s.code = CodeNormal;
        return end;
    }

    // Length from "&" through ";", or 0 when it is no entity. "&amp;" gives 5 and "&#x1F;" gives
    // 6; "&;", "&#;" and a name without its ";" give 0.
    static int entityLength(const QByteArray& line, int position)
    {
        const int n = int(line.size());
        int j = position + 1;
        if (j < n && line[j] == '#') {
            ++j;
            const bool hex = j < n && (line[j] == 'x' || line[j] == 'X');
            if (hex)
                ++j;
            const int digits = j;
            while (j < n && (isDigit(line[j]) || (hex && isLetter(line[j]) && foldByte(line[j]) <= 'f')))
                ++j;
            if (j == digits)
                return 0;
        } else {
            if (j >= n || !isLetter(line[j]))
                return 0;
            while (j < n && (isLetter(line[j]) || isDigit(line[j])))
                ++j;
        }
        return j < n && line[j] == ';' ? j + 1 - position : 0;
    }

    static int rawKindOfTag(const QByteArray& line, int nameStart)
    {
        int j = nameStart;
        while (j < line.size() && isLetter(line[j]))
            ++j;
        // The name must end here: "<script-x" or "<style2" is an ordinary tag whose content is not
        // raw.
        if (j < line.size() && (isWordByte(line[j]) || line[j] == ':' || line[j] == '-'))
            return NoRaw;
        const QByteArray name = line.mid(nameStart, j - nameStart).toLower();
        return name == "script" ? ScriptRaw : name == "style" ? StyleRaw : NoRaw;
    }

    int pageText(const QByteArray& line, int i, State& s, unsigned char* styles) const
    {
        const int n = int(line.size());
        const char c = line[i];
        if (c == '<') {
            if (const int pair = blockOpenAt(line, i); pair >= 0)
                return openBlock(pair, i, s, styles);
            // Tested before the plain "<!--", which is a prefix of this token and would make the
            // comment end at "-->" instead of the definition's own end.
            if (m_definitionCommentInMarkup && matches(line, i, m_blockStart)) {
                fill(styles, i, i + int(m_blockStart.size()), StyleComment);
                s.markup = DefinitionComment;
                return i + int(m_blockStart.size());
            }
            if (matchesFolded(line, i, "<!--")) {
                fill(styles, i, i + 4, StyleComment);
                s.markup = MarkupComment;
                return i + 4;
            }
            const char next = i + 1 < n ? line[i + 1] : 0;
            if (isLetter(next) || next == '/' || next == '!' || next == '?') {
                fill(styles, i, i + 1, m_angleIsAttribute ? StyleTagAttribute : StyleTagText);
                s.markup = InTag;
                // Decided now but applied only at the ">", which may be lines later. An end tag
                // gets NoRaw, so "</script>" leads back to page text.
                s.rawAfterTag = isLetter(next) ? rawKindOfTag(line, i + 1) : NoRaw;
                return i + 1;
            }
            fill(styles, i, i + 1, StyleText);
            return i + 1;
        }
        if (c == '&') {
            if (const int length = entityLength(line, i); length > 0) {
                fill(styles, i, i + length, StyleTagEntity);
                return i + length;
            }
        }
        // Starts one past i, so an "&" that begins no entity is passed as text instead of being
        // looked at again.
        int j = i + 1;
        while (j < n && line[j] != '<' && line[j] != '&')
            ++j;
        fill(styles, i, j, StyleText);
        return j;
    }

    int tag(const QByteArray& line, int i, State& s, unsigned char* styles) const
    {
        const int n = int(line.size());
        const char c = line[i];
        if (c == '<') {
            if (const int pair = blockOpenAt(line, i); pair >= 0)
                return openBlock(pair, i, s, styles);
        }
        if (c == '>') {
            fill(styles, i, i + 1, m_closeIsAttribute ? StyleTagAttribute : StyleTagText);
            // Only a ">" outside quotes gets here, since quoted values have their own markup
            // states.
            s.markup = s.rawAfterTag == ScriptRaw ? RawScript : s.rawAfterTag == StyleRaw ? RawStyle : PageText;
            s.rawAfterTag = NoRaw;
            return i + 1;
        }
        if (c == '"' || c == '\'') {
            fill(styles, i, i + 1, StyleString);
            s.markup = c == '"' ? TagDoubleQuoted : TagSingleQuoted;
            return i + 1;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
            int j = i + 1;
            while (j < n && (line[j] == ' ' || line[j] == '\t' || line[j] == '\r'))
                ++j;
            fill(styles, i, j, StyleTagText);
            return j;
        }
        int unused = StyleText;
        const int attribute = m_attributes.match(line, i, &unused);
        const int element = m_elements.match(line, i, &unused);
        if (attribute > 0 || element > 0) {
            // The longer match wins, and attribute wins a tie.
            const bool isAttribute = attribute >= element;
            const int length = isAttribute ? attribute : element;
            fill(styles, i, i + length, isAttribute ? StyleTagAttribute : StyleTagElement);
            return i + length;
        }
        int cls = StyleTagText;
        if (const int length = m_codeWords.match(line, i, &cls); length > 0) {
            fill(styles, i, i + length, StyleClass(cls));
            return i + length;
        }
        // A run of word bytes is taken whole, so the next round does not begin in the middle of an
        // unlisted word.
        int j = i + 1;
        if (isWordByte(c))
            while (j < n && isWordByte(line[j]))
                ++j;
        fill(styles, i, j, StyleTagText);
        return j;
    }

    // A quoted value or a comment from i: styled up to its end token, after which the markup
    // state becomes `after`; or up to a server block opening inside it; or to the line end.
    int spanTo(const QByteArray& line, int i, const QByteArray& end, StyleClass cls, int after, State& s,
               unsigned char* styles) const
    {
        const int n = int(line.size());
        if (line[i] == '<') {
            if (const int pair = blockOpenAt(line, i); pair >= 0)
                return openBlock(pair, i, s, styles);
        }
        for (int j = i; j < n; ++j) {
            if (line[j] == end[0] && matches(line, j, end)) {
                const int to = j + int(end.size());
                fill(styles, i, to, cls);
                s.markup = after;
                return to;
            }
            // Stops short of the block without changing the state; the next call starts on its "<"
            // and opens it above. In "a<%=x%>b" between quotes, the first call styles a, the
            // second opens the block, and after the close a third styles b and the quote.
            if (j > i && line[j] == '<' && blockOpenAt(line, j) >= 0) {
                fill(styles, i, j, cls);
                return j;
            }
        }
        fill(styles, i, n, cls);
        return n;
    }

    int raw(const QByteArray& line, int i, const QByteArray& endTag, State& s, unsigned char* styles) const
    {
        const int n = int(line.size());
        for (int j = i; j < n; ++j) {
            if (line[j] != '<')
                continue;
            if (const int pair = blockOpenAt(line, j); pair >= 0) {
                // Text before the block is styled first; the call after that begins on the block
                // and opens it.
                if (j == i)
                    return openBlock(pair, i, s, styles);
                fill(styles, i, j, StyleText);
                return j;
            }
            const int after = j + int(endTag.size());
            // "</scripts" does not end a script, as a word byte follows; the line's end counts as
            // an end of the name.
            if (matchesFolded(line, j, endTag) && (after >= n || !isWordByte(line[after]))) {
                fill(styles, i, j, StyleText);
                s.markup = PageText; // the end tag is an ordinary tag
                // May return i unmoved. The loop still goes on, because the state is now PageText
                // and pageText() moves past the "<".
                return j;
            }
        }
        fill(styles, i, n, StyleText);
        return n;
    }

    // Index just past the closing delimiter, or -1 when the string runs on past the line.
    int stringEnd(const QByteArray& line, int from, char delimiter) const
    {
        const int n = int(line.size());
        for (int j = from; j < n; ++j) {
            // The byte after an escape is skipped unseen, so an escaped delimiter does not close
            // the string. An escape as the last byte of a line has no effect on the next line.
            if (m_escape && line[j] == m_escape) {
                ++j;
                continue;
            }
            if (line[j] == delimiter)
                return j + 1;
        }
        return -1;
    }

    int code(const QByteArray& line, int i, State& s, unsigned char* styles) const
    {
        const int n = int(line.size());
        const QByteArray& close = m_pairs[s.pair].second;
        // A comment or string carried on from before is handled ahead of the close token, so a
        // "?>" inside it does not end the block.
        if (s.code == CodeBlockComment) {
            for (int j = i; j + int(m_blockEnd.size()) <= n; ++j) {
                if (matches(line, j, m_blockEnd)) {
                    const int to = j + int(m_blockEnd.size());
                    fill(styles, i, to, StyleComment);
                    s.code = CodeNormal;
                    return to;
                }
            }
            fill(styles, i, n, StyleComment);
            return n;
        }
        if (s.code == CodeString) {
            // An index beyond the current delimiters falls back to a zero byte rather than reading
            // out of range.
            const char delimiter = s.delimiter < m_delimiters.size() ? m_delimiters[s.delimiter] : char(0);
            const int end = stringEnd(line, i, delimiter);
            fill(styles, i, end < 0 ? n : end, StyleString);
            if (end >= 0)
                s.code = CodeNormal;
            return end < 0 ? n : end;
        }
        const char c = line[i];
        // Tested before words and operators, which could otherwise take part of the close token.
        if (matchesFolded(line, i, close)) {
            fill(styles, i, i + int(close.size()), StyleTagAttribute);
            s.inBlock = false;
            s.code = CodeNormal;
            return i + int(close.size());
        }
        if (!m_blockStart.isEmpty() && !m_blockEnd.isEmpty() && matches(line, i, m_blockStart)) {
            fill(styles, i, i + int(m_blockStart.size()), StyleComment);
            s.code = CodeBlockComment;
            return i + int(m_blockStart.size());
        }
        if (const int token = m_lineComments.at(line, i); token > 0) {
            // The comment ends before the close token, which the next round then handles: in "// x
            // ?>" the comment covers bytes 0 to 4 and the block closes at 5.
            const qsizetype found = line.indexOf(close, i + token);
            const int end = found < 0 ? n : int(found);
            fill(styles, i, end, StyleComment);
            return end;
        }
        if (const qsizetype d = m_delimiters.indexOf(c); d >= 0) {
            const int end = stringEnd(line, i + 1, c);
            fill(styles, i, end < 0 ? n : end, StyleString);
            // Without spanning, an unclosed string colours the rest of this line only and the next
            // line starts as normal code.
            if (end < 0 && m_spanLines) {
                s.code = CodeString;
                s.delimiter = int(d);
            }
            return end < 0 ? n : end;
        }
        // Digits count as a number only where no word byte stands before them. The run takes word
        // bytes and dots, so 0x1F and 1.5e3 are each one piece, while 1.5e-3 breaks at the minus.
        const bool atWordStart = i == 0 || !isWordByte(line[i - 1]);
        if (atWordStart && (isDigit(c) || (c == '.' && i + 1 < n && isDigit(line[i + 1])))) {
            int j = i;
            while (j < n && (isWordByte(line[j]) || line[j] == '.'))
                ++j;
            fill(styles, i, j, StyleNumber);
            return j;
        }
        int cls = StyleText;
        if (const int length = m_codeWords.match(line, i, &cls); length > 0) {
            fill(styles, i, i + length, StyleClass(cls));
            return i + length;
        }
        int j = i + 1;
        // Taking the name together with its "$" keeps a listed word from being coloured in it:
        // $class is plain text unless a list entry matched at the "$" itself.
        if (c == '$' && j < n && isWordByte(line[j])) // a variable, whatever its name
            while (j < n && isWordByte(line[j]))
                ++j;
        if (isWordByte(c))
            while (j < n && isWordByte(line[j]))
                ++j;
        fill(styles, i, j, StyleText);
        return j;
    }

    WordTable m_attributes;
    WordTable m_elements;
    WordTable m_codeWords;
    bool m_caseSensitive;
    bool m_spanLines;
    // Sorted by opener length; State::pair indexes this order, not that of the options.
    QList<std::pair<QByteArray, QByteArray>> m_pairs;
    LineCommentTokens m_lineComments;
    QByteArray m_blockStart, m_blockEnd;
    bool m_definitionCommentInMarkup = false;
    QByteArray m_delimiters;
    // First byte of the definition's escape text; 0 means strings have no escape.
    char m_escape = 0;
    bool m_angleIsAttribute = false;
    bool m_closeIsAttribute = false;
};

} // namespace

std::shared_ptr<LexerHook> makeMarkupContextHook(const EditorLanguageDefinition& definition,
                                                 const MarkupContextOptions& options)
{
    return std::make_shared<MarkupContext>(definition, options);
}
