#pragma once

// The look of a generated menu, read off the wizard's controls in one go so that every
// generator works on a snapshot and none touches a widget.

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace vm::menu {

// Drop-down lists of the Formatting tab, in their on-screen order.
extern const QStringList kMenuFontNames;   // cmbName
extern const QStringList kMenuFontSizes;   // cmbSize (first item empty)
extern const QStringList kMenuDecorations; // cmbDeco
extern const QStringList kMenuFontWeights; // cmbFW

struct MenuLook {
    // Formatting tab
    int optAlign = 0; // 0 left, 1 centre, 2 right
    QString cmbName = QStringLiteral("Arial, Helvetica, sans-serif");
    QString cmbSize = QStringLiteral("x-small");
    QString cmbDeco = QStringLiteral("none");
    QString cmbFW = QStringLiteral("bold");
    bool Check5 = false; // level 1 bold
    bool Check6 = false; // level 1 italic
    bool Check7 = false; // level 2 bold
    bool Check8 = false; // level 2 italic

    // Layout page
    bool horizontal = true; // optHorizontal element 0
    bool chkMwidth = true;
    QString txtMW = QStringLiteral("100");
    QString txtSir = QStringLiteral("150");
    QString txtVSpac = QStringLiteral("4");
    QString txtRam = QStringLiteral("1");
    QString txtOfsett = QStringLiteral("20");
    QString txtL = QStringLiteral("5");
    QString txtR = QStringLiteral("5");
    QString txtOpac = QStringLiteral("80");
    QString txtDel = QStringLiteral("1000");
    bool chkTrans = false;
    bool chkSep = false;

    // Colours page: background, highlight background, text, highlight text (, visited)
    std::array<QString, 5> txtMM{QStringLiteral("#BAD1EB"), QStringLiteral("#0080C0"),
                                 QStringLiteral("#000000"), QStringLiteral("#FFFFFF"),
                                 QStringLiteral("#808080")};
    std::array<QString, 4> txtSB1{QStringLiteral("#BAD1EB"), QStringLiteral("#0080C0"),
                                  QStringLiteral("#000000"), QStringLiteral("#FFFFFF")};
    std::array<QString, 4> txtSB2 = txtSB1;
    QString txtSBBorder = QStringLiteral("#0080C0");

    // Generate page
    bool chkMMImg = true;
    bool chkSBImg = true;
    bool chkArrD = true;
    bool Check2 = true;
    QString txtFolder;

    friend bool operator==(const MenuLook&, const MenuLook&) = default;
};

// Colour text "#RRGGBB" of a colour number with red in the low byte.
QString cvBoja(quint32 colour);

// The eight number boxes that are checked on every change.
enum class NumberBox { txtL, txtR, txtRam, txtSir, txtVSpac, txtOfsett, txtOpac, txtDel };

// Title of the refusal message box.
QString numberCheckTitle();

// The value a box is put back to after a refusal.
QString numberDesignValue(NumberBox box);

struct NumberRefusal {
    QString message;     // shown with numberCheckTitle() and the critical icon
    QString designValue; // the box's text afterwards
};

// The number check of one box; nothing when the text is accepted.
std::optional<NumberRefusal> checkMenuNumber(NumberBox box, const QString& text);

// The whole text (blanks around it allowed) as a C-locale decimal: optional sign, digits,
// optional point and digits; no exponent, no hexadecimal, no currency.
std::optional<double> menuDecimal(const QString& text);

// The box's text as a 16-bit integer, halves to the even neighbour; nothing when the text is
// no decimal or the value lies outside -32768..32767.
std::optional<int> menuInt16(const QString& text);

}
