#pragma once

// The picture by keyboard: what a key means in the editor's present state, as the pointer
// steps a mouse user would make, so that a figure placed, moved or resized from the
// keyboard follows exactly the rules of one drawn with the mouse. Pure functions.

#include "wizards/imagemap/session.h"

#include <QList>
#include <QPoint>

namespace vm::imagemap {

struct PointerStep {
    enum class Kind { Move, Down, Up };
    Kind kind = Kind::Move;
    QPoint at;
    bool operator==(const PointerStep&) const = default;
};
using Gesture = QList<PointerStep>;

enum class CanvasState {
    Idle,       // no picture, or no tool chosen
    Placing,    // a drawing tool is chosen: Enter places a new figure
    Waiting,    // a new rectangle or circle waits for its link: arrows adjust it
    Picking,    // Select waits for the pick: arrows choose an area, Enter picks it
    Editing,    // a picked area shows its tracker: arrows adjust it
};
CanvasState canvasState(const ImageMapSession& s);

// The size of a figure placed from the keyboard, before it is fitted to the picture.
inline constexpr int kPlacedWidth = 64;
inline constexpr int kPlacedHeight = 48;
inline constexpr int kPlacedRadius = 24;

// A new figure of the current tool around `centre`, fitted inside the picture. A polygon
// started with the mouse is closed instead once it has three corners.
Gesture placeGesture(const ImageMapSession& s, QPoint centre);
// The waiting figure or the tracker moved by (dx, dy), or with `resize` grown by it (a circle
// by dx + dy), kept on the picture and at its smallest size.
Gesture adjustGesture(const ImageMapSession& s, int dx, int dy, bool resize);
// The areas Select can pick, in slot order.
QList<int> pickableSlots(const ImageMapSession& s);
// A pick of `slot`, at a point no earlier area covers; empty when there is none.
Gesture pickGesture(const ImageMapSession& s, int slot);

// Keys the picture takes in a state: claimed before the shortcuts of the program's windows.
bool canvasTakesKey(CanvasState state, int key, Qt::KeyboardModifiers modifiers);

// The figure the arrows act on, in picture pixels (empty when none): for scrolling it into view.
QRect adjustedFigure(const ImageMapSession& s);

}
