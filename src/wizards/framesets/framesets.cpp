/*
 * Builds frameset pages from tables. A layout number picks its rows out of kLines, lineText turns
 * each row into a line of markup, and the document builder wraps the joined lines in a page. The
 * insert function keeps the joined lines in a shared global, so a call with an invalid number
 * inserts the layout built last. The same number picks, through kLayouts, the name in the list and
 * the bars of the preview, so the tables must agree on the numbering.
 */
#include "wizards/framesets/framesets.h"

#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/insertion.h"
#include "editor/editorcontrol.h"
#include "syntax/languageforfile.h"

#include <array>

// Starts empty, so an out-of-range layout asked for before any valid one inserts a page without
// frameset lines.
QString FramesetMarkup;

namespace {

// Open and Close bracket a frameset. Main is the content frame, Fixed a side frame that neither
// scrolls nor resizes, and Split a side frame without those two limits.
enum class Kind { Open, Close, Main, Fixed, Split };
enum class Side { None, Top, Bottom, Left, Right };

// One output line of one layout. Only Open reads rows and cols, where null leaves the attribute
// out; only Fixed and Split read side, and only Fixed reads spaced.
struct Line {
    int layout;
    int indent;
    Kind kind;
    const char* rows = nullptr;
    const char* cols = nullptr;
    Side side = Side::None;
    bool spaced = false;  // " noresize >" instead of " noresize>"
};

using K = Kind;
using S = Side;
// Fills the rows and cols positions of a table row that sets only a later member, since the
// members are given in order.
constexpr const char* kNone = nullptr;

// The lines of every layout, in layout order.
constexpr Line kLines[] = {
    {1, 0, K::Open, "*,80"}, {1, 2, K::Main}, {1, 2, K::Fixed, kNone, kNone, S::Bottom}, {1, 0, K::Close},

    {2, 0, K::Open, "*,80", "*"}, {2, 2, K::Open, kNone, "80,*"}, {2, 4, K::Fixed, kNone, kNone, S::Left},
    {2, 4, K::Main}, {2, 2, K::Close}, {2, 2, K::Fixed, kNone, kNone, S::Bottom, true}, {2, 0, K::Close},

    {3, 0, K::Open, "*,80", "*"}, {3, 2, K::Open, kNone, "*,80"}, {3, 4, K::Main},
    {3, 4, K::Fixed, kNone, kNone, S::Right}, {3, 2, K::Close}, {3, 2, K::Fixed, kNone, kNone, S::Bottom, true},
    {3, 0, K::Close},

    {4, 0, K::Open, kNone, "80,*"}, {4, 2, K::Fixed, kNone, kNone, S::Left}, {4, 2, K::Main}, {4, 0, K::Close},

    {5, 0, K::Open, "*", "80,*"}, {5, 2, K::Fixed, kNone, kNone, S::Left}, {5, 2, K::Open, "*,80"},
    {5, 4, K::Main}, {5, 4, K::Fixed, kNone, kNone, S::Bottom}, {5, 2, K::Close}, {5, 0, K::Close},

    {6, 0, K::Open, "*", "80,*"}, {6, 2, K::Fixed, kNone, kNone, S::Left}, {6, 2, K::Open, "80,*"},
    {6, 4, K::Fixed, kNone, kNone, S::Top}, {6, 4, K::Main}, {6, 2, K::Close}, {6, 0, K::Close},

    {7, 0, K::Open, kNone, "*,80"}, {7, 2, K::Main}, {7, 2, K::Fixed, kNone, kNone, S::Right}, {7, 0, K::Close},

    {8, 0, K::Open, kNone, "*,80"}, {8, 2, K::Open, "*,80"}, {8, 4, K::Main},
    {8, 4, K::Fixed, kNone, kNone, S::Bottom}, {8, 2, K::Close}, {8, 2, K::Fixed, kNone, kNone, S::Right},
    {8, 0, K::Close},

    // Layout 9 indents none of its lines.
    {9, 0, K::Open, kNone, "*,80"}, {9, 0, K::Open, "80,*"}, {9, 0, K::Fixed, kNone, kNone, S::Top},
    {9, 0, K::Main}, {9, 0, K::Close}, {9, 0, K::Fixed, kNone, kNone, S::Right, true}, {9, 0, K::Close},

    {10, 0, K::Open, "80,*"}, {10, 2, K::Fixed, kNone, kNone, S::Top, true}, {10, 2, K::Main}, {10, 0, K::Close},

    // Layout 11 is one frameset of three rows.
    {11, 0, K::Open, "80,*,80"}, {11, 2, K::Fixed, kNone, kNone, S::Top, true}, {11, 2, K::Main},
    {11, 2, K::Fixed, kNone, kNone, S::Bottom}, {11, 0, K::Close},

    {12, 0, K::Open, "80,*", "*"}, {12, 2, K::Fixed, kNone, kNone, S::Top, true}, {12, 2, K::Open, kNone, "80,*"},
    {12, 4, K::Fixed, kNone, kNone, S::Left}, {12, 4, K::Main}, {12, 2, K::Close}, {12, 0, K::Close},

    {13, 0, K::Open, "80,*", "*"}, {13, 2, K::Fixed, kNone, kNone, S::Top}, {13, 2, K::Open, kNone, "*,80"},
    {13, 4, K::Main}, {13, 4, K::Fixed, kNone, kNone, S::Right}, {13, 2, K::Close}, {13, 0, K::Close},

    {14, 0, K::Open, "*,*"}, {14, 2, K::Split, kNone, kNone, S::Top}, {14, 2, K::Main}, {14, 0, K::Close},

    {15, 0, K::Open, kNone, "*,*"}, {15, 2, K::Split, kNone, kNone, S::Left}, {15, 2, K::Main}, {15, 0, K::Close},
};

// The bars are indexes into kBars. A layout with a single boundary has -1 in the second place.
struct Layout {
    const char* name;
    int bars[2];  // -1: none
};

// Layout n is entry n - 1. Layout 2, for example, is entry 1, with bar 2 along the bottom and the
// upright bar 6 at the left.
constexpr std::array<Layout, 15> kLayouts{{
    {"Fixed Bottom", {2, -1}},
    {"Fixed Bottom, Nested Left", {2, 6}},
    {"Fixed Bottom, Nested Right", {2, 7}},
    {"Fixed Left", {1, -1}},
    {"Fixed Left, Nested Bottom", {1, 8}},
    {"Fixed Left, Nested Top", {1, 9}},
    {"Fixed Right", {3, -1}},
    {"Fixed Right, Nested Bottom", {3, 10}},
    {"Fixed Right, Nested Top", {3, 11}},
    {"Fixed Top", {0, -1}},
    {"Fixed Top, Nested Bottom", {0, 2}},
    {"Fixed Top, Nested Left", {0, 12}},
    {"Fixed Top, Nested Right", {0, 13}},
    {"Split Horizontal", {5, -1}},
    {"Split Vertical", {4, -1}},
}};

// Some bars start below 0 or run past the area, and the painter cuts them. A nested bar ends where
// the outer one lies: bar 6 runs from -420 to 2055, just past the top of bar 2 at 2040, so the two
// join without a gap.
const std::array<FramesetBar, 14> kBars{{
    {0, 420, 2115, 75},    {420, -540, 75, 3135},  {0, 2040, 2115, 75},   {1620, -60, 75, 3135},
    {1020, -60, 75, 3135}, {-60, 1200, 2115, 75},  {540, -420, 75, 2475}, {1500, -420, 75, 2475},
    {420, 1920, 2115, 75}, {420, 540, 2115, 75},   {-480, 1920, 2115, 75}, {-480, 540, 2115, 75},
    {540, 480, 75, 3135},  {1500, 480, 75, 3135},
}};

// The tag is left open on purpose: the caller adds the remaining attributes and the closing
// bracket. Side::None gives an empty string.
QString sideFrameStart(Side side)
{
    switch (side) {
    case Side::Top:
        return QStringLiteral("<frame src=\"top.htm\" name=\"topFrame\"");
    case Side::Bottom:
        return QStringLiteral("<frame src=\"bottom.htm\" name=\"bottomFrame\"");
    case Side::Left:
        return QStringLiteral("<frame src=\"left.htm\" name=\"leftFrame\"");
    case Side::Right:
        return QStringLiteral("<frame src=\"right.htm\" name=\"rightFrame\"");
    case Side::None:
        break;
    }
    return {};
}

QString lineText(const Line& line)
{
    QString text(line.indent, QLatin1Char(' '));
    switch (line.kind) {
    case Kind::Open:
        text += QStringLiteral("<frameset");
        // The two attributes are independent: the outer frameset of layout 2 writes both, that of
        // layout 1 only rows, and that of layout 4 only cols.
        if (line.rows)
            text += QStringLiteral(" rows=\"%1\"").arg(QLatin1String(line.rows));
        if (line.cols)
            text += QStringLiteral(" cols=\"%1\"").arg(QLatin1String(line.cols));
        text += QStringLiteral(" frameborder=\"NO\" border=\"0\" framespacing=\"0\">");
        break;
    case Kind::Close:
        text += QStringLiteral("</frameset>");
        break;
    case Kind::Main:
        text += QStringLiteral("<frame src=\"main.htm\" name=\"mainFrame\">");
        break;
    case Kind::Fixed:
        text += sideFrameStart(line.side) + QStringLiteral(" scrolling=\"NO\" noresize")
            + (line.spaced ? QStringLiteral(" >") : QStringLiteral(">"));
        break;
    case Kind::Split:
        text += sideFrameStart(line.side) + QStringLiteral(" >");
        break;
    }
    return text + QStringLiteral("\r\n");
}

} // namespace

