/*
 * Colours markup pages a line at a time: tags, entities, declarations, and the script and server
 * code embedded in them. Styler::styleLine unpacks the state the line before left, steps a Pass
 * over the bytes and packs the state again for the next line. Pass::step picks a reader by mode;
 * the reader colours one token through paintTo, or only changes state so that the next step can.
 * Script and server modes go on to a reader for their language. Lines must be coloured in order,
 * because a line's meaning depends on the state it starts with.
 */
#include "editor/markupstyling.h"

#include <QByteArrayView>
#include <QString>

#include <algorithm>
#include <cstring>

namespace markupstyling {
namespace {

using lexbytes::fold;
using lexbytes::isDigit;

// Text has to stay 0: a line state of 0, which the first line starts from, must decode to plain
// page text. Server is 8 and needs four bits, while the modes a server block can interrupt end at
// Script, 7, and fit in three.
enum Mode : unsigned { Text, InsideTag, TagDouble, TagSingle, InComment, InCData, Sgml, Script, Server };
// The values are stored in two bits each, so a fifth language would need wider fields in kFields.
enum Language : unsigned { JavaScript, VBScript, Python, Php };
// Where a script or server block is: in plain code, or inside something that runs over lines.
enum Sub : unsigned { Plain, BlockComment, DocComment, DoubleQuoted, SingleQuoted, TripleSingle, TripleDouble,
                      Directive, XCodeComment };
// The same field inside an SGML declaration; SgmlInBlock is added inside its [ ] block.
enum SgmlSub : unsigned { SgmlPlain, SgmlExpectCommand, SgmlExpectParameter, SgmlDouble, SgmlSingle,
                          // SgmlInBlock is a bit of its own above the other values, so a string
                          // inside a block is 8 + 3 = 11 and masking the bit off gives the plain
                          // sub-state back.
                          SgmlInComment, SgmlBad, SgmlInBlock = 8 };

// Offsets in each language's run of styles.
enum JsStyle { JsDefault = 1, JsComment, JsLineComment, JsDocComment, JsNumber, JsWord, JsKeyword, JsDouble,
               JsSingle, JsSymbol, JsUnclosed, JsRegex };
// VbDefault, like JsDefault and PyDefault, is 1, which lets codeStyleAtLineEnd use base + 1 for
// all three; PhpDefault is 0 and is handled apart.
enum VbStyle { VbDefault = 1, VbComment, VbNumber, VbKeyword, VbString, VbIdentifier, VbUnclosed };
enum PyStyle { PyDefault = 1, PyComment, PyNumber, PyDouble, PySingle, PyKeyword, PyTriple, PyTripleDouble,
               PyClassName, PyDefName, PyOperator, PyIdentifier };
enum PhpStyle { PhpDefault, PhpDouble, PhpSingle, PhpKeyword, PhpNumber, PhpVariable, PhpComment, PhpLineComment,
                PhpStringVariable, PhpOperator };

// Everything that must survive from one line to the next. A field added here is lost at the line's
// end unless it is also listed in kFields or kFlags.
struct State {
    unsigned mode = Text;
    // The tag being read: an unknown name, <script>, a value due after '=', that value naming
    // the script's language, that language, a src attribute (the script is elsewhere).
    bool unknownTag = false;
    bool scriptTag = false;
    bool expectValue = false;
    bool languageValue = false;
    unsigned tagLanguage = JavaScript;
    bool externalScript = false;
    // The script or server block being read.
    unsigned language = JavaScript;
    bool asp = false;
    unsigned sub = Plain;
    // What a server block interrupted, taken up again at its close.
    unsigned returnMode = Text;
    // Holds a script's sub-state or an SGML one, whichever the interrupted mode was using, hence
    // the same four bits as sub.
    unsigned returnSub = Plain;
    unsigned returnLanguage = JavaScript;
    // The language of ASP blocks, and the one an <%@ %> directive chose (+1), in force from the
    // next line: a state found after plain text then holds whatever the line before left.
    unsigned aspLanguage = JavaScript;
    // 0 means no directive has chosen yet; otherwise 1 to 3 for JavaScript, VBScript and Python.
    // PHP would be 4 and not fit the two bits, and server() never stores it.
    unsigned aspChosen = 0;
};

// One number of the state and how many bits it takes in the packed line state.
struct Field {
    unsigned State::*member;
    int width;
};
// The order here is the bit layout, lowest bits first, and encode and decode both walk it. The
// widths add up to 25 bits and the six flags bring that to 31, so the packed value just fits a
// non-negative int.
constexpr Field kFields[] = {
    {&State::mode, 4}, {&State::tagLanguage, 2}, {&State::language, 2}, {&State::sub, 4},
    {&State::returnMode, 3}, {&State::returnSub, 4}, {&State::returnLanguage, 2}, {&State::aspLanguage, 2},
    {&State::aspChosen, 2},
};
constexpr bool State::*kFlags[] = {&State::unknownTag, &State::scriptTag, &State::expectValue,
                                   &State::languageValue, &State::externalScript, &State::asp};

// Packs a state into the int the editor keeps for a line. A line ending in plain code after
// "<?php" opened from page text gives mode 8 plus language 3 shifted by 6, which is 8 + 192 = 200.
int encode(const State& s)
{
    unsigned v = 0;
    int shift = 0;
    for (const Field& f : kFields) {
        // The mask keeps a value too wide for its field from spilling into the next one, at the
        // price of cutting it short.
        v |= (s.*f.member & ((1u << f.width) - 1)) << shift;
        shift += f.width;
    }
    for (bool State::*flag : kFlags)
        v |= unsigned(s.*flag) << shift++;
    return int(v);
}

// The reverse of encode; it must take the same tables in the same order. 0 gives a default State.
State decode(int value)
{
    const auto v = unsigned(value);
    State s;
    int shift = 0;
    for (const Field& f : kFields) {
        s.*f.member = (v >> shift) & ((1u << f.width) - 1);
        shift += f.width;
    }
    for (bool State::*flag : kFlags)
        s.*flag = (v >> shift++) & 1u;
    return s;
}

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAlnum(char c) { return isLetter(c) || isDigit(c); }
// Bytes of tag and attribute names and of unquoted values.
bool isNameByte(char c) { return isAlnum(c) || (c && std::strchr(".-_:!#", c)) || uchar(c) >= 0x80; }
// The test of c comes first because strchr also finds the terminating NUL, so a zero byte in the
// page would otherwise count as a match.
bool isEntityByte(char c) { return isAlnum(c) || (c && std::strchr("#.-_:", c)); }
bool isOperator(char c) { return c && std::strchr("%^&*()-+=|{}[]:;<>,/?!.~", c); }
bool isWordStart(char c) { return isLetter(c) || c == '_' || uchar(c) >= 0x80; }
bool isWordByte(char c) { return lexbytes::isWordByte(c); }

// The script language an attribute value or ASP directive names, or `current`.
unsigned namedLanguage(QByteArrayView text, unsigned current)
{
    // Only the first 256 bytes are copied and searched, which bounds the work on a very long
    // value. The tests are for parts of a name, so "text/vbscript" and "VBS" both give VBScript.
    const QByteArray folded = text.first(std::min<qsizetype>(text.size(), 256)).toByteArray().toLower();
    if (folded.contains("vbs"))
        return VBScript;
    if (folded.contains("pyth"))
        return Python;
    if (folded.contains("javas") || folded.contains("jscr"))
        return JavaScript;
    if (folded.contains("php"))
        return Php;
    // A value that names none of the languages changes nothing, so a string read in several pieces
    // keeps what an earlier piece chose.
    return current;
}

// One line coloured from a point, token by token.
struct Pass {
    const Words& words;
    bool xml;
    // The line's bytes, its end included: n counts the CR and LF, textEnd does not.
    const char* s;
    int n;
    int textEnd;             // where the line's end begins
    StyleSink& out;
    State st;
    // The next byte to colour; everything before it has been given to out.
    int i;
    char lastSignificant = 0;  // JavaScript: what a '/' follows decides whether it opens a pattern
    int pythonName = 0;        // Python: 1 after "class", 2 after "def"

