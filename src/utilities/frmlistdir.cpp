/*
 * A dialog in which the user picks a folder and gets its listing as a new document or on the
 * printer. The drive list and the tree both write the chosen path to one read-only field, and the
 * listing reads it from there. OK and Print each run the walk on a worker thread while a local
 * event loop keeps the window alive. During that time the busy flag blocks a second run, and the
 * stop flag carries a cancel to the worker.
 */
#include "utilities/frmlistdir.h"

#include "platform/system/threadstart.h"
#include "platform/text/pagedocument.h"
#include "platform/windows/busycursor.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/nestedloop.h"
#include "platform/windows/windowframe.h"
#include "utilities/filetoolhooks.h"
#include "utilities/formparts.h"
#include "utilities/pageprinting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStorageInfo>
#include <QThread>
#include <QTreeView>
#include <QVBoxLayout>

using namespace vm;

frmListDir::frmListDir(QWidget* parent)
    : QDialog(parent)
{
    // The dialog deletes itself when closed, so it must be created with new and not used
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    Label1 = new QLabel(QStringLiteral("Directory (i.e. /usr/share/velmorane)"), this);
    lblPath = readOnlyField(this);
    Label1->setBuddy(lblPath);
    lblPath->setAccessibleName(QStringLiteral("Directory"));
    chkSubDirectory = new QCheckBox(QStringLiteral("Include &Subdirectories"), this);
    Label3 = new QLabel(QStringLiteral("Select Directory"), this);
    Drive1 = new QComboBox(this);
    Drive1->setAccessibleName(QStringLiteral("Drive"));
    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_model->setReadOnly(true);
    // The model loads nothing until a root path is set.
    m_model->setRootPath(QDir::rootPath());
    Dir1 = new QTreeView(this);
    Dir1->setModel(m_model);
    // Column 0 holds the name; the size, type and date columns are hidden.
    for (int column = 1; column < m_model->columnCount(); ++column)
        Dir1->hideColumn(column);
    Dir1->setHeaderHidden(true);
    Dir1->setAccessibleName(QStringLiteral("Select Directory"));
    Label3->setBuddy(Dir1);
    cmdFile = new QPushButton(QStringLiteral("OK"), this);
    cmdFile->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setAutoDefault(false);
    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint->setAutoDefault(false);
    // Never shown: it only holds the target path for the file mode of WriteDirListing.
    txtFileName = new QLineEdit(this);
    txtFileName->hide();

    auto* frame = new QVBoxLayout;
    frame->addWidget(Label1);
    frame->addWidget(lblPath);
    frame->addWidget(chkSubDirectory);
    frame->addWidget(Label3);
    frame->addWidget(Drive1);
    frame->addWidget(Dir1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdPrint);
    buttons->addStretch();
    buttons->addWidget(cmdFile);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(frame);
    layout->addLayout(buttons);
    vm::setFixedFrame(this, QSize(380, 460));

    connect(cmdFile, &QPushButton::clicked, this, &frmListDir::ok);
    connect(Command2, &QPushButton::clicked, this, &frmListDir::reject);
    connect(cmdPrint, &QPushButton::clicked, this, &frmListDir::print);
    // This has to follow setModel, which gives the view a new selection model; a connection to the
    // earlier one would see no changes.
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        const QString path = m_model->filePath(current);
        setWindowTitle(path);
        lblPath->setText(path);
    });
    fillDrives();
    // Matches fillDrives, which puts the file-system root at 0 and home at 1.
    m_drive = 1;   // home
    Drive1->setCurrentIndex(m_drive);
    // The activated signal comes only from the user's choice, so setting the index in code, as
    // driveChosen does to go back, does not call it again.
    connect(Drive1, &QComboBox::activated, this, &frmListDir::driveChosen);
    // The program's own folder is read-only and of no interest; home is where pages live.
    setCurrentFolder(QDir::homePath());
}

void frmListDir::fillDrives()
{
    QStringList roots{QDir::rootPath(), QDir::homePath()};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    Drive1->addItems(roots);
}

void frmListDir::driveChosen(int index)
{
    const QString root = Drive1->itemText(index);
    const QStorageInfo volume(root);
    if (!volume.isValid() || !volume.isReady() || !QFileInfo(root).isDir()) {
        dialogs().message(this, MsgIcon::Exclamation, MsgButtons::OK, QStringLiteral("DirInfo Error"),
                          QStringLiteral("Drive not available."));
        // m_drive still holds the last drive that worked, so the box returns to match the folder
        // shown.
        Drive1->setCurrentIndex(m_drive);
        return;
    }
    m_drive = index;
    setCurrentFolder(root);
}

