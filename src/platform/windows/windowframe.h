#pragma once

#include <QSize>

class QWidget;
class QWindow;

namespace vm {

// A title and a close box only: no minimise, maximise or help button, whatever the platform
// would give the window's type by default. Set before the first show (it changes the flags).
void setCloseOnlyFrame(QWidget* window);
// The same, at a size the user cannot change.
void setFixedFrame(QWidget* window, QSize size);

// For a window about to be mapped: it opens wholly inside the available area of its screen
// (the panels left out), frame included. A position the program gave it (a restored one, say)
// is moved in; a dialog given none opens centred on its owner as Qt places it, then moved in
// (keepInsideOnceCentred); another window given none opens centred on its owner (or the
// screen) and moved in, not where the window manager might put it. A window whose content
// needs more than the area scrolls it (scrolledcontent.h); one still larger is made as small as
// its minimum allows and put at the area's top left, its title bar in reach.
// Called for every window by the program's window rules (windowrules.h).
void keepInsideAvailableScreen(QWidget* window);
// A dialog that Qt centres in its own show event is placed inside once it has, centred as Qt
// centres it over a window framed as a new one (not by a maximised owner's frame): called as
// its window is about to be mapped, by the window rules.
void keepInsideOnceCentred(QWindow* handle);
// A window fitted before any frame was known (the first one the window manager maps) is fitted
// again at its first expose with a frame, which comes late under a window manager started after
// the program. Called by the window rules.
void keepInsideOnceFramed(QWindow* handle);

}
