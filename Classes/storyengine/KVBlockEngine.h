#pragma once

class CCGGameDb;
class KV2BlockEngineDelegate;
class KV2GameDataModel;
class KVEBlock2Model;
class KVECharacterRankModel;
class KVEGameContactModel;

// The story engine's two rules over a story block: whether it may run now,
// and what it leaves behind in the running game. Both work on the save's open
// transaction and hand what needs the ship and crew to the delegate. No
// screen is involved: the block player, the map and the other screens that
// fire blocks call them alike.

// True when the block may run now. The tests run in a fixed order and stop at
// the first that fails: a developer-only block never reaches the delegate,
// and the delegate is asked before any database read. A contact or standing
// condition without a contact or standing given fails. A failing block with
// preOnFailDelete 1 loses its scheduled rows; nothing else is written.
bool checkBlockPreconditions(KVEBlock2Model* block, KV2GameDataModel* gameData, CCGGameDb* gameDb,
                             KV2BlockEngineDelegate* delegate, KVECharacterRankModel* standing,
                             KVEGameContactModel* contact);

// Writes the block's outcomes: states, quest states, deleted and follow-up
// scheduled blocks, money, standing, contact, score, known and deleted
// contacts, turns (never before the first turn of a game), then the
// delegate's share and the game data. Always true. Standing and contact may
// be null; their outcomes are then skipped.
bool applyBlockOutcomes(KVEBlock2Model* block, KV2GameDataModel* gameData, CCGGameDb* gameDb,
                        KV2BlockEngineDelegate* delegate, KVECharacterRankModel* standing,
                        KVEGameContactModel* contact);

// Raises a score by one, writes it and tells the delegate; the block player
// counts the combats it sets up this way too.
void raiseBlockScore(CCGGameDb* gameDb, KV2BlockEngineDelegate* delegate, int scoreType);
