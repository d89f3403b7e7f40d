#include "editor/editorcontrol.h"
#include "editor/editorglobals.h"
#include "editor/languagedefinition.h"
#include "editor/macrorecorder.h"
#include "editor/pastedtext.h"
#include "editor/slotmap.h"
#include "editor/watchedwork.h"
#include "platform/text/memorybudget.h"
#include "platform/windows/workprogress.h"
#include "support/pagetext.h"
#include "support/progresscancel.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>
#include <iconv.h>
#include <tuple>
#include <memory>

namespace {
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class SelectionSource : public EditorControl {
public:
    using EditorControl::toMimeData;
};
}

class EditorControlTest : public QObject {
    Q_OBJECT
private slots:
    void unchangedSaveIsByteIdentical_data();
    void unchangedSaveIsByteIdentical();
    void charactersOutsideWindows1252AskFirst_data();
    void charactersOutsideWindows1252AskFirst();
    void undefinedByteSavedAsUtf8AsShown_data();
    void undefinedByteSavedAsUtf8AsShown();
    void textEditedUnderTheQuestionIsSavedWhole();
    void saveKeepsLinkAndPermissions();
    void failedSaveKeepsOriginal();
    void savedInItsCharsetAsRead_data();
    void savedInItsCharsetAsRead();
    void replacementApartActsAsSetSelText_data();
    void replacementApartActsAsSetSelText();
    void replacementApartOfARectangleIsMadeForEachRow();
    void replacementIsMadeWhileTheWindowAnswers();
    void replacementTakesNoOtherEditWhileMade();
    void workApartLeavesThePage_data();
    void largePasteGoesInUnderProgress_data();
    void largePasteGoesInUnderProgress();
    void aPasteIsCountedAsItGoesIn_data();
    void aPasteIsCountedAsItGoesIn();
    void workApartLeavesThePage();
    void saveTakesNoEditWhileItRuns();
    void workOutOfMemoryChangesNothing_data();
    void workOutOfMemoryChangesNothing();
    void openRefusesAndKeepsText_data();
    void openRefusesAndKeepsText();
    void openCancelledFromItsProgress_data();
    void openCancelledFromItsProgress();
    void openAsksThePagesOnTheWindowThread();
    void facadeContract();
    void pasteEnabledWithoutReadingTheClipboard();
    void columnsCountAsTheEditorDoes_data();
    void columnsCountAsTheEditorDoes();
    void longLineOpens();
    void largePageStyledWhereViewed();
    void plainTextStyledByPaint_data();
    void plainTextStyledByPaint();
    void languageOnTextColoursAsViewed_data();
    void languageOnTextColoursAsViewed();
    void longPlainLineKeepsShortRuns_data();
    void longPlainLineKeepsShortRuns();
    void highlightedLineMarkedAfterEdits_data();
    void highlightedLineMarkedAfterEdits();
    void copyNotAskedForAsksFromAMegabyte_data();
    void copyNotAskedForAsksFromAMegabyte();
    void textReadOutsideAStepIsAskedFor_data();
    void textReadOutsideAStepIsAskedFor();
    void longestLineFollowsTheText_data();
    void longestLineFollowsTheText();
    void aKeyTypesACharacterOfAnyPlane_data();
    void aKeyTypesACharacterOfAnyPlane();
    void typingIntoEveryRowIsWholeOrNothing_data();
    void typingIntoEveryRowIsWholeOrNothing();
};

void EditorControlTest::unchangedSaveIsByteIdentical_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::newRow("utf8 lf") << readAll(vm::test::fixture("editor/utf8-lf.txt"));
    QTest::newRow("utf8 bom crlf") << readAll(vm::test::fixture("editor/utf8-bom-crlf.txt"));
    QTest::newRow("cp1252 cr") << readAll(vm::test::fixture("editor/cp1252-cr.txt"));
    QTest::newRow("cp1252 mixed") << readAll(vm::test::fixture("editor/cp1252-mixed.txt"));
    QTest::newRow("utf16 bom crlf") << readAll(vm::test::fixture("editor/utf16le-crlf.txt"));
    // Lone surrogates and a U+FEFF right after the mark are kept as they are.
    QTest::newRow("utf16le lone high surrogate") << QByteArray("\xFF\xFE\x00\xD8", 4);
    QTest::newRow("utf16be lone low surrogate") << QByteArray("\xFE\xFF\xDC\x00", 4);
    QTest::newRow("utf16le feff after mark") << QByteArray("\xFF\xFE\xFF\xFE", 4);
    QTest::newRow("utf16be feff after mark") << QByteArray("\xFE\xFF\xFE\xFF\x00" "a", 6);
    QTest::newRow("utf16le reversed pair") << QByteArray("\xFF\xFE\x00\xDC\x3D\xD8" "a\x00", 8);
}

void EditorControlTest::unchangedSaveIsByteIdentical()
{
    QFETCH(QByteArray, original);
    QTemporaryDir dir;
    QVERIFY(!original.isEmpty());
    const QString path = dir.filePath("copy.txt");
    writeAll(path, original);

    EditorControl editor;
    QSignalSpy changes(&editor, &EditorControl::change);
    QString error;
    QVERIFY2(editor.OpenFile(path, &error), qPrintable(error));
    QCOMPARE(changes.count(), 0);
    QVERIFY(!editor.CanUndo());
    QVERIFY(editor.SaveFile(path, &error));
    QCOMPARE(readAll(path), original);
    QCOMPARE(changes.count(), 0);

    editor.SetCaretPos(0, 0);
    editor.SetSelText("x");
    QCOMPARE(changes.count(), 1);
}

void EditorControlTest::charactersOutsideWindows1252AskFirst_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("yes saves utf-8") << "→" << int(vm::MsgAnswer::Yes)
                                     << QByteArray("\xE2\x86\x92" "euro \xE2\x82\xAC bullet \xE2\x80\xA2\rnext\r");
    QTest::newRow("cancel writes nothing") << "→" << int(vm::MsgAnswer::Cancel) << QByteArray("untouched");
    QTest::newRow("a U+FEFF first") << QStringLiteral("\uFEFF") << int(vm::MsgAnswer::Yes)
                                    << QByteArray("\xEF\xBB\xBF" "euro \xE2\x82\xAC bullet \xE2\x80\xA2\rnext\r");
}

void EditorControlTest::charactersOutsideWindows1252AskFirst()
{
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    const QString target = dir.filePath("out.txt");
    writeAll(target, "untouched");
    EditorControl editor;
    QVERIFY(editor.OpenFile(vm::test::fixture("editor/cp1252-cr.txt")));
    editor.SetCaretPos(0, 0);
    editor.SetSelText(typed);
    vm::test::ScriptedDialogs dialogs;
    dialogs.expectMessage(vm::MsgAnswer(answer), "UTF-8");
    QString error;
    QCOMPARE(editor.SaveFile(target, &error), answer == int(vm::MsgAnswer::Yes));
    QCOMPARE(readAll(target), expected);
    QCOMPARE(dialogs.pending(), 0);
}

