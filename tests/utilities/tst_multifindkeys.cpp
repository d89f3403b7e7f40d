// Multiple Find & Replace from the keyboard alone: it opens on what to find, and the list of
// files not searched and opening a found or listed file have keys as well as clicks.
#include "platform/windows/firstfield.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"
#include "utilities/filetoolhooks.h"
#include "utilities/frmmultifind.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using vm::test::ScriptedDialogs;

namespace {

// Creates the folders on the way as needed, and returns true only if the file opened and took all
// the bytes.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}

class MultiFindKeysTest : public QObject {
    Q_OBJECT

    std::unique_ptr<vm::test::TestHome> m_home;
    // Paths handed to the openFile hook, in the order they came; init empties it for each test.
    QStringList m_opened;

private slots:
    void init()
    {
        m_home = std::make_unique<vm::test::TestHome>();
        m_opened.clear();
        // Starts from empty hooks, so that only openFile is set. It captures this test object,
        // which is why cleanup clears the hooks again.
        vm::fileToolHooks() = {};
        vm::fileToolHooks().openFile = [this](const QString& path) { m_opened << path; };
    }
    void cleanup()
    {
        vm::fileToolHooks() = {};
        m_home.reset();
    }

    // What to find is typed straight after the window opens.
    void opensOnFindWhat()
    {
        vm::installFirstFieldFocus();   // as the program does at start-up
        frmMultiFind form;
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // The keys go to whichever widget has the focus, not to the field by name, so the test
        // fails if the window opens anywhere else.
        QTest::keyClicks(QApplication::focusWidget(), "needle");
        QCOMPARE(form.txFindFiles->currentText(), QString("needle"));
    }

    void filesNotSearchedByTheKeyboard()
    {
        QTemporaryDir dir;
        // The length is given because the constructor would otherwise stop at the zero byte: six
        // letters and that byte make 7. The byte is what sets this file apart from text.htm.
        QVERIFY(writeBytes(dir.filePath("bin.htm"), QByteArray("needle\0", 7)));
        QVERIFY(writeBytes(dir.filePath("text.htm"), "needle"));
        ScriptedDialogs dialogs;
        frmMultiFind form;
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.txLoc->setText(dir.path());
        form.txFindFiles->setCurrentText("needle");
        form.find();
        // The search goes on after find() returns, so its problems can be read only once it has
        // stopped.
        QTRY_VERIFY(!form.searchRunning());
        QVERIFY(form.searchProblems().join('\n').contains("bin.htm"));
        // The answer must be queued before Alt+N brings up the message.
        dialogs.expectMessage(vm::MsgAnswer::OK, "bin.htm");
        QTest::keyClick(&form, Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(dialogs.pending(), 0);
        QCOMPARE(dialogs.requests().value(0).title, QString("Files not searched"));
    }

    void enterOpensAFile_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("found in") << 0;
        QTest::newRow("files to replace in") << 1;
    }
    // Enter on the current row must open that file in either list. The first list gets a row made
    // by hand, the second is filled through its folder button.
    void enterOpensAFile()
    {
        QFETCH(int, page);
        QTemporaryDir dir;
        const QString path = dir.filePath("page.htm");
        QVERIFY(writeBytes(path, "needle"));
        frmMultiFind form;
        form.TabStrip1->setCurrentIndex(page);
        QAbstractItemView* view = nullptr;
        if (page == 0) {
            auto* row = new QStandardItem("page.htm");
            // The row shows only the file name; the full path that the hook should receive is kept
            // in the user data.
            row->setData(path, Qt::UserRole);
            form.results->appendRow(row);
            view = form.lvFiles;
        } else {
            ScriptedDialogs dialogs;
            dialogs.expectFolder(dir.path());
            form.Command7->click();
            // Makes sure that the folder was read, so that row 0 exists below.
            QCOMPARE(form.File1->count(), 1);
            view = form.File1;
        }
        view->setCurrentIndex(view->model()->index(0, 0));
        view->setFocus();
        // The form is never shown here, so the key is sent to the view itself and not to the
        // focused widget.
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(m_opened, QStringList{path});
    }
};

QTEST_MAIN(MultiFindKeysTest)
#include "tst_multifindkeys.moc"
