#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/printing.h"
#include "editor/editorcommands.h"
#include "editor/editorcontrol.h"
#include "editor/editorglobals.h"
#include "platform/store/registrystore.h"
#include "platform/text/memorybudget.h"
#include "proofing/hooks/documenthooks.h"
#include "proofing/tidy/tidyruns.h"
#include "proofing/xml/frmparse.h"
#include "proofing/xml/frmxmlgrana.h"
#include "proofing/xml/xmltreemodel.h"
#include "support/memorygroup.h"
#include "support/memoryroom.h"
#include "support/childprocess.h"
#include "support/ownprocess.h"
#include "support/pagetext.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QtTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <functional>
#include <memory>

// The editor a drop reaches, as the drag machinery calls it.
class DropTarget : public EditorControl {
public:
    using EditorControl::dropEvent;
};
Q_DECLARE_METATYPE(std::function<void(DropTarget*)>)
Q_DECLARE_METATYPE(std::function<void(DocumentWindow*)>)
Q_DECLARE_METATYPE(vm::memorybudget::Step)

namespace {
// Room the limited run is given, above what the empty program already takes: a few hundred MB,
// so that the test neither takes long nor starves tests beside it.
constexpr qint64 kRoom = qint64(300) << 20;
// A one-line page takes minutes on a loaded machine.
constexpr int kRunWaitMs = 5 * vm::test::kLongWaitMs;
// The open's reading thread (its stack and allocator arena count against ulimit -v) and its
// progress window take room before the check.
constexpr qint64 kBeforeTheCheck = qint64(48) << 20;
// A record of a log page; every one holds the word Replace All replaces.
constexpr char kAsciiRecord[] = "<entry level=\"info\"><time>2024-05-01</time><text>request served</text></entry>";
constexpr char kLast[] = "<entry><text>needleword</text></entry>";

// Writes the page in pieces, a document of XML, its last record holding the word Find looks for.
// The records written, or -1.
qint64 writePage(const QString& path, qint64 size, const QByteArray& record, bool oneLine)
{
    return vm::test::writeRecords(path, size, record, oneLine, oneLine ? "<log>" : "<log>\n",
                                  QByteArray(kLast) + "</log>\n");
}

// Paints what a step changed (a long line is laid out here) and says how long the step took and
// what is free after it.
void paint(EditorControl* editor, const char* step, QElapsedTimer& clock)
{
    editor->viewport()->repaint();
    QCoreApplication::processEvents();
    qInfo("%s: %lld ms, %lld MB free", step, clock.restart(), vm::memorybudget::availableBytes() >> 20);
}

qint64 textLength(EditorControl* editor)
{
    return editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
}

// A later step that copies the text: done, it leaves the text `lengthDone` long (any length when
// negative: a clean-up) and with `clipboardDone` >= 0 the clipboard that long; refused, the
// memory rule said so with its figures and nothing changed, clipboard included. True when done.
bool doneOrRefused(const vm::test::ScriptedDialogs& dialogs, EditorControl* editor, const char* step,
                   const std::function<void()>& run, qint64 lengthDone, qint64 clipboardDone, QElapsedTimer& clock)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const qint64 length = textLength(editor);
    const qint64 clipboardBefore = clipboard->text().size();
    const qsizetype said = dialogs.messageTexts().size();
    run();
    paint(editor, step, clock);
    const QStringList messages = dialogs.messageTexts().mid(said);
    if (!messages.isEmpty()) {
        const QString refusal = messages.join(u'\n');
        if (!refusal.contains("not enough memory") || !refusal.contains("would need about")) {
            QTest::qFail(qPrintable(QStringLiteral("%1 said: %2").arg(step, refusal)), __FILE__, __LINE__);
            return false;
        }
        qInfo("%s refused: %s", step, qPrintable(refusal));
        if (textLength(editor) != length || clipboard->text().size() != clipboardBefore)
            QTest::qFail(qPrintable(QStringLiteral("%1 was refused but changed the text or the clipboard").arg(step)),
                         __FILE__, __LINE__);
        return false;
    }
    if ((lengthDone >= 0 && textLength(editor) != lengthDone)
        || (clipboardDone >= 0 && clipboard->text().size() != clipboardDone))
        QTest::qFail(qPrintable(QStringLiteral("%1: text %2 long (%3 expected), clipboard %4")
                                    .arg(step).arg(textLength(editor)).arg(lengthDone).arg(clipboard->text().size())),
                     __FILE__, __LINE__);
    return true;
}

