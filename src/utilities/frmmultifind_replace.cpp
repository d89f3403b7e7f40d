// The replace page of frmMultiFind.
#include "utilities/frmmultifind.h"

#include "editor/editorcontrol.h"
#include "platform/system/threadstart.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/itemactivate.h"
#include "platform/windows/viewrows.h"
#include "settings/editorappearance.h"
#include "utilities/browseforfolder.h"
#include "utilities/filetoolhooks.h"
#include "utilities/fileruns.h"
#include "utilities/findresults.h"
#include "utilities/folderreader.h"
#include "utilities/formparts.h"
#include "utilities/frmsetfilt.h"
#include "utilities/namefilter.h"
#include "utilities/replacefilter.h"
#include "utilities/replaceinfile.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace vm;

namespace {

QPlainTextEdit* textField(QWidget* parent)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setFont(QFont(QStringLiteral("Arial"), 10));
    // Tab moves to the next field instead of typing a tab character, so the dialog stays usable
    // from the keyboard.
    edit->setTabChangesFocus(true);
    edit->setFixedHeight(60);
    return edit;
}

}

QWidget* frmMultiFind::buildReplacePage()
{
    auto* page = new QWidget;
    Text3 = readOnlyField(page);
    Command7 = browseButton(page);
    File1 = new QListWidget(page);
    File1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Text1 = textField(page);
    text2 = textField(page);
    Check3 = new QCheckBox(QStringLiteral("Make &backups"), page);
    Check3->setChecked(true);
    Check2 = new QCheckBox(QStringLiteral("Selected files &only "), page);
    Check6 = new QCheckBox(QStringLiteral("Match &case"), page);
    Command6 = plainButton(QStringLiteral("&Filter"), page);
    Command1 = plainButton(QStringLiteral("&Replace"), page);
    Command2 = plainButton(QStringLiteral("Stop"), page);
    Command3 = plainButton(QStringLiteral("Skip"), page);
    Command4 = plainButton(QStringLiteral("Font"), page);
    Command5 = plainButton(QStringLiteral("Close"), page);
    Command2->hide();
    Command3->hide();
    ProgressBar1 = new QProgressBar(page);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();
    failures = new QListWidget(page);
    failures->setSelectionMode(QAbstractItemView::NoSelection);
    // Rows cannot be selected, but the list can still be reached with Tab and scrolled by
    // keyboard.
    failures->setFocusPolicy(Qt::TabFocus);
    failures->setMaximumHeight(80);
    SB2 = timedStatusBar(&elapsed2, page);

    auto* options = new QGroupBox(QStringLiteral("Options"), page);
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(Check2);
    optionsLayout->addWidget(Check3);
    optionsLayout->addWidget(Check6);
    optionsLayout->addWidget(Command6);
    optionsLayout->addStretch();

    auto* grid = new QGridLayout(page);
    grid->addWidget(fieldCaption(QStringLiteral("Search in:"), Text3, page), 0, 0, 1, 2);
    auto* location = new QHBoxLayout;
    location->addWidget(Text3);
    location->addWidget(Command7);
    grid->addLayout(location, 1, 0, 1, 2);
    grid->addWidget(fieldCaption(QStringLiteral("File List (double click to open):"), File1, page), 2, 0);
    grid->addWidget(File1, 3, 0);
    grid->addWidget(options, 3, 1);
    grid->addWidget(fieldCaption(QStringLiteral("Search for:"), Text1, page), 4, 0);
    grid->addWidget(Text1, 5, 0);
    grid->addWidget(fieldCaption(QStringLiteral("Replace with:"), text2, page), 6, 0);
    grid->addWidget(text2, 7, 0);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {Command4, Command1, Command2, Command3, Command5})
        buttons->addWidget(b);
    buttons->addStretch();
    // The buttons span rows 5 to 7, beside both text fields and the caption between them.
    grid->addLayout(buttons, 5, 1, 3, 1);
    grid->addWidget(ProgressBar1, 8, 0, 1, 2);
    grid->addWidget(fieldCaption(QStringLiteral("Files not changed:"), failures, page), 9, 0, 1, 2);
    grid->addWidget(failures, 10, 0, 1, 2);
    grid->addWidget(SB2, 11, 0, 1, 2);
    grid->setRowStretch(3, 1);

    connect(Command7, &QToolButton::clicked, this, &frmMultiFind::browseReplace);
    connect(Command1, &QPushButton::clicked, this, &frmMultiFind::replace);
    connect(Command2, &QPushButton::clicked, this, &frmMultiFind::stopReplace);
    // The pointer is tested at the click because the run exists only between replace() and
    // finishReplace().
    connect(Command3, &QPushButton::clicked, this, [this] {
        if (m_replace)
            m_replace->skip();
    });
    connect(Command4, &QPushButton::clicked, this, &frmMultiFind::chooseFont);
    connect(Command5, &QPushButton::clicked, this, &frmMultiFind::close_);
    connect(Command6, &QPushButton::clicked, this, &frmMultiFind::showFilterDialog);
    vm::onItemActivated(File1, this, [](const QModelIndex& index) {
        if (fileToolHooks().openFile)
            fileToolHooks().openFile(index.data(Qt::UserRole).toString());
    });
    return page;
}