    // Reads ahead without a bounds check at the caller. Past the line it gives NUL, and between
    // textEnd and n it gives the CR or LF.
    char at(int k) const { return k < n ? s[k] : '\0'; }
    QByteArrayView view(int from, int to) const { return QByteArrayView(s + from, to - from); }
    bool startsWith(int k, QByteArrayView token) const
    {
        return k + token.size() <= textEnd && view(k, k + int(token.size())) == token;
    }
    // The token must be given in lower case, as only the page's bytes are folded.
    bool startsWithFolded(int k, QByteArrayView token) const
    {
        if (k + token.size() > textEnd)
            return false;
        for (qsizetype m = 0; m < token.size(); ++m)
            if (fold(s[k + m]) != token[m])
                return false;
        return true;
    }
    int find(int from, QByteArrayView token) const
    {
        // The search stops at textEnd, so a close such as "-->" is found only when it stands whole
        // on this line.
        const qsizetype k = view(from, textEnd).indexOf(token);
        return k < 0 ? -1 : from + int(k);
    }
    void paintTo(int to, int style)
    {
        // The one place that hands out styles and moves i. Readers therefore colour without gaps
        // or overlaps, and an empty run adds nothing.
        if (to > i)
            out.add(to - i, static_cast<unsigned char>(style));
        i = to;
    }
    // A name or word in lower case for a look-up; none is longer than this.
    QByteArray lowerName(int from, int to) const
    {
        // A longer name becomes a newline, which cannot be equal to "script", "php" or another
        // name compared with here, and the long name is never copied.
        return to - from <= 64 ? view(from, to).toByteArray().toLower() : QByteArray("\n");
    }
    int runWhile(int from, bool (*test)(char)) const
    {
        while (from < textEnd && test(s[from]))
            ++from;
        return from;
    }

    // Colours one token. A reader may return without moving i only if it changed the state so that
    // the next step does move; otherwise the loop in styleLine would not end.
    void step()
    {
        if (i >= textEnd) {
            // Line-end bytes are coloured one at a time, so a pass may stop between a CR and its
            // LF.
            paintTo(i + 1, lineEndStyle());
            return;
        }
        switch (st.mode) {
        case InsideTag: tag(); break;
        case TagDouble: tagString('"', DoubleString); break;
        case TagSingle: tagString('\'', SingleString); break;
        case InComment: spanTo("-->", Comment); break;
        case InCData: spanTo("]]>", CData); break;
        case Sgml: sgml(); break;
        case Script: script(); break;
        case Server: server(); break;
        default: text(); break;
        }
    }

