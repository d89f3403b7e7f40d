#include "proofing/toolwindow.h"

#include "document/documents.h"
#include "document/documentwindow.h"

#include <QToolBar>
#include <QWidget>

namespace vm::proofing {

QWidget* mainFrame()
{
    return DocumentHost::instance() ? DocumentHost::instance()->frame() : nullptr;
}

void placeAboveMainWindowBottom(QWidget* window)
{
    QWidget* main = mainFrame();
    if (!main)
        return;
    const QRect outer = main->frameGeometry();
    const QToolBar* bar = main->findChild<QToolBar*>();
    const int barHeight = bar && bar->isVisible() ? bar->height() : 0;
    const QSize own = window->frameGeometry().size();
    window->move(outer.x() + outer.width() / 2 - own.width() / 2,
                 outer.y() + outer.height() - own.height() - 2 * barHeight);
}

}
