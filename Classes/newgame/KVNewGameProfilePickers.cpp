#include "newgame/KVNewGameProfilePickers.h"

// Stand-ins until the faction list and the difficulty screen exist: the
// profile screen then opens nothing and keeps its preset choices.
sg::SGNode* createStartingFactionPicker(KVNewGameProfileDelegate*, sg::SGArray*, int) { return nullptr; }

sg::SGNode* createDifficultyPicker(KVNewGameProfileDelegate*, int) { return nullptr; }
