// Every window the menus reach, as a screen reader meets it: each control that takes the
// keyboard is spoken by a name that says what it is, and Tab reaches each of them.
#include "app/ftpinstall.h"
#include "editor/editorcontrol.h"
#include "loadedmainwindow.h"
#include "openedwindows.h"
#include "app/frmaeditb.h"
#include "app/frmwebapp.h"
#include "dialogs/classificationdialog.h"
#include "dialogs/fontfamilydialog.h"
#include "utilities/frmpagedlg.h"
#include "utilities/frmsetfilt.h"
#include "wizards/csswizard/frmcssperc.h"
#include "wizards/framesets/frmframes.h"
#include "wizards/imagemap/frmpicurl.h"
#include "wizards/menu/frmmenunaslov.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Items that leave the program, close the documents or hand the page to another program.
const QStringList kLeftOut = {
    "mnuExit", "mnuFile_Close", "mnuW1", "mnuFile_Mail", "mnuFile_DV", "mnuHelp1", "mnuHelp3", "mnuFile_Revert",
};

// Asks the accessibility layer for the name, as a screen reader would, so it can differ from any
// label seen in the window. A widget without an interface gives an empty string and is later
// reported as having no name.
QString spoken(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

// What an editable box holds, which a name must be more than.
QString value(const QWidget* widget)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return line->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->currentText();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return spin->text();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return plain->toPlainText();
    if (const auto* rich = qobject_cast<const QTextEdit*>(widget))
        return rich->toPlainText();
    // Buttons, lists and other widgets hold no editable text. Their empty value switches off the
    // comparison of name and value in nameFaults.
    return QString();
}

bool isControl(const QWidget* widget)
{
    // A box's own line edit and a scroll area's viewport speak through their owner.
    if (widget->focusProxy() || widget->isWindow())
        return false;
    // The inner editor of a combo or spin box is a child widget with a focus policy of its own.
    // Counting it would report the same box twice.
    if (qobject_cast<const QComboBox*>(widget->parentWidget()) || qobject_cast<const QAbstractSpinBox*>(widget->parentWidget()))
        return false;
    return widget->focusPolicy() != Qt::NoFocus;
}

// Tab stops once in a group of radio buttons; the arrow keys move inside it.
bool isArrowStop(const QWidget* widget, const QSet<QWidget*>& reached)
{
    const auto* radio = qobject_cast<const QRadioButton*>(widget);
    // Radio buttons that are not auto-exclusive are separate Tab stops, so they get no excuse here
    // and must be reached themselves.
    if (!radio || !radio->autoExclusive())
        return false;
    // The group is taken to be the radio buttons under one parent. With three in a box and one
    // reached, the other two are excused; with none reached, all three are reported.
    for (QWidget* other : reached)
        if (qobject_cast<QRadioButton*>(other) && other->parentWidget() == radio->parentWidget())
            return true;
    return false;
}

QString describe(const QWidget* window, const QWidget* widget)
{
    return QStringLiteral("%1: %2 \"%3\"").arg(window->windowTitle(), QString::fromLatin1(widget->metaObject()->className()),
                                              widget->objectName());
}

// Returns one line for each fault, and an empty list when there are none. It needs no focus and
// changes nothing in the window, so it also serves for the main window.
QStringList nameFaults(QWidget* window)
{
    QStringList faults;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // findChildren goes down into child windows too, and the window() test leaves those to
        // their own turn. isHidden() is true just for widgets hidden themselves, so controls on a
        // tab page that is not in front are still checked by name.
        if (!isControl(widget) || widget->window() != window || widget->isHidden())
            continue;
        const QString name = spoken(widget).trimmed();
        const QString shown = value(widget).trimmed();
        // The tests form one chain, so a control gets at most one fault about its name. The value
        // test needs a non-empty value, since an empty box has nothing to be confused with.
        if (name.isEmpty())
            faults << describe(window, widget) + QStringLiteral(" has no name");
        else if (name == widget->objectName())
            faults << describe(window, widget) + QStringLiteral(" is named by its object name");
        else if (!shown.isEmpty() && name == shown)
            faults << describe(window, widget) + QStringLiteral(" is named by its value \"%1\"").arg(shown);
        if (const auto* view = qobject_cast<const QAbstractItemView*>(widget);
            view && view->model() && view->editTriggers() == QAbstractItemView::NoEditTriggers) {
            // Each row of a list is spoken by its first cell (a grid to fill in has blank ones).
            const QAbstractItemModel* model = view->model();
            // The limit of 50 keeps long lists quick: a list of 200 rows has rows 0 to 49 checked.
            // An empty list gives no fault.
            for (int row = 0; row < std::min(model->rowCount(view->rootIndex()), 50); ++row) {
                const QModelIndex cell = model->index(row, 0, view->rootIndex());
                // A row passes if either role gives text. The accessible text counts first, so a
                // cell showing just an icon or a colour can still be named.
                if (model->data(cell, Qt::AccessibleTextRole).toString().isEmpty()
                    && model->data(cell, Qt::DisplayRole).toString().isEmpty())
                    faults << describe(window, widget) + QStringLiteral(" has an unnamed row %1").arg(row);
            }
        }
    }
    return faults;
}

