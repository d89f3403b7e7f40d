// Every kind of edit with a screen reader's client listening to text changes over a private
// accessibility bus, through Qt's own bridge on a private X server: the program lives on, and
// the client hears where the text changed, never a whole large page at once.

#include "accessibilityclient.h"
#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcommands.h"
#include "editor/editorcontrol.h"
#include "editor/editorglobals.h"
#include "privatedesktop.h"
#include "proofing/tidy/tidyruns.h"
#include "support/childprocess.h"
#include "support/ownprocess.h"
#include "support/pagetext.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMimeData>
#include <QMouseEvent>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace {
using namespace vm::test;

QByteArray lines(int count, const QByteArray& line)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += line;
    return text;
}

// A change from one text to another as one deletion and one insertion at one place, as short as
// it can be: what both texts begin with left out, then what they both end with. In characters,
// as AT-SPI counts them.
struct Change {
    int offset = 0;
    QString removed;
    QString inserted;
};

Change shortestChange(const QString& before, const QString& after)
{
    const QList<uint> from = before.toUcs4();
    const QList<uint> to = after.toUcs4();
    qsizetype head = 0;
    while (head < from.size() && head < to.size() && from[head] == to[head])
        ++head;
    qsizetype tail = 0;
    while (tail < std::min(from.size(), to.size()) - head && from[from.size() - 1 - tail] == to[to.size() - 1 - tail])
        ++tail;
    const auto text = [](const QList<uint>& all, qsizetype start, qsizetype size) {
        const QList<uint> part = all.mid(start, size);
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(part.constData()), part.size());
    };
    return {int(head), text(from, head, from.size() - head - tail), text(to, head, to.size() - head - tail)};
}

int characters(const QString& text)
{
    return int(text.toUcs4().size());
}

// A Shift_JIS page with a byte that starts no character, and the text it shows after its
// meta element.
const QByteArray kKeptBytePage = "<meta charset=\"shift_jis\">a\x81 b";
constexpr long kAfterMeta = 26;
const QString kKeptByteShown = QStringLiteral("<meta charset=\"shift_jis\">a\uFFFD b");

// A page with two boxes (bytes GBK has no character for) between two words, and the same with
// two characters past U+FFFF, each with lines to sort; and what the client is to read there.
const QByteArray kBoxesPage = "<meta charset=\"gbk\">\n<p>word1 \xFF\xFF word2</p>\n<p>b line</p>\n<p>a line</p>\n";
const QString kBoxesShown = QStringLiteral("word1 \uFFFD\uFFFD word2");
const QByteArray kEmojiPage =
    "<meta charset=\"utf-8\">\n<p>word1 \xF0\x9F\x98\x80\xF0\x9F\x98\x80 word2</p>\n<p>b line</p>\n<p>a line</p>\n";
const QString kEmojiShown = QStringLiteral("word1 \U0001F600\U0001F600 word2");

// A drag takes its text as a copy does.
struct DragSource : EditorControl {
    using EditorControl::toMimeData;
};

using SB = QsciScintillaBase;

// The byte position of the first `ascii` in the editor's text.
long positionOf(EditorControl* editor, const char* ascii)
{
    return long(QByteArray(reinterpret_cast<const char*>(editor->SendScintilla(SB::SCI_GETCHARACTERPOINTER))).indexOf(ascii));
}

// Where the two boxes (or characters) begin and end.
long boxes(EditorControl* editor)
{
    return positionOf(editor, "word1 ") + 6;
}

long afterBoxes(EditorControl* editor)
{
    return positionOf(editor, " word2");
}

// A key pressed in the editor, as the window gives it to the editor that has the keyboard.
void key(EditorControl* editor, Qt::Key key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(editor, &release);
}

EditorGlobals::Search search(const QString& text, const QString& replacement)
{
    EditorGlobals::Search s;
    s.text = text;
    s.replacement = replacement;
    return s;
}

// An edit of a page, made as the user makes it, after the steps that set it up.
struct PageEdit {
    std::function<void(DocumentWindow*)> setUp;
    std::function<void(DocumentWindow*)> edit;
};

