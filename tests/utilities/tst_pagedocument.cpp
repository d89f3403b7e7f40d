/*
 * Checks how documents are split into pages, printed to PDF and loaded from text, HTML, RTF, Word
 * and page record files. Most print tests go through the program's shared printer into a PDF in
 * the test home and read its text back page by page, so they compare what reached the paper with
 * what pageCount() promised. The loading tests use fixtures, files written on the spot and small
 * shell scripts placed first in PATH instead of the real converter. A failed load must give a
 * reason and, where checked, leave the earlier text in place. Printer settings, PATH and test
 * switches are shared by the process, so tests set them anew or put them back.
 */
#include "platform/files/savefile.h"
#include "platform/text/pagedocument.h"
#include "platform/text/pagechunks.h"
#include "platform/text/printfile.h"
#include "settings/registrylayout.h"
#include "settings/regsettings.h"
#include "support/childprocess.h"
#include "support/fatmount.h"
#include "support/ownprocess.h"
#include "support/pdfpages.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"
#include "utilities/frmprntpreview.h"
#include "utilities/pageprinting.h"
#include "utilities/pagesettings.h"

#include <QComboBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QtTest>

#include <optional>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vm;

namespace {
// Gives an empty text when the fixture cannot be opened. Tests built on it ask for a minimum
// number of pages, which an empty document of one page does not reach, so a missing file shows up
// there.
QString readFixture(const QString& name)
{
    QFile f(test::fixture(QStringLiteral("utilities/") + name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Gives one text per PDF page, so the size of the list is the number of printed pages. The layout
// option keeps the lines apart, which numberLines() needs to find a page number standing alone.
QStringList pdfPages(const QString& pdf)
{
    return test::pdfPages(pdf, {QStringLiteral("-layout")});
}

// Lines of a page's text that hold nothing but a number.
QStringList numberLines(const QString& text)
{
    QStringList found;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        bool ok = false;
        t.toInt(&ok);
        if (ok)
            found << t;
    }
    return found;
}

// Each page drawn at a tenth of its size, one image a page.
QList<QImage> drawnPages(const PageDocument& doc)
{
    // Page sizes are in twips, so a sheet 12240 wide becomes an image 1224 pixels wide. That is
    // fine enough to show a line that moved and small enough to compare many pages.
    QList<QImage> pages;
    const double scale = 0.1;
    for (int n = 1; n <= doc.pageCount(); ++n) {
        QImage page(int(doc.pageWidth() * scale), int(doc.pageHeight() * scale), QImage::Format_RGB32);
        // A new QImage holds undefined pixels; without the fill, two equal pages could differ in
        // their background.
        page.fill(Qt::white);
        QPainter painter(&page);
        doc.drawPage(&painter, n, scale);
        // Painting ends before the image is put in the list, so the list receives a finished
        // picture with no painter still active on it.
        painter.end();
        pages << page;
    }
    return pages;
}

// Builds the real print dialog on the printer it is given and cancels it, noting its page limit.
class BuildingPrintDialog : public test::ScriptedDialogs {
public:
    // Stays 0 until print() has run, so a test that never reached the dialog does not pass by
    // chance.
    int maxPage = 0;
    bool print(QWidget* parent, QPrinter& printer) override
    {
        QPrintDialog dialog(&printer, parent);
        maxPage = dialog.maxPage();
        // False is the user's cancel: the caller gets a dialog that was really built on its
        // printer, yet nothing is printed.
        return false;
    }
};

// Answers the print dialog with pages 2-3, two copies, not collated, last page first.
class UncollatedReversePrint : public test::ScriptedDialogs {
public:
    bool print(QWidget*, QPrinter& printer) override
    {
        // These are set on the caller's printer, as a real dialog would do, so the caller has to
        // read them and afterwards undo them. For pages 2 to 3 they ask for the sheets 3, 3, 2, 2.
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        printer.setCopyCount(2);
        printer.setCollateCopies(false);
        printer.setPageOrder(QPrinter::LastPageFirst);
        return true;
    }
};
}

// Each test or data row gets its own home, and with it its own output path. What lasts between
// tests is the shared printer, which is why tests set its format and file name before printing.
class PageDocumentTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void pageCountMatchesPdf();
    void piecesLayOutAsOneDocument_data();
    void piecesLayOutAsOneDocument();
    void longLineAfterAShortOneLaidOutAPieceAtATime();
    void everyLinePastOneLayoutsReach();
    void everyLineOnceInPieces();
    void stoppedLayoutAndPrint();
    void rangeTimesCopies();
    void pageNumbers_data();
    void pageNumbers();
    void awkwardText_data();
    void awkwardText();
    void marginsLeaveTextArea();
    void missingFolderFails();
    void pagesThatCannotBePutInPlaceFail_data();
    void pagesThatCannotBePutInPlaceFail();
    void printNeverFollowsAnotherUsersLink();
    void dialogCancelWritesNothing();
    void dialogOffersOnlyTheDocumentsPages();
    void dialogChoicesAreTheJobsOnly();
    void load_data();
    void load();
    void loadFailures_data();
    void loadFailures();
    void missingConverterIsNamed();
    void converterFailures_data();
    void converterFailures();
    void converterReadsWhatWasChecked();
    void converterGetsAPrivateCopy();
    void picturesReadAsChecked_data();
    void picturesReadAsChecked();
    void styleSheetReadAsChecked_data();
    void styleSheetReadAsChecked();
    void passwordProtectedDoc();
    void pageRecord();
    void impossiblePageRecords_data();
    void impossiblePageRecords();

private:
    std::unique_ptr<test::TestHome> m_home;
    // Worked out at each call, because init() replaces the home and with it the folder.
    QString pdfPath() const { return m_home->path() + QStringLiteral("/out.pdf"); }
    // Prints the given pages, in that order, to pdfPath(). The caller's error text is overwritten
    // on success as well, so it does not carry a message over from an earlier print.
    bool printToPdf(const PageDocument& doc, const QList<int>& pages, QString* error = nullptr)
    {
        QPrinter& printer = programPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath());
        QString e;
        const bool ok = printPages(doc, printer, pages, &e);
        if (error)
            *error = e;
        return ok;
    }
};

