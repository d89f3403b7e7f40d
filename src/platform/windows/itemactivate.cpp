#include "platform/windows/itemactivate.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QVariant>

namespace vm {

namespace {

constexpr char kEnterOpens[] = "vmEnterOpens";

// Enter and Return on a view open its current entry and go no further: the view itself lets
// them on to the window, which would press its default button as well. (While an entry is
// edited the keys go to its editor, not to the view.)
class EnterOpens : public QObject {
public:
    explicit EnterOpens(QAbstractItemView* view) : QObject(view), m_view(view) { view->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_view || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        const QModelIndex current = m_view->currentIndex();
        if (!current.isValid())
            return false;
        emit m_view->activated(current);
        return true;
    }

private:
    QAbstractItemView* m_view;
};

}

void onItemActivated(QAbstractItemView* view, QObject* context, std::function<void(const QModelIndex&)> run)
{
    if (!view)
        return;
    if (!view->property(kEnterOpens).toBool()) {
        view->setProperty(kEnterOpens, true);
        new EnterOpens(view);
    }
    QObject::connect(view, &QAbstractItemView::activated, context, std::move(run));
}

}