const std::map<QString, PageEdit>& pageEdits()
{
    const auto none = [](DocumentWindow*) {};
    const auto caretAfterBoxes = [](DocumentWindow* d) { d->cdm1->SendScintilla(SB::SCI_GOTOPOS, afterBoxes(d->cdm1)); };
    const auto boxesSelected = [](DocumentWindow* d) { d->cdm1->SendScintilla(SB::SCI_SETSEL, boxes(d->cdm1), afterBoxes(d->cdm1)); };
    const auto backspaced = [caretAfterBoxes](DocumentWindow* d) {
        caretAfterBoxes(d);
        key(d->cdm1, Qt::Key_Backspace);
    };
    static const std::map<QString, PageEdit> all{
        {"typing between the boxes",
         {[](DocumentWindow* d) { d->cdm1->SendScintilla(SB::SCI_GOTOPOS, boxes(d->cdm1) + 4); },
          [](DocumentWindow* d) { key(d->cdm1, Qt::Key_X, QStringLiteral("x")); }}},
        {"typing a character beyond U+FFFF between the boxes",
         {[](DocumentWindow* d) { d->cdm1->SendScintilla(SB::SCI_GOTOPOS, boxes(d->cdm1) + 4); },
          [](DocumentWindow* d) { key(d->cdm1, Qt::Key_unknown, QStringLiteral("\U0001F600")); }}},
        {"Backspace", {caretAfterBoxes, [](DocumentWindow* d) { key(d->cdm1, Qt::Key_Backspace); }}},
        {"Delete",
         {[](DocumentWindow* d) { d->cdm1->SendScintilla(SB::SCI_GOTOPOS, boxes(d->cdm1)); },
          [](DocumentWindow* d) { key(d->cdm1, Qt::Key_Delete); }}},
        {"Cut",
         {[](DocumentWindow* d) { d->cdm1->SendScintilla(SB::SCI_SETSEL, positionOf(d->cdm1, "word1"), afterBoxes(d->cdm1)); },
          [](DocumentWindow* d) { d->cdm1->Cut(); }}},
        {"Paste",
         {[boxesSelected](DocumentWindow* d) {
              boxesSelected(d);
              d->cdm1->Copy();
              d->cdm1->SendScintilla(SB::SCI_GOTOPOS, positionOf(d->cdm1, "a line"));
          },
          [](DocumentWindow* d) { d->cdm1->Paste(); }}},
        {"drag and drop",
         {boxesSelected,
          [](DocumentWindow* d) {
              QMimeData* (EditorControl::*drag)(const QByteArray&, bool) const = &DragSource::toMimeData;
              const std::unique_ptr<QMimeData> data((d->cdm1->*drag)(vm::test::selectionText(*d->cdm1).toUtf8(), false));
              // Below the page's last line: at its end.
              const QPoint end = d->cdm1->viewport()->rect().bottomRight() - QPoint(4, 4);
              QDragEnterEvent enter(end, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
              QCoreApplication::sendEvent(d->cdm1->viewport(), &enter);
              QDropEvent drop(end, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
              QCoreApplication::sendEvent(d->cdm1->viewport(), &drop);
          }}},
        {"Sort Text",
         {[](DocumentWindow* d) {
              d->cdm1->SendScintilla(SB::SCI_SETSEL, d->cdm1->SendScintilla(SB::SCI_POSITIONFROMLINE, 1L),
                                     d->cdm1->SendScintilla(SB::SCI_GETLENGTH));
          },
          [](DocumentWindow* d) { d->Sortiraj(1); }}},
        {"upper case",
         {[](DocumentWindow* d) {
              d->cdm1->SendScintilla(SB::SCI_SETSEL, positionOf(d->cdm1, "word1"), positionOf(d->cdm1, " word2") + 6);
          },
          [](DocumentWindow* d) { QVERIFY(d->cdm1->ExecuteCmd(EditorCmdUppercase)); }}},
        {"HTML Tidy", {none, [](DocumentWindow* d) { vm::proofing::RunHtmlTidy(d); }}},
        // The word after the boxes is the next match.
        {"Replace",
         {[](DocumentWindow* d) { d->cdm1->SendScintilla(SB::SCI_SETSEL, positionOf(d->cdm1, "word1"), positionOf(d->cdm1, "word1") + 4); },
          [](DocumentWindow* d) { QVERIFY(d->cdm1->ReplaceNext(search(QStringLiteral("word"), QStringLiteral("w")))); }}},
        {"Replace All", {none, [](DocumentWindow* d) { QCOMPARE(d->cdm1->ReplaceAll(search(QStringLiteral("word"), QStringLiteral("w"))), 2); }}},
        {"Undo", {backspaced, [](DocumentWindow* d) { d->cdm1->Undo(); }}},
        {"Redo",
         {[backspaced](DocumentWindow* d) {
              backspaced(d);
              d->cdm1->Undo();
          },
          [](DocumentWindow* d) { d->cdm1->Redo(); }}},
        {"a macro",
         {[caretAfterBoxes](DocumentWindow* d) {
              EditorGlobals::resetInstance();
              caretAfterBoxes(d);
              QVERIFY(d->cdm1->ExecuteCmd(EditorCmdRecordMacro));
              key(d->cdm1, Qt::Key_Backspace);
              QVERIFY(d->cdm1->ExecuteCmd(EditorCmdRecordMacro));
          },
          [](DocumentWindow* d) { QVERIFY(d->cdm1->ExecuteCmd(EditorCmdPlayMacro1)); }}},
        // A character that differs from the one it replaces in its second half in UTF-16.
        {"Replace by the next character",
         {[](DocumentWindow* d) { d->cdm1->SendScintilla(SB::SCI_SETSEL, boxes(d->cdm1), boxes(d->cdm1) + 4); },
          [](DocumentWindow* d) {
              QVERIFY(d->cdm1->ReplaceNext(search(QStringLiteral("\U0001F600"), QStringLiteral("\U0001F601"))));
          }}},
    };
    return all;
}

// The editor's whole text as its accessible interface gives it to a screen reader.
QString accessibleText(EditorControl* editor)
{
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(editor)->textInterface();
    return text->text(0, text->characterCount());
}

// The text after the changes heard, each put in where the client was told; "" when one does not
// fit the text (its text is not there to take away, or its offset is outside).
std::optional<QString> replayed(const QString& before, const QList<Heard>& heard)
{
    QList<uint> text = before.toUcs4();
    for (const Heard& one : heard) {
        const QList<uint> carried = one.text.toUcs4();
        if (one.offset < 0 || one.offset > text.size())
            return std::nullopt;
        if (one.type.endsWith(QLatin1String(":delete"))) {
            if (text.mid(one.offset, carried.size()) != carried)
                return std::nullopt;
            text.remove(one.offset, carried.size());
        } else {
            for (qsizetype i = 0; i < carried.size(); ++i)
                text.insert(one.offset + i, carried[i]);
        }
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(text.constData()), text.size());
}

void openFile(EditorControl& editor, const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
    out.close();
    QString error;
    QVERIFY2(editor.OpenFile(path, &error), qPrintable(error));
}
}

class ScreenReaderEditsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void editIsHeard_data();
    void editIsHeard();
    void everyEditIsHeardAsThePageShowsIt_data();
    void everyEditIsHeardAsThePageShowsIt();
    void aBlockIsToldOneSelectionALine();
    void cleanupTestCase();

private:
    // One X server and one pair of buses for every row, each row's program and client in turn:
    // starting them again for each row made most of the test's work on a loaded machine.
    std::unique_ptr<vm::test::desktop::PrivateDesktop> m_desktop;
    std::unique_ptr<PrivateAccessibilityBus> m_bus;
};

