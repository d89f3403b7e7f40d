#pragma once

#include "tagpanel/insertionrules.h"

#include <QString>
#include <QStringList>

// What a choice in a completion list writes, and what follows it. Texts only; the pop-ups hand
// them to the insertion routines.
namespace vm::completion {

using tagpanel::TagInsertion;

// A tag name chosen after "<" (which stays in the text).
TagInsertion tagChoice(const QString& name);

// An attribute chosen after the blank that opened the list.
TagInsertion attributeChoice(const QString& name);

// What follows the attribute choice.
enum class AttributeFollowUp { ColorForm, FileName, Values };
AttributeFollowUp attributeFollowUp(const QString& attribute);

// A value chosen for `attribute`: the text to insert, or the content-list command.
struct ValueChoice {
    bool contentList = false;
    QString text;
};
ValueChoice valueChoice(const QString& attribute, const QString& value);

// A style-sheet property chosen: its name and a blank; "font:" goes on to the font families.
QString propertyChoiceText(const QString& property);
bool opensFontFamilies(const QString& property);

// A style-sheet value chosen for `property`.
struct CssValueChoice {
    enum class Kind { Insert, Color, Image, Percentage, Length, Nothing };
    Kind kind = Kind::Nothing;
    QString text; // for Insert
};
CssValueChoice cssValueChoice(const QString& property, const QString& value);

// The marked font families as a font list: ", " between and after them, names quoted but for
// six plain ones. Empty when nothing is marked.
QString fontFamiliesText(const QStringList& marked);

} // namespace vm::completion
