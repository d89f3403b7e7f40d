/*
 * Runs the form's two tabs and the search side: a background thread looks for a text in a folder,
 * and the files it reports fill a list. find() checks the input and starts a SearchRun, a timer
 * moves its news into the list through pollSearch(), and finishSearch() takes in the last news and
 * frees the run. m_search is set from the start until that point, so it doubles as the running
 * flag. The replace run goes through the same steps with m_replace and shares the timer, which
 * stops once neither run is left.
 */
#include "utilities/frmmultifind.h"

#include "platform/system/threadstart.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/firstfield.h"
#include "platform/windows/itemactivate.h"
#include "platform/windows/plaintext.h"
#include "platform/windows/viewrows.h"
#include "utilities/browseforfolder.h"
#include "utilities/filetoolhooks.h"
#include "utilities/fileruns.h"
#include "utilities/findresults.h"
#include "utilities/folderreader.h"
#include "utilities/formparts.h"
#include "utilities/namefilter.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace vm;

namespace {

// Why a folder cannot be searched, or nothing.
QString folderProblem(const QString& folder)
{
    // The contents are read only to learn whether reading works. Success gives an empty string, a
    // failure gives the folder, a colon and the reason.
    FolderContents contents;
    QString error;
    return readFolder(folder, &contents, &error) ? QString() : folder + QStringLiteral(": ") + error;
}

}

frmMultiFind::frmMultiFind(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Multiple Find & Replace"));
    TabStrip1 = new QTabWidget(this);
    TabStrip1->addTab(buildFindPage(), QStringLiteral("Find in Files"));
    TabStrip1->addTab(buildReplacePage(), QStringLiteral("Replace in Files"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TabStrip1);
    // A tab click during a replace run stops it.
    connect(TabStrip1, &QTabWidget::tabBarClicked, this, [this] {
        if (replaceRunning())
            stopReplace();
    });
    // The timer is only set up here; find() and replace() start it. Each poll returns at once when
    // its own run is null, so one timer can serve both.
    m_poll.setInterval(50);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        pollSearch();
        pollReplace();
    });

    vm::emptyView(lvFiles);
    // This has to come before fillReplaceList(), which picks files by ReplaceFilter. The two
    // folder fields are likewise set before the lists that read them.
    ApplyReplaceFilter();
    txLoc->setText(QDir::homePath());
    Text3->setText(QDir::homePath());
    fillFileList();
    fillReplaceList();
    TabStrip1->setCurrentIndex(0);
    // What to find is typed first; the folder and files above it come filled in.
    vm::setFirstField(this, txFindFiles);
    resize(620, 560);
}

frmMultiFind::~frmMultiFind()
{
    if (m_search)
        m_search->stop();
    if (m_replace)
        m_replace->stop();
    // Both runs are told to stop before either is waited for, so they wind down side by side. The
    // wait cannot be dropped: the runs are created with the form as parent, and Qt aborts the
    // program when a QThread is destroyed while it still runs.
    for (QThread* run : {static_cast<QThread*>(m_search.data()), static_cast<QThread*>(m_replace.data())})
        if (run)
            run->wait();
}