// Rebuilds the list from the folder and ReplaceFilter. Each item shows the bare name and carries
// the full path in UserRole, which replace() and the double click use.
void frmMultiFind::fillReplaceList()
{
    vm::emptyView(File1);
    MatchingNames names = matchingNames(Text3->text(), ReplaceFilter);
    for (const QString& name : std::as_const(names.files)) {
        auto* item = new QListWidgetItem(name, File1);
        item->setData(Qt::UserRole, childPath(Text3->text(), name));
    }
    // Links are kept out of File1, so they can be neither selected nor replaced in; replace()
    // names them in the failures list.
    m_replaceLinks = std::move(names.links);
}

// Only reads the filter. The file list keeps its old contents until fillReplaceList() runs, so
// callers do that next, as bonovo() does.
void frmMultiFind::ApplyReplaceFilter()
{
    bool restored = false;
    ReplaceFilter = ReadReplaceFilter(&restored);
    if (restored)
        dialogs().message(this, MsgIcon::Critical, MsgButtons::OK, QString(), kFilterRestoredMessage);
}

void frmMultiFind::bonovo()
{
    ApplyReplaceFilter();
    fillReplaceList();
}

void frmMultiFind::showFilterDialog()
{
    // show() returns at once, so the callback can come much later. The QPointer turns it into a
    // no-op if this form is gone by then.
    auto* dialog = new frmsetfilt(this, [self = QPointer<frmMultiFind>(this)] {
        if (self)
            self->bonovo();
    });
    dialog->show();
}

void frmMultiFind::browseReplace()
{
    const QString path = BrowseForFolder(this, QStringLiteral("Select folder"), Text3->text());
    if (!path.isEmpty())
        Text3->setText(path);
    // The list is refilled even when no folder was chosen, which picks up files added or removed
    // in the meantime.
    fillReplaceList();
}

void frmMultiFind::chooseFont()
{
    // The dialog starts from the font of Text1, and both fields take the chosen one so that they
    // stay alike. Without a choice neither changes.
    if (const auto font = dialogs().font(this, Text1->font(), QStringLiteral("Font"))) {
        Text1->setFont(*font);
        text2->setFont(*font);
    }
}

// Stays true after the thread has ended, until finishReplace() has taken in its news; a second run
// cannot start before that.
bool frmMultiFind::replaceRunning() const { return m_replace; }