// Runs before each test and each data row, so no PDF or stored setting of one row is found by the
// next.
void PageDocumentTest::init()
{
    m_home.reset(); // the old home restores the environment it found
    m_home = std::make_unique<test::TestHome>();
}

// The page count has to be the number of sheets that really come out. The font is fixed by name,
// so the layout does not hang on the desktop's default font.
void PageDocumentTest::pageCountMatchesPdf()
{
    PageDocument doc;
    doc.setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    doc.setText(readFixture(QStringLiteral("numbered-lines.txt")));
    const int count = doc.pageCount();
    QVERIFY2(count >= 2, qPrintable(QString::number(count)));
    QString error;
    QVERIFY2(printToPdf(doc, printSequence(1, count, 1), &error), qPrintable(error));
    const QStringList printed = pdfPages(pdfPath());
    QCOMPARE(printed.size(), count);
    // Every line lands on exactly one page, in order.
    const QString all = printed.join(QString());
    // A count of exactly 1 catches both faults a page break can cause: a line lost between two
    // pages and a line printed on both.
    QCOMPARE(all.count(QStringLiteral("line 001")), 1);
    QCOMPARE(all.count(QStringLiteral("line 150")), 1);
    QVERIFY(all.indexOf(QStringLiteral("line 149")) < all.indexOf(QStringLiteral("line 150")));
}

// Texts that put the cuts between pieces in awkward places: inside wrapped lines, in one endless
// paragraph, in a word without a break, in right-to-left text and beside every kind of line end.
void PageDocumentTest::piecesLayOutAsOneDocument_data()
{
    QTest::addColumn<QString>("text");
    QString lines;
    for (int i = 0; i < 300; ++i)
        lines += QStringLiteral("line %1%2\n").arg(i).arg(QStringLiteral(" of words").repeated(i * 7 % 23));
    QString words;
    for (int i = 0; words.size() < 12000; ++i)
        words += QStringLiteral("word%1 ").arg(i);
    QString rightToLeft;
    for (int i = 0; rightToLeft.size() < 16000; ++i)
        rightToLeft += QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d %1 \xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7 (end) ").arg(i);
    QString mixed;
    // The line ends are CR LF, CR, LF and the Unicode paragraph separator. The mixed lines also
    // hold a character that takes two QChar units, which a cut must not split.
    const char* ends[] = {"\r\n", "\r", "\n", "\xe2\x80\xa9"};
    for (int i = 0; i < 400; ++i)
        mixed += QString::fromUtf8("\tcaf\xc3\xa9 %1\t\xe6\xbc\xa2\xe5\xad\x97 \xf0\x9f\x98\x80 ").arg(i).repeated(i % 5 + 1)
            + QString::fromUtf8(ends[i % 4]);
    QTest::newRow("lines, some wrapped") << lines;
    QTest::newRow("one paragraph of words") << words;
    QTest::newRow("a short line, then one paragraph") << QStringLiteral("<log>\n") + words;
    QTest::newRow("one word, broken anywhere") << QStringLiteral("x0123456789").repeated(800);
    QTest::newRow("right-to-left paragraph") << rightToLeft;
    QTest::newRow("every line end, tabs, wide") << mixed;
}

// A text cut into pieces of a page or two is laid out on the pages one layout of it gives: the
// same breaks, the same lines where they were, also where a piece starts inside a paragraph.
void PageDocumentTest::piecesLayOutAsOneDocument()
{
    QFETCH(QString, text);
    // Builds both documents the same way, so the size of the pieces is the one difference between
    // them. Page numbers are switched on so that they are compared as well.
    const auto laidOut = [&text] {
        auto doc = std::make_unique<PageDocument>();
        doc->setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        doc->setTabWidth(6);
        doc->setText(text);
        doc->setPageNumberSwitch([] { return true; });
        return doc;
    };
    const auto whole = laidOut();
    QVERIFY(whole->pageCount() >= 3);
    // The reference pages must be laid out and drawn before the object on the next line exists, or
    // they too would be made with small pieces.
    const QList<QImage> expected = drawnPages(*whole);
    // Makes the pieces small for as long as this object lives. It has to stay in scope until the
    // second document has been drawn.
    const PageChunks::LinesForTests small(90);
    const auto pieces = laidOut();
    // Compared before the images, since the loop below reads expected[n] for each page of the
    // second document and needs both lists to be equally long.
    QCOMPARE(pieces->pageCount(), whole->pageCount());
    const QList<QImage> drawn = drawnPages(*pieces);
    for (int n = 0; n < drawn.size(); ++n)
        QVERIFY2(drawn[n] == expected[n], qPrintable(QStringLiteral("page %1").arg(n + 1)));
}

// A page that is one long line after a short one (a root tag on a line of its own): the pieces
// are cut inside the long line, not grown until one holds it whole, which lays the whole out
// again and again when its positions run over.
void PageDocumentTest::longLineAfterAShortOneLaidOutAPieceAtATime()
{
    QString text = QStringLiteral("<log>\n");
    for (int i = 0; text.size() < 100000; ++i)
        text += QStringLiteral("word%1 ").arg(i);
    qsizetype largest = 0;
    int layouts = 0;
    // Takes the place of the document's own layout step so that the test can see every piece
    // handed over. The direction is ignored because the text runs left to right.
    const PageChunks::LayOut layOut = [&](const QString& piece, Qt::LayoutDirection) {
        largest = std::max(largest, piece.size());
        ++layouts;
        auto document = std::make_unique<QTextDocument>();
        document->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        document->setPageSize(QSizeF(600, 800));
        document->setPlainText(piece);
        // QTextDocument puts its layout off until something asks for it; asking for the page count
        // forces it here, before the document is handed over.
        document->pageCount(); // laid out
        return document;
    };
    PageChunks pieces;
    QVERIFY(pieces.paginate(text, {90, 80, 4}, layOut));
    QVERIFY(pieces.pageCount() > 10);
    // With 100,000 characters, no piece may reach about 25,000. If pieces grew until the long line
    // fitted, the largest would be nearly the whole text.
    QVERIFY2(largest < text.size() / 4, qPrintable(QStringLiteral("%1 of %2 laid out at once").arg(largest).arg(text.size())));
}

