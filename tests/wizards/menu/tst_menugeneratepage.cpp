/*
 * Clicks the real buttons of the menu wizard's generate page, then checks the files written, the
 * report, the clipboard and the dialogs asked for. One home folder serves the whole run, while
 * init empties the working folders in it and builds a new page for each test. The page fetches the
 * menu through a callback that returns the state member, so a test can change the menu between two
 * clicks. Answers to dialogs are queued before the click that needs them, and pending() shows
 * whether they were all used. A small shell script named in VELMORANE_OPENER stands in for the
 * program that opens a preview and records what it was given.
 */
#include "wizards/menu/generatepage.h"
#include "wizards/menu/menubar.h"
#include "wizards/menu/menugeneration.h"

#include "examplemenu.h"
#include "platform/files/paths.h"
#include "platform/system/shellfiles.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace vm::menu;
using vm::MsgAnswer;
using vm::test::ScriptedDialogs;

namespace {

// The order counts: reportOf joins the names as they stand here, and the report must list them in
// the same order.
const QStringList kScripts{"menu_dom.js", "menu_opera.js", "menu_ns4.js", "menu_ie4.js",
                           "mnu_general.js", "mnu_options.js", "mnu_items.js"};
// The order counts here too. The row with an incomplete library supplies the first three, so
// copying has to stop at the fourth, menubg3.gif.
const QStringList kHorizontalPictures{"menubg0.gif", "menubg1.gif", "menubg2.gif", "menubg3.gif",
                                      "menubg4.gif", "menubg5.gif", "menubg6.gif", "scrolldown.gif",
                                      "scrollup.gif", "arrowicon.gif", "arrowicondown.gif"};

// The marker keeps a file that cannot be opened apart from an empty one, so a comparison fails
// visibly instead of matching empty content.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Creates the parent folders as needed. A failed QVERIFY marks the test as failed but returns only
// from this helper, so the caller carries on. Without a mode the file keeps its default
// permissions.
void writeFile(const QString& path, const QByteArray& bytes, QFileDevice::Permissions mode = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    if (mode)
        file.setPermissions(mode);
}

// Builds the report the page should give, with CRLF line ends. Empty images leave out the images
// section, as when no images folder is typed. The tail is added as it is, because the last line of
// the report has no line end. The spelling of "Genereting" is part of the expected text.
QString reportOf(const QString& basic, const QString& images, const QString& page, const QString& tail)
{
    QString report = QStringLiteral("Basic Folder: \r\n") + basic + QStringLiteral("\r\n");
    if (!images.isEmpty())
        report += QStringLiteral("Images Folder: \r\n") + images + QStringLiteral("\r\n");
    report += QStringLiteral("Genereting...\r\n") + kScripts.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")
        + page + QStringLiteral("\r\n");
    return report + tail;
}

} // namespace

class MenuGeneratePageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<vm::test::TestHome> home;
    // Read afresh by the page through its callback, so a change made here takes effect at the next
    // click.
    MenuState state;
    std::unique_ptr<MenuGeneratePage> page;
    // The site folder, created by init but not typed into the page; a test that needs it there
    // sets txtBFolder itself.
    QString basic;

    // Finds a widget by object name and type. A missing name or another type ends the whole run
    // through qFatal, so callers can use the result without a null check.
    template <typename T>
    T* child(const char* name) const
    {
        T* widget = page->findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no %s", name);
        return widget;
    }
    // For push buttons only. Command8 and Command11 are tool buttons and go through child
    // directly.
    void click(const char* name) { child<QPushButton>(name)->click(); }
    QLineEdit* txtBFolder() const { return child<QLineEdit>("txtBFolder"); }
    QLineEdit* txtFolder() const { return child<QLineEdit>("txtFolder"); }

    // Writes a script that stores its first argument in opened.txt and ends with the given exit
    // code, so that a launcher can be made to succeed (0) or refuse (2). printf '%s' adds no line
    // end, which lets the file be compared with the path byte for byte.
    QString recorderScript(int exitCode)
    {
        const QString script = home->path() + QStringLiteral("/opener.sh");
        writeFile(script,
                  QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1/opened.txt'\nexit %2\n")
                      .arg(home->path())
                      .arg(exitCode)
                      .toUtf8(),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The path goes into VELMORANE_OPENER, which is why the script was given the execute
        // permission.
        return script;
    }

private slots:
    // One home for the run: the private temporary folder is made once per process.
    void initTestCase() { home = std::make_unique<vm::test::TestHome>(); }
    void cleanupTestCase() { home.reset(); }

    void init()
    {
        // The home outlives each test, so files left by the previous one would otherwise count as
        // written by the next.
        for (const QString& folder : {home->path() + QStringLiteral("/site"), home->path() + QStringLiteral("/library"),
                                      vm::paths::tempDir()})
            QDir(folder).removeRecursively();
        // An old record could satisfy the check for the opened page before the opener has run at
        // all.
        QFile::remove(home->path() + QStringLiteral("/opened.txt"));
        // Removed just above and made only once per process, so it has to be put back here.
        QDir().mkpath(vm::paths::tempDir());
        vm::setLibraryImageFolder(qEnvironmentVariable("VM_SOURCE_DIR") + QStringLiteral("/data/images"));
        state = vm::menu::test::exampleMenu();
        // The lambda hands out a copy of state as it is when the page asks, not as it was when the
        // page was built.
        page = std::make_unique<MenuGeneratePage>([this] { return state; });
        basic = home->path() + QStringLiteral("/site");
        QDir().mkpath(basic);
    }

    // The library folder and the environment variable belong to the process, so they are undone
    // here or they would reach the next test.
    void cleanup()
    {
        page.reset();
        vm::setLibraryImageFolder(QString());
        qunsetenv("VELMORANE_OPENER");
    }

    void generateWritesTheWholeSet()
    {
        // A typed images folder has to exist beforehand; Generate refuses a missing one, as the
        // rows of generateRefusals show.
        QDir().mkpath(basic + QStringLiteral("/img"));
        txtBFolder()->setText(basic);
        txtFolder()->setText(QStringLiteral("img"));
        ScriptedDialogs dialogs;
        dialogs.expectInput(QStringLiteral("index"), QStringLiteral("Enter the name of menu HTML file."));
        click("Command6");
        QCOMPARE(dialogs.pending(), 0);
        // A copy: the second Generate below grows the list of requests.
        const ScriptedDialogs::Request prompt = dialogs.requests().at(0);
        QCOMPARE(prompt.title, QStringLiteral("Menu HTML Name"));
        QCOMPARE(prompt.text, QStringLiteral("Enter the name of menu HTML file.\n\nThe File will be placed in \n") + basic
                     + QStringLiteral(" ."));
        // Only the form of the proposed name is checked, such as "menu_" and three digits, since
        // the number changes from one Generate to the next.
        QVERIFY2(QRegularExpression(QStringLiteral("^menu_\\d{3}$")).match(prompt.defaultText).hasMatch(),
                 qPrintable(prompt.defaultText));

        for (const QString& name : kScripts + QStringList{QStringLiteral("index.htm")}) {
            const QByteArray bytes = readAll(basic + u'/' + name);
            QVERIFY2(bytes.endsWith("\r\n") && !bytes.startsWith("\xEF\xBB\xBF"), qPrintable(name));
            // Equal counts mean that each LF belongs to a CRLF. "a\r\nb\n" would give 2 against 1
            // and fail.
            QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
            // The cast is needed where char is signed: a byte such as 0xCE would be negative there
            // and pass the comparison with 0x80.
            QVERIFY2(std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }), qPrintable(name));
        }
        QVERIFY(readAll(basic + QStringLiteral("/index.htm")).contains("background=\"img/menubg1.gif\""));
        for (const QString& picture : kHorizontalPictures) {
            QVERIFY2(QFile::exists(basic + QStringLiteral("/img/") + picture), qPrintable(picture));
            // The pictures belong in the images folder alone; a second copy beside the page would
            // be a mistake in the target folder.
            QVERIFY2(!QFile::exists(basic + u'/' + picture), qPrintable(picture));
        }
        QCOMPARE(page->reportText(),
                 reportOf(basic, basic + QStringLiteral("/img"), QStringLiteral("index.htm"),
                          QStringLiteral("Copying images...\r\nMenu successfully generated.")));
        // The text box hands its lines back with LF, so the CRLF of the report is converted before
        // comparing.
        QCOMPARE(child<QPlainTextEdit>("rtRep")->toPlainText(),
                 QString(page->reportText()).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        QVERIFY(!page->previewMode());

        // The next Generate proposes the next name and replaces the files without a question.
        dialogs.expectInput(QStringLiteral("index"));
        click("Command6");
        QVERIFY(dialogs.requests().at(1).defaultText != prompt.defaultText);
        QVERIFY(page->reportText().endsWith(QLatin1String("Menu successfully generated.")));
    }

    // Each row prepares the page and answers its dialogs; afterwards the named files exist or
    // not and the report is as given ("" = untouched, i.e. still "old report").
    void generateRefusals_data()
    {
        using Setup = std::function<void(MenuGeneratePageTest*, ScriptedDialogs&)>;
        // The preparation travels as a function in the table. It gets the test object as an
        // argument and runs inside the test, after init has made the page and folders it changes.
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QString>("report");

        // The %1 stays open until the test fills in the basic folder, because the rows are built
        // before init runs for them. Refusals that come after the folder check have already
        // started the report with this entry.
        const QString basicEntry = QStringLiteral("Basic Folder: \r\n%1\r\n");
        QTest::newRow("empty menu") << Setup([](MenuGeneratePageTest* t, ScriptedDialogs&) { t->state.itemScript.clear(); })
                                    << "Add menu items." << QStringList() << QString();
        QTest::newRow("missing basic folder")
            << Setup([](MenuGeneratePageTest* t, ScriptedDialogs&) { t->txtBFolder()->setText(t->basic + QStringLiteral("/none")); })
            << "Basic folder invalid input detected." << QStringList() << QString();
        QTest::newRow("empty basic folder")
            << Setup([](MenuGeneratePageTest* t, ScriptedDialogs&) { t->txtBFolder()->clear(); })
            << "Basic folder invalid input detected." << QStringList() << QString();
        QTest::newRow("basic folder naming a file")
            << Setup([](MenuGeneratePageTest* t, ScriptedDialogs&) {
                   writeFile(t->basic + QStringLiteral("/file.txt"), "x");
                   t->txtBFolder()->setText(t->basic + QStringLiteral("/file.txt"));
               })
            << "Basic folder invalid input detected." << QStringList() << QString();
        QTest::newRow("typed images folder missing")
            << Setup([](MenuGeneratePageTest* t, ScriptedDialogs&) { t->txtFolder()->setText(QStringLiteral("img")); })
            << "Image folder invalid input detected." << QStringList() << basicEntry;
        // The folder does exist, beside the site, so the refusal can only come from its lying
        // outside the basic folder.
        QTest::newRow("images folder outside the basic folder")
            << Setup([](MenuGeneratePageTest* t, ScriptedDialogs&) {
                   QDir().mkpath(t->home->path() + QStringLiteral("/img"));
                   t->txtFolder()->setText(QStringLiteral("../img"));
               })
            << "Image folder invalid input detected." << QStringList() << basicEntry;
        // The subfolder "a" exists, so "a/b" would be a usable path. It is the slash in the name
        // that is refused.
        QTest::newRow("page name with a slash")
            << Setup([](MenuGeneratePageTest* t, ScriptedDialogs& d) {
                   QDir().mkpath(t->basic + QStringLiteral("/a"));
                   d.expectInput(QStringLiteral("a/b"));
               })
            << "\"a/b\"" << QStringList() << basicEntry;
        // Cancel brings no message and writes no file, but the basic folder has already been
        // entered in the report by then.
        QTest::newRow("cancel in the prompt")
            << Setup([](MenuGeneratePageTest*, ScriptedDialogs& d) { d.expectInput(std::nullopt); })
            << QString() << QStringList() << basicEntry;
        // ".htm" is added even to a name that has it: "site.htm" becomes "site.htm.htm". With
        // Check2 off, an empty line stands in the report where "Copying images..." would be.
        QTest::newRow("pictures not copied")
            << Setup([](MenuGeneratePageTest* t, ScriptedDialogs& d) {
                   t->child<QCheckBox>("Check2")->setChecked(false);
                   d.expectInput(QStringLiteral("site.htm"));
               })
            << QString() << (kScripts + QStringList{QStringLiteral("site.htm.htm")})
            << reportOf(QStringLiteral("%1"), QString(), QStringLiteral("site.htm.htm"),
                        QStringLiteral("\r\nMenu successfully generated."));
        // A folder under the name of the last script blocks that file. No other script may be
        // replaced either: the test finds menu_dom.js still holding "old", and no page in the
        // folder. The report has listed the scripts but not the page.
        QTest::newRow("a script target is a folder")
            << Setup([](MenuGeneratePageTest* t, ScriptedDialogs& d) {
                   QDir().mkpath(t->basic + QStringLiteral("/mnu_items.js"));
                   d.expectInput(QStringLiteral("index"));
               })
            << "mnu_items.js" << QStringList()
            << QStringLiteral("Basic Folder: \r\n%1\r\nGenereting...\r\n") + kScripts.join(QStringLiteral("\r\n"))
                   + QStringLiteral("\r\n");
        // The failure comes late, during the copying, so the scripts, the page and the three
        // pictures before menubg3.gif stay on disk. No images folder is typed, so the pictures go
        // beside the page.
        QTest::newRow("a picture missing from the library")
            << Setup([](MenuGeneratePageTest* t, ScriptedDialogs& d) {
                   const QString library = t->home->path() + QStringLiteral("/library");
                   for (const QString& name : kHorizontalPictures.mid(0, 3))
                       writeFile(library + u'/' + name, "GIF89a");
                   vm::setLibraryImageFolder(library);
                   d.expectInput(QStringLiteral("index"));
               })
            << "menubg3.gif"
            << (kScripts + QStringList{QStringLiteral("index.htm"), QStringLiteral("menubg0.gif"),
                                       QStringLiteral("menubg1.gif"), QStringLiteral("menubg2.gif")})
            << reportOf(QStringLiteral("%1"), QString(), QStringLiteral("index.htm"), QStringLiteral("Copying images..."));
    }

    void generateRefusals()
    {
        QFETCH(std::function<void(MenuGeneratePageTest*, ScriptedDialogs&)>, setup);
        QFETCH(QString, message);
        QFETCH(QStringList, written);
        QFETCH(QString, report);

        // A preview leaves a report that a refusal before the writing must not touch, and an
        // earlier set's menu_dom.js must survive a failed write.
        qputenv("VELMORANE_OPENER", recorderScript(0).toUtf8());
        click("Command9");
        const QString before = page->reportText();
        QVERIFY(before.endsWith(QLatin1String("Menu successfully generated.")));
        writeFile(basic + QStringLiteral("/menu_dom.js"), "old");
        // Set before the row's setup runs, so that a row can still replace it with a bad folder.
        txtBFolder()->setText(basic);
        ScriptedDialogs dialogs;
        // A row that answers the name prompt queues that answer here, ahead of the message below,
        // in the order in which the page asks.
        setup(this, dialogs);
        if (!message.isEmpty())
            dialogs.expectMessage(MsgAnswer::OK, message);
        click("Command6");
        QCOMPARE(dialogs.pending(), 0);

        // Nothing else in the folder: no temporaries left behind either.
        QStringList present = QDir(basic).entryList(QDir::Files | QDir::Hidden);
        // Made by one row's own setup, not by Generate. Folders such as mnu_items.js are not in
        // the list, which holds files only.
        present.removeOne(QStringLiteral("file.txt"));
        QStringList expected = written;
        // Where the row expects no new set, the earlier menu_dom.js must be the one file there,
        // with its old content.
        if (!expected.contains(QStringLiteral("menu_dom.js"))) {
            expected << QStringLiteral("menu_dom.js");
            QCOMPARE(readAll(basic + QStringLiteral("/menu_dom.js")), QByteArray("old"));
        }
        present.sort();
        expected.sort();
        QCOMPARE(present, expected);
        // A row without a report expects the preview's text unchanged; otherwise the basic folder
        // replaces the %1.
        QCOMPARE(page->reportText(), report.isEmpty() ? before : report.arg(basic));
        // The preview above switched the mode on. A refusal before the report is started leaves it
        // on, and a Generate that got as far as the report has switched it off, even if it was
        // refused afterwards.
        QCOMPARE(page->previewMode(), report.isEmpty());
    }

    // No images folder exists here although one is typed: a preview puts its pictures beside the
    // page in the temporary folder and refers to them without "img/".
    void previewOpensThePage()
    {
        txtFolder()->setText(QStringLiteral("img"));
        child<QCheckBox>("chkArrD")->setChecked(true);
        qputenv("VELMORANE_OPENER", recorderScript(0).toUtf8());
        ScriptedDialogs dialogs;
        click("Command9");
        QCOMPARE(dialogs.pending(), 0);
        const QString temp = vm::paths::tempDir();
        const QString pagePath = temp + QStringLiteral("/PYKtmp.htm");
        QVERIFY(QFile::exists(pagePath));
        QVERIFY(QFile::exists(temp + QStringLiteral("/arrowicondown.gif")));
        QVERIFY(readAll(pagePath).contains("src=\"arrowicondown.gif\""));
        // The opener is a separate process that may finish after click() has returned, so the
        // record is polled.
        QTRY_COMPARE(readAll(home->path() + QStringLiteral("/opened.txt")), pagePath.toUtf8());
        QVERIFY(page->previewMode());
        // The report of a preview names no folders and starts directly with the list of scripts.
        QCOMPARE(page->reportText(), QStringLiteral("Genereting...\r\n") + kScripts.join(QStringLiteral("\r\n"))
                                         + QStringLiteral("\r\nPYKtmp.htm\r\nCopying images...\r\nMenu successfully generated."));

        // Copy HTML after a preview gives the bar Generate writes, pictures in the images folder.
        click("Command10");
        // The expected text is built from the same menu, with the look read from the page's boxes
        // and the preview mode turned off by hand, since the page itself is still in preview mode.
        QCOMPARE(QGuiApplication::clipboard()->text(), [&] {
            MenuState s = state;
            page->fillLook(s.look);
            s.previewMode = false;
            return menuTabelaHoriz(s);
        }());
        QVERIFY(QGuiApplication::clipboard()->text().contains(QLatin1String("img/")));
    }

    // The opener ends with exit code 2, and the page must report that in a message naming the
    // preview file. The files written before stay where they are.
    void previewReportsARefusingLauncher()
    {
        qputenv("VELMORANE_OPENER", recorderScript(2).toUtf8());
        ScriptedDialogs dialogs;
        dialogs.expectMessage(MsgAnswer::OK, QStringLiteral("PYKtmp.htm"));
        click("Command9");
        QCOMPARE(dialogs.pending(), 0);
        QCOMPARE(dialogs.requests().at(0).title, QStringLiteral("Menu Wizard Error"));
        QVERIFY(QFile::exists(vm::paths::tempDir() + QStringLiteral("/PYKtmp.htm")));
        QVERIFY(QFile::exists(vm::paths::tempDir() + QStringLiteral("/mnu_items.js")));
    }

    void copyHtml()
    {
        // A known text makes it visible that the refused copy below leaves the clipboard alone.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        txtFolder()->setText(QStringLiteral("img"));
        state.itemScript.clear();
        {
            ScriptedDialogs dialogs;
            dialogs.expectMessage(MsgAnswer::OK, QStringLiteral("Add menu items."));
            click("Command10");
            QCOMPARE(dialogs.pending(), 0);
            QCOMPARE(dialogs.requests().at(0).title, QStringLiteral("Menu Wizard Error"));
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        }
        state = vm::menu::test::exampleMenu();
        click("Command10");
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(QLatin1String("<table  class=\"mm2\"")));
        QVERIFY(QGuiApplication::clipboard()->text().contains(QLatin1String("background=\"img/menubg1.gif\"")));
        // Changed between two clicks on the same page: the direction is read from the menu each
        // time and picks the other kind of table.
        state.look.horizontal = false;
        click("Command10");
        QVERIFY(QGuiApplication::clipboard()->text().startsWith(QLatin1String("<table class=\"PYK\"")));
    }

    // Both picture boxes start out checked. The options frame stays enabled while at least one of
    // them is on, and the report is cleared only when the frame goes off.
    void imageOptionsCoupling()
    {
        auto* frame = child<QGroupBox>("frmImages");
        auto* mm = child<QCheckBox>("chkMMImg");
        auto* sb = child<QCheckBox>("chkSBImg");
        state.itemScript.clear();
        ScriptedDialogs dialogs;
        dialogs.expectMessage(MsgAnswer::OK, QStringLiteral("Add menu items."));
        click("Command6");
        state = vm::menu::test::exampleMenu();
        qputenv("VELMORANE_OPENER", recorderScript(0).toUtf8());
        // Gives the page a report, without which the later check for a cleared one would prove
        // nothing.
        click("Command9");
        QVERIFY(!page->reportText().isEmpty());

        mm->click();
        QVERIFY(frame->isEnabled());
        QVERIFY(!page->reportText().isEmpty());
        // The second box goes off as well, so the frame is disabled, the report is emptied in both
        // the page and its text box, and the labels turn grey.
        sb->click();
        QVERIFY(!frame->isEnabled());
        QVERIFY(page->reportText().isEmpty());
        QVERIFY(child<QPlainTextEdit>("rtRep")->toPlainText().isEmpty());
        QVERIFY(child<QWidget>("lblImg")->styleSheet().contains(QLatin1String("128")));
        MenuLook look;
        page->fillLook(look);
        // Disabling the frame does not uncheck what is inside it: Check2 and chkArrD still count
        // as on in the look.
        QVERIFY(!look.chkMMImg && !look.chkSBImg && look.Check2 && look.chkArrD);
        // One box is enough to bring the frame and the normal label colour back.
        sb->click();
        QVERIFY(frame->isEnabled());
        QVERIFY(!child<QWidget>("Label34")->styleSheet().contains(QLatin1String("128")));
    }

    void saveJsWritesAscii()
    {
        QString error;
        QVERIFY2(SaveJS(QStringLiteral("a = \"\u03A9\";\r\n"), basic, QStringLiteral("x.js"), &error), qPrintable(error));
        QCOMPARE(readAll(basic + QStringLiteral("/x.js")), QByteArray("a = \"\\u03A9\";\r\n"));
        QVERIFY(SaveJS(QStringLiteral("<p>\u03A9</p>\r\n"), basic, QStringLiteral("x.htm")));
        QCOMPARE(readAll(basic + QStringLiteral("/x.htm")), QByteArray("<p>&#937;</p>\r\n"));
        // A missing folder is not created. The call returns false, and the error text names the
        // file that could not be written.
        QVERIFY(!SaveJS(QStringLiteral("x"), basic + QStringLiteral("/none"), QStringLiteral("x.js"), &error));
        QVERIFY2(error.contains(QLatin1String("none/x.js")), qPrintable(error));
    }

    // The stock pictures decode at the sizes the bar and pop-ups are laid out for.
    void stockPictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        // Width by height in pixels. Most pictures share one of these sizes; menubg1v.gif has its
        // own, 150 by 23.
        const QSize cap(5, 26), tile(1, 26), edge(150, 2), row(150, 1), arrow(8, 8), scroll(9, 6);
        const std::pair<const char*, QSize> rows[] = {
            {"menubg0.gif", cap},   {"menubg1.gif", tile},  {"menubg2.gif", tile},    {"menubg3.gif", cap},
            {"menubg4.gif", edge},  {"menubg5.gif", row},   {"menubg6.gif", edge},    {"menubg0v.gif", row},
            {"menubg1v.gif", {150, 23}}, {"menubg2v.gif", row}, {"menubg3v.gif", row}, {"menubg4v.gif", edge},
            {"menubg5v.gif", row},  {"menubg6v.gif", edge}, {"scrollup.gif", scroll}, {"scrolldown.gif", scroll},
            {"arrowicon.gif", arrow}, {"arrowicondown.gif", arrow}};
        for (const auto& [name, size] : rows)
            QTest::newRow(name) << QString::fromLatin1(name) << size;
    }

    void stockPictures()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QImageReader reader(vm::libraryImageFolder() + u'/' + name);
        QCOMPARE(reader.format(), QByteArray("gif"));
        const QImage image = reader.read();
        // Checked before the size, so that a picture that fails to decode is reported with the
        // reader's reason and not as a wrong size.
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), size);
    }

    // The basic folder is chosen first, because the images folder is entered relative to it: basic
    // + "/pictures" is shown as "pictures". That folder is never created here, so choosing it does
    // not depend on its being there.
    void folderBrowsers()
    {
        const QString images = basic + QStringLiteral("/pictures");
        ScriptedDialogs dialogs;
        dialogs.expectFolder(basic);
        child<QToolButton>("Command11")->click();
        QCOMPARE(txtBFolder()->text(), basic);
        QCOMPARE(dialogs.requests().at(0).title, QStringLiteral("Select menu basic folder"));

        dialogs.expectFolder(images);
        child<QToolButton>("Command8")->click();
        QCOMPARE(txtFolder()->text(), QStringLiteral("pictures"));
        QCOMPARE(dialogs.requests().at(1).title, QStringLiteral("Select menu images folder"));
        // The second browser must open in the basic folder. Comparing as QDir ignores differences
        // such as a trailing slash.
        QCOMPARE(QDir(dialogs.requests().at(1).directory), QDir(basic));

        // Cancelled browsers leave the boxes as they are.
        dialogs.expectFolder(QString());
        child<QToolButton>("Command11")->click();
        QCOMPARE(txtBFolder()->text(), basic);
        dialogs.expectFolder(QString());
        child<QToolButton>("Command8")->click();
        QCOMPARE(txtFolder()->text(), QStringLiteral("pictures"));
        QCOMPARE(dialogs.pending(), 0);
    }
};

// The tests use widgets and the clipboard, so they need the full application object that this
// macro creates.
QTEST_MAIN(MenuGeneratePageTest)
#include "tst_menugeneratepage.moc"
