/*
 * Builds the starting texts of new documents by collecting lines and joining them with CR LF.
 * PageTemplateText() puts a page together in a fixed order: declaration and doctype, server
 * directive, root element, head, and a body that depends on the kind, with the first three parts
 * left out where they do not apply. Kind 9 takes its own path through componentPage().
 * otherSkeletonText() returns fixed texts and shares the XML declaration and the joining with the
 * pages.
 */
#include "wizards/newdocument/pageskeletons.h"

#include <QStringList>

namespace {

// These strings are built during static initialisation, so a static initialiser in another file
// that calls the functions below could find them still empty.
const QString kXmlDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>");
// PHP with short tags enabled would read a literal <?xml as the start of code, so the PHP page
// echoes the declaration. The echoed end is put together from two strings, which leaves the real
// closing tag as the one ?> in the line.
const QString kPhpXmlDeclaration =
    QStringLiteral("<?php echo \"<?xml version=\\\"1.0\\\" encoding=\\\"iso-8859-1\\\"?\".\">\"; ?>");
const QString kXhtmlDoctype = QStringLiteral(
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">");
const QString kHtmlDoctype = QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");
const QString kXhtmlRoot = QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\">");
const QString kHtmlRoot = QStringLiteral("<html>");
// Left open on purpose of the switch: PageTemplateText() appends " />" for XHTML or ">" for HTML.
const QString kMetaStart = QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\"");

QString directiveLine(int kind)
{
    switch (kind) {
    case 2:
        return QStringLiteral("<%@ page contentType=\"text/html; charset=iso-8859-1\" language=\"java\" "
                              "import=\"java.sql.*\" errorPage=\"\" %>");
    case 3:
        return QStringLiteral("<%@LANGUAGE=\"JAVASCRIPT\" CODEPAGE=\"1252\"%>");
    case 5:
        return QStringLiteral("<%@LANGUAGE=\"VBSCRIPT\" CODEPAGE=\"1252\"%>");
    case 6:
        return QStringLiteral("<%@ Page Language=\"C#\" ContentType=\"text/html\" ResponseEncoding=\"iso-8859-1\" %>");
    case 7:
        return QStringLiteral("<%@ Page Language=\"VB\" ContentType=\"text/html\" ResponseEncoding=\"iso-8859-1\" %>");
    default:
        return {};
    }
}

// These kinds get a server form in the body and no blank line between head and body.
bool isAspNet(int kind)
{
    return kind == 3 || kind == 5 || kind == 6 || kind == 7;
}

QStringList bodyContent(int kind)
{
    if (kind == 1)
        return {QString(), QStringLiteral("<?php"), QString(), QStringLiteral("echo \"Hello World!\";"), QString(),
                QStringLiteral("?>"), QString()};
    if (isAspNet(kind))
        return {QString(), QStringLiteral("<form runat=\"server\">"), QString(), QStringLiteral("</form>")};
    // The one empty string becomes a blank line between the body tags once the lines are joined.
    return {QString()};
}

const QStringList kComponentBlock = {
    QStringLiteral("<cfcomponent>"),
    QStringLiteral("   <cffunction name=\"myFunction\" access=\"public\" returntype=\"string\">"),
    QStringLiteral("       <cfargument name=\"myArgument\" type=\"string\" required=\"true\">"),
    QStringLiteral("       <cfset myResult=\"foo\">"),
    QStringLiteral("       <cfreturn myResult>"),
    QStringLiteral("   </cffunction>"),
    QStringLiteral("</cfcomponent>"),
};

// The separator goes between lines only: "a" and "b" give a CR LF b, and finalLineEnd adds one
// more CR LF after b.
QString joinLines(const QStringList& lines, bool finalLineEnd)
{
    QString text = lines.join(QStringLiteral("\r\n"));
    if (finalLineEnd)
        text += QStringLiteral("\r\n");
    return text;
}

