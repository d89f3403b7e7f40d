/*
 * Holds the property and event names of the ASP.NET controls and item styles, and serves them both
 * as a flat table and as a tag tree in three parts. Small shared groups of names are combined into
 * one list per control, the lists are tied to their upper-case labels in kTable, and kRoots and
 * the three tree parts are derived from that table. A name added to a control's list therefore
 * reaches the completion table and the tree together. The lists and trees are constexpr, so they
 * are put together during compilation and the public functions merely hand them out.
 */
#include "tagpanel/aspnet.h"

#include "tagpanel/treebuilder.h"

namespace vm::tagpanel {
namespace {

using namespace build;

// The group sizes are written out, so they have to change with the names: one name too many does
// not compile, while one too few leaves an empty name at the end of the group. The groups are runs
// of names that follow one another alphabetically, which lets a control's list take in a whole
// group and still stay in order.
constexpr std::array<std::string_view, 4> kBorder = {"BackColor", "BorderColor", "BorderStyle", "BorderWidth"};
constexpr std::array<std::string_view, 8> kFont = {
    "Font-Bold", "Font-Italic", "Font-Name", "Font-Names", "Font-Overline", "Font-Size", "Font-Strikeout",
    "Font-Underline"};
// A list is declared in two steps. The Piece array mixes single names with whole groups, and
// expand turns it into the flat list. The array needs a name of its own because it is passed as a
// template argument, which must refer to an object with static storage. The result here has 13
// names: five single ones and the eight of kFont.
constexpr Piece kAppearanceList[] = {"CssClass", "Enabled", "EnableViewState", kFont, "ForeColor", "Height"};
constexpr auto kAppearance = expand<kAppearanceList>();
constexpr std::array<std::string_view, 6> kEvent = {
    "OnDataBinding", "OnDisposed", "OnInit", "OnLoad", "OnPreRender", "OnUnload"};
// The names common to many controls, 30 in all: 4 from kBorder, 13 from kAppearance, 6 from kEvent
// and 7 single ones. A change here reaches each control that includes kControl, but not those that
// spell out their names to fit others in between.
constexpr Piece kControlList[] = {
    "AccessKey", kBorder, kAppearance, "ID", kEvent, "runat", "TabIndex", "ToolTip", "Visible", "Width"};
constexpr auto kControl = expand<kControlList>();
// Gives 19 names: 4 from kBorder, 8 from kFont and 7 single ones. The default Count of styleGroup
// below repeats this number, so the two have to be changed together.
constexpr Piece kStyleList[] = {
    kBorder, "CssClass", kFont, "ForeColor", "Height", "HorizontalAlign", "VerticalAlign", "Width", "Wrap"};
constexpr auto kStyle = expand<kStyleList>();
// The day-header style of the calendar also has the cell spacing of its table.
constexpr Piece kStyleWithCellsList[] = {
    kBorder, "CellPadding", "CellSpacing", "CssClass", kFont, "ForeColor", "Height", "HorizontalAlign",
    "VerticalAlign", "Width", "Wrap"};
// Comes to 21 names, the 19 of kStyle and the two cell names.
constexpr auto kStyleWithCells = expand<kStyleWithCellsList>();
constexpr std::array<std::string_view, 10> kListBinding = {
    "DataMember", "DataSource", "DataTextField", "DataTextFormatString", "DataValueField",
    "OnSelectedIndexChanged", "RepeatColumns", "RepeatDirection", "RepeatLayout", "TextAlign"};
constexpr std::array<std::string_view, 8> kValidator = {
    "ControlToValidate", "Display", "EnableClientScript", "ErrorMessage", "MaximumValue", "MinimumValue",
    "Text", "Type"};
// Already contains the six names of kEvent, sorted in among the command and item events. A list
// that takes this group must not take kEvent as well, or those six would appear twice in the
// completion table.
constexpr std::array<std::string_view, 16> kGridEvent = {
    "OnCancelCommand", "OnDataBinding", "OnDeleteCommand", "OnDisposed", "OnEditCommand", "OnInit",
    "OnItemCommand", "OnItemCreated", "OnItemdataBound", "OnLoad", "OnPageIndexChanged", "OnPreRender",
    "OnSelectedIndexChanged", "OnSortCommand", "OnUnload", "OnUpdateCommand"};

// Names the kStyle list under a given prefix, such as DayStyle. It is a reference to the array
// inside Prefixed, so two lists that ask for the same prefix and count share one array, as the
// data grid and the data list do for FooterStyle.
template <FixedString Prefix, std::size_t Count = 19>
constexpr const auto& styleGroup = Prefixed<Prefix, kStyle, Count>::names;

// Unlike kStyle, this includes Enabled and EnableViewState, which come in with kAppearance, so it
// has 21 names instead of 19.
constexpr Piece kAlternatingitemstyleList[] = {
    kBorder, kAppearance, "HorizontalAlign", "VerticalAlign", "Width", "Wrap"};
constexpr auto kAlternatingitemstyle = expand<kAlternatingitemstyleList>();

constexpr Piece kAspAdrotatorList[] = {
    "AccessKey", "AdvertisementFile", kBorder, kAppearance, "ID", "KeywordFilter", "OnAdCreated",
    kEvent, "runat", "TabIndex", "Target", "ToolTip", "Visible", "Width"};
constexpr auto kAspAdrotator = expand<kAspAdrotatorList>();

// Holds the 30 names of kControl plus CommandArgument, CommandName and OnClick. The pieces are
// listed one by one because the extra names belong between them: the two command names go before
// CssClass, and OnClick before OnDataBinding.
constexpr Piece kAspButtonList[] = {
    "AccessKey", kBorder, "CommandArgument", "CommandName", kAppearance, "ID", "OnClick", kEvent,
    "runat", "TabIndex", "ToolTip", "Visible", "Width"};
constexpr auto kAspButton = expand<kAspButtonList>();

constexpr Piece kAspButtoncolumnList[] = {
    "ButtonType", "CommandName", "DataTextField", "DataTextFormatString", "FooterStyle",
    "FooterText", "HeaderImageUrl", "HeaderStyle", "HeaderText", "ItemStyle", "SortExpression",
    "Text", "Visible"};
constexpr auto kAspButtoncolumn = expand<kAspButtoncolumnList>();

// The style groups make up most of this list: eight of 19 names and the day-header group of 21, or
// 173 of 220 entries. kAppearance cannot be used, since the day styles belong between CssClass and
// Enabled, so its parts are written out.
constexpr Piece kAspCalendarList[] = {
    "AccessKey", kBorder, "CellPadding", "CellSpacing", "CssClass",
    Prefixed<"DayHeaderStyle", kStyleWithCells>::names, "DayNameFormat", styleGroup<"DayStyle">,
    "Enabled", "EnableViewState", kFont, "ForeColor", "Height", "ID", "NextMonthText",
    "NextPrevFormat", styleGroup<"NextPrevStyle">, kEvent, "OnSelectionChanged",
    "OnVisibleMonthChanged", styleGroup<"OtherMonthDayStyle">, "PrevMonthText", "runat",
    styleGroup<"SelectedDayStyle">, "SelectionMode", "SelectMonthText",
    styleGroup<"SelectorStyle">, "SelectWeekText", "ShowDayHeader", "ShowGridLines",
    "ShowNextPrevMonth", "ShowTitle", "TabIndex", "TitleFormat", styleGroup<"TitleStyle">,
    styleGroup<"TodayDayStyle">, "ToolTip", "Visible", "VisibleDate",
    styleGroup<"WeekendDayStyle">, "Width"};
constexpr auto kAspCalendar = expand<kAspCalendarList>();

// Here the control's own names come first and the shared ones follow as a block, so the list as a
// whole is not alphabetical. Several lists below are built in the same way, with the own names
// before or after kControl.
constexpr Piece kAspCheckboxList[] = {
    "AutoPostBack", "Checked", "OnCheckedChanged", "TextAlign", kControl};
constexpr auto kAspCheckbox = expand<kAspCheckboxList>();

constexpr Piece kAspCheckboxlistList[] = {
    "AutoPostBack", kListBinding, kControl, "Wrap"};
constexpr auto kAspCheckboxlist = expand<kAspCheckboxlistList>();

// Names its validator properties singly because kValidator would also bring in Display,
// MaximumValue and MinimumValue. The custom validator below does the same, as it lists neither
// Type nor the two limits.
constexpr Piece kAspComparevalidatorList[] = {
    kControl, "Wrap", "ControlToCompare", "ControlToValidate", "EnableClientScript",
    "ErrorMessage", "Operator", "Text", "Type", "ValueToCompare"};
constexpr auto kAspComparevalidator = expand<kAspComparevalidatorList>();

constexpr Piece kAspCustomvalidatorList[] = {
    kControl, "Wrap", "ClientValidationFunction", "ControlToValidate", "Display",
    "EnableClientScript", "ErrorMessage", "Text"};
constexpr auto kAspCustomvalidator = expand<kAspCustomvalidatorList>();

// Seven style groups of 19 names give 133 of the 188 entries. As in the calendar, the groups fall
// between the names of kAppearance, so that piece is written out; the events come from kGridEvent
// alone.
constexpr Piece kAspDatagridList[] = {
    "AccessKey", "AllowCustomPaging", "AllowPaging", "AllowSorting",
    styleGroup<"AlternatingItemStyle">, "AutoGenerateColumns", "BackImageUrl", kBorder,
    "CellPadding", "CellSpacing", "CssClass", "DataKeyField", "DataMember", "DataSource",
    "EditItemIndex", styleGroup<"EditItemStyle">, "Enabled", "EnableViewState", kFont,
    styleGroup<"FooterStyle">, "ForeColor", styleGroup<"HeaderStyle">, "Height", "HorizontalAlign",
    "ID", styleGroup<"ItemStyle">, kGridEvent, styleGroup<"PagerStyle">, "runat", "SelectedIndex",
    styleGroup<"SelectedItemStyle">, "ShowFooter", "ShowHeader", "TabIndex", "ToolTip", "Visible",
    "Width"};
constexpr auto kAspDatagrid = expand<kAspDatagridList>();

// The alternating style asks for 18 names instead of 19, which makes it a different array from the
// one the data grid uses under the same prefix. The other style groups keep the default count.
constexpr Piece kAspDatalistList[] = {
    "AccessKey", styleGroup<"AlternatingItemStyle", 18>, kBorder, "CellPadding", "CellSpacing",
    "CssClass", "DataKeyField", "DataMember", "DataSource", "EditItemIndex",
    styleGroup<"EditItemStyle">, "Enabled", "EnableViewState", kFont, styleGroup<"FooterStyle">,
    "ForeColor", "GridLines", styleGroup<"HeaderStyle">, "Height", "HorizontalAlign", "ID",
    styleGroup<"ItemStyle">, kGridEvent, "RepeatColumns", "RepeatDirection", "RepeatLayout",
    "runat", "SelectedIndex", styleGroup<"SelectedItemStyle">, styleGroup<"SeparatorStyle">,
    "ShowFooter", "ShowHeader", "TabIndex", "ToolTip", "Visible", "Width"};
constexpr auto kAspDatalist = expand<kAspDatalistList>();

// Takes BackColor without the three border names, so kBorder does not fit and the name stands
// alone.
constexpr Piece kAspDropdownlistList[] = {
    "AccessKey", "AutoPostBack", "BackColor", "CssClass", "DataMember", "DataSource",
    "DataTextField", "DataTextFormatString", "DataValueField", "Enabled", "EnableViewState", kFont,
    "ForeColor", "Height", "ID", kEvent, "runat", "TabIndex", "Visible", "Width"};
constexpr auto kAspDropdownlist = expand<kAspDropdownlistList>();

// Takes one name from each of two style families, so the prefixed names are written in full
// instead of through styleGroup.
constexpr Piece kAspEditcommandcolumnList[] = {
    "ButtonType", "CancelText", "EditText", "HeaderStyle-Wrap", "HeaderText", "ItemStyle-Wrap",
    "runat", "UpdateText"};
constexpr auto kAspEditcommandcolumn = expand<kAspEditcommandcolumnList>();

constexpr Piece kAspHyperlinkList[] = {
    "AccessKey", kBorder, kAppearance, "ID", "ImageUrl", "NavigateUrl", kEvent, "runat",
    "TabIndex", "Target", "Text", "ToolTip", "Visible", "Width"};
constexpr auto kAspHyperlink = expand<kAspHyperlinkList>();

constexpr Piece kAspHyperlinkcolumnList[] = {
    "DatanavigateUrlField", "DatanavigateUrlFormatString", "DataTextField", "DataFormatString",
    "FooterStyle", "FooterText", "HeaderImageUrl", "HeaderStyle", "ItemStyle", "NavigateUrl",
    "SortExpression", "Target", "text", "Visible"};
constexpr auto kAspHyperlinkcolumn = expand<kAspHyperlinkcolumnList>();

constexpr Piece kAspImageList[] = {
    kControl, "Wrap", "AlternateText", "ImageAlign", "ImageUrl"};
constexpr auto kAspImage = expand<kAspImageList>();

constexpr Piece kAspImagebuttonList[] = {
    "AlternateText", "ImageAlign", "ImageUrl"};
constexpr auto kAspImagebutton = expand<kAspImagebuttonList>();

// Enabled and EnableViewState appear twice, once here and once through kControl. The list has 34
// entries but 32 different names; the completion table keeps the repeats, and the tree, built with
// Repeats::Drop, shows each name once. The link button and panel lists repeat the same two names.
constexpr Piece kAspLabelList[] = {
    "Enabled", "EnableViewState", "Text", kControl, "Wrap"};
constexpr auto kAspLabel = expand<kAspLabelList>();

constexpr Piece kAspLinkbuttonList[] = {
    "Enabled", "EnableViewState", "Text", kControl, "Wrap"};
constexpr auto kAspLinkbutton = expand<kAspLinkbuttonList>();

constexpr Piece kAspListboxList[] = {
    "AutoPostBack", kListBinding, kControl, "Wrap"};
constexpr auto kAspListbox = expand<kAspListboxList>();

constexpr Piece kAspListitemList[] = {
    "Text", "Value"};
constexpr auto kAspListitem = expand<kAspListitemList>();

constexpr Piece kAspLiteralList[] = {
    "EnableViewState", "ID", kEvent, "runat", "Text", "Visible"};
constexpr auto kAspLiteral = expand<kAspLiteralList>();

constexpr Piece kAspPanelList[] = {
    "BackImageUrl", "Enabled", "EnableViewState", kControl};
constexpr auto kAspPanel = expand<kAspPanelList>();

constexpr Piece kAspPlaceholderList[] = {
    "EnableViewState", "ID", kEvent, "runat", "Visible"};
constexpr auto kAspPlaceholder = expand<kAspPlaceholderList>();

constexpr Piece kAspRadiobuttonList[] = {
    "AccessKey", "AutoPostBack", kBorder, "Checked", kAppearance, "ID", "OnCheckedChanged", kEvent,
    "runat", "TabIndex", "ToolTip", "Visible", "Width"};
constexpr auto kAspRadiobutton = expand<kAspRadiobuttonList>();

constexpr Piece kAspRadiobuttonlistList[] = {
    "AutoPostBack", "CellPadding", "CellSpacing", kListBinding, kControl, "Wrap"};
constexpr auto kAspRadiobuttonlist = expand<kAspRadiobuttonlistList>();

constexpr Piece kAspRangevalidatorList[] = {
    kValidator, kControl, "Wrap"};
constexpr auto kAspRangevalidator = expand<kAspRangevalidatorList>();

constexpr Piece kAspRegularexpressionvalidatorList[] = {
    "ValidationExpression", kValidator, kControl, "Wrap"};
constexpr auto kAspRegularexpressionvalidator = expand<kAspRegularexpressionvalidatorList>();

// The item events belong between OnInit and OnLoad, so the names of kEvent are written out one by
// one.
constexpr Piece kAspRepeaterList[] = {
    "DataMember", "DataSource", "ID", "OnDataBinding", "OnDisposed", "OnInit", "OnItemCommand",
    "OnItemCreated", "OnLoad", "OnPreRender", "OnUnload", "runat", "Visible"};
constexpr auto kAspRepeater = expand<kAspRepeaterList>();

constexpr Piece kAspRequiredfieldvalidatorList[] = {
    kValidator, kControl, "Wrap"};
constexpr auto kAspRequiredfieldvalidator = expand<kAspRequiredfieldvalidatorList>();

// BackImageUrl falls between BackColor and BorderColor, and GridLines between ForeColor and
// Height, so neither kBorder nor kAppearance can be used whole.
constexpr Piece kAspTableList[] = {
    "AccessKey", "BackColor", "BackImageUrl", "BorderColor", "BorderStyle", "BorderWidth",
    "CssClass", "Enabled", "EnableViewState", kFont, "ForeColor", "GridLines", "Height",
    "HorizontalAlign", "ID", kEvent, "runat", "TabIndex", "ToolTip", "Visible", "Width"};
constexpr auto kAspTable = expand<kAspTableList>();

constexpr Piece kAspTablecellList[] = {
    "RowSpan", "ColumnSpan", kControl, "Wrap"};
constexpr auto kAspTablecell = expand<kAspTablecellList>();

constexpr Piece kAspTableheadercellList[] = {
    "RowSpan", "ColumnSpan", kControl, "Wrap"};
constexpr auto kAspTableheadercell = expand<kAspTableheadercellList>();

constexpr Piece kAspTablerowList[] = {
    "AccessKey", kBorder, kAppearance, "ID", "MaxLength", kEvent, "Rows", "runat", "TabIndex",
    "Text", "TextMode", "ToolTip", "Visible", "Width", "Wrap"};
constexpr auto kAspTablerow = expand<kAspTablerowList>();

constexpr Piece kAspTextboxList[] = {
    "AccessKey", "AutoPostBack", kBorder, "Columns", kAppearance, "ID", kEvent, "runat",
    "TabIndex", "ToolTip", "Visible", "Width", "Wrap"};
constexpr auto kAspTextbox = expand<kAspTextboxList>();

constexpr Piece kAspValidationsummaryList[] = {
    "AccessKey", kBorder, kAppearance, "ID", kEvent, "runat", "ShowMessageBox", "ShowSummary",
    "TabIndex", "ToolTip", "Visible", "Width", "Wrap"};
constexpr auto kAspValidationsummary = expand<kAspValidationsummaryList>();

constexpr Piece kAspXmlList[] = {
    "Document", "DocumentContent", "DocumentSource", "ID", kEvent, "runat", "Transform", "ToolTip",
    "TransformSource", "Visible"};
constexpr auto kAspXml = expand<kAspXmlList>();

constexpr Piece kItemstyleList[] = {
    kStyle};
constexpr auto kItemstyle = expand<kItemstyleList>();

// The rows are in ascending label order. Their positions matter as well, because the three tree
// parts below are cut out by row number.
constexpr LabelItems kTable[] = {
    {"ALTERNATINGITEMSTYLE", kAlternatingitemstyle},
    {"ASP:ADROTATOR", kAspAdrotator},
    {"ASP:BUTTON", kAspButton},
    {"ASP:BUTTONCOLUMN", kAspButtoncolumn},
    {"ASP:CALENDAR", kAspCalendar},
    {"ASP:CHECKBOX", kAspCheckbox},
    {"ASP:CHECKBOXLIST", kAspCheckboxlist},
    {"ASP:COMPAREVALIDATOR", kAspComparevalidator},
    {"ASP:CUSTOMVALIDATOR", kAspCustomvalidator},
    {"ASP:DATAGRID", kAspDatagrid},
    {"ASP:DATALIST", kAspDatalist},
    {"ASP:DROPDOWNLIST", kAspDropdownlist},
    {"ASP:EDITCOMMANDCOLUMN", kAspEditcommandcolumn},
    {"ASP:HYPERLINK", kAspHyperlink},
    {"ASP:HYPERLINKCOLUMN", kAspHyperlinkcolumn},
    {"ASP:IMAGE", kAspImage},
    {"ASP:IMAGEBUTTON", kAspImagebutton},
    {"ASP:LABEL", kAspLabel},
    {"ASP:LINKBUTTON", kAspLinkbutton},
    {"ASP:LISTBOX", kAspListbox},
    {"ASP:LISTITEM", kAspListitem},
    {"ASP:LITERAL", kAspLiteral},
    {"ASP:PANEL", kAspPanel},
    {"ASP:PLACEHOLDER", kAspPlaceholder},
    {"ASP:RADIOBUTTON", kAspRadiobutton},
    {"ASP:RADIOBUTTONLIST", kAspRadiobuttonlist},
    {"ASP:RANGEVALIDATOR", kAspRangevalidator},
    {"ASP:REGULAREXPRESSIONVALIDATOR", kAspRegularexpressionvalidator},
    {"ASP:REPEATER", kAspRepeater},
    {"ASP:REQUIREDFIELDVALIDATOR", kAspRequiredfieldvalidator},
    {"ASP:TABLE", kAspTable},
    {"ASP:TABLECELL", kAspTablecell},
    {"ASP:TABLEHEADERCELL", kAspTableheadercell},
    {"ASP:TABLEROW", kAspTablerow},
    {"ASP:TEXTBOX", kAspTextbox},
    {"ASP:VALIDATIONSUMMARY", kAspValidationsummary},
    {"ASP:XML", kAspXml},
    {"ITEMSTYLE", kItemstyle},
};

// The tree shows each name of a label once.
constexpr auto kRoots = rootsFromLabels<kTable>();
// The bounds are a zero-based first row and the row after the last, so each part starts where the
// previous one stops: rows 0 to 9 end with the data grid, 10 to 18 run from the data list to the
// link button, and 19 to 37 take the rest. After adding a row, raise the last bound to 39, or the
// final row appears in no part; a row inserted further up also moves labels across the cuts.
constexpr auto kPart1 = buildTree<kRoots, Repeats::Drop, 0, 10>();
constexpr auto kPart2 = buildTree<kRoots, Repeats::Drop, 10, 19>();
constexpr auto kPart3 = buildTree<kRoots, Repeats::Drop, 19, 38>();

} // namespace

LabelTable AspNetPropertyTable()
{
    // Hands out the lists with their repeats, since Repeats::Drop applies to the trees alone.
    return kTable;
}

TagTree FillTagTreeAspNet1()
{
    return kPart1;
}

TagTree FillTagTreeAspNet2()
{
    return kPart2;
}

TagTree FillTagTreeAspNet3()
{
    return kPart3;
}

} // namespace vm::tagpanel
