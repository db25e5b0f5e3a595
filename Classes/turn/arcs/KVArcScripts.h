#pragma once

#include "turn/arcs/KVStoryArcs.h"

// The arc scripts, one file each under turn/arcs/. Every script checks the
// code first and returns false for codes that are not its own.

// The crimson pox and its passengers (8001 to 8025).
bool runArcPlague(KVStoryArcs& arcs, int code, int codeArg);
KVArcReferences referencesOfArcPlague();
// The long thread and its three endings (9001 to 9044, 13024 to 13026).
bool runArcThreeEndings(KVStoryArcs& arcs, int code, int codeArg);
KVArcReferences referencesOfArcThreeEndings();
