#pragma once

// The running game as the crew and status screens' benchmarks lend it: the
// region map's host answering from a fixture save, and the crew rows such a
// save gets, varied by their index.

#include <string>

#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Crew.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"

namespace sgbench {

class CrewBenchHost : public KVRegionMap {
public:
    KVECharacterRankModel* getCharacterRank(int factionId) override
    {
        KVECharacterRankModel* rank = KVECharacterRankModel::create();
        rank->setFactionId(factionId);
        return rank;
    }
    void travelToWaypoint(bool) override {}
    KVMapShipSprite* getShipFigure() override { return figure; }
    CCGDataDb* getStaticData() override { return data; }
    CCGGameDb* getGameDb() override { return save; }
    KV2GameDataModel* getGameData() override { return gameData; }
    KV2CoreDb* getCoreDb() override { return nullptr; }
    KVMapShipSprite* figure = nullptr;
    CCGDataDb* data = nullptr;
    CCGGameDb* save = nullptr;
    KV2GameDataModel* gameData = nullptr;
};

// Member index of the ship: 0 the captain, 1 and 2 officers, the rest hands,
// with health, spirit, level, job, star, faction and face varied.
inline void addBenchCrewMember(CCGGameDb& db, int shipId, int index)
{
    KVECharacterModel* character = KVECharacterModel::create();
    character->setCharacterId(1);
    character->setHealth(30 + index % 40);
    character->setSpirit(40 + index % 50);
    character->setLevel(1 + index % 8);
    character->setExperience(100 * index);
    const int characterId = db.insertCharacter(character);
    KVEGameCharacterModel* member = KVEGameCharacterModel::create();
    member->setGameCharacterId(characterId);
    member->setGameShipId(shipId);
    member->setCrewTypeId(index == 0 ? 1 : (index < 3 ? 2 : 3));
    member->setDisplayName("Crew " + std::to_string(index));
    member->setJobType(1 + index % 12);
    member->setIsStarred(index % 5);
    member->setFactionId(index % 8);
    member->setFaceId(index % 2 == 0 ? 20 : 120);
    member->setAttFortitude(14);
    member->setAttStrength(14);
    member->setAttWisdom(14);
    member->setAttResilience(14);
    gamedb::insertGameCharacter(db, member);
}

}  // namespace sgbench
