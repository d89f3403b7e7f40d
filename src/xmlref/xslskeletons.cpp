/*
 * Builds three starter style sheets from shared pieces; they differ only in the start tag of the
 * root element.
 */
#include "xmlref/xslskeletons.h"

namespace {

const QString kDeclaration = QStringLiteral("<?xml version=\"1.0\"?>\r\n");
// Ends before the closing bracket, so each user must close the tag and can first add another
// namespace.
const QString kXsltStart = QStringLiteral(
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"");
const QString kTemplate = QStringLiteral(
    "<xsl:template match=\"/\">\r\n"
    "\r\n"
    "</xsl:template>\r\n"
    "</xsl:stylesheet>\r\n");

} // namespace

QString XslStylesheetText()
{
    return kDeclaration + kXsltStart + QStringLiteral(">\r\n") + kTemplate;
}

QString XslMsStylesheetText()
{
    return kDeclaration + kXsltStart
        + QStringLiteral("\r\n xmlns:msxsl=\"urn:schemas-microsoft-com:xslt\">\r\n") + kTemplate;
}

QString XslWdStylesheetText()
{
    return kDeclaration + QStringLiteral("<xsl:stylesheet xmlns:xsl=\"http://www.w3.org/TR/WD-xsl\">\r\n")
        + kTemplate;
}
