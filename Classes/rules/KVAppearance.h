#pragma once

// Looks of generated characters, drawn within the outfit and head images
// that the installed graphics provide, and the display names of traits.

// The counts of outfit and head images per sex, 0 until the graphics
// configuration has been read. Male ids run 1..count, female ids
// 101..100 + count.
struct KVAppearanceCounts {
    int maleOutfits = 0;
    int femaleOutfits = 0;
    int maleHeads = 0;
    int femaleHeads = 0;
};

void setAppearanceCounts(const KVAppearanceCounts& counts);
KVAppearanceCounts getAppearanceCounts();

// A random outfit or head id for the sex, different from excludedId unless it
// is -1. With no images the id is 0 (male) or 100 (female), without a draw.
int randomOutfitId(bool isMale, int excludedId);
int randomHeadId(bool isMale, int excludedId);

// The trait's display name; "ERROR" for an id without one.
const char* traitName(int traitId);
