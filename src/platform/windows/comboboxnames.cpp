/*
 * Gives combo boxes an accessible interface that keeps name and value apart. Once installed, the
 * factory answers Qt's request for a box with a NamedComboBox, which reads the live widget at each
 * query and stores no text of its own.
 */
#include "platform/windows/comboboxnames.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace vm {

namespace {

class NamedComboBox final : public QAccessibleWidget {
public:
    explicit NamedComboBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Value:
            return current();
        case QAccessible::Name: {
            const QString name = QAccessibleWidget::text(t);   // the accessible name, else the buddy's text
            return name.isEmpty() ? current() : name;
        }
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // The drop-down list, then the box's own line edit when it has one.
    int childCount() const override { return box()->lineEdit() ? 2 : 1; }

    // The order here must agree with childCount() and indexOfChild(): the list is 0, the line edit
    // 1, and a box that is not editable has no child 1.
    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->lineEdit())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        if (child->object() == box()->view())
            return 0;
        if (box()->lineEdit() && child->object() == box()->lineEdit())
            return 1;
        return -1;
    }

    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }

    void doAction(const QString& action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return;
        // Both actions toggle the list, so pressing a second time closes it.
        if (box()->view()->isVisible())
            box()->hidePopup();
        else
            box()->showPopup();
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QComboBox* box() const { return static_cast<QComboBox*>(object()); }
    // In an editable box the typed text may differ from the chosen item, so the line edit is asked
    // first.
    QString current() const { return box()->lineEdit() ? box()->lineEdit()->text() : box()->currentText(); }
};

QAccessibleInterface* comboBoxFactory(const QString& className, QObject* object)
{
    // Qt asks with the object's own class name and then with those of its base classes, so a
    // subclass of QComboBox arrives here too unless its own name was answered before. A null
    // result lets Qt go on looking.
    if (className == QLatin1String("QComboBox"))
        if (auto* box = qobject_cast<QComboBox*>(object))
            return new NamedComboBox(box);
    return nullptr;
}

}

void installComboBoxNames()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(comboBoxFactory);
}

}
