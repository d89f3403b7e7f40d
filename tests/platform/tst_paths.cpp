/*
 * Checks where the program keeps its files and how private those places stay, working on real
 * folders, modes, owners and links under temporary directories. The tests steer the path functions
 * through environment variables, then read the results back from the file system as well as from
 * the returned values and error texts. Cases that need another user's folder or link skip
 * themselves unless run as root. The executable also has a second role: started with --run-temp it
 * acts as the child whose exit one of the tests observes.
 */
#include "platform/files/filemode.h"
#include "platform/files/paths.h"
#include "support/childprocess.h"
#include "support/testhome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vm;

namespace {
// Follows links, so for a link this is the mode of its target. A path that cannot be read gives
// -1, which equals no real mode, so a missing folder fails a comparison with 0700.
int mode(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// Sets or clears environment variables for the lifetime of the object.
class EnvScope {
public:
    // A null value unsets the variable, while an empty but non-null one sets it to nothing.
    // Whether it was set before is kept apart from its value, so that unset and empty are told
    // apart on the way back.
    void set(const char* name, const QByteArray& value)
    {
        m_saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvScope()
    {
        // Undone newest first: if one name was set twice, the value it had before the first call
        // is put back last and stays.
        for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it)
            it->wasSet ? qputenv(it->name, it->value) : qunsetenv(it->name);
    }

private:
    struct Saved {
        // Only the pointer is kept, so the name must outlive the object; the callers pass string
        // literals.
        const char* name;
        QByteArray value;
        bool wasSet;
    };
    QList<Saved> m_saved;
};
}

// Each test sets up its own folders and environment and takes them down through destructors,
// because a failed check returns from the test at once.
class TestPaths : public QObject {
    Q_OBJECT

private slots:
    void shortWriteKeepsThePrivateFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("registry.json");
        QVERIFY(paths::writePrivateFile(path, QByteArray(100, 'a'), nullptr));
        // By default this signal ends the process when a write goes past the file size limit.
        // Ignored, the write fails with an error that the code under test can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        // Only the soft limit is lowered; the hard one stays, so the process may raise it again
        // without privileges. At 1000 bytes the 5000-byte write below cannot be completed.
        small.rlim_cur = 1000;
        setrlimit(RLIMIT_FSIZE, &small);
        QString error;
        const bool written = paths::writePrivateFile(path, QByteArray(5000, 'b'), &error);
        // Put back before the checks: a failing one returns at once and would leave the limit on
        // for the tests that follow.
        setrlimit(RLIMIT_FSIZE, &old);
        QVERIFY(!written);
        QVERIFY(!error.isEmpty());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The first contents are still there in full: neither cut to nothing nor begun with the
        // new bytes.
        QCOMPARE(f.readAll(), QByteArray(100, 'a'));
    }

    void underVelmoraneHome()
    {
        QTemporaryDir parent;
        EnvScope env;
        // Neither "not" nor "yet" exists, so more than one level has to be made.
        const QString home = QDir(parent.path()).filePath("not/yet");   // created on demand
        env.set("VELMORANE_HOME", home.toUtf8());
        QCOMPARE(paths::prepare(), QString());
        const QDir h(home);
        QCOMPARE(paths::configDir(), h.filePath("config"));
        QCOMPARE(paths::dataDir(), h.filePath("data"));
        QCOMPARE(paths::cacheDir(), h.filePath("cache"));
        QCOMPARE(paths::runtimeDir(), h.filePath("runtime"));
        QCOMPARE(paths::userRegistryFile(), h.filePath("config/registry.json"));
        QCOMPARE(paths::machineRegistryFile(), h.filePath("system-registry.json"));
        for (const char* sub : {"config", "data", "cache", "runtime"})
            QCOMPARE(mode(h.filePath(sub)), 0700);
        const QString temp = paths::tempDir();
        QVERIFY2(temp.startsWith(h.filePath("cache") + "/"), qPrintable(temp));
        QCOMPARE(mode(temp), 0700);
        // The same folder again, not a new one at each call.
        QCOMPARE(paths::tempDir(), temp);   // one per run
    }

