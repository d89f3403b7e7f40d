/*
 * Checks the shared key table and macros in EditorGlobals from three sides: as keys sent to an
 * editor, as the binary blob from GetHotKeyTable, and as the value that SaveHotKeys and
 * LoadHotKeys keep in the registry store. A blob is decoded and accepted whole or refused with a
 * reason. Saving also changes the running table, since it stores the bindings and then unbinds the
 * UnboundEditorCommands, so the order of saves and loads matters in these tests. Each test starts
 * with a fresh home and a fresh EditorGlobals, because bindings and macros are shared by the
 * editors of the process.
 */
#include "editor/editorcontrol.h"
#include "editor/editorglobals.h"
#include "editor/keytable.h"
#include "platform/store/registrystore.h"
#include "settings/clsregistryroutines.h"
#include "settings/hotkeys.h"
#include "support/pagetext.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

namespace {
// The blob's integers are four bytes, lowest first, on any host: le32(2170) gives 7A 08 00 00.
QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// Reads the raw value from the store without going through LoadHotKeys, so looking at it leaves
// the running table alone. A missing value gives an empty array.
QByteArray storedTable()
{
    const auto v = vm::RegistryStore::instance().value(vm::HKEY_CURRENT_USER, "Software\\Tessaro\\HotKeys", "HotKeys");
    return v ? v->data : QByteArray();
}

const QKeyCombination CtrlX(Qt::ControlModifier, Qt::Key_X);
}

class KeyTableTest : public QObject {
    Q_OBJECT
    std::unique_ptr<vm::test::TestHome> m_home;

private slots:
    void init()
    {
        // The new home is in place before the globals are reset, so whatever the test loads or
        // saves afterwards uses that home.
        m_home = std::make_unique<vm::test::TestHome>();
        EditorGlobals::resetInstance();
    }
    // Qt Test runs this after a failed test too, so the old home is gone before init() builds the
    // next one.
    void cleanup() { m_home.reset(); }

    void unboundKeysReachTheWindow();
    void blobRoundTrip();
    void earlierTableTakesTheNewKeys_data();
    void earlierTableTakesTheNewKeys();
    void malformedBlobsAreRefused_data();
    void malformedBlobsAreRefused();
    void saveStoresTheSevenButUnbindsThem();
    void secondLoadKeepsSessionState();
    void failedWriteKeepsStoredTable();
    void oneByteValueIsIgnored();
    void keySignals();
    void repeatNextCommand();
    void macroRecordAndPlay();
    void eleventhRecordingIsRefused();
};

void KeyTableTest::unboundKeysReachTheWindow()
{
    QMainWindow window;
    auto* editor = new EditorControl;
    // The window takes ownership of the editor and deletes it when it leaves scope.
    window.setCentralWidget(editor);
    auto* action = new QAction("Cut", &window);
    action->setShortcut(QKeySequence(CtrlX));
    window.addAction(action);
    QSignalSpy triggered(action, &QAction::triggered);
    window.show();
    QApplication::setActiveWindow(&window);
    // Qt delivers a shortcut only in an active window, so the later Ctrl+X would not trigger the
    // action without this wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    editor->setFocus();
    editor->SetText("abc");
    editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, 0L, 1L);

    // While Cut is bound, the editor uses the key itself: "a" goes and the window's action stays
    // silent.
    QTest::keyClick(editor, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(vm::test::pageText(*editor), QString("bc"));
    QCOMPARE(triggered.count(), 0);

    EditorGlobals::instance().unbindUnboundEditorCommands();
    for (const int command : EditorGlobals::UnboundEditorCommands)
        QCOMPARE(EditorGlobals::instance().GetCommandHotKeyCount(command), 0);
    // Selects "b", so an editor that still cut on Ctrl+X would change the text. The selection also
    // remains for the letter typed below, which replaces it and gives "qc".
    editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, 0L, 1L);
    QTest::keyClick(editor, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(vm::test::pageText(*editor), QString("bc"));
    // Typing still reaches the editor.
    QTest::keyClick(editor, Qt::Key_Q);
    QCOMPARE(vm::test::pageText(*editor), QString("qc"));
}

