#include "document/hotkeyfile.h"
#include "platform/files/failure.h"
#include "platform/files/paths.h"
#include "platform/system/shellfiles.h"
#include "platform/text/textfile.h"
#include "proofing/tidy/tidyruns.h"
#include "proofing/xml/cgoxml.h"
#include "support/otheruser.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"
#include "utilities/dirlisting.h"
#include "utilities/replaceinfile.h"
#include "wizards/menu/examplemenu.h"
#include "wizards/menu/menugeneration.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using vm::writers::Writer;

namespace {

constexpr uid_t kUser = 65533, kOther = 65534;

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writeBytes(const QString& path, const QByteArray& bytes, mode_t mode, uid_t owner)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && (f.close(), true)
        && ::chmod(QFile::encodeName(path).constData(), mode) == 0 && vm::test::giveTo(path, owner);
}

struct stat statOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

// A writer of the program as the user reaches it: the name it writes beside the page, and the
// write, true or false with the reason.
struct Writing {
    QString name;
    std::function<bool(const QString& page, QString* why)> write;
};

QString besidePage(const QString& page, const QString& name) { return QFileInfo(page).absoluteDir().filePath(name); }

std::function<bool(const QString&, QString*)> writeAs(Writer writer, const QString& name)
{
    return [writer, name](const QString& page, QString* why) {
        return vm::textfile::writeAs(writer, besidePage(page, name), "<p>the user's text</p>", page, why);
    };
}

const std::map<QString, Writing>& writings()
{
    static const std::map<QString, Writing> all{
        {"slides", {"slide1.html", [](const QString& page, QString* why) {
             return vm::proofing::writeSlideFiles(page, {"<p>the user's text</p>"}, "utf8", why);
         }}},
        {"menu files", {"menu_dom.js", [](const QString& page, QString* why) {
             vm::test::ScriptedDialogs dialogs;
             dialogs.expectInput(QString("menu"));
             dialogs.expectMessage(vm::MsgAnswer::OK);
             const bool written = vm::menu::MenuGeneration().generate(vm::menu::test::exampleMenu(), QFileInfo(page).absolutePath());
             *why = dialogs.messageTexts().join('\n');
             return written;
         }}},
        {"library picture", {"pic.gif", [](const QString& page, QString* why) {
             const bool written = vm::CopyLibraryImage("pic.gif", QFileInfo(page).absolutePath());
             *why = vm::currentError().description;
             return written;
         }}},
        {"hot keys", {"hotkeys.dhk", [](const QString& page, QString* why) {
             return SaveHotKeyFile(besidePage(page, "hotkeys.dhk"), why);
         }}},
        {"private file", {"settings.reg", [](const QString& page, QString* why) {
             return vm::paths::writePrivateFile(besidePage(page, "settings.reg"), "x=1\n", why);
         }}},
        {"mail copy", {"Emailtmp.html", writeAs(Writer::MailCopy, "Emailtmp.html")}},
        {"template", {"page.vmt", writeAs(Writer::Template, "page.vmt")}},
        {"snippet", {"part.vms", writeAs(Writer::Snippet, "part.vms")}},
        {"preview", {"preview-1.html", writeAs(Writer::Preview, "preview-1.html")}},
        {"printed file", {"page.pdf", writeAs(Writer::PrintedFile, "page.pdf")}},
        {"page save", {"typed.html", writeAs(Writer::PageSave, "typed.html")}},
        {"folder listing", {"list.txt", [](const QString& page, QString* why) {
             return vm::writeListingFile(vm::DirListing{}, besidePage(page, "list.txt"), why);
         }}},
        {"XML document", {"out.xml", [](const QString& page, QString* why) {
             vm::proofing::CGoXML xml;
             xml.Initialize(99);
             return xml.OpenFromString("<a/>", false).loaded && xml.Save(besidePage(page, "out.xml"), why);
         }}},
        {"script text", {"out.txt", [](const QString& page, QString* why) {
             return vm::WriteFileText(besidePage(page, "out.txt"), "the user's text", why);
         }}},
    };
    return all;
}

}

