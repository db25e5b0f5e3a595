#pragma once

#include "models/profile/KVEGameConfigColumns.h"
#include "models/profile/KVEGameDataModel.h"

// The game record that every game screen holds while a game runs: the
// GameData row joined with the GameConfig row of the same _id.
class KV2GameDataModel : public KVEGameDataModel {
public:
    SG_CREATE_FUNC(KV2GameDataModel)

    // Starts the record's columns and the nine configuration columns at 0 or 0.0.
    bool init() override;

    KVE_GAME_CONFIG_COLUMNS(KVE_MODEL_INT, KVE_MODEL_REAL)

public:
    // Adds a signed amount to the money. Money never goes below 0: a sum
    // below 0 leaves 0 and returns false. Changes only this object.
    bool addMoney(int amount);
    // Adds turns to the counter, which never goes back before the first turn
    // of a game (35): a sum below it leaves 35 and returns false.
    bool addTurns(int turns);

    static constexpr int kFirstTurn = 35;
};
