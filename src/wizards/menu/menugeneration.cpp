/*
 * Carries out the wizard's three actions on a copy of the menu state. generate and preview share
 * one path: check the input, restart the report, build and write the files, then copy the pictures
 * if Check2 is set. copyHtml only returns the bar's markup. The copy's previewMode has to be set
 * before a text is built, as it decides the picture addresses. A failing step ends the action
 * without undoing the steps before it, and the report shows how far it came.
 */
#include "wizards/menu/menugeneration.h"

#include "platform/files/failure.h"
#include "platform/system/failurereport.h"
#include "platform/system/shellfiles.h"
#include "platform/system/shellopen.h"
#include "platform/text/textfile.h"
#include "platform/windows/dialogservice.h"
#include "utilities/browseforfolder.h"
#include "wizards/menu/menubar.h"
#include "wizards/menu/menufiles.h"

#include <QDir>
#include <QFileInfo>

namespace vm::menu {

namespace {

const QLatin1String kCrLf("\r\n");

// The images folder is one plain name inside the basic folder.
bool isPlainFolderName(const QString& name)
{
    // The two dot names hold none of these characters and so need their own test below. An empty
    // name would pass; generate rules that out before it asks.
    static const QString forbidden = QStringLiteral("/\\\"'");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name)
        if (forbidden.contains(c))
            return false;
    return true;
}

bool isFolder(const QString& path)
{
    return PathExistsCheck(path) && QFileInfo(path).isDir();
}

} // namespace

QString noItemsMessage() { return QStringLiteral("Add menu items."); }
QString menuErrorTitle() { return QStringLiteral("Menu Wizard Error"); }
QString basicFolderErrorTitle() { return QStringLiteral("Basic Folder Error"); }

QString basicFolderMessage()
{
    return QStringLiteral("Basic folder invalid input detected. Browse for basic folder or check current input.");
}

QString imagesFolderMessage()
{
    return QStringLiteral("Image folder invalid input detected. Browse for image folder or check current input.");
}

QString imagesFolderHelpText()
{
    return QStringLiteral(
        "Specify folder where the menu images will be located:\n\n:: Browse for folders, or\n"
        ":: Enter the existing folder name only (it has to be a first level subfolder of a basic "
        "folder, e.g. images, or img etc.).\n\nIf you plan to keep menu images in basic folder "
        "(containing menu HTML and JavaScript files), leave the field blank.");
}

bool SaveJS(const QString& text, const QString& folder, const QString& name, QString* error)
{
    // The name serves twice: it places the file in the folder and, by its ending, picks script or
    // page escapes.
    return textfile::writeAs(writers::Writer::MenuFiles, QDir(folder).filePath(name), menuFileBytes(name, text), QString(), error);
}

MenuGeneration::MenuGeneration(QWidget* dialogParent) : parent_(dialogParent) {}

QString MenuGeneration::browseBasicFolder(const QString& current)
{
    const QString chosen = BrowseForFolder(parent_, QStringLiteral("Select menu basic folder"), LastBasicFolder);
    if (chosen.isEmpty()) {
        // Cancelling leaves the box's text alone but forgets the remembered folder, so the next
        // browse, for either folder, is given an empty QVariant.
        LastBasicFolder = QVariant();
        return current;
    }
    LastBasicFolder = chosen;
    return chosen;
}

std::optional<QString> MenuGeneration::browseImagesFolder()
{
    // The member is overwritten before the test, so a cancelled browse also clears the path
    // remembered earlier.
    ImagesFolderPath = BrowseForFolder(parent_, QStringLiteral("Select menu images folder"), LastBasicFolder);
    if (ImagesFolderPath.isEmpty())
        return std::nullopt;
    return GetFileTitleOf(ImagesFolderPath);
}

void MenuGeneration::imagesFolderEdited(const QString& text)
{
    // Typing another name keeps the browsed path; only an emptied box drops it.
    if (text.isEmpty())
        ImagesFolderPath.clear();
}

void MenuGeneration::fail(const QString& text)
{
    dialogs().message(parent_, MsgIcon::Critical, MsgButtons::OK, menuErrorTitle(), text);
}

bool MenuGeneration::refuseEmptyMenu(const MenuState& state)
{
    // The item script decides whether the menu counts as empty, not the list of top items.
    if (!state.itemScript.isEmpty())
        return false;
    dialogs().message(parent_, MsgIcon::Exclamation, MsgButtons::OK, menuErrorTitle(), noItemsMessage());
    return true;
}

