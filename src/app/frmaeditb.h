#pragma once

#include "document/recentfiles.h"

#include <QDialog>
#include <QList>

class QLabel;
class QListWidget;
class QPushButton;

// "Edit Programs List": the programs the preview can start. Every change is stored at once.
class frmAEditB : public QDialog {
    Q_OBJECT
public:
    explicit frmAEditB(QWidget* parent = nullptr);

    QLabel* Label1;
    QListWidget* List1;      // names
    QPushButton* cmdAdd;
    QPushButton* cmdRm;
    QPushButton* cmdEd;
    QPushButton* Command1;

    // Paths, parallel to List1 (the hidden list).
    QStringList List2() const;

    // Removes the selected entry and stores the list.
    void ObrisiGa();
    // Appends an entry and stores the list; the lists then show what the store holds.
    void addAndStore(const QString& name, const QString& path);
    // Clears both lists and fills them from the store.
    void reload();

private:
    void showEntries();
    void updateButtons();
    bool store();
    void addProgram();
    void editProgram();

    QList<ProgramEntry> m_entries;
};
