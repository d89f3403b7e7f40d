/*
 * Serves the text of line edits and spin boxes to accessibility clients, reading it live from the
 * widget at each call. The registered factory picks a wrapper by class name: one for a plain line
 * edit, one for a spin box, which adds a value interface. Both inherit the same text code, which
 * reaches its QLineEdit through the virtual edit(). Queries by offset pass through unitText, which
 * settles hidden text and special offsets before calling a unit function. The unit functions work
 * on a plain string, so they need no widget.
 */
#include "platform/windows/textboxaccessible.h"

#include <QAbstractSpinBox>
#include <QAccessibleWidget>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTextBoundaryFinder>
#include <QValidator>

#include <algorithm>

namespace vm {

// Spans are half-open, start included and end not. In "ab cd" the word unit at offset 1 is {0, 2};
// at offset 2 it is the space, {2, 3}, since the finder counts the stretch between words as a unit
// too.
std::pair<int, int> textUnitAt(const QString& text, int offset, QAccessible::TextBoundaryType type)
{
    const int size = int(text.size());
    offset = std::clamp(offset, 0, size);
    QTextBoundaryFinder::BoundaryType finderType = QTextBoundaryFinder::Grapheme;
    switch (type) {
    case QAccessible::CharBoundary:
        // At the end of "abc" (offset 3) a character gives the empty span {3, 3}, while a word
        // falls through to the last one, {0, 3}.
        if (offset == size)
            return {size, size};
        break;
    case QAccessible::WordBoundary:
        finderType = QTextBoundaryFinder::Word;
        break;
    case QAccessible::SentenceBoundary:
        finderType = QTextBoundaryFinder::Sentence;
        break;
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary:
    case QAccessible::NoBoundary:
        return {0, size};   // one line
    }
    // Must come before the index below, which would be -1 for an empty text.
    if (size == 0)
        return {0, 0};
    // The unit of the character at the offset, of the last one at the end.
    const int at = std::min(offset, size - 1);
    QTextBoundaryFinder finder(finderType, text);
    finder.setPosition(at);
    // An offset that already begins a unit stays there; stepping back from it would give the unit
    // before. The finder answers -1 when it finds no boundary, hence the floor of 0.
    const int start = finder.isAtBoundary() ? at : std::max(0, int(finder.toPreviousBoundary()));
    // The step back may have moved the finder, so the search for the end starts again from the
    // character itself.
    finder.setPosition(at);
    const int end = int(finder.toNextBoundary());
    return {start, end < 0 ? size : end};
}

std::pair<int, int> textUnitBefore(const QString& text, int offset, QAccessible::TextBoundaryType type)
{
    // Steps to the character just left of the current unit and takes the unit that holds it. For
    // words in "ab cd", offset 4 lies in {3, 5}, so offset 2 is asked next and the answer is the
    // space, {2, 3}.
    const auto here = textUnitAt(text, offset, type);
    if (here.first <= 0)
        return {0, 0};
    return textUnitAt(text, here.first - 1, type);
}

std::pair<int, int> textUnitAfter(const QString& text, int offset, QAccessible::TextBoundaryType type)
{
    const int size = int(text.size());
    const auto here = textUnitAt(text, offset, type);
    // Without this stop, a lookup at the end would return the last word or sentence again, and a
    // client stepping forward would not get past it.
    if (here.second >= size)
        return {size, size};
    return textUnitAt(text, here.second, type);
}

namespace {

// The text interfaces of a line edit, shared by a spin box, whose text is its line edit's.
class LineEditText : public QAccessibleTextInterface, public QAccessibleEditableTextInterface {
public:
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // A line edit has at most one selection, index 0. The offsets are zeroed first, so other
        // indexes and an empty selection still leave defined values.
        if (selectionIndex != 0 || !edit()->hasSelectedText())
            return;
        *startOffset = edit()->selectionStart();
        *endOffset = edit()->selectionEnd();
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    // There is room for one selection, so adding one replaces the current one.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        // QLineEdit takes a start and a length: offsets 2 to 5 become start 2, length 3.
        if (selectionIndex == 0)
            edit()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    int characterCount() const override { return int(edit()->text().size()); }

    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset > endOffset || !readable())
            return QString();
        return edit()->text().mid(startOffset, endOffset - startOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override
    {
        return unitText(textUnitAt, offset, boundaryType, startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override
    {
        return unitText(textUnitBefore, offset, boundaryType, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override
    {
        return unitText(textUnitAfter, offset, boundaryType, startOffset, endOffset);
    }

    QRect characterRect(int offset) const override
    {
        // Empty for an offset past the end and for hidden text, so neither gets a rectangle.
        const QString character = text(offset, offset + 1);
        if (character.isEmpty())
            return QRect();
        // Measured from the caret, which the line edit places with its margins and scrolling.
        QLineEdit* e = edit();
        const QFontMetrics metrics(e->font());
        const QString shown = e->displayText();
        const QRect caret = e->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // The caret's x, moved by the difference between the text widths up to the offset and up
        // to the caret. With characters 7 wide, the caret at position 5 and x 40, offset 2 lies at
        // 40 + 14 - 35 = 19.
        const int x = caret.x() + metrics.horizontalAdvance(shown.left(offset))
            - metrics.horizontalAdvance(shown.left(e->cursorPosition()));
        const QRect rect(x, caret.y(), metrics.horizontalAdvance(character), caret.height());
        // Accessibility rectangles are in screen coordinates, while the caret's is in the widget's
        // own.
        return QRect(e->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint& point) const override { return edit()->cursorPositionAt(edit()->mapFromGlobal(point)); }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // The line edit scrolls to keep its caret in view, so visiting the end and then the start
        // brings the range in. The start comes last, so it is what shows when the range is wider
        // than the box. The caret stays there.
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        // A line edit's text has no attributes.
        *startOffset = *endOffset = offset;
        return QString();
    }

    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        if (edit()->isReadOnly())
            return;
        const QString now = edit()->text();
        const int size = int(now.size());
        // A negative offset means the end of the text, and the end is kept from falling before the
        // start. In a text of 5, the range 3 to -1 replaces characters 3 and 4, while 4 to 2
        // becomes an insertion at 4.
        const int from = std::clamp(startOffset < 0 ? size : startOffset, 0, size);
        const int to = std::clamp(endOffset < 0 ? size : endOffset, from, size);
        edit()->setText(QString(now).replace(from, to - from, text));
    }

protected:
    // Callers use the result unchecked, so it must not be null while the interface is in use.
    virtual QLineEdit* edit() const = 0;

    // This as a text interface of `type`, or nothing.
    void* textInterfaceCast(QAccessible::InterfaceType type)
    {
        // The result travels as void*, so each cast must yield the exact base asked for: with
        // several bases, their addresses within the object differ.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return nullptr;
    }

private:
    // A hidden text (a password) is not read out.
    bool readable() const { return edit()->echoMode() == QLineEdit::Normal; }

    using Unit = std::pair<int, int> (*)(const QString&, int, QAccessible::TextBoundaryType);
    QString unitText(Unit unit, int offset, QAccessible::TextBoundaryType type, int* startOffset, int* endOffset) const
    {
        // Offsets of -1 together with an empty string tell the client that there is no unit to
        // report.
        if (!readable()) {
            *startOffset = *endOffset = -1;
            return QString();
        }
        const QString now = edit()->text();
        // -1 is the end, -2 the caret.
        if (offset == -1)
            offset = int(now.size());
        else if (offset == -2)
            offset = edit()->cursorPosition();
        // The special offsets have to be resolved by now, as the unit functions would clamp a
        // negative one to 0.
        const auto [from, to] = unit(now, offset, type);
        *startOffset = from;
        *endOffset = to;
        return now.mid(from, to - from);
    }
};

class LineEditAccessible final : public QAccessibleWidget, public LineEditText {
public:
    explicit LineEditAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText)
    {
        // Qt reports objects connected to a controlling signal as controlled by this widget.
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The text interfaces are tried first; other types are left to Qt's widget interface.
        void* text = textInterfaceCast(type);
        return text ? text : QAccessibleWidget::interface_cast(type);
    }

    using LineEditText::text;
    QString text(QAccessible::Text t) const override
    {
        QString said;
        // The value follows what the box shows: a password of four characters reads as "****", and
        // one without echo gives nothing here.
        if (t == QAccessible::Value) {
            if (edit()->echoMode() == QLineEdit::Normal)
                said = edit()->text();
            else if (edit()->echoMode() != QLineEdit::NoEcho)
                said = QString(edit()->text().size(), u'*');
        }
        if (said.isEmpty())
            said = QAccessibleWidget::text(t);
        // The placeholder stands in only when the widget has no description of its own.
        if (said.isEmpty() && t == QAccessible::Description)
            said = edit()->placeholderText();
        return said;
    }

    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        if (edit()->isReadOnly())
            return;
        QString checked = text;
        int position = 0;
        // The validator may rewrite the string it is given, so the checked copy is what gets set.
        // Input it calls merely intermediate is refused too.
        if (const QValidator* validator = edit()->validator();
            validator && validator->validate(checked, position) != QValidator::Acceptable)
            return;
        edit()->setText(checked);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = edit()->isReadOnly();
        s.editable = !s.readOnly;
        s.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
        s.selectableText = true;
        return s;
    }

protected:
    QLineEdit* edit() const override { return static_cast<QLineEdit*>(widget()); }
};

// A spin box: its value, and the text of its line edit.
class SpinBoxAccessible final : public QAccessibleWidget, public QAccessibleValueInterface, public LineEditText {
public:
    explicit SpinBoxAccessible(QAbstractSpinBox* box) : QAccessibleWidget(box, QAccessible::SpinBox)
    {
        addControllingSignal(QStringLiteral("textChanged(QString)"));
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Answered here, since the shared cast knows only the two text interfaces.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        void* text = textInterfaceCast(type);
        return text ? text : QAccessibleWidget::interface_cast(type);
    }

    using LineEditText::text;
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Value)
            return QAccessibleWidget::text(t);
        // A decimal box gives its number formatted without prefix or suffix; other boxes give
        // their full text, with both.
        if (auto* decimal = qobject_cast<QDoubleSpinBox*>(box()))
            return decimal->textFromValue(decimal->value());
        return box()->text();
    }

