/*
 * Checks the dialog service both with a scripted service that answers from a queue and with the
 * real dialogs, run modally on live widgets. A modal call blocks until its dialog ends, so the
 * tests on real dialogs queue a step first and make the call second; the step then runs in the
 * dialog's own loop. Many data tables carry a `kind` number that selects the dialog, so the
 * numbers in the rows and the cases that read them must change together. Filter conversion and the
 * file dialog factory are also tested directly, without a modal loop.
 */
#include "platform/windows/dialogservice.h"
#include "platform/windows/plaintext.h"
#include "support/ownprocess.h"
#include "support/scripteddialogs.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include <functional>

#include <sys/stat.h>

using namespace vm;

namespace {

// Asks the real service for one of its dialogs, as a handler of `parent` would.
void ask(int kind, QWidget* parent, const QString& directory)
{
    FileDialogRequest request;
    request.directory = directory;
    // The answers are dropped, since callers look at the windows afterwards. A number outside 0 to
    // 3 opens nothing, and a step queued by whileModal() would then find no dialog.
    switch (kind) {
    case 0: dialogs().message(parent, MsgIcon::Question, MsgButtons::YesNoCancel, "", "Save?"); break;
    case 1: dialogs().openFile(parent, request); break;
    case 2: dialogs().saveFile(parent, request); break;
    case 3: dialogs().folder(parent, "Folder", directory); break;
    }
}

// Runs `step` inside the loop of the modal dialog about to open, then cancels that dialog.
void whileModal(std::function<void(QWidget*)> step)
{
    // The timer cannot fire until an event loop runs, and the blocking call made next starts one.
    // So whileModal() comes before the request, and whatever `step` captures by reference must
    // outlive that request.
    QTimer::singleShot(0, [step] {
        QWidget* modal = QApplication::activeModalWidget();
        // A failure here leaves only the lambda: the test is marked failed, but the step is
        // skipped and nothing rejects the dialog.
        QVERIFY(modal);
        step(modal);
        // Queued behind whatever the step posted, so that it runs inside the loop first.
        QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
    });
}

void addKinds()
{
    // The numbers are the cases of ask().
    QTest::addColumn<int>("kind");
    QTest::newRow("message box") << 0;
    QTest::newRow("open file") << 1;
    QTest::newRow("save file") << 2;
    QTest::newRow("folder") << 3;
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the table first, and its
// partner then runs once per row. A ScriptedDialogs local takes over dialogs() for as long as it
// lives.
class TestDialogService : public QObject {
    Q_OBJECT

private slots:
    void filterConversion_data()
    {
        QTest::addColumn<QString>("pipes");
        QTest::addColumn<QString>("qt");
        // The input alternates description and patterns between bars. Each pair becomes
        // "description (patterns)", with semicolons turned into blanks and pairs joined by ";;".
        QTest::newRow("one") << "HTML Files|*.htm;*.html" << "HTML Files (*.htm *.html)";
        QTest::newRow("two") << "Text|*.txt|All Files|*.*" << "Text (*.txt);;All Files (*.*)";
        // A list already in the description is kept as text, and the real patterns follow in the
        // last parentheses, even where the two disagree.
        QTest::newRow("description with its own list")
            << "Web pages (*.htm;*.html)|*.htm;*.html;*.shtml" << "Web pages (*.htm;*.html) (*.htm *.html *.shtml)";
        QTest::newRow("description with wrong list") << "Scripts (*.js)|*.pl" << "Scripts (*.js) (*.pl)";
        // Between the semicolons stand " *.a ", " " and "*.b ": the outer two are trimmed and the
        // blank one is dropped, leaving "*.a *.b".
        QTest::newRow("blanks and empty patterns") << "A| *.a ; ;*.b " << "A (*.a *.b)";
        QTest::newRow("trailing bar") << "A|*.a|" << "A (*.a)";
        // A has an empty pattern field, so its pair vanishes, yet the field still counts: B is
        // paired with *.b and not shifted by one.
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
        // In both rows the pattern is lower case and the extension on disk upper case, so a match
        // that heeded case would show nothing.
        QTest::newRow("picture") << "Pictures|*.gif;*.jpg" << "PHOTO.JPG";
        QTest::newRow("movie") << "Flash (*.swf)|*.swf" << "movie.SWF";
    }
    void fileFilterIgnoresCase()
    {
        QFETCH(QString, filter);
        QFETCH(QString, file);
        QTemporaryDir dir;
        // The second file matches neither filter. Without it, a dialog that ignored its filter
        // would pass too.
        for (const QString& name : {file, QStringLiteral("notes.txt")}) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        FileDialogRequest request;
        request.filter = filter;
        request.directory = dir.path();
        const std::unique_ptr<QFileDialog> dialog = makeFileDialog(nullptr, request, false);
        // Unlike exec(), open() returns at once, which lets the test look inside the dialog while
        // it is up.
        dialog->open();
        const QListView* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        QVERIFY(list);
        // Qt's file model can keep entries that fail the name filter as disabled rows, so only
        // enabled rows count as shown.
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
        // The model reads the directory in the background, so the first looks may find an empty
        // list; the comparison is repeated until it holds or times out.
        QTRY_COMPARE(shown(), QStringList{file});
        dialog->reject();
    }

    void scriptedAnswersInOrderAndRecords()
    {
        test::ScriptedDialogs dlg;
        // The second argument is a fragment: "changed" accepts the message "The text has changed."
        // below.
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
        // Three answers were queued and three requests made, so none is left. The record keeps
        // what the caller passed, the filter still in its form with bars.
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
        // Collects the complaints instead of failing the test, so it has to be set before the
        // first request.
        dlg.setMismatchHandler([&](const QString& text) { failures << text; });
        if (scriptSomethingElse)
            dlg.expectSaveFile("/tmp/x");
        // The cancelling answer depends on the buttons: Cancel where the box offers it, No for the
        // YesNo box below.
        QCOMPARE(dialogs().message(nullptr, MsgIcon::Question, MsgButtons::OKCancel, "", "Revert to saved?"),
                 MsgAnswer::Cancel);
        QCOMPARE(dialogs().message(nullptr, MsgIcon::Question, MsgButtons::YesNo, "", "Sure?"), MsgAnswer::No);
        QCOMPARE(failures.size(), 2);
        QVERIFY2(failures.at(0).contains("\"Revert to saved?\""), qPrintable(failures.at(0)));
        QVERIFY(!dialogs().openFile(nullptr, FileDialogRequest{}).accepted);
        QVERIFY(!dialogs().print(nullptr, programPrinter()));
        // A request of another kind does not use up the scripted save dialog, which is still
        // waiting at the end.
        QCOMPARE(dlg.pending(), scriptSomethingElse ? 1 : 0);
    }

    void unscriptedRequestFailsTheTest()
    {
        test::ScriptedDialogs dlg;
        // Must come before the request, because it applies to the next check, which is the one
        // made inside message(). If that check did not fail, Qt Test would report the test as
        // failed.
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
        // Fires in the loop of the dialog opened below. The timer is the sole owner of `parent`,
        // which must not be touched after the switch.
        QTimer::singleShot(0, [parent] { delete parent; });
        switch (kind) {
        case 0: QCOMPARE(dialogs().message(parent, MsgIcon::Question, MsgButtons::YesNoCancel, "", "Save?"), MsgAnswer::Cancel); break;
        case 1: QVERIFY(!dialogs().openFile(parent, request).accepted); break;
        case 2: QVERIFY(!dialogs().saveFile(parent, request).accepted); break;
        case 3: QVERIFY(dialogs().folder(parent, "Folder", dir.path()).isEmpty()); break;
        }
    }

    // A dialog that deletes itself on close is closed (by a second pointer, a timer, an
    // accessibility tool) while the handler that asked waits in the real dialog's loop: it is
    // still there when the handler goes on, and gone once the handler has returned.
    void askerClosedWhileOpenOutlivesTheHandler_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("shownAgain");
        // Only the first entry spells out its type; the others are converted to it. Four kinds
        // with two rows each give eight runs.
        for (const auto& [name, kind] : {std::pair{"message box", 0}, {"open file", 1}, {"save file", 2}, {"folder", 3}}) {
            QTest::addRow("%s, closed", name) << kind << false;
            QTest::addRow("%s, closed and shown again", name) << kind << true;
        }
    }
    void askerClosedWhileOpenOutlivesTheHandler()
    {
        QFETCH(int, kind);
        QFETCH(bool, shownAgain);
        QTemporaryDir dir;
        // The QPointer turns null when the dialog is destroyed, which is how the checks below can
        // tell without touching freed memory.
        QPointer<QDialog> asker = new QDialog;
        asker->setAttribute(Qt::WA_DeleteOnClose);
        asker->show();
        whileModal([asker, shownAgain](QWidget*) {
            asker->close();
            if (shownAgain)
                asker->show();
        });
        ask(kind, asker, dir.path());
        // A deletion posted by close() within the nested loop would ordinarily be carried out by
        // that same loop, while ask() is still on the stack.
        QVERIFY2(asker, "deleted inside the loop, under the handler");
        // No event loop runs here, so pending deletions are delivered by hand, as they would be
        // once the handler had returned.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(asker.isNull(), !shownAgain);
        if (shownAgain) {   // still deletes itself on its next close
            asker->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!asker);
        }
    }