// One layout of a text counts its positions in 26.6 fixed point, in twips here: past some 33.5
// million (about 2,000 letter pages), the text came out on one blank page or in part. Tall paper
// and a large font reach that in a few hundred pages.
void PageDocumentTest::everyLinePastOneLayoutsReach()
{
    // Positions of 31 bits with 6 of them for fractions end at 2^31 / 64 = 33,554,432. A 400 point
    // line takes at least 8,000 twips, so 4,000 lines come to 32 million before line spacing,
    // which carries them past the limit.
    PageDocument doc;
    doc.setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 400));
    doc.setPageWidth(30000);
    doc.setPageHeight(200000);
    QStringList lines;
    // Four digits with leading zeros give every line the same length and make each one unique, so
    // a missing, doubled or misplaced line shows in the comparison.
    for (int i = 1; i <= 4000; ++i)
        lines << QStringLiteral("L%1").arg(i, 4, 10, QLatin1Char('0'));
    doc.setText(lines.join(QLatin1Char('\n')));
    const int count = doc.pageCount();
    QString error;
    QVERIFY2(printToPdf(doc, printSequence(1, count, 1), &error), qPrintable(error));
    const QStringList printed = pdfPages(pdfPath());
    QCOMPARE(printed.size(), count);
    QStringList found;
    // Spaces are taken out because text read back from a PDF in so large a font may come with gaps
    // between the characters. Entries that end up empty are dropped afterwards.
    for (const QString& page : printed)
        found << page.split(QLatin1Char('\n'), Qt::SkipEmptyParts).replaceInStrings(QStringLiteral(" "), QString());
    found.removeAll(QString());
    QCOMPARE(found, lines);
    // The preview must offer the same pages as the print for a document of this length.
    frmPrntPreview preview(doc);
    QCOMPARE(preview.pageList()->count(), count);
}

// A text printed a piece at a time: each of its lines on paper once, in order, none again where
// one piece ends and the next begins.
void PageDocumentTest::everyLineOnceInPieces()
{
    // Here the whole way to paper runs in small pieces, unlike the comparison of drawn images
    // above. The pattern picks out each printed line in page order, and the full list has to
    // match.
    QStringList lines;
    for (int i = 1; i <= 600; ++i)
        lines << QStringLiteral("line %1").arg(i, 4, 10, QLatin1Char('0'));
    PageDocument doc;
    doc.setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    doc.setText(lines.join(QLatin1Char('\n')));
    // Created before the first call of pageCount(), so that the layout this call starts is already
    // cut into small pieces.
    const PageChunks::LinesForTests small(90);
    const int count = doc.pageCount();
    QVERIFY(count >= 6);
    QString error;
    QVERIFY2(printToPdf(doc, printSequence(1, count, 1), &error), qPrintable(error));
    static const QRegularExpression line(QStringLiteral("line \\d{4}"));
    QStringList printed;
    for (auto m = line.globalMatch(pdfPages(pdfPath()).join(QString())); m.hasNext();)
        printed << m.next().captured();
    QCOMPARE(printed, lines);
}

// Stopped, the layout leaves the pages to do, and a print leaves no file behind.
void PageDocumentTest::stoppedLayoutAndPrint()
{
    PageDocument doc;
    doc.setText(readFixture(QStringLiteral("numbered-lines.txt")).repeated(4));
    const PageChunks::LinesForTests small(90);
    int steps = 0;
    // The step function answers true once and false at its second call, so the layout must stop
    // there and report failure; a third call would make steps 3.
    QVERIFY(!doc.paginate([&steps](qint64, qint64) { return ++steps < 2; }));
    QCOMPARE(steps, 2);
    // Asking for the count after the stop lays the text out completely, which shows that the
    // broken-off attempt left no half-finished pages behind as the result.
    const int count = doc.pageCount();
    QVERIFY(count >= 4);
    QPrinter& printer = programPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath());
    QString error;
    // The print is stopped through its own progress function when two pages are reported done. The
    // error must be the cancel text, so that a caller can tell a stop from a fault, and the partly
    // made PDF must not appear under its name.
    QVERIFY(!printPages(doc, printer, printSequence(1, count, 1), &error, QString(),
                        [](qint64 done, qint64) { return done < 2; }));
    QCOMPARE(error, printCancelledText());
    QVERIFY(!QFile::exists(pdfPath()));
}

// Copies are laid out as whole sets: pages 2 to 3 twice give 2, 3, 2, 3. The number on each sheet
// is that of the page in the document, not its place in the print job.
void PageDocumentTest::rangeTimesCopies()
{
    PageDocument doc;
    doc.setText(readFixture(QStringLiteral("numbered-lines.txt")));
    doc.setPageNumberSwitch([] { return true; });
    QVERIFY(doc.pageCount() >= 3);
    QCOMPARE(printSequence(2, 3, 2), (QList<int>{2, 3, 2, 3}));
    QVERIFY(printToPdf(doc, printSequence(2, 3, 2)));
    const QStringList printed = pdfPages(pdfPath());
    QCOMPARE(printed.size(), 4);
    const QList<int> expected{2, 3, 2, 3};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(numberLines(printed[i]), QStringList{QString::number(expected[i])});
}

// Any text that is not a number counts as on, so a damaged setting still prints page numbers.
void PageDocumentTest::pageNumbers_data()
{
    QTest::addColumn<QString>("pnum");
    QTest::addColumn<bool>("shown");
    QTest::newRow("on") << "1" << true;
    QTest::newRow("off") << "0" << false;
    QTest::newRow("not a number counts as on") << "abc" << true;
}