QWidget* frmMultiFind::buildFindPage()
{
    auto* page = new QWidget;
    txLoc = readOnlyField(page);
    cmBrowse = browseButton(page);
    Fil = new QListWidget(page);
    chSub = new QCheckBox(QStringLiteral("&Scan subfolders"), page);
    chFileCase = new QCheckBox(QStringLiteral("&Match case"), page);
    txPattern = new QComboBox(page);
    txPattern->setEditable(true);
    txPattern->setInsertPolicy(QComboBox::NoInsert);
    txPattern->addItems({"*.htm", "*.html", "*.js", "*.txt", "*.asp", "*.css", "*.xml", "*.*"});
    txPattern->setCurrentText(QStringLiteral("*.htm"));
    txFindFiles = new QComboBox(page);
    txFindFiles->setEditable(true);
    // NoInsert keeps the combo box from adding typed text by itself; find() does that through
    // addToHistory(), once a search has passed its checks.
    txFindFiles->setInsertPolicy(QComboBox::NoInsert);
    txFindFiles->setAccessibleName(QStringLiteral("Find what"));
    results = new QStandardItemModel(0, 1, this);
    lvFiles = new QListView(page);
    lvFiles->setModel(results);
    lvFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvFiles->setToolTip(QStringLiteral("Double click to open "));
    // The view measures one row and uses that size for the rest, which keeps long result lists
    // quick. It relies on the rows being equally high.
    lvFiles->setUniformItemSizes(true);
    lvFiles->setIconSize(QSize(16, 16));   // small file-type icons, one line each
    cmSearchPath = plainButton(QStringLiteral("&Find"), page);
    cmCancelPath = plainButton(QStringLiteral("Stop"), page);
    cmCancelPath->setEnabled(false);
    cmNo = plainButton(QStringLiteral("Close"), page);
    // The status bar's click has this twin for the keyboard.
    cmProblems = plainButton(QStringLiteral("Files &not searched..."), page);
    cmProblems->setEnabled(false);
    SB = timedStatusBar(&elapsed, page);
    SB->setToolTip(QStringLiteral("Click to list the files that could not be searched"));
    SB->installEventFilter(this);

    auto* options = new QGroupBox(QStringLiteral("Options"), page);
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(chSub);
    optionsLayout->addWidget(chFileCase);
    optionsLayout->addWidget(fieldCaption(QStringLiteral("Filter:"), txPattern, options));
    optionsLayout->addWidget(txPattern);
    optionsLayout->addStretch();

    auto* grid = new QGridLayout(page);
    grid->addWidget(fieldCaption(QStringLiteral("Search in:"), txLoc, page), 0, 0, 1, 2);
    auto* location = new QHBoxLayout;
    location->addWidget(txLoc);
    location->addWidget(cmBrowse);
    grid->addLayout(location, 1, 0, 1, 2);
    grid->addWidget(fieldCaption(QStringLiteral("File List:"), Fil, page), 2, 0);
    grid->addWidget(Fil, 3, 0);
    grid->addWidget(options, 3, 1);
    grid->addWidget(fieldCaption(QStringLiteral("Find what:"), txFindFiles, page), 4, 0, 1, 2);
    grid->addWidget(txFindFiles, 5, 0, 1, 2);
    grid->addWidget(fieldCaption(QStringLiteral("Found in (double click to open):"), lvFiles, page), 6, 0, 1, 2);
    grid->addWidget(lvFiles, 7, 0);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmSearchPath);
    buttons->addWidget(cmNo);
    buttons->addWidget(cmCancelPath);
    buttons->addStretch();
    buttons->addWidget(cmProblems);
    grid->addLayout(buttons, 7, 1);
    grid->addWidget(SB, 8, 0, 1, 2);
    // Of the spare height, the results in row 7 get two parts for each one that goes to the file
    // list in row 3.
    grid->setRowStretch(7, 2);
    grid->setRowStretch(3, 1);

    connect(cmBrowse, &QToolButton::clicked, this, &frmMultiFind::browseFind);
    connect(cmSearchPath, &QPushButton::clicked, this, &frmMultiFind::find);
    connect(txFindFiles->lineEdit(), &QLineEdit::returnPressed, this, &frmMultiFind::find);
    connect(cmCancelPath, &QPushButton::clicked, this, &frmMultiFind::stopSearch);
    connect(cmNo, &QPushButton::clicked, this, &frmMultiFind::close_);
    connect(cmProblems, &QPushButton::clicked, this, &frmMultiFind::showProblems);
    // This signal reports an entry the user picks. find() refills the list as well, so a pattern
    // typed by hand shows its files there at the latest.
    connect(txPattern, &QComboBox::textActivated, this, &frmMultiFind::fillFileList);
    vm::onItemActivated(lvFiles, this, [this](const QModelIndex& index) { openResult(index); });
    return page;
}

