// The FTP window's queue, transfer and delete commands, editing, keys, and drag and drop.
#include "ftp/forms/frmftp2.h"

#include "ftp/deleterun.h"
#include "ftp/fileicons.h"
#include "ftp/forms/ftphooks.h"
#include "ftp/forms/panedelegate.h"
#include "ftp/modftpglob.h"
#include "platform/files/writtenfiles.h"
#include "platform/system/shellopen.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/nestedloop.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QTreeWidget>

#include <sys/stat.h>
#include <unistd.h>

namespace vm::ftp {

namespace {
// A private format, so that only drags begun in these panes are taken. Its data is the object name
// of the source pane; the dragged rows themselves wait in TransferQueue.
const QString kDragMime = QStringLiteral("application/x-velmorane-ftp-rows");

// The prompt of a run: the window's hook, with the window as owner. A file's remote size is
// the server's answer now, not the listing's, which may be older than the file.
struct HookPrompt : TransferPrompt {
    // Both are borrowed from the window and must outlive the prompt, which RunQueue() ensures by
    // keeping it on its own stack for the length of one run.
    QWidget* owner;
    FtpClient& client;
    HookPrompt(QWidget* o, FtpClient& c) : owner(o), client(c) {}
    void ask(modftpglob& s) override
    {
        qint64 size = -1;
        // A folder has no size to ask for. If the server gives no answer, the size already in the
        // session stays, so the -1 never reaches the prompt.
        if (!s.XferIsFolder && client.size(s.XferRemoteDir + s.XferRemoteName, &size).ok())
            s.XferRemoteSize = size;
        ftpHooks().prompt(owner, s);
    }
};
}

// The index counts from 1, as TransferItem stores it: index 3 is item 2 of the tree. A position
// that does not exist gives no item and is ignored. An empty brush gives the row its normal colour
// back.
void frmFTP2::markRow(QTreeWidget* pane, int index, bool queued)
{
    if (QTreeWidgetItem* row = pane->topLevelItem(index - 1)) {
        row->setData(0, QueuedRole, queued);
        for (int c = 0; c < pane->columnCount(); ++c)
            row->setForeground(c, queued ? QBrush(QColor(0, 0, 128)) : QBrush());
    }
}

// Rows are found by position and not by name, so the argument must name the pane that the queue
// was filled from, and that pane must not have been reordered since.
void frmFTP2::UnmarkQueuedRows(bool localPane)
{
    for (const TransferItem& item : TransferQueue)
        markRow(localPane ? lvwLocal : lvwRemote, item.Index, false);
}

// Replaces the whole queue and marks each row it takes. With currentOnly the current row is taken
// even if it is not selected; otherwise the selected rows go in from top to bottom.
void frmFTP2::queueFrom(QTreeWidget* pane, const QString& folder, bool currentOnly)
{
    TransferQueue.clear();
    auto add = [&](QTreeWidgetItem* row) {
        const int index = pane->indexOfTopLevelItem(row) + 1;
        const QString key = row->data(0, IconKeyRole).toString();
        if (key == QLatin1String("Cdup"))
            return;   // the up entry is never queued
        // The size goes along as the plain digits of column 1. The index is the row's place from
        // 1, which markRow() needs to find it again.
        TransferQueue << TransferItem{row->text(0), folder, key, row->text(1), index};
        markRow(pane, index, true);
    };
    if (currentOnly) {
        if (QTreeWidgetItem* row = pane->currentItem())
            add(row);
        return;
    }
    for (int i = 0; i < pane->topLevelItemCount(); ++i)
        if (pane->topLevelItem(i)->isSelected())
            add(pane->topLevelItem(i));
}

void frmFTP2::QueueLocalSelection(const QString& folder, bool currentOnly) { queueFrom(lvwLocal, folder, currentOnly); }
void frmFTP2::QueueRemoteSelection(const QString& folder, bool currentOnly) { queueFrom(lvwRemote, folder, currentOnly); }

// Gives nullptr when no row has the name, so the caller has to check.
QTreeWidgetItem* frmFTP2::RemoteItem(const TransferItem& item) const
{
    const QList<QTreeWidgetItem*> found = lvwRemote->findItems(item.Name, Qt::MatchFixedString);
    return found.isEmpty() ? nullptr : found.first();
}

void frmFTP2::EnableFolderBoxes(bool local, bool remote)
{
    cmbLocalDir->setEnabled(local);
    cmbRemoteDir->setEnabled(remote);
}

void frmFTP2::ShowTransferFile(const QString& text, const QString& sizeText)
{
    lblFileName->setText(transferLabel(text));
    // An empty size, as opposed to "0", clears the label.
    lblFileSize->setText(sizeText.isEmpty() ? QString() : FormatByteSize(sizeText.toLongLong()));
}

// Connects a transfer or delete run to the window. Each hook keeps a guarded pointer of its own
// and does nothing once the window is gone, because a run may still report after that.
RunHooks frmFTP2::runHooks()
{
    QPointer<frmFTP2> self(this);
    RunHooks h;
    h.log = [self](const QString& t) {
        if (self)
            self->AppendFtpLog(t);
    };
    h.showFile = [self](const QString& t, const QString& size) {
        if (self)
            self->ShowTransferFile(t, size);
    };
    h.bar = [self](qint64 maximum, qint64 value) {
        if (!self)
            return;
        // A maximum of zero or less means that it has not changed: after (1000, 0) a call with (0,
        // 250) shows 250 of 1000.
        if (maximum > 0)
            self->m_bar.maximum = double(maximum);
        self->m_bar.value = double(value);
        self->showBar();
    };
    return h;
}

// Puts the window back after a run. The argument says whether it was an upload, which also tells
// which pane has the queued rows.
void frmFTP2::endTransfer(bool upload)
{
    TransferRunning = false;
    DragStarted = false;
    // Takes the drop highlight off both panes. The cast requires that each pane keeps a
    // PaneDelegate as its item delegate.
    for (QTreeWidget* pane : {lvwLocal, lvwRemote})
        static_cast<PaneDelegate*>(pane->itemDelegate())->setDropRow({});
    // After an error was shown, the window offers a new connection even if the client still
    // reports state 2.
    SetConnectionButtons(FtpErrorShown || Ftp1.state() != 2, !FtpErrorShown && Ftp1.state() == 2, true);
    Progress->setValue(0);
    lblRate->clear();
    // RunQueue() has listed only the destination pane again. The rows of the source pane were not
    // replaced by that, so the positions in the queue still fit them.
    UnmarkQueuedRows(upload);
    EnableFolderBoxes(true, true);
    // Cleared at the end, so that a cancelled run does not stop the next one.
    session().FtpCancel = false;
}

// Runs TransferQueue in one direction, which the caller must have filled from the source pane.
// Then it lists the destination and restores the window. The window may be destroyed on the way,
// so callers must check before they use it again.
void frmFTP2::RunQueue(TransferDirection direction, const QString& destination)
{
    const bool upload = direction == TransferDirection::Upload;
    // Only a download needs a local folder to write to. No run will start to take the marks off,
    // so they are removed here before the message.
    if (QString local = destination; !upload && !QFileInfo(NormaliseFolderPath(local)).isDir()) {
        // Said once, before anything is asked or fails file by file.
        UnmarkQueuedRows(false);
        dialogs().message(this, MsgIcon::Exclamation, MsgButtons::OK, QStringLiteral("FTP"), MissingFolderText(local));
        return;
    }
    TransferRunning = true;
    EnableFolderBoxes(false, false);
    // An answer given for all files holds for one run only, so each run starts without one.
    session().XferApplyToAll = 0;
    SetConnectionButtons(false, false, false);
    SetFtpProperties();
    HookPrompt prompt(this, Ftp1);
    RunHooks hooks = runHooks();
    QPointer<frmFTP2> self(this);
    QTreeWidget* source = upload ? lvwLocal : lvwRemote;
    // Takes the mark off each row as its item is finished. The pane pointer is plain, but it is
    // used only while the window that holds the pane still exists.
    hooks.itemDone = [self, source](int index) {
        if (self)
            self->markRow(source, index, false);
    };
    TransferRun run(Ftp1, session(), prompt, *this, hooks);
    // A copy, because events are handled during the run and the member could be filled anew by
    // another command.
    const QList<TransferItem> queue = TransferQueue;
    if (upload)
        run.upload(queue, destination);
    else
        run.download(queue, destination);
    if (!self)
        return;
    // The destination may be a folder the rows were dropped on. That pane then moves into it, so
    // the user sees what arrived.
    QString folder = destination;
    NormaliseFolderPath(folder, upload);
    if (upload) {
        DoRemoteRefresh(folder);
        if (!self)
            return;
    } else {
        RecordLocalFolder(folder);
    }
    // Comes after the new listing, so that TransferRunning keeps UpdateActivePaneStates() from
    // switching commands on in the meantime.
    endTransfer(upload);
    if (!upload)
        announceWrittenFiles({folder});
}

void frmFTP2::DownloadCommand()
{
    if (!connectedAndIdle() || !lvwRemote->currentItem()) {
        beep();
        return;
    }
    QPointer<frmFTP2> self(this);
    // Every selected row, the current one when none is selected.
    QueueRemoteSelection(cmbRemoteDir->currentText(), lvwRemote->selectedItems().isEmpty());
    RunQueue(TransferDirection::Download, cmbLocalDir->currentText());
    if (self)
        RememberRemoteFolder();
}

// Outside state 2 nothing is sent, but the local folder is still recorded and listed.
void frmFTP2::UploadCommand()
{
    if (Ftp1.busy()) {
        beep();
        return;
    }
    QPointer<frmFTP2> self(this);
    if (Ftp1.state() == 2) {
        // With no row selected the current one is sent, as in DownloadCommand().
        QueueLocalSelection(cmbLocalDir->currentText(), lvwLocal->selectedItems().isEmpty());
        RunQueue(TransferDirection::Upload, cmbRemoteDir->currentText());
    }
    if (self)
        RecordLocalFolder(cmbLocalDir->currentText());
}

void frmFTP2::DeleteCommand()
{
    if (StatusListActive) {
        DeleteStatusRows();
        return;
    }
    // Read once: the flags follow the keyboard focus, which can move while the question is open.
    // Marking, asking and deleting must all concern the same pane.
    const bool remote = RemotePaneActive;
    if (Ftp1.busy() || (remote && Ftp1.state() != 2)) {
        beep();
        return;
    }
    QString viewed = (remote ? cmbRemoteDir : cmbLocalDir)->currentText();
    queueFrom(remote ? lvwRemote : lvwLocal, viewed, false);
    const int n = int(TransferQueue.size());
    // Only selected rows count, and the up entry is never queued, so choosing it alone ends here
    // without a question.
    if (n == 0)
        return;
    const QString text = QStringLiteral("Are you sure you want to delete ") + QString::number(n)
        + (remote ? QStringLiteral(" Files or Folders?") : QStringLiteral(" Files or Folder?"));
    if (dialogs().message(this, MsgIcon::None, MsgButtons::OKCancel, QStringLiteral("Confirm Delete"), text) != MsgAnswer::OK) {
        // The marks were set before the question so that the user could see what it is about. A
        // refusal has to take them off again.
        UnmarkQueuedRows(!remote);
        if (remote) {
            EnableFolderBoxes(true, true);
            SetConnectionButtons(false, true, true);
        }
        return;
    }
    EnableFolderBoxes(false, false);
    QPointer<frmFTP2> self(this);
    DeleteRun run(&Ftp1, session(), *this, runHooks());
    const QList<TransferItem> queue = TransferQueue;
    if (remote) {
        SetFtpProperties();
        SetConnectionButtons(false, false, false);
        run.deleteRemote(queue);
        if (!self)
            return;
        // Folders that were to be deleted leave the box's list. The path is joined without a
        // closing slash, such as "/pub/old", and files are passed over because the box holds
        // folders.
        for (const TransferItem& item : queue) {
            QString dir = item.Dir;
            const int at = cmbRemoteDir->findText(NormaliseFolderPath(dir, true) + item.Name, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (isFolderIcon(item.Icon) && at >= 0)
                cmbRemoteDir->removeItem(at);
        }
        DoRemoteRefresh(viewed);
        if (!self)
            return;
        SetConnectionButtons(false, Ftp1.state() == 2, true);
        // Removing an entry can change the text of the box, so the folder being viewed is put
        // back.
        cmbRemoteDir->setCurrentText(viewed);
    } else {
        run.deleteLocal(queue);
        for (const TransferItem& item : queue) {
            QString dir = item.Dir;
            QString path = NormaliseFolderPath(dir) + item.Name;
            // Normalised a second time, because openLocalRow() records folders with their closing
            // slash: "/srv/" and "old" must become "/srv/old/" to be found.
            const int at = cmbLocalDir->findText(NormaliseFolderPath(path), Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (at >= 0)
                cmbLocalDir->removeItem(at);
        }
        ListLocalFolder(viewed);
        lvwLocal->setCurrentItem(nullptr);
    }
    EnableFolderBoxes(true, true);
}

void frmFTP2::EditFileCommand()
{
    if (RemotePaneActive) {
        EditRemoteFile(false);
        return;
    }
    QTreeWidgetItem* row = lvwLocal->currentItem();
    // An empty size column is refused along with folders and the up entry. A listed file has a
    // number there, even if it is 0.
    if (!row || rowKindOfIcon(row->data(0, IconKeyRole).toString()) != RowKind::File || row->text(1).isEmpty()) {
        AppendFtpLog(QStringLiteral("No file is chosen in the local pane.\r\n"));
        return;
    }
    OpenInEditor(row->data(0, TagRole).toString());
}

void frmFTP2::OpenInEditor(const QString& path)
{
    // The editor is supplied from outside through a hook that may not be set. In that case the log
    // says so and nothing is opened.
    if (ftpHooks().openInEditor)
        ftpHooks().openInEditor(path);
    else
        AppendFtpLog(QStringLiteral("There is no editor to open ") + path + QStringLiteral(" in.\r\n"));
}

void frmFTP2::LaunchViewerCommand()
{
    if (RemotePaneActive) {
        EditRemoteFile(true);
        return;
    }
    QTreeWidgetItem* row = lvwLocal->currentItem();
    if (!row || rowKindOfIcon(row->data(0, IconKeyRole).toString()) != RowKind::File) {
        AppendFtpLog(QStringLiteral("No file is chosen in the local pane.\r\n"));
        return;
    }
    if (!ShellExecuteWithErrors(row->data(0, TagRole).toString(), 10, QString(), QString(), QStringLiteral("open"), this))
        AppendFtpLog(currentError().description + QStringLiteral("\r\n"));
}

// Downloads the current remote file into the folder of the local box and then opens that copy, in
// the viewer or in the editor. It opens nothing unless the download left a suitable file.
void frmFTP2::EditRemoteFile(bool viewer)
{
    QTreeWidgetItem* row = lvwRemote->currentItem();
    if (!connectedAndIdle() || !row || rowKindOfIcon(row->data(0, IconKeyRole).toString()) != RowKind::File) {
        beep();   // a folder is never downloaded just to fail opening it
        return;
    }
    // Copied now, since the row may no longer exist when the run returns.
    const QString name = row->text(0);
    QPointer<frmFTP2> self(this);
    QueueRemoteSelection(cmbRemoteDir->currentText(), true);
    // Cleared so that a status left by an earlier run is not taken for the result of this one.
    m_lastStatus.clear();
    RunQueue(TransferDirection::Download, cmbLocalDir->currentText());
    if (!self)
        return;
    RememberRemoteFolder();
    QString folder = cmbLocalDir->currentText();
    const QString path = NormaliseFolderPath(folder) + name;
    // Only what the download wrote, or the user's own file the prompt kept; never what the
    // download failed on or refused (a link, another user's file) and left as it was.
    struct stat st {};
    // lstat() looks at the entry itself, so a link is seen as a link and fails the test for a
    // regular file below, whatever it points to.
    const bool present = ::lstat(QFile::encodeName(path).constData(), &st) == 0;
    // An empty status means that nothing was reported, which is no failure. With "Download" as the
    // last status and the user's own regular file in place, both tests pass and the file is
    // opened.
    const bool failed = !m_lastStatus.isEmpty() && m_lastStatus != QLatin1String("Download");
    if (failed || (present && !(S_ISREG(st.st_mode) && st.st_uid == ::geteuid()))) {
        dialogs().message(this, MsgIcon::Exclamation, MsgButtons::OK, QString(),
                          path + QStringLiteral(" was not downloaded (the log says why), so it is not opened."));
        return;
    }
    // Nothing failed, yet there is no file, so there is nothing to open or to complain about.
    if (!present)
        return;
    if (viewer)
        ShellOpenAndReport(path, QStringLiteral("FTP"), this);
    else
        OpenInEditor(path);
}

// Keys, mouse and drag and drop of the three lists.

bool frmFTP2::eventFilter(QObject* watched, QEvent* event)
{
    QTreeWidget* pane = nullptr;
    // A list and its viewport are separate objects with events of their own: focus comes to the
    // list, mouse and drag events to the viewport. Both lead to the same pane here.
    for (QTreeWidget* p : {lvwLocal, lvwRemote, lvwStatus})
        if (watched == p || watched == p->viewport())
            pane = p;
    if (!pane)
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Exactly one of the three flags is true after this. The menu and button commands read
        // them to know which list they act on.
        LocalPaneActive = pane == lvwLocal;
        RemotePaneActive = pane == lvwRemote;
        StatusListActive = pane == lvwStatus;
        UpdateActivePaneStates();
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // Only a widget inside the viewport, a row's name editor, passes keys to it. The
            // editor lets Enter through after queueing its commit; opening the row now would
            // list another folder and lose the new name.
            if (watched == pane->viewport())
                return true;
            if (pane == lvwLocal)
                openLocalRow(pane->currentItem(), false);
            else if (pane == lvwRemote)
                openRemoteRow(pane->currentItem(), false);
            // Enter ends here for the status list too, where it opens nothing.
            return true;
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (watched == pane->viewport() && pane != lvwStatus) {
            auto* me = static_cast<QMouseEvent*>(event);
            QTreeWidgetItem* row = pane->itemAt(me->position().toPoint());
            if (row) {
                pane->setCurrentItem(row);
                if (pane == lvwLocal)
                    openLocalRow(row, true);
                else
                    openRemoteRow(row, true);
            }
            // The double-click is used up even on empty space, so that the tree does not also act
            // on it. The row is not used after it was opened, because opening may have replaced
            // all rows.
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        // Only remembered, for measuring the distance in MouseMove. The event goes on to the tree,
        // which needs it to select rows.
        if (watched == pane->viewport())
            m_pressPos = static_cast<QMouseEvent*>(event)->position().toPoint();
        break;
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        // A drag starts only with the left button alone, an idle connection and no run in
        // progress, because it refills the queue that a run depends on.
        if (watched == pane->viewport() && pane != lvwStatus && me->buttons() == Qt::LeftButton && connectedAndIdle()
            && !TransferRunning && pane->topLevelItemCount() > 0
            && (me->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
            startDrag(pane);
            return true;
        }
        break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* de = static_cast<QDropEvent*>(event);
        if (watched == pane->viewport() && de->mimeData()->hasFormat(kDragMime)) {
            const bool other = de->mimeData()->data(kDragMime) != pane->objectName().toUtf8();
            auto* delegate = static_cast<PaneDelegate*>(pane->itemDelegate());
            // Over the pane the drag came from no row is highlighted, but the drag is still
            // accepted. The drop then arrives, and dropOn() can take the marks off.
            delegate->setDropRow(other ? pane->indexAt(de->position().toPoint()) : QModelIndex());
            pane->viewport()->update();
            de->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::Drop: {
        auto* de = static_cast<QDropEvent*>(event);
        if (watched == pane->viewport() && de->mimeData()->hasFormat(kDragMime)) {
            QTreeWidget* source = de->mimeData()->data(kDragMime) == "lvwLocal" ? lvwLocal : lvwRemote;
            de->acceptProposedAction();
            QTreeWidgetItem* row = pane->itemAt(de->position().toPoint());
            // The item may be gone by the time the timer fires, so its name and key are kept
            // instead of the pointer.
            const QString rowText = row ? row->text(0) : QString();
            const QString rowKey = row ? row->data(0, IconKeyRole).toString() : QString();
            // Leave the drag's own loop before the question and the transfer.
            QTimer::singleShot(0, this, [this, pane, source, rowText, rowKey] {
                // Name and key must both match. A drop on empty space has two empty strings; the
                // up entry matches the empty name, but its key "Cdup" does not, so the target
                // stays null and the pane's own folder is used.
                QTreeWidgetItem* target = nullptr;
                for (QTreeWidgetItem* it : pane->findItems(rowText, Qt::MatchExactly | Qt::MatchCaseSensitive))
                    if (it->data(0, IconKeyRole).toString() == rowKey)
                        target = it;
                dropOn(pane, source, target);
            });
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmFTP2::startDrag(QTreeWidget* source)
{
    DragStarted = true;
    // The queue is filled when the drag starts, so what is transferred later is what was selected
    // at that moment.
    if (source == lvwLocal)
        QueueLocalSelection(cmbLocalDir->currentText(), false);
    else
        QueueRemoteSelection(cmbRemoteDir->currentText(), false);
    auto* drag = new QDrag(source);
    auto* mime = new QMimeData;
    mime->setData(kDragMime, source->objectName().toUtf8());
    drag->setMimeData(mime);
    drag->setPixmap(iconForKey(QStringLiteral("File2")).pixmap(16, 16));
    const NestedLoopGuard guard(drag);
    // Runs an event loop of its own until the button is released. No member is used after it
    // returns, as the window may have changed by then.
    drag->exec(Qt::CopyAction);
}

// Asks, then hands the queue made by startDrag() to RunQueue(). A drop on the pane it came from is
// treated as a change of mind.
void frmFTP2::dropOn(QTreeWidget* target, QTreeWidget* source, QTreeWidgetItem* row)
{
    const bool toLocal = target == lvwLocal;
    if (target == source) {
        UnmarkQueuedRows(toLocal);
        return;
    }
    QString destination = (toLocal ? cmbLocalDir : cmbRemoteDir)->currentText();
    NormaliseFolderPath(destination, !toLocal);
    // A drop on a folder row goes into that folder: "/pub/" and "in" give "/pub/in", which
    // RunQueue() normalises. A drop on a file or on empty space goes to the folder the pane shows.
    if (row && isFolderIcon(row->data(0, IconKeyRole).toString()))
        destination += row->text(0);
    const QString n = QString::number(TransferQueue.size());
    const QString title = toLocal ? QStringLiteral("Retrieve...") : QStringLiteral("Store...");
    const QString text = (toLocal ? QStringLiteral("Retrieve ") : QStringLiteral("Store ")) + n
        + QStringLiteral(" selected Files or Folders?");
    if (dialogs().message(this, MsgIcon::None, MsgButtons::OKCancel, title, text) != MsgAnswer::OK) {
        // The marked rows are in the source pane, the opposite of the target, hence the negation.
        UnmarkQueuedRows(!toLocal);
        return;
    }
    // Checked after the question, because the connection can end while the box is open.
    if (!connectedAndIdle()) {
        beep();
        UnmarkQueuedRows(!toLocal);
        return;
    }
    RunQueue(toLocal ? TransferDirection::Download : TransferDirection::Upload, destination);
}

}