void PageDocumentTest::pageNumbers()
{
    QFETCH(QString, pnum);
    QFETCH(bool, shown);
    // Stored before the document is drawn, because pageNumbersStored is handed over as a function
    // that is asked for the setting rather than as a fixed value.
    QVERIFY(SaveRegSetting(reg::App, reg::SectionPageSetup, reg::PageNumbering, pnum));
    PageDocument doc;
    doc.setText(readFixture(QStringLiteral("numbered-lines.txt")));
    doc.setPageNumberSwitch(pageNumbersStored);
    const int count = doc.pageCount();
    // Two previews first: drawing must never add to the pages.
    QImage preview(200, 300, QImage::Format_RGB32);
    // Drawing twice beforehand would reveal numbers that are counted up while painting: the PDF
    // must still start at 1 and end at the page count.
    for (int round = 0; round < 2; ++round) {
        QPainter p(&preview);
        for (int n = 1; n <= count; ++n)
            doc.drawPage(&p, n, 200.0 / doc.pageWidth());
    }
    QVERIFY(printToPdf(doc, printSequence(1, count, 1)));
    const QStringList printed = pdfPages(pdfPath());
    QCOMPARE(printed.size(), count);
    for (int n = 1; n <= count; ++n)
        QCOMPARE(numberLines(printed[n - 1]), shown ? QStringList{QString::number(n)} : QStringList{});
}

// An empty token means that only layout and printing are checked. The others are counted over all
// pages, so one character lost at the right edge turns 5000 into 4999.
void PageDocumentTest::awkwardText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("token"); // counted over all pages: wrapping loses nothing
    QTest::addColumn<int>("count");
    QTest::newRow("empty") << QString() << QString() << 0;
    QTest::newRow("tabs") << "a\tb\t\tc" << "c" << 1;
    QTest::newRow("one long word") << QString(5000, QLatin1Char('x')) << "x" << 5000;
    QTest::newRow("long line of words") << QString("word ").repeated(3000) << "word" << 3000;
    QTest::newRow("cjk") << QString::fromUtf8("\xe6\xbc\xa2\xe5\xad\x97\xe3\x81\x8b\xe3\x81\xaa").repeated(400)
                         << QString() << 0; // no CJK font is required: it must only lay out and print
}

void PageDocumentTest::awkwardText()
{
    QFETCH(QString, text);
    QFETCH(QString, token);
    QFETCH(int, count);
    PageDocument doc;
    doc.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    doc.setText(text);
    const int pages = doc.pageCount();
    QVERIFY(pages >= 1);
    // An empty text is still a document of one page; a count of 0 would leave the print and the
    // preview without anything to show.
    if (text.isEmpty())
        QCOMPARE(pages, 1);
    QVERIFY(printToPdf(doc, printSequence(1, pages, 1)));
    const QStringList printed = pdfPages(pdfPath());
    QCOMPARE(printed.size(), pages);
    // Wrapped lines stay inside the page: nothing is cut at the right edge.
    const QString all = printed.join(QString());
    if (!token.isEmpty())
        QCOMPARE(int(all.count(token)), count);
    // A tiny preview scale draws without trouble.
    QImage tiny(5, 5, QImage::Format_RGB32);
    QPainter p(&tiny);
    doc.drawPage(&p, 1, 0.0005);
}

// Each margin is as wide or as high as a whole A4 sheet, so taken literally no room would be left.
// The document must keep some area for text, or the layout could not place a line.
void PageDocumentTest::marginsLeaveTextArea()
{
    PageDocument doc;
    doc.setText(QStringLiteral("visible text"));
    doc.setPageMarginL(11906);
    doc.setPageMarginR(11906);
    doc.setPageMarginT(16837);
    doc.setPageMarginB(16837);
    QCOMPARE(doc.pageCount(), 1);
    QVERIFY(printToPdf(doc, {1}));
    QVERIFY(pdfPages(pdfPath()).value(0).contains(QStringLiteral("visible")));
}

// A path whose folder does not exist must fail with a text that names it, both when printing
// directly and when the user goes through the dialog.
void PageDocumentTest::missingFolderFails()
{
    PageDocument doc;
    doc.setText(QStringLiteral("x"));
    QPrinter& printer = programPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_home->path() + QStringLiteral("/missing/out.pdf"));
    QString error;
    QVERIFY(!printPages(doc, printer, {1}, &error));
    QVERIFY2(error.contains(QStringLiteral("missing")), qPrintable(error));

    // Through the dialog the reason reaches the user.
    test::ScriptedDialogs dialogs;
    // The accepted dialog leads to the error message, so both answers are queued in that order
    // before the print starts.
    dialogs.expectPrint(true);
    dialogs.expectMessage(MsgAnswer::OK, QStringLiteral("does not exist"));
    QCOMPARE(printWithDialog(doc, nullptr), PrintOutcome::Failed);
    QCOMPARE(dialogs.pending(), 0);
}

void PageDocumentTest::pagesThatCannotBePutInPlaceFail_data()
{
    QTest::addColumn<bool>("fullDisk");   // else a folder that takes no new file
    QTest::newRow("a full disk") << true;
    QTest::newRow("a folder that takes no new file") << false;
}