// Replace All of `from` (in each of `records` records) by `to`, then Save: each done or refused
// with the figures; a refused Save leaves the file as it was. True when Replace All was done.
bool replaceAllAndSave(const vm::test::ScriptedDialogs& dialogs, DocumentWindow* doc, const QString& from,
                       const QString& to, qint64 records, QElapsedTimer& clock)
{
    EditorControl* editor = doc->cdm1;
    EditorGlobals::Search search;
    search.text = from;
    search.replacement = to;
    const qint64 after = textLength(editor) + (to.size() - from.size()) * records;
    const bool replaced = doneOrRefused(dialogs, editor, "Replace All", [&] { editor->ReplaceAll(search); }, after, -1,
                                        clock);
    const QString path = doc->Caption();
    const QByteArray before = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.read(4096) + QByteArray::number(file.size()) : QByteArray();
    }();
    const qint64 length = textLength(editor);
    if (doneOrRefused(dialogs, editor, "Save", [&] { doc->mnuFileSave(); }, length, -1, clock)) {
        if (QFileInfo(path).size() != length)
            QTest::qFail("the file saved is not the page", __FILE__, __LINE__);
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.read(4096) + QByteArray::number(file.size()) != before)
            QTest::qFail("a refused Save changed the file", __FILE__, __LINE__);
    }
    return replaced;
}
}

// On the fresh page, each done or refused with its figures: Sort Text, then a copy of the page,
// UPPERCASE and Delete Blank Lines of all of it with the clipboard held; then the page's own
// Replace All (a word in each of its `records`) and Save, which the open promised: each step
// done left them their room.
void rewriteAndSave(vm::test::ScriptedDialogs& dialogs, DocumentWindow* doc, qint64 records, QElapsedTimer& clock)
{
    dialogs.setMismatchHandler([](const QString&) {});
    EditorControl* editor = doc->cdm1;
    const qint64 page = textLength(editor);
    const auto keys = [editor](std::initializer_list<QKeyCombination> combos) {
        for (const QKeyCombination combo : combos)
            QTest::keyClick(editor, combo.key(), combo.keyboardModifiers());
    };
    doneOrRefused(dialogs, editor, "Sort Text", [&] {
        keys({Qt::CTRL | Qt::Key_A});
        doc->Sortiraj(2);
    }, page, -1, clock);
    doneOrRefused(dialogs, editor, "Select All, Copy", [&] { keys({Qt::CTRL | Qt::Key_A, Qt::CTRL | Qt::Key_C}); },
                  page, -1, clock);
    doneOrRefused(dialogs, editor, "UPPERCASE", [&] { keys({Qt::CTRL | Qt::Key_A, Qt::CTRL | Qt::SHIFT | Qt::Key_U}); },
                  page, -1, clock);
    doneOrRefused(dialogs, editor, "Delete Blank Lines", [&] {
        keys({Qt::CTRL | Qt::Key_A});
        editor->ExecuteCmd(EditorCmdDeleteBlankLines);
    }, page, -1, clock);
    EditorGlobals::Search search;
    search.text = "request";
    search.replacement = "query";
    QVERIFY(doneOrRefused(dialogs, editor, "Replace All", [&] { editor->ReplaceAll(search); }, page - 2 * records, -1,
                          clock));
    QVERIFY(doneOrRefused(dialogs, editor, "Save", [&] { doc->mnuFileSave(); }, page - 2 * records, -1, clock));
}

// A page opened from its file among the program's windows, the dialogs scripted.
struct OpenedPage {
    vm::test::TestHome home;
    bool storeReset = (vm::RegistryStore::setInstance(nullptr), true);
    QWidget frame;
    DocumentHost host{new QMdiArea(&frame), &frame};
    vm::test::ScriptedDialogs dialogs;
    QTemporaryDir dir;
    QString path = dir.filePath("page.xml");
    DocumentWindow* doc = nullptr;

    explicit OpenedPage(const QByteArray& bytes)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush())
            doc = OpenFileInNewDocument(path);
    }
    QByteArray fileBytes() const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

