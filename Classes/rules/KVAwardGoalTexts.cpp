/*
 * Turns an award type into a sentence, worded either as a goal or as a finished deed. It searches
 * two tables in turn: families of three consecutive types whose sentence takes a number, then
 * single deeds with complete sentences. Together the tables cover types 1 to 79 without overlap,
 * the families holding 1..54 and 69..77 and the deeds the rest.
 */
#include "rules/KVAwardGoalTexts.h"

#include <cstdio>

namespace {

// A family of three award types that differ only in the count: the goal and
// the achieved text each hold one %d.
struct AwardFamily {
    // The family owns this type and the two after it.
    int firstType;
    // Both texts are used as printf formats, so a literal percent sign would have to be written as
    // %%.
    const char* goal;
    const char* achieved;
    // Indexed by the distance from firstType, so the order must follow the award types.
    int counts[3];
};

// A new family needs three consecutive types that no other row uses, because the first matching
// row wins.
const AwardFamily kAwardFamilies[] = {
    {1, "Visit %d new Planets", "Successfully visited %d new Planets", {10, 100, 200}},
    {4, "Win %d ship battles", "Achieved victory in %d ship battles", {10, 25, 50}},
    {7, "Loot %d cargo items", "Looted %d cargo items from enemy ships", {10, 25, 50}},
    {10, "Explore %d wild zones", "Adventurously led %d Exploration expeditions", {10, 50, 100}},
    {13, "Press %d enemy crew into service", "Conscripted %d enemy crew into service on our ship", {10, 20, 40}},
    {16, "Survive %d ship battles", "Survived %d ship battles", {10, 25, 50}},
    {19, "Win %d crew battles", "Achieved victory in %d crew battles", {10, 20, 50}},
    {22, "Survive %d crew battles", "Survived %d crew battles", {10, 20, 50}},
    {25, "Complete %d Missions", "Completed %d Missions", {10, 25, 50}},
    {28, "Make %d Hyperwarp Jumps", "Successfully made %d Hyperwarp Jumps", {20, 60, 100}},
    {31, "Make %d profitable Trades in Exchange", "Executed %d profitable trades in the Exchange", {25, 100, 200}},
    {34, "Meet %d Contacts", "Successfully met %d Contacts", {16, 32, 64}},
    {37, "Make %d profitable Trades in Black Market", "Executed %d profitable trades in the Black Market",
     {25, 50, 100}},
    {40, "Make %d profitable Rare Resource Trades", "Executed %d profitable trades of Rare Resources", {15, 30, 60}},
    {43, "Complete %d Spy Runs", "Completed %d Spying Runs", {25, 50, 100}},
    {46, "Make %d Patrols", "Completed %d Patrols", {25, 50, 100}},
    {49, "Complete %d Blockades", "Completed %d Blockades", {25, 50, 100}},
    {52, "Score %d Artifact Finds", "Scored %d Artifact Finds", {10, 30, 60}},
    {69, "Complete %d Orbital Salvages", "Completed %d Orbital Salvages", {25, 50, 100}},
    {72, "Complete %d Relic Finds", "Completed %d Relic Finds", {10, 20, 30}},
    {75, "Complete %d Rare Resources Finds", "Completed %d Rare Resources Finds", {15, 30, 50}},
};

// These texts are returned as they stand, without formatting. Numbers are therefore part of the
// wording, and a %d would show up literally.
struct AwardDeed {
    int type;
    const char* goal;
    const char* achieved;
};

const AwardDeed kAwardDeeds[] = {
    {55, "Defeat the unnatural monstrosity", "Defeated the Zizuviv Behemoth in battle"},
    {56, "Defeat Ixhault in ship battle", "Defeated Ixhault in ship battle"},
    {57, "Defeat Ixhault in ship battle twice", "Defeated Ixhault in ship battle twice"},
    {58, "Serve a princely death warrant", "Served a princely death warrant"},
    {59, "Escort and protect the Rado heir", "Escorted and protected the Rado heir"},
    {60, "Recover the lost Hollisk legacy", "Recovered the lost Hollisk legacy"},
    {61, "Answer the call of the strong", "Answered the call of the strong"},
    {62, "Free the stranded merchant", "Freed the stranded merchant"},
    {63, "Slay the wrathful corsair", "Killed the wrathful corsair"},
    {64, "Complete the crowning plan", "Completed the crowning plan"},
    {65, "Win 5 xeno crew battles", "Won 5 xeno crew battles"},
    {66, "Won 20 xeno crew battles", "Won 20 xeno crew battles"},
    {67, "Help cure the pox", "Helped to cure the pox"},
    {68, "Help the unionist cause", "Help the unionist cause"},
    {78, "Win pit fighting championship", "Won pit fighting championship"},
    {79, "Defeat the duvori brood", "Defeated the duvori brood"},
};

}  // namespace

std::string awardGoalText(int awardType, bool achieved)
{
    for (const AwardFamily& family : kAwardFamilies) {
        // Type 5 gives tier 1 in the family starting at 4, hence the count 25 and "Win 25 ship
        // battles". Type 55 gives tier 3 in the family starting at 52, which is outside it, so the
        // search goes on.
        const int tier = awardType - family.firstType;
        if (tier >= 0 && tier < 3) {
            // The buffer has ample room for the family texts; a longer one would be cut off by
            // snprintf, not written past the end.
            char text[160];
            std::snprintf(text, sizeof text, achieved ? family.achieved : family.goal, family.counts[tier]);
            // The conversion to std::string copies the text before the local buffer goes away.
            return text;
        }
    }
    for (const AwardDeed& deed : kAwardDeeds) {
        if (deed.type == awardType) {
            return achieved ? deed.achieved : deed.goal;
        }
    }
    // Reached only by types that neither table holds, such as 0 or 80.
    return "ERROR";
}