// The folder passes every look before the print, then refuses the printed pages as they go into
// place: the print fails with the reason, told to the user, and no file is left at the name.
void PageDocumentTest::pagesThatCannotBePutInPlaceFail()
{
    QFETCH(bool, fullDisk);
    // Holds a small disk of its own for the first row and stays empty for the second. Declared
    // early, it is destroyed after the objects below that use its folder.
    std::optional<test::FatMount> fat;
    // emplace() runs only in the full-disk row. A reason in why() means that there is no such disk
    // here: if it stalled the test fails, otherwise it is skipped.
    if (fullDisk && !fat.emplace().why().isEmpty()) {
        QVERIFY2(!fat->stalled(), qPrintable(fat->why()));
        QSKIP(qPrintable(fat->why()));
    }
    const QString folder = fat ? fat->folder() : m_home->path();
    // The refusal in the second row is expected to read as a denied permission; the first row
    // replaces this with the text its own disk gives.
    QString reason = QString::fromLocal8Bit(std::strerror(EACCES));
    if (fat) {
        // Full but for a little: the printed file is made there, its pages do not fit. The
        // reason is the one the disk gives when it is full.
        const QByteArray filler = QFile::encodeName(folder + QStringLiteral("/filler"));
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        const QByteArray block(4096, 'f');
        off_t size = 0;
        // Writes blocks until the disk takes no more and adds up what was really written, since
        // the last write may be shorter than a block.
        for (ssize_t n; (n = ::write(fd, block.constData(), size_t(block.size()))) > 0;)
            size += n;
        // Read directly after the failed write, because a later call may change errno.
        reason = QString::fromLocal8Bit(std::strerror(errno));
        // Gives back 4096 bytes, room enough to create the printed file but not to hold its pages.
        // The failure then comes while the pages go into place and not when the file is made.
        QCOMPARE(::ftruncate(fd, size - block.size()), 0);
        QCOMPARE(::close(fd), 0);
    }
    // Turns the refusal off again in its destructor, since a failing QVERIFY leaves the function
    // early and the switch would otherwise stay on for later tests.
    struct Refusing {
        explicit Refusing(bool on) { savefile::refuseTemporaryBesideForTests(on); }
        ~Refusing() { savefile::refuseTemporaryBesideForTests(false); }
    } refusing(!fat);
    PageDocument doc;
    doc.setText(QStringLiteral("printed text"));
    QPrinter& printer = programPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = folder + QStringLiteral("/out.pdf");
    printer.setOutputFileName(pdf);
    QString error;
    QVERIFY(!printPages(doc, printer, {1}, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QVERIFY(!QFile::exists(pdf));

    // The same print once more through the dialog: the user must be shown the same reason, and
    // again no file may be left at the name.
    test::ScriptedDialogs dialogs;
    dialogs.expectPrint(true);
    dialogs.expectMessage(MsgAnswer::OK, reason);
    QCOMPARE(printWithDialog(doc, nullptr), PrintOutcome::Failed);
    QCOMPARE(dialogs.pending(), 0);
    QVERIFY(!QFile::exists(pdf));
}

// Another user who may write the folder plants a link at the name the print goes to.
void PageDocumentTest::printNeverFollowsAnotherUsersLink()
{
    if (::geteuid() != 0)
        QSKIP("a link of another user needs root (lchown)");
    QTemporaryDir shared;
    // Anyone may write here, and the sticky bit lets users remove only their own entries, as in
    // /tmp.
    QCOMPARE(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
    const QString victim = m_home->path() + QStringLiteral("/p1.txt");
    QFile file(victim);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("PRIVATE") == 7);
    file.close();
    const QString pdf = shared.filePath(QStringLiteral("out.pdf"));
    QVERIFY(QFile::link(victim, pdf));
    // lchown changes the owner of the link itself; chown would follow it to the target. 65534 is
    // the user that the expected message calls nobody.
    QCOMPARE(::lchown(QFile::encodeName(pdf).constData(), 65534, 65534), 0);
    PageDocument doc;
    doc.setText(QStringLiteral("x"));
    QPrinter& printer = programPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QString error;
    QVERIFY(!printPages(doc, printer, {1}, &error));
    QVERIFY2(error.contains(pdf + QStringLiteral(" is a link of another user (nobody)")), qPrintable(error));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("PRIVATE"));
}

// Cancel is an outcome of its own: no file and no message. The same document then prints when the
// dialog is accepted, so the missing file was due to the cancel and not to the setup.
void PageDocumentTest::dialogCancelWritesNothing()
{
    PageDocument doc;
    doc.setText(QStringLiteral("x"));
    QPrinter& printer = programPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath());
    test::ScriptedDialogs dialogs;
    dialogs.expectPrint(false);
    QCOMPARE(printWithDialog(doc, nullptr), PrintOutcome::Cancelled);
    QVERIFY(!QFile::exists(pdfPath()));
    QCOMPARE(dialogs.messageTexts(), QStringList());

    dialogs.expectPrint(true);
    QCOMPARE(printWithDialog(doc, nullptr), PrintOutcome::Printed);
    QCOMPARE(pdfPages(pdfPath()).size(), 1);
}

// The print dialog must not offer pages beyond the end of the document. The limit is read from a
// real QPrintDialog built on the printer that printWithDialog() hands over.
void PageDocumentTest::dialogOffersOnlyTheDocumentsPages()
{
    PageDocument doc;
    doc.setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    doc.setText(readFixture(QStringLiteral("numbered-lines.txt")));
    QVERIFY(doc.pageCount() > 1);
    BuildingPrintDialog dialogs;
    QCOMPARE(printWithDialog(doc, nullptr), PrintOutcome::Cancelled);
    QCOMPARE(dialogs.maxPage, doc.pageCount());
    // The limit ends with the print that set it.
    QPrintDialog later(&programPrinter());
    QVERIFY(later.maxPage() != doc.pageCount());
}

void PageDocumentTest::dialogChoicesAreTheJobsOnly()
{
    PageDocument doc;
    doc.setText(readFixture(QStringLiteral("numbered-lines.txt")));
    doc.setPageNumberSwitch([] { return true; });
    QVERIFY(doc.pageCount() >= 3);
    QPrinter& printer = programPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath());
    // A state unlike the one a print of whole sheets needs, so that a setting not put back
    // afterwards is noticed.
    printer.setFullPage(false);
    const QMarginsF margins(12, 14, 16, 18);
    // Checked because the printer may refuse margins; the comparison after the print would then
    // say nothing about restoring them.
    QVERIFY(printer.setPageMargins(margins, QPageLayout::Millimeter));
    UncollatedReversePrint dialogs;
    QCOMPARE(printWithDialog(doc, nullptr), PrintOutcome::Printed);
    // Range, order and the whole-sheet layout were the job's; Print Code must not inherit them.
    QCOMPARE(printer.pageOrder(), QPrinter::FirstPageFirst);
    QCOMPARE(printer.printRange(), QPrinter::AllPages);
    QVERIFY(!printer.fullPage());
    QCOMPARE(printer.pageLayout().margins(QPageLayout::Millimeter), margins);
    // Last page first and not collated: both copies of page 3 come before both copies of page 2.
    // Collated copies would give 3, 2, 3, 2.
    const QList<int> expected{3, 3, 2, 2};
    const QStringList printed = pdfPages(pdfPath());
    QCOMPARE(printed.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(numberLines(printed[i]), QStringList{QString::number(expected[i])});
}

// The same words are expected from each format. The euro sign matters for the Windows-1252 row:
// that code page has it at a byte which Latin-1 uses for a control character, so reading the file
// as Latin-1 would lose it.
void PageDocumentTest::load_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("format");
    QTest::newRow("windows-1252 text") << "cp1252.txt" << 1;
    QTest::newRow("html") << "sample.html" << 4;
    QTest::newRow("rtf") << "sample.rtf" << 5;
    QTest::newRow("doc") << "sample.doc" << 9;
}

