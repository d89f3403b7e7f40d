#pragma once

#include "tagpanel/tagtree.h"

#include <QString>
#include <QStringList>

// The words the completion lists offer, as data: tag names by language, attribute names by tag,
// values by attribute, style-sheet properties and values. No widget is involved; the pop-ups
// show what these return.
namespace vm::completion {

// A keyed list: its entries in order, repeats kept, and whether the list is to be hidden
// because nothing answers to the key.
struct FillResult {
    QStringList items;
    bool hide = false;
    bool operator==(const FillResult&) const = default;
};

// Tag names in adding order, repeats kept.
QStringList FillHtmlTagList();
QStringList FillAspTagList();
// The HTML and ColdFusion names, or (cfmlOnly) the ColdFusion names alone.
QStringList FillCfmlTagList(bool cfmlOnly);
QStringList FillJspTagList();
QStringList FillWmlTagList();

// Attribute names of a tag. Keys compare upper-cased and whole, nothing trimmed.
FillResult FillWmlAttributeList(const QString& tagName);
// HTML, JSP custom tags and ColdFusion; a name none of them knows goes on, in its own case,
// to the ASP.NET controls. A known tag without attributes gives an empty list.
FillResult FillAttributeList(const QString& tagName);
FillResult FillAspNetPropertyList(const QString& tagName);

// Values offered for an attribute. The second argument is accepted and never read.
FillResult FillAttributeValueList(const QString& attributeName, const QString& unused = {});

// The 21 style-sheet properties, each ending in a colon.
QStringList FillCssPropertyList();
// Values of a property, the key compared exactly ("color:", "font-generic"); "font:" gives the
// installed font families. The second argument is accepted and never read.
QStringList FillCssValueList(const QString& key, const QString& unused = {});

// The installed font families without private ones, read once per process.
QStringList cssFontFamilies();

// The separator line of the style-sheet value lists: shown, never chosen.
inline constexpr QStringView kCssSeparator = u"-------------";

// The tables behind the attribute and value lists.
tagpanel::LabelTable HtmlAttributeTable();
tagpanel::LabelTable CfmlAttributeTable();
tagpanel::LabelTable AttributeValueTable();

} // namespace vm::completion
