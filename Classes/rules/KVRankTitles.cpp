/*
 * Turns numeric standings into display words by looking them up in constant tables. Reputation is
 * matched against bands, and the other titles go through the bounds check of rankOf(), which gives
 * a fallback text for an index outside the table. Nothing here keeps state, and the returned
 * pointers are to string literals, so callers need not free or copy them.
 */
#include "rules/KVRankTitles.h"

namespace {

// Index = attitude + 5.
const char* const kAttitudes[] = {
    "extremely hostile", "completely hostile", "very hostile", "hostile",
    "suspicious",        "cautious",           "neutral",      "friendly",
    "very friendly",     "completely friendly", "extremely friendly",
};

// Reputation bands by their lowest value, highest band first; anything below
// the last band is the deepest criminal title.
struct ReputationBand {
    // Inclusive: a reputation equal to this value already has the title.
    int from;
    const char* title;
};

// The order must stay descending, since reputationTitle() takes the first band that fits. A
// reputation of 1000 fails 2501 down to 1100 and stops at 800, "Zuza Hero Curator"; 0 fails 1 and
// stops at -2, "Neutral".
const ReputationBand kReputationBands[] = {
    {2501, "Duvudazi Zuza Hero"},
    {2100, "Legendary Zuza Hero"},
    {2000, "Zuza Hero Exemplar"},
    {1700, "Zuza Hero Centurion"},
    {1400, "Zuza Hero Princep"},
    {1100, "Zuza Hero Consul"},
    {800, "Zuza Hero Curator"},
    {500, "Zuza Hero Dedicant"},
    {400, "Zuza Hero Acolyte"},
    {300, "Exemplar"},
    {200, "Immortal Hero"},
    {150, "Legendary Hero"},
    {120, "Zuza Hero"},
    {100, "Hero Elite"},
    {90, "Hero"},
    {80, "High Consul"},
    {70, "Consul"},
    {60, "Senior Curator"},
    {50, "Curator"},
    {40, "High Dedicant"},
    {30, "Dedicant"},
    {20, "High Acolyte"},
    {15, "Senior Acolyte"},
    {10, "Acolyte"},
    {6, "Novice"},
    {5, "Convert"},
    {4, "Friend"},
    {3, "Collaborator"},
    {2, "Honored Guest"},
    {1, "Guest"},
    {-2, "Neutral"},
    {-3, "Troublemaker"},
    {-4, "Suspect"},
    {-9, "Agitator"},
    {-10, "Deviant"},
    {-15, "Minor Criminal"},
    {-20, "Criminal"},
    {-30, "Wanted Criminal"},
    {-50, "Infamous Outlaw"},
    {-60, "Notorious Outlaw"},
    {-70, "Marauder"},
    {-80, "Criminal Mastermind"},
    {-101, "Crime Lord"},
};

const char* const kTraderRanks[] = {"Spice Trader", "Free Trader", "Full Trader", "Principal Trader"};

const char* const kHunterRanks[] = {"Hunter",        "Bounty Hunter",  "Full Hunter",    "Senior Hunter",
                                    "Elite Hunter",  "Archial Hunter", "Archnex Hunter", "Galactic Hunter"};

// Index = faction id - 1.
const char* const kPrimeHunters[] = {"Sword of Justice", "Silverwasp",  "Crimson Seal",
                                     "Death Rose",       "Diamondspear", "Bloodbadge",
                                     "Predator Seal",    "Primehawk",   "Archival Executioner"};

// Both ladders need all 22 entries. A shorter row would still compile, but its missing titles
// would be null pointers that pass the range check in rankOf().
const char* const kMilitaryRanks[2][22] = {
    {"None", "Recruit", "Adept", "Zealot", "Warrior", "Dragoon", "Reaver", "Warrior Adept", "Clan Warrior",
     "Exalted Warrior", "Elite Warrior", "Dragoon Warrior", "Exalted Dragoon", "Elite Dragoon Adept",
     "Exalted Dragoon Warrior", "Immortal Dragoon Zealot", "Immortal Dragoon Warrior", "Immortal Dragoon Reaver",
     "Exemplar Dragoon", "Exemplar Dragoon Reaver", "Exemplar Dragoon Prince", "Exemplar Dragoon Lord"},
    {"Civilian", "Private", "Trooper", "Sergeant", "Legionnaire", "Legionnaire Major", "Commander",
     "Commander Major", "Executioner", "Royal Executioner", "Titan", "Titan Commander", "Exalted Titan Commander",
     "Elite Titan", "Elite Titan Commander", "Immortal Titan Trooper", "Immortal Titan Sergeant",
     "Immortal Titan Legionnaire", "Holy Executioner", "Holy Titan", "Exalted Holy Titan", "Principal Titan"},
};

// N is deduced from the array, so a title added to a table widens the accepted range by itself.
template <int N>
const char* rankOf(const char* const (&titles)[N], int index, const char* fallback)
{
    return index >= 0 && index < N ? titles[index] : fallback;
}

}  // namespace

const char* relationWord(int value)
{
    // Shifts -5..5 onto slots 0..10: a value of -2 reads slot 3, "hostile".
    return rankOf(kAttitudes, value + 5, "ERROR");
}

const char* reputationTitle(int reputation)
{
    for (const ReputationBand& band : kReputationBands) {
        if (reputation >= band.from) {
            return band.title;
        }
    }
    return "Legendary Crime Lord";
}

const char* traderRankTitle(int rank)
{
    return rankOf(kTraderRanks, rank - 1, "None");
}

const char* hunterRankTitle(int rank, int factionId)
{
    // Level 9 must be handled first, because kHunterRanks ends at 8 and would answer "None".
    // Faction 4 gives "Death Rose", and a faction outside 1..9 gives "Prime Hunter".
    if (rank == 9) {
        return rankOf(kPrimeHunters, factionId - 1, "Prime Hunter");
    }
    return rankOf(kHunterRanks, rank - 1, "None");
}

int factionRankTitleSet(int factionId)
{
    if (factionId == 0) {
        return -1;
    }
    // The 0 and 1 are the ladder numbers that militaryRankTitle() takes. The -1 for faction 0 is
    // not a ladder, and passing it on would select ladder 1, as would any value but 0.
    return factionId >= 4 && factionId <= 11 ? 0 : 1;
}

const char* militaryRankTitle(int rank, int ladder)
{
    return rankOf(kMilitaryRanks[ladder == 0 ? 0 : 1], rank, "None");
}
