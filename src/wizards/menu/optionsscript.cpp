#include "wizards/menu/optionsscript.h"

namespace vm::menu {

namespace {

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString truth(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString digit(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

}

std::optional<QString> MenuOPcije(const MenuLook& look, bool previewMode, QString* failure)
{
    struct IntegerBox {
        const char* name;
        const QString& text;
    };
    const IntegerBox boxes[] = {{"bord", look.txtRam},   {"vertSpace", look.txtVSpac},
                                {"closeDelay", look.txtDel}, {"popupOpacity", look.txtOpac},
                                {"popupLeftPad", look.txtL}, {"popupRightPad", look.txtR}};
    QString integer[std::size(boxes)];
    for (std::size_t i = 0; i < std::size(boxes); ++i) {
        const std::optional<int> value = menuInt16(boxes[i].text);
        if (!value) {
            if (failure)
                *failure = QStringLiteral("%1: \"%2\" is not a whole number from -32768 to 32767.")
                               .arg(QLatin1String(boxes[i].name), boxes[i].text);
            return std::nullopt;
        }
        integer[i] = QString::number(*value);
    }

    const QString lines[] = {
        QStringLiteral("<!--"),
        QStringLiteral("if(NS4||IE4||DOM||Opera)"),
        QStringLiteral("   {"),
        QStringLiteral("   imgFolder = ") + quoted(previewMode ? QString() : look.txtFolder) + u';',
        QStringLiteral("   maxlev = 2;"),
        QStringLiteral("   popAlign = ") + QString::number(look.optAlign) + u';',
        QStringLiteral("   bVarWidth = 0;"),
        QStringLiteral("   bShowDel = ") + digit(look.chkTrans) + QStringLiteral("; "),
        QStringLiteral("   popupWidth = ") + look.txtSir + u';',
        QStringLiteral("   levelOffset = ") + look.txtOfsett + u';',
        QStringLiteral("   bord = ") + integer[0] + u';',
        QStringLiteral("   vertSpace = ") + integer[1] + u';',
        QStringLiteral("   sep = ") + digit(look.chkSep) + u';',
        QStringLiteral("   sepFrame = false;"),
        QStringLiteral("   openSameFrame = false;"),
        QStringLiteral("   cntFrame = \"content\";"),
        QStringLiteral("   contentFrame = \"content\";"),
        QStringLiteral("   mout = true;"),
        QStringLiteral("   iconSize = 8;"),
        QStringLiteral("   closeDelay = ") + integer[2] + u';',
        QStringLiteral("   tlmOrigBg = ") + quoted(look.txtMM[0]) + u';',
        QStringLiteral("   tlmOrigCol = ") + quoted(look.txtMM[4]) + u';',
        QStringLiteral("   bBitmapScheme = ") + truth(look.chkMMImg) + u';',
        QStringLiteral("   popupOpacity = ") + integer[3] + u';',
        QStringLiteral("   bBitmapPopups = ") + truth(look.chkSBImg) + u';',
        QStringLiteral("   popupOpenHeight = 2;"),
        QStringLiteral("   popupLeftPad = ") + integer[4] + u';',
        QStringLiteral("   popupRightPad = ") + integer[5] + u';',
        QStringLiteral("   tlmHlBg = ") + quoted(look.txtMM[1]) + u';',
        QStringLiteral("   tlmHlCol = ") + quoted(look.txtMM[3]) + u';',
        QStringLiteral("   borderCol = ") + quoted(look.txtSBBorder) + u';',
        QStringLiteral("   menuHorizontal = ") + truth(look.horizontal) + u';',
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
