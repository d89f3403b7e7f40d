/*
 * Runs a small real job through each outside component and reports the first thing that went wrong
 * as text. The data table holds one probe function per row, and a single test calls it and passes
 * when the returned text is empty. Probes share no state with each other except the global libcurl
 * setup, which brackets the whole run, and each releases what it opened before it returns. The FTP
 * and browser probes also start a child process and wait for it with a time limit.
 */
#include "support/childprocess.h"
#include "support/testhome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <curl/curl.h>
#include <hunspell/hunspell.h>
#include <libxml/parser.h>
#include <sqlite3.h>
#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

// Each real component the program relies on is present and starts. A probe returns an empty
// text when it works, else what went wrong.
namespace {
using Probe = QString (*)();

// The b element is left open on purpose, so tidy has something to repair. Warnings and errors give
// a positive result, and only a negative one means that parsing failed.
QString tidyParses()
{
    TidyDoc doc = tidyCreate();
    TidyBuffer errors{};
    // Diagnostics go to the buffer instead of stderr. The document refers to the buffer, so both
    // are kept until the repair is done.
    tidySetErrorBuffer(doc, &errors);
    const int rc = tidyParseString(doc, "<p>Hello<b>world</p>");
    const bool ok = rc >= 0 && tidyCleanAndRepair(doc) >= 0;
    tidyBufFree(&errors);
    tidyRelease(doc);
    return ok ? QString() : QString("tidyParseString returned %1").arg(rc);
}

QString libxmlParsesWithoutNetwork()
{
    // The document names an external DTD that must not be fetched: parsing has to succeed without
    // it. The size passed on leaves out the terminating null byte.
    const char xml[] = "<!DOCTYPE a SYSTEM \"http://192.0.2.1/none.dtd\"><a><b x='1'/></a>";
    xmlDocPtr doc = xmlReadMemory(xml, int(sizeof xml - 1), "probe.xml", nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc)
        return "xmlReadMemory failed";
    // The name belongs to the document, so it is copied into a QString before the document is
    // freed.
    const QString root = QString::fromUtf8(reinterpret_cast<const char*>(xmlDocGetRootElement(doc)->name));
    xmlFreeDoc(doc);
    return root == "a" ? QString() : "root element " + root;
}

// Both words are needed: a dictionary without entries would refuse the right one, and one that
// accepts everything would pass the wrong one.
QString hunspellChecks(const char* language, const char* right, const char* wrong)
{
    const QByteArray base = QByteArray("/usr/share/hunspell/") + language;
    Hunhandle* h = Hunspell_create(base + ".aff", base + ".dic");
    if (!h)
        return QString("%1 dictionary not opened").arg(language);
    const bool accepted = Hunspell_spell(h, right) != 0;
    const bool refused = Hunspell_spell(h, wrong) == 0;
    Hunspell_destroy(h);
    return accepted && refused ? QString() : QString("%1 right: %2, %3 wrong: %4").arg(right).arg(accepted).arg(wrong).arg(refused);
}

QString hunspellChecksEnglish() { return hunspellChecks("en_US", "hello", "helo"); }
QString hunspellChecksBritish() { return hunspellChecks("en_GB", "colour", "colr"); }

QString curlOffersFtp()
{
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    // The protocol list ends with a null pointer, not with a count.
    for (const char* const* p = info->protocols; *p; ++p)
        if (QByteArray(*p) == "ftp")
            return QString();
    return "no ftp in libcurl's protocols";
}

QString sqliteOpensAFile()
{
    const QByteArray path = QDir(qEnvironmentVariable("VELMORANE_HOME")).filePath("probe.db").toUtf8();
    sqlite3* db = nullptr;
    // SQLite usually hands back a handle even when opening fails. The message belongs to it, so it
    // is copied before the handle is closed.
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const QString why = sqlite3_errmsg(db);
        sqlite3_close(db);
        return why;
    }
    char* err = nullptr;
    // CREATE TABLE fails if the table is already there, so the probe needs a folder without an
    // earlier probe.db.
    const int rc = sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES (42);", nullptr, nullptr, &err);
    QString why = rc == SQLITE_OK ? QString() : QString::fromUtf8(err);
    sqlite3_free(err);
    sqlite3_close(db);
    // Statements that succeed are not enough: the database must also be on disk at the path asked
    // for.
    if (why.isEmpty() && !QFile::exists(QString::fromUtf8(path)))
        why = "no database file";
    return why;
}

