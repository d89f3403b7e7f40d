#pragma once

// The look controls of the menu wizard's items, layout and colours pages: the widgets, their
// couplings, the number check and the colour swatches. The window places the three bodies on
// its pages; the generators see only snapshot().

#include "wizards/menu/lookpages.h"
#include "wizards/menu/menulook.h"

#include <QColor>
#include <QObject>

#include <vector>

class QLineEdit;
class QWidget;

namespace vm::menu {

class MenuLookControls : public QObject {
    Q_OBJECT
public:
    // The widgets are created with `owner` as parent; it also owns the messages and the
    // colour dialog.
    explicit MenuLookControls(QWidget* owner);

    // The "Formatting" tab of the items page.
    QWidget* formattingFrame() const { return m_formatting.frame; }
    // The layout page's body: "Visualisation", "Layout" and "Appearance".
    QWidget* layoutPage() const { return m_layout.page; }
    // The colours page's body: the three colour groups and "All SubMenus".
    QWidget* colourPage() const { return m_colours.page; }

    // Everything these controls hold; the generate page's fields keep their defaults.
    MenuLook snapshot() const;

private:
    void scheduleCheck(NumberBox box);
    void runPendingChecks();
    void chooseColour(const ColourRow& row);

    QWidget* m_owner;
    FormattingWidgets m_formatting;
    LayoutWidgets m_layout;
    ColourWidgets m_colours;

    // The number check waits for the event loop, so a message never opens inside the change
    // signal; while one is being handled, further changes only queue up.
    std::vector<NumberBox> m_pendingChecks;
    bool m_checkQueued = false;
    bool m_checking = false;
    QColor m_lastColour = Qt::black;
};

} // namespace vm::menu
