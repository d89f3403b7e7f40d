/*
 * Shows the stored list of programs and writes each change back at once. m_entries is the working
 * copy, and the rows of List1 follow it index by index, so a row number is also an index into
 * m_entries. Each change goes through store(); when saving fails, both are reloaded from the
 * settings and the operation stops there.
 */
#include "app/frmaeditb.h"

#include "app/frmaddbrows.h"
#include "platform/windows/nestedloop.h"
#include "platform/windows/viewfollow.h"
#include "platform/windows/viewrows.h"
#include "settings/programslist.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmAEditB::frmAEditB(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAEditB"));
    setWindowTitle(QStringLiteral("Edit Programs List"));
    Label1 = new QLabel(QStringLiteral("Add/Remove Program"), this);
    List1 = new QListWidget(this);
    List1->setAccessibleName(QStringLiteral("Programs"));
    Label1->setBuddy(List1);
    cmdAdd = new QPushButton(QStringLiteral("+"), this);
    cmdAdd->setToolTip(QStringLiteral("Add Program"));
    cmdAdd->setAccessibleName(QStringLiteral("Add Program"));
    cmdRm = new QPushButton(QStringLiteral("-"), this);
    cmdRm->setToolTip(QStringLiteral("Remove Program"));
    cmdRm->setAccessibleName(QStringLiteral("Remove Program"));
    cmdEd = new QPushButton(QStringLiteral("&Edit"), this);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setDefault(true);
    for (QPushButton* b : {cmdAdd, cmdRm})
        b->setFixedWidth(32);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdRm);
    buttons->addWidget(cmdEd);
    buttons->addStretch();
    buttons->addWidget(Command1);
    auto* row = new QHBoxLayout;
    row->addWidget(List1, 1);
    row->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(row);
    resize(340, 240);

    // Edit and Remove are decided anew when the current row changes, which is how they come alive
    // after a first entry has been added and chosen.
    vm::followCurrentItem(List1, this, [this] { updateButtons(); });
    connect(cmdAdd, &QPushButton::clicked, this, &frmAEditB::addProgram);
    connect(cmdEd, &QPushButton::clicked, this, &frmAEditB::editProgram);
    connect(cmdRm, &QPushButton::clicked, this, &frmAEditB::ObrisiGa);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);

    reload();
}

QStringList frmAEditB::List2() const
{
    QStringList paths;
    for (const ProgramEntry& e : m_entries)
        paths << e.path;
    return paths;
}

void frmAEditB::reload()
{
    m_entries = LoadProgramsList();
    showEntries();
    if (!m_entries.isEmpty())
        List1->setCurrentRow(0);
    updateButtons();
}

void frmAEditB::showEntries()
{
    vm::emptyView(List1);
    for (const ProgramEntry& e : m_entries)
        List1->addItem(e.name);
}

void frmAEditB::updateButtons()
{
    const bool any = List1->count() > 0;
    cmdEd->setEnabled(any);
    cmdRm->setEnabled(any);
}

bool frmAEditB::store()
{
    QStringList names;
    for (const ProgramEntry& e : m_entries)
        names << e.name;
    // Names and paths go out as two lists built from the same entries, so equal positions belong
    // together.
    if (vm::SaveProgramsList(names, List2()))
        return true;
    // The settings store has told the user why; show what it really holds.
    reload();
    // By now reload() has replaced m_entries and selected a row, so a caller must return without
    // touching the list further.
    return false;
}

void frmAEditB::ObrisiGa()
{
    const int row = List1->currentRow();
    // The current row is -1 when nothing is selected, which is possible even with entries in the
    // list.
    if (row < 0 || row >= m_entries.size())
        return;
    m_entries.removeAt(row);
    showEntries();
    if (!store())
        return;
    if (!m_entries.isEmpty())
        List1->setCurrentRow(0);
    updateButtons();
}

void frmAEditB::addAndStore(const QString& name, const QString& path)
{
    // The working copy is changed first and only counts once store() succeeds; after that it is
    // read back, so that the rows match what was saved.
    m_entries = AddProgramToList(m_entries, name, path);
    if (!store())
        return;
    // Adding leaves Edit and Remove as they were: after the first entry they wait for it to
    // be chosen, by a click or the keys.
    m_entries = LoadProgramsList();
    showEntries();
    if (cmdEd->isEnabled())
        List1->setCurrentRow(0);
}

void frmAEditB::addProgram()
{
    // The dialog calls addAndStore itself on OK, so the result of the modal run is not needed.
    frmAddBrows dialog(this);
    dialog.mdEdit = false;
    vm::runModal(dialog);
}

void frmAEditB::editProgram()
{
    const int row = List1->currentRow();
    if (row < 0 || row >= m_entries.size())
        return;
    frmAddBrows dialog(this);
    // With this flag, OK calls ObrisiGa, which removes whatever row is current at that time. The
    // selection must therefore stay on this entry until the dialog ends.
    dialog.mdEdit = true;
    dialog.txtName->setText(m_entries.at(row).name);
    dialog.txtLoc->setText(m_entries.at(row).path);
    vm::runModal(dialog);
}
