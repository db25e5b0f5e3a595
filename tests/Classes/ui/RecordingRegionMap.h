/*
 * Stands in for the region map so that screens can be tested without one. It hands out the given
 * database and its own game data, answers rank queries from rows set through setRank(), and logs
 * travel requests and rank reads for the test to check. It holds a reference to the models it
 * stores and gives them up in the destructor, while the database stays the caller's and must
 * outlive this object.
 */
#pragma once

// The map side as the kit's screens reach it: the save of the running game,
// a game record, rank rows the test sets and a record of travel started.

#include <map>
#include <vector>

#include "host/KVRegionMap.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/profile/KV2GameDataModel.h"

namespace uitest {

class RecordingRegionMap : public KVRegionMap {
public:
    explicit RecordingRegionMap(CCGGameDb* db) : db(db)
    {
        gameData = KV2GameDataModel::create();
        gameData->retain();
    }
    ~RecordingRegionMap() override
    {
        gameData->release();
        for (auto& [id, rank] : ranks) {
            rank->release();
        }
    }
    // A copy would release the same models a second time in its destructor.
    RecordingRegionMap(const RecordingRegionMap&) = delete;
    RecordingRegionMap& operator=(const RecordingRegionMap&) = delete;

    CCGGameDb* getGameDb() override { return db; }
    KV2GameDataModel* getGameData() override { return gameData; }
    KVECharacterRankModel* getCharacterRank(int factionId) override
    {
        // Counts queries for unset factions too; those get a fresh row that is not stored, so
        // changes to it are not seen by the next query.
        ++rankReads;
        auto found = ranks.find(factionId);
        return found != ranks.end() ? found->second : KVECharacterRankModel::createForFaction(factionId);
    }
    void travelToWaypoint(bool go) override { navigations.push_back(go); }

    void setRank(int factionId, int rep, int rank, int permit, int edict)
    {
        KVECharacterRankModel* row = KVECharacterRankModel::createForFaction(factionId);
        row->setRep(rep);
        row->setRank(rank);
        row->setPermit(permit);
        row->setEdict(edict);
        // The map holds its own reference, which keeps the row beyond the autorelease pool. A row
        // set earlier for the faction gives up its reference before it is overwritten.
        row->retain();
        if (ranks.count(factionId) != 0) {
            ranks[factionId]->release();
        }
        ranks[factionId] = row;
    }

    CCGGameDb* db;
    KV2GameDataModel* gameData = nullptr;
    std::map<int, KVECharacterRankModel*> ranks;
    std::vector<bool> navigations;
    int rankReads = 0;
};

}  // namespace uitest
