#include "platform/dialogservice.h"
#include "support/scripteddialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

using namespace vm;

class TestDialogService : public QObject {
    Q_OBJECT

private slots:
    void filterConversion_data()
    {
        QTest::addColumn<QString>("pipes");
        QTest::addColumn<QString>("qt");
        QTest::newRow("one") << "HTML Files|*.htm;*.html" << "HTML Files (*.htm *.html)";
        QTest::newRow("two") << "Text|*.txt|All Files|*.*" << "Text (*.txt);;All Files (*.*)";
        QTest::newRow("description with its own list")
            << "Web pages (*.htm;*.html)|*.htm;*.html;*.shtml" << "Web pages (*.htm;*.html) (*.htm *.html *.shtml)";
        QTest::newRow("description with wrong list") << "Scripts (*.js)|*.pl" << "Scripts (*.js) (*.pl)";
        QTest::newRow("blanks and empty patterns") << "A| *.a ; ;*.b " << "A (*.a *.b)";
        QTest::newRow("trailing bar") << "A|*.a|" << "A (*.a)";
        QTest::newRow("no patterns") << "A||B|*.b" << "B (*.b)";
        QTest::newRow("empty") << "" << "";
    }
    void filterConversion()
    {
        QFETCH(QString, pipes);
        QTEST(qtFilterFromPipes(pipes), "qt");
    }

    void fileFilterIgnoresCase_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("file");
        QTest::newRow("picture") << "Pictures|*.gif;*.jpg" << "PHOTO.JPG";
        QTest::newRow("movie") << "Flash (*.swf)|*.swf" << "movie.SWF";
    }
    void fileFilterIgnoresCase()
    {
        QFETCH(QString, filter);
        QFETCH(QString, file);
        QTemporaryDir dir;
        for (const QString& name : {file, QStringLiteral("notes.txt")}) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        FileDialogRequest request;
        request.filter = filter;
        request.directory = dir.path();
        const std::unique_ptr<QFileDialog> dialog = makeFileDialog(nullptr, request, false);
        dialog->open();
        const QListView* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        QVERIFY(list);
        const auto shown = [list] {
            QStringList names;
            const QModelIndex root = list->rootIndex();
            for (int row = 0; row < list->model()->rowCount(root); ++row) {
                const QModelIndex index = list->model()->index(row, 0, root);
                if (index.flags() & Qt::ItemIsEnabled)
                    names << index.data().toString();
            }
            return names;
        };
        QTRY_COMPARE(shown(), QStringList{file});
        dialog->reject();
    }

    void scriptedAnswersInOrderAndRecords()
    {
        test::ScriptedDialogs dlg;
        dlg.expectMessage(MsgAnswer::No, "changed");
        dlg.expectOpenFile({"/tmp/a b.htm"}, 2);
        dlg.expectInput(QString("typed"));
        QCOMPARE(&dialogs(), static_cast<DialogService*>(&dlg));
        QCOMPARE(dialogs().message(nullptr, MsgIcon::Exclamation, MsgButtons::YesNoCancel, "T", "The text has changed."),
                 MsgAnswer::No);
        FileDialogRequest open;
        open.title = "Open";
        open.filter = "HTML|*.htm";
        const FileDialogResult r = dialogs().openFile(nullptr, open);
        QVERIFY(r.accepted);
        QCOMPARE(r.file(), QString("/tmp/a b.htm"));
        QCOMPARE(r.filterIndex, 2);
        QCOMPARE(dialogs().input(nullptr, "Name?", "T", "x"), std::optional<QString>("typed"));
        QCOMPARE(dlg.pending(), 0);
        QCOMPARE(dlg.requests().size(), 3);
        QCOMPARE(dlg.requests().at(0).text, QString("The text has changed."));
        QCOMPARE(dlg.requests().at(0).icon, MsgIcon::Exclamation);
        QCOMPARE(dlg.requests().at(1).filter, QString("HTML|*.htm"));
        QCOMPARE(dlg.requests().at(2).defaultText, QString("x"));
    }

    void unscriptedRequestFailsAtOnceAndIsCancelled_data()
    {
        QTest::addColumn<bool>("scriptSomethingElse");
        QTest::newRow("nothing scripted") << false;
        QTest::newRow("other dialog scripted") << true;
    }
    void unscriptedRequestFailsAtOnceAndIsCancelled()
    {
        QFETCH(bool, scriptSomethingElse);
        test::ScriptedDialogs dlg;
        QStringList failures;
        dlg.setMismatchHandler([&](const QString& text) { failures << text; });
        if (scriptSomethingElse)
            dlg.expectSaveFile("/tmp/x");
        QCOMPARE(dialogs().message(nullptr, MsgIcon::Question, MsgButtons::OKCancel, "", "Revert to saved?"),
                 MsgAnswer::Cancel);
        QCOMPARE(dialogs().message(nullptr, MsgIcon::Question, MsgButtons::YesNo, "", "Sure?"), MsgAnswer::No);
        QCOMPARE(failures.size(), 2);
        QVERIFY2(failures.at(0).contains("\"Revert to saved?\""), qPrintable(failures.at(0)));
        QVERIFY(!dialogs().openFile(nullptr, FileDialogRequest{}).accepted);
        QVERIFY(!dialogs().print(nullptr, programPrinter()));
        QCOMPARE(dlg.pending(), scriptSomethingElse ? 1 : 0);
    }

    void unscriptedRequestFailsTheTest()
    {
        test::ScriptedDialogs dlg;
        QEXPECT_FAIL("", "an unscripted message box fails the running test", Abort);
        dialogs().message(nullptr, MsgIcon::Critical, MsgButtons::OK, "", "File not found.");
    }

    // The real dialogs: the parent is deleted while the dialog is open (the window closed from
    // outside) and takes the dialog with it; the request ends as cancelled.
    void parentDeletedWhileOpen_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("message box") << 0;
        QTest::newRow("open file") << 1;
        QTest::newRow("save file") << 2;
        QTest::newRow("folder") << 3;
    }
    void parentDeletedWhileOpen()
    {
        QFETCH(int, kind);
        QTemporaryDir dir;
        FileDialogRequest request;
        request.directory = dir.path();
        auto* parent = new QWidget;
        QTimer::singleShot(0, [parent] { delete parent; });
        switch (kind) {
        case 0: QCOMPARE(dialogs().message(parent, MsgIcon::Question, MsgButtons::YesNoCancel, "", "Save?"), MsgAnswer::Cancel); break;
        case 1: QVERIFY(!dialogs().openFile(parent, request).accepted); break;
        case 2: QVERIFY(!dialogs().saveFile(parent, request).accepted); break;
        case 3: QVERIFY(dialogs().folder(parent, "Folder", dir.path()).isEmpty()); break;
        }
    }

    void realServiceIsBackAfterwards()
    {
        {
            test::ScriptedDialogs dlg;
        }
        QVERIFY(dynamic_cast<test::ScriptedDialogs*>(&dialogs()) == nullptr);
    }
};

QTEST_MAIN(TestDialogService)
#include "tst_dialogservice.moc"
