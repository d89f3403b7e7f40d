#pragma once

// The rules of the link dialog that need no widget.

#include <QString>
#include <QStringList>

namespace vm::imagemap {

// The "Link type:" list; "email" and "bookmark" ask, the others are prefixes.
QStringList linkTypes();
// The "Target:" list.
QStringList targets();

// The message for an e-mail answer, or empty when the address is taken (only the presence
// of "@" and "." is checked, as the prompt promises nothing more).
QString emailProblem(const QString& answer);
inline QString emailLink(const QString& answer) { return QStringLiteral("mailto:") + answer; }
// "#name", or empty when no name was given.
inline QString bookmarkLink(const QString& answer)
{
    return answer.isEmpty() ? QString() : QStringLiteral("#") + answer;
}

}
