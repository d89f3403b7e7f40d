// A page never holds more than the editor control can: every way text comes in refuses what
// would carry the page past the largest size, naming the size it would have had and the largest,
// and changes nothing; the page saves as it was. The largest is set low here.
#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/insertion.h"
#include "editor/editoraccessible.h"
#include "editor/editorcommands.h"
#include "editor/editorcontrol.h"
#include "editor/editordialogs.h"
#include "editor/macrorecorder.h"
#include "platform/text/memorybudget.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMdiArea>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

using Way = std::function<void(DocumentWindow*)>;
Q_DECLARE_METATYPE(Way)

namespace {
using SB = QsciScintillaBase;

constexpr qint64 kLargest = 2'000'000;
// A line of 40 bytes: the page of 50,000 of them is the largest a page holds here.
constexpr char kLine[] = "<p>Zebra stripes, a line of a page.</p>\n";

QByteArray largestPage()
{
    static_assert(kLargest % (sizeof kLine - 1) == 0);
    return QByteArray(kLine).repeated(int(kLargest / (sizeof kLine - 1)));
}

void dropOn(EditorControl* editor, QMimeData* data, std::optional<QPoint> point = {})
{
    QWidget* viewport = editor->viewport();
    const QPointF at = point.value_or(QPoint(viewport->width() / 2, 5));
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &move);
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(viewport, &drop);
}

void accessibly(DocumentWindow* d, const std::function<void(QAccessibleEditableTextInterface*)>& ask)
{
    EditorAccessible accessible(d->cdm1);
    ask(accessible.editableTextInterface());
}

void findWindow(DocumentWindow* d, const QString& find, const QString& replacement, const QString& button)
{
    auto* dialog = new EditorFindDialog(d->cdm1, true);
    const QList<QComboBox*> fields = dialog->findChildren<QComboBox*>();
    fields.value(0)->setEditText(find);
    fields.value(1)->setEditText(replacement);
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == button)
            b->click();
    delete dialog;
}

void selectFirst(DocumentWindow* d, long length)
{
    d->cdm1->SendScintilla(SB::SCI_SETSEL, 3L, 3L + length);
}

// The program's windows over a file of `bytes`, the largest page `largest`: opened by the row.
struct PageFile {
    PageFile(const QByteArray& bytes, qint64 limit) : largest(limit), host(new QMdiArea(&frame), &frame)
    {
        QFile file(path);
        written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    const vm::memorybudget::LargestPageForTests largest;
    const vm::test::TestHome home;
    QWidget frame;
    DocumentHost host;
    vm::test::ScriptedDialogs dialogs;
    const QTemporaryDir dir;
    const QString path = dir.filePath("page.html");
    bool written = false;
};

// The page as it saves, or why it did not.
QByteArray savedAs(DocumentWindow* d, const QString& path)
{
    QString error;
    QFile saved(path);
    if (!d->cdm1->SaveFile(path, &error) || !saved.open(QIODevice::ReadOnly))
        return "not saved: " + error.toUtf8();
    return saved.readAll();
}

// A block as the editor copies one: pasted or dropped, each row goes into a line of its own.
QMimeData* rectangle(const QString& rows)
{
    auto* data = new QMimeData;
    data->setText(rows);
    data->setData(QStringLiteral("text/x-qscintilla-rectangular"), QByteArray());
    return data;
}

void paste(DocumentWindow* d, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    d->cdm1->Paste();
}

// A line of `columns` letters, then `lines` short ones under it, each with `eol`.
QByteArray wideThenShort(int columns, int lines, const QByteArray& eol)
{
    return QByteArray(columns, 'w') + eol + (QByteArray("s") + eol).repeated(lines);
}
}