void ScreenReaderEditsTest::initTestCase()
{
    if (inOwnProcess())
        return;
    m_desktop = std::make_unique<vm::test::desktop::PrivateDesktop>(vm::test::desktop::WindowManager::None);
    if (m_desktop->missing())
        QSKIP(qPrintable("No X server: " + m_desktop->why()));
    QVERIFY2(m_desktop->why().isEmpty(), qPrintable(m_desktop->why()));
    m_bus = std::make_unique<PrivateAccessibilityBus>();
    if (m_bus->missing())
        QSKIP(qPrintable("No accessibility bus: " + m_bus->why()));
    QVERIFY2(m_bus->why().isEmpty(), qPrintable(m_bus->why()));
}

void ScreenReaderEditsTest::cleanupTestCase()
{
    // The buses before the X server, as they came after it.
    m_bus.reset();
    m_desktop.reset();
}

// The most a change may carry to the client: a page is never sent whole.
constexpr int kMostCarried = 1 << 16;

void ScreenReaderEditsTest::editIsHeard_data()
{
    QTest::addColumn<QByteArray>("text");   // set, or opened for an edit "... over kept bytes"
    QTest::addColumn<int>("caret");
    QTest::addColumn<QByteArray>("typed");  // at the caret before an undo or redo
    QTest::addColumn<QString>("edit");
    // What the client hears first: where the change begins and whether text came or went.
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("kind");
    // The text the client hears taken away and put in; not checked when null.
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("inserted");
    // The length, in characters, the client is told of the first change: the change's own, however
    // much of its text is carried.
    QTest::addColumn<int>("length");

    const QByteArray page = "<p>one</p>\n<p>two</p>\n";
    const QString unchecked;
    QTest::newRow("undo of a typed letter") << page << 3 << QByteArray("x") << "undo" << 3 << "delete" << "x" << unchecked << 1;
    QTest::newRow("undo of a typed word") << page << 3 << QByteArray("hello") << "undo" << 3 << "delete" << "hello" << "" << 5;
    QTest::newRow("redo") << page << 3 << QByteArray("x") << "redo" << 3 << "insert" << "" << "x" << 1;
    const QString accents = QStringLiteral("x") + QString(5000, QChar(0xE9));
    QTest::newRow("undo of a paste longer than the cap")
        << page << 3 << accents.toUtf8() << "undo" << 3 << "delete" << accents.left(4096) << "" << 5001;
    // 8,000 characters, half of them past U+FFFF; the first 4,096 carried.
    const QString pasted = QStringLiteral("\u00E9\U0001F600").repeated(4000);
    QTest::newRow("paste longer than the cap")
        << page << 3 << pasted.toUtf8() << "paste" << 3 << "insert" << "" << pasted.left(3 * 2048) << 8000;
    // The rest of a row's columns for a change from one whole text to another.
    const auto change = [](QTestData& row, const QString& before, const QString& after) {
        const Change c = shortestChange(before, after);
        row << c.offset << (c.removed.isEmpty() ? "insert" : "delete") << c.removed << c.inserted
            << characters(c.removed.isEmpty() ? c.inserted : c.removed);
    };
    const QByteArray boldLines = QByteArray("<html>\n") + lines(40, "<b>bold</b> and <i>more</i>\n");
    const QString bold = QString::fromUtf8(boldLines);
    change(QTest::newRow("replace all on 40 lines") << boldLines << 0 << QByteArray() << "replace all", bold,
           QString(bold).replace("<b>", "<strong>"));
    change(QTest::newRow("replace all by a shorter word") << boldLines << 0 << QByteArray() << "replace all shorter", bold,
           QString(bold).replace("more", "m"));
    const QString opened = QStringLiteral("<html>\n<p>opened</p>\n");
    change(QTest::newRow("open over a page") << page << 0 << QByteArray() << "open", QString::fromUtf8(page), opened);
    QTest::newRow("open a 3 MB page") << QByteArray() << 0 << QByteArray() << "open large" << 0 << "insert" << unchecked
                                      << unchecked << 60000 * 48;
    change(QTest::newRow("delete blank lines, caret after the last") << QByteArray("a\n\nb\n\n\n") << 7 << QByteArray()
                                                                     << "delete blank lines",
           "a\n\nb\n\n\n", "a\nb\n");
    QTest::newRow("play a macro") << page << 3 << QByteArray() << "play macro" << 3 << "insert" << unchecked << unchecked << 2;
    // A byte kept from the file is told as the one box it shows as.
    QTest::newRow("redo over kept bytes") << kKeptBytePage << 0 << QByteArray() << "redo over kept bytes" << int(kAfterMeta) << "delete"
                                          << QStringLiteral("a\uFFFD b") << "z" << 4;
    change(QTest::newRow("open over kept bytes") << kKeptBytePage << 0 << QByteArray() << "open over kept bytes", kKeptByteShown,
           opened);
    change(QTest::newRow("open a page with kept bytes") << page << 0 << QByteArray() << "open kept bytes",
           QString::fromUtf8(page), kKeptByteShown);
}

