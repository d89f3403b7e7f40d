/*
 * Builds a text listing of a folder, or of a whole tree, as a list of entries that is later joined
 * into one text for a document, a printer or a file. The walk reads a folder, appends its block
 * and queues the contents it has just read, so finding the subfolders needs no second read. An
 * unreadable top folder ends the walk, while an unreadable subfolder is noted and passed over.
 */
#include "utilities/dirlisting.h"

#include "platform/text/textfile.h"
#include "utilities/folderreader.h"

#include <QCoreApplication>
#include <QLocale>
#include <QQueue>

namespace vm {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Control characters in a name would break the columns and the lines.
QString printableName(QString name)
{
    for (QChar& c : name)
        if (c.category() == QChar::Other_Control)
            c = u'?';
    return name;
}

bool isListedFile(const FolderEntry& e)
{
    return e.kind == FolderEntry::Kind::File || e.kind == FolderEntry::Kind::LinkToFile;
}

}

// The C locale keeps the format the same under any user language. The parts take 8 + 2 + 11 + 8 +
// 10 = 39 columns, and the caller's 5 spaces bring the name to column 45.
QString FileDateSizeText(const QDateTime& modified, qint64 size)
{
    const QLocale c = QLocale::c();
    return c.toString(modified, QStringLiteral("MM/dd/yy")) + QStringLiteral("  ")
        + c.toString(modified, QStringLiteral("hh:mm:ss AP")) + QString(8, u' ')
        + QString::number(size).leftJustified(10, u' ');
}

void ListOneFolder(DirListing& listing, const QString& folder, const FolderContents& contents)
{
    listing.ListingLines << QStringLiteral("Dir:  ") + printableName(folder) + kCrLf;
    // The headings go in before it is known whether a file follows, so their place is kept for
    // replacing them. A folder holding nothing but subfolders also ends up as "Directory is
    // empty."
    const qsizetype headingAt = listing.ListingLines.size();
    listing.ListingLines << QStringLiteral("Date         Time             File Size     File Name") + kCrLf
            + QStringLiteral("   [Modified]                  [bytes]         ") + kCrLf;
    bool any = false;
    for (const FolderEntry& e : contents.entries) {
        if (!isListedFile(e))
            continue;
        any = true;
        listing.ListingLines << FileDateSizeText(e.modified, e.size) + QString(5, u' ') + printableName(e.name);
    }
    if (!any)
        listing.ListingLines[headingAt] = QStringLiteral("Directory is empty.");
    listing.ListingLines << QString();
}

bool BuildDirListing(const QString& folder, bool subfolders, DirListing* listing, QString* error,
                     const std::atomic<bool>* stop)
{
    *listing = DirListing();
    FolderContents contents;
    if (!readFolder(folder, &contents, error))
        return false;
    ListOneFolder(*listing, folder, contents);
    if (!subfolders)
        return true;
    // Each folder's subfolders are listed together, then their own subfolders in turn.
    QQueue<std::pair<QString, FolderContents>> queue;
    queue.enqueue({folder, contents});
    while (!queue.isEmpty()) {
        const auto [parent, parentContents] = queue.dequeue();
        for (const FolderEntry& e : parentContents.entries) {
            // Links to folders have a kind of their own and are passed over here, so a link back
            // to a parent cannot make the walk endless.
            if (e.kind != FolderEntry::Kind::Folder)
                continue;
            // A stop leaves the listing partly filled and the error text unset, so the caller must
            // check its own flag to tell a stop from a failure.
            if (stop && stop->load())
                return false;
            const QString path = childPath(parent, e.name);
            FolderContents sub;
            QString reason;
            if (!readFolder(path, &sub, &reason)) {
                listing->unreadable << path + QStringLiteral(": ") + reason;
                continue;
            }
            ListOneFolder(*listing, path, sub);
            queue.enqueue({path, std::move(sub)});
        }
    }
    return true;
}

QString listingText(const DirListing& listing)
{
    QString text;
    for (const QString& entry : listing.ListingLines)
        text += entry + kCrLf;
    return text;
}

bool writeListingFile(const DirListing& listing, const QString& path, QString* error)
{
    return textfile::writeAs(writers::Writer::FolderListing, path, listingText(listing).toUtf8(), QString(), error);
}

}
