#pragma once

class QWidget;

namespace vm {

// While work runs under a progress window, letting events through between its pieces, what the
// user sends the program's windows (keys and shortcuts, an input method's text, clicks, the
// wheel, a window's close box) waits, and reaches them in the order sent once the work has
// ended and control is back in the event loop, as if the work had run without letting anything
// through. A key a screen reader's bridge hands on late, typed before the work or during it,
// waits the same and keeps its place among the others. A drag is refused meanwhile. A progress
// window's own input acts at once (its Cancel, and Esc where it can cancel); so does a window
// that opened after the work began (a question the work asks).
class HeldInput {
public:
    HeldInput();
    ~HeldInput();
    HeldInput(const HeldInput&) = delete;
    HeldInput& operator=(const HeldInput&) = delete;

    // `window` shows the work's progress while it lives: its input is its own (keys only Esc,
    // when `escCancels`).
    static void progressWindow(QWidget* window, bool escCancels);

    // Whether input waits now (work runs, or what it held is still to be handed on).
    static bool holding();
};

}