class WritersRulesTest : public QObject {
    Q_OBJECT
private slots:
    // The user's private page in a folder, and another user's file, open to all, at the name a
    // writer takes beside it. A name the program derives is never another user's: refused with
    // the owner named, their file left as it was. A name the user typed or saved is the file
    // meant: written in place in their folder, replaced in the user's own; the user's new file
    // then never takes their mode.
    void eachWriterFollowsItsRule_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<bool>("theirFolder");   // else the user's own folder, 2777
        QTest::addColumn<bool>("refused");
        const QList<std::pair<QString, bool>> writers{
            {"slides", true},         {"menu files", true},    {"library picture", true}, {"hot keys", true},
            {"private file", true},   {"mail copy", true},     {"template", true},        {"snippet", true},
            {"preview", true},        {"printed file", true},  {"page save", false},      {"folder listing", false},
            {"XML document", false},  {"script text", false},
        };
        for (const auto& [writer, refused] : writers)
            for (const bool theirs : {true, false})
                QTest::addRow("%s, %s", qPrintable(writer), theirs ? "their folder" : "own shared folder")
                    << writer << theirs << refused;
    }
    void eachWriterFollowsItsRule()
    {
        QFETCH(QString, writer);
        QFETCH(bool, theirFolder);
        QFETCH(bool, refused);
        if (::geteuid() != 0)
            QSKIP("a second user needs root");
        const Writing& writing = writings().at(writer);
        QTemporaryDir site, home;
        QVERIFY(site.isValid() && home.isValid());
        QCOMPARE(::chmod(QFile::encodeName(site.path()).constData(), 0755), 0);
        QVERIFY(vm::test::giveTo(home.path(), kUser));
        const QString folder = site.filePath("f"), library = site.filePath("library");
        QVERIFY(QDir(site.path()).mkdir("f") && QDir(site.path()).mkdir("library"));
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), theirFolder ? 0755 : 02777), 0);
        QVERIFY(vm::test::giveTo(folder, theirFolder ? kOther : kUser));
        QVERIFY(writeBytes(library + "/pic.gif", "GIF89a", 0644, 0));
        const QString page = folder + "/page.html", theirs = folder + "/" + writing.name;
        QVERIFY(writeBytes(page, "<p>the user's text</p>", 0600, kUser));
        QVERIFY(writeBytes(theirs, "theirs", 0666, kOther));

        const int code = vm::test::runAs(kUser, [&] {
            ::umask(022);
            qputenv("VELMORANE_HOME", home.path().toUtf8());
            vm::setLibraryImageFolder(library);
            QString why;
            const bool written = writing.write(page, &why);
            if (!written)
                qWarning("%s", qPrintable(why));
            return written ? 0 : why.contains(" belongs to user nobody") ? 1 : 2;
        });

        const struct stat st = statOf(theirs);
        if (refused) {
            QCOMPARE(code, 1);
            QCOMPARE(readBytes(theirs), QByteArray("theirs"));
            QCOMPARE(st.st_uid, kOther);
            QCOMPARE(int(st.st_mode & 07777), 0666);
            return;
        }
        QCOMPARE(code, 0);
        QVERIFY(readBytes(theirs) != "theirs");
        // In their folder the file is written in place and stays theirs; in the user's own it
        // is the user's new file, as wide as the user's umask allows and no wider.
        QCOMPARE(st.st_uid, theirFolder ? kOther : kUser);
        QCOMPARE(int(st.st_mode & 07777), theirFolder ? 0666 : 0644);
    }

    // A file the program names beside a page is no wider than the page, whatever the umask.
    void slidesOfAPrivatePageArePrivate()
    {
        QTemporaryDir dir;
        const QString page = dir.filePath("page.html");
        QVERIFY(writeBytes(page, "<p>private</p>", 0600, ::geteuid()));
        const mode_t mask = ::umask(022);
        QString failure;
        const bool written = vm::proofing::writeSlideFiles(page, {"<p>a</p>", "<p>b</p>"}, "utf8", &failure);
        ::umask(mask);
        QVERIFY2(written, qPrintable(failure));
        for (const char* name : {"slide1.html", "slide2.html"})
            QCOMPARE(int(statOf(dir.filePath(name)).st_mode & 0777), 0600);
    }

    // An older file of the user's, in a folder where the user makes no file, that more people
    // may read than the text now going into it: whoever opened it meanwhile reads on through
    // that descriptor whatever its mode becomes. It is refused, not narrowed and written in place.
    void ownFileOthersMayReadIsNotWrittenInPlace_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<int>("umask");
        QTest::newRow("slides of a private page") << "slides" << 022;
        QTest::newRow("menu files under a private umask") << "menu files" << 077;
    }
    void ownFileOthersMayReadIsNotWrittenInPlace()
    {
        QFETCH(QString, writer);
        QFETCH(int, umask);
        if (::geteuid() != 0)
            QSKIP("a second user needs root");
        QTemporaryDir site, home;
        QVERIFY(site.isValid() && home.isValid());
        QCOMPARE(::chmod(QFile::encodeName(site.path()).constData(), 0755), 0);
        QVERIFY(vm::test::giveTo(home.path(), kUser));
        const QString page = site.filePath("page.html"), file = site.filePath(writer == "slides" ? "slide1.html" : "menu_dom.js");
        QVERIFY(writeBytes(page, "<p>DBPASS=x</p>", 0600, kUser));
        QVERIFY(writeBytes(file, "older", 0644, kUser));
        // The other user opens it while it lets them.
        QVERIFY(::setegid(kOther) == 0 && ::seteuid(kOther) == 0);
        const int held = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(::seteuid(0) == 0 && ::setegid(0) == 0);
        QVERIFY(held >= 0);

        const int code = vm::test::runAs(kUser, [&] {
            ::umask(mode_t(umask));
            qputenv("VELMORANE_HOME", home.path().toUtf8());
            QString why;
            const bool written = writer == "slides"
                ? vm::proofing::writeSlideFiles(page, {"<p>DBPASS=x</p>"}, "utf8", &why)
                : vm::textfile::writeFilesAs(Writer::MenuFiles, {{file, "DBPASS=x"}}, &why);
            if (!written)
                qWarning("%s", qPrintable(why));
            return written ? 0 : why.contains("readable by others, and it cannot be made private where it stands") ? 1 : 2;
        });

        char seen[64] {};
        const ssize_t n = ::pread(held, seen, sizeof seen, 0);
        ::close(held);
        QCOMPARE(QByteArray(seen, int(n)), QByteArray("older"));
        QCOMPARE(code, 1);
        QCOMPARE(int(statOf(file).st_mode & 07777), 0644);
    }

    // The menu wizard's files written in place, as in a folder that takes no temporary file:
    // an older file of the user's left open to all is narrowed to the user's default first; one
    // its group may read keeps its mode where the default lets the group read, and is refused
    // where it does not (narrowing would not shut out a reader who opened it before).
    void ownFilesWrittenInPlaceAreNarrowed_data()
    {
        QTest::addColumn<int>("mode");       // of the older file
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("expected");   // its mode after, 0: refused
        QTest::newRow("open to all") << 0666 << 022 << 0644;
        QTest::newRow("readable by its group") << 0640 << 022 << 0640;
        QTest::newRow("readable by its group, private umask") << 0640 << 077 << 0;
    }
    void ownFilesWrittenInPlaceAreNarrowed()
    {
        QFETCH(int, mode);
        QFETCH(int, umask);
        QFETCH(int, expected);
        vm::test::TestHome home;   // the copy of the old bytes goes there
        QTemporaryDir dir;
        const QString file = dir.filePath("menu_dom.js");
        QVERIFY(writeBytes(file, "older", mode_t(mode), ::geteuid()));
        const ino_t inode = statOf(file).st_ino;
        const mode_t mask = ::umask(mode_t(umask));
        vm::savefile::refuseTemporaryBesideForTests(true);
        QString error;
        const bool written = vm::textfile::writeFilesAs(Writer::MenuFiles, {{file, "menu"}}, &error);
        vm::savefile::refuseTemporaryBesideForTests(false);
        ::umask(mask);
        QVERIFY2(written == (expected != 0), qPrintable(error));
        QVERIFY2(written || error.contains("readable by others, and it cannot be made private where it stands"), qPrintable(error));
        QCOMPARE(readBytes(file), QByteArray(written ? "menu" : "older"));
        QCOMPARE(int(statOf(file).st_mode & 0777), written ? expected : mode);
        QCOMPARE(statOf(file).st_ino, inode);
    }
};

QTEST_GUILESS_MAIN(WritersRulesTest)
#include "writers_rules.moc"
