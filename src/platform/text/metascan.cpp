// The two readings of a page's <meta> charset: the HTML prescan of its first bytes, and the
// parser's, which meets a meta anywhere in the head. Both read bytes: only ASCII counts, so the
// file's bytes and the editor's UTF-8 read alike.
#include "platform/text/charsetdeclarations.h"

#include "platform/text/charsets.h"

#include <QByteArrayList>

namespace vm::charsets {
namespace {

bool isSpace(char c)
{
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

bool isAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + 0x20) : c;
}

bool startsWithAt(QByteArrayView text, qsizetype at, QByteArrayView word)
{
    return at + word.size() <= text.size() && text.sliced(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

bool knownLabel(QByteArrayView label)
{
    return !encodingForLabel(QString::fromLatin1(label)).isEmpty();
}

Declaration metaDeclaration(QByteArrayView text, qsizetype start, qsizetype end)
{
    return {Declaration::Kind::Meta, start, end - start, QString::fromLatin1(text.sliced(start, end - start)), {}};
}

// "Extract a character encoding from a meta element": the label after "charset=" in a
// content value, as [*start, *end) of the value; false when there is none.
bool charsetInContent(QByteArrayView value, qsizetype* start, qsizetype* end)
{
    qsizetype i = 0;
    for (;;) {
        while (i + 7 <= value.size() && !startsWithAt(value, i, "charset"))
            ++i;
        if (i + 7 > value.size())
            return false;
        i += 7;
        while (i < value.size() && isSpace(value[i]))
            ++i;
        if (i < value.size() && value[i] == '=')
            break;
    }
    ++i;
    while (i < value.size() && isSpace(value[i]))
        ++i;
    if (i >= value.size())
        return false;
    if (value[i] == '"' || value[i] == '\'') {
        const qsizetype close = value.indexOf(value[i], i + 1);
        if (close < 0)
            return false;
        *start = i + 1;
        *end = close;
        return true;
    }
    qsizetype stop = i;
    while (stop < value.size() && !isSpace(value[stop]) && value[stop] != ';')
        ++stop;
    *start = i;
    *end = stop;
    return true;
}

// The declaration a content attribute makes, placed in the text; false when its label is
// missing or unknown.
bool contentDeclaration(QByteArrayView text, qsizetype valueStart, qsizetype valueEnd, Declaration* out)
{
    qsizetype start = 0;
    qsizetype end = 0;
    if (!charsetInContent(text.sliced(valueStart, valueEnd - valueStart), &start, &end)
        || !knownLabel(text.sliced(valueStart + start, end - start)))
        return false;
    *out = metaDeclaration(text, valueStart + start, valueStart + end);
    return true;
}

// ---- the prescan ----------------------------------------------------------------------------

struct Attribute {
    QByteArray name;   // lower case
    qsizetype valueStart = 0;
    qsizetype valueEnd = 0;
};

// Every charset label a meta's attributes hold, repeated attributes included: browsers differ
// on which of them counts, so a rewrite takes them all.
class MetaLabels
{
public:
    void add(QByteArrayView text, const Attribute& a)
    {
        qsizetype start = a.valueStart;
        qsizetype end = a.valueEnd;
        const QByteArrayView value = text.sliced(start, end - start);
        if (a.name == "content" && charsetInContent(value, &start, &end)) {
            start += a.valueStart;
            end += a.valueStart;
        } else if (a.name != "charset") {
            return;
        }
        if (end > start)
            m_spans += {start, end - start};
        m_knownCharset = m_knownCharset || (a.name == "charset" && knownLabel(value));
    }
    // A meta no reading takes that still names a known charset in a charset attribute.
    std::optional<Declaration> unread(QByteArrayView text) const
    {
        if (!m_knownCharset)
            return std::nullopt;
        const Declaration::Span first = m_spans.first();
        Declaration d = metaDeclaration(text, first.position, first.position + first.length);
        d.kind = Declaration::Kind::UnreadMeta;
        return declaring(d);
    }
    // The meta's declaration, with its other labels.
    Declaration declaring(Declaration d) const
    {
        for (const Declaration::Span& span : m_spans)
            if (span.position != d.position)
                d.others += span;
        return d;
    }

private:
    QList<Declaration::Span> m_spans;
    bool m_knownCharset = false;
};

// What a step of the prescan met. Running out of bytes ends the whole prescan: a tag or value
// cut by the end of what is read is never taken.
enum class Step { Attribute, TagEnd, OutOfBytes };

// The prescan's "get an attribute", from *at.
Step getAttribute(QByteArrayView text, qsizetype* at, Attribute* out)
{
    const qsizetype n = text.size();
    qsizetype i = *at;
    while (i < n && (isSpace(text[i]) || text[i] == '/'))
        ++i;
    if (i >= n)
        return Step::OutOfBytes;
    if (text[i] == '>') {
        *at = i;
        return Step::TagEnd;
    }
    Attribute a;
    a.valueStart = a.valueEnd = i;
    const auto done = [&](qsizetype next) {
        *at = next;
        *out = std::move(a);
        return Step::Attribute;
    };
    for (;; ++i) {
        if (i >= n)
            return Step::OutOfBytes;
        const char c = text[i];
        if ((c == '=' && !a.name.isEmpty()) || isSpace(c))
            break;
        if (c == '/' || c == '>')
            return done(i);
        a.name += lower(c);
    }
    while (i < n && isSpace(text[i]))
        ++i;
    if (i >= n)
        return Step::OutOfBytes;
    if (text[i] != '=')
        return done(i);
    ++i;
    while (i < n && isSpace(text[i]))
        ++i;
    if (i >= n)
        return Step::OutOfBytes;
    if (text[i] == '"' || text[i] == '\'') {
        const qsizetype close = text.indexOf(text[i], i + 1);
        if (close < 0)
            return Step::OutOfBytes;
        a.valueStart = i + 1;
        a.valueEnd = close;
        return done(close + 1);
    }
    if (text[i] == '>')
        return done(i);
    a.valueStart = i++;
    while (i < n && !isSpace(text[i]) && text[i] != '>')
        ++i;
    if (i >= n)
        return Step::OutOfBytes;
    a.valueEnd = i;
    return done(i);
}

// A <meta>'s attributes read from *at, as the prescan weighs them. Returns the step that ended
// the tag; *found is set when the meta declares a charset browsers know.
Step prescanMeta(QByteArrayView text, qsizetype* at, std::optional<Declaration>* found)
{
    QByteArrayList seen;
    bool gotPragma = false;
    enum { None, Content, Charset } from = None;
    bool failed = false;   // a charset attribute naming no encoding
    Declaration declared;
    MetaLabels labels;
    Attribute a;
    for (;;) {
        const Step step = getAttribute(text, at, &a);
        if (step != Step::Attribute) {
            if (step == Step::TagEnd && from != None && !failed && (from == Charset || gotPragma))
                *found = labels.declaring(declared);
            return step;
        }
        labels.add(text, a);
        if (seen.contains(a.name))
            continue;
        seen += a.name;
        const QByteArrayView value = text.sliced(a.valueStart, a.valueEnd - a.valueStart);
        if (a.name == "http-equiv") {
            gotPragma = gotPragma || value.compare("content-type", Qt::CaseInsensitive) == 0;
        } else if (a.name == "content") {
            if (from == None && contentDeclaration(text, a.valueStart, a.valueEnd, &declared))
                from = Content;
        } else if (a.name == "charset") {
            from = Charset;
            failed = !knownLabel(value);
            declared = metaDeclaration(text, a.valueStart, a.valueEnd);
        }
    }
}

// ---- the parser's reading -------------------------------------------------------------------

// A tag as the HTML tokenizer reads it: name lower case, the attributes a meta declares by
// (the first of a name only: a tag may hold any number of others), its charset labels, and
// the index just past its '>'.
struct Tag {
    QByteArray name;
    QList<Attribute> attributes;
    MetaLabels labels;
    qsizetype end = 0;

    const Attribute* attribute(QByteArrayView wanted) const
    {
        for (const Attribute& a : attributes)
            if (a.name == wanted)
                return &a;
        return nullptr;
    }
};

// Reads the tag whose name starts at `at`; false when the text ends inside it (no tag then).
bool readTag(QByteArrayView text, qsizetype at, Tag* tag)
{
    const qsizetype n = text.size();
    qsizetype i = at;
    while (i < n && !isSpace(text[i]) && text[i] != '/' && text[i] != '>')
        tag->name += lower(text[i++]);
    const auto add = [tag, text](Attribute a) {
        if (tag->name == "meta")
            tag->labels.add(text, a);
        if ((a.name == "charset" || a.name == "http-equiv" || a.name == "content") && !tag->attribute(a.name))
            tag->attributes += std::move(a);
    };
    for (;;) {
        // Before an attribute's name (a '/' not before '>' is passed over).
        while (i < n && (isSpace(text[i]) || (text[i] == '/' && i + 1 < n && text[i + 1] != '>')))
            ++i;
        if (i >= n)
            return false;
        if (text[i] == '/')
            ++i;
        if (i < n && text[i] == '>') {
            tag->end = i + 1;
            return true;
        }
        if (i >= n)
            return false;
        Attribute a;
        a.name += lower(text[i++]);   // a leading '=' is part of the name
        while (i < n && !isSpace(text[i]) && text[i] != '/' && text[i] != '>' && text[i] != '=')
            a.name += lower(text[i++]);
        while (i < n && isSpace(text[i]))
            ++i;
        if (i >= n)
            return false;
        if (text[i] != '=') {
            a.valueStart = a.valueEnd = i;
            add(std::move(a));
            continue;
        }
        ++i;
        while (i < n && isSpace(text[i]))
            ++i;
        if (i >= n)
            return false;
        if (text[i] == '"' || text[i] == '\'') {
            const qsizetype close = text.indexOf(text[i], i + 1);
            if (close < 0)
                return false;
            a.valueStart = i + 1;
            a.valueEnd = close;
            i = close + 1;
        } else if (text[i] == '>') {
            a.valueStart = a.valueEnd = i;
        } else {
            a.valueStart = i;
            while (i < n && !isSpace(text[i]) && text[i] != '>')
                ++i;
            a.valueEnd = i;
        }
        add(std::move(a));
    }
}

// Index of the '>' that ends a comment whose "<!--" ends before `at`; -1 when none does.
qsizetype commentEnd(QByteArrayView text, qsizetype at)
{
    if (at < text.size() && text[at] == '>')
        return at;   // <!-->
    if (startsWithAt(text, at, "->"))
        return at + 1;   // <!--->
    for (qsizetype i = text.indexOf("--", at); i >= 0; i = text.indexOf("--", i)) {
        i += 2;
        while (i < text.size() && text[i] == '-')
            ++i;
        if (i < text.size() && text[i] == '>')
            return i;
        if (startsWithAt(text, i, "!>"))
            return i + 1;
    }
    return -1;
}

// Where the end tag `</name` that closes raw text begins, from `at`; -1 when it never comes.
qsizetype rawTextEnd(QByteArrayView text, QByteArrayView name, qsizetype at)
{
    for (qsizetype i = text.indexOf("</", at); i >= 0; i = text.indexOf("</", i + 1)) {
        const qsizetype after = i + 2 + name.size();
        if (startsWithAt(text, i + 2, name) && after < text.size()
            && (isSpace(text[after]) || text[after] == '/' || text[after] == '>'))
            return i;
    }
    return -1;
}

// A script's text, with its escapes: "<!--" starts an escaped part, in which "<script"
// starts a part that "</script>" does not end until "-->" or "</script" closes it.
qsizetype scriptEnd(QByteArrayView text, qsizetype at)
{
    const qsizetype n = text.size();
    enum { Data, Escaped, DoubleEscaped } state = Data;
    const auto endTagAt = [&](qsizetype i) {
        const qsizetype after = i + 8;
        return startsWithAt(text, i, "</script") && after < n
               && (isSpace(text[after]) || text[after] == '/' || text[after] == '>');
    };
    const auto scriptTagAt = [&](qsizetype i, QByteArrayView open) {
        const qsizetype after = i + open.size() + 6;
        return startsWithAt(text, i, open) && startsWithAt(text, i + open.size(), "script") && after < n
               && (isSpace(text[after]) || text[after] == '/' || text[after] == '>');
    };
    for (qsizetype i = at; i < n; ++i) {
        const char c = text[i];
        if (state == Data) {
            if (c != '<')
                continue;
            if (endTagAt(i))
                return i;
            if (startsWithAt(text, i, "<!--")) {
                state = Escaped;
                ++i;   // its dashes may close it at once: "<!-->"
            }
        } else if (state == Escaped) {
            if (startsWithAt(text, i, "-->")) {
                state = Data;
                i += 2;
            } else if (c == '<' && endTagAt(i)) {
                return i;
            } else if (c == '<' && scriptTagAt(i, "<")) {
                state = DoubleEscaped;
                i += 7;
            }
        } else {
            if (startsWithAt(text, i, "-->")) {
                state = Data;
                i += 2;
            } else if (c == '<' && scriptTagAt(i, "</")) {
                state = Escaped;
                i += 8;
            }
        }
    }
    return -1;
}

// Where the text after a start tag goes on being read as markup: past raw text (script, style,
// title...), or -1 when the rest of the text is the element's text.
qsizetype afterStartTag(QByteArrayView text, const Tag& tag)
{
    static const QByteArrayList rawText = {"title", "textarea", "style", "xmp", "iframe", "noembed", "noframes"};
    if (tag.name == "script")
        return scriptEnd(text, tag.end);
    if (rawText.contains(tag.name))
        return rawTextEnd(text, tag.name, tag.end);
    if (tag.name == "plaintext")
        return -1;
    return tag.end;
}

// Whether a tag leaves the head, by the tags browsers still read a <meta> after.
bool leavesHead(const QByteArray& name, bool endTag)
{
    static const QByteArrayList inHead = {"script", "noscript", "style", "link", "meta", "object", "title", "base"};
    if (inHead.contains(name))
        return false;
    return endTag || (name != "html" && name != "head");
}

// The charset a <meta> the parser meets changes the page to, if any: the first of its charset
// and its content's charset decides, as browsers weigh it.
bool parsedMeta(QByteArrayView text, const Tag& tag, Declaration* out)
{
    bool gotPragma = false;
    bool fromContent = false;
    qsizetype start = 0;
    qsizetype end = 0;
    for (const Attribute& a : tag.attributes) {
        const QByteArrayView value = text.sliced(a.valueStart, a.valueEnd - a.valueStart);
        if (a.name == "http-equiv") {
            gotPragma = gotPragma || value.compare("content-type", Qt::CaseInsensitive) == 0;
        } else if (start == end && a.name == "charset") {
            start = a.valueStart;
            end = a.valueEnd;
            fromContent = false;
        } else if (start == end && a.name == "content" && charsetInContent(value, &start, &end)) {
            start += a.valueStart;
            end += a.valueStart;
            fromContent = true;
        }
    }
    if (start == end || (fromContent && !gotPragma) || !knownLabel(text.sliced(start, end - start)))
        return false;
    *out = tag.labels.declaring(metaDeclaration(text, start, end));
    return true;
}
} // namespace

std::optional<Declaration> prescan(QByteArrayView whole)
{
    const QByteArrayView text = whole.first(std::min(whole.size(), kPrescanLength));
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] != '<')
            continue;
        if (startsWithAt(text, i, "<!--")) {
            // The dashes of "<!--" may be the ones of "-->".
            const qsizetype close = text.indexOf("-->", i + 2);
            if (close < 0)
                return {};
            i = close + 2;
        } else if (startsWithAt(text, i, "<meta") && i + 5 < n && (isSpace(text[i + 5]) || text[i + 5] == '/')) {
            qsizetype at = i + 6;
            std::optional<Declaration> found;
            if (prescanMeta(text, &at, &found) == Step::OutOfBytes)
                return {};
            if (found)
                return found;
            i = at;
        } else if (i + 1 < n && (isAlpha(text[i + 1]) || (text[i + 1] == '/' && i + 2 < n && isAlpha(text[i + 2])))) {
            qsizetype at = i + 1;
            while (at < n && !isSpace(text[at]) && text[at] != '>')
                ++at;
            Attribute skipped;
            Step step = Step::Attribute;
            while ((step = getAttribute(text, &at, &skipped)) == Step::Attribute) {
            }
            if (step == Step::OutOfBytes)
                return {};
            i = at;
        } else if (i + 1 < n && (text[i + 1] == '!' || text[i + 1] == '/' || text[i + 1] == '?')) {
            const qsizetype close = text.indexOf('>', i + 1);
            if (close < 0)
                return {};
            i = close;
        }
    }
    return {};
}

