#pragma once

namespace sg {

// Facts about the screen the game runs on.
class SGDevice {
public:
    // Dots per inch of the primary screen, read once and cached; 96 when the
    // display reports none (as virtual displays do).
    static int getDPI();

    // The DPI for a horizontal density reported by the display (`reported`
    // false or a density of 0 or less: none).
    static int dpiFromReport(bool reported, float horizontalDpi);
};

}  // namespace sg
