/*
 * Drives the picker inside PickerDemo with synthetic mouse, key and enter events and checks both
 * sides: what the picker shows and reports, and what the demo does with it. init() gives each test
 * row a fresh demo with the panel closed; cleanup() takes out the scripted dialog and destroys the
 * demo. The usual start is to put text in the field and call openPicker(). Three pairs can differ
 * and are checked apart: visible panel and ShowColor, stored colour and hovered colour, colour
 * number and web text.
 */
#include "pickerdemo.h"

#include <corvalin/colorpicker.h>
#include <corvalin/factory.h>
#include <corvalin/webcolor.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

#include <optional>
#include <stdexcept>

using corvalin::ColorPicker;
using corvalin::DefaultColor;

Q_DECLARE_METATYPE(QList<int>)

namespace {
// The answer the scripted colour dialog gives; nullopt means Cancel, a throw stands for a
// dialog that cannot be shown.
struct ScriptedColorDialog {
    std::optional<qint32> answer;
    bool fail = false;
    int calls = 0;
};

// Returns 1 with *color written for OK, and 0 with *color untouched for Cancel. context is the
// pointer given to corvalin_set_color_dialog(). The call is counted before the outcome is chosen,
// so a throwing dialog counts too.
int scriptedColorDialog(QWidget*, qint32* color, void* context)
{
    auto* script = static_cast<ScriptedColorDialog*>(context);
    ++script->calls;
    if (script->fail)
        throw std::runtime_error("no display");
    if (!script->answer)
        return 0;
    *color = *script->answer;
    return 1;
}

// The pixel in the middle of a palette cell.
QPoint cellCentre(int col, int row)
{
    // Cells repeat every 10 pixels and begin with their grid line, so column 4, row 1 gives (45,
    // 15), clear of the lines.
    return QPoint(col * 10 + 5, row * 10 + 5);
}
}

class TestPicker : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PickerDemo> m_demo;
    // Belongs to m_demo as a child widget, so it dangles once cleanup() resets the demo, until
    // init() sets it again.
    ColorPicker* m_picker = nullptr;

    // Parts are looked up by object name, so these names are a contract between the picker and the
    // tests.
    QWidget* palette() const { return m_picker->findChild<QWidget*>("picColor"); }
    QToolButton* button(const char* name) const { return m_picker->findChild<QToolButton*>(name); }
    QString hexLabel() const { return m_picker->findChild<QLabel*>("lblHexCode")->text(); }
    // Runs the menu action as a click would, with no menu open; an action that is a switch is
    // toggled by it.
    void choosePalette(const char* action) { m_picker->findChild<QAction*>(action)->trigger(); }

private slots:
    void init();
    void cleanup();

    void factory_data();
    void factory();
    void putColour_data();
    void putColour();
    void putOfNoColourForgetsTheStoredColour();
    void paletteClickChoosesTheCellUnderThePointer();
    void paletteClickHidesThePanelButKeepsShowColor();
    void markerSitsOnTheCell_data();
    void markerSitsOnTheCell();
    void defaultColor();
    void hints();
    void typedKeys_data();
    void typedKeys();
    void keyboardPicking_data();
    void keyboardPicking();
    void tabCyclesThroughTheParts();
    void focusLeavesTheClosedPanel_data();
    void focusLeavesTheClosedPanel();
    void customColor_data();
    void customColor();
    void paletteChoiceRefitsTheSize_data();
    void paletteChoiceRefitsTheSize();
    void hiddenPanelTakesNoClicks();
};

void TestPicker::init()
{
    m_demo = std::make_unique<PickerDemo>();
    m_picker = qobject_cast<ColorPicker*>(m_demo->picker());
    QVERIFY(m_picker);
    m_demo->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_demo.get()));
    // The demo sets ShowColor to false when it builds the picker, so the tests start from a closed
    // panel.
    QCOMPARE(m_picker->property("ShowColor").toBool(), false);
    QVERIFY(!m_picker->isVisible());
}