void PageDocumentTest::load()
{
    QFETCH(QString, file);
    QFETCH(int, format);
    PageDocument doc;
    // The table holds plain numbers, which are cast to the loader's format type here; the format
    // is given by the caller and not found out from the file.
    QVERIFY2(doc.load(test::fixture(QStringLiteral("utilities/") + file), PageLoadFormat(format)),
             qPrintable(doc.errorString()));
    QVERIFY2(doc.text().contains(QString::fromUtf8("caf\xc3\xa9")), qPrintable(doc.text()));
    QVERIFY(doc.text().contains(QString::fromUtf8("\xe2\x82\xac")));
    const QString html = doc.toHtml();
    QVERIFY(html.contains(QString::fromUtf8("caf\xc3\xa9")));
    QVERIFY(html.contains(QLatin1String("<head>\n")));
}

// An empty reason is contained in any text, so the row for the missing file relies on the check
// that the message is not empty. The other rows hand a file of one kind to the loader of another,
// and the message must name the kind that was expected.
void PageDocumentTest::loadFailures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "nothing-here.txt" << 1 << "";
    QTest::newRow("rtf that is not rtf") << "not-rtf.rtf" << 5 << "Rich Text";
    QTest::newRow("doc that is rtf") << "sample.rtf" << 9 << "Word";
    QTest::newRow("doc that is html") << "sample.html" << 9 << "Word";
    QTest::newRow("rtf that is a doc") << "sample.doc" << 5 << "Rich Text";
}

void PageDocumentTest::loadFailures()
{
    QFETCH(QString, file);
    QFETCH(int, format);
    QFETCH(QString, reason);
    PageDocument doc;
    // Text set beforehand shows that a failed load does not clear or half replace the document.
    doc.setText(QStringLiteral("kept"));
    QVERIFY(!doc.load(test::fixture(QStringLiteral("utilities/") + file), PageLoadFormat(format)));
    QVERIFY(!doc.errorString().isEmpty());
    QVERIFY2(doc.errorString().contains(reason), qPrintable(doc.errorString()));
    QCOMPARE(doc.text(), QStringLiteral("kept"));
}

void PageDocumentTest::missingConverterIsNamed()
{
    const QByteArray path = qgetenv("PATH");
    // The new home is the only folder searched, and no converter lies in it. PATH is put back
    // before the first check, because a failing check returns at once.
    qputenv("PATH", m_home->path().toUtf8());
    PageDocument doc;
    const bool ok = doc.load(test::fixture(QStringLiteral("utilities/sample.rtf")), PageLoadFormat::RichText);
    qputenv("PATH", path);
    QVERIFY(!ok);
    QVERIFY2(doc.errorString().contains(QStringLiteral("unrtf")), qPrintable(doc.errorString()));
}

// Each script stands in for the converter and ends in its own way: with an exit code, by a signal,
// too late, without output or after a cancel. What it wrote to its error output must appear behind
// the exit code.
void PageDocumentTest::converterFailures_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("reason");
    QTest::newRow("exit code, stderr kept") << "echo 'bad things' >&2; exit 3" << false << "exit code 3: bad things";
    QTest::newRow("crash") << "kill -SEGV $$" << false << "stopped unexpectedly";
    QTest::newRow("time-out") << "sleep 5" << false << "did not finish";
    QTest::newRow("no output") << "exit 0" << false << "produced no output";
    QTest::newRow("cancelled") << "sleep 5" << true << "cancelled";
}

void PageDocumentTest::converterFailures()
{
    QFETCH(QString, script);
    QFETCH(bool, cancel);
    QFETCH(QString, reason);
    const QString bin = m_home->path() + QStringLiteral("/bin");
    QVERIFY(QDir().mkpath(bin));
    QFile fake(bin + QStringLiteral("/unrtf"));
    QVERIFY(fake.open(QIODevice::WriteOnly));
    // The first line makes the file a program run by the shell. It is closed before use, since a
    // file still open for writing cannot be started, and it needs the right to execute.
    fake.write("#!/bin/sh\n" + script.toUtf8() + "\n");
    fake.close();
    fake.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The folder of the fake comes first, so it is found before an installed converter. The old
    // path stays behind it, because the scripts need programs such as sleep.
    qputenv("PATH", bin.toUtf8() + ':' + path);
    ConverterOptions options;
    // Only the run that is to time out gets a short time: the others end on their own, however
    // busy the machine.
    options.timeoutMs = reason == u"did not finish" ? 400 : test::kLongWaitMs;
    // keepGoing refuses at its first call, so the loader has to end the sleeping script instead of
    // waiting for it.
    if (cancel)
        options.keepGoing = [] { return false; };
    PageDocument doc;
    doc.setText(QStringLiteral("kept"));
    const bool ok = doc.load(test::fixture(QStringLiteral("utilities/sample.rtf")), PageLoadFormat::RichText, options);
    qputenv("PATH", path);
    QVERIFY(!ok);
    QVERIFY2(doc.errorString().contains(reason), qPrintable(doc.errorString()));
    QCOMPARE(doc.text(), QStringLiteral("kept"));
}

// The converter opens what it is given by name: another user who puts a pipe in the file's place
// after the program looked at it holds neither the converter nor the program.
void PageDocumentTest::converterReadsWhatWasChecked()
{
    const QString bin = m_home->path() + QStringLiteral("/bin");
    QVERIFY(QDir().mkpath(bin));
    const QString page = m_home->path() + QStringLiteral("/page.rtf");
    QFile file(page);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("{\\rtf1 <b>read as checked</b>}") > 0);
    file.close();
    // A converter that, once started, finds a pipe at the page's name, then reads the file it got.
    QFile fake(bin + QStringLiteral("/unrtf"));
    QVERIFY(fake.open(QIODevice::WriteOnly));
    // The script swaps the page for a pipe and gives exit code 9 if that fails. It then takes its
    // last argument, the file to convert, and copies it out. Were that the page's own name, cat
    // would wait for a writer that does not come.
    fake.write("#!/bin/sh\nrm \"$VM_PAGE\" && mkfifo \"$VM_PAGE\" || exit 9\nfor a; do last=\"$a\"; done\ncat \"$last\"\n");
    fake.close();
    fake.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ':' + path);
    // Tells the script which name to replace; its arguments alone do not have to reveal where the
    // page lies.
    qputenv("VM_PAGE", page.toUtf8());
    PageDocument doc;
    const bool ok = doc.load(page, PageLoadFormat::RichText);
    qputenv("PATH", path);
    QVERIFY2(ok, qPrintable(doc.errorString()));
    QVERIFY2(doc.text().contains(QStringLiteral("read as checked")), qPrintable(doc.text()));
    // Proves that the swap took place: the name exists but is no longer a regular file. Without
    // this, the test would also pass if the script had left the page alone.
    QVERIFY(QFileInfo(page).exists() && !QFileInfo(page).isFile());
}

