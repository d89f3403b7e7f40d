/*
 * Prints editor text to PDF and reads the result back with pdftotext and pdftoppm, so the checks
 * are on the output itself: its text, page order, footers, colours and file mode. Some tests go
 * through the frmPrnCode dialog after printTo has aimed the printer at a file; the others use
 * printPage, which calls PrintContents on an editor directly. Both ways share the printer that
 * programPrinter() returns, so its settings outlive a test and init() has to put them back. Output
 * goes to a TestHome folder renewed before each test.
 */
#include "editor/editorcontrol.h"
#include "platform/text/printfile.h"
#include "platform/windows/dialogservice.h"
#include "platform/windows/workprogress.h"
#include "support/childprocess.h"
#include "support/pagetext.h"
#include "support/pdfpages.h"
#include "support/progresscancel.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"
#include "utilities/frmprncode.h"

#include <QCheckBox>
#include <QMainWindow>
#include <QPrinter>
#include <QProgressDialog>
#include <QRadioButton>
#include <QtTest>

#include <numeric>

#include <sys/stat.h>

using namespace vm;

namespace {
QString pdfText(const QString& pdf)
{
    // With -layout the words keep their printed places, and the final "-" sends the text to
    // standard output, where it is read from.
    return QString::fromUtf8(test::runChild(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).out);
}

// Numbered tokens t0000, t0001... of [from, to), each in a cell of markup and followed by `after`.
QString tokens(int from, int to, const QString& after)
{
    QString text;
    // The padding to four digits is what printedPages looks for, so numbers must stay below 10000:
    // t10000 would be read back as 1000.
    for (int i = from; i < to; ++i)
        text += QStringLiteral("<td>t%1</td>").arg(i, 4, 10, QLatin1Char('0')) + after;
    return text;
}

// The tokens each page of a PDF holds, in the order printed (line by line as laid out: columns
// that tabs make are not read apart), and the numbers of its footers.
struct PrintedPage {
    QList<int> tokens;
    // A list rather than one number, so that a page with no footer or with two is told apart from
    // a good one.
    QList<int> footers;
};

QList<PrintedPage> printedPages(const QString& pdf)
{
    // The t of "<td>" has no digits after it, so markup is not taken for a token. A token broken
    // across two printed lines would not match either, and would count as missing.
    static const QRegularExpression token(QStringLiteral("t(\\d{4})"));
    static const QRegularExpression footer(QStringLiteral("\\bPage (\\d+)\\b"));
    QList<PrintedPage> pages;
    for (const QString& text : test::pdfPages(pdf, {QStringLiteral("-layout")})) {
        PrintedPage page;
        for (auto m = token.globalMatch(text); m.hasNext();)
            page.tokens << m.next().captured(1).toInt();
        for (auto m = footer.globalMatch(text); m.hasNext();)
            page.footers << m.next().captured(1).toInt();
        pages << page;
    }
    return pages;
}

// The code of a page of markup, its lines numbered, printed with page numbers to `pdf`.
bool printPage(const QString& text, const QString& pdf, int flags, QString* error)
{
    EditorControl editor;
    editor.SetLanguage(QStringLiteral("html"));
    editor.SetOption(EditorOption::LineNumbering, 1);
    editor.SetText(text);
    // The editor is new for each call but the printer is shared. Its page range and order are left
    // as they stand, which lets pageOrderAndRange set them before it calls.
    QPrinter& printer = programPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return editor.PrintContents(flags, error);
}

// Page numbers must stay among these flags, because the tests that use them compare the footer of
// each page.
constexpr int kPagesFlags = EditorPrintRichFonts | EditorPrintColor | EditorPrintPageNumbers | EditorPrintBorderThin;
}

class PrintCodeTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void options_data();
    void options();
    void selectionPrintsOnlyIt();
    void failureKeepsDialogOpen();
    void cancelledPrintPrintsNothing();
    void printedCopyNoWiderThanThePage_data();
    void printedCopyNoWiderThanThePage();
    void everyTokenOnceInOrder_data();
    void everyTokenOnceInOrder();
    void pageOrderAndRange_data();
    void pageOrderAndRange();
    void colours_data();
    void colours();
    void progressOverTheOptions();

private:
    void printTo(const QString& path)
    {
        QPrinter& printer = programPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
    }
    std::unique_ptr<test::TestHome> m_home;
};

void PrintCodeTest::init()
{
    // The old home is destroyed before the new one is built. Assignment alone would build the new
    // one first.
    m_home.reset();
    m_home = std::make_unique<test::TestHome>();
    QPrinter& printer = programPrinter();
    // pageOrderAndRange changes these on the shared printer. Left alone, a later test could print
    // only pages 2 to 3, or print backwards.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
    printer.setPageOrder(QPrinter::FirstPageFirst);
}

