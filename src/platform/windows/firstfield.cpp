/*
 * Puts the keyboard into a dialog's first field as the dialog is shown. An event filter on the
 * application catches the Show event of a dialog window and, unless a field there already holds
 * the focus, calls focusFirstField, which asks firstField for the target. That target is the
 * widget stored as a property on the window itself, or else the first fit found by walking the
 * focus chain.
 */
#include "platform/windows/firstfield.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVariant>
#include <QWidget>

namespace vm {

namespace {

constexpr char kFirstField[] = "vmFirstField";

// A control the Tab key stops at now. A combo box's own line edit stands for the box.
QWidget* tabStop(QWidget* w, QWidget* window)
{
    if (auto* combo = qobject_cast<QComboBox*>(w->parentWidget()); combo && combo->lineEdit() == w)
        w = combo;
    if (w == window || !window->isAncestorOf(w) || !w->isEnabled() || (w->focusPolicy() & Qt::TabFocus) == 0)
        return nullptr;
    // Asked relative to the window, so the answer also holds while the window itself is still
    // hidden.
    if (!w->isVisibleTo(window) || w->focusProxy())
        return nullptr;
    // A read-only line shows a value; nothing typed there lands anywhere.
    if (auto* line = qobject_cast<QLineEdit*>(w); line && line->isReadOnly())
        return nullptr;
    return w;
}

bool isButton(const QWidget* w) { return qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w); }

class FirstFieldOnShow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow() || ownFocusOfQt(dialog))
            return false;
        // Focus on a button counts as no choice. A dialog meant to open on a button has to name it
        // with setFirstField, whose widget is not tested for being one.
        if (QWidget* focus = dialog->focusWidget(); !focus || isButton(focus))
            focusFirstField(dialog);
        return false;
    }

private:
    // Qt's own dialogs (messages, files, fonts...) choose their focus themselves.
    static bool ownFocusOfQt(const QDialog* dialog)
    {
        const QMetaObject* type = dialog->metaObject();
        // A bare QDialog is not exempt, and a class in this namespace reports a name starting with
        // "vm::", so neither is taken for Qt's own.
        return type != &QDialog::staticMetaObject && QLatin1String(type->className()).startsWith(u'Q');
    }
};

}

QWidget* firstField(QWidget* window)
{
    if (!window)
        return nullptr;
    if (auto* chosen = qobject_cast<QWidget*>(window->property(kFirstField).value<QObject*>());
        chosen && chosen->isEnabled() && chosen->isVisibleTo(window))
        return chosen;
    // The chain is a ring: coming back to the window ends the walk.
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (QWidget* stop = tabStop(w, window); stop && !isButton(stop))
            return stop;
    return nullptr;
}

void setFirstField(QWidget* window, QWidget* field)
{
    window->setProperty(kFirstField, QVariant::fromValue<QObject*>(field));
}

void focusFirstField(QWidget* window)
{
    QWidget* field = firstField(window);
    if (!field)
        return;
    field->setFocus(Qt::TabFocusReason);
    if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}

void installFirstFieldFocus()
{
    // A call made before the application object exists leaves this null, so a later call can still
    // install the filter.
    static QObject* installed = nullptr;
    if (installed || !qApp)
        return;
    installed = new FirstFieldOnShow(qApp);
    qApp->installEventFilter(installed);
}

}