void KeyTableTest::blobRoundTrip()
{
    EditorGlobals& g = EditorGlobals::instance();
    g.RegisterHotKey(QKeyCombination(Qt::AltModifier, Qt::Key_1), 1000);
    QVERIFY(g.addMacro({{2170, 0, "ab"}, {0, 125, {}}}));
    const QByteArray blob = g.GetHotKeyTable();
    EditorGlobals::resetInstance();
    QString reason;
    QVERIFY2(EditorGlobals::instance().SetHotKeyTable(blob, &reason), qPrintable(reason));
    // Comparing the bytes of a second encoding covers the whole table, macro steps and their text
    // included, and needs a stable order of bindings.
    QCOMPARE(EditorGlobals::instance().GetHotKeyTable(), blob);
    QCOMPARE(EditorGlobals::instance().macroCount(), 1);
    QCOMPARE(EditorGlobals::instance().commandForKey(QKeyCombination(Qt::AltModifier, Qt::Key_1)), 1000);
}

// A table stored before the rectangle commands were could not bind them: it takes their keys
// where it left them free. A later table is taken as it is, a key its user unbound unbound.
void KeyTableTest::earlierTableTakesTheNewKeys_data()
{
    // The expected 0 is what commandForKey answers for a key with no command.
    QTest::addColumn<quint32>("version");
    QTest::addColumn<int>("altShiftUp");
    QTest::newRow("version 1") << 1u << int(EditorCmdLineUpRectExtend);
    QTest::newRow("version 2") << 2u << 0;
}

void KeyTableTest::earlierTableTakesTheNewKeys()
{
    QFETCH(quint32, version);
    const QKeyCombination altShiftDown(Qt::AltModifier | Qt::ShiftModifier, Qt::Key_Down);
    // Alt+Shift+Down bound to a command of the user's own.
    const QByteArray blob = QByteArray("VMKEYTAB") + le32(version) + le32(1) + le32(1000)
                            + le32(quint32(altShiftDown.toCombined())) + le32(0);
    EditorGlobals& g = EditorGlobals::instance();
    QString reason;
    QVERIFY2(g.SetHotKeyTable(blob, &reason), qPrintable(reason));
    QCOMPARE(g.commandForKey(altShiftDown), 1000);
    QTEST(g.commandForKey(QKeyCombination(Qt::AltModifier | Qt::ShiftModifier, Qt::Key_Up)), "altShiftUp");
    // In both versions the user's command holds this key, so the rectangle command gets no binding
    // rather than taking it over.
    QCOMPARE(g.GetCommandHotKeyCount(EditorCmdLineDownRectExtend), 0);
}

void KeyTableTest::malformedBlobsAreRefused_data()
{
    QTest::addColumn<QByteArray>("blob");
    // A table with no bindings and no macros is this head and two zero counts. Several rows below
    // are complete in layout and differ from a valid table in one value, so they test that value
    // and not the length.
    const QByteArray head = QByteArray("VMKEYTAB") + le32(1);
    const QByteArray noBindings = head + le32(0);
    // Eleven macros of zero steps each, so the counts agree with the data that follows.
    QByteArray elevenMacros = noBindings + le32(11);
    for (int i = 0; i < 11; ++i)
        elevenMacros += le32(0);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("wrong magic") << QByteArray("VMKEYTAX") + le32(1) + le32(0) + le32(0);
    QTest::newRow("wrong version") << QByteArray("VMKEYTAB") + le32(3) + le32(0) + le32(0);
    // The binding has its command but ends before its key.
    QTest::newRow("truncated") << head + le32(1) + le32(125);
    // The count promises 100000 bindings where the data holds 8 bytes, so it cannot be relied on
    // for the size of what follows.
    QTest::newRow("counts past data") << head + le32(100000) + le32(125) + le32(0x41);
    // One macro with one step whose text claims 50 bytes, of which 2 are there.
    QTest::newRow("macro text past data") << noBindings + le32(1) + le32(1) + le32(2170) + le32(0) + le32(50) + "ab";
    QTest::newRow("eleven macros") << elevenMacros;
    QTest::newRow("trailing bytes") << noBindings + le32(0) + "x";
    // Command 0 cannot be stored, as it is the answer for an unbound key.
    QTest::newRow("zero command") << head + le32(1) + le32(0) + le32(0x41) + le32(0);
}

void KeyTableTest::malformedBlobsAreRefused()
{
    QFETCH(QByteArray, blob);
    EditorGlobals& g = EditorGlobals::instance();
    const QByteArray before = g.GetHotKeyTable();
    // The spy is set up before the call to show that a refused blob sends no change signal. With
    // the comparison below, this makes SetHotKeyTable all or nothing.
    QSignalSpy changed(&g, &EditorGlobals::keyTableChanged);
    QString reason;
    QVERIFY(!g.SetHotKeyTable(blob, &reason));
    QVERIFY(!reason.isEmpty());
    QCOMPARE(g.GetHotKeyTable(), before);
    QCOMPARE(changed.count(), 0);
}