void PrintCodeTest::options_data()
{
    QTest::addColumn<bool>("pageNumbers");
    QTest::addColumn<bool>("dateTime");
    QTest::newRow("neither") << false << false;
    QTest::newRow("footer numbers") << true << false;
    QTest::newRow("header date") << false << true;
    QTest::newRow("both") << true << true;
}

void PrintCodeTest::options()
{
    QFETCH(bool, pageNumbers);
    QFETCH(bool, dateTime);
    EditorControl editor;
    editor.SetText(QStringLiteral("<p>first line</p>\n<p>second line</p>\n"));
    const QString pdf = m_home->path() + QStringLiteral("/code.pdf");
    printTo(pdf);
    frmPrnCode dlg(&editor);
    // Both boxes are set in each row, so the result does not hang on how the dialog first fills
    // them.
    dlg.formatBox(2)->setChecked(pageNumbers);
    dlg.formatBox(3)->setChecked(dateTime);
    dlg.PrintActiveCode();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("second line")), qPrintable(text));
    // Compared with the option rather than just looked for: the footer must also be absent when
    // its box is off.
    QCOMPARE(text.contains(QStringLiteral("Page 1")), pageNumbers);
    const QString today = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    QCOMPARE(text.contains(today), dateTime);
}

void PrintCodeTest::selectionPrintsOnlyIt()
{
    EditorControl editor;
    editor.SetText(QStringLiteral("alpha beta gamma\ndelta epsilon zeta\n"));
    // From "beta" on line 0 to "delta" on line 1: only these characters are printed.
    editor.SetSel(EditorRange{0, 6, 1, 5});
    QCOMPARE(vm::test::selectionText(editor), QStringLiteral("beta gamma\ndelta"));
    const QString pdf = m_home->path() + QStringLiteral("/selection.pdf");
    printTo(pdf);
    frmPrnCode dlg(&editor);
    dlg.PrintActiveCode();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("beta gamma")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("delta")));
    QVERIFY2(!text.contains(QStringLiteral("alpha")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("epsilon")), qPrintable(text));
}

void PrintCodeTest::printedCopyNoWiderThanThePage_data()
{
    QTest::addColumn<int>("page");   // 0: an untitled page, no file
    QTest::addColumn<int>("expected");
    QTest::newRow("private page") << 0600 << 0600;
    QTest::newRow("group page") << 0640 << 0640;
    QTest::newRow("untitled page") << 0 << 0644;
}

// The code of a page printed to a file is a copy of the page: no wider than it.
void PrintCodeTest::printedCopyNoWiderThanThePage()
{
    QFETCH(int, page);
    QFETCH(int, expected);
    // A fixed mask makes the expected modes independent of the environment: an untitled page
    // prints to 0666 less 022, which is 0644.
    const mode_t mask = ::umask(022);
    const QString source = m_home->path() + QStringLiteral("/secret.php");
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("DBPASS=x");
    file.close();
    // chmod is not subject to the mask, so the source gets exactly 0600 or 0640. A page of 0 skips
    // this, and the dialog is then given an empty source name.
    if (page)
        QCOMPARE(::chmod(QFile::encodeName(source).constData(), mode_t(page)), 0);
    EditorControl editor;
    editor.SetText(QStringLiteral("DBPASS=x"));
    const QString pdf = m_home->path() + QStringLiteral("/code.pdf");
    printTo(pdf);
    frmPrnCode dlg(&editor);
    dlg.setSourceFile(page ? source : QString());
    dlg.PrintActiveCode();
    ::umask(mask);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(pdf).constData(), &st), 0);
    // st_mode also holds the file type, so only the nine permission bits are compared.
    QCOMPARE(int(st.st_mode & 0777), expected);
}

void PrintCodeTest::failureKeepsDialogOpen()
{
    EditorControl editor;
    editor.SetText(QStringLiteral("x"));
    // The folder "missing" is not created, so the printer has nowhere to write the file.
    printTo(m_home->path() + QStringLiteral("/missing/code.pdf"));
    test::ScriptedDialogs dialogs;
    // The answer must be scripted before the print starts, since the message comes up during
    // PrintActiveCode. That pending() is 0 afterwards shows that it did.
    dialogs.expectMessage(MsgAnswer::OK, QStringLiteral("does not exist"));
    frmPrnCode dlg(&editor);
    dlg.PrintActiveCode();
    QCOMPARE(dialogs.pending(), 0);
    // The dialog is not shown here, so its result stands for it: a QDialog starts out as Rejected,
    // and a successful print makes it Accepted.
    QVERIFY(dlg.result() != int(QDialog::Accepted));
}