void TestPicker::cleanup()
{
    // The callback's context is a local variable of the test that just ended, so the pointer must
    // not outlast it. QtTest calls cleanup() after a failed test as well.
    corvalin_set_color_dialog(nullptr, nullptr);
    m_demo.reset();
}

void TestPicker::factory_data()
{
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<bool>("created");
    QTest::newRow("registered name") << QByteArray("Corvalin.ColorPicker") << true;
    // Case does not matter, but the whole name has to match: one more character or a missing
    // prefix gives no control.
    QTest::newRow("other case") << QByteArray("corvalin.COLORPICKER") << true;
    QTest::newRow("longer name") << QByteArray("Corvalin.ColorPicker2") << false;
    QTest::newRow("bare class") << QByteArray("ColorPicker") << false;
    QTest::newRow("empty") << QByteArray("") << false;
    QTest::newRow("null") << QByteArray() << false;
}

void TestPicker::factory()
{
    QFETCH(QByteArray, className);
    QFETCH(bool, created);
    QWidget parent;
    // constData() of a null QByteArray points to an empty string, so the null case has to be
    // passed explicitly.
    QWidget* control = corvalin::createControl(className.isNull() ? nullptr : className.constData(), &parent);
    QCOMPARE(qobject_cast<ColorPicker*>(control) != nullptr, created);
    if (control)
        QCOMPARE(control->parentWidget(), &parent);
}

void TestPicker::putColour_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("color");
    QTest::addColumn<QString>("label");
    // The picker starts from green each time.
    QTest::newRow("web text") << "#FF0000" << 255 << "#FF0000";
    QTest::newRow("name") << "red" << 255 << "#FF0000";
    // openPicker() trims the field, so the picker is handed the bare word.
    QTest::newRow("blanks around") << "  red  " << 255 << "#FF0000";
    // The texts from here on are refused and leave the green, 0xFF00, in place.
    QTest::newRow("no hash") << "FF0000" << 0xFF00 << "#00FF00";
    QTest::newRow("bad digits") << "#GG0000" << 0xFF00 << "#00FF00";
    QTest::newRow("function") << "rgb(255,0,0)" << 0xFF00 << "#00FF00";
    QTest::newRow("non-ASCII") << QString::fromUtf8("r\u00E9d") << 0xFF00 << "#00FF00";
    QTest::newRow("one megabyte") << QString(1 << 20, u'#') << 0xFF00 << "#00FF00";
}

void TestPicker::putColour()
{
    QFETCH(QString, text);
    QFETCH(int, color);
    QFETCH(QString, label);
    // The first opening stores green. A refused text must leave it in both properties and in the
    // label, and the panel opens all the same.
    m_demo->field()->setText("#00FF00");
    m_demo->openPicker();
    m_demo->field()->setText(text);
    m_demo->openPicker();
    QCOMPARE(m_picker->property("Color").toInt(), color);
    QCOMPARE(m_picker->property("ColorWebRGB").toString(), label);
    QCOMPARE(hexLabel(), label);
    QVERIFY(m_picker->isVisible());
}

void TestPicker::putOfNoColourForgetsTheStoredColour()
{
    // With a colour stored, a move over the panel brings it back after hovering a cell.
    m_demo->field()->setText("#00FF00");
    m_demo->openPicker();
    // Cell (1, 0) is black, so hovering replaces the green until the move over the panel restores
    // it.
    QTest::mouseMove(palette(), cellCentre(1, 0));
    QTest::mouseMove(m_picker, QPoint(100, 20));
    QCOMPARE(m_picker->color(), 0xFF00);

    // Without its # this text is refused: the colour shown stays green but the stored one is
    // dropped, which comes to light at the next hover.
    m_demo->field()->setText("FF0000");
    m_demo->openPicker();
    QCOMPARE(m_picker->color(), 0xFF00);
    QTest::mouseMove(palette(), cellCentre(1, 0));
    QTest::mouseMove(m_picker, QPoint(100, 20));
    QCOMPARE(m_picker->color(), 0x000000); // the hovered cell stays: nothing is stored
    QCOMPARE(hexLabel(), QStringLiteral("#000000"));
}

