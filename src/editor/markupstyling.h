#pragma once

#include "editor/wordtable.h"

#include <functional>

// The colouring of HTML and XML pages, with the scripts and server blocks inside them, in the
// engine's hypertext style numbers: each style keeps the description, colour class and
// appearance it has always had. The engine's own lexer for these pages ends the program (a
// failed check) on some text a user can type, such as "&amp<!--", and no order of passes or
// start state avoids every case, so pages are coloured here instead.
//
// The state at a line's end is one int (0 at the page's start). A byte in style Default (0) is
// plain page text, after which colouring may start afresh: restartState() gives the state there.
namespace markupstyling {

enum Style : unsigned char {
    Default = 0,
    Tag = 1,
    UnknownTag = 2,
    Attribute = 3,
    UnknownAttribute = 4,
    Number = 5,
    DoubleString = 6,
    SingleString = 7,
    InTag = 8,
    Comment = 9,
    Entity = 10,
    TagEnd = 11,
    XmlStart = 12,
    XmlEnd = 13,
    AspDelimiter = 15,
    AspDirective = 16,
    CData = 17,
    PhpDelimiter = 18,
    Value = 19,
    AspComment = 20,
    SgmlDefault = 21,
    SgmlCommand = 22,
    SgmlParameter = 23,
    SgmlDoubleString = 24,
    SgmlSingleString = 25,
    SgmlError = 26,
    SgmlSpecial = 27,
    SgmlEntity = 28,
    SgmlComment = 29,
    SgmlBlock = 31,
    // First styles of each script language's run of styles, in a page's scripts and in ASP blocks.
    JavaScriptBase = 40,
    AspJavaScriptBase = 55,
    VBScriptBase = 70,
    AspVBScriptBase = 80,
    PythonBase = 90,
    AspPythonBase = 105,
    PhpBase = 118,
};

// The word lists of the engine's hypertext lexer, by its set numbers 1-6: markup names,
// JavaScript, VBScript, Python and PHP keywords, SGML commands (each blank-separated).
struct Words {
    Words(const std::function<const char*(int set)>& list);
    WordTable markup{false};
    WordTable javaScript{true};
    WordTable vbScript{false};
    WordTable python{true};
    WordTable php{false};
    WordTable sgml{true};
};

// Where the colours go, a run at a time, in order.
class StyleSink {
public:
    virtual ~StyleSink() = default;
    virtual void add(int length, unsigned char style) = 0;
};

class Styler {
public:
    // xml: every tag and attribute name is known, and "<?name" other than "<?php" is a
    // processing instruction.
    Styler(const Words& words, bool xml) : m_words(words), m_xml(xml) {}

    // Colours `text`, the n bytes from a point of a line to its end (line end included),
    // starting in *state at a line's start or after plain text, and stops at the first token
    // boundary at or after `to`. Returns how many bytes went to `out`. At the line's end (the
    // result is n) *state is the state for the next line.
    int styleLine(const char* text, int n, int to, int* state, StyleSink& out) const;

private:
    const Words& m_words;
    bool m_xml;
};

// The state just after a byte of plain page text, on a line after one that ended in
// `previousLineState`.
int restartState(int previousLineState);
}
