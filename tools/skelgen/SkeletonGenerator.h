#pragma once
// Makes the skeletal figures' files from committed descriptions:
//  - an image list (".atlas") becomes a text atlas and its placeholder page;
//  - a skeleton description (".skel") becomes a JSON skeleton.
//
// Both are line lists; words may be written in double quotes to hold
// spaces, and a word may carry a range "{a..b}": the line is then repeated
// for every number of the range (all ranges of a line step together).
//
// Image list lines: <image name> <width>x<height> [clear]   (clear: fully transparent)
//
// Skeleton description lines (key=value options may come in any order):
//   include <file>                         lines of another file, relative to this one
//   bone <name> [parent=] [x=] [y=] [rotation=] [scaleX=] [scaleY=] [length=]
//   slot <name> bone=<bone> [attachment=<setup attachment>]
//   skin <name>                            the attachments below go into this skin
//   region <slot> <name> [image=] [x=] [y=] [rotation=] [width=] [height=] [scaleX=] [scaleY=]
//                                          (a negative scale mirrors the picture)
//   mesh <slot> <name> [image=] bones=<bone>[,<bone>] [width=] [height=]
//   linkedmesh <slot> <name> parent=<mesh> [parentSkin=] [image=]
//   event <name> [int=] [float=] [string=]
//   animation <name> [duration=]           the keys below belong to it
//   rotate <bone> <time>:<degrees> ...
//   translate <bone> <time>:<x>,<y> ...
//   scale <bone> <time>:<x>,<y> ...
//   attach <slot> <time>:<attachment or -> ...
//   fire <time> <event>

#include <string>
#include <string_view>
#include <vector>

#include "sheetgen/ArtPainter.h"

namespace sgtool {

// Splits a line into words: quotes group spaces and are dropped. False on
// an unterminated quote.
bool splitSkeletonWords(std::string_view line, std::vector<std::string>& words);

// The lines of the text with every range expanded. False with a message on
// a malformed range.
bool expandRanges(std::string_view text, std::vector<std::pair<int, std::string>>& lines, std::string& error);

// The JSON skeleton of a description. includeFolder resolves "include".
bool skeletonJsonFromDescription(std::string_view text, const std::string& includeFolder, std::string& json,
                                 std::string& error);

// Writes <outBase>.json from the description file.
bool generateSkeleton(const std::string& descriptionPath, const std::string& outBase, std::string& error);
// Writes <outBase>.txt and <outBase>.png from the image list file. With the
// ship types' rows, the hulls are drawn from them; the combat atlas of a ship
// type ("ship_<type id>.atlas") draws its "ship_hull" from that type's row.
// With the small craft's rows, each craft's "<image>_spine" is drawn from
// its own row.
bool generateAtlas(const std::string& listPath, const std::string& outBase, std::string& error,
                   const std::vector<HullRow>* hulls = nullptr, const std::vector<CraftRow>* crafts = nullptr);

}  // namespace sgtool
