/*
 * Turns the numeric codes and skill keys of the game's rules into display text and icon names by
 * looking them up in constant tables. Three table shapes are used: dense lists counted from 1 and
 * read through fromOne, one list indexed directly by the component type, and sparse code-to-text
 * rows handed to lookUp. Values outside the dense lists give a fallback text instead of a failure,
 * so callers can show the result without checking first. The icon functions at the end build names
 * from the same codes, and the component one leans on the plural-name table to decide which types
 * are known. Nothing here changes state, so the functions can be called in any order.
 */
#include "rules/KVEnumTexts.h"
#include "rules/KVCodeTable.h"
#include "rules/KVKindIcons.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <iterator>

namespace {

using kvrules::CodeText;
using kvrules::lookUp;

// Index = value - 1.
template <size_t N>
const char* fromOne(const char* const (&table)[N], int value, const char* fallback)
{
    // The range test comes before the subtraction and the indexing, so 0, negative and too large
    // values never touch the table. N is deduced from the array, which means that adding an entry
    // widens the accepted range by itself. With the 14 professions, 14 reads table[13],
    // "Scientist", while 15 gives the fallback. The returned pointer is the table entry or the
    // fallback itself, not a copy, so callers must not free it.
    return value >= 1 && value <= static_cast<int>(N) ? table[value - 1] : fallback;
}

// Position is meaning in the tables read through fromOne: inserting or reordering an entry shifts
// the number of those after it. New entries belong at the end.
const char* const kProfessions[] = {"Bounty Hunter", "Smuggler", "Pirate", "Military Officer", "Merchant",
                                    "Explorer", "Spy", "Zealot", "Scavenger", "Assassin",
                                    "Diplomat", "Commander", "Xeno Hunter", "Scientist"};

// Skill numbers run from 1, "Pistols", to 17, "Explore". The texts are repeated in kSkillKeys, so
// a renamed skill has to be changed in both places to read the same by number and by key.
const char* const kSkills[] = {"Pistols", "Rifles", "Blades", "Evasion", "Tactics", "Stealth",
                               "Pilot", "Ship Ops", "Gunnery", "Repair", "Electronics", "Navigation",
                               "Doctor", "Command", "Negotiate", "Intimidate", "Explore"};

// Pairs a textual key with its display text. Both point at string literals, so a row owns nothing.
struct KeyText {
    const char* key;
    const char* text;
};

// The key and the shown text can differ in wording, as with SKILLS_MELEE and "Blades" or
// SKILLS_EXPLORER and "Explore", so the text can't be derived from the key. SKILLS_RANGED covers
// two skills at once and therefore has no number of its own in kSkills.
const KeyText kSkillKeys[] = {
    {"SKILLS_COMMAND", "Command"},
    {"SKILLS_DOCTOR", "Doctor"},
    {"SKILLS_ELECTRONICS", "Electronics"},
    {"SKILLS_EVASION", "Evasion"},
    {"SKILLS_EXPLORER", "Explore"},
    {"SKILLS_GUNNERY", "Gunnery"},
    {"SKILLS_HEAVY_FIREARMS", "Rifles"},
    {"SKILLS_INTIMIDATE", "Intimidate"},
    {"SKILLS_LIGHT_FIREARMS", "Pistols"},
    {"SKILLS_MELEE", "Blades"},
    {"SKILLS_NAVIGATION", "Navigation"},
    {"SKILLS_NEGOTIATE", "Negotiate"},
    {"SKILLS_PILOT", "Pilot"},
    {"SKILLS_REPAIR", "Repair"},
    {"SKILLS_SHIPOPS", "Ship Ops"},
    {"SKILLS_STEALTH", "Stealth"},
    {"SKILLS_TACTICS", "Tactics"},
    {"SKILLS_RANGED", "Pistols/Rifles"},
};

const char* const kAttributes[] = {"Strength", "Quickness", "Fortitude", "Wisdom", "Charisma", "Resilience"};
const char* const kCrewRanks[] = {"Captain", "Officer", "Crew"};
const char* const kSmallCraftTypes[] = {"Interdictor", "Bomber", "Shuttle"};
// This numbering is separate from the component types below: an autocannon is 1 here but 8 there,
// and 8 here is "HK Torpedo". Passing one kind of number to the other's function gives a plausible
// but wrong name.
const char* const kShipWeaponTypes[] = {"Autocannon", "Lance", "Plasma Cannon", "Railgun", "Gravity Driver",
                                        "Missile System", "Torpedo", "HK Torpedo", "Kados Bomb", "Shrike Rocket"};

// Index = component type; 0 and 7 name no type.
const char* const kComponentTypesPlural[] = {
    "ERROR", "Standard Bridges", "Scout Bridges", "Capital Bridges", "Battle Bridges", "Cargo Holds",
    "Torpedoes", "ERROR", "Autocannons", "Gravcannons", "Lances", "Missiles", "Plasma Cannons", "Railguns",
    "Crew Barracks", "Officer Quarters", "Weapon Lockers", "Sensor Arrays", "Sig Dampeners",
    "Passenger Quarters", "Prison Cells", "Fuel Tanks", "Water-Fuel Reclamation", "Exploration Extractors",
    "Exploration EVA Protections", "Exploration Seals", "Exploration Surface Scanners", "Fuel Scoops",
    "Orbital Platings", "Orbital Coatings", "Orbital Signal Arrays", "Salvage EVA Decks", "Salvage Bay",
    "Medical Bay", "Mass Dampener", "Mass Modulator", "Mass Reducer", "Goltha Scanners", "Void Engines",
    "Hyperwarp Engines", "Launch Bays", "Armored Bulkheads", "Deflector Arrays", "Reinforced Structures",
    "Battle Prows", "Hull Plating", "Reactor Spike Modules", "Pilot Assists", "Nav Assists",
    "Defense Pattern Matrices", "Peak Velocity Matrices", "Pulse Boosters", "ECCM Screen Matrices",
    "C-Tak Interceptor Systems", "Boarding Assault Modules", "Targeting Matrices",
    "Interlocking Sensor Matrices", "Railtrak Guidance Matrices", "Hangar Bays", "Joint Precision Launchers",
};

// Each row carries its own component type, so gaps are allowed and order doesn't set the meaning.
// Types 1 to 4, 38 and 39 have a plural name above but no row here. The numbers must agree with
// the positions in kComponentTypesPlural: 40 is "Launch Bays" there and the launch chamber here.
const CodeText kComponentTypeDescriptions[] = {
    {5, "Traditional cargo holds for velmorrans. Provides space for both goods and fuel"},
    {6, "Long-range hyperwarp weapon; deals light/moderate hull and void damage with high accuracy and crippling rate"},
    {8, "Close-range rapid-fire kinetic weapon; deals light hull damage with good accuracy against ships and small craft"},
    {9, "Close/mid-range heavy kinetic projectile weapon; deals massive hull damage but with low accuracy and cannot target small craft"},
    {10, "Mid-range energy beam weapon; deals moderate hull damage with steady accuracy and a high chance of critical hits"},
    {11, "Long-range guided weapon; deals moderate hull damage and tracks small craft with good accuracy"},
    {12, "Close-range superheated energy weapon; deals heavy hull and radiation damage with moderate accuracy"},
    {13, "Long-range magnetic accelerator; deals heavy hull damage with high accuracy but a slow rate of fire"},
    {14, "Living space for crew; however cannot exceed your ship hull's maximum life support"},
    {15, "Private cabins for officers; each officer of the crew needs a berth"},
    {16, "Secure racks that arm the crew for boarding actions and raise their defense in crew combat"},
    {17, "Long-range detection arrays that improve accuracy and reveal hidden ships in combat and orbit"},
    {18, "Signature dampeners that hide the ship from scans, aiding escape and covert orbital operations"},
    {19, "Cabins for paying passengers and guests carried on missions"},
    {20, "Secured cells that hold prisoners taken in crew combat or carried for bounties"},
    {21, "Dedicated tanks that add fuel capacity for long hyperwarp journeys"},
    {22, "Reclaims water-fuel from the ship's systems, lowering the cost of every jump"},
    {23, "Increases yield of Raw and Refined Resource discoveries during Exploration (does not stack, damaged on use)"},
    {24, "Protects the landing party from surface hazards during Exploration (does not stack, damaged on use)"},
    {25, "Seals the landing party's gear against toxic and corrosive worlds during Exploration (does not stack, damaged on use)"},
    {26, "Scans the surface for artifacts and caches, improving rare finds during Exploration (does not stack, damaged on use)"},
    {27, "Skims fuel from gas giants and nebulae while in orbit, refilling the tanks (does not stack)"},
    {28, "Armored plating that protects the ship during hazardous Orbital Operations (does not stack, damaged on use)"},
    {29, "Stealth coatings that lower the chance of detection during covert Orbital Operations (does not stack, damaged on use)"},
    {30, "Signal arrays that intercept traffic and improve the results of Orbital Operations (does not stack)"},
    {31, "Void-sealed decks that let salvage crews work wrecks safely during Salvage (does not stack, damaged on use)"},
    {32, "Cutting rigs and tractor beams that increase the yield of Salvage operations (does not stack)"},
    {33, "Medical facilities that heal wounded crew faster and improve their chances to survive fatal injuries"},
    {34, "Dampens the ship's effective mass, improving its speed and agility"},
    {35, "Modulates the ship's mass field, improving agility in combat"},
    {36, "Reduces the ship's mass, lowering fuel cost and improving speed"},
    {37, "Goltha scanners detect xeno life signs and hidden dangers before they strike"},
    {40, "Large void-sealed chamber capable of opening to launch small craft (Interdictors, Bombers, Shuttles) on their flight plans; required to use small craft"},
    {41, "Reinforced bulkheads that add armor against hull damage"},
    {42, "Energy deflectors that add deflection against incoming fire"},
    {43, "Structural reinforcement that adds hull points and lowers critical damage"},
    {44, "An armored prow that improves boarding attacks and ramming"},
    {45, "Extra layers of hull plating that add armor at the cost of mass"},
    {46, "High-pressure fuel injection system increases chances to change range or escape in combat, reduces hyperwarp jump cost and adds fuel capacity "},
    {47, "Pilot assist systems that raise the ship's defense and evasion in combat"},
    {48, "Navigation assist systems that reduce fuel cost and improve the chance to escape"},
    {49, "Computes evasive patterns that raise the ship's defense in combat"},
    {50, "Pushes the engines past their limits to raise the ship's speed in combat"},
    {51, "Boosts the output of energy weapons, adding damage to every hit"},
    {52, "Counter-countermeasure screens that protect the ship's systems from electronic attack"},
    {53, "Automated defense turrets that shoot down incoming missiles, torpedoes and small craft"},
    {54, "Assault modules that launch boarding parties and improve the crew's boarding attacks"},
    {55, "Targeting computers that improve the accuracy of every ship weapon"},
    {56, "Linked sensor matrices that improve critical hit chance and accuracy at long range"},
    {57, "Guidance matrices that improve the accuracy and damage of railguns and missiles"},
    {58, "Hangar space that stores small craft and lets crews repair and maintain them"},
    {59, "Coordinated launchers that improve the accuracy of missiles and torpedoes fired together"},
};

// Many triggers share one label: 19, 40 and 123 all read "XENO". A label is thus for display only
// and can't be turned back into a trigger. The codes have gaps, such as 14, 16 and 17, and start
// below zero, which is why this is a list of rows and not an indexed array.
const CodeText kTalentTriggerLabels[] = {
    {-2, "SHIP COMBAT"},
    {-1, "CREW COMBAT"},
    {1, "SKILL SAVE"},
    {2, "SKILL SAVE"},
    {3, "SKILL SAVE"},
    {4, "SKILL SAVE"},
    {5, "SKILL SAVE"},
    {6, "SKILL SAVE"},
    {7, "SKILL SAVE"},
    {8, "SKILL SAVE"},
    {9, "SKILL SAVE"},
    {10, "MISSION"},
    {11, "MISSION"},
    {12, "MISSION"},
    {13, "RECRUIT"},
    {15, "AT PORT"},
    {18, "SPICE"},
    {19, "XENO"},
    {20, "STORM"},
    {21, "PAY"},
    {24, "SKILL SAVE"},
    {25, "SKILL SAVE"},
    {26, "SKILL SAVE"},
    {29, "ON INIT"},
    {31, "RANK"},
    {32, "PERMIT"},
    {33, "EDICT"},
    {34, "TRAIT"},
    {35, "JUMP"},
    {36, "TRADE"},
    {37, "ARTIFACTS"},
    {38, "SMUGGLE"},
    {39, "ORBIT"},
    {40, "XENO"},
    {41, "DESERTER"},
    {42, "MUTINY"},
    {43, "REPAIR"},
    {44, "UPGRADE"},
    {45, "NEW SHIP"},
    {46, "METEOR"},
    {47, "WILD"},
    {49, "ON DEATH"},
    {51, "EXPLORE"},
    {52, "EXPLORE"},
    {53, "SPY"},
    {54, "SPY"},
    {55, "PATROL"},
    {56, "PATROL"},
    {57, "BLOCKADE"},
    {58, "BLOCKADE"},
    {60, "ESCAPE"},
    {63, "LANDING"},
    {64, "ENCOUNTER"},
    {65, "SEARCHED"},
    {66, "VICTORY"},
    {67, "DESTROY"},
    {68, "VICTORY"},
    {69, "VICTORY"},
    {70, "ENCOUNTER"},
    {71, "ENCOUNTER"},
    {72, "ENCOUNTER"},
    {73, "ENCOUNTER"},
    {74, "ENCOUNTER"},
    {75, "SALVAGE"},
    {76, "DESTROY"},
    {77, "BOARDING"},
    {78, "VICTORY"},
    {79, "SMUGGLE"},
    {80, "SMUGGLE"},
    {81, "DOCTOR"},
    {82, "INTEL"},
    {83, "VICTORY"},
    {84, "CONSCRIPT"},
    {87, "RANSOM"},
    {88, "CONFLICT"},
    {91, "INTRODUCTION"},
    {92, "RTG"},
    {93, "MISSION"},
    {94, "SMUGGLE"},
    {95, "TRADE"},
    {96, "TRADE"},
    {97, "VICTORY"},
    {101, "SALVAGE"},
    {102, "SALVAGE"},
    {103, "ENCOUNTER"},
    {105, "VICTORY"},
    {106, "VICTORY"},
    {108, "CRAFT LANDS"},
    {109, "CRAFT DEATH"},
    {111, "NEW CRAFT"},
    {112, "MAINT POINT"},
    {113, "FLIGHT PLAN"},
    {114, "BLOCKADE"},
    {116, "DESTROY"},
    {117, "REFUEL"},
    {118, "ENCOUNTER"},
    {120, "SMUGGLE"},
    {122, "SCIENCE"},
    {123, "XENO"},
    {124, "BOARDING"},
    {125, "PARDON"},
};

// Colours count from 1: gold, red, blue, green.
const char* const kZuzaIcons[] = {"zuza_gold_normal", "zuza_red_normal", "zuza_blue_normal", "zuza_green_normal"};

}  // namespace

