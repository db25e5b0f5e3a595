#pragma once
// The art table: what every generated frame shows. Each line names a frame
// (or a family of frames through '*') and says how to draw it in the house
// style: its kind, its colour and its caption or icon. A frame the table does
// not cover stops the build, so no frame ever ships as a bare box.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sgtool {

struct ArtColour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool fromName = false;     // "auto": a hue chosen from the frame's name
    bool fromFaction = false;  // "faction": the colour of the faction the name carries
};

enum class ArtKind {
    Panel,       // dark translucent panel with a thin light border
    Highlight,   // a panel lit in its colour (selected rows, hover frames)
    Outline,     // only the thin border, clear inside (frames around bars)
    Button,      // caption on a button face, in its state
    IconButton,  // icon glyph on a small button face, in its state
    Field,       // a see-through entry field that a name stands on, its icon at the right end
    Tray,        // icon glyph low on a button face, its upper half left for a count written on it
    Icon,        // icon glyph on a clear ground
    Icons,       // a row of icon glyphs on a clear ground, to its right edge
    Badge,       // icon glyph on a round badge
    Card,        // icon glyph and caption on a panel
    Label,       // caption on a clear ground
    Bar,         // a filled bar (progress, health, heat)
    Stars,       // a starfield
    Nebula,      // a nebula over a starfield
    Planet,      // a shaded sphere
    Ship,        // a ship's silhouette, its length set by its class
    Portrait,    // layered head-and-shoulders shapes
    Figure,      // a captain standing, head to boots, on a clear ground
    Bust,        // a crew portrait's base: shoulders and collar on a framed panel
    Face,        // a crew portrait's head layer: neck, face, hair and eyes on clear
    Hat,         // a crew portrait's hat layer ("_under": the part behind the head)
    Eyewear,     // a crew portrait's glasses layer
    Strap,       // a crew portrait's strap across the chest
    Vignette,    // a cover dark at its edges and clear in its middle
    Banner,      // a pennant with an icon glyph
    Grid,        // a seamless tile of faint grid lines
    Hex,         // a seamless tile of faint hexagons
    Glow,        // a soft round glow (animation frames, blips)
    Title,       // the game's title lettering
};

struct ArtEntry {
    std::string pattern;  // frame name, button base name, or a pattern with '*'
    ArtKind kind = ArtKind::Panel;
    ArtColour colour;
    std::string text;     // caption, icon name, planet type or ship class
    std::string icon;     // Card and Banner: the icon beside the caption
    int line = 0;
};

// A list of things told apart by their icons (component kinds, talent
// families, card kinds...): the frames of the lines its patterns match each
// draw a glyph of their own.
struct ArtKindList {
    std::string name;
    std::vector<std::string> patterns;
    int line = 0;
};

class ArtBook {
public:
    // Lines "<frame> <kind> <colour> [text...]"; for card and banner the
    // first word of the text is the icon. Two directives: "kinds <list>
    // <pattern>..." names a list whose frames must not share a glyph, and
    // "generic <glyph>..." names stand-in glyphs that a frame may show only
    // through a line of its own, never through a '*' pattern. False with a
    // message naming the line on a malformed one or a frame named twice.
    bool parse(std::string_view text, std::string& error);
    bool load(const std::string& path, std::string& error);

    // The entry that draws the frame: its own line first, then the line of
    // its button base name (without _normal, _pressed, _selected, _disabled),
    // then the most specific pattern. Null when none covers it.
    const ArtEntry* find(std::string_view frameName) const;

    const std::vector<ArtEntry>& entries() const { return m_entries; }
    const std::vector<ArtKindList>& kindLists() const { return m_kindLists; }
    bool isGenericGlyph(std::string_view glyph) const;

    // The glyph an entry draws (icons, badges, icon buttons, cards and
    // banners); empty for the other kinds.
    static std::string_view glyphOf(const ArtEntry& entry);

private:
    std::vector<ArtEntry> m_entries;
    std::vector<ArtKindList> m_kindLists;
    std::vector<std::string> m_generic;
};

// A button frame's state, read from its name's suffix.
enum class ArtState { Normal, Pressed, Disabled };
ArtState buttonStateOf(std::string_view frameName);

// Whether text matches pattern, '*' standing for any run of characters.
bool artGlobMatch(std::string_view pattern, std::string_view text);

bool parseArtColour(std::string_view text, ArtColour& colour);
bool parseArtKind(std::string_view text, ArtKind& kind);

// The colour a frame gets from an "auto" entry: a hue hashed from its name.
ArtColour colourFromName(std::string_view name);

// The colour a frame gets from a "faction" entry: the colour of the faction
// whose number follows "banner_" in its name ("banner_3.png",
// "small_banner_3.png", "planets/banner_3_intro.png"), the same at every
// size and apart from every other faction's; a name that carries no known
// faction gets its "auto" hue.
ArtColour factionColour(std::string_view name);

}  // namespace sgtool
