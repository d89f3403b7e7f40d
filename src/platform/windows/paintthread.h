#pragma once

namespace vm {

// Qt's raster painting splits every fill taller than about a hundred lines over the global
// thread pool and waits for the parts. An editor's paints are small, so the pool gets one
// thread, and no other work may go to that pool (a paint would wait behind it). The thread is
// started here and kept for the program's life: a pool thread that cannot be created later
// (the address space at its limit, `ulimit -v`) loses its part, and the paint waits for it for
// ever. Call once, early, after the application object.
void startPaintThread();

}
