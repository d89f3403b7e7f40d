/*
 * Answers which attributes a tag takes and which values an attribute takes, by looking the
 * upper-cased name up in label tables. The flag in the result hides the list when no label
 * matches.
 */
#include "completion/vocabulary.h"

#include "completion/labellookup.h"
#include "dialogs/languagecodes.h"
#include "tagpanel/aspnet.h"
#include "tagpanel/jsp.h"
#include "tagpanel/wml.h"

namespace vm::completion {
namespace {

// The list of the label equal to the whole upper-cased key; hidden when no label answers.
FillResult lookUp(tagpanel::LabelTable table, const QString& name)
{
    // A label with no items still counts as found: the list is empty but not marked hidden.
    if (const tagpanel::LabelItems* entry = findLabel(table, name.toUpper()))
        return {namesToList(entry->items), false};
    return {{}, true};
}

} // namespace

FillResult FillWmlAttributeList(const QString& tagName)
{
    return lookUp(tagpanel::WmlAttributeTable(), tagName);
}

FillResult FillAttributeList(const QString& tagName)
{
    const QString key = tagName.toUpper();
    // The first table with the label wins, so later ones never add to its items; ASP.NET is asked
    // last.
    for (tagpanel::LabelTable table : {HtmlAttributeTable(), tagpanel::JspAttributeTable(), CfmlAttributeTable()}) {
        if (const tagpanel::LabelItems* entry = findLabel(table, key))
            return {namesToList(entry->items), false};
    }
    return FillAspNetPropertyList(tagName);
}

FillResult FillAspNetPropertyList(const QString& tagName)
{
    return lookUp(tagpanel::AspNetPropertyTable(), tagName);
}

FillResult FillAttributeValueList(const QString& attributeName, const QString&)
{
    const QString key = attributeName.toUpper();
    // Must come before the table lookup, whose LANG row is empty.
    if (key == u"LANG")
        return {namesToList(elementdialogs::languageCodeItems()), false};
    return lookUp(AttributeValueTable(), attributeName);
}

} // namespace vm::completion
