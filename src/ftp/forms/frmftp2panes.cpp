// The two panes of the FTP window: listing, navigation, sorting, renaming, new folders.
#include "ftp/forms/frmftp2.h"

#include "ftp/client/listingparser.h"
#include "ftp/client/localfolder.h"
#include "ftp/client/servertemporary.h"
#include "ftp/fileicons.h"
#include "ftp/forms/ftphooks.h"
#include "ftp/forms/panedelegate.h"
#include "ftp/modftpglob.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/plaintext.h"
#include "platform/windows/viewrows.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTreeWidget>

#include <fcntl.h>
#include <sys/stat.h>

namespace vm::ftp {

namespace {

// The key "Cdup" and the empty name mark the up entry. Other code recognises it by either one, so
// both must stay as they are.
PaneRow upRow() { return {QStringLiteral("Cdup"), {QString()}, QString()}; }

// Each row that goes into a pane is built here. An icon cannot be read back as a name, so its key
// is kept under IconKeyRole and the full path under TagRole; paneRows() and the open, rename and
// queue methods depend on both. The item has no parent yet, so the caller must add it to a pane.
QTreeWidgetItem* makeItem(const PaneRow& r)
{
    auto* item = new QTreeWidgetItem(r.texts);
    item->setIcon(0, iconForKey(r.icon));
    item->setData(0, IconKeyRole, r.icon);
    item->setData(0, TagRole, r.tag);
    // Without the editable flag editItem() cannot open an editor, so the up entry can never be
    // renamed. Its name is empty, so a screen reader is given a text of its own for it.
    if (r.icon != QLatin1String("Cdup"))
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    else
        item->setData(0, Qt::AccessibleTextRole, QStringLiteral("Parent folder"));
    // What an interrupted upload left on the server says what it is.
    if (const QString what = isFolderIcon(r.icon) ? QString() : serverTemporaryText(r.texts.value(0)); !what.isEmpty()) {
        // A tool tip belongs to one column, so it is set on each one that has a text.
        // logServerTemporaries() later reads it back from column 0.
        for (int c = 0; c < r.texts.size(); ++c)
            item->setToolTip(c, vm::plainToolTip(what));
        item->setData(0, Qt::AccessibleDescriptionRole, what);
    }
    return item;
}

QString keyOf(const QTreeWidgetItem* item) { return item ? item->data(0, IconKeyRole).toString() : QString(); }

} // namespace

// The new items are all made before the old ones go, and painting is held off while they are
// exchanged, so the pane is drawn once and never seen half filled.
void frmFTP2::fillPane(QTreeWidget* pane, const QList<PaneRow>& rows)
{
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const PaneRow& r : rows)
        items << makeItem(r);
    pane->setUpdatesEnabled(false);
    vm::emptyView(pane);
    pane->addTopLevelItems(items);
    // After a fill no row is current or selected, so the commands that act on the current row find
    // none until the user picks one.
    pane->setCurrentItem(nullptr);
    pane->clearSelection();
    pane->setUpdatesEnabled(true);
}

// The reverse of makeItem(): texts, icon key and tag are read back from the items. Each row gets
// as many texts as the pane has columns, so the up entry, made with one text, comes back padded
// with empty ones. Tool tips are left out because makeItem() works them out again.
QList<PaneRow> frmFTP2::paneRows(QTreeWidget* pane) const
{
    QList<PaneRow> rows;
    for (int i = 0; i < pane->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = pane->topLevelItem(i);
        PaneRow r{keyOf(it), {}, it->data(0, TagRole).toString()};
        for (int c = 0; c < pane->columnCount(); ++c)
            r.texts << it->text(c);
        rows << r;
    }
    return rows;
}

