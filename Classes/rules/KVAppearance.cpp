/*
 * Draws random outfit and head ids for a character and translates trait ids into display names.
 * Both draws pick the count for the sex from one shared set of counts and leave the numbering and
 * the exclusion to a common helper. The counts therefore have to be set before the first draw, or
 * every draw yields the id that stands for no images. Trait names come from a fixed table and do
 * not depend on the counts.
 */
#include "rules/KVAppearance.h"

#include "rules/KVRandom.h"

namespace {

// Shared by all draws and written only by setAppearanceCounts; it starts with all four counts at
// 0.
KVAppearanceCounts g_counts;

// Draws until the id differs from the excluded one. With count 5, a female character and
// excludedId 103, the candidates are 101 to 105 and a draw of 103 is thrown away and repeated.
int randomLookId(int count, bool isMale, int excludedId)
{
    // The offset keeps the ids of the sexes apart only while the male count stays at 100 or below.
    const int offset = isMale ? 0 : 100;
    // With two or more candidates at least one is always acceptable, so repeated random draws get
    // out of the loop. A redraw also takes a further number from the random source.
    for (;;) {
        // The test for a positive count keeps randomBelow from being called with 0 or less. The
        // added 1 makes ids start at 1, which leaves 0 and 100 to mean that there are no images.
        const int id = (count > 0 ? randomBelow(count) + 1 : 0) + offset;
        // With at most one possible id no redraw can avoid the excluded one.
        if (excludedId == -1 || id != excludedId || count <= 1) {
            // An excluded id can still be returned when it is the only candidate: count 1, male,
            // excludedId 1 gives 1.
            return id;
        }
    }
}

// Index = trait id - 1; ids without a name hold null.
const char* const kTraitNames[219] = {
    "Gossip",  // 1
    "Durable",  // 2
    "Seedy",  // 3
    "Professional",  // 4
    "Classically Trained",  // 5
    "Wily",  // 6
    "Proud",  // 7
    "Charmer",  // 8
    "Inspiring",  // 9
    "Mediator",  // 10
    "Pacifist",  // 11
    "Magnetic",  // 12
    "Obedient",  // 13
    "Storyteller",  // 14
    "Scrappy",  // 15
    "Thick Skinned",  // 16
    "Tank",  // 17
    "Hardened Presence",  // 18
    "Bearbuilt",  // 19
    "Rugged",  // 20
    "Hard Hitting",  // 21
    "Stubborn",  // 22
    "Wanderlust",  // 23
    "Traveler",  // 24
    "Listener",  // 25
    "Adventurous",  // 26
    "Other Fascination",  // 27
    "Gravity Sickness",  // 28
    "Stormshock",  // 29
    "Worldsick",  // 30
    "Moody",  // 31
    "Earthy",  // 32
    "Hyperwarp Sickness",  // 33
    "Earthbound Friends",  // 34
    "Stout",  // 35
    "Xenophobic",  // 36
    "Focused",  // 37
    "Steady",  // 38
    "Enduring",  // 39
    "Fearless",  // 40
    "Valiant",  // 41
    "Obdurate",  // 42
    "Calm",  // 43
    "Iron Spine",  // 44
    "Peacemaker",  // 45
    "Observant",  // 46
    "Sharp Witted",  // 47
    "Scrounger",  // 48
    "Risky",  // 49
    "Mysterious",  // 50
    "Klepto",  // 51
    "Shrewd",  // 52
    "Tense",  // 53
    "Sly",  // 54
    "Dead Aim",  // 55
    "Blind Focus",  // 56
    "Concentration",  // 57
    "Virtuous",  // 58
    "Ill-Tempered",  // 59
    "Fleet footed",  // 60
    "Acrobatic",  // 61
    "Discreet",  // 62
    "Precise",  // 63
    "Twitchy",  // 64
    "Mechsync",  // 65
    "Vandal",  // 66
    "Spatial",  // 67
    "Acid Burnt",  // 68
    "Sharpshooter",  // 69
    "Vulture",  // 70
    "Device Freak",  // 71
    "Ex-Military",  // 72
    "Brave",  // 73
    "Tough",  // 74
    "Loyal",  // 75
    "Confident",  // 76
    "Bandit",  // 77
    "Merciless",  // 78
    "Brute",  // 79
    "Fearsome",  // 80
    "Rash",  // 81
    "Menacing",  // 82
    "Berserk",  // 83
    "Terrifying",  // 84
    "Addictive Tic",  // 85
    "Drunk",  // 86
    "Spice Addict",  // 87
    "Pain Tolerant",  // 88
    "Greedy",  // 89
    "Obsessive",  // 90
    "Battle Scarred",  // 91
    "Crippled",  // 92
    "Revenant",  // 93
    "Death Wish",  // 94
    "Flashbacks",  // 95
    "Combat Nerves",  // 96
    "Jaded",  // 97
    "Rigidly Lawful",  // 98
    "Righteous",  // 99
    "Reveres Authority",  // 100
    "Driven",  // 101
    "Assertive",  // 102
    "Frail",  // 103
    "Erudite",  // 104
    "Snob",  // 105
    "Astute Timing",  // 106
    "Brilliant",  // 107
    "Headstrong",  // 108
    "Skeptic",  // 109
    "Highbrow",  // 110
    "Hates Indies",  // 111
    "Hates Ve Zevivo",  // 112
    "Hates Dazed",  // 113
    "Hates Razizad",  // 114
    "Hates Zazure",  // 115
    "Hates Zivaz",  // 116
    "Hates Steel Song",  // 117
    "Hates Zuzovavav",  // 118
    "Hates Alta Mesa",  // 119
    "Hates Veruva",  // 120
    nullptr,  // 121
    nullptr,  // 122
    nullptr,  // 123
    "Loves Indies",  // 124
    "Loves Ve Zevivo",  // 125
    "Loves Dazed",  // 126
    "Loves Razizad",  // 127
    "Loves Zazure",  // 128
    "Loves Zivaz",  // 129
    "Loves Steel Song",  // 130
    "Loves Zuzovavav",  // 131
    "Loves Alta Mesa",  // 132
    "Loves Veruva",  // 133
    nullptr,  // 134
    nullptr,  // 135
    nullptr,  // 136
    "Life-Spark",  // 137
    "Survivor",  // 138
    "Malcontent",  // 139
    "Lucky",  // 140
    "Calculating",  // 141
    "Problem Solver",  // 142
    "Intrepid",  // 143
    "Neverlost",  // 144
    "Fatalistic",  // 145
    "Weak System",  // 146
    "Mindful",  // 147
    "Meticulous Care",  // 148
    "Sturdy",  // 149
    "Libertine",  // 150
    "Spiritual",  // 151
    "Power Hungry",  // 152
    "Nimble",  // 153
    "Principled",  // 154
    "VE ZEVIVO",  // 155
    "DAZED",  // 156
    "RAZIZAD",  // 157
    "ZAZURE",  // 158
    "ZIVAZ",  // 159
    "STEEL SONG",  // 160
    "ZUZOVAVAV",  // 161
    "ALTA MESA",  // 162
    "VERUVA",  // 163
    "Relentless",  // 164
    "Born Hunter",  // 165
    "Overkeen",  // 166
    "Voyager",  // 167
    "Exacting",  // 168
    "Lawful",  // 169
    "Protector",  // 170
    "Conditioned",  // 171
    "Uncompromising",  // 172
    "Marauder",  // 173
    "Exploiter",  // 174
    "Flighty",  // 175
    "Infiltrator",  // 176
    "Slippery",  // 177
    "Warhawk",  // 178
    "Single-Minded",  // 179
    "Pox Infected",  // 180
    "Plague Scarred",  // 181
    "Pox Survivor",  // 182
    "Resilient System",  // 183
    "Hazard High",  // 184
    "Crafty",  // 185
    "Junker",  // 186
    "Roughneck",  // 187
    "Honorable",  // 188
    "Smooth",  // 189
    "Stalker",  // 190
    "On Edge",  // 191
    "Indomitable",  // 192
    "Motivating",  // 193
    "Fierce",  // 194
    "Hypochondriac",  // 195
    "Paranoid",  // 196
    "Dread Legacy",  // 197
    "Inner Flame",  // 198
    "Scrupulous",  // 199
    "Surehand",  // 200
    "Bad Eyes",  // 201
    "Maimed",  // 202
    "Well-Rounded",  // 203
    "Diggermind",  // 204
    "Wayfarer",  // 205
    "Fast Talker",  // 206
    "Bulky",  // 207
    "Self-Taught",  // 208
    "Flexible",  // 209
    "Bloodstained",  // 210
    "Ace Pilot",  // 211
    "Daredevil",  // 212
    "Lonehawk",  // 213
    nullptr,  // 214
    "Theoretician",  // 215
    "Cerebral Seeker",  // 216
    "Vidud Lineage",  // 217
    "Battle Proven",  // 218
    "Undisputed Boarder",  // 219
};

}  // namespace

