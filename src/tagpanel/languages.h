#pragma once

#include "tagpanel/tagtree.h"

#include <QStringView>

#include <vector>

namespace vm::tagpanel {

// The entries of the language list, in order: HTML, WML, ASP.NET, CFML, CSS, JSP.
Names LanguageListEntries();

// What choosing a language does: the double-click mode and the tables that make its tree,
// attached in order. Names are compared whole and case-sensitively; "VB" is served although the
// list does not offer it; any other text gives Plain and no tree.
struct LanguageChoice {
    TagTreeMode mode = TagTreeMode::Plain;
    std::vector<TagTree> parts;
};
LanguageChoice ChooseLanguage(QStringView text);

} // namespace vm::tagpanel
