/*
 * Looks up the names, goals, rewards and pictures of awards and of the unlocks that some awards
 * grant. Two numberings meet here: award types start at 1, lock ids at 0, and both are positions
 * in their tables. The grantedByAward field links them, and awardUnlockIndex follows it from award
 * to lock id. Lookups by lock id go through one range check, and an unknown number yields a
 * fallback text or picture instead of null. The tables are constant, so no call depends on an
 * earlier one.
 */
#include "rules/KVAwardTexts.h"

namespace {

// Index = award type - 1.
const char* const kAwardNames[] = {
    "Planetary Traveler",
    "Planetary Explorer",
    "Planetary Cartographer",
    "Battlemaster",
    "Battlemaster II",
    "Battlemaster III",
    "Pirate",
    "Pirate II",
    "Pirate III",
    "Explorer I",
    "Explorer II",
    "Explorer III",
    "Press Gang I",
    "Press Gang II",
    "Press Gang III",
    "Naval Veteran I",
    "Naval Veteran II",
    "Naval Veteran III",
    "Warrior I",
    "Warrior II",
    "Warrior III",
    "Survivor I",
    "Survivor II",
    "Survivor III",
    "Missions I",
    "Missions II",
    "Missions III",
    "Navigator I",
    "Navigator II",
    "Navigator III",
    "Trader I",
    "Trader II",
    "Trader III",
    "Connected I",
    "Connected II",
    "Connected III",
    "Master Smuggler I",
    "Master Smuggler II",
    "Master Smuggler III",
    "Rare Trader I",
    "Rare Trader II",
    "Rare Trader III",
    "Master Spy I",
    "Master Spy II",
    "Master Spy III",
    "Faction Defender I",
    "Faction Defender II",
    "Faction Defender III",
    "Orbital Terror I",
    "Orbital Terror II",
    "Orbital Terror III",
    "Prime Explorer I",
    "Prime Explorer II",
    "Prime Explorer III",
    "Vatborn Monster",
    "Hunter's Bane",
    "Hunt the Hunter",
    "Heir Slayer",
    "Heir Apparent",
    "The Lost Blade of House Hollisk",
    "Call of the Strong",
    "Freedom for Tovan Kesh",
    "Wrathful Corsair",
    "Crowned Smuggler",
    "Xeno Hunter I",
    "Xeno Hunter II",
    "Crimson Pox",
    "Second Founding",
    "Master Scavenger I",
    "Master Scavenger II",
    "Master Scavenger III",
    "Relic Hunter I",
    "Relic Hunter II",
    "Relic Hunter III",
    "Rare Hunter I",
    "Rare Hunter II",
    "Rare Hunter III",
    "Pit Fighter V",
    "Brood Slayer",
};

// One row per lock id. Names and goals are worded independently of the award tables: award 4 is
// called "Battlemaster", while the unlock it grants is "First Blood".
struct Unlock {
    const char* name;
    // An award type, counted from 1, and not a lock id. The values are all different; if two rows
    // shared one, awardUnlockIndex would find only the row with the lower lock id.
    int grantedByAward;
    const char* goal;
    // Display text only; nothing here parses it or checks the condition it describes. A change of
    // the real condition has to be repeated in this wording.
    const char* timeLimit;
    // Serves the unlock itself, and also the granting award unless that award has a row in
    // kOwnAwardImages.
    const char* keyImage;
};

// Index = lock id.
const Unlock kUnlocks[] = {
    {"First Blood", 4, "Defeat 10 enemy ships in battle", "Difficulty Hard or higher in less than 2 years (before 212.03).", "VMR_UNLOCK_KEY_RAPID_PRIVATEER.png"},
    {"Quick Survey", 1, "Visit 10 new planets", "Difficulty Normal or higher in less than 1 year (before 211.03).", "VMR_UNLOCK_KEY_INT_CAPTAIN.png"},
    {"Expert Contractor", 25, "Complete 10 missions", "Difficulty Normal or higher in less than 2 years (before 212.03).", "VMR_UNLOCK_KEY_EX_CON.png"},
    {"Perfect Contractor", 26, "Complete 25 missions without failing any", "Difficulty Normal or higher; no time limit.", "VMR_UNLOCK_KEY_PER_CON.png"},
    {"Big Network", 34, "Meet 16 new contacts", "Difficulty Hard or higher in less than 2 years (before 212.03).", "VMR_UNLOCK_KEY_BIG_NET.png"},
    {"Privateer", 50, "Blockade 50 times", "Difficulty Hard or higher in less than 2 years (before 212.03).", "VMR_UNLOCK_KEY_BLOCK1.png"},
    {"Covert Operative", 44, "Spy 50 times", "Difficulty Hard or higher in less than 2 years (before 212.03).", "VMR_UNLOCK_KEY_SPY1.png"},
    {"Faction Defender", 47, "Patrol 50 times", "Difficulty Normal or higher in less than 2 years (before 212.03).", "VMR_UNLOCK_KEY_PATROL1.png"},
    {"Adventurer", 52, "Discover xeno artifacts 10 times while Exploring", "Difficulty Hard or higher in less than 5 years (before 215.03).", "VMR_UNLOCK_KEY_ARTIFACT1.png"},
    {"Master Adventurer", 53, "Discover xeno artifacts 30 times while Exploring", "Difficulty Hard or higher in less than 10 years (before 220.03).", "VMR_UNLOCK_KEY_ARTIFACT2.png"},
    {"Expert Prospector", 11, "Explore 50 times", "Difficulty Hard or higher in less than 5 years (before 215.03).", "VMR_UNLOCK_KEY_EXPLORER1.png"},
    {"Master Explorer", 12, "Explore 100 times", "Difficulty Hard or higher in less than 10 years (before 220.03).", "VMR_UNLOCK_KEY_EXPLORER2.png"},
    {"Press Gang", 14, "Conscript 20 enemy crew into service", "Difficulty Hard or higher in less than 2 years (before 212.03).", "VMR_UNLOCK_KEY_PRESS_GANG.png"},
    {"Warrior", 20, "Win 20 crew battles", "Difficulty Normal or higher in less than 5 years (before 215.03).", "VMR_UNLOCK_KEY_WARRIOR.png"},
    {"Warmaster", 21, "Win 50 crew battles", "Difficulty Hard or higher in less than 10 years (before 220.03).", "VMR_UNLOCK_KEY_WARMASTER.png"},
    {"Vatborn Monster", 55, "Defeat the unnatural monstrosity", "Difficulty Normal or higher.", "VMR_UNLOCK_KEY_STORY_ZIZUVIV.png"},
    {"Hunter's Bane", 56, "Defeat the bounty hunter Ixhault in ship battle", "Difficulty Normal or higher.", "VMR_UNLOCK_KEY_STORY_KESSADRAY.png"},
    {"Hunt the Hunter", 57, "Defeat Ixhault in ship battle a second time", "Difficulty Hard or higher.", "VMR_UNLOCK_KEY_STORY_KESSADRAY2.png"},
    {"Heir Slayer", 58, "Execute a noble house's heir during the Duel of Assassins", "Difficulty Hard or higher.", "VMR_UNLOCK_KEY_STORY_ZOZURIDEZ.png"},
    {"Heir Apparent", 59, "Escort and protect the Rado heir during the Duel of Assassins", "Difficulty Normal or higher.", "VMR_UNLOCK_KEY_STORY_TALMEREHEIR.png"},
    {"The Lost Blade of House Hollisk", 60, "Recover the lost blade of House Hollisk", "Difficulty Normal or higher.", "VMR_UNLOCK_KEY_STORY_VEYRABLADE.png"},
    {"Call of the Strong", 61, "Answer the commander's call and free the captured shock trooper", "Difficulty Normal or higher.", "VMR_UNLOCK_KEY_STORY_CALLOFSTRONG.png"},
    {"Freedom for Tovan Kesh", 62, "Clear Tovan Kesh's name and free him from a prince's bounty", "Difficulty Normal or higher.", "VMR_UNLOCK_KEY_STORY_TOVANKESH.png"},
    {"Wrathful Corsair", 63, "Strike down the wrathful pirate who haunts a merchant's skies", "Difficulty Hard or higher.", "VMR_UNLOCK_KEY_STORY_WRATHFULCORSAIR.png"},
    {"Crowned Smuggler", 64, "Help an underworld contact ascend to smuggler royalty", "Difficulty Normal or higher.", "VMR_UNLOCK_KEY_STORY_CROWNEDSMUGGLER.png"},
    {"Expert Xeno Hunter", 65, "Win 5 crew battles against xeno", "Difficulty Normal or higher in less than 5 years (before 215.03).", "VMR_UNLOCK_KEY_XENO1.png"},
    {"Xeno Slayer", 66, "Win 20 crew battles against xeno", "Difficulty Hard or higher in less than 10 years (before 220.03).", "VMR_UNLOCK_KEY_XENO2.png"},
    {"Plague Breaker", 67, "Cure the crimson pox (100/100 plague score)", "Difficulty Normal or higher.", "VMR_UNLOCK_KEY_STORY_PLAGUE.png"},
    {"Coalition Founder", 68, "Rally 3 powerful princes to the Arbiter's cause", "Difficulty Normal or higher.", "VMR_UNLOCK_KEY_STORY_UCF.png"},
    {"Salvage Contractor", 69, "Salvage at an Orbital 25 times", "Difficulty Hard or higher in less than 10 years (before 220.03).", "VMR_UNLOCK_KEY_SALVAGE.png"},
    {"Antique Collector", 72, "Recover 10 relics while Salvaging at an Orbital", "Difficulty Hard or higher in less than 20 years (before 230.03).", "VMR_UNLOCK_KEY_RELICS.png"},
    {"Specialty Acquisitions", 75, "Discover 15 stashes of Rare Trade Goods while Salvaging", "Difficulty Hard or higher in less than 20 years (before 230.03).", "VMR_UNLOCK_KEY_RTG_SALVAGE.png"},
    {"Pit Fighter V", 78, "Earn a galactic badge of honor in the underworld in the pit fighting ring", "Difficulty Normal or higher.", "VMR_UNLOCK_KEY_STORY_PITFIGHT.png"},
    {"Duvori Slayer", 79, "Defend the quadrants from the Duvori scourge", "Difficulty Normal or higher.", "VMR_UNLOCK_KEY_STORY_DUVORI.png"},
};

// The second half of an unlock's data, matched to kUnlocks by row position alone. A new unlock has
// to be inserted at the same position in both tables.
struct UnlockReward {
    const char* reward;
    // Shows the reward, in contrast to the key image, which stands for the achievement. Pictures
    // may repeat: lock ids 11 and 30 use the same one.
    const char* picture;
};

// Index = lock id.
const UnlockReward kUnlockRewards[] = {
    {"Starting Ship: Stellar Falcon", "unlocks/unlock_Hammerhead_Blue.png"},
    {"Ship for Sale: Pallas Freighter", "unlocks/unlock_Aegis_Red.png"},
    {"Starting Ship: Galtak Freighter", "unlocks/unlock_Lancer_Green.png"},
    {"Starting Ship: Palace Interceptor", "unlocks/unlock_JackKnife_Blue.png"},
    {"Starting Ship: Longbolt", "unlocks/unlock_BladeCutter_Yellow.png"},
    {"Starting Contact: Blackheart", "unlocks/unlock_blackheart.png"},
    {"Starting Contact: Retired Spy", "unlocks/unlock_retiredspy.png"},
    {"Starting Profession: Commander", "unlocks/unlock_prof_commander.png"},
    {"Ship for Sale: Skylift Carrier", "unlocks/unlock_Claymore_Red.png"},
    {"No reward", "unlocks/unlock_tbd.png"},
    {"Starting Contact: Prospector", "unlocks/unlock_prospector.png"},
    {"Ship for Sale: Azurite Cruiser", "unlocks/unlock_Glaive_Blue.png"},
    {"Ship for Sale: Obsidian Carrier", "unlocks/unlock_Glaive_Red.png"},
    {"Starting Ship: Aeternum Vindex", "unlocks/unlock_Stalker_White.png"},
    {"Ship for Sale: Victus Interceptor", "unlocks/unlock_JackKnife_Red.png"},
    {"Starting Profession: Assassin", "unlocks/unlock_prof_assassin.png"},
    {"Starting Ship: Delga Megalift", "unlocks/unlock_Bulker_White.png"},
    {"No reward", "unlocks/unlock_tbd.png"},
    {"Starting Contact: Court Assassin", "unlocks/unlock_courtassassin.png"},
    {"Starting Profession: Shock Trooper", "unlocks/unlock_prof_strooper.png"},
    {"Starting Profession: Scavenger", "unlocks/unlock_prof_scavenger.png"},
    {"Starting Contact: FDF Commander", "unlocks/unlock_fdfcommander.png"},
    {"Starting Profession: Diplomat", "unlocks/unlock_prof_diplomat.png"},
    {"No reward", "unlocks/unlock_tbd.png"},
    {"Starting Contact: Weapons Smuggler", "unlocks/unlock_weaponssmuggler.png"},
    {"Start Contact: Retired Xeno-Hunter", "unlocks/unlock_xenohunter.png"},
    {"No reward", "unlocks/unlock_tbd.png"},
    {"Starting Contact: Academy Doctor", "unlocks/unlock_academydoctor.png"},
    {"Ship for Sale: Horizon Highliner", "unlocks/unlock_Horizon_Red.png"},
    {"Starting Ship: Reach Vindex", "unlocks/unlock_Dart_Liner.png"},
    {"Ship for Sale: Larimar Battlecruiser", "unlocks/unlock_Glaive_Blue.png"},
    {"No reward", "unlocks/unlock_tbd.png"},
    {"No reward", "unlocks/unlock_tbd.png"},
    {"Ship for Sale: Horizon Cruiser", "unlocks/unlock_Horizon_Green.png"},
};

// The reward lookups check a lock id against kUnlocks but then index kUnlockRewards, so a shorter
// reward table would be read past its end. Only the lengths are compared here; rows in the wrong
// order still compile.
static_assert(sizeof kUnlockRewards / sizeof kUnlockRewards[0] == sizeof kUnlocks / sizeof kUnlocks[0],
              "one reward per unlock");

// Awards whose image is not the key image of the unlock they grant (if any).
struct AwardImage {
    // An award type, counted from 1 like grantedByAward.
    int awardType;
    const char* image;
};

// Awards 69, 72 and 75 also grant unlocks, and their rows here override the key images of those
// unlocks. The other awards listed grant none and would otherwise get the general award picture.
const AwardImage kOwnAwardImages[] = {
    {54, "VMR_UNLOCK_KEY_ARTIFACT3.png"},       {69, "VMR_UNLOCK_KEY_SALVAGE_25.png"},
    {70, "VMR_UNLOCK_KEY_SALVAGE_50.png"},      {71, "VMR_UNLOCK_KEY_SALVAGE_100.png"},
    {72, "VMR_UNLOCK_KEY_SALVAGE_RELIC_10.png"}, {73, "VMR_UNLOCK_KEY_SALVAGE_RELIC_20.png"},
    {74, "VMR_UNLOCK_KEY_SALVAGE_RELIC_30.png"}, {75, "VMR_UNLOCK_KEY_SALVAGE_RTG_15.png"},
    {76, "VMR_UNLOCK_KEY_SALVAGE_RTG_30.png"},  {77, "VMR_UNLOCK_KEY_SALVAGE_RTG_50.png"},
};

// Derived from the name table, so the range checks that use it follow when a name is added at the
// end.
constexpr int kAwardTypeCount = static_cast<int>(sizeof kAwardNames / sizeof kAwardNames[0]);

// The single range check for lock ids, which run from 0 to 33. The result points into the constant
// table and must not be freed. The -1 that awardUnlockIndex returns for an award without an unlock
// also ends up as null here, so it can be passed on to the lookups below and gives their fallback.
const Unlock* findUnlock(int lockId)
{
    return lockId >= 0 && lockId < static_cast<int>(sizeof kUnlocks / sizeof kUnlocks[0]) ? &kUnlocks[lockId]
                                                                                         : nullptr;
}

}  // namespace

