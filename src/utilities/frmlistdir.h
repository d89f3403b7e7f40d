#pragma once

#include "utilities/dirlisting.h"

#include <QDialog>
#include <atomic>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

// "List Directory": a listing of a folder, with its subfolders when asked, into a new
// document or onto the printer.
class frmListDir : public QDialog {
    Q_OBJECT
public:
    explicit frmListDir(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* lblPath;
    QCheckBox* chkSubDirectory;
    QLabel* Label3;
    QComboBox* Drive1;
    QTreeView* Dir1;
    QPushButton* cmdFile;    // OK
    QPushButton* Command2;   // Cancel
    QPushButton* cmdPrint;
    QLineEdit* txtFileName;

    vm::DirListing listing;

    // The current folder of the tree.
    QString currentFolder() const;
    void setCurrentFolder(const QString& folder);
    // Fills `listing`; false after a failure (told) or a cancel.
    bool BuildDirListing();
    // "F": the listing to the file named in txtFileName; anything else prints it.
    bool WriteDirListing(const QString& mode);

protected:
    void reject() override;

private:
    void ok();
    void print();
    void driveChosen(int index);
    void fillDrives();
    void tell(const QString& text);

    QFileSystemModel* m_model;
    int m_drive = 0;
    bool m_busy = false;
    std::atomic<bool> m_stop{false};
};
