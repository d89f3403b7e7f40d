/*
 * Drives printing, page setup and preview of an editor document through the functions behind the
 * menu. A test opens a DocumentWindow, in most cases fills its editor cdm1, and then examines the
 * PageDocument that txTemp gives for the window, or the PDF file that was printed. Dialogs get
 * their answers in advance, from ScriptedDialogs or from a whenModal handler, because the call
 * under test returns only after they are closed. init gives each test a new home, area and host,
 * so stored settings and windows do not carry over.
 */
#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/printing.h"
#include "editor/editorcontrol.h"
#include "platform/text/pagedocument.h"
#include "platform/text/printfile.h"
#include "platform/windows/workprogress.h"
#include "settings/registrylayout.h"
#include "settings/regsettings.h"
#include "support/childprocess.h"
#include "support/modalwait.h"
#include "support/progresscancel.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"
#include "utilities/frmpagedlg.h"
#include "utilities/frmprntpreview.h"
#include "utilities/pagesettings.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <QMdiArea>
#include <QPrinter>
#include <QtTest>

using namespace vm;

namespace {
// A failed QVERIFY returns from this helper only. The calling test is marked as failed but runs
// on.
void store(const QString& section, const QString& name, const QString& value)
{
    QVERIFY(SaveRegSetting(reg::App, section, name, value));
}
}

class DocumentPrintingTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void storedValuesAtFirstUse();
    void editorTextAndFontGoAcross();
    void printThroughWindow();
    void cancelledPrintPrintsNothing_data();
    void cancelledPrintPrintsNothing();
    void pageSetupWritesBack_data();
    void pageSetupWritesBack();
    void previewShowsEditorText();
    void pageCountField();
    void browserPreviewAsksFirst();

private:
    std::unique_ptr<test::TestHome> m_home;
    std::unique_ptr<QMdiArea> m_area;
    std::unique_ptr<DocumentHost> m_host;
};

void DocumentPrintingTest::init()
{
    // Without the reset, the assignment would build the new home first and destroy the old one
    // afterwards, so that two would exist for a moment.
    m_home.reset();
    m_home = std::make_unique<test::TestHome>();
    m_area = std::make_unique<QMdiArea>();
    m_host = std::make_unique<DocumentHost>(m_area.get(), m_area.get());
}

void DocumentPrintingTest::cleanup()
{
    // The host was given plain pointers to the area, so it has to go first.
    m_host.reset();
    m_area.reset();
}

void DocumentPrintingTest::storedValuesAtFirstUse()
{
    // ordu\general first, then the page setup defaults decide where they say something.
    store(reg::SectionGeneral, reg::PageSize, QStringLiteral("3"));
    store(reg::SectionGeneral, reg::MarginTop, QStringLiteral("2"));
    store(reg::SectionPageSetup, reg::Measure, QStringLiteral("0"));
    store(reg::SectionPageSetup, reg::MarginLeft, QStringLiteral("2,5"));
    store(reg::SectionPageSetup, reg::PageSize, QStringLiteral("9"));
    DocumentWindow* window = NewDocumentWindow();
    QVERIFY(window);
    const PageDocument& doc = txTemp(window);
    // Sizes are in twips, 1440 to the inch: 8.5 x 1440 = 12240 and 11 x 1440 = 15840.
    QCOMPARE(doc.pageWidth(), 12240.0); // Letter from ordu; pgsize 9 leaves it
    QCOMPARE(doc.pageHeight(), 15840.0);
    // The comma in "2,5" is taken as the decimal sign, and a centimetre counts as 567 twips: 2.5 x
    // 567 = 1417.5. The top margin of 2 from the general section loses to the page setup default.
    QCOMPARE(doc.pageMarginL(), 1417.5);
    QCOMPARE(doc.pageMarginT(), 567.0); // zora's default "1" in its unit
    QCOMPARE(pageSettings().MeasureUnit, qint16(2));
}

