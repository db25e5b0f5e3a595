#pragma once
// The colour a crew outfit is drawn in, shared by the painters of its portrait
// and of its figure so that one crew member wears one colour in both.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace sgtool {

struct ToolColour {
    float r, g, b;
};

// A stable number from a name (FNV-1a), so the same name keeps its colour.
inline std::uint32_t colourHash(std::string_view text)
{
    std::uint32_t hash = 2166136261u;
    for (char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return hash;
}

inline ToolColour fromHue(float hue, float saturation, float value)
{
    const float h = std::fmod(hue, 1.0f) * 6.0f;
    const float c = value * saturation;
    const float x = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f));
    const float m = value - c;
    ToolColour out{0, 0, 0};
    switch (static_cast<int>(h)) {
    case 0: out = {c, x, 0}; break;
    case 1: out = {x, c, 0}; break;
    case 2: out = {0, c, x}; break;
    case 3: out = {0, x, c}; break;
    case 4: out = {x, 0, c}; break;
    default: out = {c, 0, x}; break;
    }
    return {out.r + m, out.g + m, out.b + m};
}

// A hue of its own for each key, at the given saturation and value.
inline ToolColour hueOfKey(std::string_view key, float saturation, float value)
{
    return fromHue(static_cast<float>(colourHash(key) % 360) / 360.0f, saturation, value);
}

// The outfit an image belongs to: the number after "outfit_" ("outfit_7_torso",
// "characters/crew_outfit_107.png"), or 0 when the name has none
// ("outfit_face12", "crew_outfit_overchest_3").
inline int outfitIdOf(std::string_view name)
{
    constexpr std::string_view kMark = "outfit_";
    const size_t at = name.find(kMark);
    if (at == std::string_view::npos) {
        return 0;
    }
    int id = 0;
    size_t i = at + kMark.size();
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && id < 100000; ++i) {
        id = id * 10 + (name[i] - '0');
    }
    const bool ends = i == name.size() || name[i] == '_' || name[i] == '.';
    return ends ? id : 0;
}

// Outfit `id`'s colour (male outfits 1.., female 101..).
inline ToolColour outfitColour(int id) { return hueOfKey("outfit_" + std::to_string(id), 0.55f, 0.78f); }

// What an accessory's image draws: "hat" (a hat, a large hat's back brim too),
// "eyewear" or "armband", and its number, read from "acc_<number>_<kind>"
// ("acc_4_hat_under", "characters/crew_fem_acc_4_eyewear_alt.png"); number 0
// when the name names none.
struct AccessoryId {
    std::string kind;
    int number = 0;
};

inline AccessoryId accessoryOf(std::string_view name)
{
    constexpr std::string_view kMark = "acc_";
    const size_t at = name.find(kMark);
    if (at == std::string_view::npos) {
        return {};
    }
    int number = 0;
    size_t i = at + kMark.size();
    const size_t first = i;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && number < 100000; ++i) {
        number = number * 10 + (name[i] - '0');
    }
    if (i == first || i >= name.size() || name[i] != '_') {
        return {};
    }
    const std::string_view rest = name.substr(i + 1);
    for (const std::string_view kind : {"hat", "eyewear", "armband"}) {
        if (rest.starts_with(kind)) {
            return {std::string(kind), number};
        }
    }
    return {};
}

// An accessory's colour: one for each kind and number, so that the hat or the
// glasses a crew member wears on the card are the colour the figure wears.
inline ToolColour accessoryColour(const AccessoryId& accessory)
{
    return hueOfKey("acc_" + std::to_string(accessory.number) + "_" + accessory.kind, 0.55f, 0.78f);
}

}  // namespace sgtool