// A byte the page's charset leaves undefined, or an invalid sequence of a multi-byte charset,
// goes into UTF-8 as the U+FFFD browsers showed, which the question says; declined, the file is
// left as it was.
void EditorControlTest::undefinedByteSavedAsUtf8AsShown_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("saved");
    const QByteArray greek("<meta charset=\"windows-1253\">\xCA\xE1\xAA");
    const QString one = "The byte that windows-1253 leaves undefined is written as \uFFFD";
    QTest::newRow("windows-1253, yes") << greek << one << int(vm::MsgAnswer::Yes)
                                       << QByteArray("\xC5\x91<meta charset=\"windows-1253\">\xCE\x9A\xCE\xB1\xEF\xBF\xBD");
    QTest::newRow("windows-1253, no") << greek << one << int(vm::MsgAnswer::No) << greek;
    // A lead before a space is one sequence, the space read again on its own.
    const QByteArray japanese = QByteArray("<meta charset=\"shift_jis\">\x93\xFA\x81 \xA0\n").repeated(3);
    QTest::newRow("Shift_JIS, yes") << japanese << "The 6 byte sequences that Shift_JIS cannot read are written as \uFFFD"
                                    << int(vm::MsgAnswer::Yes)
                                    << "\xC5\x91" + QByteArray("<meta charset=\"shift_jis\">\xE6\x97\xA5\xEF\xBF\xBD \xEF\xBF\xBD\n").repeated(3);
}

void EditorControlTest::undefinedByteSavedAsUtf8AsShown()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, question);
    QFETCH(int, answer);
    QTemporaryDir dir;
    const QString target = dir.filePath("page.html");
    writeAll(target, page);
    EditorControl editor;
    QVERIFY(editor.OpenFile(target));
    editor.SetCaretPos(0, 0);
    editor.SetSelText(QString(QChar(0x0151)));   // in neither charset
    vm::test::ScriptedDialogs dialogs;
    dialogs.expectMessage(vm::MsgAnswer(answer), question);
    QString error;
    QCOMPARE(editor.SaveFile(target, &error), answer == int(vm::MsgAnswer::Yes));
    QTEST(readAll(target), "saved");
    QCOMPARE(dialogs.pending(), 0);
}

// The text may change while the question is up (the editor stays live under it): what is written
// is the text as it is when the answer comes, never the bytes where the text was before.
void EditorControlTest::textEditedUnderTheQuestionIsSavedWhole()
{
    QTemporaryDir dir;
    const QString target = dir.filePath("out.txt");
    EditorControl editor;
    QVERIFY(editor.OpenFile(vm::test::fixture("editor/cp1252-cr.txt")));
    editor.SetCaretPos(0, 0);
    editor.SetSelText(QString::fromUtf8("\u2192"));
    const QString grown = QString(1 << 20, u'x') + QString::fromUtf8("\u2192 end");
    vm::test::ScriptedDialogs dialogs;
    dialogs.expectMessage(vm::MsgAnswer::Yes, "UTF-8");
    dialogs.whileAsked([&] { editor.SetText(grown); });
    QString error;
    QVERIFY2(editor.SaveFile(target, &error), qPrintable(error));
    QCOMPARE(readAll(target), grown.toUtf8());
}

void EditorControlTest::saveKeepsLinkAndPermissions()
{
    QTemporaryDir dir;
    const QString real = dir.filePath("real.txt");
    const QString link = dir.filePath("link.txt");
    writeAll(real, "old\n");
    QVERIFY(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    QVERIFY(QFile::link(real, link));
    EditorControl editor;
    QVERIFY(editor.OpenFile(link));
    editor.SetText("new\n");
    QString error;
    QVERIFY2(editor.SaveFile(link, &error), qPrintable(error));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readAll(real), QByteArray("new\n"));
    QCOMPARE(QFileInfo(real).permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther
                                              | QFile::WriteOther | QFile::ReadGroup),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
}

void EditorControlTest::failedSaveKeepsOriginal()
{
    QTemporaryDir dir;
    const QString blocker = dir.filePath("file");
    writeAll(blocker, "keep");
    EditorControl editor;
    editor.SetText("text");
    QSignalSpy changes(&editor, &EditorControl::change);
    QString error;
    QVERIFY(!editor.SaveFile(blocker + "/inside.txt", &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(readAll(blocker), QByteArray("keep"));
    QCOMPARE(changes.count(), 0);
}

// A page in each charset (its bytes made by the system's iconv), with bytes the charset gives no
// character where it has such: a key typed at the start and the page saved, it is the file with
// that byte in front. gb18030 writes four bytes for a two-byte character of UTF-8, UTF-16 four
// for a three-byte one: the bytes outgrow the text they are made from.
void EditorControlTest::savedInItsCharsetAsRead_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QString>("charset");
    QTest::addColumn<QByteArray>("saved");
    const auto bytesIn = [](const char* charset, const QString& text) {
        QByteArray utf8 = text.toUtf8();
        QByteArray out(utf8.size() * 4 + 16, Qt::Uninitialized);
        iconv_t cd = iconv_open(charset, "UTF-8");
        char* in = utf8.data();
        char* to = out.data();
        size_t left = size_t(utf8.size());
        size_t room = size_t(out.size());
        const bool converted = cd != iconv_t(-1) && iconv(cd, &in, &left, &to, &room) != size_t(-1);
        if (cd != iconv_t(-1))
            iconv_close(cd);
        return converted ? out.left(to - out.data()) : QByteArray("iconv failed");
    };
    const QString japanese = QString::fromUtf8("<p>\u65E5\u672C\u8A9E\u306E\u30DA\u30FC\u30B8\uFF71</p>\n").repeated(200);
    const QString chinese = QString::fromUtf8("<p>\u4E2D\u6587\u7F51\u9875\uFF0C\u7B2C\u4E00\u884C</p>\n").repeated(200);
    const QString korean = QString::fromUtf8("<p>\uD55C\uAD6D\uC5B4 \uD398\uC774\uC9C0</p>\n").repeated(200);
    const QString cyrillic = QString::fromUtf8("<p>\u0420\u0443\u0441\u0441\u043A\u0430\u044F</p>\n").repeated(200);
    const auto page = [&](const char* label, const char* charset, const QString& text, const QByteArray& invalid) {
        return bytesIn(charset, QStringLiteral("<meta charset=\"%1\">\n").arg(label) + text) + invalid + "\n"
               + bytesIn(charset, text);
    };
    const auto row = [](const char* name, const QByteArray& original, const char* charset) {
        QTest::newRow(name) << original << QString(charset) << "x" + original;
    };
    const QString traditional = QString(chinese).replace(QChar(0x7F51), QChar(0x7DB2)).replace(QChar(0x9875), QChar(0x9801));
    const QString fourByteCodes = chinese + QString::fromUtf8("\u00A0\u0080\u00A5").repeated(2000);
    row("Shift_JIS, held", page("shift_jis", "SHIFT_JIS", japanese, "\x81\x20\xA0"), "Shift_JIS");
    row("EUC-JP, held", page("euc-jp", "EUC-JP", japanese, "\x8F\xA1\x20"), "EUC-JP");
    row("ISO-2022-JP, held", page("iso-2022-jp", "ISO-2022-JP", QString(japanese).remove(QChar(0xFF71)), "\xA0"),
        "ISO-2022-JP");
    row("GBK, held", page("gbk", "GBK", chinese, "\x81.\xFF"), "GBK");
    row("gb18030, four-byte codes", page("gb18030", "GB18030", fourByteCodes, "\x81\x30"), "gb18030");
    row("Big5, held", page("big5", "BIG5", traditional, "\x81\x20"), "Big5");
    row("EUC-KR, held", page("euc-kr", "EUC-KR", korean, "\xFF\xA1\x20"), "EUC-KR");
    row("windows-1251, held", page("windows-1251", "WINDOWS-1251", cyrillic, "\x98"), "windows-1251");
    row("windows-1252", page("windows-1252", "WINDOWS-1252", QString::fromUtf8("<p>Caf\u00E9 \u20AC</p>\n"), ""),
        "Windows-1252");
    // The x goes after the byte order mark.
    const QString wide = chinese + japanese + QString::fromUcs4(U"<p>\U0001F600\U00020000\u00E9</p>\n").repeated(200);
    QTest::newRow("UTF-16LE, pairs") << "\xFF\xFE" + bytesIn("UTF-16LE", wide) << "UTF-16LE"
                                     << "\xFF\xFE" + bytesIn("UTF-16LE", "x" + wide);
    QTest::newRow("UTF-16BE, pairs") << "\xFE\xFF" + bytesIn("UTF-16BE", wide) << "UTF-16BE"
                                     << "\xFE\xFF" + bytesIn("UTF-16BE", "x" + wide);
}

void EditorControlTest::savedInItsCharsetAsRead()
{
    QFETCH(QByteArray, original);
    QVERIFY(!original.contains("iconv failed"));
    QTemporaryDir dir;
    const QString path = dir.filePath("page.html");
    writeAll(path, original);
    EditorControl editor;
    QString error;
    QVERIFY2(editor.OpenFile(path, &error), qPrintable(error));
    QTEST(vm::textfile::encodingName(editor.fileFormat()), "charset");
    editor.SetCaretPos(0, 0);
    editor.SetSelText("x");
    QVERIFY2(editor.SaveFile(path, &error), qPrintable(error));
    QTEST(readAll(path), "saved");
}

// A replacement made on a worker and put in a piece at a time leaves the text, the selection and
// what Undo and Redo do as one replacement by SetSelText does: over one piece, and over a
// selection of 20 MB that starts and ends inside lines.
void EditorControlTest::replacementApartActsAsSetSelText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("small") << QByteArray("one\ntwo\r\nthree\nfour") << 2 << 15;
    const QByteArray large = QByteArray("a line of text \xC3\xA9\xE4\xB8\xAD\r\n").repeated(1'000'000);
    QTest::newRow("20 MB in pieces") << large << 5 << int(large.size() - 7);
}

