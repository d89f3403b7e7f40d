// About box, support mail, the web-application starter and the bundled icons.
#include "app/frmmain.h"
#include "app/frmsplash.h"
#include "app/frmwebapp.h"
#include "app/menuicons.h"
#include "app/productinfo.h"
#include "app/startup.h"
#include "platform/store/registrystore.h"
#include "platform/system/mail.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>

using namespace vm::app;

// Checks the About box, its mail link, the web-application starter, the site command and the
// bundled pictures, with the outside programs replaced by small shell scripts. script() writes
// such a program into a temporary folder, the test names it as mailer or opener, and the script
// logs its arguments for the test to read back. Since those programs run as separate processes,
// their logs are polled and not read once. The folder is shared by all tests and rows, while the
// settings home is new for each.
class AboutTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void versionLine();
    void keysAndClicks();
    void supportMail_data();
    void supportMail();
    void webAppUrl_data();
    void webAppUrl();
    void noWebRootAsks();
    void findIISStoresTheFolder();
    void browseAsksBelowTheWebRoot();
    void everyPictureWithoutTheme();
    void visitSite_data();
    void visitSite();

private:
    QString script(const QString& name, const QString& body);

    std::unique_ptr<vm::test::TestHome> m_home;
    QTemporaryDir m_dir;
};

// Returns the path of a runnable script, or an empty string if the file can't be opened. A second
// call with the same name overwrites the first script, which lets data rows vary the body.
QString AboutTest::script(const QString& name, const QString& body)
{
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("#!/bin/sh\n" + body.toUtf8() + "\n");
    // Closing flushes the text to disk, and Linux refuses to run a file that is still open for
    // writing.
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

void AboutTest::init()
{
    m_home = std::make_unique<vm::test::TestHome>();
    vm::RegistryStore::setInstance(nullptr);
}

void AboutTest::cleanup()
{
    // The mail program and the environment variable belong to the whole process, so they would
    // leak into the next test if left set.
    vm::setMailProgram(QString());
    qunsetenv("VELMORANE_OPENER");
    m_home.reset();
    vm::RegistryStore::setInstance(nullptr);
}

void AboutTest::versionLine()
{
    QCOMPARE(vm::app::versionLine(2, 0, 4), QStringLiteral("Version: 2.0.4"));
    frmSplash about;
    // Only the form is checked, three numbers with dots, so the test holds whatever the current
    // version is.
    QVERIFY(QRegularExpression(QStringLiteral("^Version: \\d+\\.\\d+\\.\\d+$")).match(about.Label1->text()).hasMatch());
}

void AboutTest::keysAndClicks()
{
    frmSplash about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QTest::keyClick(&about, Qt::Key_A);
    QVERIFY(about.isVisible());
    QTest::keyClick(&about, Qt::Key_Escape);
    QVERIFY(!about.isVisible());

    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QTest::mouseClick(&about, Qt::LeftButton, {}, QPoint(4, 4));
    QVERIFY(!about.isVisible());
}

void AboutTest::supportMail_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("closeFirst");   // About is closed before the mail program ends
    QTest::newRow("mail program starts") << 0 << "" << false;
    QTest::newRow("no mail program") << 3 << "no mail program is set up" << false;
    QTest::newRow("no mail program, About closed first") << 3 << "no mail program is set up" << true;
}

