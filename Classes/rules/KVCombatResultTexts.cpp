/*
 * Picks the texts and icon for the end of a ship combat from two constant tables indexed by code
 * minus one. The two outcome functions share one table and one range, so a text and its icon come
 * from the same row. The end reasons have their own table and answer an unknown code with an empty
 * text instead of "ERROR". The returned pointers are to string literals, which need no freeing and
 * do not expire.
 */
#include "rules/KVCombatResultTexts.h"

namespace {

struct DefeatOutcome {
    const char* finalText;
    // Null when the outcome does not end the career, as for the looted cargo of outcome 1;
    // defeatOutcomeText then uses finalText whatever the difficulty.
    const char* sparedText;
    const char* icon;
};

// Index = outcome - 1.
const DefeatOutcome kDefeatOutcomes[] = {
    {"The enemy Captain has emptied our Cargo bay carrying off anything we were carrying.", nullptr,
     "clist_result_loot.png"},
    {"The enemy captain had good reason to believe that the ship contained contraband materials or passengers and "
     "has searched our vessel.",
     nullptr, "clist_result_loot.png"},
    {"After completing the paperwork, the enemy has placed you in cryogenic storage for transportation to a faction "
     "prison ship. You will no doubt spend a number of years incarcerated in appalling conditions, before you are "
     "released or gain a chance to escape.",
     nullptr, "clist_result_prison.png"},
    {"The Captain's crimes and reputation have finally come full circle and there is no escape from the scales of "
     "justice. Death for the guilty is swift in the void. The Captain's career ends here.",
     "The Captain's crimes and reputation have finally come full circle and there would be no escape from the scales "
     "of justice. Death for the guilty is swift in the void. Due to your Game Difficulty, you have escaped "
     "Execution. Otherwise, your career would end here.",
     "clist_result_death.png"},
    {"This Captain has died. Your charter will return to your cohort or family under Kethrin Law. The final entry in "
     "this Captain's log will conclude your story.",
     "This Captain has nearly escaped death. Only your Game Difficulty prevented your demise. If you had perished, "
     "this would have been the end of your career. Your charter would return to your cohort or family under Kethrin "
     "Law.",
     "clist_result_death.png"},
    {"The factions compile evidence to prove the captain is a criminal and a dangerous one at that. However, there "
     "was no conviction. Your crimes have been carefully documented and reported, but for now, you are free to go.",
     nullptr, "clist_result_reploss.png"},
    {"During the battle our ship's hull was breached. Death aboard the Ship was not necessarily swift but it was "
     "certain.",
     "During the battle our Ship's Hull was breached. Only our Game Difficulty has prevented your certain death and "
     "the end of your career.",
     "clist_result_death.png"},
    {"The enemy captain has filed a detailed report of our activities, ship and crew with Faction security forces.",
     nullptr, "clist_result_reploss.png"},
};

// Both outcome functions check against this count, so a row appended to the table becomes valid
// for the text and the icon together.
constexpr int kDefeatOutcomeCount = static_cast<int>(sizeof kDefeatOutcomes / sizeof kDefeatOutcomes[0]);

// Index = end reason - 1.
const char* const kEndReasons[] = {
    "hull was ruptured",
    "engines were destroyed",
    "piloting capability was reduced to nothing",
    "operation capability was utterly destroyed",
    "crew was defeated",
    "Captain was incapacitated",
    "",
    "",
    "",
    "hull was ruptured, but the Captain fled in an escape shuttle",
    "crew surrendered",
};

}  // namespace

const char* defeatOutcomeText(int outcome, bool deathIsFinal)
{
    if (outcome < 1 || outcome > kDefeatOutcomeCount) {
        return "ERROR";
    }
    const DefeatOutcome& row = kDefeatOutcomes[outcome - 1];
    // Two conditions must hold for the spared wording: death is not final and the row has such a
    // text. With deathIsFinal false, outcome 4 tells of an escaped execution, while outcome 3
    // still gives its one prison text.
    return !deathIsFinal && row.sparedText != nullptr ? row.sparedText : row.finalText;
}

const char* defeatOutcomeIcon(int outcome)
{
    // The range test is decided before the table is indexed, so outcome 0 or 9 does not read
    // outside it. Outcome 8 reads row 7, the reputation loss icon.
    return outcome < 1 || outcome > kDefeatOutcomeCount ? "ERROR" : kDefeatOutcomes[outcome - 1].icon;
}

// An empty result does not tell a blank entry from an unknown code: 8 and 20 look alike to the
// caller. The blank entries keep reasons 10 and 11 at indexes 9 and 10.
const char* combatEndReasonText(int endReason)
{
    if (endReason < 1 || endReason > static_cast<int>(sizeof kEndReasons / sizeof kEndReasons[0])) {
        return "";
    }
    return kEndReasons[endReason - 1];
}
