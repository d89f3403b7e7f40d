// Every item of every menu and tool bar of the main window (and of the menu bars of the windows
// they open), on a page above the memory rule's floor: each does its work or refuses with its
// figures, and none takes more than its figure, measured by the process's own counters.

#include "app/ftpinstall.h"
#include "editor/editorcontrol.h"
#include "loadedmainwindow.h"
#include "menuwindows.h"
#include "openedwindows.h"
#include "platform/text/memorybudget.h"
#include "platform/text/textfile.h"
#include "proofing/xml/frmxmlgrana.h"
#include "support/memorygroup.h"
#include "support/memoryroom.h"
#include "support/ownprocess.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <optional>

Q_DECLARE_METATYPE(vm::test::MainWindowItems)

namespace {
// Items that hand the page's file to another program (a browser, the mailer, the help) or end
// the program: they copy nothing of the page.
const QStringList kLeftOut = {"mnuExit", "mnuHelp1", "mnuHelp3", "mnuFile_Mail", "mnuFile_DV", "tb_Pismo", "tb_PreviewB"};

// A page of lines over the floor, large enough that a copy of it stands out of what opening a
// window takes: a copy of it as a string takes twice its size.
constexpr qint64 kPageBytes = qint64(8) << 20;
// What an item that asks nothing may take at its peak: less than a copy of the page's bytes; on
// one line, beside that, the line laid out again where the caret or the view goes, which the
// page's own later steps keep room for (Find took 6.2 bytes a byte of a line of 20 MB,
// bench/memory_peaks.sh).
qint64 unasked(bool oneLine)
{
    return kPageBytes * 3 / 4 + (oneLine ? kPageBytes * 62 / 10 : 0);
}
// Above what a step asked for, what its peak may show besides: a window's own making, and the
// figure named to a tenth of a megabyte.
constexpr qint64 kSlack = qint64(4) << 20;

// The checked build's allocator keeps freed memory aside: its peaks are not the program's, and
// only what the items do and say is walked there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPeaksMeasured = false;
#else
constexpr bool kPeaksMeasured = true;
#endif

// The need a refusal names, in bytes, with the room kept spare; none in another message.
std::optional<qint64> namedNeed(const QString& message)
{
    static const QRegularExpression need(QStringLiteral("would need about ([0-9.]+) (MB|GB)"));
    const QRegularExpressionMatch m = need.match(message);
    if (!m.hasMatch())
        return std::nullopt;
    return qint64(std::ceil(m.captured(1).toDouble() * (m.captured(2) == u"GB" ? 1e9 : 1e6)));
}

QByteArrayView pageBytes(const EditorControl& editor)
{
    return QByteArrayView(reinterpret_cast<const char*>(editor.SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER)),
                          editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
}

// Answers what an item asks as a user who goes on would: a file to save is a new one in
// `folder`; a question, an input, a file to open, a print are cancelled. The messages are kept.
class WalkDialogs : public vm::DialogService {
public:
    explicit WalkDialogs(const QString& folder) : m_folder(folder), m_previous(&vm::dialogs()) { vm::setDialogs(this); }
    ~WalkDialogs() override { vm::setDialogs(m_previous); }
    QStringList messageTexts() const { return m_messages; }
    vm::MsgAnswer message(QWidget*, const vm::MessageRequest& request) override
    {
        m_messages << request.text;
        switch (request.buttons) {
        case vm::MsgButtons::OK: return vm::MsgAnswer::OK;
        case vm::MsgButtons::YesNo: return vm::MsgAnswer::No;
        case vm::MsgButtons::AbortRetryIgnore: return vm::MsgAnswer::Abort;
        default: return vm::MsgAnswer::Cancel;
        }
    }
    std::optional<QString> input(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    vm::FileDialogResult openFile(QWidget*, const vm::FileDialogRequest&) override { return {}; }
    vm::FileDialogResult saveFile(QWidget*, const vm::FileDialogRequest&) override
    {
        return {true, {QDir(m_folder).filePath(QStringLiteral("saved-%1.out").arg(++m_saved))}, 1};
    }
    QString folder(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QColor> color(QWidget*, const QColor&, const QString&) override { return {}; }
    std::optional<QFont> font(QWidget*, const QFont&, const QString&) override { return {}; }
    bool print(QWidget*, QPrinter&) override { return false; }
    bool pageSetup(QWidget*, QPrinter&) override { return false; }

private:
    QString m_folder;
    vm::DialogService* m_previous;
    QStringList m_messages;
    int m_saved = 0;
};

// A page's records, and what comes before and after them, in UTF-8 or in UTF-16 (with a BOM and
// a declaration).
struct Records {
    QByteArray head, record, tail;
};
Records recordsIn(bool utf16, bool oneLine)
{
    const QByteArray line = oneLine ? "" : "\n";
    const QByteArray record = "<entry level=\"info\"><time>2024-05-01</time><text>request served</text></entry>" + line;
    if (!utf16)
        return {"<log>\n", record, "</log>\n"};
    vm::textfile::Format format;
    format.encoding = vm::textfile::Encoding::Utf16LE;
    const auto in = [&](const QByteArray& utf8) { return vm::textfile::encode(utf8, format); };
    return {"\xFF\xFE" + in("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<log>\n"), in(record), in("</log>\n")};
}

// The main window with the page open, and what one item does on it.
class Walk {
public:
    Walk(vm::test::LoadedMainWindow& main, WalkDialogs& dialogs, const QString& path)
        : m_main(main), m_dialogs(dialogs), m_path(path)
    {
        // The text as the page holds it, whatever the file's character set.
        if (vm::textfile::Decoded decoded; vm::textfile::readFile(path, &decoded))
            m_original = decoded.utf8;
        m_fileSize = QFileInfo(path).size();
        m_closer.setInterval(20);
        QObject::connect(&m_closer, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
            else if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        m_closer.start();
    }

    struct Outcome {
        QString refusal;   // the message that refused it, if one did
        QStringList said;
        qint64 peak = 0;
        bool changed = false;
        QStringList opened;   // windows left open by the item
    };

    // The page alone, as it was, all of it selected.
    DocumentWindow* page()
    {
        frmMain& frame = m_main.frame();
        for (DocumentWindow* doc : frame.documentHost()->documentWindows()) {
            const bool ours = doc->Caption() == m_path && pageBytes(*doc->cdm1) == m_original && !doc->state().Dirty;
            if (ours)
                continue;
            doc->setCloseConfirmed(true);
            for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList())
                if (sub->widget() == doc)
                    sub->close();
        }
        QCoreApplication::processEvents();
        if (!ActivateOpenDocument(m_path))
            OpenFileInNewDocument(m_path);
        DocumentWindow* doc = ActiveDocument();
        if (!doc)
            return nullptr;
        doc->cdm1->SendScintilla(QsciScintillaBase::SCI_SELECTALL);
        // Laid out and painted as it stands: what an item takes is its own, not the page's.
        doc->cdm1->viewport()->repaint();
        QCoreApplication::processEvents();
        return doc;
    }

    Outcome run(QAction* item, qint64 room)
    {
        Outcome outcome;
        DocumentWindow* doc = page();
        if (!doc)
            return outcome;
        QGuiApplication::clipboard()->clear();
        // What an earlier item still keeps aside (a check on a worker) is let go of first.
        {
            constexpr qint64 kProbe = qint64(1) << 40;
            const vm::memorybudget::AvailableForTests probe(kProbe);
            static_cast<void>(QTest::qWaitFor([] { return vm::memorybudget::availableBytes() == kProbe; },
                                              vm::test::kLongWaitMs));
        }
        m_main.frame().refreshEnableStates();
        if (!item->isEnabled())
            return outcome;
        const qsizetype said = m_dialogs.messageTexts().size();
        const QWidgetList before = QApplication::topLevelWidgets();
        {
            const vm::memorybudget::AvailableForTests free(room);
            outcome.peak = vm::test::peakAbove([&] {
                item->trigger();
                for (int i = 0; i < 5; ++i)
                    QCoreApplication::processEvents();
            });
        }
        outcome.said = m_dialogs.messageTexts().mid(said);
        for (const QString& message : std::as_const(outcome.said))
            if (message.contains(QLatin1String("not enough memory")))
                outcome.refusal = message;
        for (QWidget* window : vm::test::shownSince(before)) {
            if (window == &m_main.frame())
                continue;
            outcome.opened << window->windowTitle();
            if (auto* bar = window->findChild<QMenuBar*>())
                vm::test::collectMenuBar(bar, m_more);
            if (auto* dialog = qobject_cast<QDialog*>(window))
                dialog->reject();
            window->close();
            window->hide();
        }
        QCoreApplication::processEvents();
        const bool stillOpen = m_main.frame().documentHost()->documentWindows().contains(doc);
        outcome.changed = stillOpen && pageBytes(*doc->cdm1) != m_original;
        return outcome;
    }

    // Items of the menu bars of windows the walk opened, not yet walked.
    QList<QPointer<QAction>> takeMore() { return std::exchange(m_more, {}); }
    qint64 fileSize() const { return m_fileSize; }

private:
    vm::test::LoadedMainWindow& m_main;
    WalkDialogs& m_dialogs;
    QString m_path;
    QByteArray m_original;
    qint64 m_fileSize = 0;
    QTimer m_closer;
    QList<QPointer<QAction>> m_more;
};

QString nameOf(const QAction* item)
{
    return item->objectName() + QStringLiteral(" (") + item->text().remove(u'&') + u')';
}
}

class MenusMemoryTest : public QObject {
    Q_OBJECT
private slots:
    void everyItemDoesItsWorkOrRefusesWithinItsFigure_data();
    void everyItemDoesItsWorkOrRefusesWithinItsFigure();
    void largestPageUnderAGigabyte_data();
    void largestPageUnderAGigabyte();
};

void MenusMemoryTest::everyItemDoesItsWorkOrRefusesWithinItsFigure_data()
{
    QTest::addColumn<vm::test::MainWindowItems>("reach");
    QTest::addColumn<bool>("oneLine");
    QTest::addColumn<bool>("utf16");   // else UTF-8
    // The menus with the menu bars of the windows they open.
    QTest::newRow("menus on lines") << vm::test::MainWindowItems::Menus << false << false;
    QTest::newRow("tool bars on lines") << vm::test::MainWindowItems::ToolBars << false << false;
    QTest::newRow("menus on one line") << vm::test::MainWindowItems::Menus << true << false;
    // A step that writes or checks the page as saved converts it: in UTF-16, to twice the text.
    QTest::newRow("menus on lines of UTF-16") << vm::test::MainWindowItems::Menus << false << true;
}

// Each item runs first with no room at all beside what the rule keeps spare: it refuses with its
// figures before it takes anything of the page, changes nothing and leaves no window of it open,
// or it does its work taking less than a copy of the page. Each one refused runs again with the
// room its refusal named: it is done, its peak within that room. A page is saved as it stands
// after all of them.
void MenusMemoryTest::everyItemDoesItsWorkOrRefusesWithinItsFigure()
{
    QFETCH(vm::test::MainWindowItems, reach);
    QFETCH(bool, oneLine);
    QFETCH(bool, utf16);
    vm::test::measureResidentTakes();
    vm::test::LoadedMainWindow main;
    main.dialogs().setMismatchHandler([](const QString&) {});
    QVERIFY(vm::app::installFtpFrom(main.frame(), {QStringLiteral(VM_FTP_MODULE)}));
    QTemporaryDir dir;
    WalkDialogs dialogs(dir.path());
    const Records records = recordsIn(utf16, oneLine);
    const QString small = QDir(dir.path()).filePath(QStringLiteral("small.xml"));
    QVERIFY(vm::test::writeRecords(small, 64 << 10, records.record, true, records.head, records.tail) > 0);
    const QString path = QDir(dir.path()).filePath(QStringLiteral("page.xml"));
    QVERIFY(vm::test::writeRecords(path, kPageBytes, records.record, true, records.head, records.tail) > 0);

    QList<QPointer<QAction>> items;
    if (reach == vm::test::MainWindowItems::Menus)
        vm::test::collectMenuBar(main.frame().menuBar(), items);
    else
        vm::test::collectToolBars(&main.frame(), items);
    const qint64 spare = vm::test::leastRoomFor(0);
    // Once on a small page, so that what a window takes the first time it is made (fonts,
    // pictures, a dictionary) is not counted against an item below.
    {
        Walk warm(main, dialogs, small);
        for (const QPointer<QAction>& item : std::as_const(items))
            if (item && !kLeftOut.contains(item->objectName()))
                warm.run(item, qint64(1) << 40);
        items += warm.takeMore();
    }
    Walk walk(main, dialogs, path);

    QStringList faults;
    int refused = 0;
    int done = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QPointer<QAction> item = items.at(i);
        if (!item || kLeftOut.contains(item->objectName()))
            continue;
        const Walk::Outcome none = walk.run(item, spare);
        items += walk.takeMore();
        if (none.refusal.isEmpty()) {
            ++done;
            if (kPeaksMeasured && none.peak > unasked(oneLine))
                faults << QStringLiteral("%1 asked nothing and took %2 MB").arg(nameOf(item)).arg(none.peak >> 20);
            continue;
        }
        ++refused;
        const std::optional<qint64> need = namedNeed(none.refusal);
        if (!need)
            faults << QStringLiteral("%1 refused without its figures: %2").arg(nameOf(item), none.refusal);
        if (none.changed)
            faults << QStringLiteral("%1 was refused but changed the page").arg(nameOf(item));
        // Asked before anything is made of the page.
        if (kPeaksMeasured && none.peak > unasked(oneLine))
            faults << QStringLiteral("%1 was refused after it took %2 MB").arg(nameOf(item)).arg(none.peak >> 20);
        for (const QString& title : std::as_const(none.opened))
            faults << QStringLiteral("%1 was refused but opened %2").arg(nameOf(item), title);
        if (!need)
            continue;
        // With the room it asked for it is done; a later step of it may ask for more.
        qint64 room = *need;
        Walk::Outcome given;
        for (int tries = 0; tries < 3; ++tries) {
            given = walk.run(item, room);
            const std::optional<qint64> more = namedNeed(given.refusal);
            if (!more || *more <= room)
                break;
            room = *more;
        }
        qInfo("%s: asks %lld MB beside the spare, takes %lld MB", qPrintable(nameOf(item)), (room - spare) >> 20,
              given.peak >> 20);
        if (!given.refusal.isEmpty())
            faults << QStringLiteral("%1 was refused with the room it asked for: %2").arg(nameOf(item), given.refusal);
        else if (kPeaksMeasured && given.peak > room - spare + kSlack)
            faults << QStringLiteral("%1 asked for %2 MB and took %3 MB")
                          .arg(nameOf(item))
                          .arg((room - spare) >> 20)
                          .arg(given.peak >> 20);
    }
    qInfo("%d items done asking nothing, %d refused with no room", done, refused);
    QVERIFY(refused > 0);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));

    // Whatever was refused, the page is saved as it stands.
    DocumentWindow* doc = walk.page();
    QVERIFY(doc);
    QTest::keyClick(doc->cdm1, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(doc->cdm1, Qt::Key_X);
    QVERIFY(doc->mnuFileSave());
    QCOMPARE(QFileInfo(path).size(), walk.fileSize() + (utf16 ? 2 : 1));
}

