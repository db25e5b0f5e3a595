#pragma once

#include <functional>
#include <string>
#include <vector>

// The choices of a new captain's figure: which faces and uniforms are
// offered for a gender, stepping through them, the weapon the preview holds
// and the text that records the figure.

// The numbers of faces and uniforms per gender, and of those players added.
struct KVCaptainLookCounts {
    int maleHeads = 0;
    int femaleHeads = 0;
    int maleOutfits = 0;
    int femaleOutfits = 0;
    int addedHeads = 0;
    int addedOutfits = 0;
};

// Male ids run 1.., female ids 101.. and added ids 2001..: a count above
// this would run one range into the next.
constexpr int kCaptainLookMaxCount = 99;

// Every count forced into 0..kCaptainLookMaxCount; the counts come from
// files a player may edit.
KVCaptainLookCounts clampCaptainLookCounts(KVCaptainLookCounts counts);
// The installed counts of the graphics configuration with the user settings
// "mod_key_faces" and "mod_key_armors" (0 when absent), clamped.
KVCaptainLookCounts readCaptainLookCounts();

// Whether the images of one face or uniform id are installed for a gender.
using KVCaptainLookArtCheck = std::function<bool(bool isFace, int id, bool isMale)>;

// The ids offered for a gender, ascending: the gender's own range, then the
// added entries; an id whose art is missing is left out.
std::vector<int> captainLookIds(bool isFace, bool isMale, const KVCaptainLookCounts& counts,
                                const KVCaptainLookArtCheck& hasArt);

// The position after one arrow step through a list of the size, wrapping at
// both ends; 0 for an empty list.
int captainLookStep(int index, int size, bool forward);

// The weapon a captain of a profession stands with in the preview.
struct KVCaptainWeapon {
    const char* skinName;
    int weaponType;
    int holdMode;
    const char* standAnimation;
};
// By the profession's option7: 1 the light machine gun, 2 the pistol, 4 the
// snubber, any other value the sabre.
const KVCaptainWeapon& captainWeaponFor(int professionOption7);

// "uniform-face-weaponType-holdMode-0-accessory-weaponSkin-" as a new game
// records the captain's figure.
std::string captainAppearanceKey(int outfitId, int headId, int accessoryId, const KVCaptainWeapon& weapon);
