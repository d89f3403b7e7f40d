/*
 * Decides what special lexing a language needs beyond its word lists and supplies the hook that
 * does it. installLanguageHooks registers makeLanguageHook as the factory. The factory looks up
 * the profile by name, then returns a markup hook, the CSS address hook, the longest-token hook or
 * none, in that order of preference. The hooks defined here write style bytes straight into the
 * line's array and return how many bytes they handled, with 0 meaning they left the position
 * alone.
 */
#include "syntax/languageprofiles.h"

#include "editor/markupcontext.h"

#include <array>
#include <cstring>
#include <string_view>

namespace {

struct NamedProfile {
    std::string_view name;
    LanguageProfile profile;
};

// The braces are positional: markupContext, stringsSpanLines, cssUrlRule. Names must be lower
// case, because languageProfile lowers the name it looks up before comparing.
constexpr std::array kProfiles = std::to_array<NamedProfile>({
    {"php", {true, true, false}},
    {"asp", {true, false, false}},
    {"jsp", {true, false, false}},
    {"wml", {true, false, false}},
    {"cfml", {true, false, false}},
    {"css", {false, false, true}},
});

// Known server-block delimiters, longest open token first.
constexpr std::array<std::pair<const char*, const char*>, 4> kServerBlocks{{
    {"<?php", "?>"},
    {"<%@", "%>"},
    {"<?", "?>"},
    {"<%", "%>"},
}};

bool isWordByte(char c) { return CompiledLanguage::isWordByte(c); }

// Only the line is folded, and only for A to Z, so the token must be given in lower case. A line
// that ends inside the token does not match.
bool startsWithFolded(const QByteArray& line, int position, const char* token)
{
    for (int k = 0; token[k]; ++k) {
        if (position + k >= line.size())
            return false;
        char c = line[position + k];
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
        if (c != token[k])
            return false;
    }
    return true;
}

// Tokens are trimmed, so Perl's "# " becomes "#" here. Blank ones are dropped, since an empty
// token would match at every position.
QList<QByteArray> commentTokens(const EditorLanguageDefinition& definition)
{
    QList<QByteArray> tokens;
    for (const QString& token : splitLanguageList(definition.LineCommentTokens))
        if (!token.trimmed().isEmpty())
            tokens.append(token.trimmed().toUtf8());
    if (!definition.BlockCommentStart.trimmed().isEmpty())
        tokens.append(definition.BlockCommentStart.trimmed().toUtf8());
    return tokens;
}

// A listed word that begins with a comment token and is longer than it is the word, not a
// comment: "//-->" closes a script hidden from old browsers.
class LongestTokenHook : public LexerHook {
public:
    explicit LongestTokenHook(QList<QByteArray> commentTokens) : m_commentTokens(std::move(commentTokens)) {}

