/*
 * Turns the look settings into a JavaScript text that assigns one global variable per line. The
 * eight number boxes are checked and converted first, into an array that keeps the order of the
 * box table. Only when all of them pass are the lines built, reading the numbers back by index, so
 * a single bad number yields no script at all. Text and flag settings are not checked here but go
 * through the quoting and boolean helpers.
 */
#include "wizards/menu/optionsscript.h"

#include "wizards/menu/menuescape.h"

#include <QRegularExpression>

namespace vm::menu {

namespace {

// A decimal box as a JavaScript number, as typed, but with plain blanks around it (the
// script file turns other characters into escapes, which JavaScript only reads inside
// strings) and without the leading zeros that make an octal literal, or with a point no
// literal at all. Nothing when the text is no decimal.
std::optional<QString> jsDecimal(const QString& text)
{
    if (!menuDecimal(text))
        return std::nullopt;
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        out += c.isSpace() ? QChar(u' ') : c;
    // A zero goes only when another digit follows: 007 becomes 7, -08 becomes -8, 00.5 becomes
    // 0.5, and a plain 0 stays. Blanks and a sign in front are captured and put back.
    static const QRegularExpression zeros(QStringLiteral("^( *[+-]?)0+(?=[0-9])"));
    return out.replace(zeros, QStringLiteral("\\1"));
}

// A 16-bit integer box (halves to even) or a decimal box as a JavaScript number.
std::optional<QString> jsNumber(const QString& text, bool whole)
{
    if (!whole)
        return jsDecimal(text);
    const std::optional<int> value = menuInt16(text);
    // This tests for a missing value, not for zero, so 0 is written as 0. Printing the parsed
    // integer also drops the form in which the box was typed.
    return value ? std::optional<QString>(QString::number(*value)) : std::nullopt;
}

QString digit(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

}

std::optional<QString> MenuOPcije(const MenuLook& look, bool previewMode, QString* failure)
{
    // The number boxes in the order of `number`: six 16-bit integers, then two decimals.
    struct NumberBoxText {
        const char* name;
        const QString& text;
        bool whole;
    };
    // The position in this table is the index used in the lines below: txtDel is third, so
    // closeDelay reads number[2]. Moving a row without changing those indexes would swap settings
    // silently.
    const NumberBoxText boxes[] = {
        {"bord", look.txtRam, true},          {"vertSpace", look.txtVSpac, true},
        {"closeDelay", look.txtDel, true},    {"popupOpacity", look.txtOpac, true},
        {"popupLeftPad", look.txtL, true},    {"popupRightPad", look.txtR, true},
        {"popupWidth", look.txtSir, false},   {"levelOffset", look.txtOfsett, false}};
    QString number[std::size(boxes)];
    for (std::size_t i = 0; i < std::size(boxes); ++i) {
        const std::optional<QString> value = jsNumber(boxes[i].text, boxes[i].whole);
        if (!value) {
            // One arg call fills in all three values, so a %3 typed into the box stays as it is.
            // The first bad box ends the check: abc in txtDel gives closeDelay: "abc" is not a
            // whole number from -32768 to 32767.
            if (failure)
                *failure = QStringLiteral("%1: \"%2\" is not %3.")
                               .arg(QLatin1String(boxes[i].name), boxes[i].text,
                                    boxes[i].whole ? QStringLiteral("a whole number from -32768 to 32767")
                                                   : QStringLiteral("a number"));
            return std::nullopt;
        }
        number[i] = *value;
    }

    // JavaScript reads the opening <!-- as a one-line comment, so it does not disturb the code.
    // The txtMM entries are not used in index order: 0 and 4 fill the tlmOrig pair, 1 and 3 the
    // tlmHl pair.
    const QString lines[] = {
        QStringLiteral("<!--"),
        QStringLiteral("if(NS4||IE4||DOM||Opera)"),
        QStringLiteral("   {"),
        QStringLiteral("   imgFolder = ") + menuJsQuoted(previewMode ? QString() : menuUrlPath(look.txtFolder)) + u';',
        QStringLiteral("   maxlev = 2;"),
        QStringLiteral("   popAlign = ") + QString::number(look.optAlign) + u';',
        QStringLiteral("   bVarWidth = 0;"),
        QStringLiteral("   bShowDel = ") + digit(look.chkTrans) + QStringLiteral("; "),
        QStringLiteral("   popupWidth = ") + number[6] + u';',
        QStringLiteral("   levelOffset = ") + number[7] + u';',
        QStringLiteral("   bord = ") + number[0] + u';',
        QStringLiteral("   vertSpace = ") + number[1] + u';',
        QStringLiteral("   sep = ") + digit(look.chkSep) + u';',
        QStringLiteral("   sepFrame = false;"),
        QStringLiteral("   openSameFrame = false;"),
        QStringLiteral("   cntFrame = \"content\";"),
        QStringLiteral("   contentFrame = \"content\";"),
        QStringLiteral("   mout = true;"),
        QStringLiteral("   iconSize = 8;"),
        QStringLiteral("   closeDelay = ") + number[2] + u';',
        QStringLiteral("   tlmOrigBg = ") + menuJsQuoted(look.txtMM[0]) + u';',
        QStringLiteral("   tlmOrigCol = ") + menuJsQuoted(look.txtMM[4]) + u';',
        QStringLiteral("   bBitmapScheme = ") + menuJsBool(look.chkMMImg) + u';',
        QStringLiteral("   popupOpacity = ") + number[3] + u';',
        QStringLiteral("   bBitmapPopups = ") + menuJsBool(look.chkSBImg) + u';',
        QStringLiteral("   popupOpenHeight = 2;"),
        QStringLiteral("   popupLeftPad = ") + number[4] + u';',
        QStringLiteral("   popupRightPad = ") + number[5] + u';',
        QStringLiteral("   tlmHlBg = ") + menuJsQuoted(look.txtMM[1]) + u';',
        QStringLiteral("   tlmHlCol = ") + menuJsQuoted(look.txtMM[3]) + u';',
        QStringLiteral("   borderCol = ") + menuJsQuoted(look.txtSBBorder) + u';',
        QStringLiteral("   menuHorizontal = ") + menuJsBool(look.horizontal) + u';',
        QStringLiteral("   scrollHeight=6;"),
        QStringLiteral("   }"),
        QStringLiteral("//-->"),
    };
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

}
