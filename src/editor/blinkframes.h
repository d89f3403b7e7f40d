#pragma once

#include <Qsci/qsciscintillabase.h>

#include <QImage>
#include <QRect>
#include <QSize>

class QRegion;
class QWidget;

// A blinking caret repaints its line twice a period. The editor keeps the line laid out, but
// each repaint walks, character by character, the whole run of one style that holds the text
// in view: on a line of megabytes in one colour (base64, prose in a page) a blink took a large
// part of a second, and a page left alone kept most of a core busy. While nothing changes,
// those repaints show one of two pictures, caret on and caret off: the first two are painted
// and kept, later blinks show them again in turn without asking the editor.
namespace blinkframes {

// Lines this long (in bytes, line end left out) are worth keeping frames for.
inline constexpr long LongLine = 4096;

// Changes to the document that are drawn but leave its text and styled length as they were (an
// underline, a colour restyled, a marker, a note): each is a new scene.
inline constexpr long RedrawnChanges = QsciScintillaBase::SC_MOD_CHANGESTYLE | QsciScintillaBase::SC_MOD_CHANGEINDICATOR
    | QsciScintillaBase::SC_MOD_CHANGEMARKER | QsciScintillaBase::SC_MOD_CHANGEMARGIN | QsciScintillaBase::SC_MOD_CHANGEANNOTATION;

// What a repaint of the caret's line depends on, as far as it can change between two paints
// without a repaint of more than that line: a paint with any of it changed is a real one.
struct Scene {
    bool replayable = false; // the caret's line is long and the selections are few
    long caret = 0, anchor = 0, selections = 0, mainSelection = 0, selectionsHash = 0;
    long firstLine = 0, xOffset = 0, length = 0, endStyled = 0, zoom = 0, overtype = 0;
    quint64 versions = 0; // edits made and events received, counted by the editor
    QSize size;
    bool focused = false, active = false;
    bool operator==(const Scene&) const = default;
};

Scene sceneOf(QsciScintillaBase& editor, quint64 versions);

class Frames {
public:
    // Serves a paint of `region` from the kept frames when it is the next blink of the same
    // scene: the other frame is drawn, and true returned.
    bool replay(QWidget* viewport, const QRegion& region, const Scene& now);
    // After the editor painted `region`: keeps what it drew when the paint repeated the scene
    // of the last one (a blink), else lets the kept frames go.
    void painted(QWidget* viewport, const QRegion& region, const Scene& before, const Scene& after);
    int kept() const { return m_count; }

private:
    void clear();

    Scene m_scene; // after the last paint
    QRect m_rect;   // the caret's line, as a blink repaints it
    QRect m_device; // its pixels on the device painted
    QImage m_frames[2];
    int m_count = 0;
    int m_shown = 0; // the frame drawn last
};

}
