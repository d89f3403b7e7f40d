/*
 * Puts a forwarding filter on the application in place of the MDI area's own. The forwarder drops
 * key presses and releases meant for widgets in other windows and passes the rest to the area's
 * event handling.
 */
#include "platform/windows/mdiareakeys.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QPointer>
#include <QWidget>

namespace vm {

namespace {

bool isKey(const QEvent* event)
{
    return event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
}

// Stands in the program's event filters for the area.
class AreaKeys final : public QObject {
public:
    explicit AreaKeys(QMdiArea* area) : QObject(area), m_area(area) { setObjectName(QLatin1String(kName)); }

    static constexpr char kName[] = "vmAreaKeys";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_area)
            return false;
        if (isKey(event) && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() != m_area->window())
            return false;
        // The virtual call reaches the area's own override, whose answer decides whether the event
        // goes further.
        return static_cast<QObject*>(m_area.data())->eventFilter(watched, event);
    }

private:
    // Held as the widget it still is while its children go: events reach here then.
    QPointer<QWidget> m_area;
};

}

void keepAreaKeysInItsWindow(QMdiArea* area)
{
    QCoreApplication* app = QCoreApplication::instance();
    // The named child marks an area already done: a second forwarder would show it each event
    // twice.
    if (!area || !app || area->findChild<QObject*>(QLatin1String(AreaKeys::kName), Qt::FindDirectChildrenOnly))
        return;
    app->removeEventFilter(area);
    app->installEventFilter(new AreaKeys(area));
}

}
