#pragma once

#include <string>

class CCGDataDb;
class KVEGameNewCharacterModel;

// The texts of the five character-creation areas (1 attributes, 2 skills,
// 3 experience, 4 ship, 5 contacts) at a level 1 (A, the richest) to 5 (E).
// The allowances themselves live in the captain (setPriority).

// "A" to "E" for levels 1 to 5, "?" for any other value.
const char* priorityLevelLetter(int level);
// The area's name on the customising screen; empty for any other area.
std::string priorityAreaName(int area);
// The one line that says how far the captain has spent the area's allowance
// at the level. The experience line names the captain's profession from the
// static data. Any other area gives an empty text.
std::string priorityAreaSummaryLine(const KVEGameNewCharacterModel& captain, CCGDataDb& data, int area, int level);
// What the area means, for the hover of its row; "ERROR" for any other area.
std::string priorityAreaHelpText(int area);
