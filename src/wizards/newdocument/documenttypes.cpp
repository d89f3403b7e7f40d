/*
 * Holds a fixed table of document types and produces the starting text for a chosen one. A caller
 * takes a row from documentTypeRows and passes it to documentTypePreview, where the row's action
 * decides which other field is read: a page kind, a procedure or a fixed line. Page and procedure
 * rows get their text from the skeleton functions, while a line row carries its own.
 */
#include "wizards/newdocument/documenttypes.h"

#include "wizards/newdocument/pageskeletons.h"
#include "xmlref/xslskeletons.h"

namespace {

using A = DocumentTypeAction;
using P = DocumentTypeProcedure;

// The second value is the 1-based position of the parent row, or 0 at the top level: the PHP row
// holds 9, and Dynamic is the ninth row. Adding or removing a row shifts those after it, so the
// parent numbers 9, 19 and 23 must follow. Names repeat, such as JavaScript under 1 and 23 with
// different actions, so a name alone does not identify a row.
constexpr DocumentTypeRow kRows[] = {
    {"Basic", 0, "tag1", 16, A::Group, 0, P::None, "", "", true},
    {"HTML", 1, "", 19, A::Page, 4, P::None, "", "HTML", true},
    {"CSS", 1, "", 19, A::Procedure, 0, P::Css, "", "CSS", false},
    {"JavaScript", 1, "", 19, A::Procedure, 0, P::JavaScript, "", "JavaScript", false},
    {"XML", 1, "", 19, A::Procedure, 0, P::Xml, "", "XML", false},
    {"WML", 1, "", 19, A::Procedure, 0, P::Wml, "", "WML", false},
    {"Framesets...", 0, "tag5", 19, A::Framesets, 0, P::None, "", "", true},
    {"From Templates...", 0, "tag6", 19, A::Template, 0, P::None, "", "", false},
    {"Dynamic", 0, "tag2", 16, A::Group, 0, P::None, "", "", true},
    {"ASP.NET JavaScript", 9, "", 19, A::Page, 3, P::None, "", "ASP", true},
    {"ASP.NET VBScript", 9, "", 19, A::Page, 5, P::None, "", "ASP", true},
    {"ASP.NET VB", 9, "", 19, A::Page, 7, P::None, "", "ASP", true},
    {"ASP.NET C#", 9, "", 19, A::Page, 6, P::None, "", "ASP", true},
    {"JSP", 9, "", 19, A::Page, 2, P::None, "", "JSP", true},
    {"PHP", 9, "", 19, A::Page, 1, P::None, "", "PHP", true},
    {"ColdFusion", 9, "", 19, A::Page, 8, P::None, "", "CFML", true},
    {"ColdFusion Component", 9, "", 19, A::Page, 9, P::None, "", "CFML", true},
    {"XML", 9, "", 19, A::Procedure, 0, P::Xml, "", "XML", false},
    {"XSL", 0, "tag3", 16, A::Group, 0, P::None, "", "", true},
    {"XSLT", 19, "", 19, A::Procedure, 0, P::Xsl1, "", "XML", false},
    {"MS XSLT", 19, "", 19, A::Procedure, 0, P::Xsl2, "", "XML", false},
    {"XSL WD", 19, "", 19, A::Procedure, 0, P::Xsl3, "", "XML", false},
    {"Other", 0, "tag4", 16, A::Group, 0, P::None, "", "", true},
    {"Perl", 23, "", 19, A::Procedure, 0, P::Perl, "", "Perl", false},
    {"VB", 23, "", 19, A::Line, 0, P::None, "' VB Document", "Basic", false},
    {"VB Script", 23, "", 19, A::Line, 0, P::None, "' VB Script Document", "Basic", false},
    {"Python", 23, "", 19, A::Line, 0, P::None, "", "Python", false},
    {"Java", 23, "", 19, A::Line, 0, P::None, "// Java Document", "Java", false},
    {"JavaScript", 23, "", 19, A::Line, 0, P::None, "// JavaScript Document", "JavaScript", false},
    {"C/C++", 23, "", 19, A::Procedure, 0, P::CPlus, "", "C/C++", false},
    {"C-Sharp", 23, "", 19, A::Line, 0, P::None, "// C# Document", "C/C++", false},
    {"SQL", 23, "", 19, A::Line, 0, P::None, "", "SQL", false},
    {"Pascal", 23, "", 19, A::Line, 0, P::None, "", "Pascal", false},
    {"TeX", 23, "", 19, A::Procedure, 0, P::Tex, "", "LaTex", false},
};

// The switch has no default, so a compiler can warn when a new procedure lacks a case. None gives
// an empty string.
QString procedureText(DocumentTypeProcedure procedure)
{
    switch (procedure) {
    case P::Css:
        return otherSkeletonText(OtherSkeleton::Css);
    case P::JavaScript:
        return otherSkeletonText(OtherSkeleton::JavaScript);
    case P::Xml:
        return otherSkeletonText(OtherSkeleton::Xml);
    case P::Wml:
        return otherSkeletonText(OtherSkeleton::Wml);
    case P::Xsl1:
        return XslStylesheetText();
    case P::Xsl2:
        return XslMsStylesheetText();
    case P::Xsl3:
        return XslWdStylesheetText();
    case P::CPlus:
        return otherSkeletonText(OtherSkeleton::CPlus);
    case P::Perl:
        return otherSkeletonText(OtherSkeleton::Perl);
    case P::Tex:
        return otherSkeletonText(OtherSkeleton::Tex);
    case P::None:
        break;
    }
    return {};
}

} // namespace

// The span points at the static table, so it stays valid for the whole run. Its indexes start at
// 0, so parent number 9 is element 8.
std::span<const DocumentTypeRow> documentTypeRows()
{
    return kRows;
}

// The xhtml flag matters to page rows only. Group, frameset and template rows take the default
// branch and give an empty text, as do line rows with an empty line, such as Python.
QString documentTypePreview(const DocumentTypeRow& row, bool xhtml)
{
    switch (row.action) {
    case A::Page:
        return PageTemplateText(xhtml, row.pageKind);
    case A::Procedure:
        return procedureText(row.procedure);
    case A::Line:
        return QString::fromLatin1(row.line);
    default:
        return {};
    }
}
