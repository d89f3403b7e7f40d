/*
 * Builds folder listings with vm::BuildDirListing and checks their text byte for byte, both in
 * memory through vm::listingText and as saved by vm::writeListingFile. Files are made with a known
 * size, and a known time where the columns are compared. Further cases cover the order of the
 * folders, links, control characters in names, the root folder, a stop request and a folder that
 * does not exist.
 */
#include "utilities/dirlisting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <utime.h>

namespace {

bool makeFile(const QString& path, qint64 size, const QDateTime& modified)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(size, 'x')) != size)
        return false;
    // Closed before the time is set, because data flushed later would move the modification time
    // to now.
    f.close();
    const utimbuf times{modified.toSecsSinceEpoch(), modified.toSecsSinceEpoch()};
    return ::utime(QFile::encodeName(path).constData(), &times) == 0;
}

}

class TestDirListing : public QObject {
    Q_OBJECT

private slots:
    void dateSize_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("text");
        // The size is left-aligned in ten characters, so "1234" is followed by six spaces. Hours
        // run from 12 to 11 with AM or PM, so 14:05 shows as 02:05 PM and midnight as 12 AM.
        QTest::newRow("afternoon") << QDateTime(QDate(2003, 3, 7), QTime(14, 5, 9)) << qint64(1234)
                                   << "03/07/03  02:05:09 PM        1234      ";
        QTest::newRow("midnight") << QDateTime(QDate(2010, 12, 31), QTime(0, 0, 0)) << qint64(0)
                                  << "12/31/10  12:00:00 AM        0         ";
        QTest::newRow("noon") << QDateTime(QDate(1999, 1, 2), QTime(12, 0, 0)) << qint64(5)
                              << "01/02/99  12:00:00 PM        5         ";
        QTest::newRow("12 digits widen the column") << QDateTime(QDate(2024, 5, 6), QTime(23, 59, 59))
                                                    << qint64(123456789012LL) << "05/06/24  11:59:59 PM        123456789012";
    }
    void dateSize()
    {
        QFETCH(QDateTime, when);
        QFETCH(qint64, size);
        QTEST(vm::FileDateSizeText(when, size), "text");
    }

    // A folder with one file and an empty subfolder: twelve lines, byte for byte.
    void example()
    {
        QTemporaryDir dir;
        const QString web = dir.filePath("Web");
        QVERIFY(QDir().mkpath(web + "/img"));
        QVERIFY(makeFile(web + "/a.htm", 1234, QDateTime(QDate(2003, 3, 7), QTime(14, 5, 9))));
        vm::DirListing listing;
        QString error;
        QVERIFY(vm::BuildDirListing(web, true, &listing, &error));
        // The column headings belong to folders with files. The folder img has none, so a single
        // sentence takes their place.
        const QString expected = "\r\n"
                                 "Dir:  " + web + "\r\n"
                                 "\r\n"
                                 "Date         Time             File Size     File Name\r\n"
                                 "   [Modified]                  [bytes]         \r\n"
                                 "\r\n"
                                 "03/07/03  02:05:09 PM        1234           a.htm\r\n"
                                 "\r\n"
                                 "Dir:  " + web + "/img\r\n"
                                 "\r\n"
                                 "Directory is empty.\r\n"
                                 "\r\n";
        QCOMPARE(vm::listingText(listing), expected);
        // Date, time and gaps take 29 characters, the size column 10 and the space before the name
        // 5, which makes 44.
        QCOMPARE(vm::listingText(listing).indexOf("a.htm") - vm::listingText(listing).indexOf("03/07/03"), 44);

        const QString out = dir.filePath("listing.txt");
        QVERIFY(vm::writeListingFile(listing, out, &error));
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), expected);
    }

    void breadthFirstAndLinks()
    {
        QTemporaryDir dir;
        const QString r = dir.filePath("R");
        for (const char* sub : {"A/A1", "A/A2", "B/B1"})
            QVERIFY(QDir(r).mkpath(sub));
        QVERIFY(makeFile(r + "/B/f.txt", 3, QDateTime::currentDateTime()));
        // A link to a folder is neither listed nor followed, so A and its subfolders appear once.
        // A link to a file is listed like a file.
        QVERIFY(QFile::link(r + "/A", r + "/B/linkedfolder"));
        QVERIFY(QFile::link(r + "/B/f.txt", r + "/B/linkedfile"));
        // A tab is allowed in a file name but would upset the columns; the listing shows "?" in
        // its place.
        QVERIFY(makeFile(r + "/B/bad\tname", 1, QDateTime::currentDateTime()));
        vm::DirListing listing;
        QString error;
        QVERIFY(vm::BuildDirListing(r, true, &listing, &error));
        QStringList dirs;
        // "Dir:  " is six characters long, and trimmed() removes the line end. The top folder
        // itself becomes ".".
        for (const QString& entry : listing.ListingLines)
            if (entry.startsWith("Dir:  "))
                dirs << QDir(r).relativeFilePath(entry.mid(6).trimmed());
        // Folders of one depth come before those of the next. A depth-first walk would put A/A1
        // straight after A.
        QCOMPARE(dirs, (QStringList{".", "A", "B", "A/A1", "A/A2", "B/B1"}));
        const QString text = vm::listingText(listing);
        QVERIFY(text.contains("bad?name"));
        // One digit leaves nine spaces of the size column, and five more stand before the name:
        // 14.
        QVERIFY(text.contains("3" + QString(14, ' ') + "linkedfile"));   // the target's size
        QVERIFY(!text.contains("linkedfolder"));
    }

    void rootHasNoDoubledSlash()
    {
        vm::DirListing listing;
        QString error;
        QVERIFY(vm::BuildDirListing("/", false, &listing, &error));
        // Entry 0 is the blank line before the heading. The root's path is already a slash, so
        // nothing may be added to it.
        QCOMPARE(listing.ListingLines.at(1), QString("Dir:  /\r\n"));
        // The flag is set before the walk begins, so the call has to give up and return false
        // instead of reading the whole file system.
        std::atomic<bool> stop{true};
        QVERIFY(!vm::BuildDirListing("/", true, &listing, &error, &stop));
        QVERIFY(!vm::BuildDirListing("/no/such/folder", false, &listing, &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDirListing)
#include "tst_dirlisting.moc"
