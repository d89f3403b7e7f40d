#include "wizards/menu/menuinput.h"

#include "document/selectiontransforms.h"

#include <QFileInfo>
#include <QUrl>

namespace vm::menu {

QString localFileLink(const QString& path, bool relative)
{
    const bool drivePath = path.size() >= 2 && path.at(0).isLetter() && path.at(1) == QLatin1Char(':');
    if (relative) {
        if (!drivePath)
            return QFileInfo(path).fileName();
        const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
        return path.mid(slash + 1);
    }
    if (!drivePath)
        return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    QString link = ReplaceText(path, QStringLiteral("\\"), QStringLiteral("/"));
    link = ReplaceText(link, QStringLiteral(":"), QStringLiteral("|"));
    link = ReplaceText(link, QStringLiteral(" "), QStringLiteral("%20"));
    return QStringLiteral("file:///") + link;
}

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
        if (c.category() != QChar::Other_Control)
            out += c;
    }
    return out;
}

}
