// A handler asks something (save first? continue? which file, colour, printer?) and, while the
// question is up, the user closes the document (File > Close through an accessibility tool) and
// answers No to saving it. The stale question is then answered as it asked: the handler must
// neither write the discarded text, nor insert, print, check or ask about anything of it.
#include "app/preview.h"
#include "app/quicktags.h"
#include "app/snippets.h"
#include "dialogs/tabledialog.h"
#include "document/diskstamp.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/insertion.h"
#include "document/printing.h"
#include "editor/editorcontrol.h"
#include "platform/windows/dialogservice.h"
#include "proofing/hooks/documenthooks.h"
#include "proofing/tidy/tidyruns.h"
#include "proofing/xml/frmparse.h"
#include "proofing/xml/frmxmlgrana.h"
#include "settings/registrylayout.h"
#include "settings/regsettings.h"
#include "support/modalwait.h"
#include "support/pagetext.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"
#include "utilities/frmprncode.h"
#include "utilities/frmprntpreview.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using vm::MsgAnswer;
using vm::test::ScriptedDialogs;

namespace {

// What is on disk, what is typed over it and what the neighbour holds all differ, so a write or an
// insertion into the wrong place shows up in a plain comparison.
const QByteArray kSaved("<a>saved</a>\n");
const QString kDiscarded("<a>discarded</a>\n");
const QString kOther("<b>other</b>\n");

// A file that cannot be opened reads as empty, so a deleted page differs from its earlier bytes
// and fails the comparison.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // Opening for writing empties the file first. A partial write counts as failure, because the
    // byte count must match.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// What one row works on, handed by reference through its three steps. The document pointers are
// guarded, since closing may delete a document while the row still runs.
struct Scene {
    QTemporaryDir dir;
    QString path;                     // the document's file
    QPointer<DocumentWindow> doc;     // asked about, then closed
    QPointer<DocumentWindow> other;   // open beside it, active once it closes
    // Borrowed from the test function, where it is declared before the scene and so outlives it.
    ScriptedDialogs* dialogs = nullptr;
    // Held here because prepare builds the form and run uses it later, after prepare's own
    // variables are gone.
    std::shared_ptr<QWidget> form;   // a form the row works through

