// One whole ship-combat turn resolved headless: from the submitted orders
// through the enemy's choice, the queueing, every weapon kind firing from
// both ships, the turn's end damage and movement, to the next turn start.
// Fast combat, visuals not drawn, and the commit left to the open save
// transaction (the map's checkpoint commits, not the turn). CPU time per
// turn; it needs a GL window (xvfb-run without a display).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "base/SGArray.h"
#include "base/SGAutoreleasePool.h"
#include "combat/KVCombatDelegate.h"
#include "common/BenchGLSession.h"
#include "common/BenchWritableFolder.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/mapdb/CCGMapDb.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "director/SGDirector.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "nodes/SGScene.h"
#include "rules/KVRandom.h"
#include "shipcombat/KVCombatShip.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "state/KVShipFigureSetup.h"
#include "support/SGFileUtils.h"

namespace {

class BenchHost : public KVRegionMap {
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
    // No profile: the combat keys keep their defaults.
    KV2CoreDb* getCoreDb() override { return nullptr; }
    KVMapShipSprite* figure = nullptr;
    CCGDataDb* data = nullptr;
    CCGGameDb* save = nullptr;
    KV2GameDataModel* gameData = nullptr;
};

void addCrew(CCGGameDb& db, int shipId, int crewType, const std::string& name)
{
    KVECharacterModel* character = KVECharacterModel::create();
    character->setCharacterId(2);
    character->setHealth(60);
    character->setSpirit(80);
    character->setLevel(4);
    KVEGameCharacterModel* member = KVEGameCharacterModel::create();
    member->setGameCharacterId(db.insertCharacter(character));
    member->setGameShipId(shipId);
    member->setCrewTypeId(crewType);
    member->setDisplayName(name);
    member->setJobType(12);
    member->setSkPilot(12);
    member->setSkGunnery(12);
    member->setAttFortitude(20);
    member->setAttStrength(20);
    db.insertGameCharacter(member);
}

// The turn's steps, served as the frame update serves them, without its
// clock: the priority heap first.
void resolveTurn(KVCombatShip* combat)
{
    CombatShipStep submitted;
    submitted.type = ORDERS_SUBMITTED;
    combat->pushStep(submitted);
    for (;;) {
        KVCombatStepHeap& priority = combat->getPriorityStepQueue();
        KVCombatStepHeap& normal = combat->getStepQueue();
        if (priority.empty() && normal.empty()) {
            return;
        }
        CombatShipStep step = !priority.empty() ? priority.pop() : normal.pop();
        combat->runStep(step);
        if (step.type == TURN_START) {
            return;
        }
    }
}

void shipCombatTurn(benchmark::State& state)
{
    sgbench::BenchGLSession session(state, sgbench::BenchGLSession::Options{1280, 720, false, nullptr});
    if (!session.ready()) {
        return;
    }
    sgbench::freshWritableFolder("ship-combat-turn-bench");
    for (const char* sheet : {"sheets/buttons.plist", "sheets/initial.plist", "sheets/mapbatch.plist"}) {
        sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
    }
    CCGDataDb data;
    data.openDatabase(false);
    {
        CCGMapDb map;
        map.openDatabase(1, 2);
        map.closeDatabase();
    }
    CCGGameDb db;
    db.openGameDatabase(1, 1);
    CppSQLite3DB* sql = db.getDb();
    sql->execDML("INSERT INTO GameData (_id, turn, regionId) VALUES (1, 600, 1);");
    sql->execDML("INSERT INTO GameConfig (_id, hostileIndex, combatScale) VALUES (1, 1.0, 1.0);");
    const int ship = db.createShipDatabase(1, 4, 4, "Bench");
    db.updateShipActive(ship);
    const int enemy = db.createShipDatabase(2, 5, 4, "Raider");
    sql->execDML(("UPDATE GameShip SET shipPlayerId = 1 WHERE _id = " + std::to_string(enemy) + ";").c_str());
    // Every weapon kind on both ships; hulls too strong to end the fight.
    for (int id : {ship, enemy}) {
        const std::string shipId = std::to_string(id);
        sql->execDML(("INSERT INTO ShipDeckCompartment (gameShipId, tmxObjectId, shipComponentId, componentDamage, "
                      "typeLocked) SELECT " + shipId + ", 100 + _id, _id, 0, 0 FROM data.ShipComponent WHERE "
                      "componentType = 4;").c_str());
        sql->execDML(("UPDATE GameShip SET hull = 100000, hullMax = 100000 WHERE _id = " + shipId + ";").c_str());
        addCrew(db, id, 1, "Captain");
        for (int i = 0; i < 6; ++i) {
            addCrew(db, id, 3, "Hand");
        }
    }
    KVEGameCombatPendingModel* pending = KVEGameCombatPendingModel::create();
    pending->setCombatType(1);
    pending->setCombatShipId(enemy);
    pending->setCombatRange(3);
    pending->setCombatTurn(1);
    pending->setHostilityIndex(-5);
    pending->setId(db.insertGameCombatPending(pending));

    int dieSides = 0;
    KVMapShipSprite* figure = setUpShipFigureRows(db, data, 600, 96, 64, dieSides);
    figure->retain();
    KV2GameDataModel* gameData = db.readGameDataModel2(1);
    gameData->retain();
    auto host = std::make_unique<BenchHost>();
    host->figure = figure;
    host->data = &data;
    host->save = &db;
    host->gameData = gameData;
    host->fastShipCombat = true;
    // The map's save transaction stays open: the turn's own savepoint
    // releases into it.
    sql->execDML("BEGIN;");
    {
        KVCombatDelegate delegate;
        delegate.setCombatPending(pending);
        sg::SGScene* scene = sg::SGScene::create();
        KVCombatShip* combat = KVCombatShip::create(&delegate, host.get());
        if (combat == nullptr) {
            state.SkipWithError("the ship-combat scene could not be built");
        } else {
            scene->addChild(combat);
            scene->onEnter();
            scene->onEnterTransitionDidFinish();
            setRandomState(7);
            CombatShipStep first = combat->getStepQueue().pop();
            combat->runStep(first);
            int turns = 0;
            for (auto _ : state) {
                sg::SGPoolManager::sharedPoolManager()->push();
                KVMapShipSprite* player = combat->getPlayerShipSprite();
                // Every weapon's cell of the weapons tab is touched once.
                for (int cell = 0; cell < static_cast<int>(player->getWeapons()->count()); ++cell) {
                    combat->gridItemTouched(nullptr, nullptr, cell);
                }
                resolveTurn(combat);
                ++turns;
                sg::SGPoolManager::sharedPoolManager()->pop();
                if (combat->getEndNotice() != 0 && static_cast<benchmark::IterationCount>(turns) < state.max_iterations) {
                    state.SkipWithError(("the fight ended after " + std::to_string(turns) + " turns").c_str());
                    break;
                }
            }
            state.counters["weapons"] = static_cast<double>(combat->getPlayerShipSprite()->getWeapons()->count());
            scene->onExitTransitionDidStart();
            scene->onExit();
        }
    }
    sql->execDML("ROLLBACK;");
    figure->release();
    gameData->release();
    host.reset();
    db.closeDatabase();
    data.closeDatabase();
}

// Every weapon kind fires each turn, and the crews fall fast: by the fourth
// turn one side has too few hands or pilots and the fight is decided. The
// first three turns are measured; a fight decided sooner is an error.
BENCHMARK(shipCombatTurn)->Unit(benchmark::kMicrosecond)->Iterations(3);

}  // namespace
