#pragma once

class CCGGameDb;

// Writes of the turn processing that no other area makes.
// Each operation runs on the open save database it is given.
namespace gamedb {

// Adds to the character's stored experience (not a rewrite of the value,
// so grants made elsewhere in the turn are kept); the rows changed.
int addCharacterExperience(CCGGameDb& db, int gameCharacterId, int amount);

}  // namespace gamedb