class MemoryLimitTest : public QObject {
    Q_OBJECT
private slots:
    void largestAdmittedPageSurvivesEveryStep_data();
    void largestAdmittedPageSurvivesEveryStep();
    void programSharesOneArenaAmongItsThreads();
    void everyWayToTheClipboardAsksFirst_data();
    void everyWayToTheClipboardAsksFirst();
    void everyStepOverTheWholePageAsksFirst_data();
    void everyStepOverTheWholePageAsksFirst();
    void eachStepAsksForItsOwnFigure_data();
    void eachStepAsksForItsOwnFigure();
};

// The largest page the rule admits, opened in a run under a real limit, laid out, a key typed at
// its end, searched, replaced throughout and saved; replaced and saved again with its tree view
// left open, and with the clipboard held after a paste undone; then copied, pasted, cut,
// printed, tidied and saved in another character set: the run must not be killed or run short.
// The page's first Replace All and Save are done; each step after something else is held is
// done or refused with the figures, the text and the file kept.
void MemoryLimitTest::largestAdmittedPageSurvivesEveryStep_data()
{
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<bool>("oneLine");
    QTest::addColumn<bool>("rewrites");
    for (const char* limit : {"ulimit -v", "memory cgroup"}) {
        QTest::newRow(qPrintable(QStringLiteral("one line, %1").arg(limit)))
            << limit << QByteArray(kAsciiRecord) << true << false;
        QTest::newRow(qPrintable(QStringLiteral("lines, %1").arg(limit)))
            << limit << QByteArray(kAsciiRecord) << false << false;
    }
    QTest::newRow("lines, memory cgroup, Sort Text, a copy, UPPERCASE, Delete Blank Lines, Save")
        << "memory cgroup" << QByteArray(kAsciiRecord) << false << true;
}

