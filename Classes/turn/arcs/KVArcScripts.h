#pragma once

#include "turn/arcs/KVStoryArcs.h"

// The arc scripts, one file each under turn/arcs/. Every script checks the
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