class LargestPageTest : public QObject {
    Q_OBJECT
private slots:
    void refusedAtEveryWayIn_data();
    void refusedAtEveryWayIn();
    void openRefusesTextOverTheLargest_data();
    void openRefusesTextOverTheLargest();
    void aStepGoesInWholeOrNotAtAll_data();
    void aStepGoesInWholeOrNotAtAll();
    void theLargestFitsTheEditorsPositions();
};

void LargestPageTest::refusedAtEveryWayIn_data()
{
    QTest::addColumn<Way>("way");
    QTest::newRow("typing") << Way([](DocumentWindow* d) { QTest::keyClick(d->cdm1, Qt::Key_X); });
    // The letter typed over stays when the two bytes that would take its place are refused.
    QTest::newRow("typing over a selection") << Way([](DocumentWindow* d) {
        selectFirst(d, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("\u00e9"));
        QCoreApplication::sendEvent(d->cdm1, &press);
    });
    QTest::newRow("a line end") << Way([](DocumentWindow* d) { QTest::keyClick(d->cdm1, Qt::Key_Return); });
    QTest::newRow("paste") << Way([](DocumentWindow* d) {
        QGuiApplication::clipboard()->setText("pasted");
        d->cdm1->Paste();
    });
    QTest::newRow("paste over a shorter selection") << Way([](DocumentWindow* d) {
        QGuiApplication::clipboard()->setText("Zebras");
        selectFirst(d, 5);
        d->cdm1->Paste();
    });
    // The paste refused, the deletion recorded to follow it is not played: at the page's start,
    // a Delete always deletes.
    QTest::newRow("a macro's paste") << Way([](DocumentWindow* d) {
        QGuiApplication::clipboard()->setText("pasted");
        EditorMacroRecorder::play(d->cdm1, {{SB::SCI_PASTE, 0, {}}, {SB::SCI_CLEAR, 0, {}}});
    });
    QTest::newRow("a macro's typing") << Way([](DocumentWindow* d) {
        EditorMacroRecorder::play(d->cdm1, {{SB::SCI_REPLACESEL, 0, "typed"}, {SB::SCI_CLEAR, 0, {}}});
    });
    QTest::newRow("drop") << Way([](DocumentWindow* d) {
        QMimeData data;
        data.setText("dropped");
        dropOn(d->cdm1, &data);
    });
    QTest::newRow("input method") << Way([](DocumentWindow* d) {
        QInputMethodEvent event;
        event.setCommitString(QStringLiteral("\u4e2d\u6587"));
        QCoreApplication::sendEvent(d->cdm1, &event);
    });
    QTest::newRow("accessibility, insertText") << Way([](DocumentWindow* d) {
        accessibly(d, [](QAccessibleEditableTextInterface* editable) { editable->insertText(2, "inserted"); });
    });
    QTest::newRow("accessibility, replaceText") << Way([](DocumentWindow* d) {
        accessibly(d, [](QAccessibleEditableTextInterface* editable) { editable->replaceText(3, 8, "Zebras"); });
    });
    QTest::newRow("Replace") << Way([](DocumentWindow* d) {
        selectFirst(d, 5);
        findWindow(d, "Zebra", "Zebras", "&Replace");
    });
    QTest::newRow("Replace All") << Way([](DocumentWindow* d) {
        findWindow(d, "Zebra", "Zebras", "Replace &All");
    });
    QTest::newRow("a snippet") << Way([](DocumentWindow*) { InsertTextAtCaret("<hr>"); });
    QTest::newRow("a tag round the selection") << Way([](DocumentWindow* d) {
        selectFirst(d, 5);
        WrapSelection("<b>", "</b>", 4);
    });
    // Its file picked in the Open dialog.
    QTest::newRow("Insert Text File") << Way([](DocumentWindow* d) { d->InsText(); });
    // As Sort Text puts its lines back.
    QTest::newRow("a replacement made apart") << Way([](DocumentWindow* d) {
        selectFirst(d, 40);
        d->cdm1->ReplaceSelectionApart(vm::memorybudget::Step::Sort, "Sorting...",
                                       [](const QByteArray& selection) { return selection + "\n"; });
    });
    QTest::newRow("the whole text set") << Way([](DocumentWindow* d) {
        d->cdm1->SetText(QString::fromLatin1(largestPage() + "more"));
    });
    // Any insertion the engine makes is checked, whoever asks for it.
    QTest::newRow("the engine asked") << Way([](DocumentWindow* d) {
        d->cdm1->SendScintilla(SB::SCI_ADDTEXT, 5UL, "added");
    });
    // A refused insertion leaves no record: Undo undoes the step before it, Redo brings no more.
    QTest::newRow("Undo and Redo after a refusal") << Way([](DocumentWindow* d) {
        d->cdm1->SendScintilla(SB::SCI_DOCUMENTEND);
        QTest::keyClick(d->cdm1, Qt::Key_Backspace);
        d->cdm1->SendScintilla(SB::SCI_ADDTEXT, 5UL, "added");
        d->cdm1->Undo();
        d->cdm1->Redo();
        d->cdm1->Redo();
        d->cdm1->Undo();
    });
}