QList<Declaration> parsedMetas(QByteArrayView text)
{
    QList<Declaration> found;
    const qsizetype n = text.size();
    bool inHead = true;
    for (qsizetype i = text.indexOf('<'); i >= 0 && i + 1 < n && (inHead || i < kPrescanLength); i = text.indexOf('<', i)) {
        const char next = text[i + 1];
        if (next == '!' || next == '?' || (next == '/' && i + 2 < n && !isAlpha(text[i + 2]))) {
            // A comment; a doctype, a processing instruction and other bogus comments end at '>'.
            const qsizetype close = startsWithAt(text, i, "<!--") ? commentEnd(text, i + 4) : text.indexOf('>', i + 2);
            if (close < 0)
                break;
            i = close + 1;
        } else if (isAlpha(next) || next == '/') {
            const bool endTag = next == '/';
            Tag tag;
            if (!readTag(text, i + (endTag ? 2 : 1), &tag))
                break;
            Declaration d;
            if (!endTag && tag.name == "meta" && parsedMeta(text, tag, &d))
                found += d;
            else if (const auto unread = !endTag && tag.name == "meta" ? tag.labels.unread(text) : std::nullopt)
                found += *unread;
            inHead = inHead && !leavesHead(tag.name, endTag);
            i = endTag ? tag.end : afterStartTag(text, tag);
            if (i < 0)
                break;
        } else {
            ++i;
        }
    }
    return found;
}
}
