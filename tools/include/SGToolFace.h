#pragma once
// The looks of a crew face, shared by every painter that draws one: the
// figure's head, the portrait's face layer and its hat variant all name the
// face by the number the game keeps for the character ("crew_face12",
// "crew_fem_face_112_hat", "outfit_face112"), and take its skin and hair from
// that number alone, so that a face chosen on one screen is the face shown on
// every other.

#include <string>
#include <string_view>

#include "SGToolOutfit.h"

namespace sgtool {

// Faces above this number are women's (the game draws their portraits from
// the "crew_fem_face_" layers).
constexpr int kLastMaleFaceNumber = 100;

struct FaceLooks {
    ToolColour skin;
    ToolColour hair;
    bool longHair = false;
};

// The face an image draws: the number after "face" (and an optional '_'),
// or 0 when the name has none. A hat variant's suffix does not change it.
inline int faceIdOf(std::string_view name)
{
    constexpr std::string_view kMark = "face";
    const size_t at = name.rfind(kMark);
    if (at == std::string_view::npos) {
        return 0;
    }
    size_t i = at + kMark.size();
    if (i < name.size() && name[i] == '_') {
        ++i;
    }
    int id = 0;
    const size_t first = i;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && id < 100000; ++i) {
        id = id * 10 + (name[i] - '0');
    }
    const bool ends = i == name.size() || name[i] == '_' || name[i] == '.';
    return i > first && ends ? id : 0;
}

// The one palette of skins and hair every face is drawn from.
constexpr ToolColour kFaceSkins[] = {{0.96f, 0.80f, 0.66f}, {0.82f, 0.62f, 0.46f}, {0.58f, 0.40f, 0.28f},
                                     {0.38f, 0.26f, 0.18f}, {0.62f, 0.78f, 0.70f}, {0.72f, 0.66f, 0.86f}};
constexpr ToolColour kFaceHair[] = {{0.12f, 0.10f, 0.08f}, {0.42f, 0.26f, 0.12f}, {0.85f, 0.70f, 0.40f},
                                    {0.70f, 0.72f, 0.76f}, {0.60f, 0.16f, 0.10f}, {0.20f, 0.30f, 0.60f}};
constexpr int kFaceSkinCount = static_cast<int>(sizeof kFaceSkins / sizeof kFaceSkins[0]);
constexpr int kFaceHairCount = static_cast<int>(sizeof kFaceHair / sizeof kFaceHair[0]);

// The looks of an unnumbered face (a story contact's portrait, the captain
// on a template), picked from the same palette by its picture's name.
inline FaceLooks faceLooksOfKey(std::string_view key, bool longHair)
{
    const std::uint32_t hash = colourHash(key);
    return {kFaceSkins[hash % kFaceSkinCount], kFaceHair[(hash / kFaceSkinCount) % kFaceHairCount], longHair};
}

// Face `faceId`'s looks: women's faces wear their hair long.
inline FaceLooks faceLooks(int faceId)
{
    return faceLooksOfKey("face " + std::to_string(faceId), faceId > kLastMaleFaceNumber);
}

}  // namespace sgtool
