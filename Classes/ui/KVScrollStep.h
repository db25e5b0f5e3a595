#pragma once

namespace sg::extension {
class SGScrollView;
}

// Moves a vertical page by one step of the wheel or a page key, within the
// page's limits: its top (the view's lowest offset) and its foot (offset 0).
// A negative step shows more of the top. A page that fits its view is held
// at its top, so that no step moves it into the empty space under it; a page
// standing past a limit comes back to it. Nothing happens when the offset
// would stay as it is.
void scrollWithinLimits(sg::extension::SGScrollView* view, float step);