    // The scripted request that comes next is answered only after the document is closed under
    // it, its own question answered No.
    void closeWhileAsked(DocumentWindow* target)
    {
        // The lambda runs later, from inside the question, so it captures guarded copies by value
        // instead of the scene or the bare pointer.
        QPointer<DocumentWindow> closing(target);
        QPointer<DocumentWindow> stays(target == doc ? other : doc);
        dialogs->whileAsked([closing, stays] {
            qobject_cast<QMdiSubWindow*>(closing->parentWidget())->close();
            // The user goes on in the document that stays.
            if (stays && DocumentHost::instance())
                DocumentHost::instance()->activate(stays);
        });
        // Called after the row has scripted its own question, so the answers are queued in the
        // order they are asked: first the handler's question, then the one about saving.
        dialogs->expectMessage(MsgAnswer::No, "has changed");
    }
};

// Prints to a file of the scene's folder.
void printToFile(Scene& s)
{
    // Output goes to a PDF file, so a wrong print leaves a file that can be looked for and no real
    // printer is used.
    vm::programPrinter().setOutputFormat(QPrinter::PdfFormat);
    vm::programPrinter().setOutputFileName(s.dir.filePath("printed.pdf"));
}

void nothingPrinted(Scene& s)
{
    // The printer is shared by the rows, so the file name is taken back before the check, which
    // returns from this function when it fails.
    vm::programPrinter().setOutputFileName(QString());
    QVERIFY2(!QFile::exists(s.dir.filePath("printed.pdf")), "the discarded text was printed");
}

// The document is closed while the modal form of type Form is up over it; then `press` acts
// in the form as the user would.
template <class Form>
void closeUnderForm(Scene& s, std::function<void(Form*)> press)
{
    // A guarded copy for the lambda, which runs once the form is up.
    QPointer<DocumentWindow> doc = s.doc;
    s.dialogs->expectMessage(MsgAnswer::No, "has changed");
    vm::test::whenModal<Form>([doc, press](Form* form) {
        // The order matters: the document goes first, so that press acts in a form whose document
        // is already closed.
        qobject_cast<QMdiSubWindow*>(doc->parentWidget())->close();
        press(form);
        // A form that stays open after the press would keep its modal loop running and the test
        // would wait forever, so it is rejected here.
        if (form->isVisible())
            form->reject();
    });
}

// One handler and its question. The steps run in the order prepare, run, verify, and the checks
// shared by the rows stand in handlerStops.
struct Row {
    const char* name;
    const char* fileName;
    std::function<void(Scene&)> prepare;   // scripts the question (and closes under it)
    std::function<void(Scene&)> run;
    std::function<void(Scene&)> verify;    // beyond the file on disk and the other document
};

void storeSplitSlides()
{
    // The delete comes before the two saves; after them it could take away the values just stored.
    vm::DeleteRegSetting(vm::reg::App, vm::reg::SectionTidy, QString());
    vm::SaveRegSetting(vm::reg::App, vm::reg::SectionTidy, QStringLiteral("t21"), QStringLiteral("0"));
    vm::SaveRegSetting(vm::reg::App, vm::reg::SectionTidy, QStringLiteral("t20"), QStringLiteral("1"));
}

// The table is built on the first call and kept, so the index in the data column and the reference
// taken in handlerStops both stay valid.
const QList<Row>& rows()
{
    static const QList<Row> table{
        {"XML tree view: save first?", "page.xml",
         [](Scene& s) {
             s.dialogs->expectMessage(MsgAnswer::OK, "save current document before you continue");
             s.closeWhileAsked(s.doc);
         },
         [](Scene& s) { vm::proofing::frmXmlGrana::showFor(s.doc, false); },
         [](Scene&) { delete vm::proofing::frmXmlGrana::instance(); }},
        {"browser preview: save first?", "page.html",
         [](Scene& s) {
             s.dialogs->expectMessage(MsgAnswer::OK, "save changes before you continue");
             s.closeWhileAsked(s.doc);
         },
         // A program slot of the list: nothing is started after the save.
         [](Scene&) { vm::app::mnuPBrows(2, QString(), nullptr); },
         [](Scene&) {}},
        {"close: save the changes? (closed by a second close)", "page.html",
         [](Scene& s) {
             // Both questions contain the same words, so their order tells them apart: the outer
             // one is answered Yes, the one from the second close No. The late Yes must not save,
             // and the file must keep its bytes.
             s.dialogs->expectMessage(MsgAnswer::Yes, "has changed");
             s.closeWhileAsked(s.doc);
         },
         [](Scene& s) { QVERIFY(s.doc->queryClose()); },
         [](Scene&) {}},
        {"Validate XML: not an XML file, continue?", "page.txt",
         [](Scene& s) {
             s.dialogs->expectMessage(MsgAnswer::OK, "not valid XML file. Continue?");
             s.closeWhileAsked(s.doc);
         },
         [](Scene& s) { vm::proofing::CH3(s.doc); },
         [](Scene&) {
             // An instance here would mean that the check went on after the late OK.
             QVERIFY2(!vm::proofing::frmParse::instance(), "the closed document was checked");
         }},
        {"HTML Tidy: split to slides, continue?", "page.html",
         [](Scene& s) {
             storeSplitSlides();
             s.dialogs->expectMessage(MsgAnswer::OK, "in Tidy options selected. Continue?");
             s.closeWhileAsked(s.doc);
         },
         [](Scene& s) { vm::proofing::RunHtmlTidy(s.doc); },
         [](Scene& s) { QCOMPARE(QDir(s.dir.path()).entryList({"slide*.html"}), QStringList()); }},
        {"Print: the print dialog", "page.html",
         [](Scene& s) {
             printToFile(s);
             s.dialogs->expectPrint(true);
             s.closeWhileAsked(s.doc);
         },
         [](Scene& s) { mnuFilePrint(s.doc); }, nothingPrinted},
        {"Print Preview: its Print", "page.html",
         [](Scene& s) {
             printToFile(s);
             closeUnderForm<vm::frmPrntPreview>(s, [](vm::frmPrntPreview* preview) {
                 preview->button("btnPrint")->click();
             });
             // Queued after the question about saving, because here the document closes while the
             // preview is up, before Print is pressed. The print dialog must still be asked for,
             // or its answer stays pending and the row fails; its acceptance must then print
             // nothing.
             s.dialogs->expectPrint(true);
         },
         [](Scene& s) { mnuFilePP(s.doc); }, nothingPrinted},
        {"Print Code: its Print", "page.html",
         [](Scene& s) {
             printToFile(s);
             // No print answer is scripted in this row, unlike the preview's: pressing Print after
             // the close is not expected to bring up the print dialog.
             closeUnderForm<vm::frmPrnCode>(s, [](vm::frmPrnCode* form) { form->printButton()->click(); });
         },
         [](Scene& s) { mnuFileCode(s.doc); }, nothingPrinted},
        {"Table: so many cells, insert it?", "page.html",
         [](Scene& s) {
             auto table = std::make_shared<vm::elementdialogs::TableDialog>();
             // 200 rows by 100 columns make 20000 cells, enough to bring up the question before
             // inserting.
             table->findChild<QLineEdit*>("txtRows")->setText("200");
             table->findChild<QLineEdit*>("txtCols")->setText("100");
             s.form = table;
             s.dialogs->expectMessage(MsgAnswer::Yes, "Insert it?");
             s.closeWhileAsked(s.doc);
         },
         [](Scene& s) { static_cast<vm::elementdialogs::TableDialog*>(s.form.get())->insert(); },
         [](Scene&) {}},
        {"font colour: the colour dialog", "page.html",
         [](Scene& s) {
             s.dialogs->expectColor(QColor(Qt::red));
             s.closeWhileAsked(s.doc);
         },
         [](Scene&) { InsertFontColor(); },
         [](Scene&) {}},
        {"quick tag style sheet: the file dialog", "page.html",
         [](Scene& s) {
             // The chosen file does exist, written by handlerStops, so a missing file cannot be
             // the reason that nothing is inserted.
             s.dialogs->expectOpenFile({s.dir.filePath("style.css")});
             s.closeWhileAsked(s.doc);
         },
         [](Scene&) { vm::app::runQuickTag(vm::app::QuickTagForm::ToolBar, QStringLiteral("qt10"), nullptr); },
         [](Scene&) {}},
        {"written files: read again? (another closed meanwhile)", "page.html",
         [](Scene& s) {
             // Both files changed on disk under their edited documents.
             QVERIFY(writeBytes(s.path, "<a>changed</a>\n"));
             QVERIFY(writeBytes(s.other->Caption(), "<b>changed</b>\n"));
             // Set after the files are rewritten, so both documents hold text that differs from
             // the disk when the reading again is offered.
             s.doc->cdm1->SetText(kDiscarded);
             s.other->cdm1->SetText(kOther);
             // The neighbour comes first in the list given to reloadWrittenFiles, so its question
             // is the one up when the page closes. Answered No, it keeps its text, which the later
             // comparison checks.
             s.dialogs->expectMessage(MsgAnswer::No, "other.html");
             s.closeWhileAsked(s.doc);
         },
         // No question about the closed document follows.
         [](Scene& s) { reloadWrittenFiles({s.other->Caption(), s.path}); },
         [](Scene&) {}},
    };
    return table;
}

} // namespace

