#pragma once

#include "turn/arcs/KVStoryArcs.h"

// The arc scripts, one file each under turn/arcs/. Every script checks the
// code first and returns false for codes that are not its own.
