#pragma once

#include <QString>

#include <span>
#include <string_view>

namespace vm::tagpanel {

// The picture number of a tag-panel node, which is also its kind.
enum TagNodeImage : int {
    ImageTag = 16,      // a tag, control or grouping root; inserts nothing
    ImageGroup = 17,    // a grouping entry below a root
    ImageItem = 18,     // an insertable item
    ImageSpecial = 19,  // a snippet or special entry with its own rule
    ImageLanguage = 20, // an entry of the language list
};

// Pictures of the ten form-element roots.
enum FormElementImage : int {
    ImageFormFrame = 4,
    ImageTextField = 5,
    ImageListMenu = 6,
    ImagePushButton = 7,
    ImageCheckBox = 8,
    ImageRadioButton = 9,
    ImageTextArea = 10,
    ImageImageField = 12,
    ImageFileField = 21,
    ImageHiddenField = 22,
};

// How a double-click in the tag tree turns a node into text.
enum class TagTreeMode { Plain, Html, Cfml, Css };

// One node of a tree held as data. `parent` indexes an earlier entry of the same table (-1 for
// a root); an empty key counts as no key.
struct TagTreeEntry {
    int parent = -1;
    std::string_view key;
    std::string_view text;
    int image = ImageTag;
};

using TagTree = std::span<const TagTreeEntry>;
using Names = std::span<const std::string_view>;

// A label of a shared vocabulary (an upper-case tag name) with its names in order.
struct LabelItems {
    std::string_view label;
    Names items;
};
using LabelTable = std::span<const LabelItems>;

inline QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace vm::tagpanel
