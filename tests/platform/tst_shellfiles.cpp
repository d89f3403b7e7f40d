/*
 * Runs the shell file helpers against real files in a throwaway home folder: temp folder, path
 * checks, file titles, library picture copies and document opening. init() builds a fresh home
 * with a library and a site folder and points the library setting at it, and cleanup() undoes
 * both, so a test writes what it needs first. Failing copies and opens are judged by the return
 * value and by the text left in currentError().
 */
#include "platform/files/failure.h"
#include "platform/files/paths.h"
#include "platform/system/shellfiles.h"
#include "platform/system/shellopen.h"
#include "support/testhome.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace vm;

namespace {

// A failed QVERIFY in here returns from this helper only; the calling test goes on without the
// file. Empty perms leave the file with its default mode.
void writeFile(const QString& path, const QByteArray& bytes, QFileDevice::Permissions perms = {})
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    if (perms)
        f.setPermissions(perms);
}

} // namespace

class ShellFilesTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_home = std::make_unique<test::TestHome>();
        QDir(m_home->path()).mkpath(QStringLiteral("library"));
        QDir(m_home->path()).mkpath(QStringLiteral("site"));
        setLibraryImageFolder(m_home->path() + QStringLiteral("/library"));
    }
    void cleanup()
    {
        // The setting outlives the test object, so it is cleared before the folder it names goes
        // away with the home.
        setLibraryImageFolder(QString());
        m_home.reset();
    }

    void tempFolderIsTheRunsPrivateFolder()
    {
        const QString folder = GetTempFolder();
        QVERIFY(folder.endsWith(QLatin1Char('/')));
        QCOMPARE(folder, paths::tempDir() + QLatin1Char('/'));
        QVERIFY(folder.startsWith(m_home->path()));
    }

    void pathExists_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("exists");
        QTest::newRow("folder") << "site" << true;
        QTest::newRow("file") << "library/a.gif" << true;
        QTest::newRow("nothing") << "missing.gif" << false;
        QTest::newRow("empty") << "" << false;
    }
    void pathExists()
    {
        QFETCH(QString, relative);
        QFETCH(bool, exists);
        writeFile(m_home->path() + QStringLiteral("/library/a.gif"), "GIF89a");
        // The empty row must pass an empty string: joined to the home it would name the home
        // folder itself, which exists, and the check would give true.
        QCOMPARE(PathExistsCheck(relative.isEmpty() ? QString() : m_home->path() + QLatin1Char('/') + relative), exists);
    }

    // The title is the last part that is not empty: "/srv/www/site/" gives "site", while "/" has
    // no such part and gives "".
    void fileTitle_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("file") << "/srv/www/index.htm" << "index.htm";
        QTest::newRow("folder") << "/srv/www/site" << "site";
        QTest::newRow("trailing slash") << "/srv/www/site/" << "site";
        QTest::newRow("bare name") << "page.htm" << "page.htm";
        QTest::newRow("root") << "/" << "";
        QTest::newRow("empty") << "" << "";
    }
    void fileTitle()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(GetFileTitleOf(path), title);
    }

    void copyReplacesTheTarget()
    {
        writeFile(m_home->path() + QStringLiteral("/library/arrowicon.gif"), "new picture");
        const QString site = m_home->path() + QStringLiteral("/site");
        // The target has to exist beforehand, because QFile::copy() alone refuses to overwrite a
        // file.
        writeFile(site + QStringLiteral("/arrowicon.gif"), "old");
        QVERIFY(CopyLibraryImage(QStringLiteral("arrowicon.gif"), site));
        QFile copy(site + QStringLiteral("/arrowicon.gif"));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("new picture"));
    }

    void copyOfAMissingPictureFails()
    {
        QVERIFY(!CopyLibraryImage(QStringLiteral("scrollup.gif"), m_home->path() + QStringLiteral("/site")));
        QVERIFY(currentError().isSet());
        QVERIFY(currentError().description.contains(QStringLiteral("scrollup.gif")));
        // A failed copy must not leave an empty or partial picture behind in the site.
        QVERIFY(!QFile::exists(m_home->path() + QStringLiteral("/site/scrollup.gif")));
    }

    void copyIntoAMissingFolderFails()
    {
        // The picture is there, so the missing target folder is the one reason left to fail, and
        // the error has to name it.
        writeFile(m_home->path() + QStringLiteral("/library/arrowicon.gif"), "x");
        QVERIFY(!CopyLibraryImage(QStringLiteral("arrowicon.gif"), m_home->path() + QStringLiteral("/nowhere")));
        QVERIFY(currentError().description.contains(QStringLiteral("nowhere")));
    }

    void openReturnsTheShellCode()
    {
        const QString opener = m_home->path() + QStringLiteral("/opener.sh");
        writeFile(opener, "#!/bin/sh\nexit 0\n", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("VELMORANE_OPENER", opener.toUtf8());
        const QString page = m_home->path() + QStringLiteral("/site/PYKtmp.htm");
        writeFile(page, "<p>");
        QCOMPARE(ShellOpenDocument(page), ShellStartedCode);
        // The result is a code, not a bool: a page that does not exist gives 2 although the
        // launcher would have succeeded.
        QCOMPARE(ShellOpenDocument(m_home->path() + QStringLiteral("/site/none.htm")), 2);
        QVERIFY(currentError().isSet());
        qunsetenv("VELMORANE_OPENER");
    }

private:
    std::unique_ptr<test::TestHome> m_home;
};

QTEST_GUILESS_MAIN(ShellFilesTest)
#include "tst_shellfiles.moc"
