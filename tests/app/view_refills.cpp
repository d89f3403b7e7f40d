// A screen reader reads a list while the program empties and refills it. Qt's item-view
// accessibility divides by the model's column count, so a view whose model loses its columns
// ends the program (SIGFPE) when the reader asks for a child it has not asked for before.

#include "app/frmaeditb.h"
#include "app/tagpanel.h"
#include "completion/completioncontroller.h"
#include "completion/services.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcontrol.h"
#include "proofing/spelling/spellingcheckerform2.h"
#include "proofing/spelling/userdictionaries.h"
#include "proofing/spelling/userdictionariesdialog.h"
#include "dialogs/datetimedialog.h"
#include "ftp/forms/frmftp2.h"
#include "settings/programslist.h"
#include "syntax/registerlanguages.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"
#include "utilities/frmmultifind.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// What a row of the table sets up: the window, the view a reader reads, and the program's own
// way of emptying and refilling it.
struct Refilled {
    // Keeps the window, and with it the view, alive for the whole test. The view and the refill
    // function hold plain pointers into it, so they are good only as long as this is. A setup that
    // fails returns an empty struct, which the test reports.
    std::shared_ptr<QWidget> window;
    QAbstractItemView* view = nullptr;
    std::function<void()> refill;
};

using Setup = std::function<Refilled(const QString& folder)>;

// A failed check returns from here only; the test is marked as failed but the caller carries on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Asks for every child the view has or had before (`before`), as a reader that has not caught up
// does, and for a few past them, which the accessibility layer has not cached yet.
int readChildren(QAbstractItemView* view, int before)
{
    // Returns the child count, or -1 when the view has no accessible interface.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(view);
    if (!table)
        return -1;
    const int count = table->childCount();
    // If the view had 8 children and now has none, children 0 to 11 are asked for: the 8 stale
    // ones and 4 beyond them. Reading the name makes the accessibility layer go to the model
    // instead of just handing out an object.
    for (int i = 0; i < std::max(count, before) + 4; ++i)
        if (QAccessibleInterface* child = table->child(i))
            (void)child->text(QAccessible::Name);
    return count;
}

Refilled findResults(const QString& folder)
{
    auto form = std::make_shared<frmMultiFind>();
    form->txLoc->setText(folder);
    form->txFindFiles->setCurrentText(QStringLiteral("needle"));
    frmMultiFind* f = form.get();
    // The search runs on after find() returns, so the refill waits for its end. A timeout leaves
    // only the lambda, which is why the test looks for a failure after each refill.
    return {form, form->lvFiles, [f] {
                f->find();
                QTRY_VERIFY(!f->searchRunning());
            }};
}

Refilled findFileList(const QString& folder)
{
    auto form = std::make_shared<frmMultiFind>();
    frmMultiFind* f = form.get();
    // The folder is entered only in the refill, so the first read meets the list as a new form has
    // it.
    return {form, form->Fil, [f, folder] {
                f->txLoc->setText(folder);
                f->txFindFiles->setCurrentText(QStringLiteral("needle"));
                f->find();   // lists the folder's files again
                QTRY_VERIFY(!f->searchRunning());
            }};
}

Refilled ftpLocalPane(const QString& folder)
{
    auto window = std::make_shared<vm::ftp::frmFTP2>();
    vm::ftp::frmFTP2* w = window.get();
    return {window, window->lvwLocal, [w, folder] {
                // The captured folder is constant inside the lambda, so each call works on its own
                // copy.
                QString shown = folder;
                w->ListLocalFolder(shown);
            }};
}

Refilled dateFormats(const QString&)
{
    auto dialog = std::make_shared<vm::elementdialogs::DateTimeDialog>(QLocale(QLocale::English, QLocale::UnitedStates));
    vm::elementdialogs::DateTimeDialog* d = dialog.get();
    QListWidget* dates = nullptr;
    // Takes the first list that already has rows. If none has, the view stays null and the test
    // stops with a failure.
    for (QListWidget* list : dialog->findChildren<QListWidget*>())
        if (list->count() > 0 && !dates)
            dates = list;
    // The date and the locale are fixed, so the rows do not depend on the day or the machine.
    return {dialog, dates, [d] { d->FillDateFormats(QDate(2024, 2, 29)); }};
}

Refilled programsList(const QString&)
{
    // Saved before the dialog is made, so that there are entries to list; reload() then goes over
    // them again.
    if (!vm::SaveProgramsList({"One", "Two", "Three"}, {"/bin/true", "/bin/false", "/bin/ls"}))
        return {};
    auto dialog = std::make_shared<frmAEditB>();
    frmAEditB* d = dialog.get();
    return {dialog, dialog->findChild<QListWidget*>(), [d] { d->reload(); }};
}

Refilled tagTree(const QString&)
{
    auto panel = std::make_shared<vm::app::TagPanel>();
    panel->FillLanguageTree();
    vm::app::TagPanel* p = panel.get();
    // The flag lives in the lambda and flips on each call: CSS, HTML, then CSS again, so
    // consecutive refills ask for different trees. The item belongs to no tree; it only carries
    // the language's name into the click handler and is gone afterwards.
    return {panel, panel->TVTags, [p, css = false]() mutable {
                css = !css;
                QTreeWidgetItem language(QStringList{css ? QStringLiteral("CSS") : QStringLiteral("HTML")});
                p->TVCon_Click(&language);
            }};
}

