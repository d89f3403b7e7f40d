#pragma once

#include <QColor>
#include <QString>
#include <QStringView>
#include <optional>

namespace vm::app {

// One piece of markup: either text that replaces the selection, or a prefix and
// suffix put around it with the caret `back` characters before the end.
struct Snippet {
    bool wrap = false;
    QString text;    // the inserted text, or the wrap's prefix
    QString suffix;  // wrap only
    int back = 0;    // wrap only

    static Snippet insert(QString t) { return {false, std::move(t), {}, 0}; }
    static Snippet around(QString prefix, QString suffix, int back)
    {
        return {true, std::move(prefix), std::move(suffix), back};
    }
    bool operator==(const Snippet&) const = default;
};

// Insert/Format menu rows that produce markup, keyed by the menu item's name:
// "mnuMedia2".."mnuMedia4", "mnut(1)".."mnut(5)", "mnuSc(1)".."mnuSc(4)",
// "mnuFStyle(n)", "mnuFSize(n)", "mnudl(1)".."mnudl(4)".
std::optional<Snippet> menuSnippet(QStringView itemKey);

// Push buttons of the format tool bar that wrap ("Bold", "Left", ... and the
// "QuickTags" face, which wraps in a comment).
std::optional<Snippet> formatBarSnippet(QStringView key);

// Font list "font0".."font16" (tool bar drop-down and frmMain::QFont).
std::optional<Snippet> fontListSnippet(QStringView key);

// Special characters "sc2".."sc11".
std::optional<Snippet> specialCharacterSnippet(QStringView key);

// Quick tags come in the tool bar's form and in the public one; the two swap
// the keys of the named anchor and the image placeholder.
enum class QuickTagForm { ToolBar, Public };
enum class QuickTagNeed { Nothing, StyleSheetUrl, StyleSheetFile, ScriptFile, AnchorDialog, Unknown };
QuickTagNeed quickTagNeed(QuickTagForm form, QStringView key);
// The markup of a quick tag; `answer` is the URL or file name its question gave.
// Empty for unknown keys, the anchor dialog and an empty answer.
std::optional<Snippet> quickTagSnippet(QuickTagForm form, QStringView key, const QString& answer = {});

// "#RRGGBB" in capitals.
QString colorText(const QColor& color);
Snippet highlightColorWrap(const QColor& color);

// What the font dialog gave, turned into a font element around the selection.
struct FontChoice {
    QString family;
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool strikeOut = false;
    bool underline = false;
    QColor color = Qt::black;
};
int fontSizeValue(double pointSize);
Snippet fontElementWrap(const FontChoice& choice);

}