bool MenuGeneration::generate(MenuState state, const QString& basicFolder)
{
    if (refuseEmptyMenu(state))
        return false;
    if (basicFolder.isEmpty() || !isFolder(basicFolder)) {
        dialogs().message(parent_, MsgIcon::Critical, MsgButtons::OK, basicFolderErrorTitle(), basicFolderMessage());
        return false;
    }
    // The mode is set twice: the member answers previewMode(), the local copy steers the
    // generators. The previous report is dropped here, even if a later check refuses.
    PreviewMode = false;
    state.previewMode = false;
    report_.clear();
    append(QStringLiteral("Basic Folder: ") + kCrLf + basicFolder + kCrLf);

    // Every generated reference says images/name, so the pictures go exactly there.
    QString pictureFolder = basicFolder;
    const QString& images = state.look.txtFolder;
    if (!images.isEmpty()) {
        const QString path = QDir(basicFolder).filePath(images);
        // The name is tested first, so one such as ../img is refused before its path is looked up
        // on disk.
        if (!isPlainFolderName(images) || !isFolder(path)) {
            dialogs().message(parent_, MsgIcon::Critical, MsgButtons::OK, basicFolderErrorTitle(),
                              imagesFolderMessage());
            return false;
        }
        append(QStringLiteral("Images Folder: ") + kCrLf + path + kCrLf);
        pictureFolder = path;
    }

    // The default name is drawn before the dialog opens, so a cancelled prompt uses one up too.
    const std::optional<QString> name = dialogs().input(
        parent_,
        QStringLiteral("Enter the name of menu HTML file.\n\nThe File will be placed in \n") + basicFolder
            + QStringLiteral(" ."),
        QStringLiteral("Menu HTML Name"), nextDefaultPageName());
    // Cancel and an empty name both end the action without a message.
    if (!name || name->isEmpty())
        return false;
    // QDir::filePath would accept a slash: "sub/page" would lead into a subfolder, and a leading
    // slash makes the path absolute, which ignores the basic folder.
    if (name->contains(QLatin1Char('/'))) {
        fail(QStringLiteral("The page name \"%1\" contains \"/\". Enter a file name only; the page is "
                            "placed in the basic folder.")
                 .arg(*name));
        return false;
    }
    if (!WriteMenuFiles(state, basicFolder, *name))
        return false;
    // The menu files are already written at this point; a failed copy returns false and leaves
    // them in place.
    if (state.look.Check2
        && !(state.look.horizontal ? KopirajSl(pictureFolder) : KopirajSlVert(pictureFolder)))
        return false;
    append(kCrLf + QStringLiteral("Menu successfully generated."));
    return true;
}

bool MenuGeneration::preview(MenuState state)
{
    if (refuseEmptyMenu(state))
        return false;
    const QString folder = GetTempFolder();
    if (folder.isEmpty()) {
        fail(QStringLiteral("The preview cannot be written: the program's temporary folder could not be made."));
        return false;
    }
    PreviewMode = true;
    state.previewMode = true;
    report_.clear();
    const QString pageName = QStringLiteral("PYKtmp");
    if (!WriteMenuFiles(state, folder, pageName))
        return false;
    // A preview page names its pictures without a folder, so they go beside the page whatever
    // txtFolder says.
    if (state.look.Check2 && !(state.look.horizontal ? KopirajSl(folder) : KopirajSlVert(folder)))
        return false;
    append(kCrLf + QStringLiteral("Menu successfully generated."));

    // Joined as plain text, so the folder must bring its own trailing separator.
    const QString page = folder + pageName + QStringLiteral(".htm");
    // By the Windows shell's convention a value above 32 means success. The error is read at once,
    // before another call can replace it.
    if (ShellOpenDocument(page) <= 32) {
        ReportFailure(currentError(), menuErrorTitle(), parent_, page);
        return false;
    }
    return true;
}

std::optional<QString> MenuGeneration::copyHtml(MenuState state)
{
    if (refuseEmptyMenu(state))
        return std::nullopt;
    // The bar is pasted into the user's own pages, beside the files Generate writes, so its
    // pictures carry the images folder even after a preview.
    state.previewMode = false;
    return menuBar(state);
}

bool MenuGeneration::WriteMenuFiles(const MenuState& state, const QString& folder, const QString& pageName)
{
    append(QStringLiteral("Genereting...") + kCrLf);
    QString failure;
    const std::optional<QList<MenuFile>> files = menuFileSet(state, pageName, &failure);
    if (!files) {
        fail(failure);
        return false;
    }
    QList<savefile::FileBytes> targets;
    for (const MenuFile& file : *files)
        targets.append({QDir(folder).filePath(file.name), file.bytes});
    QString error;
    // Starts past the last index, so that after a full success the loop below lists all the files.
    // With failed = 2 it lists entries 0, 1 and 2, ending with menu_ns4.js.
    int failed = int(files->size());
    const bool written = textfile::writeFilesAs(writers::Writer::MenuFiles, targets, &error, &failed);
    // The report lists the files up to the one that failed.
    for (int i = 0; i < files->size() && i <= failed; ++i)
        append(files->at(i).name + kCrLf);
    if (!written)
        fail(error);
    return written;
}

bool MenuGeneration::copyPictures(const QStringList& names, const QString& folder)
{
    for (const QString& name : names) {
        // Stops at the first failure; the pictures copied before it stay in the folder.
        if (!CopyLibraryImage(name, folder)) {
            fail(currentError().description);
            return false;
        }
    }
    return true;
}

bool MenuGeneration::KopirajSl(const QString& gde)
{
    append(QStringLiteral("Copying images..."));
    // mid(0, 7) takes the backgrounds of the orientation; the && skips the four shared pictures
    // when one of those fails.
    return copyPictures(menuPictures(true).mid(0, 7), gde) && KopSlikeUvek(gde);
}

bool MenuGeneration::KopirajSlVert(const QString& gde)
{
    append(QStringLiteral("Copying images..."));
    return copyPictures(menuPictures(false).mid(0, 7), gde) && KopSlikeUvek(gde);
}

bool MenuGeneration::KopSlikeUvek(const QString& gde2)
{
    // The names from index 7 on carry no orientation suffix, so the list for true serves both
    // menus.
    return copyPictures(menuPictures(true).mid(7), gde2);
}

} // namespace vm::menu