void PrintCodeTest::cancelledPrintPrintsNothing()
{
    EditorControl editor;
    editor.SetText(QStringLiteral("<p>a line</p>\n").repeated(500));
    const QString pdf = m_home->path() + QStringLiteral("/code.pdf");
    printTo(pdf);
    test::ScriptedDialogs dialogs;
    dialogs.expectMessage(MsgAnswer::OK, printCancelledText());
    // This and the canceller must exist before PrintActiveCode, which does not return until the
    // print has ended.
    const WorkProgress::ShownAtOnceForTests atOnce;
    const test::ProgressCanceller cancel(QStringLiteral("Printing"));
    frmPrnCode dlg(&editor);
    dlg.PrintActiveCode();
    QVERIFY(cancel.cancelled());
    QCOMPARE(dialogs.pending(), 0);
    // Rejected is also the value a new dialog starts with, so the proof of the cancel lies in
    // cancelled(), the scripted message and the absent file.
    QCOMPARE(dlg.result(), int(QDialog::Rejected));
    QVERIFY(!QFile::exists(pdf));
}

void PrintCodeTest::everyTokenOnceInOrder_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QString lines;
    for (int i = 0; i < 3000; ++i)
        lines += tokens(i, i + 1, QStringLiteral("\n"));
    // A token is 14 characters and the space makes 15, so 2000 of them give one line of 30000
    // characters. Wraps and page breaks must then fall inside the line.
    QTest::newRow("one line of 30 KB") << tokens(0, 2000, QStringLiteral(" ")) << 2000;
    QTest::newRow("a long line after short ones")
        << tokens(0, 1, QStringLiteral("\n")) + tokens(1, 2, QStringLiteral("\n")) + tokens(2, 2000, QStringLiteral(" "))
               + QStringLiteral("\n") + tokens(2000, 2001, QStringLiteral("\n"))
        << 2001;
    // The bytes are four CJK characters in UTF-8, between a tab and a space. These mix widths
    // within the line, so breaks cannot be worked out from a single character width.
    QTest::newRow("CJK and tabs in the long line") << tokens(0, 1500, QString::fromUtf8("\t\xe6\xbc\xa2\xe5\xad\x97\xe3\x81\x8b\xe3\x81\xaa "))
                                                   << 1500;
    QTest::newRow("a page of numbered lines") << lines << 3000;
    // No tokens are expected, yet the test still asks for at least one page, with the footer "Page
    // 1".
    QTest::newRow("an empty page") << QString() << 0;
}

// Every character of the page is printed once, in order, however long its lines, and every page
// has its footer, numbered on from the one before.
void PrintCodeTest::everyTokenOnceInOrder()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    const QString pdf = m_home->path() + QStringLiteral("/code.pdf");
    QString error;
    QVERIFY2(printPage(text, pdf, kPagesFlags, &error), qPrintable(error));
    const QList<PrintedPage> pages = printedPages(pdf);
    QVERIFY(!pages.isEmpty());
    QList<int> printed;
    for (int n = 0; n < pages.size(); ++n) {
        printed << pages[n].tokens;
        // The braces make a list holding the one number n + 1; parentheses would make a list of n
        // + 1 elements.
        QCOMPARE(pages[n].footers, QList<int>{n + 1});
    }
    // Here the parentheses are meant: count elements, which iota then fills with 0 to count - 1.
    // Comparing whole lists catches a token that is lost, repeated or out of place.
    QList<int> expected(count);
    std::iota(expected.begin(), expected.end(), 0);
    QCOMPARE(printed, expected);
}

void PrintCodeTest::pageOrderAndRange_data()
{
    QTest::addColumn<bool>("lastFirst");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("last page first") << true << 0 << 0;
    QTest::newRow("pages 2 to 3") << false << 2 << 3;
    QTest::newRow("pages 2 to 3, last first") << true << 2 << 3;
}