void MemoryLimitTest::largestAdmittedPageSurvivesEveryStep()
{
    QFETCH(QString, limit);
    QFETCH(QByteArray, record);
    QFETCH(bool, oneLine);
    QFETCH(bool, rewrites);
    const bool cgroup = limit == "memory cgroup";
    if (!vm::test::inOwnProcess()) {
        VM_SKIP_UNDER_SANITIZER();
        QStringList launcher;
        std::unique_ptr<vm::test::MemoryGroup> group;
        if (cgroup) {
            // The run's own pages count from its start: the room is above an empty program of
            // about this one's size.
            group = std::make_unique<vm::test::MemoryGroup>(kRoom + vm::test::statusKb("VmRSS:") * 1024);
            if (group->folder.isEmpty())
                QSKIP("no memory cgroup this process may make (it needs root and a memory controller)");
            launcher = group->launcher();
        }
        const QString failure = vm::test::runInOwnProcess(kRunWaitMs, launcher);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        if (group) {
            const qint64 kills = group->oomKills();
            if (kills < 0)
                QSKIP("the memory cgroup has no readable oom_kill count: whether the kernel killed a process of the run "
                      "cannot be told");
            QCOMPARE(kills, 0);
        }
        return;
    }

    vm::memorybudget::limitAllocatorArenas();   // as the program does at start
    vm::test::TestHome home;
    vm::RegistryStore::setInstance(nullptr);
    // The program as it stands when a page is opened: its windows made and shown.
    QWidget frame;
    auto* area = new QMdiArea(&frame);
    area->resize(900, 600);
    DocumentHost host(area, &frame);
    frame.resize(900, 600);
    frame.show();
    vm::test::ScriptedDialogs dialogs;
    CreateFirstDocumentWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QCoreApplication::processEvents();
    if (!cgroup) {
        rlimit space{};
        space.rlim_cur = space.rlim_max = rlim_t(vm::test::statusKb("VmSize:") * 1024 + kRoom);
        QCOMPARE(setrlimit(RLIMIT_AS, &space), 0);
    }

    const qint64 available = vm::memorybudget::availableBytes();
    // The limit read as it stands: not the machine's free memory, nor none. (The group's limit
    // was reckoned from the test program's size before this run had taken anything.)
    QCOMPARE_GT(available, kRoom / 4);
    QCOMPARE_LE(available, cgroup ? kRoom + (qint64(128) << 20) : kRoom);

    QTemporaryDir dir;
    const QString path = dir.filePath("page.xml");
    // Less what the open itself takes before its check (a thread, a progress window).
    const qint64 size = vm::test::largestAdmitted(available - kBeforeTheCheck, oneLine, record.size() + 1);
    const qint64 records = writePage(path, size, record, oneLine);
    QVERIFY(records > 0);
    const qint64 written = QFileInfo(path).size();
    QCOMPARE(vm::memorybudget::documentRefusal(path, written, oneLine ? written : record.size() + 1), QString());
    qInfo("%lld MB free, a page of %lld MB", available >> 20, written >> 20);

    QElapsedTimer clock;
    clock.start();
    DocumentWindow* doc = OpenFileInNewDocument(path);
    QVERIFY(doc);
    EditorControl* editor = doc->cdm1;
    paint(editor, "open", clock);
    if (rewrites) {
        rewriteAndSave(dialogs, doc, records, clock);
        return;
    }

    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    paint(editor, "Ctrl+End", clock);
    QTest::keyClick(editor, Qt::Key_X);
    paint(editor, "a key", clock);

    EditorGlobals::Search search;
    search.text = "needleword";
    QVERIFY(editor->FindNext(search, true));
    paint(editor, "Find", clock);
    // Then its own Replace All and Save, which ask the rule too, with what Find left laid out
    // held: the open promised them, so neither is refused.
    search.text = "request";
    search.replacement = "query";
    const int replaced = editor->ReplaceAll(search);
    paint(editor, "Replace All", clock);
    QCOMPARE(replaced, records);
    QVERIFY(doc->mnuFileSave());
    paint(editor, "Save", clock);
    QCOMPARE(QFileInfo(path).size(), written + 1 - 2 * records);
    QCOMPARE(dialogs.pending(), 0);

    // What a step leaves held counts for the steps after it, each done or refused with its
    // figures (a refusal's message is answered as any): the tree view read and left open, then
    // the page's own Replace All and Save.
    dialogs.setMismatchHandler([](const QString&) {});
    QString word = "query";
    QString replacement = "request";
    const auto replaceAndSave = [&] {
        if (replaceAllAndSave(dialogs, doc, word, replacement, records, clock))
            std::swap(word, replacement);
    };
    // The tree is of the saved file, a document again without the key typed after its end.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QVERIFY(doc->mnuFileSave());
    {
        QPointer<vm::proofing::frmXmlGrana> tree;
        doneOrRefused(dialogs, editor, "Tree View", [&] {
            tree = vm::proofing::frmXmlGrana::showFor(doc, false);
            static_cast<void>(QTest::qWaitFor([&] { return !tree || !tree->isLoading(); }, kRunWaitMs));
        }, textLength(editor), -1, clock);
        // Refused, the window is gone.
        QVERIFY(!tree || !tree->isLoading());
        if (tree)
            qInfo("Tree View: %d nodes", tree->model()->nodes().count());
        replaceAndSave();
        delete tree;
    }
    const auto keys = [editor](std::initializer_list<QKeyCombination> combos) {
        for (const QKeyCombination combo : combos)
            QTest::keyClick(editor, combo.key(), combo.keyboardModifiers());
    };
    qint64 page = textLength(editor);
    doneOrRefused(dialogs, editor, "Select All, Copy", [&] { keys({Qt::CTRL | Qt::Key_A, Qt::CTRL | Qt::Key_C}); },
                  page, page, clock);
    // Else a page as long, copied in another program.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->text().size() != page) {
        QString text;
        text.reserve(page);
        while (text.size() < page)
            text += QLatin1StringView(record) + u'\n';
        text.truncate(page);
        clipboard->setText(text);
    }
    if (doneOrRefused(dialogs, editor, "Paste at the end", [&] { keys({Qt::CTRL | Qt::Key_End, Qt::CTRL | Qt::Key_V}); },
                      2 * page, -1, clock)) {
        if (doneOrRefused(dialogs, editor, "Paste again", [&] { keys({Qt::CTRL | Qt::Key_V}); }, 3 * page, -1, clock))
            keys({Qt::CTRL | Qt::Key_Z});
        doneOrRefused(dialogs, editor, "Undo of the paste", [&] { keys({Qt::CTRL | Qt::Key_Z}); }, page, -1, clock);
        doneOrRefused(dialogs, editor, "Redo of the paste", [&] { keys({Qt::CTRL | Qt::Key_Y}); }, 2 * page, -1, clock);
        keys({Qt::CTRL | Qt::Key_Z});
    }
    QCOMPARE(textLength(editor), page);
    // The clipboard held, the paste's text in the undo history: the page's own steps again.
    replaceAndSave();
    page = textLength(editor);
    if (doneOrRefused(dialogs, editor, "Select All, Cut", [&] { keys({Qt::CTRL | Qt::Key_A, Qt::CTRL | Qt::Key_X}); },
                      0, page, clock))
        doneOrRefused(dialogs, editor, "Undo of the cut", [&] { keys({Qt::CTRL | Qt::Key_Z}); }, page, -1, clock);
    doneOrRefused(dialogs, editor, "Print", [&] { mnuFilePrint(doc); }, page, -1, clock);
    // The clean-ups may lay a one-line page out on lines of its own.
    doneOrRefused(dialogs, editor, "HTML Tidy", [&] { vm::proofing::TidHTMLErr(doc); }, -1, -1, clock);
    doneOrRefused(dialogs, editor, "XML Tidy", [&] { vm::proofing::CH2(doc); }, -1, -1, clock);
    page = textLength(editor);
    editor->setFileFormat(vm::textfile::formatForLabel(u"windows-1252"));
    QString error;
    const QString other = dir.filePath("page-1252.xml");
    if (editor->SaveFile(other, &error))
        QCOMPARE(QFileInfo(other).size(), page);
    else
        QVERIFY2(error.contains("would need about"), qPrintable(error));
    QCOMPARE(textLength(editor), page);
}

