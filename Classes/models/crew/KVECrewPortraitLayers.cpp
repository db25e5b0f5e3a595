/*
 * Turns a crew member's looks into the image paths and placement of a portrait. forLooks unpacks
 * hat and eyewear from the accessory code, then fills the layers one by one. The hat decides which
 * face is drawn and may take the eyewear away, so the eyewear layer comes after both.
 */
#include "models/crew/KVECrewPortraitLayers.h"
#include "models/KVEValueTests.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Face ids above this are female and use other image names and lists.
constexpr int kLastMaleFace = 100;
constexpr int kFullBodyOutfit = 9036;
constexpr int kClippedMode = 2;

using kve::oneOf;

using kve::inRange;

// Faces that have an image drawn to sit under a hat.
bool hasHatFace(int faceId, bool female)
{
    if (female) {
        return inRange(faceId, 108, 111) || oneOf(faceId, {113, 114, 116, 117}) || inRange(faceId, 123, 126) ||
               oneOf(faceId, {128, 134}) || inRange(faceId, 136, 146) || inRange(faceId, 148, 152);
    }
    return oneOf(faceId, {2, 3, 4, 6}) || inRange(faceId, 8, 11) || oneOf(faceId, {13, 14, 15, 18, 19, 21, 22, 23}) ||
           inRange(faceId, 30, 33) || oneOf(faceId, {35, 36, 38, 39, 41, 44, 45});
}

// Female faces that take the alternative eyewear drawing.
const char* eyewearSuffix(int faceId, int eyewear, bool female)
{
    if (!female) {
        return "";
    }
    // The two eyewear groups have different face lists: face 120 takes the alternative for eyewear
    // 1 and 2 but not for 3, and face 101 the other way round.
    if (inRange(eyewear, 1, 2) && oneOf(faceId, {106, 117, 120, 124, 125, 130, 131, 133, 137, 140, 149, 150, 151})) {
        return "_alt";
    }
    if (inRange(eyewear, 3, 7) &&
        oneOf(faceId, {101, 103, 104, 106, 107, 115, 117, 124, 125, 130, 131, 133, 137, 149, 150, 151})) {
        return "_alt";
    }
    return "";
}

std::string numbered(const char* prefix, int number, const char* suffix)
{
    return prefix + std::to_string(number) + suffix;
}

}  // namespace

int KVECrewPortraitLayers::outfitNumber(int crewSkinId)
{
    // The modulo would turn 9036 into 36, the number of another outfit image.
    return crewSkinId == kFullBodyOutfit ? crewSkinId : crewSkinId % 1000;
}

// Dividing drops the lower digits and the modulo the higher ones: 3012045 gives hat 12 here and
// eyewear 3 below.
int KVECrewPortraitLayers::hatNumber(int skinAccessoryId) { return (skinAccessoryId / 1000) % 100; }

int KVECrewPortraitLayers::eyewearNumber(int skinAccessoryId) { return (skinAccessoryId / 1000000) % 100; }

KVECrewPortraitLayers KVECrewPortraitLayers::forLooks(int faceId, int crewSkinId, int skinAccessoryId, int sizeMode)
{
    KVECrewPortraitLayers layers;
    const bool female = faceId > kLastMaleFace;
    const int outfit = outfitNumber(crewSkinId);
    const int hat = hatNumber(skinAccessoryId);
    int eyewear = eyewearNumber(skinAccessoryId);

    layers.outfit = numbered("characters/crew_outfit_", outfit, ".png");

    // Male face names have no underscore before the number: crew_face8.png, but
    // crew_fem_face_108.png.
    const std::string plainFace = female ? numbered("characters/crew_fem_face_", faceId, ".png")
                                         : numbered("characters/crew_face", faceId, ".png");
    if (oneOf(hat, {3, 8, 11})) {
        // These hats cover the whole head.
        layers.face = kEmptyImage;
    } else if (hat == 7) {
        // Tested before hasHatFace, so hat 7 keeps the plain face even where a hat drawing exists.
        // Eyewear above 2 is dropped with it.
        layers.face = plainFace;
        if (eyewear > 2) {
            eyewear = 0;
        }
    } else if (hat > 0 && hasHatFace(faceId, female)) {
        layers.face = female ? numbered("characters/crew_fem_face_", faceId, "_hat.png")
                             : numbered("characters/crew_face", faceId, "_hat.png");
    } else {
        layers.face = plainFace;
    }

    layers.overchest = kEmptyImage;
    if (female && outfit == 106) {
        layers.overchest = "characters/crew_outfit_overchest_106.png";
    } else if (!female && (outfit == 10 || outfit == 9)) {
        layers.overchest = numbered("characters/crew_outfit_overchest_", outfit, ".png");
    }

    layers.hat = kEmptyImage;
    layers.hatUnder = kEmptyImage;
    if (hat > 0) {
        layers.hat = female ? numbered("characters/crew_fem_acc_", hat, "_hat.png")
                            : numbered("characters/crew_acc_", hat, "_hat.png");
        if (oneOf(hat, {10, 12, 14})) {
            layers.hatUnder = female ? numbered("characters/crew_fem_acc_", hat, "_hat_under.png")
                                     : numbered("characters/crew_acc_", hat, "_hat_under.png");
        }
        // Hat 14 drops the same eyewear; this must happen before the eyewear layer is built.
        if (hat == 14 && eyewear > 2) {
            eyewear = 0;
        }
    }

    layers.eyewear = kEmptyImage;
    if (eyewear > 0) {
        const std::string suffix = std::string(eyewearSuffix(faceId, eyewear, female)) + ".png";
        // Female face 101 with eyewear 3 gives crew_fem_acc_3_eyewear_alt.png.
        layers.eyewear = female ? numbered("characters/crew_fem_acc_", eyewear, ("_eyewear" + suffix).c_str())
                                : numbered("characters/crew_male_acc_", eyewear, ("_eyewear" + suffix).c_str());
    }

    layers.outfitClipped = sizeMode == kClippedMode;
    layers.flipped = sizeMode == 0 || sizeMode == kClippedMode;
    layers.childX = sizeMode == kClippedMode ? -60.0f : 0.0f;
    // Only the flag hides the face; its path stays set.
    layers.faceVisible = female || crewSkinId != kFullBodyOutfit;
    return layers;
}
