/*
 * Drives the real FTP window and its two dialogs, the settings one and the exists prompt, against
 * a loopback server, and checks what the user would see as well as the files on disk. In the
 * server tests a Session replaces the settings dialog and the prompt through ftpHooks(), so
 * connectCommand() logs in without a box. Message boxes are scripted with ScriptedDialogs: the
 * expectation is set before the command that raises the box, and pending() of 0 afterwards proves
 * it came. Commands such as DownloadCommand() return when the transfer is over, so most checks
 * follow directly; QTRY_ macros are kept for effects that arrive through the event loop.
 * ftpHooks() and session() are shared by the whole program, so what one test puts there is still
 * there for the next unless it is set again.
 */
#include "ftp/forms/frmconnect.h"
#include "ftp/forms/frmftp2.h"
#include "ftp/forms/frmtransfer.h"
#include "ftp/forms/ftphooks.h"
#include "ftp/modftpglob.h"
#include "platform/files/writtenfiles.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include "ftptestserver.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <sys/stat.h>

using namespace vm::ftp;

namespace {

// WriteOnly truncates, so a second call on the same path replaces the content; several tests use
// this to make a file differ from its listing. The folder must exist already.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A failed QVERIFY returns from this helper only: the test is marked as failed, but its caller
    // runs on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The texts of one column, top-level rows only, in the order shown, so that one QCOMPARE checks
// number, order and content together.
QStringList texts(QTreeWidget* list, int column = 0)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(column);
    return out;
}

// Connects the window to the server through a scripted settings step.
struct Session {
    // Members are built in this order and destroyed in reverse, so the home is in place before the
    // server starts and outlasts it.
    vm::test::TestHome home;
    FtpTestServer server;
    int beeps = 0;
    QString password = "secret";
    QString promptShown;   // the last exists prompt's message

    // The hooks keep `this`: a Session must stay where it was built and outlive the window that
    // calls them. Tests therefore declare it before the window.
    explicit Session(const QStringList& options = {}) : server(options)
    {
        ftpHooks().beep = [this] { ++beeps; };
        // Runs inside connectCommand(), not here, so it reads the password and port of that
        // moment. A test can still change `password` after building the Session.
        ftpHooks().showSettings = [this](QWidget*) {
            modftpglob& s = session();
            s.FtpHost = "127.0.0.1";
            s.FtpUser = "u";
            s.FtpPassword = password;
            s.FtpPort = server.port();
            s.FtpPassive = true;
            s.FtpTimeout = 20;
            s.FtpTransferType = 1;
            // The same mark an accepted dialog leaves: settingsDialog() checks that a good OK
            // clears FtpCancel and a refused one does not.
            s.FtpCancel = false;
        };
        // Notes the message and skips the item, so by default no existing file is overwritten. A
        // test that wants the overwrite sets its own prompt after the Session is built, or this
        // one would replace it.
        ftpHooks().prompt = [this](QWidget*, modftpglob& s) {
            promptShown = transferPromptMessage(s);
            s.FtpCancel = true;
        };
    }
};