void KeyTableTest::saveStoresTheSevenButUnbindsThem()
{
    QString error;
    QVERIFY2(SaveHotKeys(&error), qPrintable(error));
    KeyTable stored;
    QVERIFY(decodeKeyTable(storedTable(), &stored));
    // The stored table still has the commands while the running one has lost them, so the blob
    // must be taken before the unbinding.
    for (const int command : EditorGlobals::UnboundEditorCommands) {
        QVERIFY(std::any_of(stored.bindings.cbegin(), stored.bindings.cend(),
                            [command](const EditorHotKey& b) { return b.command == command; }));
        QCOMPARE(EditorGlobals::instance().GetCommandHotKeyCount(command), 0);
    }
    // A second save right after stores the table without them.
    QVERIFY(SaveHotKeys());
    // Decoding into the same KeyTable must replace its earlier bindings, or the Cut entry of the
    // first save would still be found.
    QVERIFY(decodeKeyTable(storedTable(), &stored));
    QVERIFY(std::none_of(stored.bindings.cbegin(), stored.bindings.cend(),
                         [](const EditorHotKey& b) { return b.command == EditorCmdCut; }));
}

void KeyTableTest::secondLoadKeepsSessionState()
{
    QVERIFY(SaveHotKeys());
    vm::RegistryStore::setInstance(nullptr);
    EditorGlobals::resetInstance(); // the next run
    // The first save left Cut in the stored table, so the count of 0 below shows that loading
    // unbinds it as well.
    QVERIFY(LoadHotKeys());
    QCOMPARE(EditorGlobals::instance().GetCommandHotKeyCount(EditorCmdCut), 0);
    QVERIFY(EditorGlobals::instance().addMacro({{2170, 0, "z"}}));
    // Taking the stored table again would lose the macro, which was added after the save.
    QVERIFY(LoadHotKeys()); // a new document window
    QCOMPARE(EditorGlobals::instance().GetCommandHotKeyCount(EditorCmdCut), 0);
    QCOMPARE(EditorGlobals::instance().macroCount(), 1);
}

void KeyTableTest::failedWriteKeepsStoredTable()
{
    QVERIFY(SaveHotKeys());
    const QByteArray first = storedTable();
    // Gives the second save something new to store, so a write that got through would change the
    // stored bytes.
    EditorGlobals::instance().RegisterHotKey(QKeyCombination(Qt::AltModifier, Qt::Key_9), 1001);
    vm::RegistryStore::instance().setWriter([](const QString&, const QByteArray&, QString* e) {
        *e = "No space left on device";
        return false;
    });
    vm::test::ScriptedDialogs dialogs; // the store tells the user why it could not write
    // Accepts the store's message whatever its wording; the test depends only on the returned
    // error.
    dialogs.setMismatchHandler([](const QString&) {});
    QString error;
    QVERIFY(!SaveHotKeys(&error));
    QVERIFY(!error.isEmpty());
    // Drops the values held in memory along with the failing writer, so the comparison reads what
    // was really written.
    vm::RegistryStore::setInstance(nullptr);
    QCOMPARE(storedTable(), first);
}

void KeyTableTest::oneByteValueIsIgnored()
{
    vm::clsRegistryRoutines reg;
    QVERIFY(CreateNewKey(vm::HKEY_CURRENT_USER, "Software\\Tessaro\\HotKeys"));
    reg.Init(vm::HKEY_CURRENT_USER, "Software\\Tessaro\\HotKeys", QString());
    QVERIFY(reg.SetRegistryValue("HotKeys", QByteArray(1, '\0'), vm::REG_BINARY));
    const QByteArray before = EditorGlobals::instance().GetHotKeyTable();
    // A one-byte value counts as no table, not as an error. The running table stays whole, so this
    // path does not unbind the commands that a load of a real table does.
    QVERIFY(LoadHotKeys());
    QCOMPARE(EditorGlobals::instance().GetHotKeyTable(), before);
}