    // The value, range and step are read as properties by name, because QAbstractSpinBox does not
    // declare them and its integer and decimal subclasses have different types for them.
    QVariant currentValue() const override { return box()->property("value"); }
    void setCurrentValue(const QVariant& value) override { box()->setProperty("value", value); }
    QVariant maximumValue() const override { return box()->property("maximum"); }
    QVariant minimumValue() const override { return box()->property("minimum"); }
    QVariant minimumStepSize() const override { return box()->property("singleStep"); }

protected:
    // The factory makes this interface only for a box that has such a child.
    QLineEdit* edit() const override { return box()->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly); }

private:
    QAbstractSpinBox* box() const { return static_cast<QAbstractSpinBox*>(widget()); }
};

// Qt asks with the object's class name and then with those of its base classes, so subclasses
// arrive here as well. A null result lets Qt try its other factories.
QAccessibleInterface* textBoxFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("QLineEdit")) {
        auto* edit = qobject_cast<QLineEdit*>(object);
        // A spin box's line edit is read through the spin box, as Qt reads it.
        if (edit && !qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
            return new LineEditAccessible(edit);
        return nullptr;
    }
    if (className == QLatin1String("QAbstractSpinBox") || className == QLatin1String("QSpinBox")
        || className == QLatin1String("QDoubleSpinBox"))
        if (auto* box = qobject_cast<QAbstractSpinBox*>(object); box && box->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
            return new SpinBoxAccessible(box);
    return nullptr;
}

}

void installTextBoxAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // Qt asks the factory installed last first, so this one comes before those already there.
    QAccessible::installFactory(textBoxFactory);
}

}