// The allocator's arenas besides the main one: mappings of 64 MB of address space at a multiple
// of 64 MB, read and write from their start, the rest reserved.
int allocatorArenas(qint64 pid)
{
    constexpr quint64 kArena = quint64(64) << 20;
    struct Mapping {
        quint64 start, end;
        QByteArray mode;
        bool anonymous;
    };
    QList<Mapping> maps;
    QFile file(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        const QList<QByteArray> range = fields.value(0).split('-');
        if (fields.size() >= 5 && range.size() == 2)
            maps.append({range[0].toULongLong(nullptr, 16), range[1].toULongLong(nullptr, 16), fields[1], fields.size() == 5});
    }
    int arenas = 0;
    for (qsizetype i = 0; i < maps.size(); ++i) {
        if (maps[i].start % kArena != 0 || maps[i].mode != "rw-p" || !maps[i].anonymous)
            continue;
        quint64 end = maps[i].end;
        if (i + 1 < maps.size() && maps[i + 1].start == end && maps[i + 1].mode == "---p" && maps[i + 1].anonymous)
            end = maps[i + 1].end;
        arenas += end - maps[i].start == kArena;
    }
    return arenas;
}

qint64 residentBytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// The program itself bounds the allocator's arenas: its threads (the open's reader, the paint
// thread) share one beside the main arena, instead of each reserving 64 MB of address space.
void MemoryLimitTest::programSharesOneArenaAmongItsThreads()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the checked build's allocator is the sanitizer's");
#endif
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // Read on a thread of its own; twice its size is more than the empty program holds.
    const QString path = home.filePath("page.html");
    QFile page(path);
    QVERIFY(page.open(QIODevice::WriteOnly));
    const QByteArray lines = QByteArray("<p>a line of a page read on a thread of its own</p>\n").repeated(1000);
    for (int i = 0; i < 600; ++i)
        QCOMPARE(page.write(lines), lines.size());
    page.close();

    QProcess program;
    program.setProcessEnvironment(vm::test::programAloneIn(home.path()));
    program.start(QStringLiteral(VM_PROGRAM), {path});
    QVERIFY(program.waitForStarted());
    // Read once it holds twice the page.
    QTRY_VERIFY_WITH_TIMEOUT(residentBytes(program.processId()) > 2 * QFileInfo(path).size(), vm::test::kLongWaitMs);
    const int arenas = allocatorArenas(program.processId());
    program.kill();
    program.waitForFinished();
    QCOMPARE(arenas, 1);
}

