#pragma once

namespace sg {
class SGObject;
}

// The orders of the game's crew lists (the crew combat's team table, the
// crew manifest and the other crew screens), each "a comes before b" over two
// crew members. Every one is a strict weak order: what the list's own rule
// leaves tied falls to the member's id, so a sort never meets an order it
// cannot keep.

// Fighters (any firearms or melee job skill) first; among fighters the lower
// crew type, then the more experienced.
bool compareCrewFightersFirst(sg::SGObject* a, sg::SGObject* b);
// Names in byte order, the shorter of two where one starts the other.
bool compareCrewByNameAscending(sg::SGObject* a, sg::SGObject* b);
bool compareCrewByNameDescending(sg::SGObject* a, sg::SGObject* b);
// The lower crew type, then the job's name, then the more experienced.
bool compareCrewByJob(sg::SGObject* a, sg::SGObject* b);
// The earliest recruit, then the more experienced.
bool compareCrewByRecruitment(sg::SGObject* a, sg::SGObject* b);
// The captain first, then the higher pay, then the less experienced.
bool compareCrewBySalary(sg::SGObject* a, sg::SGObject* b);

// The level order: the lower crew type (captain, officers, crew), then the
// more experienced.
bool crewSortByLevel(sg::SGObject* a, sg::SGObject* b);
// The most hurt first (health over its maximum; a maximum of 0 counts as
// empty), then the higher spirit.
bool compareCrewByHealthRatio(sg::SGObject* a, sg::SGObject* b);
// The lowest spirit over its maximum first, then the higher health.
bool compareCrewBySpiritRatio(sg::SGObject* a, sg::SGObject* b);

// The order of a crew list's sort mode (1 to 6, any other the first).
using KVCrewOrder = bool (*)(sg::SGObject*, sg::SGObject*);
KVCrewOrder crewOrderForSortMode(int mode);
// The order of the crew manifest's sort codes 1 to 8 (level, names, job,
// recruitment, salary, health, spirit); any other code is the level order.
KVCrewOrder crewManifestOrderForSortCode(int code);

// The star mark after the next press of a row's star: 0, 1, 2, 3, 4, 0...
int nextCrewStarMark(int mark);