// Finds a top-level row by the whole text of its first column; null if there is none, the first if
// there are several. Tests use it both to pick a row and to prove that one is present or gone.
QTreeWidgetItem* row(QTreeWidget* list, const QString& text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

// QtTest runs the private slots as tests. A slot named with _data runs before its namesake and
// fills a table; the namesake then runs once for each row and reads it with QFETCH.
class TestFrmFtp2 : public QObject {
    Q_OBJECT
private slots:
    // Follows one login and logout through the title, the buttons, the remote pane and the log.
    void connectListAndDisconnect()
    {
        Session s;
        QVERIFY2(s.server.ok(), qPrintable(s.server.error()));
        QDir(s.server.root()).mkdir("www");
        writeFile(s.server.root() + "/index.html", "x");
        frmFTP2 w;
        QVERIFY(w.buttons["Connect"]->isEnabled());
        QVERIFY(!w.buttons["Disconnect"]->isEnabled());
        QVERIFY(!w.buttons["Abort"]->isEnabled());
        w.connectCommand();
        QCOMPARE(w.windowTitle(), QString("FTP (Connected to: 127.0.0.1)"));
        // The first row is the up entry, whose name column is empty; it is there even in the root.
        // Folders come before files, so www precedes index.html.
        QCOMPARE(texts(w.lvwRemote), QStringList({"", "www", "index.html"}));
        QCOMPARE(w.cmbRemoteDir->currentText(), QString("/"));
        QVERIFY(!w.buttons["Connect"]->isEnabled());
        QVERIFY(w.buttons["Disconnect"]->isEnabled());
        // The log must show that a password was sent, but not the password itself; both halves are
        // checked, as an empty log would pass the second alone.
        QVERIFY(w.txtLog->toPlainText().contains("PASS ****"));
        QVERIFY(!w.txtLog->toPlainText().contains("secret"));
        w.mnuLogout_Click();
        QCOMPARE(w.windowTitle(), QString("FTP"));
        QVERIFY(w.buttons["Connect"]->isEnabled());
        // Not even the up entry stays after logout.
        QCOMPARE(w.lvwRemote->topLevelItemCount(), 0);
    }

    // A listing moves the bar while it runs; once it ends the bar is empty again.
    void listingLeavesTheBarEmpty()
    {
        Session s;
        QVERIFY2(s.server.ok(), qPrintable(s.server.error()));
        for (int i = 0; i < 40; ++i)
            writeFile(s.server.root() + QString("/page%1.html").arg(i), "x");
        frmFTP2 w;
        int highest = 0;
        // The bar is back at 0 when the call returns, so its final value cannot show that it
        // moved. The peak has to be caught from the signal while the listing runs.
        connect(w.Progress, &QProgressBar::valueChanged, [&](int v) { highest = std::max(highest, v); });
        w.connectCommand();
        // 40 files and the up entry.
        QCOMPARE(w.lvwRemote->topLevelItemCount(), 41);
        QVERIFY(highest > 0);
        QCOMPARE(w.Progress->value(), 0);
        QVERIFY(w.lblRate->text().isEmpty());
        // Forgets the first listing's peak, so the next check can pass only if the refresh moves
        // the bar itself.
        highest = 0;
        w.DoRemoteRefresh("/");
        QVERIFY(highest > 0);
        QCOMPARE(w.Progress->value(), 0);
    }

    // A refused login shows the server's own reply and leaves the window ready for another try.
    void wrongPasswordShowsTheReason()
    {
        Session s;
        QVERIFY2(s.server.ok(), qPrintable(s.server.error()));
        // Works although the Session is already built, because the settings hook reads the member
        // when it is called.
        s.password = "nope";
        vm::test::ScriptedDialogs dialogs;
        // 530 is the FTP reply code for a login that was refused; finding it in the box shows that
        // the server's answer is passed on.
        dialogs.expectMessage(vm::MsgAnswer::OK, "530");
        frmFTP2 w;
        w.connectCommand();
        QCOMPARE(dialogs.pending(), 0);
        QCOMPARE(dialogs.requests().at(0).title, QString("FTP"));
        // State 0 goes with an enabled Connect button; endlessListingKeepsTheSession() finds 2
        // while the window is connected.
        QCOMPARE(w.Ftp1.state(), 0);
        QVERIFY(w.buttons["Connect"]->isEnabled());
        QVERIFY(!w.txtLog->toPlainText().contains("nope"));
    }

    // Three files and a folder with a file in it are chosen: the folder counts as one row in the
    // status list, whatever it holds.
    void uploadSelectionGivesOneRowPerItem()
    {
        Session s;
        QVERIFY2(s.server.ok(), qPrintable(s.server.error()));
        QTemporaryDir local;
        for (const QString& n : QStringList{"a.html", "b.css", "c.js"})
            writeFile(local.filePath(n), n.toUtf8());
        QDir(local.path()).mkpath("img");
        writeFile(local.filePath("img/p.png"), "png");
        frmFTP2 w;
        w.connectCommand();
        w.cmbLocalDir->setCurrentText(local.path());
        QString folder = local.path();
        // Fills the pane now: the loop below looks the rows up at once, and a name not listed yet
        // would give a null row.
        w.ListLocalFolder(folder);
        for (const QString& n : QStringList{"a.html", "b.css", "c.js", "img"})
            row(w.lvwLocal, n)->setSelected(true);
        w.UploadCommand();
        QCOMPARE(texts(w.lvwStatus), QStringList({"Upload", "Upload", "Upload", "Upload"}));
        // Column 3 of the status list is the direction, with the local side on the left: --> for
        // an upload, <-- for a download.
        QCOMPARE(texts(w.lvwStatus, 3), QStringList({"-->", "-->", "-->", "-->"}));
        // The status rows do not mention p.png, so its arrival inside the folder is checked on the
        // server's disk.
        QVERIFY(QFile::exists(s.server.root() + "/img/p.png"));
        // The remote pane was listed before the upload, so this row shows that it was listed again
        // afterwards.
        QVERIFY(row(w.lvwRemote, "c.js"));
        // No row stays marked as queued.
        for (int i = 0; i < w.lvwLocal->topLevelItemCount(); ++i)
            QVERIFY(!w.lvwLocal->topLevelItem(i)->data(0, QueuedRole).toBool());
    }

    void downloadSelectionArrivesInTheLocalPane()
    {
        Session s;
        QVERIFY2(s.server.ok(), qPrintable(s.server.error()));
        for (const QString& n : QStringList{"a.html", "b.css"})
            writeFile(s.server.root() + "/" + n, n.toUtf8());
        QTemporaryDir local;
        frmFTP2 w;
        w.connectCommand();
        w.cmbLocalDir->setCurrentText(local.path());
        for (const QString& n : QStringList{"a.html", "b.css"})
            row(w.lvwRemote, n)->setSelected(true);
        // NoUpdate moves the current row and leaves the selection alone. The plain
        // setCurrentItem() would select a.html only, and b.css would not be downloaded.
        w.lvwRemote->setCurrentItem(row(w.lvwRemote, "a.html"), 0, QItemSelectionModel::NoUpdate);
        w.DownloadCommand();
        QCOMPARE(texts(w.lvwStatus), QStringList({"Download", "Download"}));
        QCOMPARE(texts(w.lvwStatus, 3), QStringList({"<--", "<--"}));
        QFile got(local.filePath("b.css"));
        QVERIFY(got.open(QIODevice::ReadOnly));
        QCOMPARE(got.readAll(), QByteArray("b.css"));
        // The local pane is refreshed too, without the test asking for it.
        QVERIFY(row(w.lvwLocal, "a.html"));
        for (int i = 0; i < w.lvwRemote->topLevelItemCount(); ++i)
            QVERIFY(!w.lvwRemote->topLevelItem(i)->data(0, QueuedRole).toBool());
    }

    void permissionColumnShowsTheMode_data()
    {
        QTest::addColumn<bool>("mlsd");   // the test server's MLSD gives no modes; its LIST does
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0644") << false << 0644 << "rw-r--r--";
        QTest::newRow("0755") << false << 0755 << "rwxr-xr-x";
        QTest::newRow("0600") << false << 0600 << "rw-------";
        // One different bit in each group: 4 gives r--, 2 gives -w-, 1 gives --x. Groups or bits
        // taken in the wrong order would show here, while 0644 and 0755 have equal last groups.
        QTest::newRow("0421") << false << 0421 << "r---w---x";
        // The file does have mode 0644, but the listing does not tell it: the column must stay
        // empty and not show a made-up mode.
        QTest::newRow("no mode given") << true << 0644 << "";
    }
    void permissionColumnShowsTheMode()
    {
        QFETCH(bool, mlsd);
        QFETCH(int, mode);
        QFETCH(QString, shown);
        // The listing command decides whether a mode is known, so the rows that expect one switch
        // MLSD off and get LIST.
        Session s(mlsd ? QStringList() : QStringList{"--no-mlsd"});
        QVERIFY2(s.server.ok(), qPrintable(s.server.error()));
        const QString path = s.server.root() + "/page.html";
        writeFile(path, "x");
        // Set after the write, because 0421 gives the owner no right to write, and before
        // connecting, because the listing reads it. chmod() also sets the exact bits, whatever the
        // umask left at creation.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        frmFTP2 w;
        w.connectCommand();
        QTreeWidgetItem* page = row(w.lvwRemote, "page.html");
        QVERIFY(page);
        QCOMPARE(page->text(3), shown);
    }

    // The prompt gives the size the server has now, not the one of the older listing.
    void existsPromptShowsTheServersSize()
    {
        Session s;
        QVERIFY2(s.server.ok(), qPrintable(s.server.error()));
        writeFile(s.server.root() + "/page.html", "0123456789");
        QTemporaryDir local;
        writeFile(local.filePath("page.html"), "abc");
        frmFTP2 w;
        w.connectCommand();
        w.cmbLocalDir->setCurrentText(local.path());
        // Grows the file from 10 to 25 bytes behind the window's back: the pane still holds 10, so
        // the 25 in the prompt can only come from asking the server again.
        writeFile(s.server.root() + "/page.html", QByteArray(25, 'x'));
        w.lvwRemote->setCurrentItem(row(w.lvwRemote, "page.html"));
        w.DownloadCommand();
        // The sizes stand in brackets: 3 for the local "abc", 25 for the server's file. The
        // Session's prompt cancels, so only the message matters here.
        QCOMPARE(s.promptShown, "Overwrite " + local.filePath("page.html") + "(3) with /page.html(25)");
    }

    void statusRowShowsTheSizeInHand_data()
    {
        QTest::addColumn<bool>("upload");
        QTest::newRow("download, after the prompt read the server's size") << false;
        QTest::newRow("upload, the local file measured now") << true;
    }
    // The listing's size is older than the file: the status row gives the size the transfer
    // went by, as the prompt did.
    void statusRowShowsTheSizeInHand()
    {
        QFETCH(bool, upload);
        Session s;
        QVERIFY2(s.server.ok(), qPrintable(s.server.error()));
        // Replaces the Session's prompt, which would skip the item: the transfer has to go through
        // for its status row to show a size.
        ftpHooks().prompt = [](QWidget*, modftpglob& g) {
            g.XferOverwrite = true;
            g.FtpCancel = false;
        };
        QTemporaryDir local;
        writeFile(s.server.root() + "/page.html", "0123456789");
        writeFile(local.filePath("page.html"), "abc");
        frmFTP2 w;
        w.connectCommand();
        w.cmbLocalDir->setCurrentText(local.path());
        QString folder = local.path();
        w.ListLocalFolder(folder);
        // Rewrites the file about to be sent, once both panes are listed. They hold 3 bytes for
        // the local file and 10 for the server's, so 25 can come from neither listing.
        writeFile((upload ? local.path() : s.server.root()) + "/page.html", QByteArray(25, 'x'));
        QTreeWidget* pane = upload ? w.lvwLocal : w.lvwRemote;
        pane->setCurrentItem(row(pane, "page.html"));
        if (upload)
            w.UploadCommand();
        else
            w.DownloadCommand();
        QCOMPARE(texts(w.lvwStatus), QStringList({upload ? "Upload" : "Download"}));
        // Column 2 of the status list is the size.
        QCOMPARE(texts(w.lvwStatus, 2), QStringList({"25"}));
    }

    // A server that streams a listing without end is stopped; the window stays connected and
    // shows the folder it was in.
    void endlessListingKeepsTheSession()
    {
        Session s({"--long-list", "long=2000100,3"});
        QVERIFY2(s.server.ok(), qPrintable(s.server.error()));
        // The folder the server option names must really exist, since it is opened from its row in
        // the pane. The other two entries give the root a content to return to.
        QDir(s.server.root()).mkpath("long");
        QDir(s.server.root()).mkpath("www");
        writeFile(s.server.root() + "/index.html", "x");
        vm::test::ScriptedDialogs dialogs;
        frmFTP2 w;
        w.connectCommand();
        w.lvwRemote->setCurrentItem(row(w.lvwRemote, "long"));
        dialogs.expectMessage(vm::MsgAnswer::OK, "/long was stopped");
        // Return on a folder row opens it; the listing, its stop and the message box all happen
        // within this key press.
        QTest::keyClick(w.lvwRemote, Qt::Key_Return);
        QCOMPARE(dialogs.pending(), 0);
        // Still 2, the connected state: stopping the listing must not cost the login.
        QCOMPARE(w.Ftp1.state(), 2);
        QVERIFY(w.buttons["Disconnect"]->isEnabled());
        QCOMPARE(w.windowTitle(), QString("FTP (Connected to: 127.0.0.1)"));
        // The rows, the folder box and the client's own directory must agree on the root. If one
        // had moved on to /long, the next command would work in a folder other than the one shown.
        QCOMPARE(texts(w.lvwRemote), QStringList({"", "long", "www", "index.html"}));
        QCOMPARE(w.cmbRemoteDir->currentText(), QString("/"));
        QCOMPARE(w.Ftp1.currentDirectory(), QString("/"));
        // Opening another folder shows that the connection is still usable, not merely reported as
        // open.
        w.lvwRemote->setCurrentItem(row(w.lvwRemote, "www"));
        QTest::keyClick(w.lvwRemote, Qt::Key_Return);
        QCOMPARE(w.Ftp1.currentDirectory(), QString("/www"));
    }

    // Lines of an unknown listing format: a few of them and their count, in a box that fits.
    void unknownListingShowsAFewLines()
    {
        // Declared before the Session, so the folder with the canned listing outlives the server
        // that is given its path.
        QTemporaryDir work;
        QByteArray odd;
        for (int i = 1; i <= 3000; ++i)
            odd += "odd line " + QByteArray::number(i) + "\r\n";
        writeFile(work.filePath("odd.txt"), odd);
        // With MLSD off the folder is listed by LIST, whose format is free text and has to be
        // recognised line by line.
        Session s({"--no-mlsd", "--canned", "odd=" + work.filePath("odd.txt")});
        QVERIFY2(s.server.ok(), qPrintable(s.server.error()));
        QDir(s.server.root()).mkpath("odd");
        vm::test::ScriptedDialogs dialogs;
        frmFTP2 w;
        w.connectCommand();
        w.lvwRemote->setCurrentItem(row(w.lvwRemote, "odd"));
        // Ends with the 20th line followed by the count, so the sample is cut at 20 while the
        // total still says 3000.
        dialogs.expectMessage(vm::MsgAnswer::OK, "odd line 20\r\n\r\n(The first 20 of 3000 lines that failed.)");
        QTest::keyClick(w.lvwRemote, Qt::Key_Return);
        QCOMPARE(dialogs.pending(), 0);
        QVERIFY(!dialogs.requests().at(0).text.contains("odd line 21"));
        // No odd line becomes a row: only the up entry is left.
        QCOMPARE(texts(w.lvwRemote), QStringList({""}));
    }

    void editOpensOnlyWhatTheDownloadWrote_data()
    {
        QTest::addColumn<QString>("local");   // what is at the name in the local folder
        QTest::addColumn<bool>("opened");
        QTest::newRow("nothing: downloaded") << "" << true;
        // The Session's prompt cancels the download, so the file on disk stays the user's; it is a
        // plain file under the expected name and is opened all the same.
        QTest::newRow("the user's file, kept at the prompt") << "file" << true;
        // The link leads to a file outside the download folder. Neither the download nor the
        // editor may follow it.
        QTest::newRow("a link: refused by the download") << "link" << false;
    }
    void editOpensOnlyWhatTheDownloadWrote()
    {
        QFETCH(QString, local);
        QFETCH(bool, opened);
        Session s;
        QVERIFY2(s.server.ok(), qPrintable(s.server.error()));
        writeFile(s.server.root() + "/page.html", "server");
        QTemporaryDir folder;
        QTemporaryDir elsewhere;
        writeFile(elsewhere.filePath("private.html"), "private");
        const QString target = folder.filePath("page.html");
        if (local == "file")
            writeFile(target, "mine");
        else if (local == "link")
            QVERIFY(QFile::link(elsewhere.filePath("private.html"), target));
        QStringList edited;
        // Stands in for the editor and only collects the paths it is given.
        ftpHooks().openInEditor = [&](const QString& path) { edited << path; };
        vm::test::ScriptedDialogs dialogs;
        frmFTP2 w;
        w.connectCommand();
        w.cmbLocalDir->setCurrentText(folder.path());
        w.lvwRemote->setCurrentItem(row(w.lvwRemote, "page.html"));
        // The window is never shown here, so no focus change can make the remote pane the active
        // one; the test sets it by hand.
        w.RemotePaneActive = true;
        if (!opened)
            dialogs.expectMessage(vm::MsgAnswer::OK, "was not downloaded");
        w.EditFileCommand();
        // The hook refers to locals of this slot, so it is taken out before they go. This is done
        // ahead of the checks, because a failed one returns from the slot at once.
        ftpHooks().openInEditor = {};
        QCOMPARE(dialogs.pending(), 0);
        QCOMPARE(edited, opened ? QStringList{target} : QStringList{});
    }

    // Typing a path in the local folder box lists what was typed; a missing folder is said at
    // once, and a download into it is refused before it starts.
    void localFolderBoxTakesTheTypedPath()
    {
        Session s;
        QVERIFY2(s.server.ok(), qPrintable(s.server.error()));
        writeFile(s.server.root() + "/page.html", "x");
        QTemporaryDir local;
        QVERIFY(QDir(local.path()).mkpath("site/old"));
        vm::test::ScriptedDialogs dialogs;
        frmFTP2 w;
        w.show();
        w.connectCommand();
        // An entry that begins with the text typed next. A box that completed or picked a matching
        // entry would turn "site" into "site/old/", which the check after the typing would notice.
        w.cmbLocalDir->addItem(local.filePath("site/old/"));
        w.cmbLocalDir->lineEdit()->clear();
        QTest::keyClicks(w.cmbLocalDir->lineEdit(), local.filePath("site"));
        QCOMPARE(w.cmbLocalDir->currentText(), local.filePath("site"));
        // The pane follows the typing through the event loop, so the row is waited for. "old" lies
        // in site, so it also proves which folder was listed.
        QTRY_VERIFY(row(w.lvwLocal, "old"));
        QVERIFY(w.cmbLocalDir->toolTip().isEmpty());

        w.cmbLocalDir->lineEdit()->clear();
        QTest::keyClicks(w.cmbLocalDir->lineEdit(), local.filePath("nowhere"));
        // The message gives the folder with a closing slash, although it was typed without one.
        QTRY_COMPARE(w.cmbLocalDir->toolTip(), "The folder " + local.filePath("nowhere/") + " does not exist.");
        // The same text is given to screen readers, which may not announce a tool tip.
        QCOMPARE(w.cmbLocalDir->accessibleDescription(), w.cmbLocalDir->toolTip());
        w.lvwRemote->setCurrentItem(row(w.lvwRemote, "page.html"));
        dialogs.expectMessage(vm::MsgAnswer::OK, "nowhere/ does not exist.");
        w.DownloadCommand();
        QCOMPARE(dialogs.pending(), 0);
        // Refused before the start means that no status row was added, and that the missing folder
        // was not created to make room for the file.
        QCOMPARE(w.lvwStatus->topLevelItemCount(), 0);
        QVERIFY(!QFileInfo::exists(local.filePath("nowhere")));
    }

    // Enter in the name editor renames the row; it does not open the folder.
    void enterCommitsARename_data()
    {
        QTest::addColumn<bool>("remote");
        QTest::newRow("local pane") << false;
        QTest::newRow("remote pane") << true;
    }
    void enterCommitsARename()
    {
        QFETCH(bool, remote);
        Session s;
        QVERIFY2(s.server.ok(), qPrintable(s.server.error()));
        QTemporaryDir local;
        // The same steps serve both panes; only the place where the rename must show on disk
        // differs, the server's folder or the local one.
        const QString root = remote ? s.server.root() : local.path();
        QVERIFY(QDir(root).mkdir("old"));
        frmFTP2 w;
        w.show();
        w.connectCommand();
        w.cmbLocalDir->setCurrentText(local.path());
        QString folder = local.path();
        w.ListLocalFolder(folder);
        QTreeWidget* pane = remote ? w.lvwRemote : w.lvwLocal;
        QTreeWidgetItem* old = row(pane, "old");
        QVERIFY(old);
        pane->setCurrentItem(old);
        pane->editItem(old, 0);
        // The tree puts its inline editor under the viewport, so it is searched for there. It
        // exists only while the name is being edited.
        auto* editor = pane->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->setText("new");
        QTest::keyClick(editor, Qt::Key_Return);
        // Qt's item delegate commits a Return through a queued call, so the rename has not
        // happened yet when keyClick() returns.
        QTRY_VERIFY(QFileInfo(root + "/new").isDir());
        QVERIFY(!QFileInfo::exists(root + "/old"));
        QVERIFY(row(pane, "new"));
        QVERIFY(!row(pane, "old"));
    }

    // A download tells the editor where it wrote, so an open document of the file does not
    // keep the old text.
    void downloadTellsWhereItWrote()
    {
        Session s;
        QVERIFY2(s.server.ok(), qPrintable(s.server.error()));
        writeFile(s.server.root() + "/about.html", "new");
        QTemporaryDir local;
        writeFile(local.filePath("about.html"), "old");
        QStringList announced;
        // The listener is global and writes to a local of this slot; it is therefore removed
        // below, before the first check that could leave the slot.
        vm::setWrittenFilesListener([&](const QStringList& paths) { announced += paths; });
        ftpHooks().prompt = [](QWidget*, modftpglob& g) { g.XferOverwrite = true; };
        frmFTP2 w;
        w.connectCommand();
        w.cmbLocalDir->setCurrentText(local.path());
        w.lvwRemote->setCurrentItem(row(w.lvwRemote, "about.html"));
        w.DownloadCommand();
        vm::setWrittenFilesListener({});
        QCOMPARE(texts(w.lvwStatus), QStringList({"Download"}));
        // One path for the one download, and it is the folder written to, not the file.
        // cleanPath() makes a closing slash on either side irrelevant.
        QCOMPARE(announced.size(), 1);
        QCOMPARE(QDir::cleanPath(announced.first()), QDir::cleanPath(local.path()));
    }

    void tenThousandEntries()
    {
        Session s;
        QVERIFY2(s.server.ok(), qPrintable(s.server.error()));
        QDir(s.server.root()).mkdir("many");
        // Numbers are padded to five digits, 42 giving f00042.txt, so the order by name is also
        // the order by number and the last file is f09999.txt.
        for (int i = 0; i < 10000; ++i)
            QFile(s.server.root() + QString("/many/f%1.txt").arg(i, 5, 10, QChar('0'))).open(QIODevice::WriteOnly);
        // Made after the files and in the wrong order, so that the sorted places checked below do
        // not come from the order of creation.
        QDir(s.server.root()).mkdir("many/zsub");
        QDir(s.server.root()).mkdir("many/asub");
        frmFTP2 w;
        w.connectCommand();
        QElapsedTimer t;
        t.start();
        w.DoRemoteRefresh("/many");
        // The times are only reported; no limit is checked, as it would depend on the machine.
        qInfo() << "10000-entry listing shown in" << t.elapsed() << "ms";
        // 10000 files, two folders and the up entry.
        QCOMPARE(w.lvwRemote->topLevelItemCount(), 10003);
        QCOMPARE(w.lvwRemote->topLevelItem(1)->text(0), QString("asub"));
        QCOMPARE(w.lvwRemote->topLevelItem(2)->text(0), QString("zsub"));
        t.restart();
        // Emits the header's signal as a click on the name column would. The order turns round,
        // but only within the groups: the up entry stays at row 0 and the folders, now zsub first,
        // stay ahead of the files.
        w.lvwRemote->header()->sectionClicked(0);
        qInfo() << "header sort of 10003 rows in" << t.elapsed() << "ms";
        QCOMPARE(w.lvwRemote->topLevelItem(1)->text(0), QString("zsub"));
        QCOMPARE(w.lvwRemote->topLevelItem(3)->text(0), QString("f09999.txt"));
    }

    void statusRowsDelete()
    {
        Session s;
        QVERIFY2(s.server.ok(), qPrintable(s.server.error()));
        vm::test::ScriptedDialogs dialogs;
        frmFTP2 w;
        // Rows are put in by hand, as deleting them needs no connection. Each bears its number,
        // counted from 1, so the survivors can be told apart.
        for (int i = 1; i <= 7; ++i)
            new QTreeWidgetItem(w.lvwStatus, {QString::number(i)});
        // Picks a lone row and two neighbours. Deleting by index from the top would shift the
        // later ones: with 2 gone, index 4 holds row 6 and no longer row 5.
        for (int i : {2, 5, 6})
            w.lvwStatus->topLevelItem(i - 1)->setSelected(true);
        // Cancel must keep the rows and also their selection, because the second call works on the
        // same one.
        dialogs.expectMessage(vm::MsgAnswer::Cancel, "Delete queue items selected?");
        w.DeleteStatusRows();
        QCOMPARE(w.lvwStatus->topLevelItemCount(), 7);
        dialogs.expectMessage(vm::MsgAnswer::OK, "Delete queue items selected?");
        w.DeleteStatusRows();
        QCOMPARE(texts(w.lvwStatus), QStringList({"1", "3", "4", "7"}));
    }

    // Closing the window while a transfer runs aborts it; the window goes once the call unwinds.
    void closeDuringTransfer()
    {
        Session s({"--stall-retr"});
        QVERIFY2(s.server.ok(), qPrintable(s.server.error()));
        writeFile(s.server.root() + "/slow.bin", "abc");
        QTemporaryDir local;
        // On the heap because the window deletes itself when closed. From then on only the guard,
        // which turns null with it, may be asked.
        auto* w = new frmFTP2;
        w->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<frmFTP2> guard(w);
        w->show();
        w->connectCommand();
        w->cmbLocalDir->setCurrentText(local.path());
        w->lvwRemote->setCurrentItem(row(w->lvwRemote, "slow.bin"));
        // DownloadCommand() below does not return while the server stalls, but events are still
        // handled, so this timer fires in the middle of the transfer. With w as its context it
        // does not fire once the window is gone.
        QTimer::singleShot(300, w, [w] {
            QVERIFY(w->Ftp1.busy());
            w->close();   // refused while busy; aborts
            QVERIFY(w->isVisible());
            // A second command during the call only beeps.
            w->DownloadCommand();
        });
        w->DownloadCommand();
        // The window may still be waiting for its deletion when the call returns, so the event
        // loop is given time to carry it out.
        QTRY_VERIFY(guard.isNull());
        QVERIFY(s.beeps >= 1);
    }

    // Abort, or closing the window, during a folder download ends the download: nothing after
    // the file in flight is written.
    void abortEndsAFolderDownload_data()
    {
        QTest::addColumn<bool>("closeWindow");
        QTest::newRow("Abort") << false;
        QTest::newRow("close the window") << true;
    }
    void abortEndsAFolderDownload()
    {
        QFETCH(bool, closeWindow);
        QTemporaryDir work;
        // Only the path is chosen here; the file must not exist yet, since its appearance is the
        // signal to abort.
        const QString marker = work.filePath("in-flight");
        // Holds the RETR of f3.txt until the test has acted, so the abort always meets the same
        // file in flight: f0 to f2 are done, f4 to f7 not yet asked for.
        Session s({"--before", "RETR:f3.txt=" + heldUntilActed(marker)});
        QVERIFY2(s.server.ok(), qPrintable(s.server.error()));
        QDir(s.server.root()).mkpath("site");
        for (int i = 0; i < 8; ++i)
            writeFile(s.server.root() + QString("/site/f%1.txt").arg(i), "x");
        QTemporaryDir local;
        auto* w = new frmFTP2;
        w->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<frmFTP2> guard(w);
        w->show();
        w->connectCommand();
        w->cmbLocalDir->setCurrentText(local.path());
        w->lvwRemote->setCurrentItem(row(w->lvwRemote, "site"));
        // Must be in place before DownloadCommand(), which does not return until the download has
        // ended; the action runs from a timer inside that call.
        const WhenFileAppears abort(marker, [&] {
            if (closeWindow) {
                w->close();
            } else {
                // The window enables Abort as it takes the transfer's progress events, queued from
                // the client's thread; on a busy machine the server's mark of the RETR can be seen
                // before the events of that command, sent ahead of it, are taken.
                QTRY_VERIFY_WITH_TIMEOUT(w->buttons["Abort"]->isEnabled(), vm::test::kLongWaitMs);
                w->buttons["Abort"]->trigger();
            }
        });
        w->DownloadCommand();
        // Proves that the download got as far as f3.txt and that the abort was not skipped. It
        // also means the RETR list below is not empty.
        QVERIFY(QFile::exists(marker));
        if (closeWindow) {
            QTRY_VERIFY(guard.isNull());
        } else {
            QCOMPARE(texts(w->lvwStatus), QStringList{"Aborted"});
            QVERIFY(w->txtLog->toPlainText().contains("Aborted: the rest of /site was not downloaded."));
            // Abort leaves the window open, so WA_DeleteOnClose never comes into play and the test
            // has to delete it.
            delete w;
        }
        // The file that was in flight leaves nothing under its final name.
        QVERIFY(!QFileInfo::exists(local.filePath("site/f3.txt")));
        // The server's own log is the proof that nothing more was fetched: had the loop gone on
        // after the abort, the last RETR would name a later file.
        const QStringList fetched = s.server.commandLog().split('\n').filter(QRegularExpression("^RETR "));
        QVERIFY2(fetched.last().endsWith("f3.txt"), qPrintable(fetched.join(" | ")));
    }

    // What an interrupted upload left on the server is listed for what it is, in the hidden
    // form and in the earlier visible one.
    void leftoverUploadIsListedForWhatItIs_data()
    {
        QTest::addColumn<QString>("leftover");
        // The hidden form carries the original name in hex, here 696e6465782e68746d6c for
        // index.html, so the window has to decode it before it can name the file.
        QTest::newRow("hidden") << ".velmorane-upload-Ab12Cd-" + QString(QByteArray("index.html").toHex()) + ".part";
        QTest::newRow("earlier form") << "velmorane-upload-Ab12Cd-index.html";
    }
    void leftoverUploadIsListedForWhatItIs()
    {
        QFETCH(QString, leftover);
        Session s;
        QVERIFY2(s.server.ok(), qPrintable(s.server.error()));
        writeFile(s.server.root() + "/index.html", "whole");
        writeFile(s.server.root() + "/" + leftover, "half");
        // Shares the beginning of the earlier form but not the rest of it: a test on the prefix
        // alone would wrongly mark the user's own file.
        writeFile(s.server.root() + "/velmorane-upload-notes.txt", "the user's own");
        frmFTP2 w;
        w.connectCommand();
        QTreeWidgetItem* left = row(w.lvwRemote, leftover);
        QVERIFY(left);
        QVERIFY2(left->toolTip(0).startsWith("Left by an interrupted upload of index.html"), qPrintable(left->toolTip(0)));
        QVERIFY(row(w.lvwRemote, "index.html")->toolTip(0).isEmpty());
        QVERIFY(row(w.lvwRemote, "velmorane-upload-notes.txt")->toolTip(0).isEmpty());
        // Three files could have been reported; the log has a line for the one real leftover and
        // no more.
        QCOMPARE(w.txtLog->toPlainText().count("Left by an interrupted upload"), 1);
    }

    // The commands follow the rows chosen from the keyboard, in the menu and on the tool bar
    // alike, and a refill the program makes takes them back. The remote pane is the one listed
    // last, so the local pane's states start stale. A refilled pane has no current row: the
    // first Down goes to the up entry.
    void commandsFollowTheKeyboard_data()
    {
        QTest::addColumn<QString>("pane");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("refill");
        QTest::addColumn<QStringList>("enabled");   // of Upload, Download, Delete, Rename, Edit
        const QStringList localFile{"Upload", "Delete", "Rename", "Edit"};
        // Three steps down: the up entry, img, a.html. Edit is among the commands because a single
        // file is chosen.
        QTest::newRow("local, arrows") << "local" << "Down Down Down" << false << localFile;
        QTest::newRow("local, type-ahead") << "local" << "b" << false << localFile;
        // Starts at the up entry and extends to img. With more than one row selected, Edit is off.
        QTest::newRow("local, Shift+arrow") << "local" << "Down Shift+Down" << false << QStringList{"Upload", "Delete", "Rename"};
        QTest::newRow("local, Ctrl+A") << "local" << "Ctrl+A" << false << QStringList{"Upload", "Delete", "Rename"};
        // Two steps down reach img, then the refill drops the choice: Delete and Rename must go
        // off again, while Upload stays on without a selection.
        QTest::newRow("local, refilled") << "local" << "Down Down" << true << QStringList{"Upload"};
        // Two steps down reach img on the server; a folder can be renamed and deleted but not
        // edited.
        QTest::newRow("remote, arrows") << "remote" << "Down Down" << false << QStringList{"Download", "Delete", "Rename"};
        QTest::newRow("remote, Ctrl+A") << "remote" << "Ctrl+A" << false << QStringList{"Download", "Delete", "Rename"};
        QTest::newRow("remote, refilled") << "remote" << "Down" << true << QStringList{"Download"};
        // The local pane's states stay; Delete takes queue rows off.
        QTest::newRow("status list, arrows") << "status" << "Down" << false << QStringList{"Upload", "Delete"};
        // Ctrl+Space toggles the current row, so the row Down had selected is no longer selected
        // although it is still current. Delete must follow the selection.
        QTest::newRow("status list, Ctrl+Space lets the row go") << "status" << "Down Ctrl+Space" << false << QStringList{"Upload"};
    }
    void commandsFollowTheKeyboard()
    {
        QFETCH(QString, pane);
        QFETCH(QString, keys);
        QFETCH(bool, refill);
        QFETCH(QStringList, enabled);
        Session s;
        QVERIFY2(s.server.ok(), qPrintable(s.server.error()));
        QTemporaryDir local;
        // Both sides get the same folder and two files, so a key sequence means the same in either
        // pane.
        for (const QString& root : {s.server.root(), local.path()}) {
            QDir(root).mkdir("img");
            writeFile(root + "/a.html", "a");
            writeFile(root + "/b.css", "b");
        }
        frmFTP2 w;
        w.cmbLocalDir->setCurrentText(local.path());
        QString folder = local.path();
        w.ListLocalFolder(folder);
        w.show();
        w.activateWindow();
        // Only an active window has a focus widget that takes the keys, so the focus is set after
        // this wait.
        QVERIFY(QTest::qWaitForWindowActive(&w, vm::test::kLongWaitMs));
        w.connectCommand();
        // Gives the status list rows to move through, without running a transfer.
        for (const char* status : {"Upload", "Download"})
            new QTreeWidgetItem(w.lvwStatus, {QString::fromLatin1(status)});
        QTreeWidget* list = pane == "remote" ? w.lvwRemote : pane == "status" ? w.lvwStatus : w.lvwLocal;
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        for (const QString& key : keys.split(' ')) {
            // Turns a name such as "Shift+Down" into key and modifiers; a sequence can hold
            // several combinations, and only the first is used.
            const QKeyCombination combination = QKeySequence(key)[0];
            QTest::keyClick(list, combination.key(), combination.keyboardModifiers());
        }
        if (refill && pane == "remote")
            w.DoRemoteRefresh("/");
        else if (refill)
            w.ListLocalFolder(folder);
        // Each command with the names of its menu entry and its tool bar button; both must be in
        // the same state.
        const QList<std::pair<QString, QStringList>> commands{{"Upload", {"mnuUpload", "Upload"}},
                                                               {"Download", {"mnuDownload", "Download"}},
                                                               {"Delete", {"mnuDelete", "DeleteFiles"}},
                                                               {"Rename", {"mnuRename", "RenameFile"}},
                                                               {"Edit", {"mnuEdit", "ViewFile"}}};
        for (const auto& [command, actions] : commands) {
            for (const QString& name : actions) {
                // Menu entries and buttons live in two maps: a name not found in the first is
                // looked up in the second, and one in neither gives null, which the next check
                // catches.
                QAction* action = w.items.value(name, w.buttons.value(name));
                QVERIFY(action);
                // Compares in both directions: a command not in the list must be off, not just the
                // listed ones on.
                QVERIFY2(action->isEnabled() == enabled.contains(command), qPrintable(name));
            }
        }
    }

    void existsPromptDialog()
    {
        vm::test::TestHome home;
        // A state of its own, not session(): the dialog reads and writes the object it is given,
        // and that is how the choice gets back to the caller.
        modftpglob s;
        s.XferUploading = false;
        s.XferLocalDir = "/site/";
        s.XferLocalName = "index.html";
        s.XferLocalSize = 1200;
        s.XferRemoteDir = "/www/";
        s.XferRemoteName = "index.html";
        s.XferRemoteSize = 3400;
        s.FtpCanResume = true;
        s.FtpTransferType = 1;
        frmTransfer d(s);
        QCOMPARE(d.windowTitle(), QString("Retrieving File..."));
        QVERIFY(d.cmdResume->isEnabled());
        // Already set before any button is pressed, so closing the prompt in whatever way without
        // choosing means skipping the item.
        QVERIFY(s.FtpCancel);
        d.chkSelectedAll->click();
        // Ticking the box is written through at once, and Cancel below does not take it back: a
        // skip can apply to all the items too.
        QCOMPARE(s.XferApplyToAll, 1);
        d.cmdCancel->click();
        QCOMPARE(s.XferApplyToAll, 1);
        QVERIFY(s.FtpCancel);
        // Building a new prompt clears the earlier tick, so the box has to be ticked anew.
        frmTransfer again(s);
        QCOMPARE(s.XferApplyToAll, 0);
        again.cmdResume->click();
        // Resume is told by two flags: not cancelled and not overwriting. Overwrite would set
        // XferOverwrite.
        QVERIFY(!s.FtpCancel);
        QVERIFY(!s.XferOverwrite);
    }

    // Esc skips the item as Cancel and the close box do.
    void existsPromptClosesWithEscape()
    {
        vm::test::TestHome home;
        modftpglob s;
        s.XferLocalName = "index.html";
        s.XferRemoteName = "index.html";
        frmTransfer d(s);
        d.show();
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        // The result a dialog gives for Cancel, so the caller need not treat Esc separately.
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(s.FtpCancel);
    }

    void settingsDialog()
    {
        vm::test::TestHome home;
        vm::test::ScriptedDialogs dialogs;
        int beeps = 0;
        ftpHooks().beep = [&] { ++beeps; };
        {
            // The block ends this dialog before the next is built, so what the second one shows
            // has been kept outside the first.
            frmConnect d;
            d.txtTimeout->setText("0");
            dialogs.expectMessage(vm::MsgAnswer::OK, "Enter a value between 1 and 9999");
            d.cmdOK_Click();
            QVERIFY(session().FtpCancel);
            // Puts the timeout right first, so the refusal that follows can only be about the
            // port.
            d.txtTimeout->setText("60");
            d.txtRemotePort->setText("70000");
            dialogs.expectMessage(vm::MsgAnswer::OK, "Enter a value between 1 and 65535");
            d.cmdOK_Click();
            QVERIFY(session().FtpCancel);
            // The test has entered no host or user yet; the save is answered by a beep and not by
            // a message box.
            d.SaveFtpAccount();
            QCOMPARE(beeps, 1);
            // Hosts and users both repeat, but no pair does: an account is known by host and user
            // together, so all three are stored.
            for (const auto& [host, user] : {std::pair{"hostA", "bob"}, std::pair{"hostB", "alice"}, std::pair{"hostA", "alice"}}) {
                d.txtRemoteHost->setCurrentText(host);
                d.txtUserName->setCurrentText(user);
                d.txtPassword->clear();
                d.SaveFtpAccount();
            }
            // The first pair again: it is refused with a message and the count stays at 3.
            d.txtRemoteHost->setCurrentText("hostA");
            d.txtUserName->setCurrentText("bob");
            dialogs.expectMessage(vm::MsgAnswer::OK, "Account already exists.");
            d.SaveFtpAccount();
            QCOMPARE(d.AccountCount, 3);
            d.lstTransferType->setCurrentRow(2);
            // The refused 70000 is still in the box and would stop this OK as well.
            d.txtRemotePort->setText("2121");
            d.cmdOK_Click();
            QVERIFY(!session().FtpCancel);
            QCOMPARE(session().FtpTransferType, 2);
            QCOMPARE(session().FtpPort, 2121);
        }
        frmConnect again;
        // One entry per account, not per host: hostA is listed for bob and for alice.
        QCOMPARE(again.txtRemoteHost->count(), 3);
        // The row chosen in the first dialog, number 2, is the current one in the new dialog.
        QCOMPARE(again.lstTransferType->currentItem()->text(), QString("EBCIDIC"));
        dialogs.expectMessage(vm::MsgAnswer::OK, "This will delete all stored accounts. Continue?");
        // Asks first; OK empties the list that held three entries a moment ago.
        again.ClearFtpAccounts();
        QCOMPARE(again.txtRemoteHost->count(), 0);
        QCOMPARE(dialogs.pending(), 0);
    }
};

// Supplies main() with a QApplication, which the windows need. The moc file is included after it
// because a class with Q_OBJECT defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(TestFrmFtp2)
#include "tst_frmftp2.moc"