// The converter opens by name what it is given: a copy of the page in a folder of the user's
// alone, gone once the conversion ended.
void PageDocumentTest::converterGetsAPrivateCopy()
{
    const QString bin = m_home->path() + QStringLiteral("/bin");
    QVERIFY(QDir().mkpath(bin));
    const QString page = m_home->path() + QStringLiteral("/page.rtf");
    QFile file(page);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("{\\rtf1 x}") > 0);
    file.close();
    // The page itself is readable by others on purpose, so the strict rights found on the copy
    // cannot simply have been taken over from it.
    QVERIFY(file.setPermissions(file.permissions() | QFile::ReadOther | QFile::ReadGroup));
    QFile fake(bin + QStringLiteral("/unrtf"));
    QVERIFY(fake.open(QIODevice::WriteOnly));
    // The script reports instead of converting: the rights of the folder, the rights of the file
    // and the file's path become the text of the loaded document.
    fake.write("#!/bin/sh\nfor a; do last=\"$a\"; done\nstat -c %a \"$(dirname \"$last\")\" \"$last\"\necho \"$last\"\n");
    fake.close();
    fake.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ':' + path);
    PageDocument doc;
    const bool ok = doc.load(page, PageLoadFormat::RichText);
    qputenv("PATH", path);
    QVERIFY2(ok, qPrintable(doc.errorString()));
    // simplified() turns the line ends into single blanks, which leaves three words: 700 for the
    // folder, 600 for the file and the path. A blank in the path would make it more than three.
    const QStringList said = doc.text().simplified().split(QLatin1Char(' '));
    QCOMPARE(said.size(), 3);
    QCOMPARE(said.mid(0, 2), (QStringList{QStringLiteral("700"), QStringLiteral("600")}));
    QVERIFY2(said.at(2) != page, qPrintable(said.at(2)));
    // Looked at after load() has returned, when the copy must have been removed again.
    QVERIFY(!QFileInfo::exists(said.at(2)));
}

// A picture of the page is read as the file it is; a pipe another user put in its place is left
// out rather than holding the layout for good, however the page names it (Qt opens a name
// itself when the document gives it no picture).
void PageDocumentTest::picturesReadAsChecked_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("byUrl");
    // Each kind of file is named both ways, since a file URL and a bare path may be looked up
    // differently when the document is laid out.
    for (const bool byUrl : {true, false}) {
        const char* naming = byUrl ? "file URL" : "path";
        QTest::addRow("picture, %s", naming) << "picture" << byUrl;
        QTest::addRow("pipe in its place, %s", naming) << "pipe" << byUrl;
        QTest::addRow("no picture, %s", naming) << "text" << byUrl;
    }
}

void PageDocumentTest::picturesReadAsChecked()
{
    QFETCH(QString, kind);
    QFETCH(bool, byUrl);
    // Opening a pipe without a writer for reading waits without end. The time limit in a process
    // of its own turns such a wait into a failed test instead of a run that hangs.
    VM_LIMITED_IN_OWN_PROCESS(test::kLongWaitMs);
    const QString picture = m_home->path() + QStringLiteral("/red.png");
    if (kind == u"pipe") {
        QCOMPARE(::mkfifo(QFile::encodeName(picture).constData(), 0600), 0);
    } else if (kind == u"text") {
        QFile text(picture);
        QVERIFY(text.open(QIODevice::WriteOnly) && text.write("no picture") > 0);
    } else {
        QImage red(40, 40, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(picture));
    }
    const QString page = m_home->path() + QStringLiteral("/page.html");
    QFile file(page);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Gives the picture's name in the page either as a file URL or as the plain absolute path.
    const QString src = byUrl ? QUrl::fromLocalFile(picture).toString() : picture;
    file.write(QStringLiteral("<p>text</p><p><img src=\"%1\"></p>").arg(src).toUtf8());
    file.close();
    PageDocument doc;
    QVERIFY2(doc.load(page, PageLoadFormat::Html), qPrintable(doc.errorString()));
    // Lays the page out, and with it looks for the picture. All three kinds must get this far; a
    // picture that cannot be read is left out and does not fail the load.
    QCOMPARE(doc.pageCount(), 1);
    QImage drawn(400, 600, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        QPainter painter(&drawn);
        doc.drawPage(&painter, 1, 400.0 / doc.pageWidth());
    }
    // Pure red can come from the picture alone, as the text is not coloured and the sheet is
    // white. One such pixel is enough; how large the picture is drawn does not matter.
    int reds = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            reds += drawn.pixel(x, y) == qRgb(255, 0, 0);
    QCOMPARE(reds > 0, kind == u"picture");
}

// A page's style sheet is read as the file it is; a pipe another user put in its place is left
// out rather than holding the import for good.
void PageDocumentTest::styleSheetReadAsChecked_data()
{
    // A linked sheet and an imported one are asked for at different points while the HTML is read,
    // so the pipe is tried in both places.
    QTest::addColumn<bool>("pipe");
    QTest::addColumn<bool>("imported");   // by @import in a style element, else by a link
    for (const bool imported : {false, true}) {
        const char* naming = imported ? "imported" : "linked";
        QTest::addRow("style sheet, %s", naming) << false << imported;
        QTest::addRow("pipe in its place, %s", naming) << true << imported;
    }
}