void EditorControlTest::replacementApartActsAsSetSelText()
{
    QFETCH(QByteArray, text);
    QFETCH(int, from);
    QFETCH(int, to);
    const auto make = [](const QByteArray& selection) { return selection.toUpper() + "\nlast"; };
    EditorControl one;
    EditorControl apart;
    for (EditorControl* editor : {&one, &apart}) {
        editor->SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, text.constData());
        editor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, long(from), long(to));
    }
    const QByteArray selected = text.mid(from, to - from);
    one.SetSelText(QString::fromUtf8(make(selected)));
    QVERIFY(apart.ReplaceSelectionApart(vm::memorybudget::Step::Sort, "Working...", make));
    const auto state = [](EditorControl& editor) {
        const long length = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        const QByteArray bytes(reinterpret_cast<const char*>(editor.SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER)), length);
        return std::make_tuple(bytes, editor.SendScintilla(QsciScintillaBase::SCI_GETANCHOR),
                               editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), editor.CanUndo(), editor.CanRedo());
    };
    QVERIFY(state(one) == state(apart));
    one.Undo();
    apart.Undo();
    QCOMPARE(std::get<0>(state(apart)), text);
    QVERIFY(state(one) == state(apart));
    one.Redo();
    apart.Redo();
    QVERIFY(state(one) == state(apart));
}

// A command made on a worker (a case change of a large selection) rewrites a rectangle row by
// row in place, as one undo step, the rectangle still selected; lines short of it are left alone.
void EditorControlTest::replacementApartOfARectangleIsMadeForEachRow()
{
    using SB = QsciScintillaBase;
    EditorControl editor;
    const QByteArray text = "abc xyz\nd\nghi rst\n";
    editor.SendScintilla(SB::SCI_SETTEXT, 0UL, text.constData());
    editor.SendScintilla(SB::SCI_EMPTYUNDOBUFFER);
    editor.SendScintilla(SB::SCI_SETRECTANGULARSELECTIONANCHOR, 1L);
    editor.SendScintilla(SB::SCI_SETRECTANGULARSELECTIONCARET, long(text.indexOf("ghi") + 3));
    QVERIFY(editor.ReplaceSelectionApart(vm::memorybudget::Step::Rewrite, "Working...",
                                         [](const QByteArray& piece) { return "<" + piece.toUpper() + ">"; }));
    QCOMPARE(vm::test::pageText(editor), QString("a<BC> xyz\nd\ng<HI> rst\n"));
    QVERIFY(editor.SendScintilla(SB::SCI_SELECTIONISRECTANGLE));
    QCOMPARE(vm::test::selectionText(editor), QString("<BC>\n\n<HI>\n"));
    editor.Undo();
    QCOMPARE(vm::test::pageText(editor), QString::fromUtf8(text));
}

// The text is made off the window thread: the window handles what is sent to it meanwhile.
void EditorControlTest::replacementIsMadeWhileTheWindowAnswers()
{
    EditorControl editor;
    editor.SetText("b\na\n");
    editor.SendScintilla(QsciScintillaBase::SCI_SELECTALL);
    std::atomic<bool> answered = false;
    bool answeredWhileMade = false;
    QVERIFY(editor.ReplaceSelectionApart(vm::memorybudget::Step::Sort, "Working...", [&](const QByteArray& selection) {
        QMetaObject::invokeMethod(qApp, [&] { answered = true; }, Qt::QueuedConnection);
        QDeadlineTimer deadline(VM_TEST_LONG_WAIT_MS);
        while (!answered && !deadline.hasExpired())
            QThread::msleep(1);
        answeredWhileMade = answered;
        return selection;
    }));
    QVERIFY(answeredWhileMade);
}

// The events the window answers while the work runs may carry an edit (an input method's
// commit, an accessibility client's replaceText): the page is held still, or the work would cut
// and write text that moved under it.
void EditorControlTest::replacementTakesNoOtherEditWhileMade()
{
    EditorControl editor;
    editor.SetText("b\na\n");
    editor.SendScintilla(QsciScintillaBase::SCI_SELECTALL);
    bool tried = false;
    QVERIFY(editor.ReplaceSelectionApart(vm::memorybudget::Step::Sort, "Working...", [&](const QByteArray&) {
        QMetaObject::invokeMethod(qApp, [&] {
            editor.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, "X");
            tried = true;
        }, Qt::QueuedConnection);
        QDeadlineTimer deadline(VM_TEST_LONG_WAIT_MS);
        while (!tried && !deadline.hasExpired())
            QThread::msleep(1);
        return QByteArray("a\nb\n");
    }));
    QVERIFY(tried);
    QCOMPARE(vm::test::pageText(editor), QString("a\nb\n"));
    editor.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, "Y");
    QCOMPARE(vm::test::pageText(editor), QString("Ya\nb\n"));
}

void EditorControlTest::workApartLeavesThePage_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("a replacement cancelled while made") << "cancel";
    QTest::newRow("a replacement whose text is refused") << "refuse";
    QTest::newRow("a reading cancelled") << "read";
}