// Tab from control to control, as the window handles it, until it comes round.
QStringList tabFaults(QWidget* window)
{
    QList<QWidget*> expected;
    // Stricter than nameFaults: Tab cannot stop on a control that is disabled or on a page behind
    // another, so isVisible() and isEnabled() are asked here. The window must therefore be shown
    // before this is called.
    for (QWidget* widget : window->findChildren<QWidget*>())
        if (isControl(widget) && widget->window() == window && widget->isVisible() && widget->isEnabled())
            expected << widget;
    if (expected.isEmpty())
        return {};
    expected.first()->setFocus(Qt::TabFocusReason);
    QSet<QWidget*> reached;
    // Five expected controls give 12 presses. The surplus leaves room for stops that are not in
    // the expected list and still lets the focus come round.
    for (int i = 0; i < 2 * expected.size() + 2; ++i) {
        // focusWidget() is the window's own record of its focused child, which holds even when the
        // window is not the active one on the desktop.
        QWidget* now = window->focusWidget();
        // The expected list leaves out widgets with a focus proxy, so a proxy chain is followed to
        // its end before the stop is recorded.
        while (now && now->focusProxy())
            now = now->focusProxy();
        if (now)
            reached.insert(now);
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // The key goes to the window and not to the focused control. An editor that takes Tab as
        // text would otherwise keep it, and the round would stop there.
        QCoreApplication::sendEvent(window, &tab);
    }
    QStringList faults;
    for (QWidget* widget : expected)
        if (!reached.contains(widget) && !isArrowStop(widget, reached))
            faults << describe(window, widget) + QStringLiteral(" is out of reach of Tab");
    return faults;
}

// Goes down into submenus and gathers the items that do something. Unnamed actions are skipped,
// because kLeftOut works by object name and could not hold them back. The pointers are guarded,
// since an action can be deleted along with its window before its turn comes.
void collectItems(const QMenu* menu, QList<QPointer<QAction>>& items)
{
    for (QAction* action : menu->actions()) {
        if (action->menu())
            collectItems(action->menu(), items);
        else if (!action->isSeparator() && !action->objectName().isEmpty())
            items << action;
    }
}

// Windows that other windows open (a button, a tool bar, a second step), built as they open them.
const struct {
    const char* name;
    // Makes a new window on each call, and the caller owns it.
    std::function<QWidget*()> make;
} kSecondWindows[] = {
    {"Create Hyperlink", [] { return new vm::imagemap::frmPicUrl(nullptr); }},
    {"Add Menus", [] { return new vm::menu::frmMenuNaslov(nullptr, {}); }},
    {"style sheet units", [] { return new frmCssPerc(nullptr); }},
    {"font families", [] { return new vm::elementdialogs::FontFamilyDialog; }},
    {"classification", [] { return new vm::elementdialogs::ClassificationDialog; }},
    {"browsers", [] { return new frmAEditB(nullptr); }},
    {"web application", [] { return new frmWebApp(nullptr); }},
    {"page setup of the printed text", [] { return new vm::frmPageDlg([] {}, nullptr); }},
    {"frames", [] { return new frmFrames(nullptr); }},
    {"file filter", [] { return new frmsetfilt(nullptr, [] {}); }},
};

} // namespace

