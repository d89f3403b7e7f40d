// X11's selection on a real X server: the editor offers its selection to other programs without
// copying it at each change, and another program reads it as the page showed it.
#include "editor/editorcommands.h"
#include "editor/editorcontrol.h"
#include "editor/selectionoffer.h"
#include "privatedesktop.h"
#include "platform/text/memorybudget.h"
#include "platform/text/textfile.h"
#include "support/pagetext.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

namespace {
using SB = QsciScintillaBase;

// Counts the engine's copies of the selection: each one reaches toMimeData.
struct CountingEditor : EditorControl {
    mutable int copies = 0;
    QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override
    {
        ++copies;
        return EditorControl::toMimeData(text, rectangular);
    }
};

// What another program on the X server reads as the primary selection: this program run again
// as a plain client, the test answering its request meanwhile.
QString readByAnotherProgram()
{
    QProcess reader;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VM_READ_PRIMARY"), QStringLiteral("1"));
    reader.setProcessEnvironment(environment);
    reader.start(QCoreApplication::applicationFilePath(), {});
    if (!QTest::qWaitFor([&] { return reader.state() == QProcess::NotRunning; }, vm::test::kLongWaitMs))
        vm::test::stopChild(reader);
    return reader.exitCode() == 0 ? QString::fromUtf8(reader.readAllStandardOutput()) : QStringLiteral("<no answer>");
}

const SelectionOffer* offerOnTheServer()
{
    return qobject_cast<const SelectionOffer*>(QGuiApplication::clipboard()->mimeData(QClipboard::Selection));
}

struct Caret {
    long caret, anchor, caretSpace, anchorSpace, topLine;
    bool operator==(const Caret&) const = default;
};

Caret caretOf(const EditorControl& e)
{
    return {e.SendScintilla(SB::SCI_GETCURRENTPOS), e.SendScintilla(SB::SCI_GETANCHOR),
            e.SendScintilla(SB::SCI_GETSELECTIONNCARETVIRTUALSPACE, 0L),
            e.SendScintilla(SB::SCI_GETSELECTIONNANCHORVIRTUALSPACE, 0L), e.SendScintilla(SB::SCI_GETFIRSTVISIBLELINE)};
}

char* describe(const Caret& c)
{
    return QTest::toString(QStringLiteral("caret %1+%2 anchor %3+%4 top line %5")
                               .arg(c.caret).arg(c.caretSpace).arg(c.anchor).arg(c.anchorSpace).arg(c.topLine));
}
}

namespace QTest {
template <> char* toString(const Caret& c) { return describe(c); }
}

// Each row runs in a process of its own on one private X server, started once for the whole
// test: a server a row costs a busy machine seconds each.
class PrimarySelectionTest : public QObject {
    Q_OBJECT
    std::unique_ptr<vm::test::desktop::PrivateDesktop> m_server;
    // In the test's own process: runs the current row in a process of its own on the server and
    // gives how it went ("" when it passed); nothing in that process, which goes on with the row.
    std::optional<QString> runOnTheServer()
    {
        if (vm::test::inOwnProcess())
            return std::nullopt;
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        qputenv("QT_QPA_PLATFORM", "xcb");
        const QString failure = vm::test::runInOwnProcess(vm::test::kLongWaitMs);
        qputenv("QT_QPA_PLATFORM", platform);
        return failure;
    }

private slots:
    void initTestCase()
    {
        if (vm::test::inOwnProcess())
            return;
        m_server = std::make_unique<vm::test::desktop::PrivateDesktop>(vm::test::desktop::WindowManager::None);
        if (m_server->missing())
            QSKIP(qPrintable("No X server: " + m_server->why()));
        QVERIFY2(m_server->why().isEmpty(), qPrintable("No X server: " + m_server->why()));
    }
    void cleanupTestCase() { m_server.reset(); }
    void init() { EditorGlobals::resetInstance(); }
    void extendingTheSelectionCopiesNothing_data();
    void extendingTheSelectionCopiesNothing();
    void anotherProgramReadsTheSelectionAsShown_data();
    void anotherProgramReadsTheSelectionAsShown();
    void aMiddleClickIntoThePageKeepsItsBytes();
    void aMiddleClickOfOutsideHeldCharactersIsRefused();
    void aMiddleClickOfABlockPastTheLargestPageIsRefused();
    void aMacroExtendsTheSelectionWithoutCopies_data();
    void aMacroExtendsTheSelectionWithoutCopies();
    void everyWayOfSelectingAllCopiesNothing_data();
    void everyWayOfSelectingAllCopiesNothing();
};

