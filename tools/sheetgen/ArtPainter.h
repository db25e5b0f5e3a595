#pragma once
// Draws frames in the house style (see Resources/ART.md): captions in the
// game's text face and icons as glyphs of the icon font, both through
// FreeType, on dark translucent panels; starfields, nebulae, planets, ships
// and portraits as generated shapes.

#include <map>
#include <memory>
#include <string>
#include <string_view>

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

struct ArtOptions {
    const ArtBook* book = nullptr;   // null: plain panels (skeleton atlases, tests)
    const ArtFonts* fonts = nullptr;
    bool debugNames = false;         // print each frame's name small in its corner
};

// Draws one frame of the given name and size. False with a message when the
// table does not cover the frame or names an icon the font lacks.
bool paintFrame(std::string_view name, int width, int height, const ArtOptions& options, RgbaImage& out,
                std::string& error);

// Checks the whole table against the fonts: every icon it names exists.
bool checkArtBook(const ArtBook& book, const ArtFonts& fonts, std::string& error);

}  // namespace sgtool
