#pragma once

#include <QString>
#include <QStringList>
#include <array>

// The values of every control of the CSS Wizard, as the rule text reads them. Texts are
// taken as typed; an empty text counts as not set. Option indexes follow the wizard's
// groups; -1 is a group with no option selected.

// A box of the Margins and Padding pages: check box, "Absolute"/"Percent", value, unit.
struct CssBoxValue {
    bool checked = false;
    int option = 0;
    QString value = QStringLiteral("0");
    QString unit = QStringLiteral("px");
};

// One side of the Border page: option 0 "Fixed" takes the keyword, 1 and 2 (or none) the value.
struct CssBorderValue {
    bool checked = false;
    int option = -1;
    QString keyword;
    QString value = QStringLiteral("0");
    QString unit = QStringLiteral("px");
    QString style;
    bool colorChecked = false;
    QString color = QStringLiteral("#FFFFFF");
};

// An edge of the Layer Positioning page's placement or clip: value and unit.
struct CssEdgeValue {
    QString value;
    QString unit = QStringLiteral("px");
};

struct CssWizardValues {
    // Selector: 0 ID, 1 class, 2 tag.
    int selectorKind = 2;
    QString name;
    QString tag = QStringLiteral("body");
    bool includeTag = false;

    // Fonts. sizeOption 0 "Absolute", 1 "Relative".
    QString fontName;
    QString genericFamily;
    int sizeOption = 0;
    QString absoluteSize;
    QString relativeSize;
    QString weight;
    QString fontStyle;
    QString decoration;
    QString transform;
    QString variant;

    // Color/Images. positionOption 0 Default, 1 Percent, 2 Absolute, 3 Keyword.
    QString color = QStringLiteral("#000000");
    QString background = QStringLiteral("#FFFFFF");
    QString image;
    QString repeat;
    QString attachment;
    int positionOption = 0;
    QString x = QStringLiteral("0");
    QString y = QStringLiteral("0");
    QString positionUnit = QStringLiteral("px");
    QString horizontalKeyword = QStringLiteral("left");
    QString verticalKeyword = QStringLiteral("top");

    // Aligment. indentOption/lineOption 0 Default, 1 Lenght, 2 Percent.
    int indentOption = 0;
    QString indent = QStringLiteral("0");
    QString indentUnit = QStringLiteral("px");
    int lineOption = 0;
    QString lineHeight = QStringLiteral("0");
    QString lineUnit = QStringLiteral("px");
    bool vertical = false;
    QString verticalValue = QStringLiteral("0");
    QString verticalUnit = QStringLiteral("px");
    QString horizontalAlign;
    bool wordSpacing = false;
    QString wordSpacingValue = QStringLiteral("0");
    bool letterSpacing = false;
    QString letterSpacingValue = QStringLiteral("0");
    QString floatValue;
    QString clear;

    // Margins: left, right, top, bottom, width, height.
    std::array<CssBoxValue, 6> margins;
    // Padding: left, right, top, bottom; then the visual effects.
    std::array<CssBoxValue, 4> padding;
    QString cursor;
    QString filter;
    QString listPosition;
    QString listType;
    QString bulletImage;

    // Border: left, right, top, bottom.
    std::array<CssBorderValue, 4> borders;

    // Layer Positioning. Edges: left, right, top, bottom.
    QString layerType;
    QString visibility;
    QString width;
    QString widthUnit = QStringLiteral("px");
    QString height;
    QString heightUnit = QStringLiteral("px");
    QString overflow;
    QString zIndex;
    bool placement = false;
    std::array<CssEdgeValue, 4> place;
    bool clip = false;
    std::array<CssEdgeValue, 4> clipEdges;
};

// The category names, as the tree and the page captions write them.
namespace cssCategory {
inline const QString Fonts = QStringLiteral("Fonts");
inline const QString ColorImages = QStringLiteral("Color/Images");
inline const QString Alignment = QStringLiteral("Aligment");
inline const QString Margins = QStringLiteral("Margins");
inline const QString Padding = QStringLiteral("Padding/Visual Effect");
inline const QString Border = QStringLiteral("Border");
inline const QString Layer = QStringLiteral("Layer Positioning");
inline const QString StyleHolder = QStringLiteral("Style Holder");
}

// The value lists the wizard offers.
namespace cssLists {
extern const QStringList units;  // px pc pt cm mm in em ex %
extern const QStringList tags;
extern const QStringList generic;
extern const QStringList absoluteSizes;
extern const QStringList relativeSizes;
extern const QStringList weights;
extern const QStringList styles;
extern const QStringList decorations;
extern const QStringList transforms;
extern const QStringList variants;
extern const QStringList repeats;
extern const QStringList attachments;
extern const QStringList horizontalKeywords;
extern const QStringList verticalKeywords;
extern const QStringList horizontalAligns;
extern const QStringList floats;
extern const QStringList clears;
extern const QStringList cursors;
extern const QStringList filters;
extern const QStringList listPositions;
extern const QStringList listTypes;
extern const QStringList borderWidths;
extern const QStringList borderStyles;
extern const QStringList layerTypes;
extern const QStringList visibilities;
extern const QStringList layerValues;  // "auto", "[vaue]"
extern const QStringList overflows;
extern const QStringList fontFamilies;  // the six family lists
}

// The declarations of one page (inline: "name: value; " each).
QString fontDeclarations(const CssWizardValues& v);
QString colorDeclarations(const CssWizardValues& v);
QString backgroundImageDeclarations(const CssWizardValues& v);
QString alignmentDeclarations(const CssWizardValues& v);
QString marginDeclarations(const CssWizardValues& v);
QString paddingEffectDeclarations(const CssWizardValues& v);
QString borderDeclarations(const CssWizardValues& v);

// The Layer Positioning lines (CR LF after each); in braces unless the tag name is included.
QString Lejer(const CssWizardValues& v);

// The rule of `category` with its selector, or the bare declarations for a tag without
// "Include Tag Name". "Style Holder" gives an empty style block.
QString DajTagCss(const CssWizardValues& v, const QString& category);

// One rule of the six inline categories together (the tag name first, else ID or class).
QString praviCssText(const CssWizardValues& v);

// The font names picked in the font chooser as a family list: "Arial, \"Times New Roman\"".
// Names other than Arial, Helvetica, Courier, Times, Verdana and Geneva are quoted.
QString fontChooserText(const QStringList& names);

// The style block that "Style Holder" wraps around a selection.
QString styleBlockPrefix();
QString styleBlockSuffix();
