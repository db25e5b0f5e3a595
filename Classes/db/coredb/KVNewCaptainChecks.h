#pragma once

#include <string>

class KV2CoreDb;
class KVEGameNewCharacterModel;

// The new captain's checks that ask the profile which unlocks it has earned;
// without a profile none is earned.

// The icon marking a problem with a priority kind, or "" when it is in order.
std::string newCaptainProblemIcon(const KVEGameNewCharacterModel* captain, int kind, KV2CoreDb* profile);
// True when every budget is spent exactly and the ship and the contacts may
// be chosen.
bool isNewCaptainValid(const KVEGameNewCharacterModel* captain, KV2CoreDb* profile);