void TestPicker::paletteClickChoosesTheCellUnderThePointer()
{
    QSignalSpy selected(m_picker, SIGNAL(ColorSelect(int,QString)));
    m_demo->openPicker();
    // Hovering already fills the label, before anything is chosen.
    QTest::mouseMove(palette(), cellCentre(4, 1));
    QCOMPARE(hexLabel(), QStringLiteral("#003333"));
    QTest::mouseClick(palette(), Qt::LeftButton, {}, cellCentre(4, 1));
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected[0][0].toInt(), 0x333300);
    QCOMPARE(selected[0][1].toString(), QStringLiteral("#003333"));
    QCOMPARE(m_demo->field()->text(), QStringLiteral("#003333"));
    QCOMPARE(m_demo->swatchColor(), 0x333300);
    QVERIFY(!m_picker->isVisible());
    // False because takeColor() in the demo sets it; left alone, the picker keeps it true after a
    // palette click.
    QCOMPARE(m_picker->property("ShowColor").toBool(), false);
}

void TestPicker::paletteClickHidesThePanelButKeepsShowColor()
{
    // A bare host with nothing connected to ColorSelect, so the picker's own behaviour shows
    // without takeColor() stepping in.
    QWidget host;
    auto* picker = qobject_cast<ColorPicker*>(corvalin::createControl("Corvalin.ColorPicker", &host));
    host.resize(300, 200);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    picker->setProperty("ShowColor", true);
    QVERIFY(picker->isVisible());
    QWidget* view = picker->findChild<QWidget*>("picColor");
    QTest::mouseClick(view, Qt::LeftButton, {}, cellCentre(20, 7));
    QVERIFY(!picker->isVisible());
    QCOMPARE(picker->property("ShowColor").toBool(), true);
    QCOMPARE(picker->color(), 0x33FFFF); // FFFF33
    // The property still says true though the panel is hidden; putting false and then true brings
    // the panel back.
    picker->setProperty("ShowColor", false);
    picker->setProperty("ShowColor", true);
    QVERIFY(picker->isVisible());
    // (200, 70) is the top left corner of the marker for cell (20, 7). Black is the grid line, so
    // the earlier marker is gone.
    QCOMPARE(view->grab().toImage().pixelColor(200, 70), QColor(Qt::black)); // no marker
}

void TestPicker::markerSitsOnTheCell_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QPoint>("marker");
    QTest::addColumn<QString>("label");
    // Dividing by 10 gives the cell: (82, 37) is column 8, row 3, whose marker starts at (80, 30).
    QTest::newRow("inside a cell") << QPoint(82, 37) << QPoint(80, 30) << "#00FF99";
    // A grid line counts as part of the cell to its right and below.
    QTest::newRow("on a grid line") << QPoint(80, 30) << QPoint(80, 30) << "#00FF99";
    QTest::newRow("top left") << QPoint(1, 1) << QPoint(0, 0) << "#000000";
    // Dividing would give column 21 and row 12, one past the end, so the cell is held at column
    // 20, row 11.
    QTest::newRow("right and bottom edges") << QPoint(210, 120) << QPoint(200, 110) << "#FFFFFF";
}

void TestPicker::markerSitsOnTheCell()
{
    QFETCH(QPoint, pointer);
    QFETCH(QPoint, marker);
    QFETCH(QString, label);
    m_demo->openPicker();
    auto* view = palette();
    QTest::mouseMove(view, pointer);
    // The marker is drawn as an 11 x 11 white outline over the black lines around the cell.
    const QImage shot = view->grab().toImage();
    QCOMPARE(shot.pixelColor(marker), QColor(Qt::white));
    // The outline covers offsets 0 to 10, so this is the corner opposite the first; offset 5 is
    // inside and keeps the cell's colour.
    QCOMPARE(shot.pixelColor(marker + QPoint(10, 10)), QColor(Qt::white));
    QCOMPARE(shot.pixelColor(marker + QPoint(5, 5)).name().toUpper(), label);
    QCOMPARE(hexLabel(), label);
}