// Each key that moves the selection's end (and Select All) ends where the engine's own command
// ends, the remembered column too, and the engine copies nothing for X11 on the way.
void PrimarySelectionTest::extendingTheSelectionCopiesNothing_data()
{
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<unsigned>("message");
    QTest::addColumn<bool>("backward");
    const struct {
        const char* name;
        QKeyCombination key;
        unsigned message;
    } keys[] = {
        {"Shift+Left", Qt::SHIFT | Qt::Key_Left, SB::SCI_CHARLEFTEXTEND},
        {"Shift+Right", Qt::SHIFT | Qt::Key_Right, SB::SCI_CHARRIGHTEXTEND},
        {"Shift+Up", Qt::SHIFT | Qt::Key_Up, SB::SCI_LINEUPEXTEND},
        {"Shift+Down", Qt::SHIFT | Qt::Key_Down, SB::SCI_LINEDOWNEXTEND},
        {"Shift+Home", Qt::SHIFT | Qt::Key_Home, SB::SCI_VCHOMEEXTEND},
        {"Shift+End", Qt::SHIFT | Qt::Key_End, SB::SCI_LINEENDEXTEND},
        {"Ctrl+Shift+Left", Qt::CTRL | Qt::SHIFT | Qt::Key_Left, SB::SCI_WORDLEFTEXTEND},
        {"Ctrl+Shift+Right", Qt::CTRL | Qt::SHIFT | Qt::Key_Right, SB::SCI_WORDRIGHTEXTEND},
        {"Shift+PgUp", Qt::SHIFT | Qt::Key_PageUp, SB::SCI_PAGEUPEXTEND},
        {"Shift+PgDown", Qt::SHIFT | Qt::Key_PageDown, SB::SCI_PAGEDOWNEXTEND},
        {"Ctrl+Shift+Home", Qt::CTRL | Qt::SHIFT | Qt::Key_Home, SB::SCI_DOCUMENTSTARTEXTEND},
        {"Ctrl+Shift+End", Qt::CTRL | Qt::SHIFT | Qt::Key_End, SB::SCI_DOCUMENTENDEXTEND},
        {"Ctrl+A", Qt::CTRL | Qt::Key_A, SB::SCI_SELECTALL},
    };
    for (const auto& k : keys)
        for (const bool backward : {false, true})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2 selection").arg(k.name, backward ? "backward" : "forward")))
                << k.key << k.message << backward;
}

void PrimarySelectionTest::extendingTheSelectionCopiesNothing()
{
    if (const std::optional<QString> failure = runOnTheServer()) {
        QVERIFY2(failure->isEmpty(), qPrintable(*failure));
        return;
    }
    QFETCH(QKeyCombination, key);
    QFETCH(unsigned, message);
    QFETCH(bool, backward);
    vm::test::TestHome home;
    // Lines of different lengths, so that a move up or down keeps a column of its own.
    QString text;
    for (int line = 0; line < 400; ++line)
        text += QStringLiteral("<p id=\"r%1\">%2 words here</p>\n").arg(line).arg(QString(line % 37, u'x'));
    CountingEditor ours;
    CountingEditor engines;   // the engine's own command, for the place it ends
    for (CountingEditor* e : {&ours, &engines}) {
        e->resize(600, 400);
        e->show();
        QVERIFY(QTest::qWaitForWindowExposed(e));
        e->SetText(text);
        const long middle = e->SendScintilla(SB::SCI_POSITIONFROMLINE, 200L) + 12;
        const long later = e->SendScintilla(SB::SCI_POSITIONFROMLINE, 230L) + 25;
        e->SendScintilla(SB::SCI_SETSEL, backward ? later : middle, backward ? middle : later);
        e->SendScintilla(SB::SCI_SCROLLCARET);
        e->copies = 0;
    }
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(&ours, key.key(), key.keyboardModifiers());
        engines.SendScintilla(message);
    }
    QVERIFY2(engines.copies > 0, "the engine copied nothing: no X11 selection here to test with");
    QCOMPARE(ours.copies, 0);
    QCOMPARE(caretOf(ours), caretOf(engines));
    QCOMPARE(ours.hasSelectedText(), engines.hasSelectedText());
    QCOMPARE(vm::test::selectionText(ours), vm::test::selectionText(engines));
    // The column a move up or down keeps.
    ours.SendScintilla(SB::SCI_LINEDOWN);
    engines.SendScintilla(SB::SCI_LINEDOWN);
    QCOMPARE(caretOf(ours), caretOf(engines));
}

