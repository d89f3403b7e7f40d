#pragma once

#include <QIcon>
#include <QString>
#include <QStringView>

namespace vm::app {

// The program's two picture lists: the menus' list and the tool bars' list. Pictures are
// numbered from 1 within a list; the menus' picture number n (counted from 0) is image n + 1.
enum class ImageList { Menu, ToolBar };

struct IconRow {
    ImageList list;
    int image;
    const char* themeName; // freedesktop name, also the bundled fallback's file name
};

// Every picture the menus and tool bars use.
const IconRow* iconRows(int* count);

// The theme's icon, else our bundled picture; a null icon for a number no row has.
QIcon programIcon(ImageList list, int image);
// The menus' icon for picture number n (image n + 1).
QIcon menuPictureIcon(int pictureNumber);

// Menu item key -> picture number, in the order the menus are given their icons.
struct MenuIconRow {
    const char* itemKey;
    int picture;
};
const MenuIconRow* MenuIconTable(int* count);

// Picture number of the programs row of Preview In ("Progs").
constexpr int kProgsPicture = 160;

}