void PageDocumentTest::styleSheetReadAsChecked()
{
    QFETCH(bool, pipe);
    QFETCH(bool, imported);
    // Needed for the same reason as with pictures: a reader stuck on the pipe would not come back
    // by itself.
    VM_LIMITED_IN_OWN_PROCESS(test::kLongWaitMs);
    const QString sheet = m_home->path() + QStringLiteral("/style.css");
    if (pipe) {
        QCOMPARE(::mkfifo(QFile::encodeName(sheet).constData(), 0600), 0);
    } else {
        QFile css(sheet);
        QVERIFY(css.open(QIODevice::WriteOnly) && css.write("p { color: #ff0000 }") > 0);
    }
    const QString page = m_home->path() + QStringLiteral("/page.html");
    QFile file(page);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QString head = imported ? QStringLiteral("<style>@import url(\"%1\");</style>")
                                  : QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"%1\">");
    // The path is put into the head first and the finished head into the page, as both texts use
    // the same place marker.
    file.write(QStringLiteral("<html><head>%1</head><body><p>text</p></body></html>").arg(head.arg(sheet)).toUtf8());
    file.close();
    PageDocument doc;
    QVERIFY2(doc.load(page, PageLoadFormat::Html), qPrintable(doc.errorString()));
    // The colour can come from the sheet alone, so its presence in the written HTML shows whether
    // the sheet was read. Qt writes the rule without a blank after the colon.
    QCOMPARE(doc.toHtml().contains(QLatin1String("color:#ff0000")), !pipe);
}

// Makes a protected document out of the plain sample by setting one flag. The contents are not
// really encrypted, so the loader has to refuse because of the flag and not because of unreadable
// text.
void PageDocumentTest::passwordProtectedDoc()
{
    QFile source(test::fixture(QStringLiteral("utilities/sample.doc")));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QByteArray bytes = source.readAll();
    // The word stream starts in the first sector; bit 8 of its flags marks encryption.
    QCOMPARE(quint8(bytes.at(512)), quint8(0xEC));
    // The flags are a little-endian 16-bit value at offset 10 of the stream, so bit 8 is the
    // lowest bit of the byte at offset 11. Setting it with OR keeps the other flags.
    bytes[512 + 11] = char(bytes.at(512 + 11) | 0x01);
    const QString path = m_home->path() + QStringLiteral("/locked.doc");
    QFile locked(path);
    QVERIFY(locked.open(QIODevice::WriteOnly));
    locked.write(bytes);
    locked.close();
    PageDocument doc;
    QVERIFY(!doc.load(path, PageLoadFormat::WordDocument));
    QVERIFY2(doc.errorString().contains(QStringLiteral("Password"), Qt::CaseInsensitive), qPrintable(doc.errorString()));
}

// A record is seven 32-bit numbers and a 16-bit one, 30 bytes in little-endian order, followed
// directly by the text. The test writes 15840 before 12240 and expects 12240 as the width, so the
// height comes first.
void PageDocumentTest::pageRecord()
{
    const QString path = m_home->path() + QStringLiteral("/record.bin");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QDataStream out(&f);
    out.setByteOrder(QDataStream::LittleEndian);
    out << qint32(23) << qint32(720) << qint32(800) << qint32(900) << qint32(1000) << qint32(15840)
        << qint32(12240) << qint16(3);
    // The text goes straight to the file, not through the stream, which would put a length in
    // front of it. QDataStream does not buffer, so the order in the file is the order of the
    // calls.
    f.write("record text");
    f.close();
    PageDocument doc;
    QVERIFY2(doc.load(path, PageLoadFormat::PageRecord), qPrintable(doc.errorString()));
    QCOMPARE(doc.text(), QStringLiteral("record text"));
    QCOMPARE(doc.pageMarginL(), 720.0);
    QCOMPARE(doc.pageMarginB(), 1000.0);
    QCOMPARE(doc.pageWidth(), 12240.0);
    QCOMPARE(doc.loadedPageRecord()->paperSizeIndex, qint16(3));

    // Opening for writing empties the file, so it now holds 4 bytes, less than a whole record. The
    // stream still writes to the same file object. The load must fail and leave the text of the
    // first record.
    QVERIFY(f.open(QIODevice::WriteOnly));
    out << qint32(7);
    f.close();
    QVERIFY(!doc.load(path, PageLoadFormat::PageRecord));
    QCOMPARE(doc.text(), QStringLiteral("record text"));
}

// Each row is complete in form and wrong only in its sizes, so it is the check of the values that
// has to refuse it, not the check of the length.
void PageDocumentTest::impossiblePageRecords_data()
{
    QTest::addColumn<QByteArray>("record");   // left top right bottom height width index, then text
    QTest::newRow("km-high paper, huge margins") << QByteArray::fromHex(
        "17000000a005000080f0fa02a005000080f0fa0200e1f505822e000000003c7461626c653e3c74723e3c74643e613c2f74643e3c2f74723e3c2f7461626c653e");
    QTest::newRow("margins wider than the paper") << QByteArray::fromHex("17000000" "70170000" "a0050000" "70170000" "a0050000" "c5410000" "822e0000" "0000") + "x";
    QTest::newRow("negative margin") << QByteArray::fromHex("17000000" "ffffffff" "a0050000" "a0050000" "a0050000" "c5410000" "822e0000" "0000") + "x";
    QTest::newRow("no paper") << QByteArray::fromHex("17000000" "00000000" "00000000" "00000000" "00000000" "00000000" "00000000" "0000") + "x";
}

// A damaged record is refused with the loader's error instead of laying out without end.
void PageDocumentTest::impossiblePageRecords()
{
    QFETCH(QByteArray, record);
    const QString path = m_home->path() + QStringLiteral("/record.bin");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(record);
    f.close();
    PageDocument doc;
    // A text loaded earlier shows that the refused record changed nothing.
    doc.setText(QStringLiteral("before"));
    QVERIFY(!doc.load(path, PageLoadFormat::PageRecord));
    QVERIFY(doc.errorString().contains(QStringLiteral("impossible")));
    QCOMPARE(doc.text(), QStringLiteral("before"));
    // Lays out the document once more: had the refused paper or margins been taken over before the
    // check, this call could run without end.
    QVERIFY(doc.pageCount() >= 1);
}

QTEST_MAIN(PageDocumentTest)
#include "tst_pagedocument.moc"