// A page of over a megabyte (which the memory rule is asked about), with a byte its charset
// gives no character or in plain UTF-8: the whole page selected and the selection's end moved many times by keys
// (or the selection set at once, as Find sets it), then another program asks for X11's
// selection, while it stands, after text typed over it or before it, or after the page was
// closed: it gets the text last selected, the byte as the U+FFFD browsers show. The text is made
// once, when asked, not at each change, nor for a change that leaves it as it was.
void PrimarySelectionTest::anotherProgramReadsTheSelectionAsShown_data()
{
    QTest::addColumn<bool>("held");
    QTest::addColumn<bool>("byKeys");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("madeBefore"); // times made before the other program asks
    QTest::newRow("keys, asked while it stands") << true << true << QString() << 0;
    QTest::newRow("keys, asked after text typed over it") << true << true << QStringLiteral("typed over") << 1;
    QTest::newRow("keys, asked after text put in before it") << true << true << QStringLiteral("put in before") << 0;
    QTest::newRow("keys, asked after the page closed") << true << true << QStringLiteral("closed") << 1;
    QTest::newRow("set as Find sets it, asked after text typed over it") << true << false << QStringLiteral("typed over") << 1;
    // Nothing held: the text made must still be a copy, not a view of the bytes the typing changes.
    QTest::newRow("UTF-8 page, keys, asked after text typed over it") << false << true << QStringLiteral("typed over") << 1;
}

void PrimarySelectionTest::anotherProgramReadsTheSelectionAsShown()
{
    if (const std::optional<QString> failure = runOnTheServer()) {
        QVERIFY2(failure->isEmpty(), qPrintable(*failure));
        return;
    }
    QFETCH(bool, held);
    QFETCH(bool, byKeys);
    QFETCH(QString, after);
    QFETCH(int, madeBefore);
    vm::test::TestHome home;
    QByteArray page = held ? "<meta charset=\"shift_jis\"><p>a\xA0" "b</p>\n" : "<meta charset=\"utf-8\"><p>a\xC2\xA0" "b</p>\n";
    while (page.size() < (qsizetype(3) << 19))
        page += "<p class=\"row\">Row of the page, plain text.</p>\n";
    const QString path = home.path() + QStringLiteral("/page.html");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(page) == page.size());
    file.close();
    auto editor = std::make_unique<EditorControl>();
    editor->resize(600, 400);
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    QString error;
    QVERIFY2(editor->OpenFile(path, &error), qPrintable(error));
    if (byKeys) {
        QTest::keyClick(editor.get(), Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
        for (int i = 0; i < 40; ++i)
            QTest::keyClick(editor.get(), Qt::Key_Left, Qt::ShiftModifier);
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(editor.get(), Qt::Key_Right, Qt::ShiftModifier);
    } else {
        editor->SendScintilla(SB::SCI_SETSEL, 0L, editor->SendScintilla(SB::SCI_GETLENGTH) - 30);
    }
    const QString expected =
        (held ? QString::fromLatin1(page).replace(QChar(0xA0), QChar(0xFFFD)) : QString::fromUtf8(page)).chopped(30);
    const SelectionOffer* offer = offerOnTheServer();
    QVERIFY(offer);
    QCOMPARE(offer->made(), 0);
    if (after == "typed over") {
        QTest::keyClicks(editor.get(), "x");
    } else if (after == "put in before") {
        editor->SendScintilla(SB::SCI_INSERTTEXT, 0UL, "<!-- before -->\n");
        editor->SendScintilla(SB::SCI_DELETERANGE, 0L, 5L);
    } else if (after == "closed") {
        editor.reset();
    }
    QCOMPARE(offer->made(), madeBefore);
    const QString read = readByAnotherProgram();
    QCOMPARE(read.size(), expected.size());
    QVERIFY(read == expected);
    QCOMPARE(offer->made(), 1);
}

