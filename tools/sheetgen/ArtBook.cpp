/*
 * Reads the art table into entries, kind lists and generic glyphs, and picks the entry that draws
 * a given frame. load hands the file's text to parse, which turns each line's words into a kind
 * and a colour and stops at the first line it cannot accept. find then looks for an exact name
 * before it tries the '*' patterns. The words "auto" and "faction" leave only a flag in the entry,
 * since their colour depends on the frame's name and comes from colourFromName or factionColour.
 * Pointers from find and views from glyphOf refer to stored entries, so they must not be kept
 * across another parse.
 */
#include "ArtBook.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include "SGToolOutfit.h"
#include "SGToolText.h"

namespace sgtool {

namespace {

// Matched by exact spelling, case included.
struct NamedColour {
    const char* name;
    std::uint8_t r, g, b;
};

// The house palette: accents on dark panels.
constexpr NamedColour kPalette[] = {
    {"blue", 0x5f, 0xa8, 0xff},  {"gold", 0xe8, 0xc2, 0x5a},   {"red", 0xff, 0x6a, 0x5a},
    {"green", 0x6a, 0xdc, 0x8c}, {"grey", 0xa0, 0xa4, 0xaa},   {"white", 0xf0, 0xf2, 0xf6},
    {"cyan", 0x5a, 0xe0, 0xe8},  {"violet", 0xb0, 0x8c, 0xff}, {"amber", 0xff, 0xa8, 0x40},
    {"teal", 0x40, 0xc0, 0xa8},  {"pink", 0xff, 0x8c, 0xc8},   {"brown", 0xb8, 0x84, 0x5a},
};

// Ties a word of the table to its kind. A kind without a row here cannot be used, because parse
// rejects its word as unknown.
struct NamedKind {
    const char* name;
    ArtKind kind;
};

constexpr NamedKind kKinds[] = {
    {"panel", ArtKind::Panel},   {"highlight", ArtKind::Highlight}, {"outline", ArtKind::Outline}, {"button", ArtKind::Button},
    {"iconbutton", ArtKind::IconButton}, {"icon", ArtKind::Icon},   {"icons", ArtKind::Icons}, {"badge", ArtKind::Badge},
    {"card", ArtKind::Card},     {"label", ArtKind::Label},         {"bar", ArtKind::Bar},
    {"stars", ArtKind::Stars},   {"nebula", ArtKind::Nebula},       {"planet", ArtKind::Planet},
    {"ship", ArtKind::Ship},     {"portrait", ArtKind::Portrait},   {"banner", ArtKind::Banner},
    {"grid", ArtKind::Grid},     {"hex", ArtKind::Hex},             {"glow", ArtKind::Glow},
    {"title", ArtKind::Title},   {"bust", ArtKind::Bust},           {"face", ArtKind::Face},
    {"hat", ArtKind::Hat},       {"eyewear", ArtKind::Eyewear},     {"strap", ArtKind::Strap},
    {"vignette", ArtKind::Vignette}, {"figure", ArtKind::Figure},
    {"field", ArtKind::Field},   {"tray", ArtKind::Tray},
};

}  // namespace

// The whole text must match, not a part of it. For "a*c" on "abcc", the star first takes nothing,
// then "b"; the first 'c' matches but text is left over, so the star grows to "bc" and the last
// 'c' completes the match.
bool artGlobMatch(std::string_view pattern, std::string_view text)
{
    // '*' matches any run of characters; iterative with one backtrack point.
    size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
    while (t < text.size()) {
        // Tested before plain equality, so that a '*' in the pattern stays a wildcard even where
        // the text holds a '*' as well.
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            // Lets the latest star take one more character and retries the pattern just after it.
            // Earlier stars never need another try, as the latest one can absorb whatever they
            // would have.
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    // Stars left at the end match the empty run, so "ab*" accepts "ab".
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

namespace {

// The base name of a button frame: "btn_yes_normal.png" -> "btn_yes".
std::string_view buttonBase(std::string_view name)
{
    // The extension has to go first, or the state suffix would not be at the end of the name.
    if (name.ends_with(".png")) {
        name.remove_suffix(4);
    }
    for (std::string_view suffix : {"_normal", "_pressed", "_selected", "_disabled"}) {
        if (name.ends_with(suffix)) {
            name.remove_suffix(suffix.size());
            return name;
        }
    }
    // Empty tells find that the name carries no state suffix, and find skips that key.
    return {};
}

}  // namespace

ArtState buttonStateOf(std::string_view frameName)
{
    if (frameName.ends_with(".png")) {
        frameName.remove_suffix(4);
    }
    // "_highlight" counts as pressed here, but buttonBase does not strip it, so such a frame is
    // not found through its button's base name.
    if (frameName.ends_with("_pressed") || frameName.ends_with("_selected") || frameName.ends_with("_highlight")) {
        return ArtState::Pressed;
    }
    if (frameName.ends_with("_disabled")) {
        return ArtState::Disabled;
    }
    return ArtState::Normal;
}

// On failure the caller's colour is left as it was. For "auto" and "faction" the channels stay
// zero and only the flag carries meaning.
bool parseArtColour(std::string_view text, ArtColour& colour)
{
    if (text == "auto") {
        colour = ArtColour{};
        colour.fromName = true;
        return true;
    }
    if (text == "faction") {
        colour = ArtColour{};
        colour.fromFaction = true;
        return true;
    }
    for (const NamedColour& named : kPalette) {
        if (text == named.name) {
            colour = ArtColour{named.r, named.g, named.b, false};
            return true;
        }
    }
    if (text.size() == 7 && text[0] == '#') {
        unsigned value = 0;
        // from_chars stops at the first character that is no hex digit, so the end pointer is
        // checked too: "#12345g" parses five digits and is refused. For "#ff8040" the shifts and
        // narrowing casts give 0xff, 0x80 and 0x40.
        auto [ptr, ec] = std::from_chars(text.data() + 1, text.data() + 7, value, 16);
        if (ec == std::errc() && ptr == text.data() + 7) {
            colour = ArtColour{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                               static_cast<std::uint8_t>(value), false};
            return true;
        }
    }
    return false;
}

bool parseArtKind(std::string_view text, ArtKind& kind)
{
    for (const NamedKind& named : kKinds) {
        if (text == named.name) {
            kind = named.kind;
            return true;
        }
    }
    return false;
}

// Converts hue, saturation and value to red, green and blue, with only the hue taken from the
// name. The fixed saturation and value keep the strongest channel near 230 and the weakest at 103.
// A remainder of 90 gives hue 1.5, in sector 1, and so a green with red 166 and blue 103.
ArtColour colourFromName(std::string_view name)
{
    const double hue = static_cast<double>(colourHash(name) % 360) / 60.0;
    const double s = 0.55;
    const double v = 0.9;
    const double c = v * s;
    // The middle channel climbs through even sectors and falls through odd ones, which keeps the
    // colour continuous where sectors meet.
    const double x = c * (1.0 - std::abs(std::fmod(hue, 2.0) - 1.0));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    // Sector 5, hues from 300 to 359 degrees.
    default: r = c; b = x; break;
    }
    const double m = v - c;
    // The cast cuts off fractions, so adding 0.5 rounds to the nearest value.
    return ArtColour{static_cast<std::uint8_t>((r + m) * 255.0 + 0.5), static_cast<std::uint8_t>((g + m) * 255.0 + 0.5),
                     static_cast<std::uint8_t>((b + m) * 255.0 + 0.5), false};
}

namespace {

// Each faction's banner colour, chosen apart from the others' (no two within
// a colour difference of about 29 in CIE Lab), so that a banner tells its
// faction at a glance beside any other.
struct FactionColour {
    int faction;
    std::uint8_t r, g, b;
};
// Looked up by number rather than by position, because the numbers jump from 12 to 50.
constexpr FactionColour kFactionColours[] = {
    {0, 0xa0, 0xa4, 0xaa},  {1, 0xe8, 0xc2, 0x5a},  {2, 0xe0, 0x48, 0x3c},  {3, 0x4a, 0x8c, 0xff},
    {4, 0x4c, 0xc4, 0x6a},  {5, 0xff, 0x8c, 0x2a},  {6, 0x9a, 0x6c, 0xff},  {7, 0x2a, 0xb8, 0xa0},
    {8, 0x7a, 0xe8, 0xf8},  {9, 0xe8, 0x60, 0xc8},  {10, 0xf4, 0xee, 0xd8}, {11, 0xa0, 0x5a, 0x3c},
    {12, 0xb8, 0xd8, 0x3c}, {50, 0x70, 0x30, 0xa0}, {51, 0x5a, 0x6a, 0x2a},
};

}  // namespace

// Reads the digits after the first "banner_" and stops at the first other character, so
// "planets/banner_3_intro.png" gives faction 3.
ArtColour factionColour(std::string_view name)
{
    constexpr std::string_view kMark = "banner_";
    const size_t at = name.find(kMark);
    // No row of the table has -1, so a name without a readable number falls through to the hashed
    // hue, as does a number the table lacks.
    int faction = -1;
    if (at != std::string_view::npos) {
        const char* first = name.data() + at + kMark.size();
        const char* last = name.data() + name.size();
        int value = 0;
        auto [ptr, ec] = std::from_chars(first, last, value);
        if (ec == std::errc() && ptr != first) {
            faction = value;
        }
    }
    for (const FactionColour& known : kFactionColours) {
        if (known.faction == faction) {
            return ArtColour{known.r, known.g, known.b, false};
        }
    }
    return colourFromName(name);
}

// Replaces whatever the book held. It stops at the first bad line, so after a failure the book
// keeps the lines accepted before it.
bool ArtBook::parse(std::string_view text, std::string& error)
{
    m_entries.clear();
    m_kindLists.clear();
    m_generic.clear();
    // Frame names and list names are checked for repeats separately, so a list may share its name
    // with a frame.
    std::set<std::string, std::less<>> names;
    std::set<std::string, std::less<>> listNames;
    ListLines lines(text);
    std::vector<std::string_view> words;
    while (lines.next(words)) {
        const int lineNumber = lines.lineNumber();
        // Returns false so that a caller can set the message and leave parse in one statement.
        auto fail = [&](const std::string& why) {
            error = "art table line " + std::to_string(lineNumber) + ": " + why;
            return false;
        };
        // The directives are recognised before frame lines, so "kinds" and "generic" cannot be
        // used as frame names. The first word is read without a check, so each call to next must
        // deliver at least one.
        if (words[0] == "kinds") {
            if (words.size() < 3) {
                return fail("expected kinds <list> <pattern>...");
            }
            ArtKindList list;
            list.name = std::string(words[1]);
            list.line = lineNumber;
            for (size_t i = 2; i < words.size(); ++i) {
                list.patterns.emplace_back(words[i]);
            }
            if (!listNames.insert(list.name).second) {
                return fail("the kinds \"" + list.name + "\" are listed twice");
            }
            m_kindLists.push_back(std::move(list));
            continue;
        }
        if (words[0] == "generic") {
            if (words.size() < 2) {
                return fail("expected generic <glyph>...");
            }
            // Several generic lines add up, and repeating a glyph is accepted.
            for (size_t i = 1; i < words.size(); ++i) {
                m_generic.emplace_back(words[i]);
            }
            continue;
        }
        if (words.size() < 3) {
            return fail("expected <frame> <kind> <colour> [caption or icon]");
        }
        ArtEntry entry;
        entry.line = lineNumber;
        entry.pattern = std::string(words[0]);
        if (!parseArtKind(words[1], entry.kind)) {
            return fail("unknown kind \"" + std::string(words[1]) + "\"");
        }
        if (!parseArtColour(words[2], entry.colour)) {
            return fail("unknown colour \"" + std::string(words[2]) + "\" (a palette name, auto, faction or #rrggbb)");
        }
        size_t first = 3;
        // Here the fourth word is the icon and the caption starts at the fifth: "star Home Fleet"
        // gives icon "star" and text "Home Fleet". For other kinds all the words after the colour
        // form the text.
        if ((entry.kind == ArtKind::Card || entry.kind == ArtKind::Banner) && words.size() > 3) {
            entry.icon = std::string(words[3]);
            first = 4;
        }
        for (size_t i = first; i < words.size(); ++i) {
            if (!entry.text.empty()) {
                entry.text += ' ';
            }
            entry.text += words[i];
        }
        // Card and banner are not in this list, so they may come without an icon, in which case
        // glyphOf returns an empty view for them.
        const bool needsText = entry.kind == ArtKind::Button || entry.kind == ArtKind::IconButton ||
                               entry.kind == ArtKind::Field || entry.kind == ArtKind::Tray ||
                               entry.kind == ArtKind::Icon || entry.kind == ArtKind::Icons ||
                               entry.kind == ArtKind::Badge ||
                               entry.kind == ArtKind::Label || entry.kind == ArtKind::Title;
        if (needsText && entry.text.empty()) {
            return fail("a " + std::string(words[1]) + " needs its caption or icon");
        }
        // Compares patterns as spelled. Different patterns that cover the same frame are both
        // accepted, and find chooses between them.
        if (!names.insert(entry.pattern).second) {
            return fail("\"" + entry.pattern + "\" is listed twice");
        }
        m_entries.push_back(std::move(entry));
    }
    return true;
}

bool ArtBook::load(const std::string& path, std::string& error)
{
    std::string text;
    if (!readTextFile(path, text, error)) {
        return false;
    }
    if (!parse(text, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool ArtBook::isGenericGlyph(std::string_view glyph) const
{
    return std::find(m_generic.begin(), m_generic.end(), glyph) != m_generic.end();
}

std::string_view ArtBook::glyphOf(const ArtEntry& entry)
{
    switch (entry.kind) {
    case ArtKind::IconButton: {
        // The glyph, before the face's placing ("aside").
        const std::string_view text = entry.text;
        // Without a space, find gives npos and substr returns the whole text, so a glyph with no
        // placing word works as well.
        return text.substr(0, text.find(' '));
    }
    case ArtKind::Badge: {
        // The glyph, before the badge's placing ("left").
        const std::string_view text = entry.text;
        return text.substr(0, text.find(' '));
    }
    case ArtKind::Field: {
        // The glyph, before the pencil's placing ("low").
        const std::string_view text = entry.text;
        return text.substr(0, text.find(' '));
    }
    case ArtKind::Icon: {
        // The glyph, before a gauge's level ("gauge 4").
        const std::string_view text = entry.text;
        return text.substr(0, text.find(' '));
    }
    case ArtKind::Tray:
        // A tray's text is taken whole, with no placing word split off.
        return entry.text;
    case ArtKind::Card:
    case ArtKind::Banner:
        return entry.icon;
    default:
        return {};
    }
}

// For "btn_yes_normal.png" the exact keys are that name, then "btn_yes_normal", then "btn_yes".
// Each key is tried against all entries before the next, so the fuller name wins wherever its line
// stands in the table.
const ArtEntry* ArtBook::find(std::string_view frameName) const
{
    std::string_view bare = frameName;
    if (bare.ends_with(".png")) {
        bare.remove_suffix(4);
    }
    const std::string_view base = buttonBase(frameName);
    for (std::string_view key : {frameName, bare, base}) {
        if (key.empty()) {
            continue;
        }
        for (const ArtEntry& entry : m_entries) {
            if (entry.pattern == key) {
                return &entry;
            }
        }
    }
    // The pattern with the most fixed characters is the most specific.
    const ArtEntry* best = nullptr;
    size_t bestFixed = 0;
    for (const ArtEntry& entry : m_entries) {
        // Patterns are matched against the full frame name, extension included: "btn_*_normal"
        // does not cover "btn_yes_normal.png", but "btn_*_normal.png" does.
        if (entry.pattern.find('*') == std::string::npos || !artGlobMatch(entry.pattern, frameName)) {
            continue;
        }
        const size_t fixed = entry.pattern.size() - static_cast<size_t>(std::count(entry.pattern.begin(),
                                                                                    entry.pattern.end(), '*'));
        // The null test lets a lone "*" be chosen, as its score of 0 is not above the starting 0.
        // On equal scores the earlier line of the table stays.
        if (best == nullptr || fixed > bestFixed) {
            best = &entry;
            bestFixed = fixed;
        }
    }
    return best;
}

}  // namespace sgtool