// Runs the checks first, then takes a snapshot of the files, switches the form to its running
// state and starts the thread. Each early return comes before the form is touched, so a refused
// start leaves it as it was.
void frmMultiFind::replace()
{
    if (replaceRunning())
        return;
    const QString search = Text1->toPlainText();
    if (search.isEmpty()) {
        dialogs().message(this, MsgIcon::Information, MsgButtons::OK, QString(), QStringLiteral("Search string is missing."));
        return;
    }
    if (const QString refusal = replaceTextRefusal(search, text2->toPlainText()); !refusal.isEmpty()) {
        dialogs().message(this, MsgIcon::Exclamation, MsgButtons::OK, QString(), refusal);
        return;
    }
    // The question is asked only when backups are off; No ends the attempt before anything is
    // written.
    if (!Check3->isChecked()
        && dialogs().message(this, MsgIcon::Information, MsgButtons::YesNo, QStringLiteral("Warning!"),
                             QStringLiteral("For advanced users only.\n"
                                            "It is strongly recommended to backup the files you want to change.\n"
                                            "Continue?"))
               == MsgAnswer::No)
        return;
    const QFileInfo folder(Text3->text());
    if (!folder.isDir() || !folder.isReadable()) {
        dialogs().message(this, MsgIcon::Exclamation, MsgButtons::OK, QString(),
                          QStringLiteral("The folder %1 cannot be read.").arg(Text3->text()));
        return;
    }
    // The run works on the list as it is now; a new filter changes later runs only.
    QStringList paths;
    QSet<QString> refused;
    for (int i = 0; i < File1->count(); ++i) {
        QListWidgetItem* item = File1->item(i);
        if (Check2->isChecked() && !item->isSelected())
            continue;
        const QString path = item->data(Qt::UserRole).toString();
        paths << path;
        // A file that openWithChanges reports goes into refused but also stays in paths, so the
        // run is given both. Without the hook, refused stays empty.
        if (fileToolHooks().openWithChanges && fileToolHooks().openWithChanges(path))
            refused.insert(path);
    }
    vm::emptyView(failures);
    // With "selected files only" the links are not mentioned, as they are not in the list and
    // could not have been selected.
    if (!Check2->isChecked())
        for (const QString& name : std::as_const(m_replaceLinks))
            failures->addItem(name + QStringLiteral(": a symbolic link; links are left alone"));
    m_written.clear();
    m_replaceStopped = false;
    // The list and the folder button are locked for the run, and Close gives way to Stop and Skip.
    // finishReplace() undoes all of this, so a widget changed here has to be restored there.
    File1->setEnabled(false);
    Command7->setEnabled(false);
    Command2->show();
    Command3->show();
    Command5->hide();
    // The upper end is at least 1 because Qt shows a range of 0 to 0 as an endless busy bar. An
    // empty list gives 0 to 1, twelve files give 0 to 12.
    ProgressBar1->setRange(0, qMax(1, File1->count()));
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    ReplaceOptions options;
    options.matchCase = Check6->isChecked();
    // The case of each match is carried over as Replace carries it in a page, by the same option.
    options.preserveCase = StoredEditorOption(EditorOption::ReplacePreserveCase) != 0;
    options.backup = Check3->isChecked();
    m_replace = new ReplaceRun(paths, search, text2->toPlainText(), options, refused, this);
    // The run is captured by pointer so that finishReplace() can tell whether the signal belongs
    // to the current run.
    connect(m_replace, &QThread::finished, this, [this, run = m_replace.data()] { finishReplace(run); });
    m_clock.start();
    elapsed2->setText(elapsedText(0));
    m_poll.start();
    // No finished signal follows a failed start, so the form is put back by hand. The report comes
    // last because finishReplace() clears the status bar.
    if (QString reason; !startThread(m_replace, &reason)) {
        finishReplace(m_replace);
        reportNotStarted(SB2, QStringLiteral("Replace in Files"), reason);
    }
}

// Adds the news since the last call to the form. Problems and written files pile up over the
// polls, while the progress value replaces the one before.
void frmMultiFind::pollReplace()
{
    if (!m_replace)
        return;
    const ReplaceNews news = m_replace->takeNews();
    // Files left out by "selected files only" count too, as the bar counts every listed file.
    ProgressBar1->setValue(news.done);
    for (const ReplaceProblem& p : news.problems)
        failures->addItem(p.name + QStringLiteral(": ") + p.reason);
    // Collected until the end, so that finishReplace() can hand over all the written files in one
    // call.
    m_written << news.written;
    if (!news.current.isEmpty() && !m_replaceStopped)
        SB2->showMessage(QStringLiteral("Processing: ") + news.current);
    if (m_replace->isRunning())
        elapsed2->setText(elapsedText(m_clock.elapsed()));
}

// Ends a run in the form, whether it completed, was stopped or never started. A null run, or one
// already taken in, is ignored, so closeEvent() may call it before the finished signal is handled.
void frmMultiFind::finishReplace(ReplaceRun* run)
{
    if (!run || run != m_replace)
        return;
    // The last news has to be fetched while m_replace is still set; otherwise the final problems
    // and written files would be missed.
    pollReplace();
    m_replace = nullptr;
    run->deleteLater();
    // A search may still be running and needs the same timer.
    if (!searchRunning())
        m_poll.stop();
    elapsed2->setText(elapsedText(m_clock.elapsed()));
    ProgressBar1->setValue(0);
    ProgressBar1->hide();
    Command2->hide();
    Command3->hide();
    Command5->show();
    File1->setEnabled(true);
    Command7->setEnabled(true);
    // After a stop, "Action canceled." is left standing.
    if (!m_replaceStopped)
        SB2->clearMessage();
    // This happens after a stop too, since files written before it have changed on disk. The list
    // is emptied afterwards so that no file is handed over twice.
    if (fileToolHooks().reloadChanged && !m_written.isEmpty())
        fileToolHooks().reloadChanged(m_written);
    m_written.clear();
}

// Called by the Stop button, a tab click and closeEvent(). The form stays in its running state
// until finishReplace(), so files written up to then are still taken in.
void frmMultiFind::stopReplace()
{
    if (!m_replace)
        return;
    // From here on pollReplace() shows no more file names, which keeps the message below visible.
    m_replaceStopped = true;
    m_replace->stop();
    SB2->showMessage(QStringLiteral("Action canceled."));
}
