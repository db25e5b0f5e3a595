#pragma once

namespace sg {
class SGArray;
}
class CCGGameDb;

// The weighted ship types an opponent may fly, for the enemy-ship roll.
// Each operation runs on the open save database it is given.
namespace gamedb {

// The roller rows of the AI type that fit the challenge level and faction.
sg::SGArray* readShipTypeAiRollers(CCGGameDb& db, int aiTypeId, int challengeLevel, int factionId);

}  // namespace gamedb
