// A page never holds more than the editor control can: every way text comes in refuses what
// would carry the page past the largest size, naming the size it would have had and the largest,
// and changes nothing; the page saves as it was. The largest is set low here.
#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/insertion.h"
#include "editor/editoraccessible.h"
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

void dropOn(EditorControl* editor, QMimeData* data)
{
    QWidget* viewport = editor->viewport();
    const QPointF at(viewport->width() / 2, 5);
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
}

class LargestPageTest : public QObject {
    Q_OBJECT
private slots:
    void refusedAtEveryWayIn_data();
    void refusedAtEveryWayIn();
    void openRefusesTextOverTheLargest_data();
    void openRefusesTextOverTheLargest();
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
    // The paste refused, the deletion recorded to follow it is not played.
    QTest::newRow("a macro's paste") << Way([](DocumentWindow* d) {
        QGuiApplication::clipboard()->setText("pasted");
        EditorMacroRecorder::play(d->cdm1, {{SB::SCI_PASTE, 0, {}}, {SB::SCI_DELETEBACK, 0, {}}});
    });
    QTest::newRow("a macro's typing") << Way([](DocumentWindow* d) {
        EditorMacroRecorder::play(d->cdm1, {{SB::SCI_REPLACESEL, 0, "typed"}, {SB::SCI_DELETEBACK, 0, {}}});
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
    const vm::memorybudget::LargestPageForTests largest(kLargest);
    vm::test::TestHome home;
    QWidget frame;
    DocumentHost host(new QMdiArea(&frame), &frame);
    vm::test::ScriptedDialogs dialogs;
    QTemporaryDir dir;
    const QString path = dir.filePath("page.html");
    const QByteArray page = largestPage();
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(page) == page.size());
    }
    DocumentWindow* doc = OpenFileInNewDocument(path);
    QVERIFY(doc);
    doc->cdm1->SendScintilla(SB::SCI_SETSEL, 0L, 0L);
    const QString inserted = dir.filePath("inserted.txt");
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
    QString error;
    QVERIFY2(doc->cdm1->SaveFile(path, &error), qPrintable(error));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll() == page);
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
    const vm::memorybudget::LargestPageForTests largest(kLargest);
    vm::test::TestHome home;
    QWidget frame;
    DocumentHost host(new QMdiArea(&frame), &frame);
    vm::test::ScriptedDialogs dialogs;
    QTemporaryDir dir;
    const QString path = dir.filePath("page.html");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    if (!opens)
        dialogs.expectMessage(vm::MsgAnswer::OK, "a page can hold");
    DocumentWindow* doc = OpenFileInNewDocument(path);
    QCOMPARE(doc != nullptr, opens);
    QCOMPARE(dialogs.pending(), 0);
    if (!opens) {
        static const QRegularExpression refusal(
            R"(too large to open: its text holds (\d+\.\d) MB, more than the 2\.0 MB a page can hold\.$)");
        const QRegularExpressionMatch match = refusal.match(dialogs.messageTexts().value(0));
        QVERIFY2(match.hasMatch() && match.captured(1).toDouble() > 2.0, qPrintable(dialogs.messageTexts().value(0)));
    }
}

QTEST_MAIN(LargestPageTest)
#include "tst_largestpage.moc"
