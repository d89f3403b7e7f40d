#include "utilities/namefilter.h"

namespace vm {

namespace {

bool sameLetter(QChar a, QChar b) { return a == b || a.toCaseFolded() == b.toCaseFolded(); }

// Greedy wildcard match with one back-track point, linear in practice.
bool wildcardMatch(QStringView name, QStringView pattern)
{
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || (pattern[p] != u'*' && sameLetter(pattern[p], name[n])))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

}

QStringList filterPatterns(const QString& filterText)
{
    QStringList patterns;
    for (const QString& part : filterText.split(u';')) {
        const QString pattern = part.trimmed();
        if (!pattern.isEmpty())
            patterns << pattern;
    }
    return patterns;
}

bool nameMatchesPatterns(const QString& name, const QStringList& patterns)
{
    for (const QString& pattern : patterns) {
        if (pattern == QLatin1String("*.*") || wildcardMatch(name, pattern))
            return true;
    }
    return false;
}

bool nameMatchesFilter(const QString& name, const QString& filterText)
{
    return nameMatchesPatterns(name, filterPatterns(filterText));
}

}