// Type 1 reads index 0, "Planetary Traveler", and type 79 reads index 78, "Brood Slayer". Type 0
// has to be refused, since it would read index -1.
const char* awardName(int awardType)
{
    if (awardType < 1 || awardType > static_cast<int>(sizeof kAwardNames / sizeof kAwardNames[0])) {
        return "ERROR";
    }
    return kAwardNames[awardType - 1];
}

// Takes a lock id, not an award type: 4 gives "Big Network" here, while awardName(4) gives
// "Battlemaster".
const char* achievementName(int lockId)
{
    const Unlock* unlock = findUnlock(lockId);
    return unlock != nullptr ? unlock->name : "ERROR";
}

// The goal text leaves out the difficulty and the deadline; those come from
// achievementTimeLimitText.
const char* achievementGoal(int lockId)
{
    const Unlock* unlock = findUnlock(lockId);
    return unlock != nullptr ? unlock->goal : "ERROR";
}

// The text names the required difficulty as well as the deadline, and for some unlocks, such as
// lock id 15, the difficulty is all it holds.
const char* achievementTimeLimitText(int lockId)
{
    const Unlock* unlock = findUnlock(lockId);
    return unlock != nullptr ? unlock->timeLimit : "ERROR";
}

// The fallback is again the name of a picture and not "ERROR", so the result can be used as an
// image name in either case.
const char* unlockKeyImage(int lockId)
{
    const Unlock* unlock = findUnlock(lockId);
    return unlock != nullptr ? unlock->keyImage : "icon_event_travel_good.png";
}