void ScreenReaderEditsTest::editIsHeard()
{
    if (!inOwnProcess()) {
        const QString failure = runRowInOwnProcess();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        return;
    }
    QFETCH(QByteArray, text);
    QFETCH(int, caret);
    QFETCH(QByteArray, typed);
    QFETCH(QString, edit);
    QFETCH(int, offset);
    QFETCH(QString, kind);
    QFETCH(QString, removed);
    QFETCH(QString, inserted);
    QFETCH(int, length);

    Listener listener;
    EditorControl editor;
    EditorControl markers;
    const QString notListening = showAndListen(listener, editor, markers);
    QVERIFY2(notListening.isEmpty(), qPrintable(notListening));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.html"));
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(edit == QLatin1String("open large")        ? lines(60000, "<p>Some words of a long page, line on line.</p>\n")
                  : edit == QLatin1String("open kept bytes") ? kKeptBytePage
                                                             : QByteArray("<html>\n<p>opened</p>\n"));
    }
    if (edit.endsWith(QLatin1String("over kept bytes")))
        openFile(editor, dir.filePath(QStringLiteral("kept.html")), text);
    else
        editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, text.constData());
    editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, long(caret));
    EditorGlobals::resetInstance();
    if (edit == QLatin1String("undo") || edit == QLatin1String("redo")) {
        editor.SendScintilla(QsciScintillaBase::SCI_REPLACESEL, typed.constData());
        if (edit == QLatin1String("redo"))
            editor.Undo();
    } else if (edit == QLatin1String("redo over kept bytes")) {
        editor.SendScintilla(QsciScintillaBase::SCI_SETSEL, kAfterMeta, -1L);
        editor.SendScintilla(QsciScintillaBase::SCI_REPLACESEL, "z");
        editor.Undo();
    } else if (edit == QLatin1String("play macro")) {
        QVERIFY(editor.ExecuteCmd(EditorCmdRecordMacro));
        editor.SendScintilla(QsciScintillaBase::SCI_REPLACESEL, "ab");
        QVERIFY(editor.ExecuteCmd(EditorCmdRecordMacro));
        QCOMPARE(EditorGlobals::instance().macroCount(), 1);
        editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, text.constData());
        editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, long(caret));
    }
    mark(markers, "before");
    QVERIFY2(listener.until(QStringLiteral("before"), kLongWaitMs), qPrintable(listener.said()));

    QString error;
    if (edit == QLatin1String("undo")) {
        editor.Undo();
    } else if (edit.startsWith(QLatin1String("redo"))) {
        editor.Redo();
    } else if (edit.startsWith(QLatin1String("replace all"))) {
        EditorGlobals::Search search;
        const bool shorter = edit.endsWith(QLatin1String("shorter"));
        search.text = shorter ? QStringLiteral("more") : QStringLiteral("<b>");
        search.replacement = shorter ? QStringLiteral("m") : QStringLiteral("<strong>");
        QCOMPARE(editor.ReplaceAll(search), 40);
    } else if (edit.startsWith(QLatin1String("open"))) {
        QVERIFY2(editor.OpenFile(file, &error), qPrintable(error));
    } else if (edit == QLatin1String("delete blank lines")) {
        QVERIFY(editor.ExecuteCmd(EditorCmdDeleteBlankLines));
        QCOMPARE(vm::test::pageText(editor), QStringLiteral("a\nb\n"));
    } else if (edit == QLatin1String("paste")) {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(typed));
        editor.Paste();
    } else if (edit == QLatin1String("play macro")) {
        QVERIFY(editor.ExecuteCmd(EditorCmdPlayMacro1));
        QCOMPARE(editor.GetLine(0), QStringLiteral("<p>abone</p>"));
    }
    mark(markers, "after");
    const std::optional<QList<Heard>> heard = listener.until(QStringLiteral("after"), kLongWaitMs);
    QVERIFY2(heard, qPrintable("The marker after the edit was not heard: " + listener.said()));
    QVERIFY2(!heard->isEmpty(), qPrintable("The edit was not heard: " + listener.said()));
    QCOMPARE(heard->first().offset, offset);
    QCOMPARE(heard->first().type, QStringLiteral("object:text-changed:") + kind);
    QCOMPARE(heard->first().length, length);
    // The text each way: its characters and the text.
    const auto carried = [&](const QString& way) {
        const auto one = std::find_if(heard->begin(), heard->end(), [&](const Heard& h) { return h.type.endsWith(way); });
        return one == heard->end() ? QStringLiteral("nothing") : QStringLiteral("%1 %2").arg(one->carried).arg(one->text);
    };
    const auto expected = [](const QString& text) {
        return text.isEmpty() ? QStringLiteral("nothing") : QStringLiteral("%1 %2").arg(characters(text)).arg(text);
    };
    if (!removed.isNull())
        QCOMPARE(carried(QStringLiteral(":delete")), expected(removed));
    if (!inserted.isNull())
        QCOMPARE(carried(QStringLiteral(":insert")), expected(inserted));
    for (const Heard& one : *heard)
        QVERIFY2(one.carried <= kMostCarried, qPrintable(QStringLiteral("%1 carried %2 characters").arg(one.type).arg(one.carried)));
    QVERIFY2(listener.errors().isEmpty(), qPrintable(listener.errors()));
}

