// What shows or acts on a list's chosen entry follows it when the keys choose it, as when the
// mouse does: the keys here are the only way the entry changes.
#include "app/frmaeditb.h"
#include "app/tagpanel.h"
#include "dialogs/datetimedialog.h"
#include "dialogs/htmlcharacters.h"
#include "dialogs/htmlcharactersdialog.h"
#include "dialogs/layerdialog.h"
#include "wizards/scriptlibrary/frmjavascadd.h"
#include "support/testhome.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QPushButton>
#include <QStringListModel>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include <memory>

namespace {

// Entries come out in row order, so two lists compare equal only with the same texts in the same
// order.
QStringList rows(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Splits the key names at single spaces and clicks them in turn: "Down Down" gives two separate
// presses of Down.
void press(QWidget* view, const QString& keys)
{
    // A key click goes straight to the widget it is given, not to the one with the focus, so a
    // view that passes its focus to a proxy must have the keys sent to that proxy.
    QWidget* target = view->focusProxy() ? view->focusProxy() : view;
    target->setFocus();
    for (const QString& key : keys.split(' ')) {
        // Only the first combination of each name is used, so a name stands for one press, with
        // its modifiers if it has them.
        const QKeyCombination combination = QKeySequence(key)[0];
        QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
    }
}

} // namespace

class SelectionFollowsTest : public QObject {
    Q_OBJECT
private slots:
    // The first column picks the branch in the test below and the second is what is pressed there.
    // A window name the test doesn't know would run the PHP branch, its last else.
    void followsTheKeys_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("keys");
        QTest::newRow("Edit Programs List: Edit and Remove") << "programs" << "Down";
        QTest::newRow("Special Characters: the status panels") << "characters" << "Down Down";
        QTest::newRow("Date and Time: the date formats") << "date" << "Right";
        QTest::newRow("tag panel: the language's tags") << "languages" << "Down Down";
        QTest::newRow("tag panel: the PHP function's help") << "php" << "Down Down";
    }
    void followsTheKeys()
    {
        QFETCH(QString, window);
        QFETCH(QString, keys);
        // Made before any window, so that it is destroyed after them all.
        vm::test::TestHome home;
        if (window == "programs") {
            frmAEditB dialog;
            dialog.show();
            dialog.addAndStore("Viewer", "/usr/bin/true");   // the first entry waits to be chosen
            // Edit must be off before the key, or finding it on afterwards would prove nothing.
            QVERIFY(!dialog.cmdEd->isEnabled());
            press(dialog.List1, keys);
            // With no entry chosen, one Down lands on row 0 rather than passing it.
            QCOMPARE(dialog.List1->currentRow(), 0);
            QVERIFY(dialog.cmdEd->isEnabled());
            QVERIFY(dialog.cmdRm->isEnabled());
        } else if (window == "characters") {
            vm::elementdialogs::CharacterGridDialog dialog;
            dialog.show();
            auto* grid = dialog.findChild<QTableWidget*>();
            press(grid, keys);
            QVERIFY(grid->currentRow() > 0);
            // The grid's row number is used directly as an index into the character table, so the
            // two must keep the same order.
            const QString status = vm::elementdialogs::charDescriptionStatus(vm::elementdialogs::characterTable()[std::size_t(grid->currentRow())]);
            // The panels aren't looked up by name: one label with exactly this text is enough.
            bool shown = false;
            for (const QLabel* label : dialog.findChildren<QLabel*>())
                shown = shown || label->text() == status;
            QVERIFY2(shown, qPrintable(status));
        } else if (window == "date") {
            vm::elementdialogs::DateTimeDialog dialog;
            dialog.show();
            auto* calendar = dialog.findChild<QCalendarWidget*>();
            auto* dates = dialog.findChild<QListWidget*>("lstDates");
            // Kept from before the key press, to show at the end that the list really changed.
            const QStringList before = rows(dates);
            const QDate day = calendar->selectedDate();
            press(calendar, keys);
            QCOMPARE(calendar->selectedDate(), day.addDays(1));
            // A second dialog, filled directly for the next day, supplies the expected texts, so
            // no date format is spelled out here.
            vm::elementdialogs::DateTimeDialog fresh;
            fresh.FillDateFormats(day.addDays(1));
            QCOMPARE(rows(dates), rows(fresh.findChild<QListWidget*>("lstDates")));
            // Without this, formats that ignored the date would pass the comparison above.
            QVERIFY(rows(dates) != before);
        } else if (window == "languages") {
            vm::app::TagPanel panel;
            panel.show();
            panel.FillLanguageTree();
            press(panel.TVCon, keys);
            // Must come before the next line, which reads the current item; a failed check leaves
            // the test.
            QVERIFY(panel.TVCon->currentItem());
            QCOMPARE(panel.Label1->text(), "Language: " + panel.TVCon->currentItem()->text(0));
            QVERIFY(panel.TVTags->topLevelItemCount() > 0);
        } else {
            vm::app::TagPanel panel;
            // The two lists run in parallel: row 1 pairs "chr" with "string chr(int)", and the
            // help shown joins both.
            QStringListModel names({"abs", "chr", "ord"});
            QStringListModel signatures({"number abs(number)", "string chr(int)", "int ord(string)"});
            panel.setPhpLists(&names, &signatures);
            panel.show();
            press(panel.lstPhp1, keys);
            // The first Down chooses row 0 and the second row 1.
            QCOMPARE(panel.lstPhp1->currentIndex().row(), 1);
            QCOMPARE(panel.rtfPHP->toPlainText(), "chr=\nstring chr(int)");
        }
    }