// Sorts what the pane already shows, without reading the folder or asking the server. The column
// and direction are remembered first, so that the next listing of the same pane puts its folders
// in that order.
void frmFTP2::sortPane(QTreeWidget* pane, int column, bool descending)
{
    if (pane == lvwLocal) {
        m_localSortColumn = column;
        m_localDescending = descending;
    } else {
        m_remoteSortColumn = column;
        m_remoteDescending = descending;
    }
    QList<PaneRow> rows = paneRows(pane);
    // The up entry travels through the sort with the other rows. It is added only when the pane
    // had none, for example when the pane was still empty, so a second one never appears.
    bool hasUp = false;
    for (const PaneRow& r : rows)
        hasUp = hasUp || r.icon == QLatin1String("Cdup");
    rows = SortPaneEntries(rows, column, descending);
    if (!hasUp)
        rows.prepend(upRow());
    fillPane(pane, rows);
}

// Local pane.

void frmFTP2::ListLocalFolder(QString& folder)
{
    // Works on the caller's own string, so the caller sees the normalised path too. The tags below
    // are made by plain joining and need the closing slash: "/srv/data/" and "a.txt" give
    // "/srv/data/a.txt".
    NormaliseFolderPath(folder);
    QList<PaneRow> folders;
    QList<PaneRow> files;
    const QLocale locale;
    const QDir dir(folder);
    // A folder that does not exist or cannot be read gives an empty list here, not an error; the
    // pane then shows just the up entry. Hidden entries are left out, since the filter does not
    // ask for them.
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        folders << PaneRow{QStringLiteral("FolderClose"),
                           {fi.fileName(), QString::number(fi.size()), locale.toString(fi.lastModified(), QLocale::ShortFormat)},
                           folder + fi.fileName()};
    }
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        files << PaneRow{IconByExtension(fi.fileName()),
                         {fi.fileName(), QString::number(fi.size()), locale.toString(fi.lastModified(), QLocale::ShortFormat)},
                         folder + fi.fileName()};
    }
    // The order is fixed: the up entry, then the folders in the remembered sort, then the files by
    // name as QDir returned them.
    QList<PaneRow> rows{upRow()};
    rows += SortPaneEntries(folders, m_localSortColumn, m_localDescending);
    rows += files;
    fillPane(lvwLocal, rows);
    MarkLocalFolderBox(folder);
}

// Shared by the folder box and by RunQueue(), so that both say the same thing about a missing
// download folder.
QString frmFTP2::MissingFolderText(const QString& folder)
{
    return QStringLiteral("The folder %1 does not exist.").arg(folder);
}

void frmFTP2::MarkLocalFolderBox(const QString& folder)
{
    // Said while the user types, without a box in the way: the text turns red and says why.
    const bool exists = QFileInfo(folder).isDir();
    const QString why = exists ? QString() : MissingFolderText(folder);
    // A palette with nothing set gives the box its inherited colours back, which is how the red
    // goes away once the folder exists. The empty text clears the tool tip and the description in
    // the same way.
    QPalette pal;
    if (!exists)
        pal.setColor(QPalette::Text, QColor(192, 0, 0));
    cmbLocalDir->setPalette(pal);
    cmbLocalDir->setToolTip(vm::plainToolTip(why));
    cmbLocalDir->setAccessibleDescription(why);
}