void ScreenReaderEditsTest::everyEditIsHeardAsThePageShowsIt_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("shown");   // what the client reads of the page's first line
    QTest::addColumn<QString>("edit");
    for (const auto& [name, edit] : pageEdits()) {
        if (!name.startsWith(QLatin1String("Replace by")))
            QTest::addRow("%s, boxes", qPrintable(name)) << kBoxesPage << kBoxesShown << name;
        QTest::addRow("%s, emoji", qPrintable(name)) << kEmojiPage << kEmojiShown << name;
    }
}

// Every kind of edit near bytes the page shows as boxes, and near characters that take two units
// of UTF-16, is heard once, as the change from the text the client read before to the one it
// reads after: each box one U+FFFD, as the client reads the text, offsets and lengths in
// characters, and no more text than changed.
void ScreenReaderEditsTest::everyEditIsHeardAsThePageShowsIt()
{
    if (!inOwnProcess()) {
        const QString failure = runRowInOwnProcess();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        return;
    }
    QFETCH(QByteArray, page);
    QFETCH(QString, shown);
    QFETCH(QString, edit);

    TestHome home;
    ScriptedDialogs dialogs;
    Listener listener;
    QWidget frame;
    auto* host = new DocumentHost(new QMdiArea(&frame), &frame);
    frame.resize(900, 400);
    EditorControl markers;
    const QString path = home.path() + QStringLiteral("/page.html");
    {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(page) == page.size());
    }
    DocumentWindow* doc = OpenFileInNewDocument(path);
    QVERIFY(doc);
    const QString notListening = showAndListen(listener, frame, markers);
    QVERIFY2(notListening.isEmpty(), qPrintable(notListening));
    QVERIFY2(accessibleText(doc->cdm1).contains(shown), qPrintable(accessibleText(doc->cdm1)));

    const PageEdit& steps = pageEdits().at(edit);
    steps.setUp(doc);
    mark(markers, "before");
    QVERIFY2(listener.until(QStringLiteral("before"), kLongWaitMs), qPrintable(listener.said()));
    const QString before = accessibleText(doc->cdm1);

    steps.edit(doc);
    mark(markers, "after");
    const std::optional<QList<Heard>> heard = listener.until(QStringLiteral("after"), kLongWaitMs);
    QVERIFY2(heard, qPrintable("The marker after the edit was not heard: " + listener.said()));
    const QString after = accessibleText(doc->cdm1);
    QVERIFY2(after != before, "the edit changed nothing");

    QString told;
    for (const Heard& one : *heard)
        told += QStringLiteral("%1 %2 %3 %4 \"%5\"\n").arg(one.type).arg(one.offset).arg(one.length).arg(one.carried).arg(one.text);
    const QString context = QStringLiteral("heard:\n%1before: %2\nafter: %3").arg(told, before, after);
    // One change: what went, then what came, at one place.
    QVERIFY2(!heard->isEmpty() && heard->size() <= 2, qPrintable(context));
    if (heard->size() == 2) {
        QVERIFY2(heard->at(0).type.endsWith(QLatin1String(":delete")) && heard->at(1).type.endsWith(QLatin1String(":insert"))
                     && heard->at(0).offset == heard->at(1).offset,
                 qPrintable(context));
    }
    for (const Heard& one : *heard)
        QVERIFY2(one.length == one.carried && one.carried == characters(one.text), qPrintable(context));
    QVERIFY2(replayed(before, *heard) == after, qPrintable(context));
    // No more than changed.
    const Change shortest = shortestChange(before, after);
    int removed = 0;
    int inserted = 0;
    for (const Heard& one : *heard)
        (one.type.endsWith(QLatin1String(":delete")) ? removed : inserted) += one.carried;
    QVERIFY2(removed == characters(shortest.removed) && inserted == characters(shortest.inserted), qPrintable(context));
    QVERIFY2(listener.errors().isEmpty(), qPrintable(listener.errors()));
    QCOMPARE(dialogs.pending(), 0);
    for (DocumentWindow* window : host->documentWindows())
        window->setCloseConfirmed(true);
}

