// A window narrower than its tool bar keeps every item of the bar within reach: shown whole in
// the bar, or offered by its » button (a menu outside a main window, the bar expanded in one).
#include "loadedmainwindow.h"

#include "ftp/forms/frmftp2.h"
#include "platform/text/pagedocument.h"
#include "utilities/frmprntpreview.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {
// Qt gives the » button of a tool bar this fixed object name. Looking at direct children only
// keeps out the button of a bar nested inside an item. The result is null when there is none, and
// a hidden button is returned too.
QToolButton* extensionOf(const QToolBar* bar)
{
    return bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"), Qt::FindDirectChildrenOnly);
}

// What the user reads for an item, in the bar and in the menu alike.
QString caption(const QToolBar* bar, QAction* action)
{
    QWidget* widget = bar->widgetForAction(action);
    // This has to come before the general button case, since a tool button is also a
    // QAbstractButton. The default action's text is what counts here: the bar's own action for an
    // embedded widget may have no text.
    if (const auto* tool = qobject_cast<const QToolButton*>(widget); tool && tool->defaultAction())
        return tool->defaultAction()->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->accessibleName();
    return action->text();
}

// The captions the menu offers, as it shows them when it opens.
QStringList offered(QMenu* menu)
{
    // popup() returns at once, unlike exec(), and announces the opening first, so a menu that
    // fills itself at that moment has its entries when they are read.
    menu->popup(QPoint());
    QStringList captions;
    for (const QAction* entry : menu->actions())
        if (!entry->isSeparator())
            captions << entry->text();
    menu->hide();
    return captions;
}

// A failing check leaves only this function, so the caller has to ask whether the test has failed
// before going on.
void checkReachable(QToolBar* bar)
{
    QToolButton* extension = extensionOf(bar);
    QVERIFY(extension && extension->isVisible());
    QTRY_VERIFY(extension->isEnabled());
    QStringList inMenu;
    const auto allShown = [bar] {
        for (QAction* action : bar->actions())
            if (QWidget* item = bar->widgetForAction(action); item && action->isVisible() && !item->isVisible())
                return false;
        return true;
    };
    // With a menu, the folded items are looked up among its captions. Without one, the click
    // expands the bar and every item must turn visible; inMenu then stays empty, so an item still
    // hidden fails below.
    if (QMenu* menu = extension->menu()) {
        inMenu = offered(menu);
    } else {
        extension->click();
        QTRY_VERIFY(allShown());
    }
    int folded = 0;
    for (QAction* action : bar->actions()) {
        QWidget* item = bar->widgetForAction(action);
        if (action->isSeparator() || !action->isVisible() || !item)
            continue;
        const QString name = caption(bar, action);
        if (item->isVisible()) {
            // An item hanging over the edge still counts as visible, so its rectangle must also
            // lie wholly inside the bar.
            QVERIFY2(bar->rect().contains(item->geometry()), qPrintable(name + QStringLiteral(" is cut")));
        } else {
            ++folded;
            QVERIFY2(inMenu.contains(name), qPrintable(name + QStringLiteral(" is out of reach")));
        }
    }
    if (!extension->menu())
        extension->click(); // folds the expanded bar again
    // When there is a menu, at least one item must have been folded; otherwise the loop would have
    // passed without looking into the menu once.
    QVERIFY(!extension->menu() || folded > 0);
}
}

class ToolBarsNarrowTest : public QObject {
    Q_OBJECT
private slots:
    void everyItemReachable_data();
    void everyItemReachable();
};

void ToolBarsNarrowTest::everyItemReachable_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("bars");
    QTest::newRow("Print Preview") << "preview" << QStringList{"Picture1"};
    QTest::newRow("FTP") << "ftp" << QStringList{"tbToolBar"};
    QTest::newRow("main window") << "main" << QStringList{"Toolbar1", "Toolbar2", "Toolbar4"};
}

void ToolBarsNarrowTest::everyItemReachable()
{
    QFETCH(QString, window);
    QFETCH(QStringList, bars);
    vm::test::TestHome home;
    vm::PageDocument document;
    document.setText(QStringLiteral("line\n").repeated(300));
    std::unique_ptr<vm::test::LoadedMainWindow> main;
    std::unique_ptr<QWidget> own;
    if (window == QLatin1String("main"))
        main = std::make_unique<vm::test::LoadedMainWindow>();
    else if (window == QLatin1String("preview"))
        own = std::make_unique<vm::frmPrntPreview>(document);
    else
        own = std::make_unique<vm::ftp::frmFTP2>();
    QWidget* shown = main ? static_cast<QWidget*>(&main->frame()) : own.get();
    QList<QToolBar*> toolBars;
    int narrowest = QWIDGETSIZE_MAX;
    for (const QString& name : bars) {
        auto* bar = shown->findChild<QToolBar*>(name);
        QVERIFY2(bar, qPrintable(name));
        bar->show();
        toolBars << bar;
        // Half of the smallest width hint is below that of every bar: hints of 600 and 400 give a
        // window 200 wide. The wait further down confirms that each bar really became too narrow,
        // whatever minimum the window keeps.
        narrowest = std::min(narrowest, bar->sizeHint().width());
    }
    shown->show();
    shown->resize(narrowest / 2, shown->height());
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    for (QToolBar* bar : toolBars) {
        QTRY_VERIFY2(bar->width() < bar->sizeHint().width(), qPrintable(bar->objectName()));
        checkReachable(bar);
        if (QTest::currentTestFailed())
            return;
    }
}

QTEST_MAIN(ToolBarsNarrowTest)
#include "toolbars_narrow.moc"