Refilled dictionaryWords(const QString&)
{
    using vm::proofing::UserDictionaries;
    static UserDictionaries lists;   // outlives every dialog of the run
    for (const QString& name : {UserDictionaries::kUser, UserDictionaries::kCorrect})
        if (!lists.open(name))
            return {};
    // Both dictionaries get the same words, so the list has rows whichever one is chosen.
    for (const char* word : {"alpha", "beta", "gamma"})
        for (const QString& name : {UserDictionaries::kUser, UserDictionaries::kCorrect})
            if (!lists.addWord(name, QString::fromLatin1(word)))
                return {};
    auto dialog = std::make_shared<vm::proofing::UserDictionariesDialog>(lists);
    QComboBox* choice = dialog->cmbDictionary;
    // Swaps entries 0 and 1. Choosing the entry already current would signal no change, and
    // nothing would be refilled.
    return {dialog, dialog->lstWords, [choice] { choice->setCurrentIndex(1 - choice->currentIndex()); }};
}

Refilled spellingSuggestions(const QString&)
{
    auto box = std::make_shared<QPlainTextEdit>();
    // Five misspelt words against three refills, so ignoring one each time still leaves a word to
    // suggest for at the last read.
    box->setPlainText(QStringLiteral("speling erorr wrod tezt mispeled\n"));
    auto* checker = new vm::proofing::SpellingCheckerForm2(box.get(), box.get());
    if (!checker->load())
        return {};
    return {box, checker->SuggestionsList, [checker] { checker->IgnoreBtn_Click(); }};
}

// Answers every request with nothing, so the completion can run on a bare document without the
// program around it.
struct NoServices : vm::completion::CompletionServices {
    bool openForm(const QString&, const QString&) override { return false; }
    void previewDocument() override {}
    QStringList phpFunctions() const override { return {}; }
    QStringList phpSignatures() const override { return {}; }
};

Refilled tagCompletion(const QString&)
{
    // The languages must be registered before the editor is asked for HTML by name.
    RegisterEditorLanguages();
    auto frame = std::make_shared<QWidget>();
    auto* area = new QMdiArea(frame.get());
    area->resize(900, 600);
    // Comes before NewDocumentWindow(), which is given no host and so depends on one being there.
    new DocumentHost(area, frame.get());
    frame->show();
    DocumentWindow* doc = NewDocumentWindow();
    if (!doc)
        return {};
    doc->setCloseConfirmed(true);
    doc->cdm1->SetLanguage(QStringLiteral("HTML"));
    doc->cdm1->setFocus();
    new vm::completion::CompletionController(doc, std::make_shared<NoServices>());
    const auto refill = [doc] {
        // Escape puts away a list still open from the last time, so that typing the bracket opens
        // it anew. Each refill leaves one more "<" in the text.
        QTest::keyClick(doc->cdm1, Qt::Key_Escape);
        QTest::keyClicks(doc->cdm1, QStringLiteral("<"));
    };
    // Opens the list once before it is looked up by name, so that there is one to find and rows to
    // read in the first round.
    refill();
    return {frame, frame->findChild<QListWidget*>(QStringLiteral("lstTag")), refill};
}

} // namespace

class ViewRefills : public QObject {
    Q_OBJECT
private slots:
    void readerSurvivesRefill_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("find results") << 0;
        QTest::newRow("find file list") << 1;
        QTest::newRow("FTP local pane") << 2;
        QTest::newRow("date formats") << 3;
        QTest::newRow("programs list") << 4;
        QTest::newRow("tag tree") << 5;
        QTest::newRow("user dictionary") << 6;
        QTest::newRow("tag completion") << 7;
        QTest::newRow("spelling suggestions") << 8;
    }

    // Each view is read, refilled twice by the program, and read again each time: the reader asks
    // for children it never asked for while the model changes under it.
    void readerSurvivesRefill()
    {
        QFETCH(int, which);
        // The row's number is the index into this array, so a new setup needs its place here and
        // its number in the data table to agree.
        static const Setup kSetups[] = {findResults, findFileList, ftpLocalPane, dateFormats,
                                       programsList, tagTree, dictionaryWords, tagCompletion,
                                       spellingSuggestions};
        vm::test::TestHome home;
        vm::test::ScriptedDialogs dialogs;
        QTemporaryDir folder;
        for (int i = 0; i < 6; ++i)
            writeFile(folder.filePath(QStringLiteral("page%1.htm").arg(i)), "a needle here");
        // Declared last and so destroyed first: the window goes while the folder, the scripted
        // dialogs and the test home still exist.
        Refilled r = kSetups[which](folder.path());
        QVERIFY(r.window && r.view);
        r.window->show();
        int shown = 0;
        for (int round = 0; round < 3; ++round) {
            // The count of one round is the next round's `before`, so rows lost in a refill are
            // still asked for. The loop ends on a refill, and the read after it covers that one.
            shown = readChildren(r.view, shown);
            QVERIFY(shown >= 0);
            r.refill();
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY2(readChildren(r.view, shown) > 0, "the refill shows rows");
        // A list may have rows to show and still report no columns under its root, which is the
        // number the accessibility code divides by.
        QVERIFY(r.view->model()->columnCount(r.view->rootIndex()) > 0);
        QCOMPARE(dialogs.pending(), 0);
    }
};

QTEST_MAIN(ViewRefills)
#include "view_refills.moc"
