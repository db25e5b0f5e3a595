/*
 * Turns a mark number into a constant string, unknown marks falling to the default.
 */
#include "rules/KVStarMarks.h"

const char* starMarkFrame(int mark)
{
    switch (mark) {
    case 1: return "zuza_gold_normal";
    case 2: return "zuza_red_normal";
    case 3: return "zuza_blue_normal";
    case 4: return "zuza_green_normal";
    default: return "zuza_disabled";
    }
}