    // The CR and LF take the style of whatever is still open, so a string or comment that runs
    // over lines shows no break at the line's end.
    unsigned char lineEndStyle() const
    {
        switch (st.mode) {
        case InsideTag: return st.unknownTag ? UnknownTag : InTag;
        case TagDouble: return DoubleString;
        case TagSingle: return SingleString;
        case InComment: return Comment;
        case InCData: return CData;
        case Sgml:
            // The block bit is masked off to find what is open, then looked at again in the
            // default case to tell a block's plain text from the declaration's own.
            switch (st.sub & ~SgmlInBlock) {
            case SgmlDouble: return SgmlDoubleString;
            case SgmlSingle: return SgmlSingleString;
            case SgmlInComment: return SgmlComment;
            case SgmlBad: return SgmlError;
            default: return (st.sub & SgmlInBlock) ? SgmlBlock : SgmlDefault;
            }
        case Script:
        case Server: return codeStyleAtLineEnd();
        default: return Default;
        }
    }

    // ---- page text -------------------------------------------------------------------------

    void text()
    {
        // The order of the tests matters: "<!--" and "<![CDATA[" also begin with "<!", which would
        // otherwise make them declarations, and a '<' is a tag only once openServerBlock has
        // turned it down.
        if (s[i] == '&') {
            entity();
        } else if (s[i] != '<') {
            int j = i;
            while (j < textEnd && s[j] != '<' && s[j] != '&')
                ++j;
            paintTo(j, Default);
        } else if (startsWith(i, "<!--")) {
            paintTo(i + 4, Comment);
            st.mode = InComment;
        } else if (startsWith(i, "<![CDATA[")) {
            paintTo(i + 9, CData);
            st.mode = InCData;
        } else if (at(i + 1) == '!') {
            paintTo(i + 2, SgmlDefault);
            st.mode = Sgml;
            st.sub = SgmlExpectCommand;
        } else if (!openServerBlock()) {
            openTag();
        }
    }

    // A reference ends at ';'; without one its name is marked as unknown, and what follows is
    // read as itself (a '<' after it still opens a tag or comment).
    void entity()
    {
        // In "&amp;" the run stops at ';' and all five bytes are an entity. In "a & b" the run is
        // empty and the '&' alone is marked.
        const int end = runWhile(i + 1, isEntityByte);
        if (at(end) == ';')
            paintTo(end + 1, Entity);
        else
            paintTo(end, UnknownTag);
    }

    // ---- tags --------------------------------------------------------------------------------

    void openTag()
    {
        int k = i + 1;
        const bool closing = at(k) == '/';
        if (closing)
            ++k;
        const int end = runWhile(k, isNameByte);
        const QByteArray name = lowerName(k, end);
        // In XML every name is known, since a document makes up its own; HTML names are looked up
        // in lower case.
        const bool known = xml || words.markup.contains(name);
        paintTo(end, known ? Tag : UnknownTag);
        // A closing "</script>" must not count as a script tag, or its '>' would start another
        // script.
        enterTag(known, !closing && name == "script");
    }

    void enterTag(bool known, bool script)
    {
        st.mode = InsideTag;
        st.unknownTag = !known;
        st.scriptTag = script;
    }

    // Decides what follows a tag's '>': script code in the language its attributes chose, or page
    // text when the tag is no script or has a src attribute. All the tag's fields go back to their
    // defaults, so nothing leaks into the next tag or into the packed state of later lines.
    void closeTag()
    {
        const bool script = st.scriptTag && !st.externalScript;
        const unsigned language = st.tagLanguage;
        st.unknownTag = st.scriptTag = st.expectValue = st.languageValue = st.externalScript = false;
        st.tagLanguage = JavaScript;
        if (script) {
            st.mode = Script;
            st.language = language;
            st.sub = Plain;
            lastSignificant = 0;
            pythonName = 0;
        } else {
            st.mode = Text;
        }
    }

    bool opensServerBlock(int k) const { return s[k] == '<' && (at(k + 1) == '?' || at(k + 1) == '%'); }
    // A comment or declaration ends the tag or value it stands in, as the engine read it: a
    // stray quote then colours up to there only.
    bool endsTag(int k) const { return s[k] == '<' && at(k + 1) == '!'; }
    void leaveTagForDeclaration()
    {
        // Clearing scriptTag first makes closeTag go to page text, even from an unfinished script
        // tag; text() then reads the "<!" at i at once.
        st.scriptTag = false;
        closeTag();
        text();
    }

