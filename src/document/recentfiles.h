#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The recent-files list in the settings store (Recent Files\Recent1..8).

// The stored paths, most recent first, empty entries skipped.
QStringList LoadRecentFiles();
// Puts `path` at the top (an entry already listed moves up). An empty path is ignored.
void AddRecentFile(const QString& path);
// Moves a listed `path` to the top; anything else changes nothing.
void MoveRecentFileToTop(const QString& path);

// Announces changes of the list so the Open button's drop-down can be rebuilt.
class RecentFilesNotifier : public QObject {
    Q_OBJECT
public:
    static RecentFilesNotifier& instance();
signals:
    void changed();
};

// The external programs of the preview list (Progs\Program<i>, Put<i>).
struct ProgramEntry {
    QString name;
    QString path;
    friend bool operator==(const ProgramEntry&, const ProgramEntry&) = default;
};
// The stored pairs up to the first one whose name or path is missing or empty.
QList<ProgramEntry> LoadProgramsList();
// `list` with the pair appended.
QList<ProgramEntry> AddProgramToList(QList<ProgramEntry> list, const QString& name, const QString& path);
