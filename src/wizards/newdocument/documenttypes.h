#pragma once

#include <QString>
#include <span>

// The rows of the New Document dialog's type tree, in tree order.
enum class DocumentTypeAction {
    Group,      // a group node: nothing
    Page,       // PageTemplateText(xhtml, pageKind)
    Procedure,  // one of the dialog's text procedures (Css ... Tex)
    Line,       // the one-line text (or none) of the row
    Framesets,  // closes the dialog and opens the Framesets dialog
    Template,   // asks for a template file
};

enum class DocumentTypeProcedure { None, Css, JavaScript, Xml, Wml, Xsl1, Xsl2, Xsl3, CPlus, Perl, Tex };

struct DocumentTypeRow {
    const char* text;
    int parent;  // index (from 1) of the group row, 0 for a root
    const char* key;
    int picture;
    DocumentTypeAction action;
    int pageKind;
    DocumentTypeProcedure procedure;
    const char* line;
    const char* language;
    bool xhtmlBox;  // the XHTML box stays enabled
};

// The 34 rows; row i (from 1) is element i - 1.
std::span<const DocumentTypeRow> documentTypeRows();

// The starting text of a row (empty for groups and the two special rows).
QString documentTypePreview(const DocumentTypeRow& row, bool xhtml);
