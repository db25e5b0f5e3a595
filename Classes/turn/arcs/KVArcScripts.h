#pragma once

#include "turn/arcs/KVStoryArcs.h"

// The arc scripts, one file each under turn/arcs/. Every script checks the
// code first and returns false for codes that are not its own.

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
