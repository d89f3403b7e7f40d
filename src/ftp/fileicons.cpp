/*
 * Gives pane entries their icons in two steps: IconByExtension() turns a displayed name into a
 * key, and iconForKey() turns a key into a picture from the icon theme. The key strings join the
 * two tables, so a key added to the first needs a row in the second or it gets the generic text
 * picture. The icon cache is shared and has no lock, so iconForKey() belongs on the GUI thread.
 */
#include "ftp/fileicons.h"

#include "platform/windows/themeicon.h"

#include <QHash>

#include <array>

// Stands outside the namespace because Q_INIT_RESOURCE declares a global function and does not
// work inside one.
static void initFileIcons() { Q_INIT_RESOURCE(fileicons); }

namespace vm::ftp {
namespace {

struct ExtensionRow {
    // Slots not filled are null and are skipped in the look-up. A code must be four characters in
    // upper case to match: a three-letter extension with its dot, or a four-letter one without it.
    std::array<const char*, 6> codes;
    const char* key;
};

// Compared in this order against the last four characters, upper case.
constexpr std::array<ExtensionRow, 14> kExtensions{{
    {{".TXT"}, "TextFile"},
    {{".ZIP", ".ARJ", ".TGZ", ".TAR", ".LZH", ".LZA"}, "ZipFile"},
    {{".EXE", ".COM", ".BAT"}, "ExeFile"},
    {{".JPG", ".BMP", ".GIF", ".PNG", "JPEG", ".TIF"}, "ImageFile2"},
    {{".HLP"}, "HelpFile"},
    {{".HTM", ".XML", "HTML", ".PHP"}, "HtmFile2"},
    {{".ASP", ".CSS", ".XSL", ".CGI", "PHP3"}, "AspFile"},
    {{".DOC", ".RTF"}, "Word2"},
    {{".PDF"}, "PdfFile"},
    {{".SWF", ".FLA"}, "Flash2"},
    {{".CHM"}, "Hhelp"},
    {{".TTF"}, "FontFile"},
    {{".WMA", ".MP3", ".WAV", ".MID"}, "Zvuk"},
    {{"JAVA"}, "Javas"},
}};

struct KeyPicture {
    const char* key;
    const char* theme;
};

constexpr std::array<KeyPicture, 19> kPictures{{
    {"Cdup", "go-up"},
    {"FolderClose", "folder"},
    {"Link", "insert-link"},
    {"FolderLink", "folder-remote"},
    {"TextFile", "text-x-generic"},
    {"ZipFile", "package-x-generic"},
    {"ExeFile", "application-x-executable"},
    {"ImageFile2", "image-x-generic"},
    {"HelpFile", "dialog-question"},
    {"HtmFile2", "web-browser"},
    {"AspFile", "text-x-generic"},
    {"Word2", "x-office-document"},
    {"PdfFile", "x-office-document"},
    {"Flash2", "applications-multimedia"},
    {"Hhelp", "dialog-question"},
    {"FontFile", "font-x-generic"},
    {"Zvuk", "audio-x-generic"},
    {"Javas", "text-x-generic"},
    {"File2", "text-x-generic"},
}};

} // namespace

QString IconByExtension(const QString& text)
{
    // "index.html" gives "HTML" and so "HtmFile2". A name shorter than four characters is taken
    // whole.
    const QString code = text.right(4).toUpper();
    QString key = QStringLiteral("File2");
    for (const ExtensionRow& row : kExtensions) {
        bool hit = false;
        for (const char* c : row.codes)
            hit = hit || (c && code == QLatin1String(c));
        if (hit) {
            key = QLatin1String(row.key);
            break;
        }
    }
    // ".JS" has three characters and cannot match a row: "x.js" is looked up as "X.JS". It is
    // therefore tested on its own.
    if (text.right(3).toUpper() == QLatin1String(".JS"))
        key = QStringLiteral("Javas");
    return key;
}

QIcon iconForKey(const QString& key)
{
    // Runs once, on the first call, so the resources are registered before a theme icon is looked
    // up.
    static const bool ready = [] {
        initFileIcons();
        return true;
    }();
    Q_UNUSED(ready)
    // Looked up once per key: a listing asks for thousands.
    static QHash<QString, QIcon> cache;
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    // Stays in force for a key that no row knows; that result is cached as well.
    const char* theme = "text-x-generic";
    for (const KeyPicture& p : kPictures)
        if (key == QLatin1String(p.key))
            theme = p.theme;
    const QIcon icon = vm::themeIcon(QLatin1String(theme));
    cache.insert(key, icon);
    return icon;
}

}