// Searches the unlocks for the one this award grants: award 26 gives lock id 3, while award 5
// grants nothing and gives -1. Since 0 is a valid lock id, callers must test for a negative result
// and not for zero.
int awardUnlockIndex(int awardType)
{
    if (awardType < 1 || awardType > kAwardTypeCount) {
        return -1;
    }
    // The loop counter is itself the lock id, because the rows are in lock id order.
    for (int lockId = 0; lockId < static_cast<int>(sizeof kUnlocks / sizeof kUnlocks[0]); ++lockId) {
        if (kUnlocks[lockId].grantedByAward == awardType) {
            return lockId;
        }
    }
    return -1;
}

// Tries three sources in order: the award's own image, the key image of the unlock it grants, then
// a general award picture. Award 69 stops at the first, award 4 takes the key image of lock id 0,
// and award 5 falls through to the general one.
const char* awardImage(int awardType)
{
    // An unknown type gets a different picture from a valid award that merely has no image of its
    // own.
    if (awardType < 1 || awardType > kAwardTypeCount) {
        return "ui_frame_dropout.png";
    }
    // This search must come before the unlock lookup, or awards 69, 72 and 75 would show their
    // unlock's key image.
    for (const AwardImage& own : kOwnAwardImages) {
        if (own.awardType == awardType) {
            return own.image;
        }
    }
    const int lockId = awardUnlockIndex(awardType);
    // The sign test comes before the indexing because -1, for an award without an unlock, is no
    // valid row.
    return lockId >= 0 ? kUnlocks[lockId].keyImage : "VMR_UNLOCK_AWARD.png";
}

// Here findUnlock only checks the range; the text comes from the parallel table at the same index.
// "No reward" is a regular entry, as for lock id 9, and differs from "ERROR", which marks an
// unknown id.
const char* unlockRewardText(int lockId)
{
    return findUnlock(lockId) != nullptr ? kUnlockRewards[lockId].reward : "ERROR";
}

// Gives the picture of the reward, where unlockKeyImage gives that of the achievement. Both share
// the same fallback for an unknown id.
const char* unlockImage(int lockId)
{
    return findUnlock(lockId) != nullptr ? kUnlockRewards[lockId].picture : "icon_event_travel_good.png";
}