    void tag()
    {
        const char c = s[i];
        // An unknown tag is coloured as one run, with its attributes and quotes unread, up to '>',
        // a server block or a declaration.
        if (st.unknownTag) {
            int j = i;
            while (j < textEnd && s[j] != '>' && !opensServerBlock(j) && !endsTag(j))
                ++j;
            if (j > i) {
                paintTo(j, UnknownTag);
            } else if (endsTag(i)) {
                leaveTagForDeclaration();
            } else if (c == '>') {
                paintTo(i + 1, UnknownTag);
                closeTag();
            } else {
                openServerBlock();
            }
            return;
        }
        if (c == '>') {
            paintTo(i + 1, Tag);
            closeTag();
        } else if ((c == '/' || c == '?') && at(i + 1) == '>') {
            paintTo(i + 2, c == '/' ? TagEnd : XmlEnd);
            // A tag closed with "/>" has no content, so a script tag ended this way starts no
            // script code.
            st.scriptTag = false;
            closeTag();
        } else if (opensServerBlock(i)) {
            openServerBlock();
        } else if (endsTag(i)) {
            leaveTagForDeclaration();
        } else if (c == '"' || c == '\'') {
            paintTo(i + 1, c == '"' ? DoubleString : SingleString);
            st.mode = c == '"' ? TagDouble : TagSingle;
        } else if (c == '=') {
            paintTo(i + 1, InTag);
            // Stays set over blanks and line ends until a value has been read, so the value may
            // stand on a later line.
            st.expectValue = true;
        } else if (isNameByte(c)) {
            const int end = runWhile(i, isNameByte);
            if (st.expectValue) {
                // In <script language=vbscript> the attribute name set languageValue, so
                // "vbscript" makes tagLanguage VBScript here, and closeTag passes it on to the
                // script at '>'.
                chooseScriptLanguage(view(i, end));
                // The first byte alone decides: "10px" and "#fff" are coloured as numbers, "left"
                // as a value.
                paintTo(end, isDigit(c) || c == '.' || c == '-' || c == '#' ? Number : Value);
                st.expectValue = st.languageValue = false;
                return;
            }
            const QByteArray name = lowerName(i, end);
            paintTo(end, xml || words.markup.contains(name) ? Attribute : UnknownAttribute);
            st.languageValue = name == "language" || name == "type";
            // A partial match, so any attribute whose name contains "src" makes the script
            // external, and what follows its '>' is read as page text.
            if (name.contains("src"))
                st.externalScript = true;
        } else {
            // Starting at i + 1 takes at least one byte, so a lone '/' or '<' that no branch above
            // wanted still moves the pass on.
            int j = i + 1;
            while (j < textEnd && !isNameByte(s[j]) && !(s[j] && std::strchr("<>/?\"'=", s[j])))
                ++j;
            paintTo(j, InTag);
        }
    }

    void chooseScriptLanguage(QByteArrayView value)
    {
        if (st.languageValue)
            st.tagLanguage = namedLanguage(value, st.tagLanguage);
    }

    void tagString(char quote, int style)
    {
        // Stops before a server block so that the block is coloured as code. enterServer saves the
        // quote's mode, so in href="<%=x%>/a" the rest after "%>" is read as the same string.
        int j = i;
        while (j < textEnd && s[j] != quote && !opensServerBlock(j) && !endsTag(j))
            ++j;
        if (j > i) {
            chooseScriptLanguage(view(i, j));
            paintTo(j, style);
        } else if (endsTag(i)) {
            leaveTagForDeclaration();
        } else if (s[i] == quote) {
            // Only reached with the quote at i: the text before it was coloured by an earlier
            // step, which also had the chance to choose the script language.
            paintTo(i + 1, style);
            st.mode = InsideTag;
            st.expectValue = st.languageValue = false;
        } else {
            openServerBlock();
        }
    }

    // Comments and CDATA sections: up to their close, which takes the page back to text.
    void spanTo(QByteArrayView close, int style)
    {
        const int k = find(i, close);
        // Without a close on this line the mode is left alone, and the next line goes on from
        // here.
        if (k < 0) {
            paintTo(textEnd, style);
            return;
        }
        paintTo(k + int(close.size()), style);
        st.mode = Text;
    }

    // ---- SGML declarations (<!DOCTYPE ...>) --------------------------------------------------

