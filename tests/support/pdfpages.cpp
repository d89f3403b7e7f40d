/*
 * Has pdftotext write to its standard output and cuts that into pages.
 */
#include "support/pdfpages.h"

#include "support/childprocess.h"

namespace vm::test {

QStringList pdfPages(const QString& pdf, const QStringList& options)
{
    const ChildRun run = runChild(QStringLiteral("pdftotext"), options + QStringList{pdf, QStringLiteral("-")});
    if (!run.succeeded())
        return {};
    // "a\fb\f" splits into "a", "b" and an empty piece; even empty output gives one piece, so
    // there is one to remove.
    QStringList pages = QString::fromUtf8(run.out).split(QLatin1Char('\f'));
    pages.removeLast(); // what follows the last page's form feed
    return pages;
}

}
