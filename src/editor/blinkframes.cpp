#include "editor/blinkframes.h"

#include <Qsci/qsciscintillabase.h>

#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <QWidget>

namespace blinkframes {

namespace {
using SB = QsciScintillaBase;

// Beyond this many selections (a tall rectangular one) frames are not kept.
constexpr long MaxSelections = 64;

// Where `painter`'s widget pixels land on its device (a move and a scale, at any pixel ratio).
bool toDevice(const QPainter& painter, QTransform* transform)
{
    *transform = painter.deviceTransform();
    return transform->type() <= QTransform::TxScale;
}

// The device pixels just drawn at `rect` of `viewport`, read where its painting goes, and
// where they are: empty when that is no image (a pixmap being grabbed, say).
QImage paintedPixels(QWidget* viewport, const QRect& rect, QRect* where)
{
    QPainter painter(viewport);
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    QTransform transform;
    if (!device || device->devType() != QInternal::Image || !toDevice(painter, &transform))
        return {};
    const auto* image = static_cast<const QImage*>(device);
    *where = transform.mapRect(QRectF(rect)).toAlignedRect();
    if (!image->rect().contains(*where))
        return {};
    QImage pixels = image->copy(*where);
    pixels.setDevicePixelRatio(1);
    return pixels;
}
}

Scene sceneOf(QsciScintillaBase& editor, quint64 versions)
{
    Scene s;
    s.caret = editor.SendScintilla(SB::SCI_GETCURRENTPOS);
    const long line = editor.SendScintilla(SB::SCI_LINEFROMPOSITION, s.caret);
    const long lineBytes = editor.SendScintilla(SB::SCI_GETLINEENDPOSITION, line) - editor.SendScintilla(SB::SCI_POSITIONFROMLINE, line);
    s.selections = editor.SendScintilla(SB::SCI_GETSELECTIONS);
    s.replayable = lineBytes >= LongLine && s.selections <= MaxSelections;
    if (!s.replayable)
        return s;
    s.anchor = editor.SendScintilla(SB::SCI_GETANCHOR);
    s.mainSelection = editor.SendScintilla(SB::SCI_GETMAINSELECTION);
    for (long i = 0; i < s.selections; ++i)
        for (const int message : {SB::SCI_GETSELECTIONNCARET, SB::SCI_GETSELECTIONNANCHOR,
                                  SB::SCI_GETSELECTIONNCARETVIRTUALSPACE, SB::SCI_GETSELECTIONNANCHORVIRTUALSPACE})
            s.selectionsHash = s.selectionsHash * 31 + long(editor.SendScintilla(message, i));
    s.firstLine = editor.SendScintilla(SB::SCI_GETFIRSTVISIBLELINE);
    s.xOffset = editor.SendScintilla(SB::SCI_GETXOFFSET);
    s.length = editor.SendScintilla(SB::SCI_GETLENGTH);
    s.endStyled = editor.SendScintilla(SB::SCI_GETENDSTYLED);
    s.zoom = editor.SendScintilla(SB::SCI_GETZOOM);
    s.overtype = editor.SendScintilla(SB::SCI_GETOVERTYPE);
    s.versions = versions;
    s.size = editor.viewport()->size();
    s.focused = editor.hasFocus();
    s.active = editor.isActiveWindow();
    return s;
}

bool Frames::replay(QWidget* viewport, const QRegion& region, const Scene& now)
{
    if (m_count < 2 || !now.replayable || !(now == m_scene) || region != QRegion(m_rect))
        return false;
    QPainter painter(viewport);
    QTransform transform;
    if (!toDevice(painter, &transform) || transform.mapRect(QRectF(m_rect)).toAlignedRect() != m_device)
        return false;
    // Drawn pixel for pixel where it was read, whatever the pixel ratio.
    painter.setWorldTransform(transform.inverted());
    m_shown ^= 1;
    painter.drawImage(m_device.topLeft(), m_frames[m_shown]);
    return true;
}

void Frames::painted(QWidget* viewport, const QRegion& region, const Scene& before, const Scene& after)
{
    const bool repeated = after.replayable && before == m_scene && after == before && region.rectCount() == 1;
    m_scene = after;
    const QRect rect = region.boundingRect();
    QRect device;
    const QImage frame = repeated ? paintedPixels(viewport, rect, &device) : QImage();
    if (frame.isNull()) {
        clear();
        return;
    }
    if (m_count != 1 || rect != m_rect || device != m_device) {
        m_rect = rect;
        m_device = device;
        m_frames[0] = frame;
        m_frames[1] = QImage();
        m_count = 1;
        m_shown = 0;
        return;
    }
    // The second may look like the first (a caret out of view): shown in turn all the same.
    m_frames[1] = frame;
    m_count = 2;
    m_shown = 1;
}

void Frames::clear()
{
    m_frames[0] = m_frames[1] = QImage();
    m_count = 0;
    m_rect = QRect();
}

}
