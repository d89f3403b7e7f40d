#pragma once

#include "editor/compiledlanguage.h"

#include <QByteArray>
#include <QList>

#include <memory>
#include <utility>

// How a server-page language mixes markup and code.
struct MarkupContextOptions {
    // Server blocks as (open, close) tokens, e.g. ("<?php", "?>"), ("<%", "%>").
    QList<std::pair<QByteArray, QByteArray>> serverBlocks;
    // Whether a string in a server block may run on over line ends.
    bool stringsSpanLines = false;
};

// A lexer hook that colours a page as markup and only its server blocks as code.
//
// Page text is Text, with entity references (&name; &#n;) as Tag entity and <!-- --> (and a
// definition's own <!--- ---> style comment) as Comment. A tag opens at "<" followed by a letter,
// "/", "!" or "?"; inside it, TagAttributeWords punctuation is Tag attribute, TagElementWords
// are Tag element, quoted values are String, other listed words keep their class, the rest is
// Tag text. <script> and <style> content is raw text up to its end tag. A server block may open
// anywhere in markup; its delimiters are Tag attribute, its content follows the definition's
// code rules, and at its close the interrupted markup state resumes. A close token ends a line
// comment but not a string or block comment. The whole state lives in the line state.
std::shared_ptr<LexerHook> makeMarkupContextHook(const EditorLanguageDefinition& definition,
                                                 const MarkupContextOptions& options);