void TestPicker::defaultColor()
{
    QSignalSpy selected(m_picker, SIGNAL(ColorSelect(int,QString)));
    m_demo->field()->setText("#123456");
    m_demo->openPicker();
    button("cmdDefault")->click();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected[0][0].toInt(), DefaultColor);
    QCOMPARE(selected[0][1].toString(), QStringLiteral("#000080"));
    QCOMPARE(m_picker->property("ShowColor").toBool(), false);
    QVERIFY(!m_picker->isVisible());
    // The signal brought a web text, but takeColor() goes by the number and empties the field for
    // the default colour.
    QCOMPARE(m_demo->field()->text(), QString());
    QCOMPARE(m_demo->swatchColor(), DefaultColor);
}

void TestPicker::hints()
{
    m_demo->field()->setText("#123456");
    m_demo->openPicker();
    // The event is sent straight to the buttons, so the hints do not depend on where the real
    // pointer is.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(button("cmdDefault"), &enter);
    QCOMPARE(hexLabel(), QStringLiteral("Default Color"));
    QCOMPARE(m_picker->color(), DefaultColor);
    QApplication::sendEvent(button("cmdCustomColor"), &enter);
    QCOMPARE(hexLabel(), QStringLiteral("System Color Picker"));
    // Entering this button puts the stored colour back, #123456 as 0x563412, after the default
    // button had replaced it.
    QCOMPARE(m_picker->color(), 0x563412);
    // Enters the default button again so that the move over the panel has both a hint and a colour
    // to undo.
    QApplication::sendEvent(button("cmdDefault"), &enter);
    QTest::mouseMove(m_picker, QPoint(100, 20));
    QCOMPARE(hexLabel(), QStringLiteral("#123456"));
    QCOMPARE(m_picker->color(), 0x563412);
}

void TestPicker::typedKeys_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("key");
    QTest::addColumn<QList<int>>("raised");
    QTest::addColumn<bool>("open");
    // Escape is reported like a typed character, as code 27, and also closes the panel.
    QTest::newRow("Esc on Default Color") << QByteArray("cmdDefault") << int(Qt::Key_Escape) << QList<int>{27} << false;
    QTest::newRow("Esc on the palette") << QByteArray("picColor") << int(Qt::Key_Escape) << QList<int>{27} << false;
    // Without Shift the key types a small letter, so the code is 97 and not 65, the value of
    // Qt::Key_A.
    QTest::newRow("letter on Custom Color") << QByteArray("cmdCustomColor") << int(Qt::Key_A) << QList<int>{97} << true;
    QTest::newRow("letter on the palette") << QByteArray("picColor") << int(Qt::Key_A) << QList<int>{97} << true;
    // Arrows and Tab act inside the panel and are not reported.
    QTest::newRow("arrow") << QByteArray("picColor") << int(Qt::Key_Left) << QList<int>{} << true;
    QTest::newRow("Tab") << QByteArray("cmdTables") << int(Qt::Key_Tab) << QList<int>{} << true;
}

void TestPicker::typedKeys()
{
    QFETCH(QByteArray, target);
    QFETCH(int, key);
    QFETCH(QList<int>, raised);
    QFETCH(bool, open);
    QSignalSpy keys(m_picker, SIGNAL(KeyPress(int)));
    QSignalSpy selected(m_picker, SIGNAL(ColorSelect(int,QString)));
    m_demo->openPicker();
    QTest::keyClick(m_picker->findChild<QWidget*>(target), Qt::Key(key));
    QList<int> codes;
    for (const QList<QVariant>& args : keys)
        codes << args[0].toInt();
    QCOMPARE(codes, raised);
    QCOMPARE(m_picker->isVisible(), open);
    // Closing with Escape resets ShowColor too, and that is the picker's doing: the demo has no
    // slot for KeyPress.
    QCOMPARE(m_picker->property("ShowColor").toBool(), open);
    QCOMPARE(selected.size(), 0);
}