// Work that changes nothing until it ends stops at Cancel, the page as it was: the worker is told
// and waited for, and what it made is dropped.
void EditorControlTest::workApartLeavesThePage()
{
    QFETCH(QString, how);
    EditorControl editor;
    editor.SetText("b\na\n");
    editor.SendScintilla(QsciScintillaBase::SCI_SETSAVEPOINT);
    editor.SendScintilla(QsciScintillaBase::SCI_SELECTALL);
    const vm::WorkProgress::ShownAtOnceForTests atOnce;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(top); progress && progress->isVisible() && how != "refuse")
                progress->cancel();
    });
    // The work, once on its worker, waits for Cancel.
    bool stopSeen = false;
    const auto untilStopped = [&](const std::atomic<bool>& stop) {
        QDeadlineTimer deadline(VM_TEST_LONG_WAIT_MS);
        while (!stop && !deadline.hasExpired())
            QThread::msleep(1);
        stopSeen = stop;
    };
    bool done = false;
    if (how == "read") {
        done = editor.WorkApart(vm::memorybudget::Step::Validate, EditorControl::Copied::Page, "Working...",
                                [&](const QByteArray&, const std::atomic<bool>& stop) {
                                    QMetaObject::invokeMethod(&answer, [&] { answer.start(0); });
                                    untilStopped(stop);
                                });
    } else {
        done = editor.ReplaceSelectionApartIfMade(vm::memorybudget::Step::Sort, "Working...", true,
                                                  [&](const QByteArray&, const std::atomic<bool>& stop) -> std::optional<QByteArray> {
                                                      if (how == "refuse")
                                                          return std::nullopt;
                                                      QMetaObject::invokeMethod(&answer, [&] { answer.start(0); });
                                                      untilStopped(stop);
                                                      return QByteArray("made");
                                                  });
    }
    QVERIFY(!done);
    QCOMPARE(stopSeen, how != "refuse");
    QCOMPARE(vm::test::pageText(editor), QString("b\na\n"));
    QVERIFY(!editor.CanUndo());
    QVERIFY(!editor.isModified());
}

void EditorControlTest::largePasteGoesInUnderProgress_data()
{
    QTest::addColumn<int>("eolMode");
    QTest::newRow("LF") << int(QsciScintillaBase::SC_EOL_LF);
    QTest::newRow("CR LF") << int(QsciScintillaBase::SC_EOL_CRLF);
    QTest::newRow("CR") << int(QsciScintillaBase::SC_EOL_CR);
}

// A large paste goes in a piece at a time under the progress window, which answers all along:
// the page ends as the engine's own paste leaves a small one (its line ends the page's, the
// caret after it), and one Undo takes it back.
void EditorControlTest::largePasteGoesInUnderProgress()
{
    QFETCH(int, eolMode);
    const QString piece = QString::fromUtf8("caf\u00e9 \U0001F600\r\nline\rnext\n\u65e5\u672c");
    EditorControl engine;
    engine.SendScintilla(QsciScintillaBase::SCI_SETEOLMODE, long(eolMode));
    QGuiApplication::clipboard()->setText(piece);
    engine.Paste();
    const QString pastedPiece = vm::test::pageText(engine);

    EditorControl editor;
    editor.SendScintilla(QsciScintillaBase::SCI_SETEOLMODE, long(eolMode));
    editor.SetText("one two three");
    editor.ClearUndoBuffer();
    editor.SendScintilla(QsciScintillaBase::SCI_SETSEL, 4L, 7L);
    const int times = int(vm::watched::kTextPiece / piece.size());
    QGuiApplication::clipboard()->setText(piece.repeated(times));
    const vm::WorkProgress::ShownAtOnceForTests atOnce;
    const vm::test::ProgressWatch watch;
    editor.Paste();
    QVERIFY(watch.shown());
    const QString pasted = pastedPiece.repeated(times);
    QCOMPARE(editor.CopyText(vm::memorybudget::Step::Copy, EditorControl::Copied::Page).value_or(QString()),
             "one " + pasted + " three");
    QCOMPARE(editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), long(4 + pasted.toUtf8().size()));
    QCOMPARE(editor.SendScintilla(QsciScintillaBase::SCI_GETANCHOR), editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
    editor.Undo();
    QCOMPARE(vm::test::pageText(editor), QString("one two three"));
}

void EditorControlTest::aPasteIsCountedAsItGoesIn_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("eolMode");
    QTest::newRow("LF lines on a CR LF page") << "a\nb\n\n" << int(QsciScintillaBase::SC_EOL_CRLF);
    QTest::newRow("CR LF lines on a CR page") << "a\r\nb\r\n" << int(QsciScintillaBase::SC_EOL_CR);
    QTest::newRow("CR, CR LF and LF on an LF page") << "a\rb\r\nc\n\rd" << int(QsciScintillaBase::SC_EOL_LF);
    QTest::newRow("a NUL ends it") << QString("ab\ncd") + QChar(0) + "ef\n" << int(QsciScintillaBase::SC_EOL_CRLF);
    QTest::newRow("other planes and a lone surrogate")
        << QString::fromUtf8("\u00e9\u4e2d\U0001F600") + QChar(0xDC00) + "\n" << int(QsciScintillaBase::SC_EOL_CRLF);
}

// What a paste is let in for is what the engine puts in: its line ends the page's, up to a NUL.
void EditorControlTest::aPasteIsCountedAsItGoesIn()
{
    QFETCH(QString, text);
    QFETCH(int, eolMode);
    EditorControl editor;
    editor.SendScintilla(QsciScintillaBase::SCI_SETEOLMODE, long(eolMode));
    QGuiApplication::clipboard()->setText(text);
    editor.Paste();
    QCOMPARE(qint64(editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH)), pastedtext::shapeOf(text, eolMode).bytes);
}

// A save marks the page saved: an edit made while it ran would be marked saved and never written.
void EditorControlTest::saveTakesNoEditWhileItRuns()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("page.txt");
    EditorControl editor;
    editor.SetText("b\na\n");
    const vm::WorkProgress::ShownAtOnceForTests atOnce;
    bool tried = false;
    QMetaObject::invokeMethod(qApp, [&] {
        editor.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0UL, "X");
        tried = true;
    }, Qt::QueuedConnection);
    QString error;
    QVERIFY2(editor.SaveFile(path, &error), qPrintable(error));
    QVERIFY(tried);
    QCOMPARE(readAll(path), vm::test::pageText(editor).toUtf8());
    QVERIFY(!editor.isModified());
}

// Work on a worker that runs out of memory (its conversion, a sort) is a failure with its reason:
// taken for a success, a save would write an empty file, Sort Text empty the selection.
enum class Worked { Save, SaveInCharset, Sort, Open };
Q_DECLARE_METATYPE(Worked)

void EditorControlTest::workOutOfMemoryChangesNothing_data()
{
    QTest::addColumn<Worked>("work");
    QTest::newRow("save") << Worked::Save;
    QTest::newRow("save in windows-1252") << Worked::SaveInCharset;
    QTest::newRow("sort") << Worked::Sort;
    QTest::newRow("open") << Worked::Open;
}

void EditorControlTest::workOutOfMemoryChangesNothing()
{
    QFETCH(Worked, work);
    QTemporaryDir dir;
    const QString path = dir.filePath("page.html");
    writeAll(path, "<p>on disk</p>\n");
    EditorControl editor;
    editor.SetText("b\na\n");
    editor.SendScintilla(QsciScintillaBase::SCI_SELECTALL);
    vm::test::ScriptedDialogs dialogs;
    QString error;
    bool done = false;
    {
        const vm::watched::OutOfMemoryForTests outOfMemory;
        switch (work) {
        case Worked::SaveInCharset:
            editor.setFileFormat(vm::textfile::formatForLabel(u"windows-1252"));
            [[fallthrough]];
        case Worked::Save: done = editor.SaveFile(path, &error); break;
        case Worked::Sort:
            dialogs.expectMessage(vm::MsgAnswer::OK, "not enough memory");
            done = editor.ReplaceSelectionApart(vm::memorybudget::Step::Sort, "Sorting...", [](const QByteArray& lines) {
                QList<QByteArray> sorted = lines.split('\n');
                std::sort(sorted.begin(), sorted.end());
                return sorted.join('\n');
            });
            error = dialogs.messageTexts().value(0);
            break;
        case Worked::Open: done = editor.OpenFile(path, &error); break;
        }
    }
    QVERIFY(!done);
    QVERIFY2(error.contains("not enough memory"), qPrintable(error));
    QCOMPARE(dialogs.pending(), 0);
    QCOMPARE(readAll(path), QByteArray("<p>on disk</p>\n"));
    QCOMPARE(vm::test::pageText(editor), QString("b\na\n"));
    QVERIFY(editor.isModified());
}

