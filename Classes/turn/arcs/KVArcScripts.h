#pragma once

#include "turn/arcs/KVStoryArcs.h"

// The arc scripts, one file each under turn/arcs/. Every script checks the
// code first and returns false for codes that are not its own.

// The court ruling and the duel of assassins (5100 to 5205).
bool runArcCourtRuling(KVStoryArcs& arcs, int code, int codeArg);
KVArcReferences referencesOfArcCourtRuling();
// Two newcomers of the feud and the closing fights (5310 to 5414).
bool runArcFeudNewcomers(KVStoryArcs& arcs, int code, int codeArg);
KVArcReferences referencesOfArcFeudNewcomers();
// Two target zones, the story zone's fixer and the solar war (6000 to 6607, 10015).
bool runArcSolarWar(KVStoryArcs& arcs, int code, int codeArg);
KVArcReferences referencesOfArcSolarWar();