void KeyTableTest::keySignals()
{
    EditorControl editor;
    editor.SetText("ab");
    QVERIFY(EditorGlobals::instance().RegisterHotKey(QKeyCombination(Qt::AltModifier, Qt::Key_2), 1002));
    QSignalSpy registered(&editor, &EditorControl::registeredCommand);
    QSignalSpy dismissed(&editor, &EditorControl::dismiss);
    QSignalSpy typed(&editor, &EditorControl::keyPress);
    QTest::keyClick(&editor, Qt::Key_2, Qt::AltModifier);
    QCOMPARE(registered.count(), 1);
    QCOMPARE(registered.at(0).at(0).toInt(), 1002);
    QTest::keyClick(&editor, Qt::Key_Escape);
    QCOMPARE(dismissed.count(), 1);

    // A key-down answered "handled" never reaches the text; a typed character is reported after it is in.
    bool swallow = true;
    // The handler reads swallow by reference, so the test can let the key through later without
    // connecting again.
    connect(&editor, &EditorControl::keyDown, this, [&swallow](int, Qt::KeyboardModifiers, bool* handled) {
        *handled = swallow;
    });
    QString textWhenTyped;
    connect(&editor, &EditorControl::keyPress, this, [&](QChar, Qt::KeyboardModifiers, bool*) {
        textWhenTyped = vm::test::pageText(editor);
    });
    editor.SetCaretPos(0, 2);
    QTest::keyClick(&editor, Qt::Key_C);
    QCOMPARE(vm::test::pageText(editor), QString("ab"));
    // The spy has been listening from the start, so 0 also means that Alt+2 and Escape were not
    // reported as typed characters.
    QCOMPARE(typed.count(), 0);
    swallow = false;
    QTest::keyClick(&editor, Qt::Key_C);
    QCOMPARE(textWhenTyped, QString("abc"));
}

void KeyTableTest::repeatNextCommand()
{
    EditorControl editor;
    editor.SetText("");
    vm::test::ScriptedDialogs dialogs;
    dialogs.expectInput(QString("3"), "how many");
    // Asks for the count at once, and the answer 3 then applies to the next key only: z goes in
    // three times, y once.
    QVERIFY(editor.ExecuteCmd(EditorCmdRepeatNextCommand));
    QTest::keyClick(&editor, Qt::Key_Z);
    QTest::keyClick(&editor, Qt::Key_Y);
    QCOMPARE(vm::test::pageText(editor), QString("zzzy"));
    editor.Undo();
    QCOMPARE(vm::test::pageText(editor), QString("zzz"));
    // The three repeated letters form one undo step, while y was a step of its own.
    editor.Undo();
    QCOMPARE(vm::test::pageText(editor), QString(""));
}

void KeyTableTest::macroRecordAndPlay()
{
    EditorControl first;
    EditorControl second;
    first.SetText("line");
    // The same command starts and ends a recording, and the macro is added at the second call.
    QVERIFY(first.ExecuteCmd(EditorCmdRecordMacro));
    QTest::keyClicks(&first, "ab");
    // The caret movement has to be recorded too. Without Home, the x would follow "ab" and
    // playback would give "abxline".
    QTest::keyClick(&first, Qt::Key_Home);
    QTest::keyClick(&first, Qt::Key_X);
    QVERIFY(first.ExecuteCmd(EditorCmdRecordMacro));
    QCOMPARE(EditorGlobals::instance().macroCount(), 1);
    const QString recorded = vm::test::pageText(first);
    QCOMPARE(recorded, QString("xabline"));

    second.SetText("line");
    // The macro was recorded in the other editor. It can be played here because macros belong to
    // EditorGlobals, and the whole playback is undone in one step.
    QVERIFY(second.ExecuteCmd(EditorCmdPlayMacro1));
    QCOMPARE(vm::test::pageText(second), recorded);
    second.Undo();
    QCOMPARE(vm::test::pageText(second), QString("line"));
}

void KeyTableTest::eleventhRecordingIsRefused()
{
    // Fills each slot directly, so the recording below finds none free.
    for (int i = 0; i < EditorGlobals::MacroSlots; ++i)
        QVERIFY(EditorGlobals::instance().addMacro({{2170, 0, "a"}}));
    EditorControl editor;
    vm::test::ScriptedDialogs dialogs;
    dialogs.expectMessage(vm::MsgAnswer::OK, "macros are in use");
    // The refusal comes when recording starts, before keys are typed that could not be kept.
    QVERIFY(!editor.ExecuteCmd(EditorCmdRecordMacro));
    QVERIFY(!editor.IsRecordingMacro());
    // Nothing pending means that the expected message was shown.
    QCOMPARE(dialogs.pending(), 0);
}

QTEST_MAIN(KeyTableTest)
#include "tst_keytable.moc"