class AccessibleNamesTest : public QObject {
    Q_OBJECT
private slots:
    // Triggers the menu items one after another and looks at whatever opens. Faults are gathered
    // through the whole run and judged at the end, so one run lists them all.
    void everyWindowSpeaksItsControls()
    {
        vm::test::LoadedMainWindow main;
        main.dialogs().setMismatchHandler([](const QString&) {});
        QVERIFY(vm::app::installFtpFrom(main.frame(), {VM_FTP_MODULE}));
        ActiveDocument()->cdm1->SetText(QStringLiteral("<p>one two</p>"));
        // The opening tag takes columns 0 to 2, so columns 3 to 6 span the word "one". Items that
        // need a selection then have one to work on.
        ActiveDocument()->cdm1->SetSel({0, 3, 0, 6});

        QStringList faults = nameFaults(&main.frame());
        QList<QPointer<QAction>> items;
        for (QAction* top : main.frame().menuBar()->actions())
            if (top->menu())
                collectItems(top->menu(), items);
        // Guards against an empty pass: if the menus were not filled, no window would open and no
        // fault would be found.
        QVERIFY(items.size() > 100);
        QSet<QString> seen;
        // Checks a window once per title, then closes it in any case. Further windows with a title
        // already seen are closed unchecked, so two different windows must not share a title if
        // both are to be checked.
        const auto look = [&](QWidget* window) {
            const QString title = window->windowTitle();
            if (!seen.contains(title)) {
                seen.insert(title);
                faults << nameFaults(window) << tabFaults(window);
                // The window's own menus reach further windows (the FTP window's accounts...).
                if (auto* bar = window->findChild<QMenuBar*>(); bar && window != &main.frame())
                    for (QAction* top : bar->actions())
                        if (top->menu())
                            collectItems(top->menu(), items);
            }
            // Rejecting ends the loop of a dialog run with exec(). close() can be refused by the
            // window, so hide() follows to take it off the screen whatever it answered.
            if (auto* dialog = qobject_cast<QDialog*>(window))
                dialog->reject();
            window->close();
            window->hide();
        };
        // A dialog some item runs in a loop of its own is looked at and closed from inside it.
        QTimer modal;
        modal.setInterval(20);
        // trigger() does not return while an item runs a modal dialog, so the code after it cannot
        // close that dialog. The timer still fires inside the dialog's loop; without it the test
        // would hang there.
        connect(&modal, &QTimer::timeout, this, [&] {
            if (QWidget* window = QApplication::activeModalWidget())
                look(window);
        });
        modal.start();
        // look() may append to items during the loop, so the size is read again each round and an
        // index is used, which stays good when the list grows.
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QPointer<QAction> item = items.at(i);
            if (!item || !item->isEnabled() || kLeftOut.contains(item->objectName()))
                continue;
            // Taken before the trigger, so that windows already open are not looked at or closed
            // as if the item had opened them.
            const QWidgetList before = QApplication::topLevelWidgets();
            item->trigger();
            QCoreApplication::processEvents();
            for (QWidget* window : vm::test::shownSince(before))
                look(window);
        }
        for (const QString& fault : faults)
            qWarning("%s", qPrintable(fault));
        qInfo() << seen.size() << "windows looked at from" << items.size() << "menu items";
        // Like the count of items, this keeps the test from passing because too few windows
        // opened.
        QVERIFY(seen.size() > 30);
        QVERIFY2(faults.isEmpty(), qPrintable(QString::number(faults.size()) + QStringLiteral(" controls are not spoken or reached")));
    }

    void secondWindowsSpeakTheirControls_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kSecondWindows)); ++i)
            QTest::newRow(kSecondWindows[i].name) << i;
    }
    void secondWindowsSpeakTheirControls()
    {
        QFETCH(int, index);
        vm::test::LoadedMainWindow main;
        main.dialogs().setMismatchHandler([](const QString&) {});
        // Declared after the main window, so it is destroyed before it, also when a check returns
        // early.
        std::unique_ptr<QWidget> window(kSecondWindows[index].make());
        window->show();
        const QStringList faults = nameFaults(window.get()) + tabFaults(window.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The expected name is the caption, a colon and the colour: a hex value such as #BAD1EB, or
    // the word "default" where no colour is set.
    void colourButtonsSayTheirColour_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("style sheet text colour") << "mnuWiz1" << "lblcol0" << "Color (ForeColor): #000000";
        QTest::newRow("style sheet background") << "mnuWiz1" << "lblcol1" << "Background: #FFFFFF";
        QTest::newRow("menu wizard top menu") << "mnuToolsmnuWiz2" << "lblMM_0" << "Background color: #BAD1EB";
        QTest::newRow("page background") << "mnuHtm0" << "lbltbg0" << "BgColor: default";
        QTest::newRow("table border") << "mnuInsert9" << "lbltbg1" << "Brdr Color: default";
    }
    void colourButtonsSayTheirColour()
    {
        QFETCH(QString, item);
        QFETCH(QString, button);
        QFETCH(QString, spoken);
        vm::test::LoadedMainWindow main;
        const QWidgetList before = QApplication::topLevelWidgets();
        main.frame().action(item)->trigger();
        const QWidgetList opened = vm::test::shownSince(before);
        // Exactly one new window may be there, or first() could pick the wrong one. No events are
        // processed in between, so the item must show it before trigger() returns.
        QCOMPARE(opened.size(), 1);
        auto* swatch = opened.first()->findChild<QAbstractButton*>(button);
        QVERIFY(swatch);
        // The leading colons are needed: the fetched string of the same name hides the function
        // here.
        QCOMPARE(::spoken(swatch), spoken);
        delete opened.first();
    }

    void levelsOfTheSameBoxesAreTold()
    {
        vm::test::LoadedMainWindow main;
        const QWidgetList before = QApplication::topLevelWidgets();
        main.frame().action(QStringLiteral("mnuToolsmnuWiz2"))->trigger();
        const QWidgetList opened = vm::test::shownSince(before);
        QCOMPARE(opened.size(), 1);
        QStringList names;
        // The boxes are read in level order, two to a level. Without the level in the name, Bold
        // and Italic would be heard twice with nothing to tell them apart.
        for (const char* box : {"Check5", "Check6", "Check7", "Check8"}) {
            auto* check = opened.first()->findChild<QAbstractButton*>(QLatin1String(box));
            QVERIFY(check);
            names << ::spoken(check);
        }
        QCOMPARE(names, QStringList({"Level 1 Bold", "Level 1 Italic", "Level 2 Bold", "Level 2 Italic"}));
        delete opened.first();
    }
};

QTEST_MAIN(AccessibleNamesTest)
#include "accessible_names.moc"