void DocumentPrintingTest::editorTextAndFontGoAcross()
{
    DocumentWindow* window = NewDocumentWindow();
    // Characters of two and three UTF-8 bytes and a tab, all of which must arrive unchanged.
    const QString text = QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac \xe6\xbc\xa2\tend");
    window->cdm1->SetText(text);
    window->cdm1->SetFont(EditorFont{QStringLiteral("DejaVu Sans Mono"), 12});
    dajPP(window);
    const PageDocument& doc = txTemp(window);
    QCOMPARE(doc.text(), text);
    QCOMPARE(doc.font().family(), QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(doc.font().pointSizeF(), 12.0);
    // There is no second dajPP after either change, so the document has to follow the stored
    // setting each time it is asked.
    store(reg::SectionPageSetup, reg::PageNumbering, QStringLiteral("0"));
    QVERIFY(!doc.pageNumbersOn());
    store(reg::SectionPageSetup, reg::PageNumbering, QStringLiteral("1"));
    QVERIFY(doc.pageNumbersOn());
}

void DocumentPrintingTest::printThroughWindow()
{
    DocumentWindow* window = NewDocumentWindow();
    window->cdm1->SetText(QString::fromUtf8("na\xc3\xafve \xe2\x82\xac text"));
    // mnuFilePrint prints on this same printer object, so sending it to a PDF file lets the test
    // read back what was printed.
    QPrinter& printer = programPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = m_home->path() + QStringLiteral("/doc.pdf");
    printer.setOutputFileName(pdf);
    test::ScriptedDialogs dialogs;
    dialogs.expectPrint(true);
    mnuFilePrint(window);
    QCOMPARE(dialogs.pending(), 0);
    // The "-" makes pdftotext write to standard output, where the test picks the text up.
    const test::ChildRun text = test::runChild(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY2(text.ran(), qPrintable(text.failure));
    // Nothing is lost to a code page on the way.
    QVERIFY(QString::fromUtf8(text.out).contains(QString::fromUtf8("na\xc3\xafve \xe2\x82\xac text")));
}

void DocumentPrintingTest::cancelledPrintPrintsNothing_data()
{
    QTest::addColumn<QString>("progress");
    QTest::addColumn<bool>("dialog");
    // Layout comes before the print dialog. A cancel during layout means the dialog never appears,
    // so only the second row scripts an answer for it.
    QTest::newRow("while the pages are laid out") << "Laying out" << false;
    QTest::newRow("while they print") << "Printing" << true;
}

void DocumentPrintingTest::cancelledPrintPrintsNothing()
{
    QFETCH(QString, progress);
    QFETCH(bool, dialog);
    DocumentWindow* window = NewDocumentWindow();
    window->cdm1->SetText(QStringLiteral("line\n").repeated(300));
    QPrinter& printer = programPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = m_home->path() + QStringLiteral("/doc.pdf");
    printer.setOutputFileName(pdf);
    test::ScriptedDialogs dialogs;
    if (dialog)
        dialogs.expectPrint(true);
    dialogs.expectMessage(MsgAnswer::OK, printCancelledText());
    // Both objects have to exist before mnuFilePrint, which runs the whole job, including the
    // cancel, before it returns.
    const WorkProgress::ShownAtOnceForTests atOnce;
    const test::ProgressCanceller cancel(progress);
    mnuFilePrint(window);
    QVERIFY(cancel.cancelled());
    QCOMPARE(dialogs.pending(), 0);
    // Holds for the second row too: a job stopped after printing has begun leaves no file behind.
    QVERIFY(!QFile::exists(pdf));
}

void DocumentPrintingTest::pageSetupWritesBack_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<double>("left");
    QTest::addColumn<QString>("text");
    // The handler types 2 into the left margin box: 2 x 567 = 1134 twips. Cancel keeps the 1440
    // set by the test, and the page document stays without text.
    QTest::newRow("OK") << "btnOK" << 1134.0 << "editor text";
    QTest::newRow("Cancel") << "btnCancel" << 1440.0 << "";
}

void DocumentPrintingTest::pageSetupWritesBack()
{
    QFETCH(QString, button);
    QFETCH(double, left);
    QFETCH(QString, text);
    store(reg::SectionPageSetup, reg::Measure, QStringLiteral("0"));
    DocumentWindow* window = NewDocumentWindow();
    window->cdm1->SetText(QStringLiteral("editor text"));
    PageDocument& doc = txTemp(window);
    doc.setPageMarginL(1440);
    bool seen = false;
    // Registered before mnuFileSetup opens the dialog. The flag matters most for Cancel, whose
    // expected values would also hold if no dialog had appeared.
    test::whenModal<frmPageDlg>([&](frmPageDlg* dlg) {
        seen = true;
        dlg->box(frmPageDlg::Left)->setText(QStringLiteral("2"));
        dlg->findChild<QPushButton*>(button)->click();
    });
    mnuFileSetup(window);
    QVERIFY(seen);
    QCOMPARE(doc.pageMarginL(), left);
    QCOMPARE(doc.pageWidth(), 11906.0);
    // OK hands the editor's text to the page document of the current window.
    QCOMPARE(doc.text(), text);
}

void DocumentPrintingTest::previewShowsEditorText()
{
    DocumentWindow* window = NewDocumentWindow();
    window->cdm1->SetText(QStringLiteral("line\n").repeated(150));
    int pages = 0;
    // The page count is read while the preview is open, before the click on btnClose ends it.
    test::whenModal<frmPrntPreview>([&](frmPrntPreview* preview) {
        pages = preview->pageList()->count();
        preview->button("btnClose")->click();
    });
    mnuFilePP(window);
    // Also fails when the handler never ran, because pages would still be 0.
    QVERIFY(pages >= 2);
    QCOMPARE(pages, txTemp(window).pageCount());
}

void DocumentPrintingTest::pageCountField()
{
    DocumentWindow* window = NewDocumentWindow();
    window->cdm1->SetText(QStringLiteral("x\n").repeated(200));
    dajPP(window);
    // No document has -1 pages, so the first call sees a change and stores the count. The second
    // call finds the same count and reports that nothing changed.
    int last = -1;
    QVERIFY(UpdatePageCountField(window, &last));
    QCOMPARE(last, txTemp(window).pageCount());
    QVERIFY(!UpdatePageCountField(window, &last));
}

void DocumentPrintingTest::browserPreviewAsksFirst()
{
    DocumentWindow* window = NewDocumentWindow();
    test::ScriptedDialogs dialogs;
    // The new document has not been saved, so the preview asks first. Cancel must end the call
    // with false.
    dialogs.expectMessage(MsgAnswer::Cancel, QStringLiteral("save current document"));
    QVERIFY(!PreviewFileInBrowser(window));
    QCOMPARE(dialogs.requests().at(0).title, QStringLiteral("Preview in Browser"));
    QCOMPARE(dialogs.pending(), 0);
}

QTEST_MAIN(DocumentPrintingTest)
#include "tst_documentprinting.moc"
