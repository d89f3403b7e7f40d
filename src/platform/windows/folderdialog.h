#pragma once

#include <QDialog>

class QFileSystemModel;
class QLabel;
class QTreeView;

namespace vm {

// The program's folder picker: a caption above a tree of folders that starts at a root, with
// the start folder selected. Dot-folders stay hidden, as they do in the file lists.
class FolderDialog : public QDialog {
    Q_OBJECT

public:
    // Empty root: the whole file system. The start must lie below the root to be selected.
    FolderDialog(QWidget* owner, const QString& title, const QString& start, const QString& root);

    // The selected folder, or the root when nothing below it is selected.
    QString selectedFolder() const;
    QString rootFolder() const;

    QTreeView* tree() const { return m_tree; }

private:
    void revealStart();

    QFileSystemModel* m_model = nullptr;
    QTreeView* m_tree = nullptr;
    QLabel* m_caption = nullptr;
    QString m_root;
    QString m_start;
};

}
