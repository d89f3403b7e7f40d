#pragma once

#include "utilities/previewlayout.h"

#include <QDialog>
#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QPushButton;
class QScrollBar;

namespace vm {

class PageDocument;

// One page box of the preview: draws its page of the document fitted to its size.
class PreviewPage : public QWidget {
    Q_OBJECT
public:
    PreviewPage(const PageDocument& document, QWidget* parent);
    void setPage(int page); // 0: empty
    int page() const { return m_page; }
    // Zoom used by the last paint, 0 when nothing was drawn.
    int lastZoom() const { return m_lastZoom; }

signals:
    void clicked(QPoint pos, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const PageDocument& m_document;
    int m_page = 0;
    int m_lastZoom = 0;
};

// The magnifying-glass pointer of the page boxes (32 by 32, hot spot in the lens).
QCursor magnifierCursor();

// "Print Preview": one or two pages, fitted or at 75 % or 100 %, a page list and
// printing of a range with copies.
class frmPrntPreview : public QDialog {
    Q_OBJECT
public:
    explicit frmPrntPreview(PageDocument& document, QWidget* parent = nullptr);
    ~frmPrntPreview() override;

    // Shows the preview of the document modally; returns when it has closed. `source` and
    // `stillWanted` as for printWithDialog: a printed copy keeps the page file's mode, and Print
    // prints nothing once the document is gone.
    static void ShowPreview(PageDocument& document, QWidget* parent = nullptr, const QString& source = {},
                            std::function<bool()> stillWanted = {});

    int previewPage() const { return m_page; }
    int zoomLevel() const { return m_level; }
    bool twoPageMode() const { return m_twoPages; }
    PreviewPage* pageBox(int index) const { return m_boxes[index]; }
    QPushButton* button(const char* objectName) const;
    QComboBox* pageList() const { return m_list; }
    QScrollBar* horizontalBar() const { return m_scrollH; }
    QScrollBar* verticalBar() const { return m_scrollV; }

    void SetZoomLevel(int level);
    void goToPage(int page);
    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void UpdatePreviewControls();
    void relayout();
    void RefreshPages();
    void toggleTwoPages();
    void printDocument();
    void onPageClicked(int box, QPoint pos, Qt::KeyboardModifiers modifiers);
    QSizeF pageSizePixels() const;

    PageDocument& m_document;
    QString m_source;
    std::function<bool()> m_stillWanted;
    int m_pageCount = 1;
    int m_page = 1;
    int m_level = ZoomFit;
    bool m_twoPages = false;
    int m_savedZoom = 100;
    QWidget* m_main = nullptr;
    std::array<PreviewPage*, 2> m_boxes{};
    QComboBox* m_list = nullptr;
    QScrollBar* m_scrollH = nullptr;
    QScrollBar* m_scrollV = nullptr;
    bool m_layingOut = false;
};

}