// Write callback for libcurl. The data has no terminating null, and returning anything but the
// full byte count would abort the transfer.
size_t collect(char* data, size_t size, size_t n, void* out)
{
    static_cast<QByteArray*>(out)->append(data, qsizetype(size * n));
    return size * n;
}

QString ftpServerListsThroughCurl()
{
    QTemporaryDir root;
    // Opening for writing creates the empty file; the temporary QFile closes it at the end of the
    // statement.
    QFile(QDir(root.path()).filePath("hello.txt")).open(QIODevice::WriteOnly);
    // Debian's own interpreter: another python3 on PATH may lack the module. The server picks a
    // free port and names it once it listens.
    QProcess server;
    // With both channels merged, the line naming the port is found whether it is logged to stdout
    // or stderr.
    server.setProcessChannelMode(QProcess::MergedChannels);
    server.start("/usr/bin/python3", {"-m", "pyftpdlib", "-i", "127.0.0.1", "-p", "0", "-d", root.path()});
    QString why;
    const auto ready = vm::test::waitForOutput(server, QRegularExpression(R"(starting FTP server on 127\.0\.0\.1:(\d+))"), &why);
    if (ready) {
        const QString port = ready->captured(1);
        CURL* curl = curl_easy_init();
        QByteArray listing;
        const QByteArray url = QString("ftp://127.0.0.1:%1/").arg(port).toUtf8();
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(curl, CURLOPT_DIRLISTONLY, 1L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &listing);
        // The option is read as a long through variable arguments, hence the cast; libcurl takes
        // seconds, hence the division.
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(vm::test::kLongWaitMs / 1000));
        const CURLcode rc = curl_easy_perform(curl);
        curl_easy_cleanup(curl);
        if (rc != CURLE_OK)
            why = curl_easy_strerror(rc);
        else if (!listing.contains("hello.txt"))
            why = "listing without hello.txt: " + QString::fromUtf8(listing);
    }
    // Reached on failure too, so the server is told to stop before its root folder is removed.
    server.terminate();
    vm::test::waitForChild(server, 5000);
    return why;
}

QString chromiumDumpsTheDom()
{
    QTemporaryDir dir;
    const QString page = QDir(dir.path()).filePath("page.html");
    QFile f(page);
    if (!f.open(QIODevice::WriteOnly))
        return f.errorString();
    f.write("<html><body><p id=x>static</p>"
            "<script>document.getElementById('x').textContent = 'made by script';</script></body></html>");
    // Closing flushes the page to disk before the browser opens it.
    f.close();
    QProcess chromium;
    chromium.start("chromium", {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                                "--user-data-dir=" + QDir(dir.path()).filePath("profile"), "--dump-dom",
                                QUrl::fromLocalFile(page).toString()});
    if (const QString failure = vm::test::waitForChild(chromium, 90000); !failure.isEmpty())
        return failure;
    const QByteArray dom = chromium.readAllStandardOutput();
    return dom.contains("made by script") ? QString() : "no scripted text in: " + QString::fromUtf8(dom.left(300)) +
                                                            QString::fromUtf8(chromium.readAllStandardError().left(300));
}
}

// Lets the function pointer type serve as a column of test data.
Q_DECLARE_METATYPE(Probe)

class TestEnvironment : public QObject {
    Q_OBJECT
    vm::test::TestHome m_home;

private slots:
    // Global setup comes before the first easy handle and is undone after the last probe.
    void initTestCase() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    void cleanupTestCase() { curl_global_cleanup(); }

    void componentStarts_data()
    {
        QTest::addColumn<Probe>("probe");
        QTest::newRow("libtidy") << &tidyParses;
        QTest::newRow("libxml2") << &libxmlParsesWithoutNetwork;
        QTest::newRow("hunspell en_US") << &hunspellChecksEnglish;
        QTest::newRow("hunspell en_GB") << &hunspellChecksBritish;
        QTest::newRow("libcurl ftp") << &curlOffersFtp;
        QTest::newRow("SQLite") << &sqliteOpensAFile;
        QTest::newRow("pyftpdlib via libcurl") << &ftpServerListsThroughCurl;
        QTest::newRow("headless chromium") << &chromiumDumpsTheDom;
    }
    void componentStarts()
    {
        QFETCH(Probe, probe);
        const QString why = probe();
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
};

QTEST_MAIN(TestEnvironment)
#include "tst_environment.moc"