// Each way text goes to or comes from the clipboard asks the memory rule first: with no room,
// it is refused with the figures, the text and the clipboard as they were.
void MemoryLimitTest::everyWayToTheClipboardAsksFirst_data()
{
    using Step = std::function<void(DropTarget*)>;
    QTest::addColumn<Step>("step");
    const auto key = [](QKeyCombination combo) {
        return Step([combo](DropTarget* e) { QTest::keyClick(e, combo.key(), combo.keyboardModifiers()); });
    };
    QTest::newRow("Ctrl+C") << key(Qt::CTRL | Qt::Key_C);
    QTest::newRow("Ctrl+X") << key(Qt::CTRL | Qt::Key_X);
    QTest::newRow("Ctrl+V") << key(Qt::CTRL | Qt::Key_V);
    QTest::newRow("Ctrl+L (the line cut)") << key(Qt::CTRL | Qt::Key_L);
    QTest::newRow("Edit menu Copy") << Step([](DropTarget* e) { e->Copy(); });
    QTest::newRow("Edit menu Paste") << Step([](DropTarget* e) { e->Paste(); });
    QTest::newRow("text dropped from another program") << Step([](DropTarget* e) {
        QMimeData dragged;
        dragged.setText(QStringLiteral("dragged text"));
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        e->dropEvent(&drop);
    });
}

