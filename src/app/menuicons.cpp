/*
 * Turns a picture number from the menus' or the tool bars' list into an icon. Constant tables map
 * list and number to a theme name; programIcon looks the number up, registers the bundled
 * resources on the first hit and asks themeIcon for that name. Menu items take one step more:
 * MenuIconTable gives the picture number for an item key, and menuPictureIcon adds 1 to reach the
 * image number. For example, mnuFile_New has picture 71, which is image 72, "document-new".
 */
#include "app/menuicons.h"

#include "platform/windows/themeicon.h"

#include <QFile>
#include <array>

// Q_INIT_RESOURCE declares a function at the place where it is used, so it must stand outside any
// namespace; inside vm::app the names would not link. That is why this function is global while
// its caller is not.
static void initBundledIcons()
{
    Q_INIT_RESOURCE(menuicons);
    Q_INIT_RESOURCE(iconraster);
}

namespace vm::app {
namespace {

// The key is list and number together, since one number can mean two pictures: image 120 is
// "font-select" for the menus and "view-list-bullet" for the tool bars. The size is written out,
// so an added row does not compile until the count is raised, and a removed row needs a lower
// count, or a zeroed row with a null themeName stays at the end.
constexpr std::array<IconRow, 85> kIcons{{
    // Menus.
    {ImageList::Menu, 25, "edit-cut"},
    {ImageList::Menu, 31, "document-revert"},
    {ImageList::Menu, 51, "edit-undo"},
    {ImageList::Menu, 52, "edit-redo"},
    {ImageList::Menu, 56, "document-print"},
    {ImageList::Menu, 72, "document-new"},
    {ImageList::Menu, 73, "document-print-preview"},
    {ImageList::Menu, 74, "document-save"},
    {ImageList::Menu, 78, "edit-find"},
    {ImageList::Menu, 79, "edit-find-replace"},
    {ImageList::Menu, 80, "edit-copy"},
    {ImageList::Menu, 81, "edit-paste"},
    {ImageList::Menu, 82, "tools-check-spelling"},
    {ImageList::Menu, 88, "mail-send"},
    {ImageList::Menu, 91, "insert-link"},
    {ImageList::Menu, 92, "sidebar-show"},
    {ImageList::Menu, 96, "applications-graphics"},
    {ImageList::Menu, 97, "folder-remote"},
    {ImageList::Menu, 101, "applications-utilities"},
    {ImageList::Menu, 102, "preferences-other"},
    {ImageList::Menu, 106, "preferences-system"},
    {ImageList::Menu, 108, "color-select"},
    {ImageList::Menu, 114, "bookmark-new"},
    {ImageList::Menu, 115, "applications-engineering"},
    {ImageList::Menu, 119, "system-run"},
    {ImageList::Menu, 120, "font-select"},
    {ImageList::Menu, 122, "audio-speakers"},
    {ImageList::Menu, 123, "insert-object"},
    {ImageList::Menu, 124, "applications-multimedia"},
    {ImageList::Menu, 125, "insert-image"},
    {ImageList::Menu, 128, "view-restore"},
    {ImageList::Menu, 129, "view-continuous"},
    {ImageList::Menu, 131, "window-close"},
    {ImageList::Menu, 132, "edit-select-all"},
    {ImageList::Menu, 133, "go-down"},
    {ImageList::Menu, 134, "go-up"},
    {ImageList::Menu, 135, "accessories-character-map"},
    {ImageList::Menu, 136, "view-grid"},
    {ImageList::Menu, 138, "appointment-new"},
    {ImageList::Menu, 139, "insert-text"},
    {ImageList::Menu, 140, "view-list"},
    {ImageList::Menu, 142, "media-record"},
    {ImageList::Menu, 143, "media-playback-start"},
    {ImageList::Menu, 147, "format-indent-less"},
    {ImageList::Menu, 148, "format-indent-more"},
    {ImageList::Menu, 150, "view-list-ordered"},
    {ImageList::Menu, 154, "view-list-bullet"},
    {ImageList::Menu, 156, "document-open"},
    {ImageList::Menu, 161, "web-browser"},
    {ImageList::Menu, 162, "view-dual"},
    {ImageList::Menu, 165, "edit-delete"},
    {ImageList::Menu, 167, "view-paged"},
    // Tool bars.
    {ImageList::ToolBar, 4, "edit-delete"},
    {ImageList::ToolBar, 8, "format-text-bold"},
    {ImageList::ToolBar, 9, "format-text-italic"},
    {ImageList::ToolBar, 10, "format-text-underline"},
    {ImageList::ToolBar, 11, "format-justify-left"},
    {ImageList::ToolBar, 12, "format-justify-center"},
    {ImageList::ToolBar, 13, "format-justify-right"},
    {ImageList::ToolBar, 25, "edit-cut"},
    {ImageList::ToolBar, 51, "edit-undo"},
    {ImageList::ToolBar, 52, "edit-redo"},
    {ImageList::ToolBar, 56, "document-print"},
    {ImageList::ToolBar, 72, "document-new"},
    {ImageList::ToolBar, 73, "document-print-preview"},
    {ImageList::ToolBar, 74, "document-save"},
    {ImageList::ToolBar, 75, "document-open"},
    {ImageList::ToolBar, 78, "edit-find"},
    {ImageList::ToolBar, 79, "edit-find-replace"},
    {ImageList::ToolBar, 80, "edit-copy"},
    {ImageList::ToolBar, 81, "edit-paste"},
    {ImageList::ToolBar, 82, "tools-check-spelling"},
    {ImageList::ToolBar, 86, "view-grid"},
    {ImageList::ToolBar, 88, "mail-send"},
    {ImageList::ToolBar, 90, "insert-image"},
    {ImageList::ToolBar, 91, "insert-link"},
    {ImageList::ToolBar, 92, "sidebar-show"},
    {ImageList::ToolBar, 96, "applications-graphics"},
    {ImageList::ToolBar, 97, "folder-remote"},
    {ImageList::ToolBar, 101, "applications-utilities"},
    {ImageList::ToolBar, 104, "web-browser"},
    {ImageList::ToolBar, 106, "document-properties"},
    {ImageList::ToolBar, 108, "color-select"},
    {ImageList::ToolBar, 110, "format-justify-fill"},
    {ImageList::ToolBar, 167, "view-paged"},
}};

// The format tool bar's pictures.
constexpr std::array<IconRow, 10> kFormatBarIcons{{
    {ImageList::ToolBar, 120, "view-list-bullet"},
    {ImageList::ToolBar, 121, "view-list-ordered"},
    {ImageList::ToolBar, 122, "font-select"},
    {ImageList::ToolBar, 124, "marker"},
    {ImageList::ToolBar, 127, "color-select"},
    {ImageList::ToolBar, 133, "media-record"},
    {ImageList::ToolBar, 134, "media-playback-start"},
    {ImageList::ToolBar, 138, "accessories-character-map"},
    {ImageList::ToolBar, 140, "insert-text"},
    {ImageList::ToolBar, 142, "object-select"},
}};

// Numbers here are one less than the image in kIcons: mnuEdit(4) has 24 and shows image 25,
// "edit-cut". A new picture needs a Menu row for its number + 1, or the item gets a null icon.
constexpr std::array<MenuIconRow, 51> kMenuIcons{{
    {"mnuFile_New", 71},     {"mnuFile_Open", 155},  {"mnuFile_Save", 73},    {"mnuFile_Print", 55},
    {"mnuFile_PP", 72},      {"mnuFile_Mail", 87},   {"mnuFile_Revert", 30},  {"mnuFile_Close", 130},
    {"mnuEdit(1)", 50},      {"mnuEdit(2)", 51},     {"mnuEdit(4)", 24},      {"mnuEdit(5)", 79},
    {"mnuEdit(6)", 80},      {"mnuEdit(7)", 164},    {"mnuFind(1)", 77},      {"mnuFind(2)", 78},
    {"mnuFind(3)", 131},     {"mnuFind(5)", 132},    {"mnuFind(8)", 133},     {"mnuView(1)", 91},
    {"mnuView(9)", 105},     {"mnuInsert(1)", 138},  {"mnuInsert(13)", 118},  {"mnuInsert(6)", 124},
    {"mnuInsert(9)", 135},   {"mnuInsert(3)", 139},  {"mnuInsert(17)", 137},  {"mnuInsert(21)", 134},
    {"mnuInsert(15)", 90},   {"mnuInsert(16)", 113}, {"mnuInsert(11)", 166},  {"mnuMedia1", 123},
    {"mnuMedia2", 122},      {"mnuMedia4", 114},     {"mnuMedia5", 121},      {"mnuTools(1)", 96},
    {"mnuTools(3)", 100},    {"mnuTools(14)", 81},   {"mnuTools(16)", 101},   {"mnuTools(11)", 141},
    {"mnuTools(12)", 142},   {"mnuHtm6", 107},       {"mnuHtm7", 95},         {"mnuFormat(1)", 119},
    {"mnuFormat(6)", 153},   {"mnuFormat(7)", 149},  {"mnuFormat(11)", 146},  {"mnuFormat(10)", 147},
    {"mnuWindow(1)", 127},   {"mnuWindow(2)", 128},  {"mnuWindow(3)", 161},
}};

// Scans both tables from the front and gives the first match, so a pair repeated further down
// would never be seen. The pointer leads into a constant table and stays valid.
const IconRow* findRow(ImageList list, int image)
{
    for (const IconRow& row : kIcons)
        if (row.list == list && row.image == image)
            return &row;
    for (const IconRow& row : kFormatBarIcons)
        if (row.list == list && row.image == image)
            return &row;
    // Covers 0, negative numbers and gaps in the numbering, such as Menu image 26.
    return nullptr;
}

} // namespace

// `count` is written without a test, so it must not be null.
const IconRow* iconRows(int* count)
{
    // Joined once, on the first call, and kept as a static: the pointer handed out stays valid and
    // later calls copy nothing.
    static const auto all = [] {
        std::array<IconRow, kIcons.size() + kFormatBarIcons.size()> rows{};
        // Runs on across both loops: kIcons fills 0 to 84 and kFormatBarIcons 85 to 94.
        std::size_t i = 0;
        for (const IconRow& r : kIcons)
            rows[i++] = r;
        for (const IconRow& r : kFormatBarIcons)
            rows[i++] = r;
        return rows;
    }();
    *count = int(all.size());
    return all.data();
}

QIcon programIcon(ImageList list, int image)
{
    const IconRow* row = findRow(list, image);
    if (!row)
        return {};
    // The static's initializer registers the resources once, and only after a row was found. It
    // must come before themeIcon, which falls back on the bundled pictures.
    static const bool ready = [] {
        initBundledIcons();
        return true;
    }();
    // The variable exists for its initializer alone; its value is not read.
    Q_UNUSED(ready);
    return vm::themeIcon(QLatin1String(row->themeName));
}

// Picture 160 becomes image 161, "web-browser"; -1 becomes image 0, which has no row, and gives a
// null icon.
QIcon menuPictureIcon(int pictureNumber) { return programIcon(ImageList::Menu, pictureNumber + 1); }

const MenuIconRow* MenuIconTable(int* count)
{
    *count = int(kMenuIcons.size());
    return kMenuIcons.data();
}

}