void frmMultiFind::fillFileList()
{
    vm::emptyView(Fil);
    Fil->addItems(matchingFileNames(txLoc->text(), txPattern->currentText()));
}

// Running until its end has been taken in, so a new search never overlaps the last one.
bool frmMultiFind::searchRunning() const { return m_search; }

// Reached from the Find button and from Return in the text field. The earlier results stay until
// the text is known to be non-empty and the folder readable.
void frmMultiFind::find()
{
    const QString text = txFindFiles->currentText();
    if (searchRunning())
        return;
    if (text.isEmpty()) {
        SB->showMessage(QStringLiteral("Enter Search String"));
        return;
    }
    const QString folder = txLoc->text();
    if (const QString problem = folderProblem(folder); !problem.isEmpty()) {
        dialogs().message(this, MsgIcon::Exclamation, MsgButtons::OK, QString(),
                          QStringLiteral("The folder cannot be searched.\n") + problem);
        return;
    }
    cmSearchPath->setEnabled(false);
    cmCancelPath->setEnabled(true);
    vm::emptyView(lvFiles);
    m_problems.clear();
    cmProblems->setEnabled(false);
    fillFileList();
    // Kept apart from txLoc, which Browse can change while the search runs; pollSearch() builds
    // the shown text of each result from this folder.
    m_searchFolder = folder;
    m_search = new SearchRun(folder, chSub->isChecked(), text,
                             chFileCase->isChecked() ? CompareExact : CompareIgnoreCase, txPattern->currentText(), this);
    connect(m_search, &QThread::finished, this, [this, run = m_search.data()] { finishSearch(run); });
    m_clock.start();
    elapsed->setText(elapsedText(0));
    m_poll.start();
    addToHistory(txFindFiles, text);
    // A thread that did not start sends no finished signal, so the run is taken down by hand. The
    // report comes second because finishSearch() writes its own message to the status bar.
    if (QString reason; !startThread(m_search, &reason)) {
        finishSearch(m_search);
        reportNotStarted(SB, QStringLiteral("Find in Files"), reason);
    }
}

// Moves whatever the run has gathered since the last call into the form. It is called by the timer
// and once more by finishSearch().
void frmMultiFind::pollSearch()
{
    if (!m_search)
        return;
    SearchNews news = m_search->takeNews();
    // The rows are collected first and appended in one call, so the view is told of one insertion
    // per poll and not one per file.
    QList<QStandardItem*> rows;
    for (const QString& path : std::as_const(news.found)) {
        const QString shown = resultText(path, m_searchFolder);
        auto* item = new QStandardItem(resultIcon(shown), shown);
        item->setData(path, Qt::UserRole);
        item->setToolTip(vm::plainToolTip(path));
        rows << item;
    }
    if (!rows.isEmpty())
        results->invisibleRootItem()->appendRows(rows);
    m_problems << news.problems;
    cmProblems->setEnabled(!m_problems.isEmpty());
    // After a stop the file name is held back, or it would overwrite "Stopped searching." while
    // the thread winds down.
    if (!news.current.isEmpty() && !m_search->stopped())
        SB->showMessage(QStringLiteral("Processing: ") + news.current);
    if (m_search->isRunning())
        elapsed->setText(elapsedText(m_clock.elapsed()));
}