// A block selection (Alt+drag) is told to the client as what it holds, one selection a line, not
// as the text from its anchor to its caret.
void ScreenReaderEditsTest::aBlockIsToldOneSelectionALine()
{
    if (!inOwnProcess()) {
        const QString failure = runRowInOwnProcess();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        return;
    }
    Listener listener({QStringLiteral("selections")});
    EditorControl editor;
    EditorControl markers;
    editor.SetOption(EditorOption::EnableColumnSel, 1);
    editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, lines(3, "abcdefgh\n").constData());
    const QString notListening = showAndListen(listener, editor, markers);
    QVERIFY2(notListening.isEmpty(), qPrintable(notListening));
    // Dragged with Alt from the third character of the first line to the sixth of the third: lines
    // alike, so the block holds the same columns of each whatever the font.
    const auto point = [&](long position) {
        return QPoint(int(editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0L, position)),
                      int(editor.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0L, position)) + 2);
    };
    const QPoint from = point(2);
    const QPoint to = point(23);
    QTest::mousePress(editor.viewport(), Qt::LeftButton, Qt::AltModifier, from);
    // A move a pixel at a time: the engine takes only some of the moves of a held button.
    for (int y = from.y() + 1; y <= to.y(); ++y) {
        const QPoint at(to.x(), y);
        QMouseEvent move(QEvent::MouseMove, at, editor.viewport()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::AltModifier);
        QApplication::sendEvent(editor.viewport(), &move);
    }
    QTest::mouseRelease(editor.viewport(), Qt::LeftButton, Qt::AltModifier, to);
    QCOMPARE(editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONS), 3L);
    const QString expected = QStringLiteral("3 2-5 11-14 20-23");
    QCOMPARE(listener.selectionsTold(expected, kLongWaitMs), expected);
    QVERIFY2(listener.errors().isEmpty(), qPrintable(listener.errors()));
}

QTEST_MAIN(ScreenReaderEditsTest)
#include "screenreader_edits.moc"
