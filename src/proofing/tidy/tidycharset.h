#pragma once

#include <QByteArray>
#include <QString>

namespace vm::proofing {

// Tidy writes its output encoding into a page's meta charset but leaves the encoding of an
// XML declaration as it was. Brings that declaration in line with the meta's charset, so the
// page declares one character set; other text is returned as it came.
QByteArray alignXmlDeclaration(const QByteArray& page);
QString alignXmlDeclaration(const QString& page);

}
