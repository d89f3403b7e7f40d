#pragma once

#include <QSize>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// Generators of the element dialogs: each takes the dialog's texts as the user left them and
// returns the markup, with CR LF line ends. Values are written as typed, unescaped.
namespace vm::elementdialogs {

struct PageProps {
    std::array<QString, 5> colors; // bgcolor, text, vlink, link, alink (the boxes' order)
    QString background;
    QString topMargin, leftMargin, marginWidth, marginHeight;
    QString tracingSrc;
    int opacity = 100;
};
QString bodyAttributes(const PageProps& p);

struct ImageOptions {
    QString src, id, width, height, border = QStringLiteral("0"), hspace, vspace;
    QString align = QStringLiteral("Default");
    QString alt, lowsrc, link, target;
    bool targetEnabled = false;
    QString blockAlign; // "left", "center", "right" or empty
};
QString imageMarkup(const ImageOptions& o);

// Where a picture of `picture` size shows inside a box of `box` size: at its own size when
// it fits, else shrunk keeping its proportions; centred.
QRect fitPreview(QSize picture, QSize box);

struct FlashOptions {
    QString source, width, height, hspace, vspace;
    QString align = QStringLiteral("Default");
    QString name;
    QString scale = QStringLiteral("Default (Show All)");
    QString quality = QStringLiteral("high");
    QString bgcolor;
    bool transparent = false, loop = true, play = true;
    QString text;
};
QString flashMarkup(const FlashOptions& o);
bool flashSourceAccepted(const QString& source);
// The movie's name from its file name: the name without its four-character extension.
QString flashNameFromFile(const QString& fileName);

struct LinkOptions {
    QString type, link, text, target, title, tabIndex, accessKey;
};
QString hyperlinkMarkup(const LinkOptions& o);

struct Wrap {
    QString prefix, suffix;
    int caretBack = 0;
};
Wrap anchorWrap(const QString& name);

struct TableOptions {
    QString width = QStringLiteral("100"), widthUnit = QStringLiteral("%");
    QString height, heightUnit = QStringLiteral("px");
    QString border = QStringLiteral("0"), bgcolor, bordercolor, background;
    QString align = QStringLiteral("Default");
    QString cellSpacing = QStringLiteral("0"), cellPadding = QStringLiteral("0");
};
QString tableMarkup(const TableOptions& o, qint32 cols, qint32 rows);

struct RuleOptions {
    bool noshade = true;
    QString color, width = QStringLiteral("100"), unit = QStringLiteral("%");
    QString size = QStringLiteral("1"), align = QStringLiteral("center");
};
QString ruleMarkup(const RuleOptions& o);

struct SoundOptions {
    QString source;
    bool autostart = true, loop = true, showControl = true;
};
QString soundMarkup(const SoundOptions& o);

struct MarqueeOptions {
    QString text, direction = QStringLiteral("left"), behavior = QStringLiteral("scroll");
    QString align = QStringLiteral("top");
    QString delay = QStringLiteral("60"), amount = QStringLiteral("5"), bgcolor;
    bool loop = true;
    QString repeat = QStringLiteral("1");
};
QString marqueeMarkup(const MarqueeOptions& o);

struct LayerOptions {
    QString tag = QStringLiteral("DIV"), id;
    QString left = QStringLiteral("0"), top = QStringLiteral("0");
    QString width = QStringLiteral("32"), height = QStringLiteral("32");
    QString zIndex = QStringLiteral("1"), overflow, visibility = QStringLiteral("default");
    QString image, color;
    std::array<QString, 4> clip; // top, right, bottom, left
};
QString layerMarkup(const LayerOptions& o);
// The clip boxes after a click in box `clicked`: once any box holds text, the other empty
// ones read "auto".
std::array<QString, 4> clipAutoFill(const std::array<QString, 4>& clip, int clicked);

struct FontTagOptions {
    QString face = QStringLiteral("Default"), size = QStringLiteral("Default"), color;
    QString dir = QStringLiteral("None"), lang = QStringLiteral("None");
};
// The font start tag, or nullopt when nothing was chosen.
std::optional<QString> fontTagPrefix(const FontTagOptions& o);

// The face value: the selected fonts in list order, then the generic family.
QString fontFamilyList(const QStringList& selectedInListOrder, const QString& generic);

// An item count that is no 16-bit whole number: nullopt.
std::optional<QString> bulletListMarkup(const QString& style, bool bulletEntry, const QString& count,
                                        const QString& header);
// `entry` is the chosen number style (0..4), or -1 for a typed style used as the type value.
std::optional<QString> numberListMarkup(int entry, const QString& typedStyle, const QString& start,
                                        const QString& count, const QString& header);

} // namespace vm::elementdialogs