// The pages asked for, in the order asked, each as the whole print has it.
void PrintCodeTest::pageOrderAndRange()
{
    QFETCH(bool, lastFirst);
    QFETCH(int, from);
    QFETCH(int, to);
    const QString text = tokens(0, 1000, QStringLiteral(" "));
    const QString whole = m_home->path() + QStringLiteral("/whole.pdf");
    QString error;
    // The whole print must come first, while the printer still has the settings from init(); it is
    // the reference for the partial one.
    QVERIFY2(printPage(text, whole, kPagesFlags, &error), qPrintable(error));
    const QList<PrintedPage> all = printedPages(whole);
    // The rows ask for pages up to 3, so the text has to fill at least three.
    QVERIFY(all.size() >= 3);
    QPrinter& printer = programPrinter();
    // A from of 0 stands for all pages and leaves the printer's range alone.
    if (from > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(from, to);
    }
    printer.setPageOrder(lastFirst ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
    const QString part = m_home->path() + QStringLiteral("/part.pdf");
    QVERIFY2(printPage(text, part, kPagesFlags, &error), qPrintable(error));
    // The footers expected, in print order. Pages 2 to 3 give 3 - 2 + 1 = 2 entries, {2, 3}, or
    // {3, 2} when the last page goes first.
    QList<int> numbers(from > 0 ? to - from + 1 : all.size());
    std::iota(numbers.begin(), numbers.end(), from > 0 ? from : 1);
    if (lastFirst)
        std::reverse(numbers.begin(), numbers.end());
    const QList<PrintedPage> printed = printedPages(part);
    QCOMPARE(printed.size(), numbers.size());
    for (int n = 0; n < printed.size(); ++n) {
        QCOMPARE(printed[n].footers, QList<int>{numbers[n]});
        // Footers count from 1 and the list from 0, so page 2 is all[1]. A partial print keeps the
        // page numbers and the page breaks of the whole one.
        QCOMPARE(printed[n].tokens, all[numbers[n] - 1].tokens);
    }
}

void PrintCodeTest::colours_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("coloured");
    QTest::newRow("in colour") << int(EditorPrintColor) << true;
    QTest::newRow("black on white") << 0 << false;
}

// Markup prints in its colours when asked, else black on white.
void PrintCodeTest::colours()
{
    QFETCH(int, flags);
    QFETCH(bool, coloured);
    const QString pdf = m_home->path() + QStringLiteral("/code.pdf");
    QString error;
    QVERIFY2(printPage(QStringLiteral("<p class=\"x\">text</p>\n").repeated(20), pdf, flags, &error), qPrintable(error));
    const QString image = m_home->path() + QStringLiteral("/page");
    // With -singlefile, pdftoppm writes one page and adds only ".png" to the name given, with no
    // page number. That is the name loaded below.
    QVERIFY(test::runChild(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-singlefile"),
                                                         QStringLiteral("-png"), pdf, image})
                .succeeded());
    const QImage page(image + QStringLiteral(".png"));
    QVERIFY(!page.isNull());
    int colouredPixels = 0;
    int inked = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // value() is the largest of the three channels, so white at 255 is not counted while
            // black and darker greys are.
            inked += c.value() < 200;
            // Greys, such as the smoothed edges of black letters, have equal channels and a spread
            // of 0. Pure blue has a spread of 255. The limit of 60 leaves room for small
            // differences.
            colouredPixels += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 60;
        }
    // Without this, a blank page would pass as black on white.
    QVERIFY(inked > 0);
    QCOMPARE(colouredPixels > 0, coloured);
}

// The progress of a print started from the options goes over them, where it can be seen and
// cancelled.
void PrintCodeTest::progressOverTheOptions()
{
    QMainWindow main;
    auto* editor = new EditorControl;
    main.setCentralWidget(editor);
    editor->SetText(QStringLiteral("<p>a line</p>\n").repeated(50));
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    printTo(m_home->path() + QStringLiteral("/code.pdf"));
    // Declared after main, its parent, so it is destroyed first and main does not try to delete an
    // object on the stack.
    frmPrnCode dlg(editor, &main);
    // open() returns at once, unlike exec(), so the test can go on to start the print itself.
    dlg.open();
    const WorkProgress::ShownAtOnceForTests atOnce;
    QWidget* owner = nullptr;
    test::ProgressWatch watch;
    // Looks through the top-level windows for a visible progress dialog and notes its parent. This
    // has to happen during the print, as the dialog may be gone once PrintActiveCode returns.
    const auto note = [&owner] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(top); progress && progress->isVisible())
                owner = progress->parentWidget();
    };
    QTimer turn;
    QObject::connect(&turn, &QTimer::timeout, note);
    // With an interval of 0 the timer fires whenever events are processed, so note gets its turn
    // while the print keeps its progress window alive.
    turn.start(0);
    dlg.PrintActiveCode();
    QVERIFY(watch.shown());
    QCOMPARE(owner, &dlg);
}

// The editor and the dialogs are widgets and need a QApplication, which this macro creates before
// the tests run.
QTEST_MAIN(PrintCodeTest)
#include "tst_printcode.moc"
