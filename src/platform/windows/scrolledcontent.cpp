#include "platform/windows/scrolledcontent.h"

#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace vm {

namespace {

constexpr char kScrollName[] = "vmScrolledContent";

// What the code or the layout asked of the widget.
QSize minimumOf(const QWidget* widget) { return widget->minimumSize().expandedTo(widget->minimumSizeHint()); }

QScrollArea* newScrollArea(QWidget* window)
{
    auto* scroll = new QScrollArea(window);
    scroll->setObjectName(QLatin1String(kScrollName));
    scroll->setFrameShape(QFrame::NoFrame);
    // Not a stop of its own: Tab goes through the controls inside.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    // Keys move the focus without the area's own Tab handling (a mnemonic, a first field).
    QObject::connect(qApp, &QApplication::focusChanged, scroll, [scroll](QWidget*, QWidget* now) {
        if (now && scroll->widget() && scroll->widget()->isAncestorOf(now))
            scroll->ensureWidgetVisible(now);
    });
    return scroll;
}

// Moves the window's content into a scroll area; false when there is nothing to move.
bool wrap(QWidget* window)
{
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        QWidget* central = main->centralWidget();
        if (!central)
            return false;
        const QSize needed = minimumOf(central);
        main->takeCentralWidget();
        central->setMinimumSize(needed);
        QScrollArea* scroll = newScrollArea(main);
        scroll->setWidget(central);
        main->setCentralWidget(scroll);
        return true;
    }
    const QSize needed = minimumOf(window);
    QLayout* layout = window->layout();
    const QList<QWidget*> placed = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    if (!layout && placed.isEmpty())
        return false;
    QScrollArea* scroll = newScrollArea(window);
    // Parented inside the window before the controls move, so they keep their Tab order.
    auto* content = new QWidget;
    scroll->setWidget(content);
    if (layout) {
        content->setLayout(layout);
    } else {
        for (QWidget* child : placed) {
            if (child->isWindow())
                continue;
            const bool hidden = child->isHidden();
            child->setParent(content);
            child->setHidden(hidden);
        }
    }
    content->setMinimumSize(needed);
    auto* frame = new QVBoxLayout(window);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(scroll);
    return true;
}

}

bool scrollContentLargerThan(QWidget* window, QSize room)
{
    if (!window || !room.isValid() || window->findChild<QScrollArea*>(QLatin1String(kScrollName), Qt::FindDirectChildrenOnly))
        return false;
    const QSize needed = minimumOf(window);
    if (needed.width() <= room.width() && needed.height() <= room.height())
        return false;
    const QSize maximum = window->maximumSize();
    const QSize before = window->size().expandedTo(needed);
    if (!wrap(window))
        return false;
    // Room for the scroll bars beside the content, so that only the axis that is short scrolls.
    const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
    const QSize bars(needed.height() > room.height() ? bar : 0, needed.width() > room.width() ? bar : 0);
    window->setMinimumSize(0, 0);
    window->setMaximumSize(std::min(maximum.width() + bars.width(), QWIDGETSIZE_MAX),
                           std::min(maximum.height() + bars.height(), QWIDGETSIZE_MAX));
    if (QLayout* frame = window->layout())
        frame->activate();
    window->resize((before + bars).boundedTo(room).expandedTo(window->minimumSize()));
    return true;
}

}
