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

// True when the block may run now: its codes, then its bounds. The tests run
// in a fixed order and stop at the first that fails. A failing block with
// preOnFailDelete 1 loses its scheduled rows; nothing else is written but
// what its requirement code writes.
bool checkBlockPreconditions(KVEBlock2Model* block, KV2GameDataModel* gameData, CCGGameDb* gameDb,
                             KV2BlockEngineDelegate* delegate, KVECharacterRankModel* standing,
                             KVEGameContactModel* contact);

// The first half of that test: the developer-only mark (a developer-only
// block never reaches the delegate), then the delegate's requirement code,
// asked before any database test. Some codes write as they test (a score
// counted, a state put, a standing raised), so a block's showing asks them
// once and keeps the answer.
bool blockCodesHold(KVEBlock2Model* block, KV2BlockEngineDelegate* delegate);

// The second half, which writes nothing and so may be asked again: what the
// ship carries and its room aboard (the delegate's), then the state, gold,
// character, contact, standing and contact columns. A contact or standing
// condition without a contact or standing given fails.
bool blockBoundsHold(KVEBlock2Model* block, KV2GameDataModel* gameData, CCGGameDb* gameDb,
                     KV2BlockEngineDelegate* delegate, KVECharacterRankModel* standing, KVEGameContactModel* contact);

// Whether a block that fails a test loses its scheduled rows, and the
// deletion itself.
bool lettingGoOnFailure(KVEBlock2Model* block);
void letFailedBlockGo(KVEBlock2Model* block, CCGGameDb* gameDb);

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