void EditorControlTest::openRefusesAndKeepsText_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    QTest::newRow("binary") << vm::test::fixture("editor/binary.bin") << "binary";
    QTest::newRow("missing") << vm::test::fixture("editor/none.txt") << "does not exist";
    QTest::newRow("folder") << vm::test::fixture("editor") << "folder";
}

void EditorControlTest::openRefusesAndKeepsText()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    EditorControl editor;
    editor.SetText("kept");
    QString error;
    QVERIFY(!editor.OpenFile(path, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(vm::test::pageText(editor), QString("kept"));
}

// The open reads on a thread of its own; the other pages it leaves room for are asked only on
// the window thread, before the read: one may be changed or closed meanwhile. Their lines are
// walked when their sizes alone would not let the file fit.
void EditorControlTest::openAsksThePagesOnTheWindowThread()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("page.html");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(QByteArray("<p>a line</p>\n").repeated(1000)) > 0);
    }
    QList<QThread*> askedOn;
    bool walked = false;
    // 300 MB kept for its later steps, 500 MB reckoned as one line.
    const vm::memorybudget::OpenPage other([&](bool exact) {
        askedOn.append(QThread::currentThread());
        walked = walked || exact;
        return vm::memorybudget::PageShape{100'000'000, exact ? 100 : 100'000'000};
    });
    const vm::memorybudget::AvailableForTests free((qint64(64) << 20) + 400'000'000);
    EditorControl editor;
    QString error;
    QVERIFY2(editor.OpenFile(path, &error), qPrintable(error));
    QVERIFY(walked);
    for (QThread* thread : askedOn)
        QCOMPARE(thread, QCoreApplication::instance()->thread());
}

// Stopping an open from its progress window, by each way the window gives, keeps the text.
void EditorControlTest::openCancelledFromItsProgress_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Esc") << "esc";
    QTest::newRow("Cancel button") << "button";
    QTest::newRow("close box") << "close";
}

void EditorControlTest::openCancelledFromItsProgress()
{
    QFETCH(QString, how);
    // A file of one long line, sparse: its lines are counted for seconds, and uncancelled it is
    // refused for that line before a byte of it is held.
    QTemporaryDir dir;
    const QString path = dir.filePath("long.txt");
    const qint64 size = qint64(4) << 30;
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(size));
    }
    const vm::memorybudget::AvailableForTests room(vm::memorybudget::documentBytes(size, 1) * 3 / 2 + (qint64(256) << 20));
    QVERIFY(vm::memorybudget::documentRefusal(path, size, 0).isEmpty());
    QVERIFY(!vm::memorybudget::documentRefusal(path, size, size).isEmpty());

    EditorControl editor;
    editor.SetText("kept");
    bool acted = false;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(top);
            if (acted || !progress || !progress->isVisible())
                continue;
            acted = true;
            if (how == "esc")
                QTest::keyClick(progress, Qt::Key_Escape);
            else if (how == "button")
                progress->findChild<QPushButton*>()->click();
            else
                progress->close();
        }
    });
    answer.start(10);
    QString error;
    QVERIFY(!editor.OpenFile(path, &error));
    QVERIFY(acted);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(vm::test::pageText(editor), QString("kept"));
}

void EditorControlTest::columnsCountAsTheEditorDoes_data()
{
    QTest::addColumn<QByteArray>("line"); // bytes as the editor holds them
    QTest::newRow("ASCII") << QByteArray("plain words");
    QTest::newRow("two, three and four bytes") << QByteArray("a\xC3\xA9" "b\xE2\x82\xAC" "c\xF0\x9F\x98\x80" "d");
    QTest::newRow("a mark after its base") << QByteArray("e\xCC\x81z");
    QTest::newRow("stray and cut bytes") << QByteArray("a\xFF\x80" "b\xE2\x82" "c\xED\xA0\x80" "d\xEF\xBF\xBE" "e\xC3");
    QTest::newRow("long ASCII stretches") << QByteArray("0123456789abcdefg\xE2\x82\xAC" "0123456789abcdefghijklmnop\xC3\xA9xyz");
    QTest::newRow("starts and ends outside ASCII") << QByteArray("\xC3\xA9\xE2\x82\xAC x \xE2\x82\xAC");
    QTest::newRow("overlong, beyond the last and non-characters")
        << QByteArray("a\xE0\x80\x80" "b\xF0\x8F\xBF\xBF" "c\xF4\x90\x80\x80" "d\xF5\x80" "e\xEF\xB7\x90"
                      "f\xEF\xB7\xB0" "g\xEF\xBF\xBF" "h\xF0\x9F\xBF\xBE" "i\xF4\x8F\xBF\xBD" "j\xC1\xBF" "k\xEF\xBF\xBD");
    QTest::newRow("two-byte text, eight bytes at a time")
        << QByteArray("caf\xC3\xA9 na\xC3\xAFve \xC3\xA0 c\xC3\xB4t\xC3\xA9, \xC5\x93uvre d\xC3\xA9j\xC3\xA0 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D x");
    QTest::newRow("a lead at the eighth byte") << QByteArray("abcdefg\xC3\xA9xyzabcdefgh" "abcdefg\xC3" "xyzabcdefgh");
    QTest::newRow("stray bytes among two-byte text")
        << QByteArray("abcdefg\x80hijklmnop\xC3\xA9\xC3\xA9\xC0\x80\xC3\xA9zzzz\xC3\xC3\xA9\xA9" "abcdefghij");
    QTest::newRow("three-byte text and its special cases")
        << QByteArray("\xE6\xBC\xA2\xE5\xAD\x97\xE3\x81\x8B\xEE\x80\x80\xE0\xA4\x95\xED\x9F\xBF\xEF\xBC\x81"
                      "\xE6\xBC" "a\xE6" "\xE6\xBC\xA2");
    QTest::newRow("only outside ASCII") << QByteArray("\xE6\xBC\xA2\xE5\xAD\x97\xC3\xA9\xF0\x9F\x98\x80\xCC\x81");
}

// Columns are the editor's own characters: a column taken from a position and a position from
// a column agree with its counting, at every character start of the line.
void EditorControlTest::columnsCountAsTheEditorDoes()
{
    QFETCH(QByteArray, line);
    using SB = QsciScintillaBase;
    EditorControl editor;
    editor.SendScintilla(SB::SCI_SETTEXT, (QByteArray("first\n") + line + "\nlast").constData());
    const long start = editor.SendScintilla(SB::SCI_POSITIONFROMLINE, 1L);
    const long end = editor.SendScintilla(SB::SCI_GETLINEENDPOSITION, 1L);
    for (long at = start, column = 0; at <= end; at = editor.SendScintilla(SB::SCI_POSITIONAFTER, at), ++column) {
        QCOMPARE(editor.SendScintilla(SB::SCI_COUNTCHARACTERS, start, at), column);
        editor.SendScintilla(SB::SCI_SETSEL, at, at);
        QCOMPARE(editor.GetSel(false), (EditorRange{1, int(column), 1, int(column)}));
        editor.SendScintilla(SB::SCI_SETSEL, 0L, 0L);
        editor.SetSel({1, int(column), 1, int(column)});
        QCOMPARE(editor.SendScintilla(SB::SCI_GETCURRENTPOS), at);
        if (at == end)
            break;
    }
    editor.SetSel({1, 1000, 1, 1000}); // past the line's end: at its end
    QCOMPARE(editor.SendScintilla(SB::SCI_GETCURRENTPOS), end);
}

