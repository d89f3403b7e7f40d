#pragma once

class frmMain;

namespace vm::app {

// Offers the image map window as the form target "frmPicHotspot" and lets it refuse the
// shut-down while it holds generated tags.
bool installImageMap(frmMain& frame);

}
