#pragma once

class QMdiArea;

namespace vm {

// An MDI area watches the keys of the whole program for Ctrl+Tab and finds itself through a
// window's owners, so that a key pressed in a dialog or tool window owned by one of its
// documents switched the document behind it. From now on the area hears only the keys of its
// own window; everything else it heard, it still hears.
void keepAreaKeysInItsWindow(QMdiArea* area);

}