// In the first row, Right shows the marker at (0, 0), the next Right moves it to (1, 0) and Down
// to (1, 1), which is 333333. Return, Space and Enter each choose the marked cell.
void TestPicker::keyboardPicking_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("color");
    // The first arrow shows the marker on the top-left cell.
    QTest::newRow("right, right, down") << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Return}
                                        << 0x333333;
    // Left and the second Up have nowhere to go, so Right ends at (1, 0), which is black.
    QTest::newRow("clamped at the top left") << QList<int>{Qt::Key_Up, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right,
                                                           Qt::Key_Space}
                                             << 0x000000 + 0;
    // The first press shows the marker, 20 more reach the last column and the remaining nine
    // change nothing. The number 0x00FF66 is #66FF00 as web text.
    QTest::newRow("clamped at the right") << (QList<int>(30, Qt::Key_Right) << Qt::Key_Enter) << 0x00FF66;
}

void TestPicker::keyboardPicking()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, color);
    QSignalSpy selected(m_picker, SIGNAL(ColorSelect(int,QString)));
    m_demo->openPicker();
    for (int key : keys)
        QTest::keyClick(palette(), Qt::Key(key));
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected[0][0].toInt(), color);
    QCOMPARE(m_demo->field()->text(), corvalin::GetWebRGB(color));
}

void TestPicker::tabCyclesThroughTheParts()
{
    m_demo->activateWindow();
    // Keyboard focus belongs to the active window; without this wait focusWidget() could still be
    // null.
    QVERIFY(QTest::qWaitForWindowActive(m_demo.get()));
    m_demo->openPicker();
    QCOMPARE(QApplication::focusWidget(), palette());
    // Opening puts the focus on the palette. Four Tabs come back to it without a stop at the
    // demo's own field or swatch.
    const QList<QWidget*> ring = {button("cmdDefault"), button("cmdCustomColor"), button("cmdTables"), palette()};
    for (QWidget* next : ring) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), button("cmdTables"));
}

void TestPicker::focusLeavesTheClosedPanel_data()
{
    QTest::addColumn<QList<int>>("keys");
    // The arrow marks the top-left cell and Return picks it; in the other row Escape closes with
    // nothing picked. Both ways hide the widget that has the focus.
    QTest::newRow("picked") << QList<int>{Qt::Key_Right, Qt::Key_Return};
    QTest::newRow("closed") << QList<int>{Qt::Key_Escape};
}

void TestPicker::focusLeavesTheClosedPanel()
{
    QFETCH(QList<int>, keys);
    m_demo->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_demo.get()));
    m_demo->openPicker();
    QCOMPARE(QApplication::focusWidget(), palette());
    for (int key : keys)
        QTest::keyClick(palette(), Qt::Key(key));
    QVERIFY(!m_picker->isVisible());
    // Enter on a hidden part would press Default Color behind the user's back.
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus && focus->isVisible());
    QVERIFY(!m_picker->isAncestorOf(focus));
}

void TestPicker::customColor_data()
{
    QTest::addColumn<std::optional<qint32>>("answer");
    QTest::addColumn<bool>("fail");
    QTest::addColumn<bool>("selected");
    QTest::newRow("OK") << std::optional<qint32>(0x123456) << false << true;
    QTest::newRow("cancel") << std::optional<qint32>() << false << false;
    // An OK that brings the default colour gives nothing to report, so it counts as a cancel.
    QTest::newRow("colour that is none") << std::optional<qint32>(DefaultColor) << false << false;
    // The answer is not used, because the callback throws before reaching it. The picker has to
    // turn the exception into ColorCancel and not let it out of click().
    QTest::newRow("dialog fails") << std::optional<qint32>(0x123456) << true << false;
}