class ClosedUnderQuestionTest : public QObject {
    Q_OBJECT
private slots:
    void handlerStops_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < rows().size(); ++i)
            QTest::newRow(rows().at(i).name) << i;
    }
    // Sets up two open documents, runs one row and checks what must hold for any of them: the
    // file, the neighbour's text and the script used up.
    void handlerStops()
    {
        QFETCH(int, row);
        const Row& r = rows().at(row);
        vm::test::TestHome home;
        ScriptedDialogs dialogs;
        QMdiArea area;
        DocumentHost host(&area, &area);
        area.resize(800, 600);
        area.show();

        Scene s;
        s.dialogs = &dialogs;
        const QString otherPath = s.dir.filePath("other.html");
        QVERIFY(writeBytes(otherPath, kOther.toUtf8()));
        QVERIFY(writeBytes(s.dir.filePath("style.css"), "p {}\n"));
        s.other = OpenFileInNewDocument(otherPath);
        s.path = s.dir.filePath(QString::fromLatin1(r.fileName));
        QVERIFY(writeBytes(s.path, kSaved));
        s.doc = OpenFileInNewDocument(s.path);
        QVERIFY(s.doc && s.other);
        // Several handlers, the font colour among them, are given no document and so depend on
        // which one is active. The page is opened last to be that one.
        QCOMPARE(ActiveDocument(), s.doc.data());
        s.doc->cdm1->SetText(kDiscarded);
        // A document without changes would close without the question about saving, and the
        // scripted No would never be used.
        QVERIFY(s.doc->state().Dirty);
        // Read after prepare and not before, since the row about written files changes the page on
        // disk itself. There the bytes to keep are the changed ones, not kSaved.
        const QByteArray onDisk = [&] {
            r.prepare(s);
            return readBytes(s.path);
        }();
        const QString otherText = vm::test::pageText(*s.other->cdm1);

        r.run(s);

        // A deleted document leaves the guarded pointer null, which counts as closed too.
        QVERIFY2(!s.doc || s.doc->isClosed(), "the document was closed under the question");
        // Nothing left over means that the scripted questions were asked, so the close did happen
        // while the handler waited.
        QCOMPARE(dialogs.pending(), 0);
        QCOMPARE(readBytes(s.path), onDisk);
        if (s.other && !s.other->isClosed())
            QCOMPARE(vm::test::pageText(*s.other->cdm1), otherText);
        r.verify(s);
        // The neighbour may still hold changes. Marking the documents confirmed is meant to let
        // the host go down without a question that has no answer scripted.
        for (DocumentWindow* doc : host.documentWindows())
            doc->setCloseConfirmed(true);
    }
};

QTEST_MAIN(ClosedUnderQuestionTest)
#include "closed_under_question.moc"