void AboutTest::supportMail()
{
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(bool, closeFirst);
    const QString log = m_dir.filePath(QStringLiteral("mail.log"));
    const QString go = m_dir.filePath(QStringLiteral("go"));
    // The folder outlives a data row: an old log could match before the new mailer has run, and an
    // old go file would let it end at once.
    QFile::remove(log);
    QFile::remove(go);
    // The mailer ends only once the test lets it.
    vm::setMailProgram(script(QStringLiteral("mailer"),
                              QStringLiteral("for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\n"
                                             "while [ ! -e '%2' ]; do sleep 0.05; done\nexit %3")
                                  .arg(log, go)
                                  .arg(exitCode)));
    QWidget mainWindow;
    auto about = std::make_unique<frmSplash>(&mainWindow);
    about->show();
    QVERIFY(QTest::qWaitForWindowExposed(about.get()));
    vm::test::ScriptedDialogs dialogs;
    if (!message.isEmpty())
        dialogs.expectMessage(vm::MsgAnswer::OK, message);
    QTest::mouseClick(about->Label4, Qt::LeftButton);
    // The script prints one argument to a line, so the subject comes back as a single entry only
    // if it was passed as a single argument.
    const QStringList arguments{"--utf8", "--subject", "Velmorane Techical Support", "--to", "support@example.com"};
    const auto recorded = [&] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                              : QStringList();
    };
    QVERIFY(QTest::qWaitFor([&] { return recorded() == arguments; }, vm::test::kLongWaitMs));
    // The mailer is still waiting for its go file here, so its failure comes when the About box no
    // longer exists.
    if (closeFirst)
        about.reset();
    QVERIFY(QFile(go).open(QIODevice::WriteOnly));
    // The helper ends on its own; a failure is shown then.
    QVERIFY(QTest::qWaitFor([&] { return dialogs.pending() == 0; }, vm::test::kLongWaitMs));
    QCOMPARE(dialogs.requests().size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QCOMPARE(dialogs.requests().at(0).icon, vm::MsgIcon::Critical);
        // The message belongs to the About box while that exists, and to the main window it was
        // opened from once it is gone.
        QCOMPARE(dialogs.requests().at(0).parent.data(), closeFirst ? &mainWindow : about.get());
    }
    if (!closeFirst)
        QVERIFY(about->isVisible());
}

void AboutTest::webAppUrl_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("url");
    // With root /var/www/html the part left of the page is my site/a b.html; each blank becomes
    // %20 and the slashes stay.
    QTest::newRow("blanks") << "/var/www/html" << "/var/www/html/my site/a b.html" << "http://localhost/my%20site/a%20b.html";
    // A slash at the end of the root makes no difference. An unescaped # would start a fragment,
    // so it becomes %23, and the accented letter becomes its two UTF-8 bytes.
    QTest::newRow("hash and accent") << "/var/www/html/" << "/var/www/html/c#/caf\u00E9.php"
                                     << "http://localhost/c%23/caf%C3%A9.php";
    QTest::newRow("case kept") << "/srv/Web" << "/srv/Web/Docs/Index.HTML" << "http://localhost/Docs/Index.HTML";
    QTest::newRow("root repeated inside") << "/srv/www" << "/srv/www/mirror/srv/www/x.html"
                                          << "http://localhost/mirror/srv/www/x.html";
    // The page path starts with the same characters as the root, but the match has to end at a
    // folder boundary, so there is no address.
    QTest::newRow("outside") << "/srv/www" << "/srv/wwwother/x.html" << "";
    QTest::newRow("other case is outside") << "/srv/www" << "/SRV/www/x.html" << "";
}

void AboutTest::webAppUrl()
{
    QFETCH(QString, root);
    QFETCH(QString, page);
    QFETCH(QString, url);
    // A page outside the root gives no value, which is compared as an empty string.
    const auto got = vm::app::webAppUrl(root, page);
    QCOMPARE(got ? got->toString(QUrl::FullyEncoded) : QString(), url);
}

void AboutTest::noWebRootAsks()
{
    frmWebApp starter;
    vm::test::ScriptedDialogs dialogs;
    dialogs.expectMessage(vm::MsgAnswer::No, QStringLiteral("IIS could not be found"));
    starter.StartujASP(QStringLiteral("\"/srv/www/a.html\""));
    QCOMPARE(dialogs.pending(), 0);
    QCOMPARE(dialogs.requests().at(0).title, QStringLiteral("IIS was not found"));
}

