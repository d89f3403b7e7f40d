#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <atomic>

namespace vm {

struct FolderContents;

// "03/07/03  02:05:09 PM        1234      ": date, 12-hour time and the size left-aligned in
// 10 columns (a wider size widens its column), so the name that follows starts in column 45.
QString FileDateSizeText(const QDateTime& modified, qint64 size);

// The listing as entries: entry 0 is empty; an entry may itself hold CR LF.
struct DirListing {
    QStringList ListingLines{QString()};
    QStringList unreadable;   // "folder: reason" for folders that could not be listed
};

// Appends the entries of one folder: its "Dir:  " line, the headings or "Directory is empty.",
// one line per file and an empty entry.
void ListOneFolder(DirListing& listing, const QString& folder, const FolderContents& contents);

// Lists folder, and with subfolders every folder below it breadth first. Linked folders are
// not entered; a link to a file is listed with its target's date and size. False when the
// folder itself cannot be read (error set) or the listing was stopped.
bool BuildDirListing(const QString& folder, bool subfolders, DirListing* listing, QString* error,
                     const std::atomic<bool>* stop = nullptr);

// The text of a listing: each entry followed by CR LF.
QString listingText(const DirListing& listing);

// Writes the listing text to a file, atomically.
bool writeListingFile(const DirListing& listing, const QString& path, QString* error);

}