void LargestPageTest::refusedAtEveryWayIn()
{
    QFETCH(Way, way);
    const QByteArray page = largestPage();
    PageFile fixture(page, kLargest);
    QVERIFY(fixture.written);
    const QString& path = fixture.path;
    vm::test::ScriptedDialogs& dialogs = fixture.dialogs;
    DocumentWindow* doc = OpenFileInNewDocument(path);
    QVERIFY(doc);
    doc->cdm1->SendScintilla(SB::SCI_SETSEL, 0L, 0L);
    const QString inserted = fixture.dir.filePath("inserted.txt");
    {
        QFile file(inserted);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("inserted\n") == 9);
    }
    if (QTest::currentDataTag() == QLatin1String("Insert Text File"))
        dialogs.expectOpenFile({inserted});
    dialogs.expectMessage(vm::MsgAnswer::OK, "a page can hold");
    way(doc);
    QTRY_COMPARE(dialogs.pending(), 0);
    const QStringList said = dialogs.messageTexts();
    QCOMPARE(said.size(), 1);
    static const QRegularExpression refusal(
        R"(^This would make the page (\d+\.\d) MB, more than the 2\.0 MB a page can hold\. The page was left as it was\.$)");
    const QRegularExpressionMatch match = refusal.match(said.first());
    QVERIFY2(match.hasMatch() && match.captured(1).toDouble() > 2.0, qPrintable(said.first()));
    const long length = doc->cdm1->SendScintilla(SB::SCI_GETLENGTH);
    QCOMPARE(length, long(page.size()));
    QVERIFY(QByteArrayView(reinterpret_cast<const char*>(doc->cdm1->SendScintilla(SB::SCI_GETCHARACTERPOINTER)), length) == page);
    QVERIFY(!doc->cdm1->SendScintilla(SB::SCI_GETREADONLY));
    // Still a page that saves.
    QVERIFY(savedAs(doc, path) == page);
}

void LargestPageTest::openRefusesTextOverTheLargest_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("opens");
    QTest::newRow("the largest") << largestPage() << true;
    QTest::newRow("a byte more") << largestPage() + "x" << false;
    // Its file is smaller than the largest, its text (three bytes a character) is not.
    const QByteArray gbk = QByteArray("<meta charset=\"gbk\">\n") + QByteArray("\xD6\xD0\xCE\xC4\n").repeated(500'000);
    QTest::newRow("GBK, as text over the largest") << gbk << false;
}