// Makes a folder the current one of the local pane: it joins the box's list once, becomes the
// box's text and is listed.
void frmFTP2::RecordLocalFolder(const QString& folder)
{
    // The comparison minds case, because "/srv/Docs" and "/srv/docs" can be two folders.
    if (cmbLocalDir->findText(folder, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        cmbLocalDir->addItem(folder);
    // Setting the text here is not typing, so the box's signals are held back. The typing timer is
    // stopped as well; otherwise it could still fire for a text that has just been replaced.
    const QSignalBlocker block(cmbLocalDir);
    cmbLocalDir->setCurrentText(folder);
    m_localTyping.stop();
    // ListLocalFolder() changes its argument, so it gets a copy and the box keeps the text as it
    // was given.
    QString listed = folder;
    ListLocalFolder(listed);
}

// Opens a row after Enter or a double-click. Folders and the up entry behave the same for both; a
// file is uploaded on a double-click alone.
void frmFTP2::openLocalRow(QTreeWidgetItem* row, bool doubleClick)
{
    if (Ftp1.busy() || !row)
        return;
    QString f = cmbLocalDir->currentText();
    const QString key = keyOf(row);
    QString result = f;
    if (key == QLatin1String("Cdup")) {
        NormaliseFolderPath(result);
        result = goUpFolder(result);
    } else if (key == QLatin1String("FolderClose")) {
        // Normalised twice: first so that the name can be appended, then so that the result ends
        // like other recorded folders. "/srv/data" and the row "logs" become "/srv/data/logs/".
        NormaliseFolderPath(result);
        result = result + row->text(0);
        NormaliseFolderPath(result);
    } else if (doubleClick && Ftp1.state() == 2) {
        // QueueLocalSelection() with true takes the current row and not the selected ones, so the
        // clicked row must be made current first.
        lvwLocal->setCurrentItem(row);
        QueueLocalSelection(f, true);
        RunQueue(TransferDirection::Upload, cmbRemoteDir->currentText());
    } else if (!doubleClick) {
        return;   // Enter on a file does nothing
    }
    // A double-clicked file gets here too, with the folder unchanged, so the same folder is listed
    // again.
    RecordLocalFolder(result);
}

// The row must still show its old name when this is called, since the name to rename from is read
// out of column 0. Each failure is logged and gives false. On success just the stored path changes
// here; the shown text is not touched.
bool frmFTP2::RenameLocalEntry(QTreeWidgetItem* row, const QString& newName)
{
    if (!row)
        return false;
    QString folder = cmbLocalDir->currentText();
    NormaliseFolderPath(folder);
    const QString from = folder + row->text(0);
    const QString to = folder + newName;
    QString why;
    // In the folder held by the path rule: a link of another user above it is not followed.
    QString reason;
    // The check for an existing name and the rename both work relative to this open folder, so
    // they act on the same directory even if the path comes to lead elsewhere in between.
    const LocalFolder held = LocalFolder::open(folder, &reason);
    const QByteArray oldName = QFile::encodeName(row->text(0));
    const QByteArray name = QFile::encodeName(newName);
    struct stat st {};
    // The tests run in order and stop at the first failure. The rename itself is the last
    // condition, so an empty reason afterwards means it was done. A slash is refused because it
    // would move the entry to another folder. The existence test does not follow links, so a link
    // that leads nowhere counts as a taken name too.
    if (newName.isEmpty() || newName.contains(u'/') || newName == QLatin1String(".") || newName == QLatin1String(".."))
        why = QStringLiteral("Invalid name: ") + newName;
    else if (!held.isOpen())
        why = QStringLiteral("Cannot rename %1 to %2: %3").arg(from, to, reason);
    else if (::fstatat(held.fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)   // rename(2) would replace it
        why = QStringLiteral("Cannot rename to %1: the name exists already.").arg(newName);
    else if (::renameat(held.fd(), oldName.constData(), held.fd(), name.constData()) != 0)
        why = QStringLiteral("Cannot rename %1 to %2.").arg(from, to);
    if (!why.isEmpty()) {
        AppendFtpLog(why + QStringLiteral("\r\n"));
        return false;
    }
    // The tag holds the full path that the edit and viewer commands open, so it has to follow the
    // rename.
    row->setData(0, TagRole, to);
    return true;
}

void frmFTP2::NewLocalFolder()
{
    // A name counts as taken if a shown row has it in any mix of upper and lower case, because
    // MatchFixedString ignores case unless told otherwise.
    const QString name = UniqueNewFolderName([this](const QString& n) {
        return !lvwLocal->findItems(n, Qt::MatchFixedString).isEmpty();
    });
    QString folder = cmbLocalDir->currentText();
    NormaliseFolderPath(folder);
    QString reason;
    const LocalFolder held = LocalFolder::open(folder, &reason);
    // If the folder could not be opened, mkdirat() is not reached and the log line carries the
    // reason from open(). The mode 0777 is cut down by the user's umask.
    if (!held.isOpen() || ::mkdirat(held.fd(), QFile::encodeName(name).constData(), 0777) != 0) {
        AppendFtpLog(QStringLiteral("Cannot create the folder ") + folder + name
                     + (held.isOpen() ? QString() : QStringLiteral(": ") + reason) + QStringLiteral("\r\n"));
        return;
    }
    // The row is added at the end without listing the folder again, so size and date stay empty
    // until the next listing. Its tag is complete at once, and the editor opens on the name so
    // that the user can replace it.
    QTreeWidgetItem* row = makeItem({QStringLiteral("FolderClose"), {name}, folder + name});
    lvwLocal->addTopLevelItem(row);
    lvwLocal->setCurrentItem(row);
    lvwLocal->editItem(row, 0);
}

// Remote pane.

void frmFTP2::DoRemoteRefresh(const QString& folder)
{
    if (Ftp1.state() != 2)
        return;
    // The buttons stay off while the listing runs and come back below only if the client is still
    // in state 2; otherwise they are left as they are.
    SetConnectionButtons(false, false, false);
    SetFtpProperties();
    cmbRemoteDir->setCurrentText(folder);
    // The window can be destroyed while a client call is running. After each such call this
    // pointer is tested before any member is used, and the other methods that talk to the server
    // do the same.
    QPointer<frmFTP2> alive(this);
    ListRemoteFolder(cmbRemoteDir->currentText());
    if (!alive)
        return;
    if (Ftp1.state() == 2)
        SetConnectionButtons(false, true, true);
}

// Changes directory if needed, fetches the listing and fills the pane. When the listing fails or
// cannot be read, the pane is left with just the up entry, so rows of an earlier folder never
// stand under a new path.
void frmFTP2::ListRemoteFolder(const QString& requested)
{
    QString folder = requested;
    NormaliseFolderPath(folder, true);
    QString current = Ftp1.currentDirectory();
    // Both paths are normalised before they are compared, so "/pub" and "/pub/" count as the same
    // folder and no needless directory change is sent.
    NormaliseFolderPath(current, true);
    QPointer<frmFTP2> alive(this);
    if (current != folder) {
        const FtpResult r = Ftp1.setCurrentDirectory(folder);
        if (!alive)
            return;
        if (!r.ok()) {
            // List the folder the client is really in, with its own paths.
            AppendFtpLog(r.description + QStringLiteral("\r\n"));
            // From here on folder is the prefix of every tag. If it kept the refused path, the
            // rows would show one folder and their tags would name another.
            folder = current;
            cmbRemoteDir->setCurrentText(Ftp1.currentDirectory());
        }
    }
    Ftp1.setTransferType(0);
    const FtpResult r = Ftp1.list();
    if (!alive)
        return;
    QList<PaneRow> rows{upRow()};
    if (r.code == FtpErrTooLong) {
        // The session is still there: say why, and show the folder the user came from.
        fillPane(lvwRemote, rows);
        dialogs().message(this, MsgIcon::Exclamation, MsgButtons::OK, QStringLiteral("FTP"), r.description);
        if (alive)
            ReturnToShownRemoteFolder(folder);
        return;
    }
    if (!r.ok()) {
        fillPane(lvwRemote, rows);
        // A busy client gets no error box, just the emptied pane.
        if (r.code != FtpErrBusy)
            ShowFtpError(r.description, r.code);
        return;
    }
    const FtpListing& listing = Ftp1.listing();
    // With this status the listing is refused as a whole: even lines that were understood are not
    // shown, and the user sees some of those that were not.
    if (listing.status == 2) {
        fillPane(lvwRemote, rows);
        dialogs().message(this, MsgIcon::Information, MsgButtons::OK, QStringLiteral("FTP"),
                          QStringLiteral("Some non-UNIX or non-DOS listing were encountered. \r\n"
                                         "This sample only supports UNIX and DOS listings. \r\n\r\n"
                                         "Here are some of the lines that failed: \r\n\r\n")
                              + failedLinesSummary(listing));
        return;
    }
    QList<PaneRow> folders;
    // Links and files share one list and keep the server's order; just the folders are sorted.
    QList<PaneRow> others;
    for (const FtpEntry& e : listing.entries) {
        // The pane has its own up entry, so the server's dot entries would only add rows that
        // cannot sensibly be renamed, queued or deleted.
        if (e.name == QLatin1String(".") || e.name == QLatin1String(".."))
            continue;
        const QStringList texts{e.name, QString::number(e.size), e.date, permissionText(e.permissions)};
        // A link gets the key "Link" because the listing does not tell whether it leads to a
        // folder. ProbeRemoteLink() settles that when the user opens it.
        if (e.type == QLatin1String("d"))
            folders << PaneRow{QStringLiteral("FolderClose"), texts, folder + e.name};
        else if (e.type == QLatin1String("l") || e.type == QLatin1String("L"))
            others << PaneRow{QStringLiteral("Link"), texts, folder + e.name};
        else
            others << PaneRow{IconByExtension(e.name), texts, folder + e.name};
    }
    rows += SortPaneEntries(folders, m_remoteSortColumn, m_remoteDescending);
    rows += others;
    fillPane(lvwRemote, rows);
    // Set nowhere else in these methods, and only after a full listing, so it names the last
    // folder that could be shown. ReturnToShownRemoteFolder() relies on that.
    m_shownRemoteFolder = folder;
    // Must come after fillPane(), because it reads the tool tips of the new rows.
    logServerTemporaries();
}

void frmFTP2::logServerTemporaries()
{
    for (int i = 0; i < lvwRemote->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lvwRemote->topLevelItem(i);
        if (const QString what = item->toolTip(0); !what.isEmpty())
            AppendFtpLog(item->text(0) + QStringLiteral(": ") + what + QStringLiteral("\r\n"));
    }
}

// Takes the client back to the last folder that was shown, after the listing of another one was
// too long. With "/pub/" shown and "/pub/big/" stopped, it changes to "/pub/" and lists that.
void frmFTP2::ReturnToShownRemoteFolder(const QString& stopped)
{
    const QString back = m_shownRemoteFolder;
    // This also ends the recursion through ListRemoteFolder(): if the folder gone back to is too
    // long as well, it arrives here as stopped, equals back, and nothing more is tried.
    if (back.isEmpty() || back == stopped)
        return;   // nowhere else to go: the pane keeps its up entry
    QPointer<frmFTP2> alive(this);
    const FtpResult r = Ftp1.setCurrentDirectory(back);
    if (!alive || !r.ok())
        return;
    session().FtpCurrentDir = Ftp1.currentDirectory();
    cmbRemoteDir->setCurrentText(Ftp1.currentDirectory());
    ListRemoteFolder(back);
}

// The argument may be a bare name, which the server resolves against the client's current
// directory, or a full path, as openRemoteRow() passes for a link known to be a folder.
void frmFTP2::EnterRemoteFolder(const QString& folder)
{
    SetConnectionButtons(false, false, true);
    SetFtpProperties();
    QPointer<frmFTP2> alive(this);
    const FtpResult r = Ftp1.setCurrentDirectory(folder);
    if (!alive)
        return;
    if (!r.ok()) {
        ShowFtpError(r.description, r.code);
        return;
    }
    // The client's own answer is stored, not the requested name. The refresh then finds the client
    // already in that folder and sends no second directory change.
    session().FtpCurrentDir = Ftp1.currentDirectory();
    DoRemoteRefresh(session().FtpCurrentDir);
}

void frmFTP2::GoUpRemoteFolder()
{
    if (Ftp1.busy())
        return;
    QPointer<frmFTP2> alive(this);
    const FtpResult r = Ftp1.toParent();
    if (!alive)
        return;
    if (!r.ok()) {
        AppendFtpLog(r.description + QStringLiteral("\r\n"));
        return;
    }
    // The listing may itself end in another folder when this one is too long, so the box is set
    // afterwards from where the client really is.
    ListRemoteFolder(Ftp1.currentDirectory());
    if (alive)
        cmbRemoteDir->setCurrentText(Ftp1.currentDirectory());
}

// Finds out what a link leads to by trying to enter it. The row's key becomes "FolderLink" if the
// directory changes succeed and "File2" if not, so the next opening goes straight to
// EnterRemoteFolder() or is treated as a file.
void frmFTP2::ProbeRemoteLink(QTreeWidgetItem* row)
{
    SetConnectionButtons(false, false, true);
    SetFtpProperties();
    // Copied before the first call, because the row may not be used after it. The row is looked up
    // again by this name further down.
    const QString name = row->text(0);
    QPointer<frmFTP2> alive(this);
    FtpResult r = Ftp1.setCurrentDirectory(name);
    if (!alive)
        return;
    if (r.ok())
        r = Ftp1.setCurrentDirectory(session().FtpCurrentDir.isEmpty() ? QStringLiteral("/") : session().FtpCurrentDir);
    if (!alive)
        return;
    // The row may have gone while the call ran.
    QTreeWidgetItem* still = nullptr;
    for (QTreeWidgetItem* it : lvwRemote->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive))
        still = it;
    if (still) {
        const QString key = r.ok() ? QStringLiteral("FolderLink") : QStringLiteral("File2");
        still->setData(0, IconKeyRole, key);
        still->setIcon(0, iconForKey(key));
    }
    if (!r.ok())
        AppendFtpLog(r.description + QStringLiteral("\r\n"));
    SetConnectionButtons(false, true, true);
}

void frmFTP2::RememberRemoteFolder()
{
    const QString folder = Ftp1.currentDirectory();
    if (cmbRemoteDir->findText(folder, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        cmbRemoteDir->addItem(folder);
    cmbRemoteDir->setCurrentText(folder);
}

// The icon key decides what happens. Enter on a file does nothing to it; a double-click downloads
// it to the folder in the local box.
void frmFTP2::openRemoteRow(QTreeWidgetItem* row, bool doubleClick)
{
    if (!connectedAndIdle() || !row)
        return;
    const QString key = keyOf(row);
    QPointer<frmFTP2> alive(this);
    if (key == QLatin1String("Cdup"))
        GoUpRemoteFolder();
    else if (key == QLatin1String("FolderClose"))
        EnterRemoteFolder(row->text(0));
    else if (key == QLatin1String("FolderLink"))
        EnterRemoteFolder(row->data(0, TagRole).toString());
    else if (key == QLatin1String("Link"))
        ProbeRemoteLink(row);
    else if (doubleClick) {
        // The queue is filled from the current row, so the clicked row must be current.
        lvwRemote->setCurrentItem(row);
        QueueRemoteSelection(cmbRemoteDir->currentText(), true);
        RunQueue(TransferDirection::Download, cmbLocalDir->currentText());
    }
    if (alive)
        RememberRemoteFolder();
}

// The row must still show its old name, which is sent as the name to rename from. False means that
// nothing was changed, and a refusal by the server is in the log.
bool frmFTP2::RenameRemoteItem(QTreeWidgetItem* row, const QString& newName)
{
    if (!row || Ftp1.busy())
        return false;
    QPointer<frmFTP2> alive(this);
    const FtpResult r = Ftp1.rename(row->text(0), newName);
    if (!alive)
        return false;
    if (!r.ok()) {
        AppendFtpLog(r.description + QStringLiteral("\r\n"));
        return false;
    }
    QString folder = Ftp1.currentDirectory();
    // The new path is built on the client's directory, against which the server resolved both
    // names.
    row->setData(0, TagRole, NormaliseFolderPath(folder, true) + newName);
    return true;
}

void frmFTP2::NewRemoteFolder()
{
    // This avoids only the names the pane shows. The server may hold others, which is why the loop
    // below can still meet a taken name.
    const QString base = UniqueNewFolderName([this](const QString& n) {
        return !lvwRemote->findItems(n, Qt::MatchFixedString).isEmpty();
    });
    SetConnectionButtons(false, false, false);
    SetFtpProperties();
    QPointer<frmFTP2> alive(this);
    QString name = base;
    bool created = false;
    // Only a reply that names an existing folder tries the next name.
    for (int n = 1; n <= 100; ++n) {
        const FtpResult r = Ftp1.makeDirectory(name);
        if (!alive)
            return;
        if (r.ok()) {
            created = true;
            break;
        }
        // The reply is put in upper case first, so the server's own spelling does not matter.
        // Another kind of refusal would hit the next name as well, so it is logged and the loop
        // ends.
        if (!r.description.toUpper().contains(QLatin1String("EXISTS"))) {
            AppendFtpLog(r.description + QStringLiteral("\r\n"));
            break;
        }
        // The first try uses the plain name, the second adds "(1)", and the hundredth and last
        // adds "(99)".
        name = base + u'(' + QString::number(n) + u')';
    }
    if (created) {
        QString folder = Ftp1.currentDirectory();
        QTreeWidgetItem* row = makeItem({QStringLiteral("FolderClose"), {name}, NormaliseFolderPath(folder, true) + name});
        lvwRemote->addTopLevelItem(row);
        lvwRemote->setCurrentItem(row);
        lvwRemote->editItem(row, 0);
    }
    // Worked out from the state after the calls, because the connection may have ended during
    // them.
    SetConnectionButtons(Ftp1.state() != 2, Ftp1.state() == 2, true);
}

// Commands over both panes.

void frmFTP2::RefreshActivePane()
{
    if (RemotePaneActive) {
        if (Ftp1.busy()) {
            beep();
            return;
        }
        DoRemoteRefresh(Ftp1.currentDirectory());
        UpdateRemoteCommandStates();
        return;
    }
    // Also taken when the status list has the focus, as then neither pane is the active one. The
    // listing normalises this copy, not the box's text.
    QString folder = cmbLocalDir->currentText();
    ListLocalFolder(folder);
    UpdateLocalCommandStates();
}

void frmFTP2::NewFolderCommand()
{
    if (dialogs().message(this, MsgIcon::Question, MsgButtons::OKCancel, QStringLiteral("FTP"),
                          QStringLiteral("Create new folder?"))
        != MsgAnswer::OK)
        return;
    // The connection is checked after the question, since it may have ended or become busy while
    // the box was open.
    if (RemotePaneActive) {
        if (!connectedAndIdle()) {
            beep();
            return;
        }
        NewRemoteFolder();
    } else if (LocalPaneActive) {
        NewLocalFolder();
    }
}

void frmFTP2::RenameCommand()
{
    QTreeWidget* pane = RemotePaneActive ? lvwRemote : lvwLocal;
    if (RemotePaneActive && !connectedAndIdle()) {
        beep();
        return;
    }
    // An empty name is the up entry. This only opens the editor; the renaming itself is done by
    // RenameLocalEntry() or RenameRemoteItem().
    if (QTreeWidgetItem* row = pane->currentItem(); row && !row->text(0).isEmpty())
        pane->editItem(row, 0);
}

void frmFTP2::SelectAllCommand()
{
    QTreeWidget* pane = RemotePaneActive ? lvwRemote : lvwLocal;
    const int rows = pane->topLevelItemCount();
    // With fewer than two rows there is at most the up entry, and nothing to select.
    if (rows < 2)
        return;
    // Every row but the up entry, in one change; the current row moves off the up entry (or
    // nowhere) to the first chosen one, so that Rename and Delete have one to act on.
    QItemSelectionModel* selection = pane->selectionModel();
    const QModelIndex first = pane->model()->index(1, 0);
    selection->select(QItemSelection(first, pane->model()->index(rows - 1, 0)),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate moves the current row without touching the selection just made.
    if (const QTreeWidgetItem* current = pane->currentItem(); !current || current->text(0).isEmpty())
        selection->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
}

void frmFTP2::GoUpCommand()
{
    if (RemotePaneActive) {
        if (!connectedAndIdle()) {
            beep();
            return;
        }
        GoUpRemoteFolder();
        return;
    }
    // The path is normalised before goUpFolder() sees it, as in openLocalRow(), so both ways of
    // going up give the same folder.
    QString folder = cmbLocalDir->currentText();
    NormaliseFolderPath(folder);
    RecordLocalFolder(goUpFolder(folder));
}

void frmFTP2::applyStates(const CommandStates& st, bool remote)
{
    // Keep leaves the controls as they are, so a state that does not concern the active pane does
    // not overwrite what was set before. Each list holds the names of controls that must change
    // together.
    auto set = [this](const QStringList& keys, Tri t) {
        if (t != Tri::Keep)
            setEnabledKeyed(keys, t == Tri::On);
    };
    set({QStringLiteral("mnuRename"), QStringLiteral("RenameFile"), QStringLiteral("mnuDelete"), QStringLiteral("DeleteFiles")}, st.renameDelete);
    set({QStringLiteral("mnuEdit"), QStringLiteral("mnudefv"), QStringLiteral("ViewFile")}, st.edit);
    set({QStringLiteral("mnuRef")}, st.refreshItem);
    set({QStringLiteral("Refresh"), QStringLiteral("NewFolder"), QStringLiteral("Cdup"), QStringLiteral("SelectAll"),
         QStringLiteral("mnuMakeDirectory")},
        st.paneButtons);
    set({QStringLiteral("mnuUpload"), QStringLiteral("Upload")}, st.upload);
    set({QStringLiteral("mnuDownload"), QStringLiteral("Download")}, st.download);
    Q_UNUSED(remote)
}

void frmFTP2::UpdateLocalCommandStates()
{
    QTreeWidgetItem* row = lvwLocal->currentItem();
    // No current row, the up entry and a real row are told apart here; for a real row the icon key
    // gives the kind. An empty name must be tested first, as that is the mark of the up entry.
    const RowKind kind = row ? (row->text(0).isEmpty() ? RowKind::Up : rowKindOfIcon(keyOf(row))) : RowKind::None;
    applyStates(commandStates(false, kind, Ftp1.state() == 2), false);
}

void frmFTP2::UpdateActivePaneStates()
{
    // A run sets the states itself, and sets them again when it ends.
    if (Ftp1.busy() || TransferRunning)
        return;
    // Delete also works on the status list, so that list is asked first and needs just a
    // selection, not a connection.
    if (StatusListActive)   // Delete takes the chosen rows off the list
        setEnabledKeyed({QStringLiteral("mnuDelete"), QStringLiteral("DeleteFiles")}, !lvwStatus->selectedItems().isEmpty());
    else if (LocalPaneActive)
        UpdateLocalCommandStates();
    else if (RemotePaneActive && Ftp1.state() == 2)
        UpdateRemoteCommandStates();
}

void frmFTP2::UpdateRemoteCommandStates()
{
    QTreeWidgetItem* row = lvwRemote->currentItem();
    const RowKind kind = row ? (row->text(0).isEmpty() ? RowKind::Up : rowKindOfIcon(keyOf(row))) : RowKind::None;
    applyStates(commandStates(true, kind, Ftp1.state() == 2), true);
}

}