    void sgml()
    {
        // The block bit is taken off and put back with each change of sub-state; forgetting it
        // would drop the reader out of the [ ] block.
        const unsigned block = st.sub & SgmlInBlock;
        const unsigned sub = st.sub & ~SgmlInBlock;
        const char c = s[i];
        switch (sub) {
        case SgmlExpectCommand: {
            const int end = runWhile(i, isLetter);
            if (end == i) {
                // No command name here. Nothing is coloured, but the new sub-state makes the next
                // step read the same byte as plain declaration text.
                st.sub = block | SgmlPlain;
                return;
            }
            // The word is looked up as written, without folding, unlike tag names. With DOCTYPE in
            // the list, "<!DOCTYPE html>" gives a command, then "html" as its parameter, and the
            // '>' goes back to page text.
            const bool known = words.sgml.contains(view(i, end));
            paintTo(end, known ? SgmlCommand : SgmlError);
            st.sub = block | (known ? SgmlExpectParameter : SgmlBad);
            return;
        }
        case SgmlDouble:
        case SgmlSingle:
        case SgmlInComment: {
            const QByteArrayView close = sub == SgmlDouble ? "\"" : sub == SgmlSingle ? "'" : "--";
            const int style = sub == SgmlDouble ? SgmlDoubleString : sub == SgmlSingle ? SgmlSingleString : SgmlComment;
            const int k = find(i, close);
            if (k < 0) {
                paintTo(textEnd, style);
            } else {
                paintTo(k + int(close.size()), style);
                st.sub = block | SgmlPlain;
            }
            return;
        }
        case SgmlBad: {
            int j = i;
            while (j < textEnd && s[j] != '>')
                ++j;
            if (j > i)
                paintTo(j, SgmlError);
            else
                st.sub = block | SgmlPlain;
            return;
        }
        default:
            break;
        }
        const int plain = block ? SgmlBlock : SgmlDefault;
        if (c == '>') {
            paintTo(i + 1, SgmlDefault);
            // Inside a block the '>' ends only the inner declaration; the outer one goes on until
            // ']' has closed the block and a further '>' follows.
            if (block) {
                st.sub = block | SgmlPlain;
            } else {
                st.mode = Text;
                st.sub = Plain;
            }
        } else if (c == '"' || c == '\'') {
            paintTo(i + 1, c == '"' ? SgmlDoubleString : SgmlSingleString);
            st.sub = block | (c == '"' ? SgmlDouble : SgmlSingle);
        } else if (c == '-' && at(i + 1) == '-') {
            paintTo(i + 2, SgmlComment);
            st.sub = block | SgmlInComment;
        } else if (c == '[' || (c == ']' && block)) {
            paintTo(i + 1, SgmlBlock);
            st.sub = c == '[' ? SgmlInBlock : SgmlPlain;
        } else if (c == '<' && at(i + 1) == '!' && block) {
            paintTo(i + 2, SgmlDefault);
            st.sub = block | SgmlExpectCommand;
        } else if ((c == '#' || c == '%') && isLetter(at(i + 1))) {
            // #REQUIRED and the like, and parameter entities (%name;).
            const int end = runWhile(i + 1, c == '#' ? isLetter : isEntityByte);
            paintTo(c == '%' && at(end) == ';' ? end + 1 : end, c == '#' ? SgmlSpecial : SgmlEntity);
        } else if (sub == SgmlExpectParameter && isAlnum(c)) {
            paintTo(runWhile(i, isNameByte), SgmlParameter);
            st.sub = block | SgmlPlain;
        } else {
            int j = i + 1;
            // While a parameter is due the run also stops at a letter or digit, so the blank after
            // the command does not swallow the parameter.
            while (j < textEnd && !(s[j] && std::strchr(">\"'-[]<#%", s[j])) && !(sub == SgmlExpectParameter && isAlnum(s[j])))
                ++j;
            paintTo(j, plain);
        }
    }

    // ---- scripts and server blocks -----------------------------------------------------------

    // "<?", "<?php", "<?xml ...", "<%", "<%=", "<%@", "<%--".
    bool openServerBlock()
    {
        // PHP is recognised in XML pages too. Any other "<?" is a processing instruction there,
        // while in HTML only names starting with "xml" are, and the rest, such as "<?=", open PHP.
        if (at(i + 1) == '?') {
            const int nameEnd = runWhile(i + 2, isLetter);
            const QByteArray name = lowerName(i + 2, nameEnd);
            const bool php = name == "php";
            if (!php && (xml || name.startsWith("xml"))) {
                // A processing instruction reads as a tag.
                paintTo(i + 2, XmlStart);
                // paintTo has just moved i past "<?", so this run starts at the instruction's
                // name.
                paintTo(runWhile(i, isNameByte), Tag);
                enterTag(true, false);
                return true;
            }
            paintTo(i + (php ? 5 : 2), PhpDelimiter);
            enterServer(Php, false, Plain);
            return true;
        }
        if (at(i + 1) != '%')
            return false;
        if (startsWith(i, "<%--")) {
            paintTo(i + 4, AspDelimiter);
            enterServer(st.aspLanguage, true, XCodeComment);
        } else if (at(i + 2) == '@') {
            paintTo(i + 3, AspDelimiter);
            enterServer(st.aspLanguage, true, Directive);
        } else {
            paintTo(i + (at(i + 2) == '=' ? 3 : 2), AspDelimiter);
            enterServer(st.aspLanguage, true, Plain);
        }
        return true;
    }

    // Saves what the block interrupts and starts clean code. There is room for one level only,
    // which is enough because server() never opens another block.
    void enterServer(unsigned language, bool asp, unsigned sub)
    {
        st.returnMode = st.mode;
        st.returnSub = st.sub;
        st.returnLanguage = st.language;
        st.mode = Server;
        st.language = language;
        st.asp = asp;
        st.sub = sub;
        // The first '/' in the block may open a pattern, whatever the script around it ended with.
        lastSignificant = 0;
        pythonName = 0;
    }

    void leaveServer()
    {
        st.mode = st.returnMode;
        st.sub = st.returnSub;
        st.language = st.returnLanguage;
        st.asp = false;
        // The saved fields go back to their defaults so that leftovers do not make the packed
        // state of later plain text differ.
        st.returnMode = Text;
        st.returnSub = Plain;
        st.returnLanguage = JavaScript;
    }

    QByteArrayView closeToken() const { return st.language == Php && !st.asp ? "?>" : "%>"; }