void LargestPageTest::openRefusesTextOverTheLargest()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, opens);
    PageFile fixture(bytes, kLargest);
    QVERIFY(fixture.written);
    vm::test::ScriptedDialogs& dialogs = fixture.dialogs;
    if (!opens)
        dialogs.expectMessage(vm::MsgAnswer::OK, "a page can hold");
    DocumentWindow* doc = OpenFileInNewDocument(fixture.path);
    QCOMPARE(doc != nullptr, opens);
    QCOMPARE(dialogs.pending(), 0);
    if (!opens) {
        static const QRegularExpression refusal(
            R"(too large to open: its text holds (\d+\.\d) MB, more than the 2\.0 MB a page can hold\.$)");
        const QRegularExpressionMatch match = refusal.match(dialogs.messageTexts().value(0));
        QVERIFY2(match.hasMatch() && match.captured(1).toDouble() > 2.0, qPrintable(dialogs.messageTexts().value(0)));
    }
}

// Below the largest by `room` bytes, a step is counted by the bytes that really go in (line ends
// made the page's, a block's rows padded, a case grown), before anything is removed: refused, the
// page is as it was, byte for byte; let, it is all there.
void LargestPageTest::aStepGoesInWholeOrNotAtAll_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<qint64>("room");
    QTest::addColumn<Way>("way");
    QTest::addColumn<QByteArray>("after");   // empty: refused
    const QByteArray crlf = QByteArray("<p>line</p>\r\n").repeated(20);
    // 2,000 empty lines take 2,000 bytes as pasted, 4,000 on the page; the three lines they
    // replace give back 39.
    QTest::newRow("CRLF page, LF lines over three selected lines")
        << crlf << qint64(2000) << Way([](DocumentWindow* d) {
               d->cdm1->SendScintilla(SB::SCI_SETSEL, 0L, 39L);
               paste(d, QString(2000, u'\n'));
           }) << QByteArray();
    // Pasted in 8 MiB pieces: 4,400,000 lines of "x" fit as they were copied, not as they go in.
    QTest::newRow("CRLF page, a paste in pieces past the largest")
        << crlf << qint64(10'000'000) << Way([](DocumentWindow* d) { paste(d, QStringLiteral("x\n").repeated(4'400'000)); })
        << QByteArray();
    const QByteArray cr = QByteArray("<p>line</p>\r").repeated(20);
    QTest::newRow("CR page, CRLF lines that fit once made the page's")
        << cr << qint64(200) << Way([](DocumentWindow* d) { paste(d, QStringLiteral("x\r\n").repeated(100)); })
        << QByteArray("x\r").repeated(100) + cr;
    QTest::newRow("a macro's paste over a selection, then a step that always runs")
        << crlf << qint64(2000) << Way([](DocumentWindow* d) {
               QGuiApplication::clipboard()->setText(QString(2000, u'\n'));
               d->cdm1->SendScintilla(SB::SCI_SETSEL, 0L, 39L);
               EditorMacroRecorder::play(d->cdm1, {{SB::SCI_PASTE, 0, {}}, {SB::SCI_CLEAR, 0, {}}});
           }) << QByteArray();
    // ß becomes SS in as many bytes; ŉ and ΐ grow.
    const QByteArray cased = QByteArray("stra\xC3\x9F""e \xC5\x89 \xCE\x90\r\n").repeated(20);
    QTest::newRow("UPPERCASE that grows the page")
        << cased << qint64(50) << Way([](DocumentWindow* d) {
               d->cdm1->SendScintilla(SB::SCI_SELECTALL);
               d->cdm1->ExecuteCmd(EditorCmdUppercase);
           }) << QByteArray();
    // At the largest: its stretches of joined matches go in before their old text comes out, which
    // the page has no room for.
    QTest::newRow("Replace All that shrinks the page, at the largest")
        << QByteArray(kLine).repeated(100) << qint64(0)
        << Way([](DocumentWindow* d) { findWindow(d, "Zebra", "Zebr", "Replace &All"); })
        << QByteArray(kLine).replace("Zebra", "Zebr").repeated(100);
    // A page's own copy of bytes it holds goes in as those bytes, four of the page's each, where
    // the text other programs are given has three.
    const QByteArray undefined = "<meta charset=\"utf-8\">\n" + QByteArray(50, '\xFF') + "\n" + QByteArray(100, 'x') + "\n";
    QTest::newRow("a page's own copy of bytes it holds, over a selection")
        << undefined << qint64(150 + 75) << Way([](DocumentWindow* d) {
               d->cdm1->SendScintilla(SB::SCI_SETSEL, d->cdm1->SendScintilla(SB::SCI_POSITIONFROMLINE, 1L),
                                      d->cdm1->SendScintilla(SB::SCI_GETLINEENDPOSITION, 1L));
               d->cdm1->Copy();
               d->cdm1->SendScintilla(SB::SCI_SETSEL, d->cdm1->SendScintilla(SB::SCI_POSITIONFROMLINE, 2L),
                                      d->cdm1->SendScintilla(SB::SCI_GETLINEENDPOSITION, 2L));
               d->cdm1->Paste();
           }) << QByteArray();
    // Each row of the block goes into its line at the caret's column, the line padded out to it.
    QTest::newRow("a block pasted past short lines")
        << wideThenShort(60, 4, "\r\n") << qint64(40) << Way([](DocumentWindow* d) {
               d->cdm1->SendScintilla(SB::SCI_GOTOPOS, 50L);
               QGuiApplication::clipboard()->setMimeData(rectangle(QStringLiteral("AB\nCD\nEF\nGH\nIJ")));
               d->cdm1->Paste();
           }) << QByteArray();
    QTest::newRow("a block dropped past the last line")
        << wideThenShort(60, 0, "\n") << qint64(40) << Way([](DocumentWindow* d) {
               const std::unique_ptr<QMimeData> data(rectangle(QStringLiteral("AB\nCD\nEF\nGH")));
               const QPoint at(int(d->cdm1->SendScintilla(SB::SCI_POINTXFROMPOSITION, 0L, 50L)),
                               int(d->cdm1->SendScintilla(SB::SCI_POINTYFROMPOSITION, 0L, 50L)) + 2);
               dropOn(d->cdm1, data.get(), at);
           }) << QByteArray();
}

