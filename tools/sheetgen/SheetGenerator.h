#pragma once
// Makes the sprite sheets: every frame the game names by sprite-frame name is
// drawn in the house style at its size, packed into one page image with the
// property list the sprite-frame cache reads (format 2).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ArtPainter.h"
#include "SGToolImage.h"

namespace sgtool {

// One line of a sheet list: "<frame name> <width>x<height> [clear | white |
// black | veil | soft]". A clear frame is fully transparent (spacers and hit
// areas); a white one is plain opaque white (blocks that the game tints with a
// colour); a veil is a faint black, under a fifth opaque, that tints what it
// lies over (the boxes' catchers draw it over the box and its buttons, which
// must read through it, and screens spread it as a light dimmer); a soft one
// is a round white dot that fades to clear at its rim (particle textures,
// tinted by their emitters).
// How opaque a veil frame is.
inline constexpr int kVeilAlpha = 48;

struct FrameSpec {
    enum class Fill { Placeholder, Clear, White, Black, Veil, Soft };
    std::string name;
    int width = 0;
    int height = 0;
    Fill fill = Fill::Placeholder;
    int line = 0;
};

struct PlacedFrame {
    int x = 0;  // top-left corner in the page, pixels
    int y = 0;
};

struct SheetLayout {
    int width = 0;
    int height = 0;
    std::vector<PlacedFrame> places;  // one per frame, in the list's order
};

// Blank lines and lines starting with '#' are skipped. False with a message
// naming the line on a malformed entry, a side above maxSide or a frame named
// twice. A frame of a sheet is at most 2048 on a side; a picture of its own
// (generatePictures) at most 4096, the largest texture every display takes.
constexpr int kMaxSheetFrameSide = 2048;
constexpr int kMaxPictureSide = 4096;
bool parseFrameList(std::string_view text, std::vector<FrameSpec>& frames, std::string& error,
                    int maxSide = kMaxSheetFrameSide);

// Shelf-packs the frames into the smallest square-ish power-of-two page;
// frames keep two empty pixels between them. Deterministic for a given list
// whatever its order.
bool packFrames(const std::vector<FrameSpec>& frames, SheetLayout& layout, std::string& error);

// The page of the sheet, every frame drawn as the art table says (false with
// a message when the table misses a frame); without a table every frame is a
// plain house-style panel.
bool drawArtSheet(const std::vector<FrameSpec>& frames, const SheetLayout& layout, const ArtOptions& options,
                  RgbaImage& page, std::string& error);
RgbaImage drawSheet(const std::vector<FrameSpec>& frames, const SheetLayout& layout);

// How a sheet's page image is stored. A PNG is small and is decoded when it
// loads; a plain texture (PVR version 3, RGBA 8888, one level, its colours
// premultiplied by alpha and so flagged, rows top to bottom) is the pixels as
// the GL takes them, read without decoding: the sheets the start shows before
// its first frame are kept so.
enum class PageContainer { Png, PlainTexture };

// The bytes of the page as a plain texture: the pixels the engine's PNG
// reader gives for the same page (each colour c of alpha a becomes
// c * (a + 1) >> 8), behind a 52-byte header without metadata.
std::string plainTexturePage(const RgbaImage& page);

// The property list (format 2) of the sheet, frames in name order.
std::string sheetPropertyList(const std::vector<FrameSpec>& frames, const SheetLayout& layout,
                              const std::string& textureFileName);

// What a sheet's part list is called beside its own: <sheet>_first.plist.
inline constexpr const char* kPartSuffix = "_first.plist";

// Reads listPath and writes <outDir>/<sheet>.plist and its page,
// <outDir>/<sheet>.png or, as a plain texture, <outDir>/<sheet>.pvr, the
// sheet named after the list file without its extension. A page of the other
// container left by an earlier run is removed, so that nothing can still find
// the page under its former name. With a part (a file of frame names, one a
// line; blank lines and lines starting with '#' skipped), a second property
// list, <outDir>/<sheet>_first.plist, holds those frames alone, each where it
// lies on the same page: a reader can take them before the rest of the
// sheet. A name the sheet lacks or picked twice fails before anything is
// written.
bool generateSheet(const std::string& listPath, const std::string& outDir, std::string& error,
                   const ArtOptions& options = {}, PageContainer container = PageContainer::Png,
                   const std::string& partPath = {});

// Reads listPath and writes every frame as a picture of its own,
// <outDir>/<frame name>, for images the game loads by file rather than from
// a sheet. Frame names must be relative .png paths.
bool generatePictures(const std::string& listPath, const std::string& outDir, std::string& error,
                      const ArtOptions& options = {});

}  // namespace sgtool