const QStringList& framesetLayoutNames()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const QStringList names = [] {
        QStringList list;
        for (const Layout& layout : kLayouts)
            list << QString::fromLatin1(layout.name);
        return list;
    }();
    return names;
}

QString framesetLayoutText(int layout)
{
    if (layout < 1 || layout > int(kLayouts.size()))
        return {};
    QString text;
    // The whole table is scanned, and matching rows are written in table order. The order of the
    // rows inside a layout is therefore the order of the markup, and each Open needs its Close
    // further down.
    for (const Line& line : kLines) {
        if (line.layout == layout)
            text += lineText(line);
    }
    return text;
}

// The layout text goes in unchanged and must end its own lines. The CR LF added after it then
// leaves one empty line before the noframes part.
QString framesetDocumentText(const QString& layoutText)
{
    return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\" "
                          "\"http://www.w3.org/TR/html4/frameset.dtd\">\r\n"
                          "<html>\r\n"
                          "<head>\r\n"
                          "<title>Untitled</title>\r\n"
                          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\r\n"
                          "</head>\r\n")
        + layoutText
        + QStringLiteral("\r\n"
                         "<noframes><body>\r\n"
                         "</body></noframes>\r\n"
                         "</html>\r\n");
}

void InsertFramesetDocument(int layout)
{
    // The text is stored before the page is built, because the next statement reads the global and
    // not the parameter.
    if (layout >= 1 && layout <= int(kLayouts.size()))
        FramesetMarkup = framesetLayoutText(layout);
    InsertTextAtCaret(framesetDocumentText(FramesetMarkup));
    // Colouring and panel are set separately, and each is skipped when its object does not exist.
    // The panel text is worked out from the fixed name "Untitled.HTM", whatever the document is
    // called.
    if (DocumentWindow* doc = ActiveDocument())
        doc->cdm1->SetLanguage(QStringLiteral("html"));
    if (DocumentHost* host = DocumentHost::instance())
        host->setPanelText(4, SyntaxPanelText(LanguageForFile(QStringLiteral("Untitled.HTM"))));
}

const FramesetBar& framesetBar(int index)
{
    // An index outside 0..13 makes at() throw std::out_of_range. A negative one does too, as the
    // cast turns it into a huge number.
    return kBars.at(std::size_t(index));
}

QList<int> framesetBarsForLayout(int layout)
{
    if (layout < 1 || layout > int(kLayouts.size()))
        return {};
    QList<int> bars;
    // The -1 places are dropped, so layout 1 gives one index, 2, and layout 2 gives 2 and 6.
    for (int bar : kLayouts[layout - 1].bars) {
        if (bar >= 0)
            bars << bar;
    }
    return bars;
}
