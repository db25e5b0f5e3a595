#pragma once

#include <string>

// The one line a lost standing writes on a card-draw screen: the grade lost
// first (rank, else permit, else edict), with or without the Rep; empty
// when nothing is said (no grade lost and the Rep not told). Factions 0, 50
// and 51 never lose standing this way.
enum class KVStandingStep { None, Rank, Permit, Edict };

bool standingLossExempt(int factionId);
std::string standingLossLine(KVStandingStep step, bool withRep, int repLoss, const std::string& factionName);
