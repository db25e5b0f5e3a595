#pragma once

#include <string>

// Display texts of the crew and ship enumerations. Every function is total:
// a value outside its table gives the table's fallback text.

// A character's job type: the fourteen professions and the xeno; "ERROR".
const char* professionName(int jobType);
// Skill ids 1..17; "UNKNOWN (ERROR)".
const char* skillName(int skillId);
// Skill keys such as "SKILLS_DOCTOR" (exact, case-sensitive); "UNKNOWN".
const char* skillNameForKey(const std::string& key);
// Attribute ids 1..6; "ERROR".
const char* attributeName(int attributeId);
// 1 Captain, 2 Officer, 3 Crew; "ERROR".
const char* crewRankName(int rank);
// 1 Interdictor, 2 Bomber, 3 Shuttle; "Small Craft".
const char* smallCraftTypeName(int craftType);
// Ship weapon types 1..10; "ERROR".
const char* shipWeaponTypeName(int weaponType);
// Ship component types 1..59 in the plural; "ERROR".
const char* componentTypeNamePlural(int componentType);
// One sentence on what a component type does; "ERROR" where none.
const char* componentTypeDescription(int componentType);
// Short upper-case label of a talent's trigger; the empty text when none.
const char* talentTriggerLabel(int triggerType);
// Frame of a zone's bookmark star by colour 1..4; "zuza_disabled".
const char* zuzaIconName(int colour);
