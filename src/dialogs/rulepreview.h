#pragma once

#include "dialogs/markup.h"

#include <QColor>
#include <QRect>
#include <QWidget>

namespace vm::elementdialogs {

// How a browser draws the rule inside `area`: its box, and either a flat fill or a shaded groove.
struct RuleShape {
    QRect box;
    QColor fill;          // invalid when shaded
};

// Width in percent of the area or in pixels (an unknown unit or an unreadable width fills the
// area), height in pixels (2 when unreadable), centred unless aligned left or right; a readable
// colour or "noshade" gives a flat rule, else a groove.
RuleShape ruleShape(const RuleOptions& options, const QRect& area);

// The picture of the rule that the dialog's options describe, on a white page.
class RulePreview : public QWidget {
    Q_OBJECT
public:
    explicit RulePreview(QWidget* parent = nullptr);
    void setOptions(const RuleOptions& options);
    // The rule as drawn now.
    RuleShape shape() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect page() const;
    RuleOptions m_options;
};

} // namespace vm::elementdialogs
