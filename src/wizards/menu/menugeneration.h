#pragma once

// Generate, Preview and Copy HTML of the menu wizard, without widgets: the checks, the file
// writes, the picture copies and the report. Messages go through the dialog service.

#include "wizards/menu/menustate.h"

#include <QString>
#include <QVariant>

#include <optional>

class QWidget;

namespace vm::menu {

// Message texts and titles the user sees.
QString noItemsMessage();         // "Add menu items."
QString menuErrorTitle();         // "Menu Wizard Error"
QString basicFolderMessage();
QString imagesFolderMessage();
QString basicFolderErrorTitle();  // "Basic Folder Error"
QString imagesFolderHelpText();   // lblImg

// Writes one generated text as folder/name, ASCII as the file set is. False with the reason.
bool SaveJS(const QString& text, const QString& folder, const QString& name, QString* error = nullptr);

class MenuGeneration {
public:
    explicit MenuGeneration(QWidget* dialogParent = nullptr);

    bool previewMode() const { return PreviewMode; }
    const QString& report() const { return report_; }
    const QString& imagesFolderPath() const { return ImagesFolderPath; }
    const QVariant& lastBasicFolder() const { return LastBasicFolder; }

    // Basic folder browser: the new text of the basic folder box (unchanged when cancelled).
    QString browseBasicFolder(const QString& current);
    // Images folder browser: the folder's name for the images folder box, nothing when cancelled.
    std::optional<QString> browseImagesFolder();
    // The images folder box changed.
    void imagesFolderEdited(const QString& text);
    // Both picture options were cleared.
    void clearReport() { report_.clear(); }

    // Each returns true when the menu was written (and, for Preview, handed to the browser).
    bool generate(MenuState state, const QString& basicFolder);
    bool preview(MenuState state);
    // The bar for the clipboard; nothing after the empty-menu warning.
    std::optional<QString> copyHtml(MenuState state);

    // Picture copies into a folder, with their report entries.
    bool KopirajSl(const QString& gde);
    bool KopirajSlVert(const QString& gde);
    bool KopSlikeUvek(const QString& gde2);

private:
    bool refuseEmptyMenu(const MenuState& state);
    bool WriteMenuFiles(const MenuState& state, const QString& folder, const QString& pageName);
    bool copyPictures(const QStringList& names, const QString& folder);
    void fail(const QString& text);
    void append(const QString& entry) { report_ += entry; }

    QWidget* parent_;
    bool PreviewMode = false;
    QVariant LastBasicFolder;
    QString ImagesFolderPath;
    QString report_;
};

} // namespace vm::menu