const char* professionName(int jobType)
{
    // Both codes lie far beyond the 14 entries of kProfessions and would end up as "ERROR", so
    // they are answered before the table is consulted.
    if (jobType == 50 || jobType == 51) {
        return "Xeno";
    }
    return fromOne(kProfessions, jobType, "ERROR");
}

const char* skillName(int skillId)
{
    return fromOne(kSkills, skillId, "UNKNOWN (ERROR)");
}

// Compares the whole key, case included, row by row and returns the first match. An empty or
// unlisted key falls through to "UNKNOWN", a different text from the fallback of skillName.
const char* skillNameForKey(const std::string& key)
{
    for (const KeyText& row : kSkillKeys) {
        if (key == row.key) {
            return row.text;
        }
    }
    return "UNKNOWN";
}

const char* attributeName(int attributeId)
{
    return fromOne(kAttributes, attributeId, "ERROR");
}

const char* crewRankName(int rank)
{
    return fromOne(kCrewRanks, rank, "ERROR");
}

// The fallback is a generic term instead of an error text, so an unlisted type still reads
// naturally: 2 gives "Bomber", 4 gives "Small Craft".
const char* smallCraftTypeName(int craftType)
{
    return fromOne(kSmallCraftTypes, craftType, "Small Craft");
}

const char* shipWeaponTypeName(int weaponType)
{
    return fromOne(kShipWeaponTypes, weaponType, "ERROR");
}