void LargestPageTest::aStepGoesInWholeOrNotAtAll()
{
    QFETCH(QByteArray, page);
    QFETCH(qint64, room);
    QFETCH(Way, way);
    QFETCH(QByteArray, after);
    PageFile fixture(page, page.size() + room);
    QVERIFY(fixture.written);
    const QString& path = fixture.path;
    vm::test::ScriptedDialogs& dialogs = fixture.dialogs;
    DocumentWindow* doc = OpenFileInNewDocument(path);
    QVERIFY(doc);
    doc->cdm1->resize(800, 400);
    doc->cdm1->SendScintilla(SB::SCI_SETSEL, 0L, 0L);
    const auto pageBytes = [doc] {
        return QByteArray(reinterpret_cast<const char*>(doc->cdm1->SendScintilla(SB::SCI_GETCHARACTERPOINTER)),
                          doc->cdm1->SendScintilla(SB::SCI_GETLENGTH));
    };
    const QByteArray before = pageBytes();
    const bool refused = after.isEmpty();
    if (refused)
        dialogs.expectMessage(vm::MsgAnswer::OK, "a page can hold");
    way(doc);
    QTRY_COMPARE(dialogs.pending(), 0);
    QCOMPARE(dialogs.messageTexts().size(), int(refused));
    if (refused)
        QVERIFY(pageBytes() == before);
    QVERIFY(savedAs(doc, path) == (refused ? page : after));
}

// The editor control counts its positions in an int, and takes no page past them.
void LargestPageTest::theLargestFitsTheEditorsPositions()
{
    using Position = decltype(std::declval<QsciScintilla&>().length());
    QVERIFY(vm::memorybudget::largestPage() < qint64(std::numeric_limits<Position>::max()));
}

QTEST_MAIN(LargestPageTest)
#include "tst_largestpage.moc"
