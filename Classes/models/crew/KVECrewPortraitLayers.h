#pragma once

#include <string>

// The six image layers of a crew portrait and how they are placed, worked
// out from a crew member's looks: face, outfit (crewSkinId) and the hat and
// eyewear packed into skinAccessoryId. Layers with nothing to show use the
// empty image, so that every portrait has the same six sprites.
struct KVECrewPortraitLayers {
    static constexpr const char* kEmptyImage = "characters/crew_outfit_overchest_empty.png";

    // Outfit number: crewSkinId modulo 1000, except the full-body 9036.
    static int outfitNumber(int crewSkinId);
    // Hat and eyewear of an accessory code (thousands and millions digits).
    static int hatNumber(int skinAccessoryId);
    static int eyewearNumber(int skinAccessoryId);

    static KVECrewPortraitLayers forLooks(int faceId, int crewSkinId, int skinAccessoryId, int sizeMode);

    std::string outfit;
    std::string face;
    std::string overchest;
    std::string eyewear;
    std::string hat;
    std::string hatUnder;
    // Size mode 2 shows a part of the outfit image: x 10, y 0, 330 x 410.
    bool outfitClipped = false;
    // Size modes 0 and 2 mirror all six sprites.
    bool flipped = false;
    // Where the five layers above the outfit stand (mode 2 moves them left).
    float childX = 0.0f;
    // A male face is hidden by the full-body outfit.
    bool faceVisible = true;
};