// A selection holding a byte no character stands for, pasted back into the page with a middle
// click, is that byte again, not the U+FFFD other programs are given.
void PrimarySelectionTest::aMiddleClickIntoThePageKeepsItsBytes()
{
    if (const std::optional<QString> failure = runOnTheServer()) {
        QVERIFY2(failure->isEmpty(), qPrintable(*failure));
        return;
    }
    vm::test::TestHome home;
    const QByteArray page = "<meta charset=\"gbk\">\nb\xD6\xD0\x81\n";
    const QString path = home.path() + QStringLiteral("/page.html");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(page) == page.size());
    file.close();
    EditorControl editor;
    editor.resize(600, 400);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QString error;
    QVERIFY2(editor.OpenFile(path, &error), qPrintable(error));
    const long line = editor.SendScintilla(SB::SCI_POSITIONFROMLINE, 1L);
    const long length = editor.SendScintilla(SB::SCI_GETLENGTH);
    editor.SendScintilla(SB::SCI_SETSEL, line, length);
    QVERIFY(offerOnTheServer());
    // Below the last line: the click puts the caret at the end of the text.
    QTest::mouseClick(editor.viewport(), Qt::MiddleButton, {}, QPoint(400, 380));
    QTRY_VERIFY(editor.SendScintilla(SB::SCI_GETLENGTH) > length);
    QVERIFY2(editor.SaveFile(path, &error), qPrintable(error));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), page + "b\xD6\xD0\x81\n");
}

// X11's selection of another program holding a character of the range held bytes are kept in
// is refused, as the open refuses such a file: nothing comes in, the reason is said.
void PrimarySelectionTest::aMiddleClickOfOutsideHeldCharactersIsRefused()
{
    if (const std::optional<QString> failure = runOnTheServer()) {
        QVERIFY2(failure->isEmpty(), qPrintable(*failure));
        return;
    }
    vm::test::TestHome home;
    vm::test::ScriptedDialogs dialogs;
    EditorControl editor;
    editor.resize(600, 400);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.SetText(QStringLiteral("page\n"));
    QString error;
    vm::textfile::Decoded decoded;
    const QString outside = QStringLiteral("P") + QString::fromUcs4(U"\U00100081", 1) + QStringLiteral("Q");
    QVERIFY(!vm::textfile::decode(outside.toUtf8(), &decoded, &error));
    dialogs.expectMessage(vm::MsgAnswer::OK, error);
    QGuiApplication::clipboard()->setText(outside, QClipboard::Selection);
    QVERIFY(!offerOnTheServer());
    QTest::mouseClick(editor.viewport(), Qt::MiddleButton, {}, QPoint(400, 380));
    QTRY_COMPARE(dialogs.pending(), 0);
    QCOMPARE(vm::test::pageText(editor), QStringLiteral("page\n"));
}

// A block middle-clicked in puts each row into a line of its own at the click's column, padding the
// short lines out to it: counted so, it is refused whole where the page cannot hold it.
void PrimarySelectionTest::aMiddleClickOfABlockPastTheLargestPageIsRefused()
{
    if (const std::optional<QString> failure = runOnTheServer()) {
        QVERIFY2(failure->isEmpty(), qPrintable(*failure));
        return;
    }
    vm::test::TestHome home;
    vm::test::ScriptedDialogs dialogs;
    EditorControl editor;
    editor.resize(600, 400);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const QString page = QString(60, u'w') + QStringLiteral("\ns\ns\ns\n");
    editor.SetText(page);
    // The rows' own letters fit, not the spaces before them.
    const vm::memorybudget::LargestPageForTests largest(page.size() + 20);
    auto* block = new QMimeData;
    block->setText(QStringLiteral("AB\nCD\nEF\nGH"));
    block->setData(QStringLiteral("text/x-qscintilla-rectangular"), QByteArray());
    QGuiApplication::clipboard()->setMimeData(block, QClipboard::Selection);
    dialogs.expectMessage(vm::MsgAnswer::OK, "a page can hold");
    const QPoint at(int(editor.SendScintilla(SB::SCI_POINTXFROMPOSITION, 0L, 50L)),
                    int(editor.SendScintilla(SB::SCI_POINTYFROMPOSITION, 0L, 50L)) + 2);
    QTest::mouseClick(editor.viewport(), Qt::MiddleButton, {}, at);
    QTRY_COMPARE(dialogs.pending(), 0);
    QCOMPARE(vm::test::pageText(editor), page);
}

// A macro of keys that extend the selection (or Select All), then Copy, played at another place
// of the page selects and copies as many characters there; the engine copies the selection for
// X11 neither while it is recorded nor while it plays.
void PrimarySelectionTest::aMacroExtendsTheSelectionWithoutCopies_data()
{
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<int>("times");
    QTest::addColumn<QString>("recorded");
    QTest::addColumn<QString>("played");
    const QString page = QStringLiteral("abcdefgh\nijklmnop\n");
    QTest::newRow("Shift+Right three times") << (Qt::SHIFT | Qt::Key_Right) << 3 << "efg" << "mno";
    QTest::newRow("Shift+Left three times") << (Qt::SHIFT | Qt::Key_Left) << 3 << "bcd" << "jkl";
    QTest::newRow("Ctrl+Shift+End") << (Qt::CTRL | Qt::SHIFT | Qt::Key_End) << 1 << page.mid(4) << page.mid(13);
    QTest::newRow("Ctrl+A") << (Qt::CTRL | Qt::Key_A) << 1 << page << page;
}

