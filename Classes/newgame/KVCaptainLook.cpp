/*
 * Works out which faces and uniforms a new captain may choose, how the arrows step through them,
 * and which weapon the preview holds. Counts come from the installed graphics and the user
 * settings, are clamped, and are then turned into ids that pass the art check. The functions keep
 * no state between calls.
 */
#include "newgame/KVCaptainLook.h"

#include <algorithm>
#include <cstdio>

#include "director/SGUserDefault.h"
#include "rules/KVAppearance.h"

namespace {

int clampLookCount(int count)
{
    return std::clamp(count, 0, kCaptainLookMaxCount);
}

// captainWeaponFor picks by position, so the order of the rows matters. The stance is stored apart
// from the skin because the names can differ, as they do for the pistol.
const KVCaptainWeapon kCaptainWeapons[] = {
    {"weapon_lmg", 2, 2, "Stand weapon_lmg"},
    {"weapon_pistol_infantry", 4, 3, "Stand weapon_pistol"},
    {"weapon_snubber", 2, 5, "Stand weapon_snubber"},
    {"weapon_blade_sabre", 1, 1, "Stand weapon_blade_sabre"},
};

}  // namespace

KVCaptainLookCounts clampCaptainLookCounts(KVCaptainLookCounts counts)
{
    counts.maleHeads = clampLookCount(counts.maleHeads);
    counts.femaleHeads = clampLookCount(counts.femaleHeads);
    counts.maleOutfits = clampLookCount(counts.maleOutfits);
    counts.femaleOutfits = clampLookCount(counts.femaleOutfits);
    counts.addedHeads = clampLookCount(counts.addedHeads);
    counts.addedOutfits = clampLookCount(counts.addedOutfits);
    return counts;
}

KVCaptainLookCounts readCaptainLookCounts()
{
    const KVAppearanceCounts installed = getAppearanceCounts();
    KVCaptainLookCounts counts;
    counts.maleHeads = installed.maleHeads;
    counts.femaleHeads = installed.femaleHeads;
    counts.maleOutfits = installed.maleOutfits;
    counts.femaleOutfits = installed.femaleOutfits;
    // Without a settings file (an unwritable folder) no looks were added.
    if (sg::SGUserDefault* settings = sg::SGUserDefault::sharedUserDefault()) {
        counts.addedHeads = settings->getIntegerForKey("mod_key_faces", 0);
        counts.addedOutfits = settings->getIntegerForKey("mod_key_armors", 0);
    }
    return clampCaptainLookCounts(counts);
}

// Clamps again because the counts may come from a caller and not from readCaptainLookCounts. Three
// male faces and two added ones give 1, 2, 3, 2001, 2002.
std::vector<int> captainLookIds(bool isFace, bool isMale, const KVCaptainLookCounts& raw,
                                const KVCaptainLookArtCheck& hasArt)
{
    const KVCaptainLookCounts counts = clampCaptainLookCounts(raw);
    const int own = isFace ? (isMale ? counts.maleHeads : counts.femaleHeads)
                           : (isMale ? counts.maleOutfits : counts.femaleOutfits);
    const int added = isFace ? counts.addedHeads : counts.addedOutfits;
    std::vector<int> ids;
    // Without an art check every id is offered.
    auto offer = [&](int id) {
        if (!hasArt || hasArt(isFace, id, isMale)) {
            ids.push_back(id);
        }
    };
    const int first = isMale ? 1 : 101;
    for (int i = 0; i < own; ++i) {
        offer(first + i);
    }
    for (int i = 1; i <= added; ++i) {
        offer(2000 + i);
    }
    return ids;
}

// With three items, forward from 2 gives 0 and back from 0 gives 2. A stale index 9 steps back to
// 2, and -5 steps forward to 0.
int captainLookStep(int index, int size, bool forward)
{
    if (size <= 0) {
        return 0;
    }
    // An index outside the list (a list rebuilt shorter) still lands on an item.
    if (forward) {
        return index >= size - 1 ? 0 : std::max(index + 1, 0);
    }
    return index <= 0 ? size - 1 : std::min(index - 1, size - 1);
}

const KVCaptainWeapon& captainWeaponFor(int professionOption7)
{
    switch (professionOption7) {
    case 1: return kCaptainWeapons[0];
    case 2: return kCaptainWeapons[1];
    case 4: return kCaptainWeapons[2];
    default: return kCaptainWeapons[3];
    }
}

std::string captainAppearanceKey(int outfitId, int headId, int accessoryId, const KVCaptainWeapon& weapon)
{
    char key[160];
    // Six integers and a skin name from the table fit well within the buffer; a longer text would
    // be cut, not written past the end.
    std::snprintf(key, sizeof key, "%d-%d-%d-%d-%d-%d-%s-%s", outfitId, headId, weapon.weaponType, weapon.holdMode, 0,
                  accessoryId, weapon.skinName, "");
    return key;
}