void TestPicker::customColor()
{
    QFETCH(std::optional<qint32>, answer);
    QFETCH(bool, fail);
    QFETCH(bool, selected);
    ScriptedColorDialog script{answer, fail};
    corvalin_set_color_dialog(&scriptedColorDialog, &script);
    QSignalSpy chosen(m_picker, SIGNAL(ColorSelect(int,QString)));
    QSignalSpy cancelled(m_picker, SIGNAL(ColorCancel()));
    m_demo->field()->setText("#00FF00");
    m_demo->openPicker();
    button("cmdCustomColor")->click();
    QCOMPARE(script.calls, 1);
    QVERIFY(!m_picker->isVisible());
    QCOMPARE(chosen.size(), selected ? 1 : 0);
    QCOMPARE(cancelled.size(), selected ? 0 : 1);
    if (selected) {
        QCOMPARE(chosen[0][0].toInt(), 0x123456);
        QCOMPARE(chosen[0][1].toString(), QStringLiteral("#563412"));
        QCOMPARE(m_demo->field()->text(), QStringLiteral("#563412"));
    } else {
        // The demo has no slot for ColorCancel, so the property stays true behind the hidden
        // panel.
        QCOMPARE(m_picker->property("ShowColor").toBool(), true);
    }
    QCOMPARE(m_picker->color(), 0xFF00); // swatch and stored colour stay
}

void TestPicker::paletteChoiceRefitsTheSize_data()
{
    QTest::addColumn<QByteArray>("action");
    QTest::addColumn<bool>("snap");
    QTest::addColumn<int>("height");
    // A picture of 13 rows is 131 pixels high and one of 12 rows is 121; another 24 pixels of
    // panel make 155 and 145.
    QTest::newRow("gray scale") << QByteArray("mnuGrayScale") << false << 155;
    QTest::newRow("windows") << QByteArray("mnuWindowsOS") << false << 155;
    QTest::newRow("mac snapped") << QByteArray("mnuMacOS") << true << 155;
    QTest::newRow("tones") << QByteArray("mnuContinuousTones") << false << 145;
    QTest::newRow("cubes snapped") << QByteArray("mnuColorCubes") << true << 145;
}

void TestPicker::paletteChoiceRefitsTheSize()
{
    QFETCH(QByteArray, action);
    QFETCH(bool, snap);
    QFETCH(int, height);
    m_demo->openPicker();
    QCOMPARE(m_picker->size(), QSize(211, 145));
    m_picker->resize(400, 400); // the host's size does not hold
    QCOMPARE(m_picker->size(), QSize(211, 145));
    choosePalette(action);
    // Snapping is a switch apart from the palette choice, so the chosen palette has to stay
    // checked after it.
    if (snap)
        choosePalette("mnusnap");
    QCOMPARE(m_picker->size(), QSize(211, height));
    QCOMPARE(m_picker->snapToWebSafe(), snap);
    // QWidget::focusWidget() gives the panel's own last focus child, so this does not need an
    // active window.
    QCOMPARE(m_picker->focusWidget(), button("cmdDefault"));
    // The count shows that the choices exclude one another; the last check shows that the one left
    // is the one chosen.
    int checked = 0;
    for (const char* name : {"mnuColorCubes", "mnuContinuousTones", "mnuWindowsOS", "mnuMacOS", "mnuGrayScale"})
        checked += m_picker->findChild<QAction*>(name)->isChecked() ? 1 : 0;
    QCOMPARE(checked, 1);
    QVERIFY(m_picker->findChild<QAction*>(action.constData())->isChecked());
}

void TestPicker::hiddenPanelTakesNoClicks()
{
    m_demo->openPicker();
    const QPoint over = m_picker->geometry().center();
    // childAt() skips hidden widgets, so it tells which widget a click at this point would reach.
    QCOMPARE(m_demo->childAt(over), palette());
    QTest::keyClick(palette(), Qt::Key_Escape);
    QVERIFY(m_demo->childAt(over) != palette() && m_demo->childAt(over) != m_picker);
    // A click on the form's background closes an open panel, as the hosts do.
    m_demo->openPicker();
    // The panel starts at (188, 36) and is 145 high, so this point lies on the bare form, where
    // the press reaches the demo's mousePressEvent().
    QTest::mouseClick(m_demo.get(), Qt::LeftButton, {}, QPoint(20, 230));
    QVERIFY(!m_picker->isVisible());
}

QTEST_MAIN(TestPicker)
#include "tst_picker.moc"