// Reached through the finished signal, from closeEvent() or after a failed start. A signal that
// arrives after the run was already taken in no longer matches m_search and is ignored.
void frmMultiFind::finishSearch(SearchRun* run)
{
    if (!run || run != m_search)
        return;
    // This must come before m_search is cleared, since pollSearch() does nothing without it and
    // the last results would be lost.
    pollSearch();
    const SearchNews last = run->takeNews();
    m_search = nullptr;
    run->deleteLater();
    // A replace run may still need the shared timer.
    if (!replaceRunning())
        m_poll.stop();
    elapsed->setText(elapsedText(m_clock.elapsed()));
    cmSearchPath->setEnabled(true);
    cmCancelPath->setEnabled(false);
    QString finish = QStringLiteral("Finished: %1 matches found.").arg(results->rowCount());
    // pollSearch() does not use the unreadable count, so it is taken from the second takeNews().
    // The note goes in before the full stop: 3 rows and 2 unreadable files give "Finished: 3
    // matches found (2 files could not be read)."
    if (last.unreadable > 0)
        finish.insert(finish.size() - 1, QStringLiteral(" (%1 files could not be read)").arg(last.unreadable));
    SB->showMessage(finish);
}

// Used by both pages. The text stays in the page's status bar after the message box is closed.
void frmMultiFind::reportNotStarted(QStatusBar* bar, const QString& what, const QString& reason)
{
    const QString message = cannotStartText(what, reason);
    bar->showMessage(message);
    dialogs().message(this, MsgIcon::Critical, MsgButtons::OK, QString(), message);
}

void frmMultiFind::stopSearch()
{
    if (m_search)
        m_search->stop();
    cmCancelPath->setEnabled(false);
    // Find is enabled again at once, but find() returns without effect until finishSearch() has
    // cleared m_search.
    cmSearchPath->setEnabled(true);
    SB->showMessage(QStringLiteral("Stopped searching."));
}

void frmMultiFind::showProblems()
{
    if (m_problems.isEmpty())
        return;
    dialogs().message(this, MsgIcon::Information, MsgButtons::OK, QStringLiteral("Files not searched"),
                      m_problems.join(u'\n'));
}

void frmMultiFind::openResult(const QModelIndex& index)
{
    // The stored full path: the folder shown may have changed since the search.
    const QString path = index.data(Qt::UserRole).toString();
    if (!path.isEmpty() && fileToolHooks().openFile)
        fileToolHooks().openFile(path);
}

void frmMultiFind::browseFind()
{
    const QString path = BrowseForFolder(this, QStringLiteral("Select folder"), txLoc->text());
    if (path.isEmpty())
        return;
    txLoc->setText(path);
    fillFileList();
}

// Clears the typed texts, the results and the messages of both pages. Folders, patterns and check
// boxes keep their values.
void frmMultiFind::Cisti()
{
    SB->clearMessage();
    SB2->clearMessage();
    vm::emptyView(lvFiles);
    txFindFiles->setCurrentText(QString());
    Text1->clear();
    text2->clear();
}

void frmMultiFind::close_()
{
    if (searchRunning())
        stopSearch();
    Cisti();
    hide();
}

// Escape lands here. During a search it only stops the search and leaves the form open, and during
// a replace run it does nothing; otherwise it acts like Close.
void frmMultiFind::reject()
{
    if (searchRunning()) {
        stopSearch();
        return;
    }
    if (replaceRunning())
        return;
    close_();
}

// QDialog's own handler would go through reject(), which can refuse to close. This one ends both
// runs and accepts.
void frmMultiFind::closeEvent(QCloseEvent* event)
{
    stopReplace();
    stopSearch();
    for (QThread* run : {static_cast<QThread*>(m_search.data()), static_cast<QThread*>(m_replace.data())})
        if (run)
            run->wait();
    // The threads have ended, but their finished signals have not been handled yet, so both runs
    // are taken in directly. Either pointer may be null, which the finish methods accept.
    finishReplace(m_replace);
    finishSearch(m_search);
    event->accept();
}

// A press on the status bar opens the problem list, if there is one. The event is still passed on,
// so the bar handles it as usual.
bool frmMultiFind::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == SB && event->type() == QEvent::MouseButtonPress)
        showProblems();
    return QDialog::eventFilter(watched, event);
}
