/*
 * Checks what was entered for a new menu and strips control characters from text. menuInputError
 * reports the first problem alone, so the order of its tests is the order in which messages
 * appear.
 */
#include "wizards/menu/menuinput.h"

namespace vm::menu {

std::optional<QString> menuInputError(AddMode mode, const QString& caption, const QVector<MenuRow>& rows)
{
    if (mode == AddMode::TopItem && caption.isEmpty())
        return QStringLiteral("Menu caption required.");
    if (rows.isEmpty())
        return QStringLiteral("SubMenu 1 caption required.");
    for (int r = 0; r < rows.size(); ++r) {
        if (rows.at(r).caption.isEmpty())
            return QStringLiteral("SubMenu %1 caption required.").arg(r + 1);
    }
    return std::nullopt;
}

QString withoutControlCharacters(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // Format characters such as the zero-width joiner belong to another category and stay.
        if (c.category() != QChar::Other_Control)
            out += c;
    }
    return out;
}

}
