// Text from another program that holds characters of the range a page keeps bytes in would be
// saved as bytes it never showed. Every way it comes in refuses it as the open refuses such a
// file, with the open's reason, and puts nothing in.
#include "document/documents.h"
#include "document/documentwindow.h"
#include "document/insertchardialog.h"
#include "document/insertion.h"
#include "editor/editoraccessible.h"
#include "editor/editorcontrol.h"
#include "editor/editordialogs.h"
#include "editor/macrorecorder.h"
#include "platform/text/textfile.h"
#include "proofing/spelling/boxtext.h"
#include "proofing/spelling/frmrtfspell.h"
#include "support/pagetext.h"
#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMdiArea>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using Way = std::function<void(DocumentWindow*, const QString& text)>;
Q_DECLARE_METATYPE(Way)

namespace {
// A GBK page with a box: GBK reads 0x81 before '.' as an invalid sequence.
const QByteArray kPage = "<meta charset=\"gbk\"><p>Zebra \xD6\xD0\x81.</p>\n";

// Text another program gives: a letter, the page's own box character, a letter.
QString outside()
{
    return QStringLiteral("P") + QString::fromUcs4(U"\U00100081", 1) + QStringLiteral("Q");
}

// What the open says of a file that holds such text.
QString openRefusal()
{
    vm::textfile::Decoded decoded;
    QString error;
    if (vm::textfile::decode(outside().toUtf8(), &decoded, &error))
        return QStringLiteral("(the open took it)");
    return error;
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

// The editor as a screen reader's client asks it (with no bus here, made as the program makes it
// for one).
void accessibly(DocumentWindow* d, const std::function<void(QAccessibleEditableTextInterface*)>& ask)
{
    EditorAccessible accessible(d->cdm1);
    ask(accessible.editableTextInterface());
}

// The Find (or, with a replacement, the Replace) window with its fields filled and `button` pressed.
void findWindow(DocumentWindow* d, const QString& find, const QString& replacement, const QString& button)
{
    auto* dialog = new EditorFindDialog(d->cdm1, !replacement.isNull());
    const QList<QComboBox*> fields = dialog->findChildren<QComboBox*>();
    fields.value(0)->setEditText(find);
    if (!replacement.isNull())
        fields.value(1)->setEditText(replacement);
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == button)
            b->click();
    delete dialog;
}
}

class OutsideTextTest : public QObject {
    Q_OBJECT
private slots:
    void refusedAtEveryWayIn_data();
    void refusedAtEveryWayIn();
};

void OutsideTextTest::refusedAtEveryWayIn_data()
{
    QTest::addColumn<Way>("way");
    QTest::newRow("paste") << Way([](DocumentWindow* d, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        d->cdm1->Paste();
    });
    // The paste refused, the letter recorded to follow it is not typed either.
    QTest::newRow("a macro's paste") << Way([](DocumentWindow* d, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        EditorMacroRecorder::play(d->cdm1, {{QsciScintillaBase::SCI_PASTE, 0, {}}, {QsciScintillaBase::SCI_REPLACESEL, 0, "x"}});
    });
    QTest::newRow("drop") << Way([](DocumentWindow* d, const QString& text) {
        QMimeData data;
        data.setText(text);
        dropOn(d->cdm1, &data);
    });
    QTest::newRow("input method") << Way([](DocumentWindow* d, const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(d->cdm1, &event);
    });
    // What was being composed goes with the refused commit, as when the input method is cancelled.
    QTest::newRow("input method, while composing") << Way([](DocumentWindow* d, const QString& text) {
        QInputMethodEvent composing("ab", {});
        QCoreApplication::sendEvent(d->cdm1, &composing);
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(d->cdm1, &event);
    });
    QTest::newRow("a key") << Way([](DocumentWindow* d, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text.mid(1, 2));
        QCoreApplication::sendEvent(d->cdm1, &press);
    });
    QTest::newRow("Find field") << Way([](DocumentWindow* d, const QString& text) {
        findWindow(d, text.mid(1, 2), {}, "&Find Next");
    });
    QTest::newRow("Replace field, Replace") << Way([](DocumentWindow* d, const QString& text) {
        d->cdm1->SendScintilla(QsciScintillaBase::SCI_SETSEL, 0L, 0L);
        EditorGlobals::Search zebra;
        zebra.text = "Zebra";
        QVERIFY(d->cdm1->FindNext(zebra, true));
        findWindow(d, "Zebra", text, "&Replace");
    });
    QTest::newRow("Replace field, Replace All") << Way([](DocumentWindow* d, const QString& text) {
        findWindow(d, "Zebra", text, "Replace &All");
    });
    QTest::newRow("a snippet") << Way([](DocumentWindow*, const QString& text) { InsertTextAtCaret(text); });
    QTest::newRow("a snippet round the selection") << Way([](DocumentWindow*, const QString& text) {
        WrapSelection(text, "</b>", 4);
    });
    QTest::newRow("a block round the selection") << Way([](DocumentWindow*, const QString& text) {
        WrapSelectionBlock("<style>\n", text);
    });
    QTest::newRow("Insert to Selection") << Way([](DocumentWindow* d, const QString& text) {
        d->cdm1->SendScintilla(QsciScintillaBase::SCI_SELECTALL);
        InsertCharDialog* dialog = InsertCharDialog::instance(d->window());
        dialog->txtChar->setEditText(text);
        dialog->optStart->setChecked(true);
        dialog->cmdOK();
        dialog->close();
    });
    QTest::newRow("the Spelling window") << Way([](DocumentWindow* d, const QString& text) {
        QPointer<vm::proofing::frmRtfSpell> spelling = vm::proofing::frmRtfSpell::showFor(d);
        spelling->rtf1->setPlainText(vm::proofing::boxText(spelling->rtf1) + text);
        spelling->Command2_Click();
        delete spelling;
    });
    QTest::newRow("accessibility, insertText") << Way([](DocumentWindow* d, const QString& text) {
        accessibly(d, [&](QAccessibleEditableTextInterface* editable) { editable->insertText(2, text); });
    });
    QTest::newRow("accessibility, replaceText") << Way([](DocumentWindow* d, const QString& text) {
        accessibly(d, [&](QAccessibleEditableTextInterface* editable) { editable->replaceText(2, 4, text); });
    });
}

void OutsideTextTest::refusedAtEveryWayIn()
{
    QFETCH(Way, way);
    vm::test::TestHome home;
    QWidget frame;
    DocumentHost host(new QMdiArea(&frame), &frame);
    vm::test::ScriptedDialogs dialogs;
    QTemporaryDir dir;
    const QString path = dir.filePath("page.html");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(kPage) == kPage.size());
    }
    DocumentWindow* doc = OpenFileInNewDocument(path);
    QVERIFY(doc);
    const QString before = vm::test::pageText(*doc->cdm1);
    dialogs.expectMessage(vm::MsgAnswer::OK, openRefusal());
    way(doc, outside());
    QTRY_COMPARE(dialogs.pending(), 0);
    QCOMPARE(dialogs.messageTexts(), QStringList{openRefusal()});
    QVERIFY(vm::test::pageText(*doc->cdm1) == before);
}

QTEST_MAIN(OutsideTextTest)
#include "tst_outsidetext.moc"