// The items a row runs, by object name, each done or refused with its figures.
using Items = QStringList;

void MenusMemoryTest::largestPageUnderAGigabyte_data()
{
    QTest::addColumn<bool>("oneLine");
    QTest::addColumn<bool>("treeView");
    QTest::addColumn<Items>("items");
    QTest::newRow("Spelling, lines") << false << false << Items{"mnuTools14"};
    QTest::newRow("Spelling, one line") << true << false << Items{"mnuTools14"};
    QTest::newRow("Word Count and UPPERCASE with the Tree View open, lines")
        << false << true << Items{"mnuTools7", "mnuSel_All", "mnucc1"};
}

// The program's own run in a memory cgroup of 1 GiB, as a desktop's MemoryMax gives it, on the
// largest page the rule admits there: each item from the menu is done within what it asks for
// (named by its refusal when there is no room at all), or refused with its figures before it
// takes anything; Save is done, and the kernel kills nothing.
void MenusMemoryTest::largestPageUnderAGigabyte()
{
    QFETCH(bool, oneLine);
    QFETCH(bool, treeView);
    QFETCH(Items, items);
    // The open of a one-line page takes minutes on a loaded machine.
    constexpr int kRunWaitMs = 5 * vm::test::kLongWaitMs;
    if (!vm::test::inOwnProcess()) {
        VM_SKIP_UNDER_SANITIZER();
        const vm::test::MemoryGroup group(qint64(1) << 30);
        if (group.folder.isEmpty())
            QSKIP("no memory cgroup this process may make (it needs root and a memory controller)");
        const QString failure = vm::test::runInOwnProcess(kRunWaitMs, group.launcher());
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const qint64 kills = group.oomKills();
        if (kills < 0)
            QSKIP("the memory cgroup has no readable oom_kill count: whether the kernel killed the run cannot be told");
        QCOMPARE(kills, 0);
        return;
    }
    vm::memorybudget::limitAllocatorArenas();   // as the program does at start
    vm::test::measureResidentTakes();
    vm::test::LoadedMainWindow main;
    main.dialogs().setMismatchHandler([](const QString&) {});
    QVERIFY(QTest::qWaitForWindowExposed(&main.frame()));
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("page.xml"));
    const QByteArray record = "<entry level=\"info\"><time>2024-05-01</time><text>request served</text></entry>";
    // Less what the open takes before its check (its thread, its progress window).
    const qint64 size = vm::test::largestAdmitted(vm::memorybudget::availableBytes() - (qint64(48) << 20), oneLine,
                                                  record.size() + 1);
    QVERIFY(vm::test::writeRecords(path, size, record, oneLine, "<log>", "</log>\n") > 0);
    qInfo("%lld MB free, a page of %lld MB", vm::memorybudget::availableBytes() >> 20, QFileInfo(path).size() >> 20);
    DocumentWindow* doc = OpenFileInNewDocument(path);
    QVERIFY(doc);
    doc->cdm1->viewport()->repaint();
    frmMain& frame = main.frame();
    const auto refusalOr = [&](const QString& item, qsizetype said) {
        const QStringList messages = main.dialogs().messageTexts().mid(said);
        qInfo("%s: %s", qPrintable(item), messages.isEmpty() ? "done" : qPrintable(messages.join(u' ')));
        for (const QString& message : messages)
            QVERIFY2(message.contains("not enough memory") && message.contains("would need about"), qPrintable(message));
    };
    if (treeView) {
        const qsizetype said = main.dialogs().messageTexts().size();
        frame.action(QStringLiteral("mnuXml3"))->trigger();
        // Refused, the window is gone.
        QTRY_VERIFY_WITH_TIMEOUT(!vm::proofing::frmXmlGrana::instance()
                                     || !vm::proofing::frmXmlGrana::instance()->isLoading(),
                                 kRunWaitMs);
        refusalOr(QStringLiteral("Tree View"), said);
    }
    const qint64 page = QFileInfo(path).size();
    const auto closeWindows = [&] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != &frame && window->isVisible() && window->windowTitle() != QLatin1String("XML Tree View"))
                window->close();
        QCoreApplication::processEvents();
    };
    for (const QString& name : std::as_const(items)) {
        QAction* item = frame.action(name);
        QVERIFY2(item, qPrintable(name));
        frame.refreshEnableStates();
        // What it asks for, as it names it with no room at all; nothing when it asks nothing.
        qsizetype said = main.dialogs().messageTexts().size();
        {
            const vm::memorybudget::AvailableForTests none(vm::test::leastRoomFor(0));
            item->trigger();
            QCoreApplication::processEvents();
        }
        closeWindows();
        const std::optional<qint64> need = namedNeed(main.dialogs().messageTexts().mid(said).join(u' '));
        // Then in the memory there is: done within what it asked for, or refused before it took anything.
        said = main.dialogs().messageTexts().size();
        const qint64 length = doc->cdm1->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        const qint64 peak = vm::test::peakAbove([&] {
            item->trigger();
            QCoreApplication::processEvents();
            doc->cdm1->viewport()->repaint();
        });
        const bool refused = main.dialogs().messageTexts().size() > said;
        refusalOr(item->text().remove(u'&'), said);
        qInfo("%s took %lld MB", qPrintable(name), peak >> 20);
        if (refused) {
            QCOMPARE(doc->cdm1->SendScintilla(QsciScintillaBase::SCI_GETLENGTH), length);
            QVERIFY2(peak <= page / 2, qPrintable(name));
        } else {
            QVERIFY2(peak <= (need ? *need - vm::test::leastRoomFor(0) + kSlack : page / 2), qPrintable(name));
        }
        closeWindows();
    }
    // Then the page is saved as it stands, as the open promised.
    QTest::keyClick(doc->cdm1, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(doc->cdm1, Qt::Key_X);
    QVERIFY(doc->mnuFileSave());
    QCOMPARE(QFileInfo(path).size(), doc->cdm1->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
}

QTEST_MAIN(MenusMemoryTest)
#include "menus_memory.moc"