QStringList componentPage(bool xhtml)
{
    if (!xhtml)
        return kComponentBlock;
    return QStringList{kXmlDeclaration, kXhtmlDoctype, kXhtmlRoot, QStringLiteral("<body>"), QString(),
                       QStringLiteral("</body>"), QStringLiteral("</html>")}
        + kComponentBlock;
}

} // namespace

QString PageTemplateText(bool xhtml, int kind)
{
    if (kind < 1 || kind > 9)
        return {};
    // frmOther::Command1_Click compares the preview with this exact text to recognise a component,
    // so any change here also changes what it matches.
    if (kind == 9)
        return joinLines(componentPage(xhtml), true);

    // As an example, kind 4 in HTML gives 11 lines: the doctype, the root, four for the head, a
    // blank, <body>, a blank and two closing tags.
    QStringList lines;
    // In HTML mode kind 4 alone gets a doctype; the others start with their directive or, without
    // one, with <html>.
    if (xhtml)
        lines << (kind == 1 ? kPhpXmlDeclaration : kXmlDeclaration) << kXhtmlDoctype;
    else if (kind == 4)
        lines << kHtmlDoctype;
    if (const QString directive = directiveLine(kind); !directive.isEmpty())
        lines << directive;
    lines << (xhtml ? kXhtmlRoot : kHtmlRoot);
    lines << QStringLiteral("<head>") << QStringLiteral("<title>Untitled Document</title>")
          << kMetaStart + (xhtml ? QStringLiteral(" />") : QStringLiteral(">")) << QStringLiteral("</head>");
    if (!isAspNet(kind))
        lines << QString();
    // Streaming a list into a QStringList appends its elements one by one, so the body lines join
    // the same flat list.
    lines << QStringLiteral("<body>") << bodyContent(kind) << QStringLiteral("</body>") << QStringLiteral("</html>");
    return joinLines(lines, true);
}

QString otherSkeletonText(OtherSkeleton kind)
{
    switch (kind) {
    case OtherSkeleton::Css:
        return QStringLiteral("/* CSS Document */");
    case OtherSkeleton::JavaScript:
        return QStringLiteral("// JavaScript Document");
    case OtherSkeleton::Xml:
        return kXmlDeclaration;
    case OtherSkeleton::Wml:
        return joinLines({kXmlDeclaration,
                          QStringLiteral("<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.3//EN\" "
                                         "\"http://www.wapforum.org/DTD/wml13.dtd\" >"),
                          QStringLiteral("<wml>"), QStringLiteral("<card>"), QString(), QStringLiteral("</card>"),
                          QStringLiteral("</wml>")},
                         true);
    case OtherSkeleton::CPlus:
        // The doubled backslash keeps \n as two characters in the generated source; a single one
        // would split the string literal over two lines.
        return joinLines({QStringLiteral("#include <stdio.h>"), QString(),
                          QStringLiteral("int main(int argc, char *argv[])"), QStringLiteral("{"),
                          QStringLiteral("    printf(\"Hello, world\\n\");"), QString(),
                          QStringLiteral("    return 0;"), QString(), QStringLiteral("}")},
                         false);
    case OtherSkeleton::Perl:
        // "print": Perl has no "Print" function.
        return joinLines({QStringLiteral("#!/usr/bin/perl"), QString(),
                          QStringLiteral("print \"Hello, World...\\n\";")},
                         false);
    case OtherSkeleton::Tex:
        // A comment header, not a comment environment: nothing may come before \documentclass.
        return joinLines({QStringLiteral("%"), QStringLiteral("% **** TeX template ****"), QStringLiteral("%"),
                          QString(), QStringLiteral("\\documentclass{article}"),
                          QStringLiteral("\\usepackage[dvips]{graphicx}"), QStringLiteral("\\begin{document}"),
                          QString(), QStringLiteral("Hello World!"), QString(),
                          QStringLiteral("\\end{document}")},
                         true);
    }
    // Reached just for a value outside the enumerators. Without a default label the compiler can
    // warn when a new enumerator has no case.
    return {};
}
