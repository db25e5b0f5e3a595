#pragma once
// Draws the images of the skeletal figures in the house style: every image is
// a body part, a piece of gear or a craft that the player should recognise,
// chosen from the image's name (skin parts in a skin tone, an outfit's parts
// in that outfit's colour, weapons in dark metal, creature parts in a hue of
// their kind). Images of no known part get the plain house-style panel.

#include <string_view>
#include <vector>

#include "SGToolImage.h"
#include "sheetgen/SheetGenerator.h"

namespace sgtool {

enum class FigurePart { Head, Hand, Torso, Arm, Legs, Weapon, Hat, Eyewear, Band, CreatureHead, CreatureBody, Craft, Marker, Dial, Other };

// The part an image shows, read from its name. A dial ("..._dial") is a gauge
// of the five combat ranges: its pivot stands at its bottom middle, a tenth
// of its height above the edge, and the digits 1 to 5 stand around it at 30,
// 60, 90, 120 and 150 degrees (counter-clockwise from the right), eight
// tenths of the way to the top edge; 1, the boarding range, in red.
FigurePart figurePartOf(std::string_view name);

// The page of a figure atlas: each frame drawn as its part, clear frames left
// transparent. The same list always makes the same page. With the ship
// types' rows, a ship's hull is drawn from its row: "carrier_<skin>" images
// by their skin, and "ship_hull" as the hull of atlasHull (the ship type
// whose combat atlas this is) when one is given. With the small craft's
// rows, a craft's "<image>_spine" is drawn from its row.
RgbaImage drawFigureSheet(const std::vector<FrameSpec>& frames, const SheetLayout& layout,
                          const std::vector<HullRow>* hulls = nullptr, const HullRow* atlasHull = nullptr,
                          const std::vector<CraftRow>* crafts = nullptr);

}  // namespace sgtool
