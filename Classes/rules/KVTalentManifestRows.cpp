/*
 * Sorts talents into counting classes and holds the manifest table whose rows are keyed by those
 * same classes. A talent's numbers and skill go through talentClass, which tries the talent type,
 * then the action and result pair, and at last falls back to the bare action type. The table
 * builds its keys with the same header helpers, so a talent belongs to a row exactly when the two
 * integers are equal. rowsWithoutTalents joins both halves: it collects the classes the talents
 * hold and walks the table for rows left without one. A new class therefore needs both its rule
 * and its row.
 */
#include "rules/KVTalentManifestRows.h"

#include <array>
#include <set>

namespace talentmanifest {

namespace {

// Talent types that are classes of their own, whatever their action and result. Each has a row
// keyed with T() in the table below. The array's size is written out: an eleventh value does not
// compile until the 10 is raised, while a size larger than the list fills the rest with 0, and
// then a talent of type 0, the default in TalentKind, would match as typed.
constexpr std::array<int, 10> kTypedTalents = {101, 114, 117, 134, 150, 196, 215, 260, 399, 428};

// The pair class of a card-draw talent; -1 when the pair names no row.
int cardDrawClass(int talentType, int actionType, int resultType, const std::string& skill)
{
    // Tests the captured result type against a short list, so that each case below spells out the
    // results that have a row. A known action with an unlisted result still gives -1: action 52
    // with result 3 is one such pair.
    auto is = [resultType](std::initializer_list<int> values) {
        for (int v : values) {
            if (v == resultType) {
                return true;
            }
        }
        return false;
    };
    // The three classes of numbers stay apart by size: a pair class starts at 2000000, so -1 can't
    // be mistaken for one. Each class returned here has a row in the table, and a result added to
    // a list needs a row with the same P() key.
    switch (actionType) {
    case 51:
        // Result 23 under action 51 stands for four different rows, which only the skill, and in
        // one case the talent type, can tell apart. The variant goes into the last digit: 2000000
        // + 51 * 1000 + 23 * 10 + 1 = 2051231 for variant 1, up to 2051234 for variant 4. The
        // skill names are compared exactly, case included.
        if (resultType == 23) {
            if (skill == "SKILLS_INTIMIDATE") {
                return byActionResult(51, 23, 1);
            }
            if (skill == "SKILLS_EXPLORER") {
                // Explorer talents share variant 1 with the intimidate ones, except talent type
                // 400, which gets the Rare Trade Goods row. Type 400 must stay out of
                // kTypedTalents, since talentClass would then return before this test and that row
                // would count nothing.
                return byActionResult(51, 23, talentType == 400 ? 2 : 1);
            }
            // Any skill not named above, an empty one included, lands in variant 4, the ship
            // repair row.
            return byActionResult(51, 23, skill == "SKILLS_DOCTOR" ? 3 : 4);
        }
        // These results need no skill, so the variant stays 0: result 8 gives 2051080. Result 23
        // is missing from the list because the branch above has already returned for it.
        return is({8, 11, 12, 13, 24, 29, 40}) ? byActionResult(51, resultType) : -1;
    case 52: return is({1, 8}) ? byActionResult(52, resultType) : -1;
    case 53:
    case 55:
    // The three actions accept the same results but keep separate classes, because the action type
    // itself goes into the number: result 11 gives 2053110, 2055110 or 2057110, which are the
    // reroll rows of Spying, Patrolling and Blockading.
    case 57: return is({11, 12, 13, 23, 24, 29}) ? byActionResult(actionType, resultType) : -1;
    case 54: return is({3, 8}) ? byActionResult(54, resultType) : -1;
    case 56: return is({1}) ? byActionResult(56, resultType) : -1;
    case 58: return is({1, 8}) ? byActionResult(58, resultType) : -1;
    case 79:
        // Results 8, 13 and 23 are counted together under the key of 13, as the table has a single
        // Swap Market Access row for them. A row keyed P(79, 8) or P(79, 23) would never find a
        // talent.
        if (is({8, 13, 23})) {
            return byActionResult(79, 13);
        }
        return is({3, 11, 12, 29}) ? byActionResult(79, resultType) : -1;
    case 80: return is({1}) ? byActionResult(80, resultType) : -1;
    case 101:
        // As with action 51, result 23 is split by skill, here in two: repair talents get the ship
        // repair row (2101231) and those of any other skill the Swap Salvage row (2101232).
        if (resultType == 23) {
            return byActionResult(101, 23, skill == "SKILLS_REPAIR" ? 1 : 2);
        }
        return is({8, 11, 12, 13, 24, 29, 40}) ? byActionResult(101, resultType) : -1;
    // Result 0 is a real value here, with the cargo rewards row at 2102000. Since TalentKind
    // starts with result type 0, a talent of action 102 whose result was not filled in counts for
    // that row.
    case 102: return is({0, 1, 5, 8, 9}) ? byActionResult(102, resultType) : -1;
    // Actions outside the card draws are left to talentClass, which uses the action type itself as
    // the class.
    default: return -1;
    }
}

// Short forms of the header's helpers, to keep the table's rows readable. A row with a plain
// number counts a bare action type instead, so T(117) and 117 are different classes: 1000117 is
// the wilderness repair and 117 the refuel discount.
constexpr int T(int talentType) { return byTalentType(talentType); }
constexpr int P(int actionType, int resultType, int variant = 0)
{
    // The variant is given only where result 23 is split by skill; elsewhere its 0 has to match
    // the 0 that cardDrawClass leaves in place.
    return byActionResult(actionType, resultType, variant);
}

}  // namespace

// The order of the rules matters. A listed talent type wins even when its action and result would
// also form a pair: type 428 counts for the Xeno row at 1000428 and not for a Patrolling pair,
// whatever its other values. The skill is looked at only for result 23 of actions 51 and 101.
int talentClass(int talentType, int actionType, int resultType, const std::string& skillType)
{
    for (int typed : kTypedTalents) {
        if (typed == talentType) {
            return byTalentType(talentType);
        }
    }
    const int pair = cardDrawClass(talentType, actionType, resultType, skillType);
    // A pair without a row falls back to its action type. For the card-draw actions no row has
    // that bare number, so action 51 with result 5 becomes class 51 and counts nowhere.
    return pair != -1 ? pair : actionType;
}

const char* sectionTitle(int section)
{
    // The position in this list is the section number used in the table, so the titles and the
    // rows' first values have to be reordered together. With fewer titles than kSectionCount the
    // last entries would be null pointers; with more, the list does not compile.
    static const char* const titles[kSectionCount] = {
        "SKILL SAVING",      "SHIP ENCOUNTERS", "CREW MANAGEMENT AND SPICE HALL", "TRAVEL AND HYPERWARP",
        "AFTER LANDING",     "TRADING AND SMUGGLING", "STARPORT AND REPAIR", "CONTACTS",
        "BLOCKADING",        "PATROLLING",      "SPYING",                          "ORBITAL SALVAGE",
        "EXPLORING",         "BLACK MARKET",
    };
    // A number outside 0..13 gives an empty string, never null, so the result can be used as text
    // without a test.
    return section >= 0 && section < kSectionCount ? titles[section] : "";
}

// The table is built on the first call and the same vector is returned from then on, so references
// to its rows stay good while the program runs. The order is written by hand, not sorted: a new
// row belongs inside its section's block. Two classes, T(150) and T(117), stand in both section 4
// and section 6, so a class doesn't identify a single row.
const std::vector<Row>& rows()
{
    static const std::vector<Row> table = {
        // Skill saving
        {0, 1, "talent_skill_shipops_normal.png", "Ship Ops Skill Save", "Automatically passes a failed Ship Ops test"},
        {0, 2, "talent_skill_pilot_normal.png", "Pilot Skill Save", "Automatically passes a failed Pilot test"},
        {0, 3, "talent_skill_eletrconics_normal.png", "Electronics Skill Save",
         "Automatically passes a failed Electronics test"},
        {0, 4, "talent_skill_navigation_normal.png", "Navigation Skill Save",
         "Automatically passes a failed Navigation test"},
        {0, 5, "talent_skill_tactics_normal.png", "Tactics Skill Save", "Automatically passes a failed Tactics test"},
        {0, 6, "talent_skill_repair_normal.png", "Repair Skill Save", "Automatically passes a failed Repair test"},
        {0, 7, "talent_skill_command_normal.png", "Command Skill Save", "Automatically passes a failed Command test"},
        {0, 8, "talent_skill_doctor_normal.png", "Doctor Skill Save", "Automatically passes a failed Doctor test"},
        {0, 9, "talent_skill_intimidate_normal.png", "Intimidate Skill Save",
         "Automatically passes a failed Intimidate test"},
        {0, 24, "talent_skill_negotiate_normal.png", "Negotiate Skill Save",
         "Automatically passes a failed Negotiate test"},
        {0, 25, "talent_skill_stealth_normal.png", "Stealth Skill Save", "Automatically passes a failed Stealth test"},
        {0, 26, "talent_skill_explorer_normal.png", "Explorer Skill Save", "Automatically passes a failed Explore test"},
        // Ship encounters
        {1, T(215), "talent_nav_skipvoid_normal.png", "Any Captain Type", "Ends encounter with any enemy captain type"},
        {1, 71, "talent_smuggler_forged_permit_normal.png", "Military Officers, Zealots, Spies",
         "Reduces hostility of any military ship"},
        {1, T(101), "talent_mo_stiffsalute_normal.png", "Military Officers", "Ends encounter with any Military Officer"},
        {1, 72, "talent_encounter_pirates_normal.png", "Pirates", "Turns aside an encounter with Pirates"},
        {1, 73, "talent_encounter_hunters_normal.png", "Bounty Hunters", "Turns aside an encounter with Bounty Hunters"},
        {1, 74, "talent_pirate_extort_normal.png", "Merchants", "Compels Merchants to dump cargo without a fight"},
        {1, 103, "talent_encounter_smugglers_normal.png", "Smugglers", "Turns aside an encounter with Smugglers"},
        {1, 118, "talent_encounter_spies_normal.png", "Spies", "Turns aside an encounter with Spies"},
        {1, 65, "talent_encounter_hideout_normal.png", "Hideout", "Hides the ship from a hostile encounter"},
        {1, 64, "talent_encounter_rep_normal.png", "Rep Protection", "Keeps Rep from falling after an encounter"},
        {1, T(399), "talent_nav_flashcharge_normal.png", "Flash Charge", "Rush to engage starts combat at range 4 or 3"},
        // Crew management and spice hall
        {2, 13, "talent_crew_recruits_normal.png", "Enhanced Recruits", "Recruits join with better skills"},
        {2, 41, "talent_zealot_unbendinglaw_normal.png", "Prevent Desertion",
         "Bribes a deserting crew to stay on for $2 salary increase"},
        {2, 49, "talent_doctor_lifesaver_normal.png", "Life Saving Care",
         "Prevents a fatality during ship combat, blockade, spying, patrol or black market"},
        {2, 18, "talent_crew_spicehall_normal.png", "Spice Hall", "Raises the crew's spirits in the Spice Hall"},
        {2, 21, "talent_crew_wages_normal.png", "Paying Wages", "Lifts the crew's spirits on pay day"},
        {2, 81, "talent_crew_doctor_normal.png", "Doctor", "Heals the wounded crew between landings"},
        {2, 42, "talent_crew_mutiny_normal.png", "Mutiny", "Talks down a mutiny before it starts"},
        // Travel and hyperwarp
        {3, 35, "talent_travel_hyperwarp_normal.png", "Efficient Hyperwarp", "Reduces the fuel a hyperwarp jump burns"},
        {3, 63, "talent_pilot_landfall_normal.png", "Safe Landing", "Reduces landing operation cost to 1 Fuel and 1 Turn"},
        {3, 20, "talent_elo_shielding_normal.png", "Radiation and Ion Storms",
         "Protects against the ravages of Radiation (quadrant) and Ion (system) Storms"},
        {3, 46, "talent_travel_meteors_normal.png", "Meteor Storms", "Protects the hull from Meteor Storms in orbit"},
        {3, 39, "talent_travel_rumors_normal.png", "Orbital Rumors", "May learn a Rumor when entering orbit"},
        // After landing
        {4, T(260), "talent_doctor_generous_normal.png", "Generous in Service",
         "Well-prepared medical ship can doctor local populace and may gain Rep"},
        {4, T(196), "talent_elo_listening_normal.png", "Listening Post",
         "May gain introduction to new faction Contact when landing in zone"},
        {4, T(114), "talent_explorer_unseentraces_normal.png", "Unseen Traces",
         "May gain introduction to new Contact when landing in wilderness"},
        {4, T(134), "talent_spy_secretsunbound_normal.png", "Secrets Unbound",
         "May gain Intel about local faction when landing in zone"},
        {4, T(150), "talent_engineer_portmaint_normal.png", "Repair on Urban Landing",
         "Repairs your ship when landing in urban zone"},
        {4, T(117), "talent_explorer_repairs_normal.png", "Repair on Wilderness Landing",
         "Repairs your ship when landing in wilderness"},
        // Trading and smuggling
        {5, 36, "talent_merchant_profits_normal.png", "Exchange Trade over $5,000",
         "Increase Rep, meet a Contact or bonus profits"},
        {5, 95, "talent_merchant_bigprofits_normal.png", "Exchange Trade over $50,000",
         "Greater Rep, Contacts or profits from a large trade"},
        {5, 38, "talent_smuggler_profits_normal.png", "Black Market Trade over $5,000",
         "Increase Rep, meet a Contact or bonus profits on the Black Market"},
        {5, 94, "talent_smuggler_bigprofits_normal.png", "Black Market Trade over $50,000",
         "Greater rewards from a large Black Market trade"},
        {5, 96, "talent_merchant_tradewar_normal.png", "Trading during Trade War or Trade Ban",
         "Bonus profits while a Trade War or Trade Ban rages"},
        {5, 37, "talent_merchant_artifacts_normal.png", "Sell Xeno Artifacts in Exchange or Black Market",
         "Better prices for Xeno Artifacts"},
        // Starport and repair
        {6, 43, "talent_discount_repair_normal.png", "Ship Repair Discount", "Reduces price for ship repairs"},
        {6, 117, "talent_discount_fuel_normal.png", "Refuel Discount", "Reduces price for water-fuel"},
        {6, 44, "talent_discount_upgrade_normal.png", "Ship Upgrade Discount", "Reduces price for ship upgrades"},
        {6, 45, "talent_discount_ships_normal.png", "New Ships", "Reduces price for new ships"},
        {6, 111, "talent_discount_craft_normal.png", "New Craft", "Reduces price for new small craft"},
        {6, T(150), "talent_engineer_portmaint_normal.png", "Repair on Urban Landing",
         "Repairs your ship when landing in urban zone"},
        {6, T(117), "talent_explorer_repairs_normal.png", "Repair on Wilderness Landing",
         "Repairs your ship when landing in wilderness"},
        // Contacts
        {7, 31, "talent_money_rank_normal.png", "Military Rank", "Reduces price for new grades of Military Rank"},
        {7, 32, "talent_money_permit_normal.png", "Trade Permit", "Reduces price for new grades of Trade Permit"},
        {7, 33, "talent_money_edict_normal.png", "Edict", "Reduces price for new grades of death warrant Edict"},
        {7, 34, "talent_contact_traits_normal.png", "Reveal Traits", "Reveals the hidden Traits of a Contact"},
        {7, 82, "talent_contact_intel_normal.png", "Sell Intel", "Better prices when selling Intel to a Contact"},
        {7, 122, "talent_contact_science_normal.png", "Sell Science", "Better prices when selling Science to a Contact"},
        {7, 91, "talent_contact_intro_normal.png", "Introductions", "A Contact may introduce you to another"},
        // Blockading
        {8, P(57, 11), "talent_blockade_reroll_normal.png", "Reroll Risk",
         "When Blockading in the orbit of a system, reroll a risk card"},
        {8, P(57, 12), "talent_blockade_remove_normal.png", "Remove Risk",
         "When Blockading in the orbit of a system, remove a risk card"},
        {8, P(57, 13), "talent_blockade_merchant_normal.png", "Swap Merchant Reward",
         "Replace a risk card with a Merchant Ship reward"},
        {8, P(57, 23), "talent_blockade_tithe_normal.png", "Swap Tithe or Influence Conflict",
         "Replace a risk card with a Tithe or Conflict reward"},
        {8, P(57, 24), "talent_blockade_mission_normal.png", "Swap Mission Reward",
         "Replace a risk card with a Mission Success reward"},
        {8, P(57, 29), "talents_blockade_reroll_all_normal.png", "Reroll Entire Hand",
         "Reroll all 5 cards and draw a new hand"},
        {8, 114, "talent_pirate_bonus_cargo_normal.png", "Looter's Instinct",
         "When drawing a Merchant Ship reward card, extra bonus cargo is added"},
        {8, P(58, 1), "talent_blockade_passive_normal.png", "Increase All Rewards",
         "Increase all rewards from Blockading"},
        {8, P(58, 8), "talent_blockade_credits_normal.png", "Increase Credit Rewards",
         "Increase all credit rewards from Blockading"},
        // Patrolling
        {9, P(55, 11), "talent_patrol_reroll_normal.png", "Reroll Risk", "When Patrolling a system, reroll a risk card"},
        {9, P(55, 12), "talent_patrol_remove_normal.png", "Remove Risk", "When Patrolling a system, remove a risk card"},
        {9, P(55, 13), "talent_patrol_rep_normal.png", "Swap Rep or Conflict Reward",
         "Replace a risk card with a Rep or Conflict reward"},
        {9, P(55, 23), "talent_patrol_pirate_normal.png", "Swap Pirate Encounter",
         "Replace a risk card with a Pirate Ship encounter"},
        {9, T(428), "talent_patrol_xeno_normal.png", "Swap Xeno Encounter",
         "Replace a risk card with a dreaded Xeno Ship"},
        {9, P(55, 24), "talent_patrol_mission_normal.png", "Swap Mission Reward",
         "Replace a risk card with a Mission Success reward"},
        {9, P(55, 29), "talents_patrol_reroll_all_normal.png", "Reroll Entire Hand",
         "Reroll all 5 cards and draw a new hand"},
        {9, P(56, 1), "talent_patrol_passive_normal.png", "Increase All Rewards", "Increase all rewards from Patrolling"},
        // Spying
        {10, P(53, 11), "talent_spy_reroll_normal.png", "Reroll Risk",
         "When Spying in the orbit of a system, reroll a risk card"},
        {10, P(53, 12), "talent_spy_remove_normal.png", "Remove Risk",
         "When Spying in the orbit of a system, remove a risk card"},
        {10, P(53, 23), "talent_spy_credits_normal.png", "Swap Credits Reward",
         "Replace a risk card with a Credits reward"},
        {10, P(53, 13), "talents_spy_intel_normal.png", "Swap Intel Reward",
         "Replace a risk card with an Intel Records reward"},
        {10, P(53, 24), "talent_spy_mission_normal.png", "Swap Mission Reward",
         "Replace a risk card with a Mission Success reward"},
        {10, P(53, 29), "talents_spy_reroll_all_normal.png", "Reroll Entire Hand",
         "Reroll all 5 cards and draw a new hand"},
        {10, P(54, 3), "talent_spy_rumor_normal.png", "Learn Rumor", "May learn a Rumor while Spying"},
        {10, P(54, 8), "talent_spy_passive_normal.png", "Increase Intel Rewards",
         "Increase all Intel rewards from Spying"},
        // Orbital salvage
        {11, P(101, 11), "talent_salvage_reroll_normal.png", "Reroll Risk",
         "When Salvaging at an orbital Rumor, reroll a risk card"},
        {11, P(101, 12), "talent_salvage_remove_normal.png", "Remove Risk",
         "When Salvaging at an orbital Rumor, remove a risk card"},
        {11, P(101, 8), "talent_salvage_xp_normal.png", "Swap Experience Reward",
         "Replace a risk card with an Experience reward"},
        {11, P(101, 23, 1), "talent_salvage_shiprepair_normal.png", "Swap Ship Repairs",
         "Replace a risk card with a Ship Repair reward"},
        {11, P(101, 13), "talent_salvage_rtg_normal.png", "Swap Rare Trade Goods",
         "Replace a risk card with Rare Trade Goods reward"},
        {11, P(101, 23, 2), "talent_salvage_reroll_money_normal.png", "Swap Salvage",
         "Replace a risk card with Salvage reward"},
        {11, P(101, 24), "talent_salvage_mission_normal.png", "Swap Mission Reward",
         "Replace a risk card with a Mission Success reward"},
        {11, P(101, 29), "talent_salvage_reroll_all_normal.png", "Reroll Entire Hand",
         "Reroll all 5 cards and draw a new hand"},
        {11, P(102, 1), "talent_salvage_passive_normal.png", "Increase Credit Rewards",
         "Increase all credit rewards from Salvaging"},
        {11, P(102, 8), "talent_salvage_intel_normal.png", "Increase Credit and Intel Rewards",
         "Increase all credit and Intel rewards from Salvaging"},
        {11, P(102, 9), "talent_salvage_rep_normal.png", "Increase Rep Rewards", "Increase all Rep rewards from Salvaging"},
        {11, P(102, 5), "talent_salvage_rumor_normal.png", "Predicts Rumor Duration",
         "Tells how long an orbital Rumor will last"},
        {11, P(102, 0), "talent_salvage_passive_normal.png", "Increase Cargo Rewards",
         "Increase all cargo rewards from Salvaging"},
        {11, P(101, 40), "talent_salvage_science_normal.png", "Swap Science Records",
         "Replace a risk card with a Science Records card"},
        // Exploring
        {12, P(51, 11), "talent_explorer_reroll_normal.png", "Reroll Risk", "When Exploring wilderness, reroll a risk card"},
        {12, P(51, 12), "talent_explorer_remove_normal.png", "Remove Risk", "When Exploring wilderness, remove a risk card"},
        {12, P(51, 13), "talent_explorer_reward_normal.png", "Swap Reward", "Replace a risk card with a reward card"},
        {12, P(51, 23, 1), "talent_explorer_xeno_normal.png", "Swap Artifact or Xeno Reward",
         "Replace a risk card with an Artifact or Xeno card"},
        {12, P(51, 23, 2), "talent_explorer_rtg_normal.png", "Swap Rare Trade Goods",
         "Replace a risk card with Rare Trade Goods reward"},
        {12, P(51, 8), "talent_explorer_xp_normal.png", "Swap Experience Reward",
         "Replace a risk card with an Experience reward"},
        {12, P(51, 23, 3), "talent_explorer_healer_normal.png", "Swap Healing", "Replace a risk card with Healing reward"},
        {12, P(51, 23, 4), "talent_explorer_shiprepair_normal.png", "Swap Ship Repairs",
         "Replace a risk card with a Ship Repair reward"},
        {12, P(51, 24), "talent_explorer_mission_normal.png", "Swap Mission Reward",
         "Replace a risk card with a Mission Success reward"},
        {12, P(51, 29), "talents_explorer_reroll_all_normal.png", "Reroll Entire Hand",
         "Reroll all 5 cards and draw a new hand"},
        {12, P(52, 1), "talent_explorer_passive_normal.png", "Increase All Rewards",
         "Increase all rewards from Exploring"},
        {12, P(52, 8), "talent_explorer_artifacts_normal.png", "Increase Artifact Rewards",
         "Increase all Artifact rewards from Exploring"},
        {12, P(51, 40), "talent_explorer_science_normal.png", "Swap Science Records",
         "Replace a risk card with a Science Records card"},
        // Black market
        {13, P(79, 11), "talent_blackmarket_reroll_normal.png", "Reroll Risk",
         "When accessing the Black Market, reroll a risk card"},
        {13, P(79, 12), "talent_blackmarket_remove_normal.png", "Remove Risk",
         "When accessing the Black Market, remove a risk card"},
        {13, P(79, 13), "talent_smuggler_underworld_normal.png", "Swap Market Access",
         "Replace a risk card with Market Access reward"},
        {13, P(79, 3), "talent_blackmarket_rumor_normal.png", "Swap Learn a Rumor",
         "Replace a risk card with a Rumor card"},
        {13, P(79, 29), "talents_smuggler_reroll_all_normal.png", "Reroll Entire Hand",
         "Reroll all 5 cards and draw a new hand"},
        {13, P(80, 1), "talent_blackmarket_access_normal.png", "Increase Access Level",
         "Raises the level of Black Market access"},
    };
    return table;
}

// Works in two passes: first the set of classes held, then the table in its own order, which the
// result keeps. With no talents it returns the whole table except the second rows of T(150) and
// T(117).
std::vector<Row> rowsWithoutTalents(const std::vector<TalentKind>& talents)
{
    // Several talents of one class collapse into one entry, as only presence matters here. A class
    // that has no row stays in the set without effect.
    std::set<int> held;
    for (const TalentKind& t : talents) {
        held.insert(talentClass(t.talentType, t.actionType, t.resultType, t.skillType));
    }
    std::vector<Row> missing;
    std::set<int> named;
    for (const Row& row : rows()) {
        // The second test both asks and records: insert tells whether the class is new to the
        // result. With no talent of type 150, the row in section 4 is added and the one in section
        // 6 is skipped; with one such talent, the first test drops both.
        if (held.count(row.countingClass) == 0 && named.insert(row.countingClass).second) {
            // The row is copied, but its icon, title and text still point at the table's string
            // literals, so the returned rows outlive this call and own no text.
            missing.push_back(row);
        }
    }
    return missing;
}

}  // namespace talentmanifest
