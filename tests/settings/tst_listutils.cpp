/*
 * Checks the helpers that remove or detect repeated list entries, and the test for existing files.
 * One table of item lists feeds the plain function, the combo box and list widget versions and the
 * two flag-setting checks, so all of them must agree on what a duplicate is. The file test builds
 * a small tree for each row and asks about one path or pattern in it.
 */
#include "settings/fileexists.h"
#include "settings/listutils.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace vm;

class TestListUtils : public QObject {
    Q_OBJECT

private slots:
    void duplicates_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("kept");
        // Of a, b, a, A, b, a the first a and b stay, and A stays because case counts: three of
        // six remain.
        QTest::newRow("case-sensitive, first stays") << QStringList{"a", "b", "a", "A", "b", "a"} << QStringList{"a", "b", "A"};
        QTest::newRow("run of three") << QStringList{"x", "x", "x"} << QStringList{"x"};
        QTest::newRow("empty items") << QStringList{"", "", "y"} << QStringList{"", "y"};
        // Items are compared untrimmed, so a trailing blank makes a different entry.
        QTest::newRow("trailing blank differs") << QStringList{"a", "a "} << QStringList{"a", "a "};
        QTest::newRow("empty list") << QStringList{} << QStringList{};
        QTest::newRow("one item") << QStringList{"only"} << QStringList{"only"};
    }
    void duplicates()
    {
        QFETCH(QStringList, items);
        QFETCH(QStringList, kept);
        QCOMPARE(withoutDuplicates(items), kept);

        QComboBox combo;
        QListWidget list;
        for (int i = 0; i < items.size(); ++i) {
            // The original index travels as item data. In the first row the survivors must carry
            // 0, 1 and 3, which shows that later copies were removed and not the first ones.
            combo.addItem(items.at(i), i);
            list.addItem(items.at(i));
        }
        RemoveComboDuplicates(&combo);
        RemoveListDuplicates(&list);
        QStringList comboTexts, listTexts;
        for (int i = 0; i < combo.count(); ++i) {
            comboTexts << combo.itemText(i);
            // Each survivor is the first occurrence, with its own data.
            QCOMPARE(combo.itemData(i).toInt(), items.indexOf(combo.itemText(i)));
        }
        for (int i = 0; i < list.count(); ++i)
            listTexts << list.item(i)->text();
        QCOMPARE(comboTexts, kept);
        QCOMPARE(listTexts, kept);

        // The checks leave the list alone, set their flag on a repeat and never clear it.
        for (bool before : {false, true}) {
            // The flags are shared state that the checks only ever raise, so each starting value
            // is set by hand. Starting from true shows that a list without repeats does not reset
            // them.
            DupUserFound = before;
            DupHostFound = before;
            QComboBox probe;
            probe.addItems(items);
            CheckDupUser(&probe);
            CheckDupHost(&probe);
            // A list has a repeat exactly when removing duplicates made it shorter.
            const bool repeat = kept.size() != items.size();
            QCOMPARE(DupUserFound, before || repeat);
            QCOMPARE(DupHostFound, before || repeat);
            QCOMPARE(probe.count(), items.size());
        }
    }

    void existingFile_data()
    {
        QTest::addColumn<QString>("path");   // relative to the fixture folder
        QTest::addColumn<bool>("exists");
        QTest::newRow("file") << "page.htm" << true;
        QTest::newRow("read-only file") << "locked.txt" << true;
        QTest::newRow("folder") << "dir" << false;
        QTest::newRow("dot-file") << ".hidden" << false;
        QTest::newRow("pattern, one match") << "dir/*.htm" << true;
        // The pattern names the dot explicitly, yet dir/.secret still does not count as a match.
        QTest::newRow("pattern, only a hidden match") << "dir/.*" << false;
        QTest::newRow("pattern, no match") << "dir/*.css" << false;
        QTest::newRow("question mark") << "pag?.htm" << true;
        QTest::newRow("missing folder") << "nodir/page.htm" << false;
        QTest::newRow("pattern in missing folder") << "nodir/*.htm" << false;
        QTest::newRow("link to a file") << "link.htm" << true;
        // The link itself is there, but its target is not, and the target decides.
        QTest::newRow("dangling link") << "dangling.htm" << false;
        QTest::newRow("empty") << "" << false;
    }
    void existingFile()
    {
        QFETCH(QString, path);
        QTemporaryDir tmp;
        const QDir root(tmp.path());
        QVERIFY(root.mkdir("dir"));
        // Opening for writing is enough to create each file; they stay empty, since content plays
        // no part.
        for (const QString& f : QStringList{"page.htm", "locked.txt", ".hidden", "dir/one.htm", "dir/.secret"}) {
            QFile file(root.filePath(f));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Done after the loop, because a read-only file could not be opened for writing there.
        QVERIFY(QFile::setPermissions(root.filePath("locked.txt"), QFileDevice::ReadOwner));
        QVERIFY(QFile::link(root.filePath("page.htm"), root.filePath("link.htm")));
        // gone.htm is never created, which leaves this link dangling.
        QVERIFY(QFile::link(root.filePath("gone.htm"), root.filePath("dangling.htm")));
        // An empty row passes an empty path; joined to the root it would name the folder instead.
        QTEST(IsExistingFile(path.isEmpty() ? QString() : root.filePath(path)), "exists");
    }
};

QTEST_MAIN(TestListUtils)
#include "tst_listutils.moc"
