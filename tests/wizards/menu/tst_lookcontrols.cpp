// The menu wizard's look controls: what each widget puts into the snapshot, the couplings,
// the number check and the colour swatches.
#include "wizards/menu/lookcontrols.h"

#include "support/scripteddialogs.h"
#include "support/testhome.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <functional>

using namespace vm::menu;
using vm::test::ScriptedDialogs;

namespace {

using Change = std::function<void(MenuLook&)>;

// The function changes a default MenuLook into the look expected after the widget was used. Since
// whole looks are compared, a control that also touches another field fails as well. Unticking
// chkMwidth changes two fields on purpose, because it empties the width box too.
struct WidgetRow {
    const char* widget;
    const char* value; // typed text; ignored for buttons, which are clicked
    Change expected;
};

// One row per control, so a control wired to the wrong field shows up.
const WidgetRow kWidgetRows[] = {
    {"optAlign_1", "", [](MenuLook& l) { l.optAlign = 1; }},
    {"optAlign_2", "", [](MenuLook& l) { l.optAlign = 2; }},
    {"cmbName", "Default", [](MenuLook& l) { l.cmbName = QStringLiteral("Default"); }},
    {"cmbSize", "12px", [](MenuLook& l) { l.cmbSize = QStringLiteral("12px"); }},
    {"cmbDeco", "underline", [](MenuLook& l) { l.cmbDeco = QStringLiteral("underline"); }},
    {"cmbFW", "semi bold", [](MenuLook& l) { l.cmbFW = QStringLiteral("semi bold"); }},
    {"Check5", "", [](MenuLook& l) { l.Check5 = true; }},
    {"Check6", "", [](MenuLook& l) { l.Check6 = true; }},
    {"Check7", "", [](MenuLook& l) { l.Check7 = true; }},
    {"Check8", "", [](MenuLook& l) { l.Check8 = true; }},
    {"optHorizontal_1", "", [](MenuLook& l) { l.horizontal = false; }},
    {"chkMwidth", "", [](MenuLook& l) { l.chkMwidth = false; l.txtMW.clear(); }},
    {"txtMW", "120", [](MenuLook& l) { l.txtMW = QStringLiteral("120"); }},
    {"txtSir", "200", [](MenuLook& l) { l.txtSir = QStringLiteral("200"); }},
    {"txtVSpac", "6", [](MenuLook& l) { l.txtVSpac = QStringLiteral("6"); }},
    {"txtRam", "2", [](MenuLook& l) { l.txtRam = QStringLiteral("2"); }},
    {"txtOfsett", "10", [](MenuLook& l) { l.txtOfsett = QStringLiteral("10"); }},
    {"txtL", "3", [](MenuLook& l) { l.txtL = QStringLiteral("3"); }},
    {"txtR", "7", [](MenuLook& l) { l.txtR = QStringLiteral("7"); }},
    {"txtOpac", "50", [](MenuLook& l) { l.txtOpac = QStringLiteral("50"); }},
    {"txtDel", "2.5", [](MenuLook& l) { l.txtDel = QStringLiteral("2.5"); }},
    {"chkTrans", "", [](MenuLook& l) { l.chkTrans = true; }},
    {"chkSep", "", [](MenuLook& l) { l.chkSep = true; }},
    {"txtMM_2", "#123456", [](MenuLook& l) { l.txtMM[2] = QStringLiteral("#123456"); }},
    {"txtMM_4", "#FFFFFF", [](MenuLook& l) { l.txtMM[4] = QStringLiteral("#FFFFFF"); }},
    {"txtSB1_0", "#111111", [](MenuLook& l) { l.txtSB1[0] = QStringLiteral("#111111"); }},
    {"txtSB2_3", "#222222", [](MenuLook& l) { l.txtSB2[3] = QStringLiteral("#222222"); }},
    {"txtSBBorder", "#333333", [](MenuLook& l) { l.txtSBBorder = QStringLiteral("#333333"); }},
};

// The function sets the one colour text that belongs to the swatch; the swatch and its text box
// share a name ending, so lblMM_4 goes with txtMM[4].
struct SwatchRow {
    const char* swatch;
    Change expected; // with the chosen colour's text "#0080C0"
};

const SwatchRow kSwatchRows[] = {
    {"lblMM_0", [](MenuLook& l) { l.txtMM[0] = QStringLiteral("#0080C0"); }},
    {"lblMM_4", [](MenuLook& l) { l.txtMM[4] = QStringLiteral("#0080C0"); }},
    {"lblSB1_2", [](MenuLook& l) { l.txtSB1[2] = QStringLiteral("#0080C0"); }},
    {"lblSB2_3", [](MenuLook& l) { l.txtSB2[3] = QStringLiteral("#0080C0"); }},
    {"lblSBBorder", [](MenuLook& l) { l.txtSBBorder = QStringLiteral("#0080C0"); }},
};

// Looks at all depths below the owner. A missing name, or a widget that is not a T, ends the whole
// run with qFatal(), so callers need no null check.
template <typename T = QWidget>
T* child(QWidget& owner, const char* name)
{
    T* widget = owner.findChild<T*>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

// Works on a button, a list or a line edit; the last branch takes anything else to be a line edit
// without checking. In a list that cannot be edited, setCurrentText() picks only an existing
// entry, so the value must be one of them.
void enter(QWidget& owner, const char* name, const QString& value)
{
    QWidget* widget = child(owner, name);
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->click();
    else if (auto* combo = qobject_cast<QComboBox*>(widget))
        combo->setCurrentText(value);
    else
        qobject_cast<QLineEdit*>(widget)->setText(value);
}

} // namespace

// Every test builds its own controls on a bare widget that is never shown. The controls are
// declared after their owner and so destroyed before it, and both go before the scripted dialogs
// and the home.
class LookControlsTest : public QObject {
    Q_OBJECT
private slots:
    // New controls must report exactly a default MenuLook. The captions are compared with their
    // trailing spaces, which belong to the design.
    void designValues()
    {
        QWidget owner;
        MenuLookControls controls(&owner);
        QVERIFY(controls.snapshot() == MenuLook{});
        QCOMPARE(child<QComboBox>(owner, "cmbSize")->count(), kMenuFontSizes.size());
        QCOMPARE(child<QAbstractButton>(owner, "optHorizontal_0")->text(), QStringLiteral("&Horizontally "));
        QCOMPARE(child<QAbstractButton>(owner, "chkTrans")->text(), QStringLiteral("&Allow transition effect  "));
    }

