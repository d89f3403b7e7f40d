#pragma once

#include <QAccessibleWidget>

#include <utility>
#include <vector>

class EditorControl;

// The editor as a screen reader sees it: its text, caret and selection in character offsets.
// Every offset a client sends is kept inside the text, since a client asks with offsets it read
// before the last change; caret and selection are read when asked, never kept.
class EditorAccessible : public QAccessibleWidget,
                         public QAccessibleTextInterface,
                         public QAccessibleEditableTextInterface {
public:
    explicit EditorAccessible(EditorControl* editor);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(QAccessible::Text t) const override { return QAccessibleWidget::text(t); }
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

private:
    EditorControl* editor() const;
    long length() const;
    // The selected stretches of text in the page's order: a block (Alt+drag) is one a line,
    // none where it holds nothing.
    std::vector<std::pair<long, long>> selectedSpans() const;
    // The byte positions of a span of character offsets, inside the text.
    std::pair<long, long> positions(int startOffset, int endOffset) const;
    // The span of the unit of `type` that holds the byte position.
    std::pair<long, long> unitAt(long position, QAccessible::TextBoundaryType type) const;
    QString spanText(std::pair<long, long> span, int* startOffset, int* endOffset) const;
};
