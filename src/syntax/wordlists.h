#pragma once

#include <QString>

#include <span>

// Most word lists end with a line feed after their last entry; a few end bare.
enum class ListEnd { LineFeed, Bare };

// Joins the entries with line feeds, exactly as given: empty entries, repeats and trailing
// blanks are kept.
QString joinWordList(std::span<const char* const> entries, ListEnd end = ListEnd::LineFeed);

// A property that is set to the empty text, as distinct from one left unset (a null QString).
QString emptyProperty();

// The shared markup words (tags, attributes, entities, server-control tags): PHP, ASP and
// JSP colour them as tag elements, WML puts its own upper-case words before them.
QString MarkupNameList();

// The PHP function names coloured as PHP keywords.
QString phpFunctionNameList();

// The CFML function names (keywords) and the CFML tag and attribute names (tag elements).
QString cfmlFunctionNameList();
QString cfmlTagNameList();