// Indexes the table directly, without the shift by one that fromOne makes, because slot 0 is a
// real entry. "ERROR" can come from the range test or from the table itself, for types 0 and 7.
// componentKindIcon compares against that exact text, so changing it here means changing it there.
const char* componentTypeNamePlural(int componentType)
{
    if (componentType < 0 || componentType >= static_cast<int>(std::size(kComponentTypesPlural))) {
        return "ERROR";
    }
    return kComponentTypesPlural[componentType];
}

const char* componentTypeDescription(int componentType)
{
    return lookUp(kComponentTypeDescriptions, componentType, "ERROR");
}

// Negative codes are valid input: -2 and -1 have rows of their own, so a lower bound like the one
// in fromOne would lose the two combat labels.
const char* talentTriggerLabel(int triggerType)
{
    return lookUp(kTalentTriggerLabels, triggerType, "");
}

// The fallback is itself an icon name, so a colour outside 1 to 4 still yields something to draw.
const char* zuzaIconName(int colour)
{
    return fromOne(kZuzaIcons, colour, "zuza_disabled");
}

// ---- The icons of the kinds (rules/KVKindIcons.h) ----

std::string componentKindIcon(int subType)
{
    // A type counts as known when it is within 1 to kComponentKindCount and its slot holds a real
    // name. The second test catches holes inside the range, such as 7. Wrapping the name in
    // std::string makes the comparison go by content; comparing the two char pointers would test
    // addresses.
    const bool known =
        subType >= 1 && subType <= kComponentKindCount && std::string(componentTypeNamePlural(subType)) != "ERROR";
    // Unknown types all share icon number 0, so type 7 gives "components/kind_0.png".
    return "components/kind_" + std::to_string(known ? subType : 0) + ".png";
}

