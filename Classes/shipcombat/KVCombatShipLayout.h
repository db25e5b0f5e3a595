#pragma once

#include <cmath>

// The layout numbers of the ship-combat screen, from its size in points:
// the ship areas' scale, the scale of figures, buttons and grids, and the
// size of one ship's area.
struct KVCombatShipLayout {
    float layoutScaleWide = 1.0f;
    float layoutScale = 1.0f;
    int battleAreaWidth = 0;
    int battleAreaHeight = 0;
};

inline KVCombatShipLayout computeCombatShipLayout(int width, int height, int rowHeight)
{
    KVCombatShipLayout layout;
    // Truncated before the division, as the screen has always been laid out.
    layout.layoutScaleWide = static_cast<float>(static_cast<int>(width / 2.5)) / 950.0f;
    const float byHeight =
        static_cast<float>(static_cast<int>((height - (4 * rowHeight + 360)) * 0.5)) / 400.0f;
    if (layout.layoutScaleWide > 1.25f * byHeight && static_cast<double>(width) / height > 3.0) {
        layout.layoutScaleWide = byHeight;
    }
    layout.layoutScale = static_cast<float>(static_cast<int>(width / 2.25)) / 720.0f;
    layout.battleAreaWidth = static_cast<int>(950.0f * layout.layoutScaleWide);
    layout.battleAreaHeight = static_cast<int>(400.0f * layout.layoutScaleWide);
    return layout;
}
