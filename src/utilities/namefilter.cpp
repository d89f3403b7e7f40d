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

// A pattern ending in an extension of exactly three characters (no "*") also takes longer
// extensions that begin with them: "*.htm" finds .html, "*.php" finds .php5, as the filters
// were written for a system that matched them so.
bool matchesShortenedExtension(QStringView name, QStringView pattern)
{
    const qsizetype patternDot = pattern.lastIndexOf(u'.');
    if (patternDot < 0 || pattern.size() - patternDot - 1 != 3 || pattern.mid(patternDot).contains(u'*'))
        return false;
    const qsizetype nameDot = name.lastIndexOf(u'.');
    if (nameDot < 0 || name.size() - nameDot - 1 <= 3)
        return false;
    return wildcardMatch(name.left(nameDot + 4), pattern);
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
        if (pattern == QLatin1String("*.*") || wildcardMatch(name, pattern) || matchesShortenedExtension(name, pattern))
            return true;
    }
    return false;
}

bool nameMatchesFilter(const QString& name, const QString& filterText)
{
    return nameMatchesPatterns(name, filterPatterns(filterText));
}

}
