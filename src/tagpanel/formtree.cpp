/*
 * Builds the form-element tree at compile time and hands it out as a constant. Small arrays hold
 * names that several elements share, expand merges them with single names into flat attribute
 * lists, and kRoots joins those lists to a caption, pictures and a snippet for buildTree.
 * formTreeInsertion compares some of the snippet texts literally, so a snippet changed here may
 * have to be changed there too.
 */
#include "tagpanel/formtree.h"

#include "tagpanel/treebuilder.h"

namespace vm::tagpanel {
namespace {

using namespace build;

constexpr std::array<std::string_view, 8> kPointerAndKeyEvents = {
    "onMouseDown", "onMouseUp", "onMouseOver", "onMouseMove", "onMouseOut", "onKeyPress", "onKeyDown",
    "onKeyUp"};
// A Piece is either one name or an array of names. The nested array counts eight, so the expanded
// list has 5 + 8 + 1 = 14 names.
constexpr Piece kFieldEventsList[] = {
    "onBlur", "onChange", "onClick", "onDblClick", "onFocus", kPointerAndKeyEvents, "onSelect"};
constexpr auto kFieldEvents = expand<kFieldEventsList>();
constexpr std::array<std::string_view, 6> kFieldCore = {"id", "style", "title", "dir", "lang", "class"};

constexpr Piece kFormList[] = {
    "action", "method", "enctype", "name", "target", "class", "id", "style", "title", "dir", "lang",
    "onSubmit", "onReset", "onClick", "onDblClick", kPointerAndKeyEvents};
constexpr auto kForm = expand<kFormList>();
// The general names are written out because this list has no "class", which kFieldCore would bring
// in.
constexpr Piece kTextFieldList[] = {
    "name", "disabled", "maxlength", "accesskey", "tabindex", "value", "size", "id", "readonly",
    "style", "title", "dir", "lang", kFieldEvents};
constexpr auto kTextField = expand<kTextFieldList>();
// The count is kept by hand: more names than 19 fail to compile, while fewer leave empty names at
// the end.
constexpr std::array<std::string_view, 19> kTextArea = {
    "cols", "rows", "name", "disabled", "readonly", "accesskey", "class", "tabindex", "label", "wrap",
    "id", "style", "title", "dir", "lang", "onBlur", "onChange", "onFocus", "onSelect"};
// Serves both the check box and the radio button, so a change here reaches both.
constexpr Piece kCheckList[] = {"name", "checked", "accesskey", "tabindex", "value", kFieldCore, kFieldEvents};
constexpr auto kCheck = expand<kCheckList>();
constexpr Piece kListMenuList[] = {
    "name", "multiple", "size", "accesskey", "tabindex", "value", kFieldCore, "onBlur", "onChange",
    "onFocus"};
constexpr auto kListMenu = expand<kListMenuList>();
// Also used for the hidden field.
constexpr Piece kButtonList[] = {"name", "disabled", "accesskey", "tabindex", "value", kFieldCore, kFieldEvents};
constexpr auto kButton = expand<kButtonList>();
constexpr Piece kImageFieldList[] = {
    "name", "disabled", "align", "src", "alt", "usemap", "width", "height", "hspace", "vspace", "border",
    kFieldEvents};
constexpr auto kImageField = expand<kImageFieldList>();
constexpr Piece kFileFieldList[] = {"name", "disabled", "accesskey", "tabindex", "size", kFieldCore, kFieldEvents};
constexpr auto kFileField = expand<kFileFieldList>();

// The two pictures after the captions and lists steer the double-click: ImageItem marks an
// attribute, ImageSpecial a snippet.
constexpr RootSpec kRoots[] = {
    {{}, "Form", ImageFormFrame, kForm, ImageItem, "<form></form>", ImageSpecial},
    {{}, "Text Field", ImageTextField, kTextField, ImageItem, "<input type=\"text\">", ImageSpecial},
    {{}, "Text Area", ImageTextArea, kTextArea, ImageItem, "<textarea></textarea>", ImageSpecial},
    {{}, "Check box", ImageCheckBox, kCheck, ImageItem, "<input type=\"checkbox\">", ImageSpecial},
    {{}, "Radio Button", ImageRadioButton, kCheck, ImageItem, "<input type=\"radio\">", ImageSpecial},
    {{}, "List/Menu", ImageListMenu, kListMenu, ImageItem, "<select></select>", ImageSpecial},
    {{}, "Button", ImagePushButton, kButton, ImageItem, "<input type=\"button\">", ImageSpecial},
    {{}, "Image Field", ImageImageField, kImageField, ImageItem, "<input type=\"image\">", ImageSpecial},
    {{}, "File Field", ImageFileField, kFileField, ImageItem, "<input type=\"file\">", ImageSpecial},
    {{}, "Hidden Field", ImageHiddenField, kButton, ImageItem, "<input type=\"hidden\">", ImageSpecial},
};
constexpr auto kTree = buildTree<kRoots>();

} // namespace

TagTree FillFormElementTree()
{
    return kTree;
}

} // namespace vm::tagpanel
