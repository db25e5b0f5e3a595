#pragma once

// What the result screens after a ship combat say: what the victor does to a
// defeated captain, and how the fight ended.

// Outcomes 1..8; outcomes 4, 5 and 7 read differently when the difficulty
// spares the captain. "ERROR" outside 1..8.
const char* defeatOutcomeText(int outcome, bool deathIsFinal);
// "ERROR" outside 1..8.
const char* defeatOutcomeIcon(int outcome);
// A clause for the screen's own sentence; empty for 7..9 and outside 1..11.
const char* combatEndReasonText(int endReason);