void MemoryLimitTest::everyWayToTheClipboardAsksFirst()
{
    QFETCH(std::function<void(DropTarget*)>, step);
    vm::test::TestHome home;
    vm::test::ScriptedDialogs dialogs;
    DropTarget editor;
    editor.SetText(QStringLiteral("<p>first line</p>\n<p>second line</p>\n"));
    editor.SendScintilla(QsciScintillaBase::SCI_SETSEL, 3L, 20L);
    QGuiApplication::clipboard()->setText(QStringLiteral("held before"));
    dialogs.expectMessage(vm::MsgAnswer::OK, QStringLiteral("There is not enough memory to"));
    {
        const vm::memorybudget::AvailableForTests none(0);
        step(&editor);
        QCoreApplication::processEvents();   // a drop's refusal is told once it is over
    }
    QCOMPARE(dialogs.pending(), 0);
    QCOMPARE(vm::test::pageText(editor), QStringLiteral("<p>first line</p>\n<p>second line</p>\n"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("held before"));
}

// Each step that lays out, parses or encodes the whole page asks the memory rule first: with no
// room it is refused with the figures, the page and its file as they were. The page is over the
// floor below which a step is not asked.
void MemoryLimitTest::everyStepOverTheWholePageAsksFirst_data()
{
    using Step = std::function<void(DocumentWindow*)>;
    QTest::addColumn<Step>("step");
    QTest::newRow("Print") << Step([](DocumentWindow* d) { mnuFilePrint(d); });
    QTest::newRow("Print Preview") << Step([](DocumentWindow* d) { mnuFilePP(d); });
    QTest::newRow("HTML Tidy") << Step([](DocumentWindow* d) { vm::proofing::TidHTMLErr(d); });
    QTest::newRow("XML Tidy") << Step([](DocumentWindow* d) { vm::proofing::CH2(d); });
    QTest::newRow("Convert to XHTML") << Step([](DocumentWindow* d) { vm::proofing::TidhtoMLErr(d); });
    QTest::newRow("Save in the character set it declares") << Step([](DocumentWindow* d) { d->mnuFileSave(); });
    QTest::newRow("HTML Tidy clean-up") << Step([](DocumentWindow* d) { vm::proofing::RunHtmlTidy(d); });
    QTest::newRow("Convert to XHTML clean-up") << Step([](DocumentWindow* d) { vm::proofing::RunXhtmlTidy(d); });
    QTest::newRow("XML Tidy clean-up") << Step([](DocumentWindow* d) { vm::proofing::RunXmlTidy(d); });
    QTest::newRow("Validate XML") << Step([](DocumentWindow* d) { delete vm::proofing::frmParse::showFor(d); });
    QTest::newRow("Replace All") << Step([](DocumentWindow* d) {
        EditorGlobals::Search search;
        search.text = "served";
        search.replacement = "done";
        d->cdm1->ReplaceAll(search);
    });
}

void MemoryLimitTest::everyStepOverTheWholePageAsksFirst()
{
    QFETCH(std::function<void(DocumentWindow*)>, step);
    const QByteArray bytes = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<log>"
        + QByteArray("<entry>served</entry>\n").repeated(int(vm::memorybudget::askedFrom / 20)) + "</log>\n";
    OpenedPage page(bytes);
    DocumentWindow* doc = page.doc;
    QVERIFY(doc);
    QTest::keyClick(doc->cdm1, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(doc->cdm1, Qt::Key_X);
    const QString text = vm::test::pageText(*doc->cdm1);
    page.dialogs.expectMessage(vm::MsgAnswer::OK, QStringLiteral("There is not enough memory to"));
    {
        const vm::memorybudget::AvailableForTests none(0);
        step(doc);
    }
    QCOMPARE(page.dialogs.pending(), 0);
    QVERIFY(vm::test::pageText(*doc->cdm1) == text);
    QCOMPARE(page.fileBytes(), bytes);
}

// Each step asks for its own figure: with just the room it needs it is done, a byte short it is
// refused. A page of one line, so that its longest line is the page, over the floor below which
// a step is not asked.
void MemoryLimitTest::eachStepAsksForItsOwnFigure_data()
{
    using Step = std::function<void(DocumentWindow*)>;
    QTest::addColumn<Step>("step");
    QTest::addColumn<vm::memorybudget::Step>("figure");
    QTest::addColumn<qint64>("bytesShort");
    const struct {
        const char* name;
        Step step;
        vm::memorybudget::Step figure;
    } steps[] = {
        {"XML Tidy", [](DocumentWindow* d) { vm::proofing::CH2(d); }, vm::memorybudget::Step::XmlTidy},
        {"XML Tidy clean-up", [](DocumentWindow* d) { vm::proofing::RunXmlTidy(d); }, vm::memorybudget::Step::XmlTidy},
        {"Validate XML", [](DocumentWindow* d) { delete vm::proofing::frmParse::showFor(d); }, vm::memorybudget::Step::Validate},
        {"HTML Tidy clean-up", [](DocumentWindow* d) { vm::proofing::RunHtmlTidy(d); }, vm::memorybudget::Step::Tidy},
        {"XML Tree View", [](DocumentWindow* d) { delete vm::proofing::frmXmlGrana::showFor(d, false); },
         vm::memorybudget::Step::TreeView},
        {"Replace All", [](DocumentWindow* d) {
             EditorGlobals::Search search;
             search.text = "served";
             search.replacement = "done";
             d->cdm1->ReplaceAll(search);
         }, vm::memorybudget::Step::ReplaceAll},
        {"Save", [](DocumentWindow* d) { d->mnuFileSave(); }, vm::memorybudget::Step::Save},
    };
    for (const auto& s : steps) {
        QTest::newRow(qPrintable(QStringLiteral("%1, just room").arg(s.name))) << s.step << s.figure << qint64(0);
        QTest::newRow(qPrintable(QStringLiteral("%1, a byte short").arg(s.name))) << s.step << s.figure << qint64(1);
    }
}

void MemoryLimitTest::eachStepAsksForItsOwnFigure()
{
    QFETCH(std::function<void(DocumentWindow*)>, step);
    QFETCH(vm::memorybudget::Step, figure);
    QFETCH(qint64, bytesShort);
    OpenedPage page("<?xml version=\"1.0\" encoding=\"UTF-8\"?><log>"
                    + QByteArray("<entry level=\"info\">served</entry>").repeated(int(vm::memorybudget::askedFrom / 32))
                    + "</log>");
    DocumentWindow* doc = page.doc;
    QVERIFY(doc);
    page.dialogs.setMismatchHandler([](const QString&) {});
    // Nothing an earlier step still takes (a check on the worker) is kept from this one.
    {
        const vm::memorybudget::AvailableForTests plenty(qint64(1) << 40);
        QTRY_COMPARE(vm::memorybudget::availableBytes(), qint64(1) << 40);
    }
    const qint64 length = textLength(doc->cdm1);
    const qint64 needed = vm::memorybudget::stepBytes(figure, length, length, length);
    {
        const vm::memorybudget::AvailableForTests room(vm::test::leastRoomFor(needed) - bytesShort);
        step(doc);
    }
    const QStringList said = page.dialogs.messageTexts();
    const bool refused = std::any_of(said.cbegin(), said.cend(), [](const QString& m) { return m.contains("not enough memory"); });
    QVERIFY2(refused == (bytesShort > 0), qPrintable(said.join(u'\n')));
}

QTEST_MAIN(MemoryLimitTest)
#include "tst_memorylimit.moc"