// Replaces all four counts at once. Ids drawn earlier are not looked at again, so after a switch
// to smaller counts an old id may lie above the new range.
void setAppearanceCounts(const KVAppearanceCounts& counts)
{
    g_counts = counts;
}

// Returns a copy, so changing the result has no effect on later draws. To alter a single count,
// read the set, edit it and pass it back to setAppearanceCounts.
KVAppearanceCounts getAppearanceCounts()
{
    return g_counts;
}

// The excluded id must use the numbering of the same sex: excluding 3 has no effect on a female
// draw, whose ids start at 101.
int randomOutfitId(bool isMale, int excludedId)
{
    return randomLookId(isMale ? g_counts.maleOutfits : g_counts.femaleOutfits, isMale, excludedId);
}

// Works like randomOutfitId but with the head counts. Heads and outfits share the same number
// range, so an id alone does not tell which of the two it means.
int randomHeadId(bool isMale, int excludedId)
{
    return randomLookId(isMale ? g_counts.maleHeads : g_counts.femaleHeads, isMale, excludedId);
}

// Never returns null. Id 1 gives "Gossip", 219 gives "Undisputed Boarder", and 121, a gap in the
// table, gives "ERROR".
const char* traitName(int traitId)
{
    // The range tests must stay ahead of the table lookup, since they keep the index within
    // 0..218. The 219 here repeats the array size, so a longer table needs both numbers changed.
    // Names are found by position alone: a retired trait has to leave a null entry, because
    // removing its line would shift all the later names.
    if (traitId < 1 || traitId > 219 || kTraitNames[traitId - 1] == nullptr) {
        return "ERROR";
    }
    return kTraitNames[traitId - 1];
}
