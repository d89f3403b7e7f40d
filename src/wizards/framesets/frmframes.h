#pragma once

#include <QDialog>
#include <QList>

class QListWidget;
class QPushButton;

// The picture of a frameset layout: a white area with a grey outline and the layout's
// frame-boundary bars, drawn to scale and cut at the edges.
class FramesetPreview : public QWidget {
    Q_OBJECT
public:
    explicit FramesetPreview(QWidget* parent = nullptr);

    // Shows the bars of layout 1..15; any other number keeps what is shown.
    void ShowFramesetPreview(int layout);
    void HideFramesetPreview();
    const QList<int>& shownBars() const { return m_bars; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<int> m_bars;
};

// "Framesets": pick one of the fifteen layouts; OK opens a new document holding it.
class frmFrames : public QDialog {
    Q_OBJECT
public:
    explicit frmFrames(QWidget* parent = nullptr);

    // The one instance, created when none is shown.
    static frmFrames* instance(QWidget* parent);

    QListWidget* List1 = nullptr;
    FramesetPreview* Picture1 = nullptr;
    QPushButton* Command1 = nullptr;  // OK
    QPushButton* Command2 = nullptr;  // Cancel

    void Command1_Click();
};
