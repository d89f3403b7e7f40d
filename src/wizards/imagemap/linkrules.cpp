/*
 * Supplies the fixed choices of the link dialog and tests an e-mail answer for two required
 * characters, keeping no state between calls.
 */
#include "wizards/imagemap/linkrules.h"

namespace vm::imagemap {

QStringList linkTypes()
{
    return {QStringLiteral("None"),     QStringLiteral("http://"),   QStringLiteral("email"),
            QStringLiteral("bookmark"), QStringLiteral("https://"),  QStringLiteral("ftp://"),
            QStringLiteral("gopher://"), QStringLiteral("telnet://"), QStringLiteral("file:///")};
}

QStringList targets()
{
    return {QStringLiteral("None"),   QStringLiteral("_blank"), QStringLiteral("_parent"),
            QStringLiteral("_self"),  QStringLiteral("_top"),   QStringLiteral("Banner"),
            QStringLiteral("Contents"), QStringLiteral("main"), QStringLiteral("menu")};
}

QString emailProblem(const QString& answer)
{
    // The tests run in order and the first failure decides: "name" lacks both characters but gets
    // the message about "@", while "a@b" gets the one about the point.
    if (!answer.contains(QLatin1Char('@')))
        return QStringLiteral("Invalid input (missing operator @).");
    if (!answer.contains(QLatin1Char('.')))
        return QStringLiteral("Invalid input (missing point (.)).");
    return {};
}

}