    void eachControl_data()
    {
        // Only the index travels through the test data; the row with its function stays in the
        // static table.
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kWidgetRows)); ++i)
            QTest::newRow(kWidgetRows[i].widget) << i;
    }

    void eachControl()
    {
        QFETCH(int, index);
        const WidgetRow& row = kWidgetRows[index];
        vm::test::TestHome home;
        QWidget owner;
        MenuLookControls controls(&owner);
        enter(owner, row.widget, QString::fromUtf8(row.value));
        QCoreApplication::processEvents(); // a refused number would fail on an unscripted message
        // Starts from the defaults and applies the row's change, so every other field must still
        // have its default.
        MenuLook expected;
        row.expected(expected);
        QVERIFY(controls.snapshot() == expected);
    }

    void couplings_data()
    {
        QTest::addColumn<QStringList>("steps"); // "name=value" types, "name" clicks
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::newRow("vertical resets width") << QStringList{"txtSir=200", "optHorizontal_1"} << "txtSir" << "150";
        QTest::newRow("horizontal again resets width")
            << QStringList{"optHorizontal_1", "txtSir=90", "optHorizontal_0"} << "txtSir" << "150";
        // Horizontal is already the chosen orientation, so no state changes here; the click by
        // itself has to reset the width.
        QTest::newRow("chosen orientation clicked again") << QStringList{"txtSir=90", "optHorizontal_0"} << "txtSir" << "150";
        QTest::newRow("uniform width cleared") << QStringList{"txtMW=120", "chkMwidth"} << "txtMW" << "";
        // The box starts out ticked. The first click clears the width and the second puts in 100,
        // not the 120 typed before.
        QTest::newRow("uniform width ticked again") << QStringList{"txtMW=120", "chkMwidth", "chkMwidth"} << "txtMW" << "100";
    }

    void couplings()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, box);
        QFETCH(QString, text);
        vm::test::TestHome home;
        QWidget owner;
        MenuLookControls controls(&owner);
        for (const QString& step : steps) {
            const QStringList parts = step.split(u'=');
            // value(1) is empty for a step without "=", which suits a button, where the text is
            // ignored. The temporary Latin-1 bytes live until the call returns.
            enter(owner, parts.at(0).toLatin1().constData(), parts.value(1));
        }
        // Lets the number checks queued by the text changes run before the box is read.
        QCoreApplication::processEvents();
        QCOMPARE(child<QLineEdit>(owner, box.toLatin1().constData())->text(), text);
    }

    void numberCheck_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed"); // replaces the box's text key by key
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::addColumn<QString>("after");
        // After a refusal the box gets a fixed number, not what is left of the typed text.
        QTest::newRow("delay 10a") << "txtDel" << "10a"
                                   << "Invalid input: 10a\nPositive integer (0-1000) required." << "1000";
        // The message has two spaces in a row because the refused text between them is empty.
        QTest::newRow("width emptied") << "txtSir" << ""
                                       << "Invalid input:  (positive integer required)." << "150";
        // A signed 16-bit number ends at 32,767, so 40000 is refused although it is a positive
        // integer.
        QTest::newRow("border beyond 16 bits") << "txtRam" << "40000"
                                               << "Invalid input: 40000 (positive integer required)." << "1";
        // The highest opacity accepted; twoRefusalsInTurn() has 101 refused.
        QTest::newRow("opacity 100") << "txtOpac" << "100" << "" << "100";
        // A fraction passes, even though the messages of the other rows speak of integers.
        QTest::newRow("padding 2.5") << "txtL" << "2.5" << "" << "2.5";
    }

    void numberCheck()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, after);
        vm::test::TestHome home;
        ScriptedDialogs dialogs;
        // Scripted only for the rows that expect a refusal, so the accepted ones must get through
        // without any message.
        if (!message.isEmpty())
            dialogs.expectMessage(vm::MsgAnswer::OK);
        QWidget owner;
        MenuLookControls controls(&owner);
        auto* edit = child<QLineEdit>(owner, box.toLatin1().constData());
        edit->selectAll();
        // Emptying the box is a change of its own, as is each key after it. For "10a" the texts
        // are empty, "1", "10" and "10a", yet one message is expected: the check waits for the
        // event loop and sees only the last text.
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, typed);
        QCOMPARE(dialogs.requests().size(), 0); // never inside the change itself
        QCoreApplication::processEvents();
        QCoreApplication::processEvents(); // the restored value's own change
        QCOMPARE(dialogs.pending(), 0);
        QCOMPARE(dialogs.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty()) {
            QCOMPARE(dialogs.requests().at(0).title, QStringLiteral("Error"));
            QCOMPARE(dialogs.requests().at(0).icon, vm::MsgIcon::Critical);
        }
        QCOMPARE(edit->text(), after);
    }

    // Both boxes are changed before the event loop runs, so two refusals wait at the same time.
    // Each must give its own message, in the order of the changes, and each box must return to its
    // default.
    void twoRefusalsInTurn()
    {
        vm::test::TestHome home;
        ScriptedDialogs dialogs;
        dialogs.expectMessage(vm::MsgAnswer::OK, QStringLiteral("Invalid input: x (positive"));
        dialogs.expectMessage(vm::MsgAnswer::OK, QStringLiteral("Invalid input: 101 (positive"));
        QWidget owner;
        MenuLookControls controls(&owner);
        child<QLineEdit>(owner, "txtOfsett")->setText(QStringLiteral("x"));
        child<QLineEdit>(owner, "txtOpac")->setText(QStringLiteral("101"));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(dialogs.pending(), 0);
        QCOMPARE(dialogs.requests().size(), 2);
        QVERIFY(controls.snapshot() == MenuLook{});
    }

    void swatch_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kSwatchRows)); ++i)
            QTest::newRow(kSwatchRows[i].swatch) << i;
    }

    void swatch()
    {
        QFETCH(int, index);
        const SwatchRow& row = kSwatchRows[index];
        vm::test::TestHome home;
        ScriptedDialogs dialogs;
        // In hexadecimal 0, 128 and 192 are 00, 80 and C0, hence the text #0080C0 in the rows.
        dialogs.expectColor(QColor(0, 128, 192));
        QWidget owner;
        MenuLookControls controls(&owner);
        child<QAbstractButton>(owner, row.swatch)->click();
        // The click opens the dialog and takes its answer before it returns, so no events need
        // processing here, unlike with the number check.
        QCOMPARE(dialogs.pending(), 0);
        MenuLook expected;
        row.expected(expected);
        QVERIFY(controls.snapshot() == expected);
    }

    // The first swatch gets white, the second dialog is cancelled. The cancelled row must keep its
    // colour, and the second dialog must open with the white just chosen.
    void swatchCancelled()
    {
        // Records the colour each dialog opens with.
        struct Recording : ScriptedDialogs {
            QList<QColor> initials;
            std::optional<QColor> color(QWidget* parent, const QColor& initial, const QString& title) override
            {
                initials.append(initial);
                // Passes the request on after noting the colour, so the scripted answers still
                // apply.
                return ScriptedDialogs::color(parent, initial, title);
            }
        };
        vm::test::TestHome home;
        Recording dialogs;
        dialogs.expectColor(QColor(Qt::white));
        dialogs.expectColor(std::nullopt);
        QWidget owner;
        MenuLookControls controls(&owner);
        child<QAbstractButton>(owner, "lblMM_4")->click();
        child<QAbstractButton>(owner, "lblMM_0")->click();
        QCOMPARE(dialogs.pending(), 0);
        // value() gives an invalid colour when there was no second dialog, so the comparison fails
        // instead of reading past the end.
        QCOMPARE(dialogs.initials.value(1), QColor(Qt::white)); // the last choice, not the row's
        MenuLook expected;
        expected.txtMM[4] = QStringLiteral("#FFFFFF");
        QVERIFY(controls.snapshot() == expected);
    }

    void accessibleNames()
    {
        QWidget owner;
        MenuLookControls controls(&owner);
        // Searches all depths, so it also finds widgets that Qt creates inside others. Labels and
        // plain containers are not checked.
        for (QWidget* widget : owner.findChildren<QWidget*>()) {
            if (qobject_cast<QComboBox*>(widget->parentWidget())) // a list's own edit line
                continue;
            if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget)
                || qobject_cast<QAbstractButton*>(widget))
                QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(widget->objectName()));
        }
    }
};

// Supplies main() with a QApplication, which the widgets need. The include below brings in the
// generated code for the Q_OBJECT class defined in this source file.
QTEST_MAIN(LookControlsTest)
#include "tst_lookcontrols.moc"