    // The window manager hands the keyboard elsewhere when a dialog goes; the window that
    // asked gets it back.
    void askerHasTheKeyboardAgain_data() { addKinds(); }
    void askerHasTheKeyboardAgain()
    {
        QFETCH(int, kind);
        QTemporaryDir dir;
        QWidget main;
        main.show();
        QDialog asker(&main);
        asker.show();
        asker.activateWindow();
        // Activation arrives asynchronously; the asker must really be active before the question,
        // or getting the keyboard back would prove nothing.
        QTRY_COMPARE(QApplication::activeWindow(), &asker);
        whileModal([&main](QWidget* modal) {
            // Plays the window manager: `main` is activated as the dialog finishes. The connection
            // is in place in time because whileModal() queues the reject only after the step.
            QObject::connect(qobject_cast<QDialog*>(modal), &QDialog::finished, &main, [&main] { main.activateWindow(); });
        });
        ask(kind, &asker, dir.path());
        QTRY_COMPARE(QApplication::activeWindow(), &asker);
    }

    // The program's texts carry CR LF; a box speaks a line break, never a carriage return.
    void lineEndsAreSpokenAsBreaks_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("message box") << 0;
        QTest::newRow("input box") << 1;
    }
    void lineEndsAreSpokenAsBreaks()
    {
        QFETCH(int, kind);
        QWidget main;
        main.show();
        const QString text = QStringLiteral("The text in [a.htm] has changed.\r\nDo you want to save the changes?");
        QStringList spoken;
        whileModal([&spoken](QWidget* modal) {
            // Reads what a screen reader would be given rather than the label's own text. Every
            // label is collected, so the check below looks for one exact entry among them.
            for (QLabel* label : modal->findChildren<QLabel*>())
                if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(label))
                    spoken << face->text(QAccessible::Name);
        });
        if (kind == 0)
            dialogs().message(&main, MsgIcon::Question, MsgButtons::YesNoCancel, "", text);
        else
            dialogs().input(&main, text, "", "");
        const QString expected = QStringLiteral("The text in [a.htm] has changed.\nDo you want to save the changes?");
        QVERIFY2(spoken.contains(expected), qPrintable(spoken.join(" | ")));
    }

    // A file name is shown as it stands, never taken for markup: a picture that markup names is
    // opened by Qt by its name, which waits for good on a pipe another user put there.
    void outsideTextIsShownAsItStands_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("message box") << 0;
        QTest::newRow("input box") << 1;
        QTest::newRow("tool tip") << 2;
    }
    void outsideTextIsShownAsItStands()
    {
        QFETCH(int, kind);
        // Opening a pipe that has no writer blocks, so a regression would hang instead of failing;
        // the limit therefore comes before anything else is set up.
        VM_LIMITED_IN_OWN_PROCESS(test::kLongWaitMs);
        QTemporaryDir dir;
        const QString pipe = dir.filePath(QStringLiteral("pipe"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // With the directory /tmp/d the text ends in /tmp/d/<img src="/tmp/d/pipe">.html, a
        // complete tag that automatic format detection could take for rich text.
        const QString text = QStringLiteral("Error loading file: %1/<img src=\"%2\">.html").arg(dir.path(), pipe);
        QWidget main;
        main.show();
        QStringList shown;
        const auto read = [&shown](QWidget* window) {
            for (QLabel* label : window->findChildren<QLabel*>())
                if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(label))
                    shown << face->text(QAccessible::Name);
        };
        if (kind == 2) {
            // showText() does not block, so no modal step is needed. The tip is a top-level window
            // of a class private to Qt, hence the search by class name.
            QToolTip::showText(main.mapToGlobal(QPoint(5, 5)), plainToolTip(text), &main);
            QTRY_VERIFY(QToolTip::isVisible());
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->inherits("QTipLabel"))
                    shown << QAccessible::queryAccessibleInterface(top)->text(QAccessible::Name);
            QToolTip::hideText();
        } else {
            whileModal(read);
            if (kind == 0)
                dialogs().message(&main, MsgIcon::Critical, MsgButtons::OK, "", text);
            else
                dialogs().input(&main, text, "", "");
        }
        // The whole text has to come back, tag included; rendered as markup, the tag would be
        // missing from it.
        QVERIFY2(shown.contains(text), qPrintable(shown.join(" | ")));
    }

    // A folder's name typed in the name box and Enter opens the folder and empties the box,
    // so the file name typed next is not appended to the folder's.
    void typedFolderEmptiesTheNameBox_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("save") << true;
        QTest::newRow("open") << false;
    }
    void typedFolderEmptiesTheNameBox()
    {
        QFETCH(bool, save);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("site")));
        FileDialogRequest request;
        request.filter = QStringLiteral("HTML|*.htm;*.html");
        request.directory = dir.path();
        const std::unique_ptr<QFileDialog> dialog = makeFileDialog(nullptr, request, save);
        dialog->open();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(QStringLiteral("site"));
        // QFileDialog makes accept() protected; calling it by name goes through the slot of
        // QDialog and reaches the override, as Enter would.
        QVERIFY(QMetaObject::invokeMethod(dialog.get(), "accept"));
        // The relative name "site" is resolved against the dialog's directory. Accepting a folder
        // moves there and leaves the dialog open, as the next check confirms.
        QTRY_COMPARE(dialog->directory().absolutePath(), QDir(dir.filePath(QStringLiteral("site"))).absolutePath());
        QVERIFY(dialog->isVisible());
        QCOMPARE(name->text(), QString());
        dialog->reject();
    }

    void realServiceIsBackAfterwards()
    {
        {
            // The inner scope destroys the scripted service before the check; the cast gives null
            // when the service now in place is of another type.
            test::ScriptedDialogs dlg;
        }
        QVERIFY(dynamic_cast<test::ScriptedDialogs*>(&dialogs()) == nullptr);
    }
};

// Creates the QApplication that the widgets need. The moc output is included below because the
// Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestDialogService)
#include "tst_dialogservice.moc"