void PrimarySelectionTest::aMacroExtendsTheSelectionWithoutCopies()
{
    if (const std::optional<QString> failure = runOnTheServer()) {
        QVERIFY2(failure->isEmpty(), qPrintable(*failure));
        return;
    }
    QFETCH(QKeyCombination, key);
    QFETCH(int, times);
    QFETCH(QString, recorded);
    QFETCH(QString, played);
    vm::test::TestHome home;
    CountingEditor editor;
    editor.resize(600, 400);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.SetText(QStringLiteral("abcdefgh\nijklmnop\n"));
    QClipboard* clipboard = QGuiApplication::clipboard();
    editor.SendScintilla(SB::SCI_GOTOPOS, 4L);
    editor.copies = 0;
    QVERIFY(editor.ExecuteCmd(EditorCmdRecordMacro));
    for (int i = 0; i < times; ++i)
        QTest::keyClick(&editor, key.key(), key.keyboardModifiers());
    QCOMPARE(editor.copies, 0);
    QTest::keyClick(&editor, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(editor.ExecuteCmd(EditorCmdRecordMacro));
    QCOMPARE(vm::test::selectionText(editor), recorded);
    QCOMPARE(clipboard->text(), recorded);

    editor.SendScintilla(SB::SCI_GOTOPOS, 13L);
    clipboard->clear();
    editor.copies = 0;
    QVERIFY(editor.ExecuteCmd(EditorCmdPlayMacro1));
    QCOMPARE(editor.copies, 1);   // Copy's own
    QCOMPARE(vm::test::selectionText(editor), played);
    QCOMPARE(clipboard->text(), played);
}

// Selecting the whole page by any way in offers it without the engine's copy, which for a
// page of 100 MB takes a second: the base class's call (the context menu's), and a command
// that selects all when nothing is selected (and leaves nothing selected after it).
void PrimarySelectionTest::everyWayOfSelectingAllCopiesNothing_data()
{
    QTest::addColumn<std::function<void(EditorControl&)>>("selectAll");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("selected");
    QTest::newRow("Select All of the editor's own menu")
        << std::function<void(EditorControl&)>([](EditorControl& e) { static_cast<QsciScintilla&>(e).selectAll(); })
        << QStringLiteral("one\n\ntwo\n") << QStringLiteral("one\n\ntwo\n");
    QTest::newRow("Delete Blank Lines with nothing selected")
        << std::function<void(EditorControl&)>([](EditorControl& e) { e.ExecuteCmd(EditorCmdDeleteBlankLines); })
        << QStringLiteral("one\ntwo\n") << QString();
}

void PrimarySelectionTest::everyWayOfSelectingAllCopiesNothing()
{
    if (const std::optional<QString> failure = runOnTheServer()) {
        QVERIFY2(failure->isEmpty(), qPrintable(*failure));
        return;
    }
    QFETCH(std::function<void(EditorControl&)>, selectAll);
    QFETCH(QString, after);
    vm::test::TestHome home;
    CountingEditor ours;
    CountingEditor engines;
    for (CountingEditor* e : {&ours, &engines}) {
        e->resize(600, 400);
        e->show();
        QVERIFY(QTest::qWaitForWindowExposed(e));
        e->SetText(QStringLiteral("one\n\ntwo\n"));
        e->copies = 0;
    }
    selectAll(ours);
    engines.SendScintilla(SB::SCI_SELECTALL);
    QVERIFY2(engines.copies > 0, "the engine copied nothing: no X11 selection here to test with");
    QCOMPARE(ours.copies, 0);
    QCOMPARE(vm::test::pageText(ours), after);
    QTEST(vm::test::selectionText(ours), "selected");
    QVERIFY(offerOnTheServer());
}

int main(int argc, char** argv)
{
    // As the other program: prints X11's selection as it reads it.
    if (qEnvironmentVariableIsSet("VM_READ_PRIMARY")) {
        QGuiApplication app(argc, argv);
        const QByteArray text = QGuiApplication::clipboard()->text(QClipboard::Selection).toUtf8();
        return std::fwrite(text.constData(), 1, size_t(text.size()), stdout) == size_t(text.size()) ? 0 : 1;
    }
    QApplication app(argc, argv);
    PrimarySelectionTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_primaryselection.moc"
