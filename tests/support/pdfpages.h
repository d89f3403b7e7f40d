#pragma once

#include <QString>
#include <QStringList>

namespace vm::test {

// The text of each page of a PDF, as pdftotext gives it with these options, from one run of it
// (it ends every page with a form feed). Empty when the file could not be read.
QStringList pdfPages(const QString& pdf, const QStringList& options = {});

}