    void script()
    {
        if (st.sub == Plain) {
            // Tested only in plain code: inside a block comment that runs over lines "</script" is
            // part of the comment. The language is reset first, because openTag leaves it as it
            // is.
            if (startsWith(i, "</") && startsWithFolded(i + 2, "script")) {
                st.language = JavaScript;
                openTag();
                return;
            }
            if (opensServerBlock(i) && openServerBlock())
                return;
        }
        code();
    }

    void server()
    {
        if (st.sub == XCodeComment) {
            const int k = find(i, "--%>");
            if (k < 0) {
                paintTo(textEnd, AspComment);
                return;
            }
            // In "--%>" the dashes still belong to the comment and the last two bytes are the
            // delimiter.
            paintTo(k + 2, AspComment);
            paintTo(k + 4, AspDelimiter);
            leaveServer();
            return;
        }
        if (st.sub == Directive) {
            const int k = find(i, "%>");
            const int end = k < 0 ? textEnd : k;
            // PHP stands for "nothing chosen" here: a directive that names no language, or names
            // PHP, leaves the ASP language as it was.
            const unsigned chosen = namedLanguage(view(i, end), Php);
            if (chosen != Php)
                st.aspChosen = chosen + 1;
            paintTo(end, AspDirective);
            if (k >= 0) {
                paintTo(k + 2, AspDelimiter);
                leaveServer();
            }
            return;
        }
        // The close counts only in plain code, so "?>" inside a PHP string or block comment does
        // not end the block. Line comments stop before it themselves, in lineCommentEnd.
        if (st.sub == Plain && startsWith(i, closeToken())) {
            paintTo(i + 2, st.asp ? AspDelimiter : PhpDelimiter);
            leaveServer();
            return;
        }
        code();
    }

    // The first style of the current language's run; JavaScript, VBScript and Python have separate
    // runs for page scripts and ASP blocks.
    int base() const
    {
        switch (st.language) {
        case VBScript: return st.asp ? AspVBScriptBase : VBScriptBase;
        case Python: return st.asp ? AspPythonBase : PythonBase;
        case Php: return PhpBase;
        default: return st.asp ? AspJavaScriptBase : JavaScriptBase;
        }
    }

    unsigned char codeStyleAtLineEnd() const
    {
        // Block comments occur in JavaScript and PHP, quoted sub-states in PHP only and triple
        // quotes in Python only, so each case can add its own language's offset without a test.
        const int b = base();
        switch (st.sub) {
        case Directive: return AspDirective;
        case XCodeComment: return AspComment;
        case BlockComment: return st.language == Php ? b + PhpComment : b + JsComment;
        case DocComment: return b + JsDocComment;
        case DoubleQuoted: return b + PhpDouble;
        case SingleQuoted: return b + PhpSingle;
        case TripleSingle: return b + PyTriple;
        case TripleDouble: return b + PyTripleDouble;
        default: return st.language == Php ? b + PhpDefault : b + 1;
        }
    }

    // A line comment runs to the line's end, or to the end of its script or server block.
    int lineCommentEnd(int from) const
    {
        // In "// done ?>" inside PHP the comment stops before "?>", which server() then reads as
        // the close. In a script the same holds for "</script".
        for (int j = from; j < textEnd; ++j) {
            if (st.mode == Server ? startsWith(j, closeToken())
                                  : startsWith(j, "</") && startsWithFolded(j + 2, "script"))
                return j;
        }
        return textEnd;
    }

    // The end of a quoted run from its opening quote at i; *closed tells whether the quote closed
    // on this line. A backslash escapes the next byte, or a doubled quote stands for one.
    int quotedEnd(char quote, bool backslash, bool* closed) const
    {
        for (int j = i + 1; j < textEnd; ++j) {
            if (backslash && s[j] == '\\') {
                // An escape as the line's last byte takes j past textEnd; the loop then ends and
                // the string counts as unclosed.
                ++j;
            } else if (s[j] == quote) {
                // In "a""b" the two middle quotes are skipped as a pair, so all six bytes are one
                // string.
                if (!backslash && at(j + 1) == quote) {
                    ++j;
                    continue;
                }
                *closed = true;
                return j + 1;
            }
        }
        *closed = false;
        return textEnd;
    }

    int numberEnd() const
    {
        int j = i + 1;
        // A sign belongs to the number only straight after an 'e': "1e+5" is one number, while
        // "1+2" stops before the '+'.
        while (j < textEnd && (isAlnum(s[j]) || s[j] == '.' || s[j] == '_'
                               || ((s[j] == '+' || s[j] == '-') && (s[j - 1] == 'e' || s[j - 1] == 'E'))))
            ++j;
        return j;
    }

    // The end of a run over lines (a block comment, a string) that the line may close.
    void continueSpan(QByteArrayView close, int style)
    {
        const int k = find(i, close);
        if (k < 0) {
            paintTo(textEnd, style);
        } else {
            paintTo(k + int(close.size()), style);
            st.sub = Plain;
        }
    }

    void code()
    {
        switch (st.language) {
        case VBScript: vbScript(); break;
        case Python: python(); break;
        case Php: php(); break;
        default: javaScript(); break;
        }
    }