namespace {
// Another program's copy: its text comes over only when asked for.
class OutsideCopy final : public QMimeData {
public:
    mutable int reads = 0;
    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    bool hasFormat(const QString& type) const override { return formats().contains(type); }

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override
    {
        ++reads;
        return type == QLatin1String("text/plain") ? QVariant(QStringLiteral("copied elsewhere")) : QVariant();
    }
};
}

// The menus ask on every key whether Paste may act: a large copy elsewhere must not be read for it.
void EditorControlTest::pasteEnabledWithoutReadingTheClipboard()
{
    EditorControl editor;
    auto* copy = new OutsideCopy;
    QGuiApplication::clipboard()->setMimeData(copy);
    QVERIFY(editor.CanPaste());
    QCOMPARE(copy->reads, 0);
    editor.Paste();
    QCOMPARE(vm::test::pageText(editor), QString("copied elsewhere"));
    QGuiApplication::clipboard()->clear();
    QVERIFY(!editor.CanPaste());
}

void EditorControlTest::facadeContract()
{
    EditorControl editor;
    QSignalSpy changes(&editor, &EditorControl::change);
    editor.SetText(QString::fromUtf8("a€bc\nsecond line"));
    QCOMPARE(changes.count(), 1);

    // Columns count characters, the anchor stays first when not normalised.
    editor.SendScintilla(QsciScintillaBase::SCI_SETSEL, 6L, 2L); // bytes: caret before "a"+"€"
    EditorRange r = editor.GetSel(false);
    QCOMPARE(r, (EditorRange{0, 4, 0, 1}));
    QCOMPARE(editor.GetSel(true), (EditorRange{0, 1, 0, 4}));

    editor.SetSel({1, 0, 1, 6});
    editor.SetSelText(QString::fromUtf8("ééé"));
    QCOMPARE(vm::test::selectionText(editor), QString::fromUtf8("ééé"));
    QCOMPARE(editor.GetSel(false), (EditorRange{1, 0, 1, 3}));
    QCOMPARE(editor.GetLine(1), QString::fromUtf8("ééé line"));
    editor.Undo();
    QCOMPARE(editor.GetLine(1), QString("second line"));

    editor.SetMarks(1, 0xA5);
    QCOMPARE(editor.GetMarks(1), quint8(0xA5));
    QCOMPARE(editor.GetMarks(0), quint8(0));
    editor.SetBookmark(0, true);
    editor.SetDivider(1, true);
    QVERIFY(editor.GetBookmark(0));
    QVERIFY(editor.GetDivider(1));
    QCOMPARE(editor.GetMarks(1), quint8(0xA5));
    editor.SetHighlightedLine(1);
    QCOMPARE(editor.HighlightedLine(), 1);
    editor.SetHighlightedLine(-1);
    QCOMPARE(editor.HighlightedLine(), -1);
    QCOMPARE(editor.LineCount(), 2);
    QVERIFY(!editor.ExecuteCmd(9999));

    const QRect first = editor.GetCharRect(1, 0);
    const QRect third = editor.GetCharRect(1, 2);
    QVERIFY(first.height() > 0 && first.width() > 0);
    QCOMPARE(third.top(), first.top());
    QVERIFY(qAbs(third.left() - (first.left() + 2 * first.width())) <= 2); // widths are fractional
    QVERIFY(editor.GetCharRect(0, 0).top() < first.top());
}

void EditorControlTest::longLineOpens()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("long.html");
    writeAll(path, QByteArray(10 * 1024 * 1024, 'x'));
    EditorControl editor;
    QVERIFY(editor.OpenFile(path));
    QCOMPARE(editor.LineCount(), 1);
    QCOMPARE(editor.length(), 10 * 1024 * 1024);
}

// A large page is coloured where the view stands, and nowhere else while the program idles: a
// page styled whole in the background kept the processor busy for seconds after every open.
// Wherever the view moves, the text there gets the colours a styling from the start gives it.
void EditorControlTest::largePageStyledWhereViewed()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("page.html");
    QByteArray page = "<html><body>\n";
    for (int i = 0; i < 40'000; ++i)
        page += "<p class=\"c" + QByteArray::number(i) + "\">caf\xc3\xa9 &amp; <b>text</b></p><!-- " +
                QByteArray::number(i) + " -->\n";
    page += "<script>\nvar x = 'end';\n</script></body></html>\n";
    writeAll(path, page);

    EditorControl editor;
    QVERIFY(editor.SetLanguage("html"));
    QVERIFY(editor.OpenFile(path));
    editor.resize(600, 400);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const auto viewEnd = [&editor] {
        const long last = editor.SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE) +
                          editor.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN) + 1;
        return editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, last);
    };
    const auto styled = [&editor] { return editor.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED); };
    QTRY_VERIFY(styled() >= viewEnd());
    QTest::qWait(300);
    QVERIFY2(styled() < 64 * 1024, qPrintable(QString::number(styled())));

    EditorControl reference;
    QVERIFY(reference.SetLanguage("html"));
    reference.SendScintilla(QsciScintillaBase::SCI_SETTEXT, page.constData());
    reference.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
    for (const long line : {20'000L, long(editor.LineCount()) - 1}) {
        editor.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, line - 5);
        QTRY_VERIFY(styled() >= viewEnd());
        const long from = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line - 5);
        const long to = std::min(viewEnd(), long(editor.length()));
        for (long pos = from; pos < to; ++pos)
            QCOMPARE(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos),
                     reference.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos));
    }
}

void EditorControlTest::plainTextStyledByPaint_data()
{
    QTest::addColumn<QStringList>("languages"); // set in turn
    QTest::addColumn<int>("colorSyntax");
    QTest::newRow("no language") << QStringList{""} << 1;
    QTest::newRow("language, colouring off") << QStringList{"html"} << 0;
    QTest::newRow("language taken away") << QStringList{"html", ""} << 1;
}

// Plain text is styled by a paint, in short runs that look alike: text left unstyled makes
// every later paint a style change, and a long run of one style is walked whole by every
// repaint of any part of it (each caret blink on a long line).
void EditorControlTest::plainTextStyledByPaint()
{
    QFETCH(QStringList, languages);
    QFETCH(int, colorSyntax);
    EditorControl editor;
    editor.SetOption(EditorOption::ColorSyntax, colorSyntax);
    for (const QString& language : languages)
        editor.SetLanguage(language);
    editor.SetText(QString("plain words, caf\u00e9 ").repeated(2000) + "\nend\n");
    editor.resize(400, 300);
    editor.grab();
    const long length = editor.length();
    QCOMPARE(editor.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED), length);
    long longest = 0;
    for (long pos = 0, run = 0; pos < length; ++pos) {
        const long style = editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos);
        run = pos > 0 && style == editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos - 1) ? run + 1 : 1;
        longest = std::max(longest, run);
    }
    QVERIFY2(longest <= 4096, qPrintable(QString::number(longest)));
    for (const int attribute : {QsciScintillaBase::SCI_STYLEGETFORE, QsciScintillaBase::SCI_STYLEGETBACK,
                                QsciScintillaBase::SCI_STYLEGETSIZEFRACTIONAL, QsciScintillaBase::SCI_STYLEGETBOLD,
                                QsciScintillaBase::SCI_STYLEGETITALIC, QsciScintillaBase::SCI_STYLEGETUNDERLINE,
                                QsciScintillaBase::SCI_STYLEGETEOLFILLED})
        QCOMPARE(editor.SendScintilla(attribute, 1L), editor.SendScintilla(attribute, 0L));
}