    // Entering a clip box from the keyboard fills the other empty ones as a click does.
    void layerClipBoxesFillOnEntry()
    {
        vm::test::TestHome home;
        vm::elementdialogs::LayerDialog dialog;
        dialog.show();
        dialog.activateWindow();
        QTRY_VERIFY(dialog.isActiveWindow());
        // Finds a clip box by its object name, from txtClip0 to txtClip3.
        auto clip = [&](int i) { return dialog.findChild<QLineEdit*>(QStringLiteral("txtClip%1").arg(i)); };
        clip(0)->setFocus();
        QTRY_VERIFY(clip(0)->hasFocus());
        QTest::keyClicks(clip(0), "10px");
        QTest::keyClick(clip(0), Qt::Key_Tab);
        // The first Tab stops at a widget between the two boxes, so the second is sent to whatever
        // has the focus by then.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), clip(1));
        // The box just entered stays empty for typing; only the other empty ones, 2 and 3, get
        // "auto".
        QCOMPARE(clip(1)->text(), QString());
        QCOMPARE(clip(2)->text(), QString("auto"));
        QCOMPARE(clip(3)->text(), QString("auto"));
    }

    // The script library's section boxes: the one entered from the keyboard is the section the
    // script goes to, its text chosen whole when asked, as a click on it does.
    void scriptSectionFollowsTheKeyboard()
    {
        vm::test::TestHome home;
        QWidget owner;
        QPointer<frmJavaSCadd> library = frmJavaSCadd::instance(&owner);
        QVERIFY(library);
        library->show();
        library->activateWindow();
        QTRY_VERIFY(library->isActiveWindow());
        // The body needs text before it is entered, or there would be nothing to select.
        library->txtBody->setPlainText(QStringLiteral("init();"));
        library->Check1->setChecked(true);   // Select All on Click
        library->txtHead->setFocus();
        QTRY_VERIFY(library->txtHead->hasFocus());
        // Entering the head box chooses section 0 first, so section 1 below can only come from the
        // move to the body.
        QVERIFY(library->Option1[0]->isChecked());
        library->txtBody->setFocus(Qt::TabFocusReason);   // as Tab moves it
        QTRY_VERIFY(library->txtBody->hasFocus());
        QVERIFY(library->Option1[1]->isChecked());
        QCOMPARE(library->txtBody->textCursor().selectedText(), QStringLiteral("init();"));
        library->closeForShutdown();
    }
};

QTEST_MAIN(SelectionFollowsTest)
#include "selection_follows.moc"
