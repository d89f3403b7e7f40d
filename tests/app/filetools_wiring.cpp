// Find and replace in files, List Directory and Extract Text as the main window offers them.
#include "app/frmmain.h"
#include "app/startup.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "support/pagetext.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"
#include "utilities/filetoolhooks.h"
#include "utilities/frmlistdir.h"
#include "utilities/frmmultifind.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace vm::app;

// Drives the file tools through a loaded main window: by triggering its menu actions, by clicking
// in a dialog parented to it, or by calling the hooks in fileToolHooks(). Results are read back
// from the open documents and their state. Every test gets its own home and frame from init(), and
// cleanup() takes them down again.
class FileToolsWiringTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // The home comes first, so the frame is built and loaded with it in place.
        m_home = std::make_unique<vm::test::TestHome>();
        m_frame = std::make_unique<frmMain>();
        loadMainWindow(*m_frame, QString());
        QVERIFY(m_frame->ActiveForm());
    }
    void cleanup()
    {
        // No document may still count as changed when the frame goes; the tests leave edited ones
        // behind.
        for (DocumentWindow* doc : m_frame->documentHost()->documentWindows())
            doc->state().Dirty = false;
        // Reverse of init(): the frame is destroyed while its home still exists.
        m_frame.reset();
        m_home.reset();
    }

    void rowsOpenTheirTools()
    {
        // Both tools must open from the menu without blocking, since the checks come after the two
        // triggers.
        for (const char* item : {"mnuFind3", "mnuTools8"}) {
            QAction* a = m_frame->action(QLatin1String(item));
            QVERIFY2(a && a->isEnabled(), item);
            a->trigger();
        }
        auto* find = m_frame->findChild<frmMultiFind*>();
        QVERIFY(find && find->isVisible());
        QVERIFY(m_frame->findChild<frmListDir*>());
        // One instance: the row shows it again.
        m_frame->action(QLatin1String("mnuFind3"))->trigger();
        QCOMPARE(m_frame->findChildren<frmMultiFind*>().size(), 1);
        QVERIFY(m_frame->action(QLatin1String("mnuHtm1"))->isEnabled());
    }

    // The selected list is replaced by its plain text in the open page; line ends and language
    // must survive, and a single undo must bring the old text back.
    void extractTextIsOneUndoStepWithLineEndsAndLanguage()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("page.htm");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<p>keep</p>\n<ul><li>a</li></ul>\n");
        f.close();
        DocumentWindow* doc = OpenFileInNewDocument(path);
        QVERIFY(doc);
        EditorControl* editor = doc->cdm1;
        const QString language = editor->Language();
        // An empty name would let the later comparison pass without proving anything.
        QVERIFY(!language.isEmpty());
        const QString before = vm::test::pageText(*editor);
        // Lines count from 0: this runs from the start of the second line to the start of the
        // third, so the list goes together with its line break.
        editor->SetSel({1, 0, 2, 0});
        QVERIFY(vm::test::selectionText(*editor).startsWith("<ul>"));
        m_frame->action(QLatin1String("mnuHtm1"))->trigger();
        const QString after = vm::test::pageText(*editor);
        // The first line is outside the selection and stays. The list turns into an empty line, a
        // bullet (U+2022) with its text, another empty line and a single space.
        QCOMPARE(after, QString("<p>keep</p>\n\n") + QChar(0x2022) + "a\n\n ");
        QVERIFY(!after.contains('\r'));
        QCOMPARE(editor->Language(), language);
        QVERIFY(doc->state().Dirty);
        editor->undo();
        QCOMPARE(vm::test::pageText(*editor), before);
    }

    void listingBecomesAnUntitledChangedDocument()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath("a.htm"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const int before = int(m_frame->documentHost()->documentWindows().size());
        frmListDir dialog(m_frame.get());
        // The dialog lives on the stack, so Qt must not delete it when it closes.
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        dialog.setCurrentFolder(dir.path());
        dialog.cmdFile->click();
        QCOMPARE(int(m_frame->documentHost()->documentWindows().size()), before + 1);
        DocumentWindow* doc = ActiveDocument();
        QVERIFY(doc->isUntitled());
        QVERIFY(doc->state().Dirty);
        QVERIFY(vm::test::pageText(*doc->cdm1).startsWith("\r\nDir:  " + dir.path() + "\r\n"));
        QVERIFY(vm::test::pageText(*doc->cdm1).contains("a.htm\r\n"));
        QCOMPARE(doc->lineEnd(), QString("\r\n"));
        // The listing exists as a document only; nothing was written into the listed folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.htm"});
    }

    void openDocumentsAroundAReplace()
    {
        QTemporaryDir dir;
        // Each QFile closes at the end of its turn, so the text is on disk before the documents
        // open.
        for (const char* name : {"clean.htm", "dirty.htm"}) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old text\n");
        }
        DocumentWindow* clean = OpenFileInNewDocument(dir.filePath("clean.htm"));
        DocumentWindow* dirty = OpenFileInNewDocument(dir.filePath("dirty.htm"));
        QVERIFY(clean && dirty);
        // Changes the document only: dirty.htm on disk still holds "old text".
        dirty->cdm1->SetText("edited\n");
        QVERIFY(dirty->state().Dirty);
        const auto& hooks = vm::fileToolHooks();
        QVERIFY(hooks.openWithChanges(dir.filePath("dirty.htm")));
        QVERIFY(!hooks.openWithChanges(dir.filePath("clean.htm")));
        QFile f(dir.filePath("clean.htm"));
        // Stands in for a replace that rewrote the file behind the open document. It is closed
        // before the reload so that the new text is flushed.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("new text\n");
        f.close();
        // Both paths are passed, but only the unchanged document may take its text from disk;
        // reloading the other would lose "edited".
        hooks.reloadChanged({dir.filePath("clean.htm"), dir.filePath("dirty.htm")});
        QCOMPARE(vm::test::pageText(*clean->cdm1), QString("new text\n"));
        QCOMPARE(vm::test::pageText(*dirty->cdm1), QString("edited\n"));
        // Opening a file that is open brings its window to the front, once.
        const int windows = int(m_frame->documentHost()->documentWindows().size());
        hooks.openFile(dir.filePath("clean.htm"));
        QCOMPARE(int(m_frame->documentHost()->documentWindows().size()), windows);
        QCOMPARE(ActiveDocument(), clean);
    }

private:
    // Declared before the frame, so it also outlives it in implicit destruction.
    std::unique_ptr<vm::test::TestHome> m_home;
    std::unique_ptr<frmMain> m_frame;
};

QTEST_MAIN(FileToolsWiringTest)
#include "filetools_wiring.moc"
