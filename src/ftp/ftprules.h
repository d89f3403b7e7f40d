#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vm::ftp {

struct modftpglob;

// "" below 1, "N B" up to 1000, "x.y KB" up to 1 MiB, else "x.y MB" (locale's decimal point).
QString FormatByteSize(qint64 n);
// The remote Permission column: 0644 -> "rw-r--r--"; empty for 0, which is also what a listing
// without modes (DOS, MLSD without unix.mode) gives.
QString permissionText(int bits);
// Trims, drops a "[label]", ends the text with "/" (both forms on this system).
QString NormaliseFolderPath(QString& path, bool remote = false);
// The parent of a folder text ending with "/": "/a/b/" -> "/a/"; "/" stays.
QString goUpFolder(const QString& folder);
// "New Folder", "New Folder0", "New Folder1", ... the first that `taken` refuses.
QString UniqueNewFolderName(const std::function<bool(const QString&)>& taken);

// The progress bar's maths for one status-1 event.
struct ProgressBar {
    double maximum = 100;
    double value = 0;
};
void applyProgress(ProgressBar& bar, int command, qint64 bytes, qint64 localSize, qint64 remoteSize);

// The exists prompt's texts and its Resume rule.
QString transferPromptTitle(bool uploading);
QString transferPromptMessage(const modftpglob& s);
bool transferResumeAllowed(const modftpglob& s);
void ResetFtpCancel(modftpglob& s);

// The selection-dependent command states for a pane and its current row.
enum class RowKind { None, Up, Folder, Link, File };
enum class Tri { Off, On, Keep };
struct CommandStates {
    Tri renameDelete = Tri::Off;
    Tri edit = Tri::Off;         // Edit, Launch Default Viewer, ViewFile
    Tri refreshItem = Tri::Keep; // the menu item Re&fresh
    Tri paneButtons = Tri::Off;  // Refresh, NewFolder, Cdup, SelectAll buttons and New Directory
    Tri upload = Tri::Keep;
    Tri download = Tri::Keep;
};
CommandStates commandStates(bool remotePane, RowKind row, bool connected);
RowKind rowKindOfIcon(const QString& iconKey);
bool isFolderIcon(const QString& iconKey);

// The validated numbers of the settings dialog; std::nullopt refuses.
std::optional<int> parseTimeout(const QString& text);
std::optional<int> parsePort(const QString& text);

}

namespace vm::ftp {
// One pane row as the sort sees it: its icon key (its kind), its column texts and its tag.
struct PaneRow {
    QString icon;
    QStringList texts;
    QString tag;
};
// Up entry first, then folders, then every other row; each group by the column's text,
// ignoring case, in the direction asked.
QList<PaneRow> SortPaneEntries(QList<PaneRow> rows, int column, bool descending);
}
