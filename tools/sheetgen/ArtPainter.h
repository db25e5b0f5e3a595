#pragma once
// Draws frames in the house style (see Resources/ART.md): captions in the
// game's text face and icons as glyphs of the icon font, both through
// FreeType, on dark translucent panels; starfields, nebulae, planets, ships
// and portraits as generated shapes.

#include <map>
#include <memory>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ArtBook.h"
#include "SGToolImage.h"

namespace sgtool {

// The faces the art is drawn with: the text face of the captions, the icon
// font and its stylesheet, which names every glyph (".fa-name:before {
// content: "\f000"; }").
class ArtFonts {
public:
    ArtFonts();
    ~ArtFonts();
    ArtFonts(const ArtFonts&) = delete;
    ArtFonts& operator=(const ArtFonts&) = delete;

    bool open(const std::string& textFace, const std::string& iconFace, const std::string& iconNames,
              std::string& error);

    // The icon font's code point of a glyph name; false when it has none.
    bool iconCode(std::string_view name, char32_t& code) const;

    struct Faces;
    Faces* faces() const { return m_faces.get(); }

private:
    std::unique_ptr<Faces> m_faces;
    std::map<std::string, char32_t, std::less<>> m_icons;
};

// Reads the glyph names of an icon stylesheet. Exposed for the tests.
std::map<std::string, char32_t, std::less<>> parseIconNames(std::string_view css);

// A ship type's row as its hull's look reads it (static table ShipType):
// the bigger the hull, the longer the ship; its slots set its breadth, its
// wings and turrets, its large slots the engines at its stern.
struct HullRow {
    int id = 0;
    std::string skin;
    int hullPoints = 0;
    int mass = 0;
    int smallSlots = 0;
    int mediumSlots = 0;
    int largeSlots = 0;
};

// Reads the ship types' rows from the table's tab-separated text (a header
// line naming the columns). False with a message when a column is missing.
bool readHullRows(std::string_view tsv, std::vector<HullRow>& rows, std::string& error);

// The row whose skin a frame names: "ships/<skin>.png", "ships/<skin>_top.png"
// or "carrier_<skin>"; null when none does.
const HullRow* hullRowForFrame(const std::vector<HullRow>& rows, std::string_view frameName);

// The engines a hull's row gives it at its stern (drawn, never fewer than
// the two the combat figure has bones for).
int hullEngineCount(const HullRow& row);

// Draws the hull's silhouette from its row, nose to the right, lit from
// above, with its engines glowing at the stern and its guns and torpedo
// tubes where the combat figure's bones are (scaled to the image); the same
// row always draws the same ship.
void drawHull(RgbaImage& image, const HullRow& row, float r, float g, float b);

// A small craft's row as its picture reads it (static table SmallCraft):
// its hull sets its length, its role (craftTypeId: 1 interceptor, 2 heavy
// attack craft, 3 boarding shuttle) its outline, its agility how far its
// wings sweep back; its image path names its pictures.
struct CraftRow {
    int id = 0;
    std::string name;
    std::string image;  // pngPath, e.g. "craft/wasp.png"
    int hull = 0;
    int role = 0;
    int agile = 0;
};

// Reads the small craft's rows from the table's tab-separated text. False
// with a message when a column is missing.
bool readCraftRows(std::string_view tsv, std::vector<CraftRow>& rows, std::string& error);

// The row whose image a frame names: "<image>" itself, its wide picture
// "ships/<image>.png", its top view "<image>_top.png" or its figure's image
// "<image>_spine"; null when none does.
const CraftRow* craftRowForFrame(const std::vector<CraftRow>& rows, std::string_view frameName);

// Draws the craft's silhouette from its row, nose to the right, lit from
// above, with its engine glowing at the stern; the same row always draws
// the same craft.
void drawCraft(RgbaImage& image, const CraftRow& row, float r, float g, float b);

// Where the ship combat's figure carries its parts: the bones of its
// skeleton, in its units from the middle of its 180 x 64 hull image (x
// towards the nose, y up). Two engines, two guns, two torpedo tubes.
struct HullMounts {
    std::array<float, 2> engines[2];
    std::array<float, 2> guns[2];
    std::array<float, 2> tubes[2];
};
const HullMounts& combatHullMounts();

struct ArtOptions {
    const ArtBook* book = nullptr;   // null: plain panels (skeleton atlases, tests)
    const ArtFonts* fonts = nullptr;
    bool debugNames = false;         // print each frame's name small in its corner
    const std::vector<HullRow>* hulls = nullptr;  // the ship types, for "ship ... hull" lines
    const std::vector<CraftRow>* crafts = nullptr;  // the small craft, for "ship ... craft" lines
};

// Draws one frame of the given name and size. False with a message when the
// table does not cover the frame or names an icon the font lacks.
bool paintFrame(std::string_view name, int width, int height, const ArtOptions& options, RgbaImage& out,
                std::string& error);

// Checks the whole table against the fonts: every icon it names exists.
bool checkArtBook(const ArtBook& book, const ArtFonts& fonts, std::string& error);

}  // namespace sgtool
