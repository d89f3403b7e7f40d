/*
 * Cuts a cleaned HTML page into a chain of whole pages at its outermost h2 tags, found with
 * regular expressions and a depth count. splitIntoSlides separates the body's content from what
 * surrounds it, has topLevelH2Starts find the cuts, and wraps each piece in the same head and tail
 * again. navigation links the neighbours by the names slideFileName gives, so the links work only
 * if the slides are saved under those names in one folder.
 */
#include "proofing/tidy/slides.h"

#include <QRegularExpression>

namespace vm::proofing {

namespace {

// Start of every <h2 ...> that is not nested in another element of the body.
QList<qsizetype> topLevelH2Starts(const QString& body)
{
    // The lazy middle leaves a final slash to the third group, which marks the tag as
    // self-closing. A comment matches as one piece, across lines too, and so keeps the tags inside
    // it out of the depth count.
    static const QRegularExpression tag(QStringLiteral("<(/?)([A-Za-z][A-Za-z0-9]*)[^>]*?(/?)>|<!--.*?-->"),
                                        QRegularExpression::DotMatchesEverythingOption);
    // These have no end tag: counted as open, one br would leave the depth too high and hide the
    // h2 tags after it.
    static const QStringList voidTags{"area", "base", "br", "col", "embed", "hr", "img", "input",
                                      "link", "meta", "param", "source", "track", "wbr"};
    QList<qsizetype> starts;
    int depth = 0;
    for (auto it = tag.globalMatch(body); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(2).isEmpty())
            continue; // comment
        const QString name = m.captured(2).toLower();
        const bool closing = !m.captured(1).isEmpty();
        const bool selfClosing = !m.captured(3).isEmpty() || voidTags.contains(name);
        if (closing) {
            // A stray end tag must not take the depth below 0, or a following top-level h2 would
            // be missed.
            depth = qMax(0, depth - 1);
        } else {
            if (depth == 0 && name == QLatin1String("h2"))
                starts.append(m.capturedStart());
            if (!selfClosing)
                ++depth;
        }
    }
    return starts;
}

QString navigation(int n, int count, const QString& newline)
{
    QStringList links;
    if (n > 1)
        links << QStringLiteral("<a href=\"%1\">previous</a>").arg(slideFileName(n - 1));
    if (n < count)
        links << QStringLiteral("<a href=\"%1\">next</a>").arg(slideFileName(n + 1));
    // Slide 2 of 3 gets both links with a bar between them; a lone slide gets no div at all.
    return links.isEmpty() ? QString() : QStringLiteral("<div>") + links.join(QStringLiteral(" | ")) + QStringLiteral("</div>") + newline;
}

} // namespace

QString slideFileName(int n) { return QStringLiteral("slide%1.html").arg(n); }

QStringList splitIntoSlides(const QString& cleanHtml)
{
    static const QRegularExpression bodyOpen(QStringLiteral("<body[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bodyClose(QStringLiteral("</body\\s*>"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch open = bodyOpen.match(cleanHtml);
    // Without a body tag the whole text is cut, and the head put before each slide is empty.
    const qsizetype bodyStart = open.hasMatch() ? open.capturedEnd() : 0;
    qsizetype bodyEnd = cleanHtml.size();
    if (const auto close = bodyClose.match(cleanHtml, bodyStart); close.hasMatch())
        bodyEnd = close.capturedStart();
    const QString before = cleanHtml.left(bodyStart);
    const QString after = cleanHtml.mid(bodyEnd);
    const QString body = cleanHtml.mid(bodyStart, bodyEnd - bodyStart);
    // CRLF is looked for first because it contains both of the single characters.
    const QString newline = cleanHtml.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n")
        : cleanHtml.contains(QLatin1Char('\n'))                         ? QStringLiteral("\n")
        : cleanHtml.contains(QLatin1Char('\r'))                         ? QStringLiteral("\r")
                                                                          : QStringLiteral("\n");

    // What stands before the first <h2> opens slide 1.
    QList<qsizetype> cuts = topLevelH2Starts(body);
    if (cuts.isEmpty())
        cuts.append(0);
    // The text before the first h2 shares slide 1 with it: cuts at 10 and 20 become 0 and 20, two
    // slides and not three.
    cuts.first() = 0;
    QStringList parts;
    for (int i = 0; i < cuts.size(); ++i) {
        const qsizetype end = i + 1 < cuts.size() ? cuts[i + 1] : body.size();
        parts << body.mid(cuts[i], end - cuts[i]);
    }
    QStringList slides;
    for (int i = 0; i < parts.size(); ++i) {
        QString part = parts[i];
        // An empty part ends up with one newline, since the one put in front also ends it.
        if (!part.startsWith(newline))
            part.prepend(newline);
        if (!part.endsWith(newline))
            part.append(newline);
        slides << before + part + navigation(i + 1, int(parts.size()), newline) + after;
    }
    return slides;
}

}