    // The run's temporary folder goes at exit; the folder holding such folders is narrowed again
    // when it was made wider.
    void runTempIsRemovedAtExit()
    {
        // A child process is used because the removal happens at exit and can only be seen from
        // outside.
        test::TestHome home;
        const QByteArray cache = QFile::encodeName(home.path() + "/cache");
        // The umask cuts the mode given to mkdir, for instance 0777 to 0755 under 022, so chmod
        // sets it in full. It runs only if mkdir gave 0, and a failure of either makes the
        // expression true, which is not 0.
        QCOMPARE(::mkdir(cache.constData(), 0777) || ::chmod(cache.constData(), 0777), 0);
        const test::ChildRun child = test::runChild(QCoreApplication::applicationFilePath(), {"--run-temp"});
        QVERIFY2(child.ran(), qPrintable(child.failure));
        QCOMPARE(child.exitCode, 0);
        const QString temp = QString::fromUtf8(child.out);
        QVERIFY2(temp.startsWith(home.path() + "/cache/"), qPrintable(temp));
        // The child left a file inside, so this holds only if the folder is removed with its
        // contents.
        QVERIFY(!QFileInfo::exists(temp));
        QCOMPARE(mode(home.path() + "/cache"), 0700);
    }

    void privateFileIsWrittenWholeWithMode0600()
    {
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath("sub/f.json");
        QString error;
        QVERIFY(paths::writePrivateFile(path, "one", &error));
        // The second write meets an existing file and has to replace it.
        QVERIFY(paths::writePrivateFile(path, "two", &error));
        QCOMPARE(mode(path), 0600);
        QCOMPARE(mode(QDir(dir.path()).filePath("sub")), 0700);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("two"));
        f.close();
        // Modes widened by hand are narrowed at the next write.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        QVERIFY(::chmod(QFile::encodeName(QDir(dir.path()).filePath("sub")).constData(), 0755) == 0);
        QVERIFY(paths::writePrivateFile(path, "three", &error));
        QCOMPARE(mode(path), 0600);
        QCOMPARE(mode(QDir(dir.path()).filePath("sub")), 0700);
        // A file where the folder should be: a clear reason, nothing written.
        QVERIFY(!paths::writePrivateFile(QDir(dir.path()).filePath("sub/f.json/x"), "x", &error));
        // f.json is a plain file by now, so it cannot serve as the folder for x.
        QVERIFY2(error.contains("not a folder"), qPrintable(error));
    }

    void homeNamingAFileIsReported()
    {
        QTemporaryDir parent;
        const QString file = QDir(parent.path()).filePath("home");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        EnvScope env;
        env.set("VELMORANE_HOME", file.toUtf8());
        // An empty result means that all is well, as in the test with a usable home; here it has
        // to be a message naming the path.
        const QString problem = paths::prepare();
        QVERIFY(problem.contains(file));
        QVERIFY(problem.contains("not be saved"));
    }

    void xdgFolders()
    {
        QTemporaryDir base;
        const QDir b(base.path());
        EnvScope env;
        // Null unsets it, so a value from the environment of the test run cannot take precedence
        // over the XDG folders.
        env.set("VELMORANE_HOME", QByteArray());
        env.set("XDG_CONFIG_HOME", b.filePath("cfg").toUtf8());
        env.set("XDG_DATA_HOME", b.filePath("dat").toUtf8());
        env.set("XDG_CACHE_HOME", b.filePath("cch").toUtf8());
        env.set("XDG_RUNTIME_DIR", b.filePath("run").toUtf8());
        QCOMPARE(paths::configDir(), b.filePath("cfg/velmorane"));
        QCOMPARE(paths::dataDir(), b.filePath("dat/velmorane"));
        QCOMPARE(paths::cacheDir(), b.filePath("cch/velmorane"));
        QCOMPARE(paths::userRegistryFile(), b.filePath("cfg/velmorane/registry.json"));
        // The machine's registry does not follow the XDG variables; only VELMORANE_HOME moves it.
        QCOMPARE(paths::machineRegistryFile(), QString("/etc/velmorane/registry.json"));
    }

    void runtimeFolder_data()
    {
        QTest::addColumn<QString>("runtime");   // what XDG_RUNTIME_DIR names
        QTest::addColumn<QString>("inside");    // what is at velmorane/ in it
        QTest::addColumn<bool>("used");         // else runtime/ in the cache folder
        QTest::newRow("the user's own") << "own" << "" << true;
        // Too wide a mode on the user's own inner folder is mended and the folder used, whereas
        // the same mode on the runtime folder itself rules it out.
        QTest::newRow("own, velmorane/ made wider") << "own" << "0777" << true;
        QTest::newRow("not set") << "unset" << "" << false;
        QTest::newRow("missing") << "missing" << "" << false;
        QTest::newRow("of another user") << "nobody" << "" << false;
        QTest::newRow("open to all (0777)") << "0777" << "" << false;
        QTest::newRow("a link to an own folder") << "link" << "" << false;
        QTest::newRow("velmorane/ of another user") << "own" << "nobody" << false;
        QTest::newRow("velmorane/ is a link") << "own" << "link" << false;
    }

    // The lock and socket folder is one nobody else can write in or swap; another user's
    // folder is left as it was.
    void runtimeFolder()
    {
        QFETCH(QString, runtime);
        QFETCH(QString, inside);
        QFETCH(bool, used);
        if ((runtime == "nobody" || inside == "nobody") && ::geteuid() != 0)
            QSKIP("giving a folder to another user needs root");
        QTemporaryDir base;
        const QDir b(base.path());
        const QString run = b.filePath("run");
        const QString velmorane = b.filePath("run/velmorane");
        // Makes a folder of the given kind. "own" matches none of the special cases and ends as a
        // plain 0700 folder; "link" makes a real folder beside the path and links to it.
        const auto makeFolder = [](const QString& path, const QString& kind) {
            const QByteArray native = QFile::encodeName(path);
            if (kind == "link")
                return QDir().mkdir(path + ".target") && QFile::link(path + ".target", path);
            return ::mkdir(native.constData(), 0700) == 0 && (kind != "0777" || ::chmod(native.constData(), 0777) == 0)
                && (kind != "nobody" || ::chown(native.constData(), 65534, 65534) == 0);
        };
        // For "missing" the variable still names the path, but nothing is there.
        if (runtime != "missing" && runtime != "unset")
            QVERIFY(makeFolder(run, runtime));
        if (!inside.isEmpty())
            QVERIFY(makeFolder(velmorane, inside));
        // Hidden and system entries are listed too, so a socket or dot file left in a rejected
        // folder would show.
        const auto entries = [&run] {
            return QDir(run).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        };
        // Taken before the call under test. Where the folder does not exist the list is empty and
        // the mode -1, so the comparison at the end also shows that it was not created.
        const QStringList before = entries();
        const int modeBefore = mode(run);
        EnvScope env;
        env.set("VELMORANE_HOME", QByteArray());
        env.set("XDG_CACHE_HOME", b.filePath("cch").toUtf8());
        env.set("XDG_RUNTIME_DIR", runtime == "unset" ? QByteArray() : run.toUtf8());

        const QString expected = used ? velmorane : b.filePath("cch/velmorane/runtime");
        QCOMPARE(paths::runtimeDir(), expected);
        struct stat st {};
        // lstat does not follow links, so a link in place of the folder fails the next check
        // instead of passing for its target.
        QCOMPARE(::lstat(QFile::encodeName(expected).constData(), &st), 0);
        QVERIFY(S_ISDIR(st.st_mode));
        QCOMPARE(st.st_uid, ::geteuid());
        QCOMPARE(int(st.st_mode & 0777), 0700);
        // A folder that is used may gain velmorane/ in it, so only a rejected one is compared with
        // its earlier state.
        if (!used) {
            QCOMPARE(entries(), before);
            QCOMPARE(mode(run), modeBefore);
        }
    }

    // A file system that takes a mode change without keeping it leaves the private folder open
    // to others: it is not used.
    void privateFolderThatKeepsNoModeIsRefused()
    {
        test::TestHome home;
        const QString runtime = QDir(home.path()).filePath("runtime");
        QCOMPARE(::mkdir(QFile::encodeName(runtime).constData(), 0755), 0);
        QCOMPARE(::chmod(QFile::encodeName(runtime).constData(), 0755), 0);
        failModeChangesForTests(ENOSYS);
        QString why;
        const QString dir = paths::runtimeDir(&why);
        // Mode changes work again before the checks, since a failing check returns and would leave
        // them broken for later tests.
        failModeChangesForTests(0);
        QCOMPARE(dir, QString());
        QVERIFY2(why.contains(runtime), qPrintable(why));
        QCOMPARE(mode(runtime), 0755);
    }

    // A folder the program keeps its own files in is never another user's: refused with the
    // owner named, left as it was, nothing written in it.
    void folderOfAnotherUserIsNotTheProgramsOwn()
    {
        if (::geteuid() != 0)
            QSKIP("giving a folder to another user needs root");
        QTemporaryDir dir;
        const QString sub = dir.filePath("sub");
        const QByteArray native = QFile::encodeName(sub);
        QCOMPARE(::mkdir(native.constData(), 0777), 0);
        // Open to everyone, and the test runs as root, so writing would be possible: the refusal
        // has to come from the owner, not from a lack of access.
        QCOMPARE(::chmod(native.constData(), 0777), 0);
        QCOMPARE(::chown(native.constData(), 65534, 65534), 0);
        const QString named = "The folder " + sub + " belongs to user nobody";
        QString error;
        QVERIFY(!paths::ensurePrivateDir(sub, &error));
        QVERIFY2(error.contains(named), qPrintable(error));
        QVERIFY(!paths::writePrivateFile(sub + "/f.json", "x", &error));
        QVERIFY2(error.contains(named), qPrintable(error));
        QVERIFY(!QFileInfo::exists(sub + "/f.json"));
        // Root could have narrowed the folder, yet its mode is as before.
        QCOMPARE(mode(sub), 0777);
    }

    // A private folder that cannot be narrowed again takes no file, and the folder is named.
    void privateFolderThatCannotBeNarrowedIsNamed()
    {
        QTemporaryDir dir;
        const QString sub = dir.filePath("sub");
        QCOMPARE(::mkdir(QFile::encodeName(sub).constData(), 0755), 0);
        QCOMPARE(::chmod(QFile::encodeName(sub).constData(), 0755), 0);
        failModeChangesForTests(EPERM);
        QString error;
        const bool written = paths::writePrivateFile(sub + "/f.json", "x", &error);
        failModeChangesForTests(0);
        QVERIFY(!written);
        QVERIFY2(error.contains("cannot use the folder " + sub), qPrintable(error));
        QVERIFY(!QFileInfo::exists(sub + "/f.json"));
    }

    void programData()
    {
        const QDir exeDir(QCoreApplication::applicationDirPath());
        const QString beside = exeDir.filePath("data");
        // Clears what a run that stopped halfway may have left; with data/ present the next check
        // would get that folder instead.
        QDir(beside).removeRecursively();
        QCOMPARE(paths::programDataDir(), QDir::cleanPath(exeDir.filePath("../share/velmorane")));
        QVERIFY(exeDir.mkdir("data"));
        // The answer changes within one process, so the folder is looked for at each call and not
        // remembered from the first.
        QCOMPARE(paths::programDataDir(), beside);
        QVERIFY(QDir(beside).removeRecursively());
    }

    // A private folder is made by the path rule: a link of another user on the way is not
    // followed (nothing is made where it leads), the user's own link is.
    void privateFolderByThePathRule_data()
    {
        QTest::addColumn<QString>("sub");
        QTest::addColumn<bool>("othersLink");
        // The link is either a step on the way, as in l/new, or the private folder itself, as in
        // l.
        QTest::newRow("through another user's link") << "l/new" << true;
        QTest::newRow("another user's link as the folder") << "l" << true;
        QTest::newRow("through the user's own link") << "l/new" << false;
    }
    void privateFolderByThePathRule()
    {
        QFETCH(QString, sub);
        QFETCH(bool, othersLink);
        if (othersLink && ::geteuid() != 0)
            QSKIP("giving a link to another owner needs root (lchown)");
        QTemporaryDir dir, target;
        // A temporary directory starts at 0700. Widened to 0755, it shows at the end whether the
        // folder was narrowed through the link.
        QCOMPARE(::chmod(QFile::encodeName(target.path()).constData(), 0755), 0);
        const QString link = dir.filePath("l");
        QVERIFY(QFile::link(target.path(), link));
        // lchown changes the link itself; chown would follow it and give away the target.
        if (othersLink)
            QCOMPARE(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
        QString error;
        QCOMPARE(paths::ensurePrivateDir(dir.filePath(sub), &error), !othersLink);
        QCOMPARE(QFileInfo::exists(target.filePath("new")), !othersLink && sub == "l/new");
        QCOMPARE(paths::writePrivateFile(dir.filePath(sub + "/f.json"), "x", &error), !othersLink);
        if (othersLink) {
            QVERIFY2(error.contains("is a link of another user"), qPrintable(error));
            // Both places are checked because the file would land in the target itself for l, and
            // in new/ for l/new.
            QVERIFY(!QFileInfo::exists(target.filePath("f.json")) && !QFileInfo::exists(target.filePath("new/f.json")));
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(target.path()).constData(), &st), 0);
            QCOMPARE(int(st.st_mode & 0777), 0755);
        }
    }
};

// "tst_paths --run-temp" makes the run's temp dir, prints it and exits: the parent checks it is gone.
int main(int argc, char** argv)
{
    if (argc == 2 && QByteArray(argv[1]) == "--run-temp") {
        QCoreApplication app(argc, argv);
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly))
            return 1;
        const QString temp = paths::tempDir();
        // Leaves a file behind, so that the folder is not empty when the run ends.
        QFile(QDir(temp).filePath("left.txt")).open(QIODevice::WriteOnly);
        // Nothing but the path is printed, not even a line end, because the parent takes the whole
        // output as the path.
        out.write(temp.toUtf8());
        return 0;
    }
    QCoreApplication app(argc, argv);
    TestPaths test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_paths.moc"