void EditorControlTest::languageOnTextColoursAsViewed_data()
{
    QTest::addColumn<QString>("before"); // the page's language when its text came
    QTest::addColumn<QString>("after");
    QTest::newRow("a language of the engine's") << "" << "html";
    QTest::newRow("the engine's with our words") << "" << "basic";
    QTest::newRow("a language by definition") << "" << "defined";
    QTest::newRow("another language") << "html" << "xml";
    QTest::newRow("language taken away") << "html" << "";
}

// A language set on a page that holds its text colours it as the view needs, as the open does:
// coloured whole at once, a large page stood the window still for seconds. Where the user
// scrolls to, the colours are those of the page opened with that language.
void EditorControlTest::languageOnTextColoursAsViewed()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    EditorLanguageDefinition defined;
    defined.KeywordList = "dim\nclass\n\n\n";
    defined.BlockCommentStart = "<!--";
    defined.BlockCommentEnd = "-->";
    defined.StringDelimiters = "\"";
    EditorGlobals::resetInstance();
    QVERIFY(EditorGlobals::instance().AddEditorLanguage("Defined", defined));
    QString page;
    for (int n = 0; n < 20000; ++n)
        page += QStringLiteral("<p class=\"c%1\">Dim x = %1 ' line &amp; <!-- note --></p>\n").arg(n);
    EditorControl opened;
    opened.SetLanguage(after);
    opened.SetText(page);
    opened.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);

    EditorControl editor;
    editor.resize(400, 300);
    editor.SetLanguage(before);
    editor.SetText(page);
    editor.grab();
    editor.SetLanguage(after);
    const long length = editor.length();
    QVERIFY(editor.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED) < length / 2);
    const int top = editor.LineCount() - 40;
    editor.setFirstVisibleLine(top);
    editor.grab();
    const long from = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, long(top));
    const long shown = editor.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION,
                                            top + editor.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN) - 1);
    QTRY_VERIFY(editor.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED) >= shown);
    for (long pos = from; pos < shown; ++pos)
        QCOMPARE(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos),
                 opened.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos));
}

void EditorControlTest::longPlainLineKeepsShortRuns_data()
{
    QTest::addColumn<long>("at"); // where a key is typed; -1 for the end of the long line
    QTest::addColumn<long>("cut"); // bytes then taken from the start of the text
    QTest::newRow("key at the end") << -1L << 0L;
    QTest::newRow("key in the middle") << 20001L << 0L;
    QTest::newRow("cut to a short line") << -1L << 39000L;
}

// Every edit of a line measures the whole line again, run by run, and only short runs are kept
// measured: a long plain line must stay in short runs after edits (else one key on a
// megabyte-long line takes seconds), and a short line in one style.
void EditorControlTest::longPlainLineKeepsShortRuns()
{
    QFETCH(long, at);
    QFETCH(long, cut);
    EditorControl editor;
    editor.SetText(QString("plain words, 1 + 2 = 3; ").repeated(1600) + "\nend\n");
    editor.resize(400, 300);
    editor.grab();
    const long lineEnd = editor.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, 0L);
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, at < 0 ? lineEnd : at);
    QTest::keyClicks(&editor, "x");
    editor.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, 0L, cut);
    editor.grab();
    const long length = editor.length();
    QCOMPARE(editor.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED), length);
    for (long line = 0; line < editor.LineCount(); ++line) {
        const long start = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
        const long end = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1);
        long longest = 0;
        for (long pos = start, run = 0; pos < end; ++pos) {
            const long style = editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos);
            run = pos > start && style == editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos - 1) ? run + 1 : 1;
            longest = std::max(longest, run);
        }
        if (end - start >= 4096)
            QVERIFY2(longest < 30, qPrintable(QStringLiteral("line %1: %2").arg(line).arg(longest)));
        else
            QCOMPARE(longest, end - start);
    }
}

void EditorControlTest::highlightedLineMarkedAfterEdits_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("edit"); // typed at the start of line 0, or "del" for deleting line 0
    QTest::addColumn<int>("after");
    QTest::newRow("same line again") << 1 << QString() << 1;
    QTest::newRow("line inserted above, same number") << 1 << QString("x\n") << 1;
    QTest::newRow("line removed above, same number") << 2 << QString("del") << 2;
    QTest::newRow("typing on the line") << 1 << QString("abc") << 1;
    QTest::newRow("then none") << 1 << QString("x\n") << -1;
}

void EditorControlTest::highlightedLineMarkedAfterEdits()
{
    QFETCH(int, before);
    QFETCH(QString, edit);
    QFETCH(int, after);
    EditorControl editor;
    editor.SetText("a\nb\nc\nd\n");
    editor.SetHighlightedLine(before);
    if (edit == "del") {
        editor.SetSel({0, 0, 1, 0});
        editor.SetSelText(QString());
    } else if (!edit.isEmpty()) {
        editor.SetCaretPos(0, 0);
        editor.SetSelText(edit);
    }
    editor.SetHighlightedLine(after);
    QCOMPARE(editor.HighlightedLine(), after);
    const long mask = 1L << slotmap::HighlightMarker;
    for (int line = 0; line < editor.LineCount(); ++line)
        QCOMPARE(bool(editor.SendScintilla(QsciScintillaBase::SCI_MARKERGET, long(line)) & mask), line == after);
}

// X11's selection, offered at every selection change, and a drag ask the memory rule only when
// the copy is large enough to matter: with no memory free a smaller one is still offered.
void EditorControlTest::copyNotAskedForAsksFromAMegabyte_data()
{
    QTest::addColumn<qsizetype>("bytes");
    QTest::addColumn<bool>("offered");
    QTest::newRow("a word") << qsizetype(5) << true;
    QTest::newRow("just under 1 MB") << (qsizetype(1) << 20) - 1 << true;
    QTest::newRow("1 MB") << (qsizetype(1) << 20) << false;
}

void EditorControlTest::copyNotAskedForAsksFromAMegabyte()
{
    QFETCH(qsizetype, bytes);
    QFETCH(bool, offered);
    SelectionSource editor;
    const QByteArray text(bytes, 'a');
    editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, text.constData());
    const vm::memorybudget::AvailableForTests none(0);
    const std::unique_ptr<QMimeData> copy(editor.toMimeData(text, false));
    QCOMPARE(copy->hasText(), offered);
}

// Nothing reads the page or the selection without the memory rule: there is no accessor that
// could hand back an empty text in place of one it would not copy...
template <class Editor>
concept readsUnasked = requires(const Editor& e) { e.Text(); } || requires(const Editor& e) { e.SelText(); }
                       || requires(const Editor& e) { e.text(); } || requires(const Editor& e) { e.selectedText(); };
static_assert(!readsUnasked<EditorControl>);

Q_DECLARE_METATYPE(EditorControl::Copied)

// ... and a copy taken outside any step (a page of 1 MiB and more) is refused with its figures
// when the memory does not hold it, else whole.
void EditorControlTest::textReadOutsideAStepIsAskedFor_data()
{
    QTest::addColumn<EditorControl::Copied>("what");
    QTest::addColumn<qint64>("available");
    QTest::newRow("the page, no room") << EditorControl::Copied::Page << qint64(0);
    QTest::newRow("the page, room") << EditorControl::Copied::Page << (qint64(1) << 40);
    QTest::newRow("the selection, no room") << EditorControl::Copied::Selection << qint64(0);
    QTest::newRow("the selection, room") << EditorControl::Copied::Selection << (qint64(1) << 40);
}