    int styleAt(const CompiledLanguage& language, const QByteArray& line, int position, int*,
                unsigned char* styles) override
    {
        // The first comment token found at this position settles the matter. If the listed word
        // there is no longer than the token, the method returns 0 without trying the others. For
        // "//-->" the token has 2 bytes and the word 5, so five style bytes are written and 5 is
        // returned.
        for (const QByteArray& token : m_commentTokens) {
            if (position + token.size() > line.size()
                || std::memcmp(line.constData() + position, token.constData(), size_t(token.size())) != 0)
                continue;
            StyleClass cls = StyleText;
            const int length = language.matchWord(line, position, &cls);
            if (length <= token.size())
                return 0;
            std::fill(styles + position, styles + position + length, cls);
            return length;
        }
        return 0;
    }

private:
    QList<QByteArray> m_commentTokens;
};

// url( ... ) holds an address, whose "//" starts no comment.
class CssUrlHook : public LexerHook {
public:
    int styleAt(const CompiledLanguage& language, const QByteArray& line, int position, int*,
                unsigned char* styles) override
    {
        // The byte before must not belong to a word, so "curl(" is not taken for "url(". A match
        // also proves that four bytes are present, which the writes to positions 0 to 3 below rely
        // on.
        if (!startsWithFolded(line, position, "url(") || (position > 0 && isWordByte(line[position - 1])))
            return 0;
        const int n = int(line.size());
        StyleClass cls = StyleText;
        // "url" keeps its listed style only if the match is exactly three bytes long. Otherwise
        // the class is reset, as matchWord may have set it for a word of another length.
        if (language.matchWord(line, position, &cls) != 3)
            cls = StyleText;
        std::fill(styles + position, styles + position + 3, cls);
        StyleClass paren = StyleText;
        if (language.matchWord(line, position + 3, &paren) != 1)
            paren = StyleText;
        styles[position + 3] = paren;
        int i = position + 4;
        while (i < n && (line[i] == ' ' || line[i] == '\t'))
            styles[i++] = StyleText;
        // Returning before the quote leaves it for the lexer to open the string: "url( 'a')" gives
        // 5.
        if (i < n && (line[i] == '"' || line[i] == '\''))
            return i - position; // a quoted address is an ordinary string
        // In "url(a//b)" the bracket is at 8, so bytes 4 to 7 become string and 9 is returned.
        // Without a closing bracket the address runs to the end of the line, and nothing is
        // carried over to the next.
        const qsizetype close = line.indexOf(')', i);
        const int end = close < 0 ? n : int(close);
        std::fill(styles + i, styles + end, StyleString);
        if (end < n)
            styles[end] = paren;
        return (end < n ? end + 1 : n) - position;
    }
};

} // namespace

LanguageProfile languageProfile(const QString& name)
{
    const QByteArray key = name.trimmed().toLower().toUtf8();
    for (const NamedProfile& entry : kProfiles)
        if (entry.name == std::string_view(key.constData(), size_t(key.size())))
            return entry.profile;
    return {};
}

QList<std::pair<QByteArray, QByteArray>> serverBlockPairs(const QString& tagAttributeWords)
{
    QList<QByteArray> words;
    for (const QString& entry : splitLanguageList(tagAttributeWords))
        words.append(entry.trimmed().toUtf8());
    QList<std::pair<QByteArray, QByteArray>> pairs;
    // The outer loop runs over kServerBlocks, so the result keeps that table's order whatever the
    // order of the words. This keeps "<?php" ahead of "<?", which is its prefix. The comparison is
    // exact, including case.
    for (const auto& [open, close] : kServerBlocks)
        if (words.contains(QByteArray(open)) && words.contains(QByteArray(close)))
            pairs.append(std::make_pair(QByteArray(open), QByteArray(close)));
    return pairs;
}

std::shared_ptr<LexerHook> makeLanguageHook(const QString& name, const EditorLanguageDefinition& definition)
{
    const LanguageProfile profile = languageProfile(name);
    // A markup profile returns here, so server pages never reach the CSS rule or the word scan
    // below.
    if (profile.markupContext) {
        MarkupContextOptions options;
        options.serverBlocks = serverBlockPairs(definition.TagAttributeWords);
        options.stringsSpanLines = profile.stringsSpanLines;
        return makeMarkupContextHook(definition, options);
    }
    if (profile.cssUrlRule)
        return std::make_shared<CssUrlHook>();

    // Only languages with a listed word that starts like a comment need the longest-token rule.
    const QList<QByteArray> tokens = commentTokens(definition);
    const QString lists[] = {definition.KeywordList, definition.OperatorList, definition.TagElementWords,
                             definition.TagAttributeWords, definition.TagEntityWords};
    for (const QString& list : lists)
        for (const QString& entry : splitLanguageList(list)) {
            const QByteArray word = entry.trimmed().toUtf8();
            // The word must be strictly longer: an entry equal to "//" does not count. One hit is
            // enough, and the hook then receives all the tokens.
            for (const QByteArray& token : tokens)
                if (word.size() > token.size() && word.startsWith(token))
                    return std::make_shared<LongestTokenHook>(tokens);
        }
    return nullptr;
}

void installLanguageHooks()
{
    setLexerHookFactory(makeLanguageHook);
}
