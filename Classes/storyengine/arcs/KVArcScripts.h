#pragma once

#include "storyengine/arcs/KVStoryArcs.h"

// The arc scripts, one file each under storyengine/arcs/. Every script checks the
// code first and returns false for codes that are not its own.

// Story contacts 100 and 101 (codes 100 to 108).
bool runArcMagistrate(KVStoryArcs& arcs, int code, int codeArg);
KVArcReferences referencesOfArcMagistrate();
// Story contacts 200 and 201 and the blade (codes 200 to 205).
bool runArcShipwright(KVStoryArcs& arcs, int code, int codeArg);
KVArcReferences referencesOfArcShipwright();
// The condemned trooper (codes 303 to 320).
bool runArcTrooper(KVStoryArcs& arcs, int code, int codeArg);
KVArcReferences referencesOfArcTrooper();
// Civil unrest in a stored zone (code 2000).
bool runArcCivilUnrest(KVStoryArcs& arcs, int code, int codeArg);
KVArcReferences referencesOfArcCivilUnrest();
// Story contacts 2022 and 2029 (codes 2022 to 2040).
bool runArcSmugglerQueen(KVStoryArcs& arcs, int code, int codeArg);
KVArcReferences referencesOfArcSmugglerQueen();
// The two zones of game state 2083's contact (codes 2080 to 2089).
bool runArcTwoZones(KVStoryArcs& arcs, int code, int codeArg);
KVArcReferences referencesOfArcTwoZones();
// Post codes 2201 to 2237: story contact 2202, his crew fights and rewards.
bool runArcCrewFights(KVStoryArcs& arcs, int code, int codeArg);
KVArcReferences referencesOfArcCrewFights();
// Post codes 2301 to 2310: the pirate fleet.
bool runArcPirateFleet(KVStoryArcs& arcs, int code, int codeArg);
KVArcReferences referencesOfArcPirateFleet();
// Post codes 3101 to 3113: story contact 3100.
bool runArcContact3100(KVStoryArcs& arcs, int code, int codeArg);
KVArcReferences referencesOfArcContact3100();
// Post codes 3150 to 3165: story contacts 3150 and 3165.
bool runArcContact3150(KVStoryArcs& arcs, int code, int codeArg);
KVArcReferences referencesOfArcContact3150();
// Post codes 3200 to 3212: story contacts 3200, 3210 and 3212.
bool runArcContact3200(KVStoryArcs& arcs, int code, int codeArg);
KVArcReferences referencesOfArcContact3200();
// Windfalls, faction standing and the hidden cache (4000 to 4011).
bool runArcWindfalls(KVStoryArcs& arcs, int code, int codeArg);
KVArcReferences referencesOfArcWindfalls();
// Contacts 4042 and 4056, a new crew member and rewards (4033 to 4057).
bool runArcGuests(KVStoryArcs& arcs, int code, int codeArg);
KVArcReferences referencesOfArcGuests();
// The time skip, stashes and an ambush (4104 to 4223).
bool runArcTimeSkip(KVStoryArcs& arcs, int code, int codeArg);
KVArcReferences referencesOfArcTimeSkip();
// The first house feud (5001 to 5021).
bool runArcFirstFeud(KVStoryArcs& arcs, int code, int codeArg);
KVArcReferences referencesOfArcFirstFeud();
// The court ruling and the duel of assassins (5100 to 5205).
bool runArcCourtRuling(KVStoryArcs& arcs, int code, int codeArg);
KVArcReferences referencesOfArcCourtRuling();
// Two newcomers of the feud and the closing fights (5310 to 5414).
bool runArcFeudNewcomers(KVStoryArcs& arcs, int code, int codeArg);
KVArcReferences referencesOfArcFeudNewcomers();
// Two target zones, the story zone's fixer and the solar war (6000 to 6607, 10015).
bool runArcSolarWar(KVStoryArcs& arcs, int code, int codeArg);
KVArcReferences referencesOfArcSolarWar();
// The crimson pox and its passengers (8001 to 8025).
bool runArcPlague(KVStoryArcs& arcs, int code, int codeArg);
KVArcReferences referencesOfArcPlague();
// The long thread and its three endings (9001 to 9044, 13024 to 13026).
bool runArcThreeEndings(KVStoryArcs& arcs, int code, int codeArg);
KVArcReferences referencesOfArcThreeEndings();