QString frmListDir::currentFolder() const { return lblPath->text(); }

void frmListDir::setCurrentFolder(const QString& folder)
{
    const QModelIndex index = m_model->index(folder);
    Dir1->setCurrentIndex(index);
    Dir1->expand(index);
    Dir1->scrollTo(index);
    // Set here as well as in the tree's handler, because that handler does not run when the index
    // is already current and would write an empty path for a folder the model does not know.
    // Coming last, these lines win.
    setWindowTitle(folder);
    lblPath->setText(folder);
}

void frmListDir::tell(const QString& text)
{
    dialogs().message(this, MsgIcon::Exclamation, MsgButtons::OK, QStringLiteral("List Directory"), text);
}

// True only for a complete walk. A stopped walk returns false without a message, as the user asked
// for it.
bool frmListDir::BuildDirListing()
{
    BusyCursor busy;
    m_busy = true;
    // Cleared before each run; a flag left from an earlier cancel would end the new walk at its
    // first subfolder.
    m_stop = false;
    // The folder and the check box are read here because widgets may be used only on the interface
    // thread.
    const QString folder = currentFolder();
    const bool subfolders = chkSubDirectory->isChecked();
    QString error;
    bool ok = false;
    // The walk runs beside the interface, so Cancel and Esc reach it.
    QEventLoop loop;
    QThread* worker = QThread::create([&] { ok = vm::BuildDirListing(folder, subfolders, &listing, &error, &m_stop); });
    // Connected before the start so that a very short walk is not missed: its quit is queued to
    // this thread and takes effect once the loop runs.
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    QString refusal;
    const bool started = vm::startThread(worker, &refusal);
    if (started)
        vm::runLoop(loop);
    // The worker writes to locals of this method by reference, so it must have ended before they
    // are read or go out of scope. For a thread that never started, the wait returns at once.
    worker->wait();
    delete worker;
    m_busy = false;
    if (!started) {
        tell(vm::cannotStartText(QStringLiteral("List Directory"), refusal));
        return false;
    }
    // Tested before the result, since a stopped walk also reports failure but has no error text to
    // show.
    if (m_stop)
        return false;
    if (!ok) {
        tell(QStringLiteral("The folder %1 cannot be listed: %2").arg(folder, error));
        return false;
    }
    // Unreadable subfolders are reported, but the listing still counts as complete.
    if (!listing.unreadable.isEmpty())
        tell(QStringLiteral("These folders could not be listed:\n") + listing.unreadable.join(u'\n'));
    return true;
}

// "F" or "f" writes to the file named in the hidden field; any other mode prints.
bool frmListDir::WriteDirListing(const QString& mode)
{
    QString error;
    if (mode.compare(QLatin1String("F"), Qt::CaseInsensitive) == 0) {
        if (!writeListingFile(listing, txtFileName->text(), &error)) {
            tell(error);
            return false;
        }
        return true;
    }
    QPrinter& printer = programPrinter();
    if (const QString problem = printerProblem(printer); !problem.isEmpty()) {
        tell(problem);
        return false;
    }
    PageDocument document;
    // The columns are padded with spaces and line up only in a fixed-width font.
    document.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    document.setText(listingText(listing));
    QList<int> pages;
    for (int page = 1; page <= document.pageCount(); ++page)
        pages << page;
    if (!printPages(document, printer, pages, &error)) {
        tell(error);
        return false;
    }
    return true;
}

void frmListDir::ok()
{
    // The buttons still respond while the walk's event loop runs, so a second click could
    // otherwise start another walk on the same listing.
    if (m_busy || !BuildDirListing())
        return;
    // The document is made only once the listing is complete.
    if (fileToolHooks().newDocument)
        fileToolHooks().newDocument(listingText(listing));
    close();
}

void frmListDir::print()
{
    if (m_busy || !BuildDirListing())
        return;
    // Unlike OK, this leaves the dialog open for another folder.
    WriteDirListing(QStringLiteral("P"));
}

void frmListDir::reject()
{
    // Cancel, Esc and closing the window all come here. During a walk the dialog must stay,
    // because BuildDirListing is still using its members, so the request only sets the stop flag.
    // Once the walk has ended, a second request closes the dialog.
    if (m_busy) {
        m_stop = true;
        return;
    }
    QDialog::reject();
}
