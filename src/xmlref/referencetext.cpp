/*
 * Turns a table of rows into the display text of a definition. Included tables are spliced in
 * first, so the main loop sees one plain sequence of rows with final depths. The loop keeps a
 * stack of elements whose end tags are still due and writes those tags when a row of the same or a
 * smaller depth arrives. All working state is local to one call; the placed rows point into the
 * caller's tables, which must last until it returns.
 */
#include "xmlref/referencetext.h"

#include <vector>

namespace vm::xmlref {

namespace {

struct PlacedRow {
    const Row* row;
    int depth;
};

// Offsets add up through nested includes: a depth of 1 in a table included at 2 lands at 3.
void flatten(RowTable rows, int offset, std::vector<PlacedRow>& out)
{
    for (const Row& row : rows) {
        if (row.kind == RowKind::Include)
            flatten(row.include, offset + row.depth, out);
        else
            out.push_back({&row, row.kind == RowKind::Element ? row.depth + offset : 0});
    }
}

constexpr QChar kIndent(0x00A0);
constexpr int kIndentWidth = 5;

void appendUtf8(QString& out, std::string_view text)
{
    out += QString::fromUtf8(text.data(), qsizetype(text.size()));
}

void indent(QString& out, int depth)
{
    out += QString(depth * kIndentWidth, kIndent);
}

void startTag(QString& out, const Row& row)
{
    out += QLatin1Char('<');
    appendUtf8(out, row.tag);
    for (const Attr& attr : row.attrs) {
        if (attr.name.empty())
            break;
        out += QLatin1Char(' ');
        appendUtf8(out, attr.name);
        out += QLatin1String("=\"");
        appendUtf8(out, attr.value);
        out += QLatin1Char('"');
    }
}

void endTag(QString& out, std::string_view tag)
{
    out += QLatin1String("</");
    appendUtf8(out, tag);
    out += QLatin1Char('>');
}

const QLatin1String kLineEnd("\r\n");

} // namespace

QString renderReferenceText(RowTable rows)
{
    std::vector<PlacedRow> placed;
    flatten(rows, 0, placed);

    QString out;
    out.reserve(qsizetype(placed.size()) * 64);
    std::vector<PlacedRow> open;
    auto closeDownTo = [&](int depth) {
        while (!open.empty() && open.back().depth >= depth) {
            indent(out, open.back().depth);
            endTag(out, open.back().row->tag);
            out += kLineEnd;
            open.pop_back();
        }
    };

    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Row& row = *placed[i].row;
        const int depth = placed[i].depth;
        // This runs before the row is written, so end tags precede the next sibling. Comment and
        // context rows have depth 0 and therefore close every open element.
        closeDownTo(depth);
        if (row.kind == RowKind::Comment) {
            out += QLatin1String("<!--");
            appendUtf8(out, row.tag);
            out += QLatin1String("-->");
            out += kLineEnd;
            continue;
        }
        if (row.kind == RowKind::Context) {
            appendUtf8(out, row.tag);
            out += kLineEnd;
            continue;
        }
        // Only the very next row decides: a comment or context row after an element leaves it
        // childless.
        const bool hasChildren = i + 1 < placed.size() && placed[i + 1].row->kind == RowKind::Element
            && placed[i + 1].depth > depth;
        indent(out, depth);
        startTag(out, row);
        if (hasChildren) {
            out += QLatin1Char('>');
            open.push_back(placed[i]);
        } else if (row.form == EmptyForm::Tag) {
            out += QLatin1String("/>");
        } else if (row.form == EmptyForm::OneLine) {
            out += QLatin1String("> ");
            endTag(out, row.tag);
        } else {
            out += QLatin1Char('>');
            out += kLineEnd;
            indent(out, depth);
            endTag(out, row.tag);
        }
        out += kLineEnd;
    }
    closeDownTo(0);
    return out;
}

} // namespace vm::xmlref
