#pragma once

#include <QString>
#include <QToolBar>

#include <span>

class QToolButton;

namespace vm::app {

// One entry of the format tool bar: a push button, a drop-down (face + item list) or a
// separator (no key). Items are {caption, key}; "-" draws a separator line.
struct FormatBarItem {
    const char* caption;
    const char* key;
};
struct FormatBarEntry {
    enum class Style { Push, DropDown, Separator };
    const char* key;
    const char* toolTip;
    Style style;
    int picture;
    std::span<const FormatBarItem> items;
};

// What a face or an item does, by exact key; unknown keys do nothing.
void formatBarButtonClick(const QString& key, QWidget* parent);
void formatBarItemClick(const QString& key, QWidget* parent);

// The form a key opens, or "" when it opens none (its row is disabled until the form exists).
QString formatBarTarget(const QString& key);

// Toolbar4: the format tool bar.
class FormatToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit FormatToolBar(QWidget* parent = nullptr);

    QToolButton* button(const QString& key) const;
    QAction* item(const QString& key) const;

    // "Play" and its first n items follow the recorded macros of the current document.
    void updateMacroItems();
    // Items and buttons whose form is not built yet are disabled.
    void updateTargets();

private:
    QHash<QString, QToolButton*> m_buttons;
    QHash<QString, QAction*> m_items;
};

}