    // Reads one JavaScript token. Each token except a comment or blank leaves in lastSignificant
    // what a later '/' needs: 'a' after a word, string or pattern, '0' after a number, or the
    // operator itself.
    void javaScript()
    {
        const int b = base();
        const char c = s[i];
        if (st.sub == BlockComment || st.sub == DocComment) {
            continueSpan("*/", b + (st.sub == DocComment ? JsDocComment : JsComment));
            return;
        }
        if (c == '/' && at(i + 1) == '*') {
            st.sub = at(i + 2) == '*' && at(i + 3) != '/' ? DocComment : BlockComment;
            paintTo(i + 2, b + (st.sub == DocComment ? JsDocComment : JsComment));
        } else if ((c == '/' && at(i + 1) == '/') || startsWith(i, "<!--") || startsWith(i, "-->")) {
            paintTo(lineCommentEnd(i + 2), b + JsLineComment);
        } else if (c == '"' || c == '\'') {
            bool closed = false;
            const int end = quotedEnd(c, true, &closed);
            paintTo(end, b + (!closed ? JsUnclosed : c == '"' ? JsDouble : JsSingle));
            lastSignificant = 'a';
        } else if (c == '/' && (!lastSignificant || std::strchr("([{=,:;!%^&*|?~", lastSignificant))) {
            paintTo(regexEnd(), b + JsRegex);
            lastSignificant = 'a';
        } else if (isDigit(c) || (c == '.' && isDigit(at(i + 1)))) {
            paintTo(numberEnd(), b + JsNumber);
            lastSignificant = '0';
        } else if (isWordStart(c) || c == '$') {
            int end = i + 1;
            while (end < textEnd && (isWordByte(s[end]) || s[end] == '$'))
                ++end;
            paintTo(end, b + (words.javaScript.contains(view(i, end)) ? JsKeyword : JsWord));
            lastSignificant = 'a';
        } else if (isOperator(c)) {
            paintTo(i + 1, b + JsSymbol);
            lastSignificant = c;
        } else {
            if (c != ' ' && c != '\t')
                lastSignificant = c;
            paintTo(i + 1, b + JsDefault);
        }
    }

    int regexEnd() const
    {
        // A '/' inside [ ] does not end the pattern: "/[/]/g" runs to its third '/' and takes the
        // flag after it, six bytes in all.
        bool inClass = false;
        for (int j = i + 1; j < textEnd; ++j) {
            if (s[j] == '\\')
                ++j;
            else if (s[j] == '[')
                inClass = true;
            else if (s[j] == ']')
                inClass = false;
            else if (s[j] == '/' && !inClass)
                return runWhile(j + 1, isLetter);
        }
        return textEnd;
    }

    void vbScript()
    {
        const int b = base();
        const char c = s[i];
        if (c == '\'') {
            paintTo(lineCommentEnd(i + 1), b + VbComment);
        } else if (c == '"') {
            bool closed = false;
            const int end = quotedEnd('"', false, &closed);
            // A VBScript string ends with its line: if unclosed it gets a style of its own and
            // leaves no state behind.
            paintTo(end, b + (closed ? VbString : VbUnclosed));
        } else if (isDigit(c) || (c == '&' && fold(at(i + 1)) == 'h')) {
            // For "&H1F" the '&' only starts the number; numberEnd takes the letters and digits
            // after it.
            paintTo(numberEnd(), b + VbNumber);
        } else if (isWordStart(c)) {
            const int end = runWhile(i, isWordByte);
            const QByteArray word = lowerName(i, end);
            // "rem" is a comment word rather than a keyword, so it is tested before the word list,
            // and the comment ends where a quote comment would.
            if (word == "rem")
                paintTo(lineCommentEnd(end), b + VbComment);
            else
                paintTo(end, b + (words.vbScript.contains(word) ? VbKeyword : VbIdentifier));
        } else {
            paintTo(i + 1, b + VbDefault);
        }
    }

    void python()
    {
        const int b = base();
        const char c = s[i];
        if (st.sub == TripleSingle || st.sub == TripleDouble) {
            continueSpan(st.sub == TripleSingle ? "'''" : "\"\"\"", b + (st.sub == TripleSingle ? PyTriple : PyTripleDouble));
            return;
        }
        if (c == '#') {
            // Must come before the quote tests, and the triple quotes before the single ones:
            // otherwise """ would read as an empty string followed by an open one.
            paintTo(lineCommentEnd(i + 1), b + PyComment);
        } else if (startsWith(i, "'''") || startsWith(i, "\"\"\"")) {
            st.sub = c == '\'' ? TripleSingle : TripleDouble;
            paintTo(i + 3, b + (c == '\'' ? PyTriple : PyTripleDouble));
        } else if (c == '"' || c == '\'') {
            bool closed = false;
            paintTo(quotedEnd(c, true, &closed), b + (c == '"' ? PyDouble : PySingle));
        } else if (isDigit(c)) {
            paintTo(numberEnd(), b + PyNumber);
        } else if (isWordStart(c)) {
            const int end = runWhile(i, isWordByte);
            const QByteArrayView word = view(i, end);
            if (words.python.contains(word)) {
                paintTo(end, b + PyKeyword);
                // In "class Foo" this leaves 1, the blank keeps it, and "Foo" gets the class name
                // style. The value lives in the Pass, so a name on the next line is a plain
                // identifier.
                pythonName = word == "class" ? 1 : word == "def" ? 2 : 0;
            } else {
                paintTo(end, b + (pythonName == 1 ? PyClassName : pythonName == 2 ? PyDefName : PyIdentifier));
                pythonName = 0;
            }
        } else if (isOperator(c)) {
            paintTo(i + 1, b + PyOperator);
        } else {
            paintTo(i + 1, b + PyDefault);
        }
    }