void EditorControlTest::textReadOutsideAStepIsAskedFor()
{
    QFETCH(EditorControl::Copied, what);
    QFETCH(qint64, available);
    EditorControl editor;
    const QByteArray page = QByteArray("<p>caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87</p>\n").repeated(80'000);
    QVERIFY(page.size() >= vm::memorybudget::askedFrom);
    editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, page.constData());
    editor.SendScintilla(QsciScintillaBase::SCI_SELECTALL);
    const vm::memorybudget::AvailableForTests free(available);
    QString refusal;
    const std::optional<QString> copy = editor.CopyText(vm::memorybudget::Step::CopyOut, what, &refusal);
    if (available == 0) {
        QVERIFY(!copy);
        QVERIFY2(refusal.contains("would need about"), qPrintable(refusal));
    } else {
        QVERIFY(copy);
        QCOMPARE(*copy, QString::fromUtf8(page));
    }
    QCOMPARE(vm::test::pageText(editor), QString::fromUtf8(page));
}

// The page's longest line, walked once for a version of the text, is walked again after an edit
// that makes a longer one: a copy that fits beside a page of short lines is refused beside the
// same page once a line of it is long.
void EditorControlTest::longestLineFollowsTheText_data()
{
    using Edit = std::function<void(EditorControl&)>;
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<bool>("fits");
    const auto replace = [](long from, long to, QByteArray with) {
        return Edit([=](EditorControl& e) {
            e.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, from, to);
            e.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, long(with.size()), with.constData());
        });
    };
    QTest::newRow("none") << Edit([](EditorControl&) {}) << true;
    QTest::newRow("a short line typed") << replace(0, 0, "short\n") << true;
    QTest::newRow("the line ends taken out") << Edit([](EditorControl& e) {
        const QByteArray joined = QByteArray("abc").repeated(int(e.SendScintilla(QsciScintillaBase::SCI_GETLENGTH) / 3));
        e.SendScintilla(QsciScintillaBase::SCI_SETTEXT, joined.constData());
    }) << false;
    QTest::newRow("a third of the lines made one") << replace(3, 400'003, QByteArray(400'000, 'x')) << false;
}

void EditorControlTest::longestLineFollowsTheText()
{
    QFETCH(std::function<void(EditorControl&)>, edit);
    QFETCH(bool, fits);
    EditorControl editor;
    const QByteArray lines = QByteArray("ab\n").repeated(400'000);
    editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, lines.constData());
    const auto copyFits = [&editor] {
        // Room for the later steps of a 1.2 MB page of short lines, not of one line as long.
        const vm::memorybudget::AvailableForTests free((qint64(64) << 20) + (qint64(4) << 20));
        return editor.refusalFor(vm::memorybudget::Step::Copy, 10).isEmpty();
    };
    QVERIFY(copyFits());
    edit(editor);
    QCOMPARE(copyFits(), fits);
}

void EditorControlTest::aKeyTypesACharacterOfAnyPlane_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("an emoji") << QStringLiteral("\U0001F600");
    QTest::newRow("CJK beyond U+FFFF") << QStringLiteral("\U0002000B");
    QTest::newRow("a private-use sign") << QStringLiteral("\uE000");
    QTest::newRow("a letter") << QStringLiteral("\u00E9");
}

// A key whose text is one character beyond U+FFFF (a keyboard layout's, a compose key's, an
// on-screen keyboard's) types it whole, as one step Undo takes back, and it is saved.
void EditorControlTest::aKeyTypesACharacterOfAnyPlane()
{
    QFETCH(QString, typed);
    QTemporaryDir dir;
    const QString path = dir.filePath("page.html");
    writeAll(path, "<p>\xC3\xA9</p>\n");
    EditorControl editor;
    QString error;
    QVERIFY2(editor.OpenFile(path, &error), qPrintable(error));
    editor.SetCaretPos(0, 3);
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, typed);
    QApplication::sendEvent(&editor, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, typed);
    QApplication::sendEvent(&editor, &release);
    QCOMPARE(editor.GetLine(0), "<p>" + typed + "\u00E9</p>");
    QVERIFY(editor.SaveFile(path, &error));
    QCOMPARE(readAll(path), "<p>" + typed.toUtf8() + "\xC3\xA9</p>\n");
    editor.Undo();
    QCOMPARE(editor.GetLine(0), QStringLiteral("<p>\u00E9</p>"));
}

using Typing = std::function<void(EditorControl&)>;

void EditorControlTest::typingIntoEveryRowIsWholeOrNothing_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("column");   // of the column of no width over the three lines
    QTest::addColumn<Typing>("type");
    QTest::addColumn<int>("room");     // the bytes the page may grow by
    QTest::addColumn<QString>("typed");   // empty: refused, the page left as it was

    const Typing key = [](EditorControl& editor) { QTest::keyClicks(&editor, "Q"); };
    const Typing paste = [](EditorControl& editor) {
        QGuiApplication::clipboard()->setText("Q");
        editor.Paste();
    };
    const Typing inputMethod = [](EditorControl& editor) {
        QInputMethodEvent event;
        event.setCommitString("Q");
        QApplication::sendEvent(&editor, &event);
    };
    const Typing macro = [](EditorControl& editor) {
        EditorMacroRecorder::play(&editor, {{QsciScintillaBase::SCI_REPLACESEL, 0, "Q"}});
    };
    const QString lines = "abc\ndef\nghi";
    QTest::newRow("a key, room for two rows") << lines << 1 << key << 2 << QString();
    QTest::newRow("a key, room for three") << lines << 1 << key << 3 << "aQbc\ndQef\ngQhi";
    // The short line takes two spaces before its Q.
    QTest::newRow("a key, a short row") << "abc\nd\nghi" << 3 << key << 4 << QString();
    QTest::newRow("a key, room for a short row") << "abc\nd\nghi" << 3 << key << 5 << "abcQ\nd  Q\nghiQ";
    QTest::newRow("a paste") << lines << 1 << paste << 2 << QString();
    QTest::newRow("an input method") << lines << 1 << inputMethod << 2 << QString();
    QTest::newRow("a macro's typing") << lines << 1 << macro << 2 << QString();
}

// A character typed into every row of a rectangle is asked for as many times, the spaces that
// bring a short row to the column counted: refused, no row takes it.
void EditorControlTest::typingIntoEveryRowIsWholeOrNothing()
{
    using SB = QsciScintillaBase;
    QFETCH(QString, page);
    QFETCH(int, column);
    QFETCH(Typing, type);
    QFETCH(int, room);
    QFETCH(QString, typed);
    EditorControl editor;
    editor.SetOption(EditorOption::SelBounds, 0);
    editor.SetText(page);
    const vm::memorybudget::LargestPageForTests largest(page.toUtf8().size() + room);
    editor.SendScintilla(SB::SCI_SETRECTANGULARSELECTIONANCHOR, long(column));
    editor.SendScintilla(SB::SCI_SETRECTANGULARSELECTIONCARET, long(page.lastIndexOf('\n') + 1 + column));
    QCOMPARE(editor.SendScintilla(SB::SCI_GETSELECTIONS), 3L);
    vm::test::ScriptedDialogs dialogs;
    if (typed.isEmpty())
        dialogs.expectMessage(vm::MsgAnswer::OK, "a page can hold");
    type(editor);
    QTRY_COMPARE(dialogs.pending(), 0);
    QCOMPARE(vm::test::pageText(editor), typed.isEmpty() ? page : typed);
}

QTEST_MAIN(EditorControlTest)
#include "tst_editorcontrol.moc"
