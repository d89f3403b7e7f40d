#pragma once

#include <QString>

#include <span>
#include <string_view>

namespace vm::xmlref {

// A reference text is a flat table of rows. Element rows carry their depth; end tags are
// derived from the depths, so every text is well-formed by construction.
enum class RowKind : unsigned char {
    Element,
    Comment, // "<!--" text "-->" at column 0
    Context, // the bare text at column 0
    Include, // another table spliced in, its depths shifted by `depth`
};

// How an element without child rows is written.
enum class EmptyForm : unsigned char {
    Tag,     // <x a="1"/>
    OneLine, // <x a="1"> </x>
    TwoLine, // start and end tag on consecutive lines
};

struct Attr {
    std::string_view name;
    std::string_view value;
};

struct Row {
    int depth = 0;
    RowKind kind = RowKind::Element;
    std::string_view tag; // the element name, or the line of a comment or context row
    Attr attrs[4] = {};
    EmptyForm form = EmptyForm::Tag;
    std::span<const Row> include = {};
};

using RowTable = std::span<const Row>;

constexpr Row el(int depth, std::string_view tag, Attr a = {}, Attr b = {}, Attr c = {}, Attr d = {})
{
    return Row{depth, RowKind::Element, tag, {a, b, c, d}, EmptyForm::Tag, {}};
}

// An element whose content was only an annotation: "<x ...> </x>" on one line.
constexpr Row oneLine(int depth, std::string_view tag, Attr a = {}, Attr b = {}, Attr c = {}, Attr d = {})
{
    return Row{depth, RowKind::Element, tag, {a, b, c, d}, EmptyForm::OneLine, {}};
}

// The same, with start and end tag on two lines.
constexpr Row twoLine(int depth, std::string_view tag, Attr a = {}, Attr b = {}, Attr c = {}, Attr d = {})
{
    return Row{depth, RowKind::Element, tag, {a, b, c, d}, EmptyForm::TwoLine, {}};
}

constexpr Row comment(std::string_view text)
{
    return Row{0, RowKind::Comment, text, {}, EmptyForm::Tag, {}};
}

constexpr Row context(std::string_view text)
{
    return Row{0, RowKind::Context, text, {}, EmptyForm::Tag, {}};
}

constexpr Row include(int depthOffset, RowTable rows)
{
    return Row{depthOffset, RowKind::Include, {}, {}, EmptyForm::Tag, rows};
}

// Five no-break spaces per level, CR LF after every line, the last one too. Nothing is
// escaped: the tables hold fixed, checked data.
QString renderReferenceText(RowTable rows);

} // namespace vm::xmlref
