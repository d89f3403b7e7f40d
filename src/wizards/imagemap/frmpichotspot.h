#pragma once

// "Image Mapper": the tool window over ImageMapEditor. It forwards tool-bar clicks and
// pointer events to the editor and shows what the editor holds. One instance; every opening
// starts a fresh session.

#include "wizards/imagemap/imagemapeditor.h"

#include <QPointer>
#include <QWidget>

class QAction;
class QKeyEvent;
class QActionGroup;
class QLabel;
class QPlainTextEdit;
class QStatusBar;
class QToolBar;

namespace vm::imagemap {

class ImageMapCanvas;
class frmPicUrl;

class frmPicHotspot : public QWidget {
    Q_OBJECT
public:
    explicit frmPicHotspot(QWidget* owner);
    ~frmPicHotspot() override;

    // The open window, or a new one owned by `owner` (`created` tells which).
    static frmPicHotspot* instance(QWidget* owner, bool* created = nullptr);
    static frmPicHotspot* current();

    ImageMapEditor& editor() { return m_editor; }
    ImageMapCanvas* canvas() const { return m_canvas; }
    // The link dialog, while it exists.
    frmPicUrl* linkDialog() const;
    QAction* toolAction(int index) const { return m_actions.value(index); }

    // Commits the figure waiting for its link, as the link dialog's OK does first.
    void AddTag2();
    // Asks before generated tags are lost; true when the window may close.
    bool confirmClose();

    QToolBar* Toolbar1 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QStatusBar* SB1 = nullptr;
    QLabel* panel(int index) const { return m_panels.value(index - 1); }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildToolbar();
    // The command whose key this is.
    QAction* commandForKey(const QKeyEvent* key) const;
    void LoadMapImage();
    void showLinkDialog(bool modal);
    void insertMarkup(const QString& markup);
    // Shows what the editor holds: buttons, texts, caption; syncAll also repaints the picture.
    void sync();
    void syncAll();

    ImageMapEditor m_editor;
    ImageMapCanvas* m_canvas = nullptr;
    QPointer<frmPicUrl> m_link;
    QList<QLabel*> m_panels;
    QHash<int, QAction*> m_actions;
    QActionGroup* m_shapeTools = nullptr;
    QString m_shownMarkup;
};

}