void AboutTest::findIISStoresTheFolder()
{
    const QString log = m_dir.filePath(QStringLiteral("open.log"));
    qputenv("VELMORANE_OPENER",
            script(QStringLiteral("opener"), QStringLiteral("printf '%s\\n' \"$1\" >> '%1'").arg(log)).toUtf8());
    frmWebApp starter;
    vm::test::ScriptedDialogs dialogs;
    dialogs.expectFolder(QStringLiteral("/srv/www"));
    dialogs.expectMessage(vm::MsgAnswer::OK, QStringLiteral("IIS Should now be installed"));
    starter.StartujASP(QStringLiteral("/R"));
    QCOMPARE(dialogs.pending(), 0);
    QCOMPARE(webRoot().value_or(QString()), QStringLiteral("/srv/www"));

    // The folder stored by the first call is used now, so no dialog is scripted for this one and
    // the page goes straight to the opener.
    starter.StartujASP(QStringLiteral("\"/srv/www/docs/a b.html\""));
    // The shell makes the file before the line is in it.
    const auto opened = [&] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QTRY_COMPARE(opened(), QByteArray("http://localhost/docs/a%20b.html\n"));
}

void AboutTest::browseAsksBelowTheWebRoot()
{
    frmWebApp starter;
    vm::test::ScriptedDialogs dialogs;
    dialogs.expectFolder(QStringLiteral("/srv/www"));
    starter.Toolbar2->click();
    QCOMPARE(dialogs.pending(), 0);
    const auto& request = dialogs.requests().at(0);
    QCOMPARE(request.title, QStringLiteral("Select folder"));
    const QString webRoot = QStringLiteral("/var/www/html");
    // The expected root depends on the machine: the usual web folder where it exists, otherwise
    // the top of the file system.
    const QString root = QFileInfo(webRoot).isDir() ? webRoot : QStringLiteral("/");
    QCOMPARE(request.root, root);
    QVERIFY(request.directory.startsWith(root));
    QCOMPARE(starter.Text1->text(), QStringLiteral("/srv/www"));
}

void AboutTest::everyPictureWithoutTheme()
{
    // With no theme to draw on, a picture missing from the program's own set can't be covered by
    // one from the desktop.
    QIcon::setThemeSearchPaths({});
    QIcon::setThemeName(QStringLiteral("no-such-theme"));
    int count = 0;
    const IconRow* rows = iconRows(&count);
    QVERIFY(count > 60);
    for (int i = 0; i < count; ++i)
        QVERIFY2(!programIcon(rows[i].list, rows[i].image).pixmap(16, 16).isNull(), rows[i].themeName);
    const MenuIconRow* menuRows = MenuIconTable(&count);
    QCOMPARE(count, 51);
    for (int i = 0; i < count; ++i)
        QVERIFY2(!menuPictureIcon(menuRows[i].picture).pixmap(16, 16).isNull(), menuRows[i].itemKey);
    QVERIFY(!menuPictureIcon(kProgsPicture).pixmap(16, 16).isNull());
}

void AboutTest::visitSite_data()
{
    QTest::addColumn<bool>("launcherWorks");
    QTest::newRow("opened") << true;
    QTest::newRow("refused") << false;
}

void AboutTest::visitSite()
{
    QFETCH(bool, launcherWorks);
    const QString log = m_dir.filePath(QStringLiteral("visit.log"));
    // The opener appends to its log, so the address from the row before has to go first.
    QFile::remove(log);
    qputenv("VELMORANE_OPENER",
            script(QStringLiteral("opener"), QStringLiteral("printf '%s\\n' \"$1\" >> '%1'; exit %2")
                                                 .arg(log).arg(launcherWorks ? 0 : 3)).toUtf8());
    frmMain frame;
    vm::app::loadMainWindow(frame, QString());
    vm::test::ScriptedDialogs dialogs;
    if (!launcherWorks)
        dialogs.expectMessage(vm::MsgAnswer::OK);
    frame.action("mnuHelp3")->trigger();
    // The launcher is given a moment to refuse; on a busy machine it refuses later.
    QVERIFY(!QApplication::overrideCursor());
    QTRY_COMPARE(dialogs.pending(), 0);
    const auto opened = [&] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
    };
    // The script logs the address before it exits with 0 or 3, so both rows find it, the refused
    // one too.
    QTRY_COMPARE(opened(), vm::app::productInfo().siteUrl);
    // A refusal is shown under the operation's name, at once or later, with the normal pointer.
    if (!launcherWorks)
        QCOMPARE(dialogs.requests().constLast().title, vm::app::productInfo().siteName);
    QVERIFY(!QApplication::overrideCursor());
}

QTEST_MAIN(AboutTest)
#include "mainwindow_about.moc"