namespace {

// The skills that name a talent family, each drawn by its own icon.
constexpr const char* kTalentFamilies[] = {
    "SKILLS_COMMAND",  "SKILLS_DOCTOR",         "SKILLS_ELECTRONICS",    "SKILLS_EVASION", "SKILLS_EXPLORER",
    "SKILLS_GUNNERY",  "SKILLS_HEAVY_FIREARMS", "SKILLS_INTIMIDATE",     "SKILLS_LIGHT_FIREARMS",
    "SKILLS_MELEE",    "SKILLS_NAVIGATION",     "SKILLS_NEGOTIATE",      "SKILLS_PILOT",   "SKILLS_REPAIR",
    "SKILLS_SHIPOPS",  "SKILLS_STEALTH",        "SKILLS_TACTICS",        "SKILLS_RANGED",  "SKILLS_GRENADES",
};

}  // namespace

// Builds the icon name from the key itself, so a new family needs only its key in kTalentFamilies
// and an image named to match. "SKILLS_HEAVY_FIREARMS" becomes "talents/skill_heavy_firearms", and
// a key not in the list becomes "talents/skill_none".
std::string talentFamilyIcon(const std::string& skillKey)
{
    const bool known =
        std::find(std::begin(kTalentFamilies), std::end(kTalentFamilies), skillKey) != std::end(kTalentFamilies);
    // 7 is the length of "SKILLS_", the prefix shared by the listed families. The cut happens only
    // after the key was found in the list, which matters because substr throws when the string is
    // shorter than the start position. A family with another prefix would be cut in the wrong
    // place.
    std::string skill = known ? skillKey.substr(7) : "none";
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char may hold. Underscores pass through unchanged.
    std::transform(skill.begin(), skill.end(), skill.begin(), [](unsigned char c) { return std::tolower(c); });
    return "talents/skill_" + skill;
}

// The id goes into the path as it is, with no table and no fallback: 3 gives "effects/ship_3.png".
// Whether such an icon exists is not checked here.
std::string shipEffectIcon(int shipEffectId)
{
    return "effects/ship_" + std::to_string(shipEffectId) + ".png";
}
