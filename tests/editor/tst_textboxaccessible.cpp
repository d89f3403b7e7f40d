// A screen reader's questions about the text around an offset, asked of every text box of the
// Find and Replace windows and of another dialog, at every offset, the ends and past them: each
// is answered (a question that never returns fails the row's own process) with a unit of the
// box's text that holds the offset.
#include "editor/editorcontrol.h"
#include "editor/editordialogs.h"
#include "editor/editorproperties.h"
#include "platform/windows/windowrules.h"
#include "support/ownprocess.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// Every question of every kind at every offset of the box's text; what is wrong, or "". Each is
// answered with a piece of the text; `units`: with the unit that holds the offset, and the units
// before and after it next to it.
QString askEverything(QWidget* box, bool units)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box);
    QAccessibleTextInterface* text = iface ? iface->textInterface() : nullptr;
    if (!text)
        return QStringLiteral("%1 has no text interface").arg(QString::fromLatin1(box->metaObject()->className()));
    const int size = text->characterCount();
    const QString all = text->text(0, size);
    if (all.isEmpty())
        return QStringLiteral("the box is empty");
    enum Ask { At, Before, After };
    const QAccessible::TextBoundaryType kinds[] = {QAccessible::CharBoundary,      QAccessible::WordBoundary,
                                                   QAccessible::SentenceBoundary,  QAccessible::ParagraphBoundary,
                                                   QAccessible::LineBoundary,      QAccessible::NoBoundary};
    for (const QAccessible::TextBoundaryType kind : kinds) {
        for (int offset = -2; offset <= size + 2; ++offset) {
            int spans[3][2];
            QString said[3];
            said[At] = text->textAtOffset(offset, kind, &spans[At][0], &spans[At][1]);
            said[Before] = text->textBeforeOffset(offset, kind, &spans[Before][0], &spans[Before][1]);
            said[After] = text->textAfterOffset(offset, kind, &spans[After][0], &spans[After][1]);
            const int* at = spans[At];
            const QString where = QStringLiteral("\"%1\", boundary %2, offset %3: ").arg(all).arg(int(kind)).arg(offset);
            for (int ask : {At, Before, After}) {
                const int start = spans[ask][0];
                const int end = spans[ask][1];
                if (start < 0 || start > end || end > size || said[ask] != all.mid(start, end - start))
                    return where + QStringLiteral("question %1 answered \"%2\" at %3-%4").arg(ask).arg(said[ask]).arg(start).arg(end);
            }
            if (!units)
                continue;
            // The offset asked for, as the box takes it: -1 the end, -2 the caret, past either end that end.
            const int asked = offset == -1 ? size : offset == -2 ? text->cursorPosition() : std::clamp(offset, 0, size);
            const bool inside = asked < size;
            if (inside && !(at[0] <= asked && asked < at[1]))
                return where + QStringLiteral("the unit %1-%2 does not hold it").arg(at[0]).arg(at[1]);
            if (kind == QAccessible::CharBoundary && at[1] - at[0] != (inside ? 1 : 0))
                return where + QStringLiteral("the character is %1-%2").arg(at[0]).arg(at[1]);
            // The units before and after meet the one at the offset.
            if (at[0] > 0 && spans[Before][1] != at[0])
                return where + QStringLiteral("the unit before ends at %1").arg(spans[Before][1]);
            if (at[1] < size && spans[After][0] != at[1])
                return where + QStringLiteral("the unit after begins at %1").arg(spans[After][0]);
        }
    }
    return QString();
}

// The text boxes of a window the program shows, each with text typed in.
using Boxes = std::function<QList<QWidget*>(EditorControl*)>;

void typeInto(QWidget* box, const QString& text)
{
    box->setFocus();
    QTest::keyClicks(box, text);
}

QList<QWidget*> findWindowBoxes(EditorControl* editor, bool replace)
{
    EditorFindDialog* dialog = EditorFindDialog::open(editor, replace);
    QList<QWidget*> boxes;
    const QStringList typed{QStringLiteral("abc"), QStringLiteral("one two, three.")};
    for (QComboBox* field : dialog->findChildren<QComboBox*>()) {
        if (!field->lineEdit())
            continue;
        typeInto(field->lineEdit(), typed.value(boxes.size(), QStringLiteral("x")));
        boxes << field->lineEdit();
    }
    return boxes;
}

}

class TextBoxAccessibleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyQuestionIsAnswered_data();
    void everyQuestionIsAnswered();
};

// Side by side: a row that hangs waits out the bound while the others run.
void TextBoxAccessibleTest::initTestCase()
{
    QStringList rows;
    for (const char* window : {"Find", "Replace", "editor properties", "boxes of several lines"})
        rows << QStringLiteral("everyQuestionIsAnswered:") + QLatin1String(window);
    vm::test::startInOwnProcesses(rows);
}

void TextBoxAccessibleTest::everyQuestionIsAnswered_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("Find") << "Find";
    QTest::newRow("Replace") << "Replace";
    QTest::newRow("editor properties") << "properties";
    QTest::newRow("boxes of several lines") << "text boxes";
}

void TextBoxAccessibleTest::everyQuestionIsAnswered()
{
    // A question that loops for good fails the row instead of holding up the run.
    if (!vm::test::inOwnProcess()) {
        const QString failure = vm::test::runInOwnProcess();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        return;
    }
    QFETCH(QString, window);
    vm::installWindowRules();
    QWidget page;
    auto* editor = new EditorControl(&page);
    (new QVBoxLayout(&page))->addWidget(editor);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    QList<QWidget*> boxes;
    QList<QString> failures;
    // Qt's own interface of a box of several lines (never the program's) answers an offset
    // outside the text with a unit at its start.
    const bool units = window != QLatin1String("text boxes");
    const auto askAll = [&] {
        QVERIFY(!boxes.isEmpty());
        for (QWidget* box : boxes)
            failures << askEverything(box, units);
    };
    if (window == QLatin1String("Find") || window == QLatin1String("Replace")) {
        boxes = findWindowBoxes(editor, window == QLatin1String("Replace"));
        QCOMPARE(boxes.size(), window == QLatin1String("Replace") ? 2 : 1);
        askAll();
    } else if (window == QLatin1String("properties")) {
        // The dialog runs its own loop: asked once it is up, then closed.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            for (QAbstractSpinBox* spin : dialog->findChildren<QAbstractSpinBox*>())
                boxes << spin;
            for (QLineEdit* line : dialog->findChildren<QLineEdit*>())
                if (!qobject_cast<QAbstractSpinBox*>(line->parentWidget())) {
                    line->setText(QStringLiteral("Tab, then Ctrl+Tab"));
                    boxes << line;
                }
            askAll();
            dialog->reject();
        });
        runEditorProperties(editor);
    } else {
        auto* plain = new QPlainTextEdit(QStringLiteral("one two.\nthree"), &page);
        auto* rich = new QTextEdit(QStringLiteral("one two.\nthree"), &page);
        boxes << plain << rich;
        askAll();
    }
    for (const QString& failure : failures)
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

QTEST_MAIN(TextBoxAccessibleTest)
#include "tst_textboxaccessible.moc"