    void php()
    {
        const int b = PhpBase;
        const char c = s[i];
        if (st.sub == BlockComment) {
            continueSpan("*/", b + PhpComment);
            return;
        }
        if (st.sub == DoubleQuoted || st.sub == SingleQuoted) {
            phpString();
            return;
        }
        if (c == '/' && at(i + 1) == '*') {
            st.sub = BlockComment;
            paintTo(i + 2, b + PhpComment);
        } else if ((c == '/' && at(i + 1) == '/') || c == '#') {
            paintTo(lineCommentEnd(i + 1), b + PhpLineComment);
        } else if (c == '"' || c == '\'') {
            // Only the opening quote is coloured now; the sub-state sends the next step, on this
            // line or a later one, to phpString.
            st.sub = c == '"' ? DoubleQuoted : SingleQuoted;
            paintTo(i + 1, b + (c == '"' ? PhpDouble : PhpSingle));
        } else if (c == '$' && isWordStart(at(i + 1))) {
            paintTo(runWhile(i + 1, isWordByte), b + PhpVariable);
        } else if (isDigit(c)) {
            paintTo(numberEnd(), b + PhpNumber);
        } else if (isWordStart(c)) {
            const int end = runWhile(i, isWordByte);
            // The look-up ignores case, but a word that is no keyword gets the default style
            // rather than one for identifiers.
            paintTo(end, b + (words.php.contains(lowerName(i, end)) ? PhpKeyword : PhpDefault));
        } else if (isOperator(c)) {
            paintTo(i + 1, b + PhpOperator);
        } else {
            paintTo(i + 1, b + PhpDefault);
        }
    }

    // PHP strings run over lines; a double-quoted one shows the variables inside it.
    void phpString()
    {
        const bool dq = st.sub == DoubleQuoted;
        const int style = PhpBase + int(dq ? PhpDouble : PhpSingle);
        // In "a $b" the first step colours the text up to '$', the next one the variable, and the
        // last the closing quote.
        if (dq && s[i] == '$' && isWordStart(at(i + 1))) {
            paintTo(runWhile(i + 1, isWordByte), PhpBase + int(PhpStringVariable));
            return;
        }
        const char quote = dq ? '"' : '\'';
        int j = i;
        // A backslash takes the next byte with it, so "\$b" shows no variable and an escaped quote
        // does not close the string. This can step past the line's end, hence the min below.
        while (j < textEnd && s[j] != quote && !(dq && s[j] == '$' && j > i && isWordStart(at(j + 1))))
            j += s[j] == '\\' ? 2 : 1;
        j = std::min(j, textEnd);
        if (j < textEnd && s[j] == quote) {
            paintTo(j + 1, style);
            st.sub = Plain;
        } else {
            paintTo(std::max(j, i + 1), style);
        }
    }
};

} // namespace

// Fills the look-up tables from the lexer's six word lists. The array's order ties set 1 to markup
// and set 6 to SGML, so it must follow the numbering list() uses.
Words::Words(const std::function<const char*(int set)>& list)
{
    WordTable* tables[] = {&markup, &javaScript, &vbScript, &python, &php, &sgml};
    for (int set = 1; set <= 6; ++set) {
        const char* words = list(set);
        // A set without a list gives null and leaves its table empty. Blanks of any kind are first
        // reduced to single spaces, so that each word ends up on a line of its own.
        if (words)
            tables[set - 1]->add(QString::fromLatin1(words).simplified().replace(QLatin1Char(' '), QLatin1Char('\n')), 0);
    }
}

// Colours at least the first `to` of a line's n bytes and returns how many were coloured. Tokens
// are not split, so the result can exceed `to`; *state then describes that point, and is the
// line's end state only when the result is n.
int Styler::styleLine(const char* text, int n, int to, int* state, StyleSink& out) const
{
    int textEnd = n;
    // A last line without a line end simply has textEnd equal to n.
    while (textEnd > 0 && isLineEnd(text[textEnd - 1]))
        --textEnd;
    Pass pass{m_words, m_xml, text, n, textEnd, out, decode(*state), 0};
    while (pass.i < n && pass.i < to)
        pass.step();
    // A directive's choice takes effect only once the whole line, its end bytes included, is
    // coloured; a pass that stops earlier keeps it waiting in aspChosen.
    if (pass.i >= n && pass.st.aspChosen) {
        pass.st.aspLanguage = pass.st.aspChosen - 1;
        pass.st.aspChosen = 0;
    }
    *state = encode(pass.st);
    return pass.i;
}

// The state for starting again in plain page text in the middle of a line. Only the ASP language
// is taken from the line before, since the other fields are at their defaults in plain text.
int restartState(int previousLineState)
{
    State text;
    text.aspLanguage = decode(previousLineState).aspLanguage;
    return encode(text);
}
}
