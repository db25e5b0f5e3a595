// One whole ship-combat turn resolved headless: from the submitted orders
// through the enemy's choice, the queueing, every weapon kind firing from
// both ships, the turn's end damage and movement, to the next turn start.
// Fast combat, visuals not drawn, and the commit left to the open save
// transaction (the map's checkpoint commits, not the turn). CPU time per
// turn, over many turns of fights begun afresh, the fixture's set-up and the
// seconds between turns outside the measure; it needs a GL window (xvfb-run
// without a display).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "actions/SGScheduler.h"
#include "base/SGArray.h"
#include "base/SGAutoreleasePool.h"
#include "combat/KVCombatDelegate.h"
#include "common/BenchGLSession.h"
#include "common/BenchIterations.h"
#include "common/BenchWritableFolder.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Ships.h"
#include "db/mapdb/CCGMapDb.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "director/SGDirector.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/profile/KVEOptionModel.h"
#include "models/ship/KVEShipWeaponModel.h"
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
    gamedb::insertGameCharacter(db, member);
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

// The key bound to the action; -1 when none is.
int keyFor(KVCombatShip* combat, int action)
{
    for (const auto& [code, bound] : combat->getKeyActions()) {
        if (bound == action) {
            return code;
        }
    }
    return -1;
}

// One turn: every weapon of the weapons tab is ordered once by its key, then
// the orders are sent and resolved up to the next turn's start. The weapons
// the keys ordered.
int playTurn(KVCombatShip* combat)
{
    sg::SGPoolManager::sharedPoolManager()->push();
    KVMapShipSprite* player = combat->getPlayerShipSprite();
    int ordered = 0;
    for (int cell = 0; cell < static_cast<int>(player->getWeapons()->count()) && cell < 10; ++cell) {
        combat->keyReleased(keyFor(combat, kKeyWeapon1 + cell));
        ordered += static_cast<KVEShipWeaponModel*>(player->getWeapons()->objectAtIndex(cell))->getOrdered() ? 1 : 0;
    }
    resolveTurn(combat);
    sg::SGPoolManager::sharedPoolManager()->pop();
    return ordered;
}

// A measured turn, kept out of line so that an instruction counter can be
// limited to the measured turns (callgrind --toggle-collect=*measuredTurn*).
[[gnu::noinline]] void measuredTurn(KVCombatShip* combat) { benchmark::DoNotOptimize(playTurn(combat)); }

// Every weapon kind fires each turn, and the crews fall fast: within a few
// turns one side has too few hands or pilots and the fight is decided. So a
// fight is played for three turns, or until it is decided, and then begun
// again from the same rows, the same seed and a fresh scene.
constexpr int kTurnsPerFight = 3;

// The weapon mounts both ships carry: one of each kind and the marks the turn
// was first measured with. Each mark the data gains would otherwise add its
// cell and its volley to every turn, and the figure would follow the data
// rather than the code.
const std::string kFightWeapons = "4, 13, 15, 23, 24, 25, 26, 27, 28, 29, 107, 109, 110, 111, 151, 451, 1806, 1807, 1809";

// The fixture save: the player's ship and a raider with every weapon kind,
// hulls too strong to end the fight, a captain and six hands each, and the
// pending fight at range 3. The rows stay under a savepoint of the map's
// open transaction, so each fight begins from them again.
class TurnFixture {
public:
    TurnFixture()
    {
        sgbench::freshWritableFolder("ship-combat-turn-bench");
        for (const char* sheet : {"sheets/buttons.plist", "sheets/initial.plist", "sheets/mapbatch.plist"}) {
            sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
        }
        m_data.openDatabase(false);
        {
            CCGMapDb map;
            map.openDatabase(1, 2);
            map.closeDatabase();
        }
        m_save.openGameDatabase(1, 1);
        CppSQLite3DB* sql = m_save.getDb();
        sql->execDML("INSERT INTO GameData (_id, turn, regionId) VALUES (1, 600, 1);");
        sql->execDML("INSERT INTO GameConfig (_id, hostileIndex, combatScale) VALUES (1, 1.0, 1.0);");
        const int ship = gamedb::createShipDatabase(m_save, 1, 4, 4, "Bench");
        gamedb::updateShipActive(m_save, ship);
        m_enemyId = gamedb::createShipDatabase(m_save, 2, 5, 4, "Raider");
        sql->execDML(("UPDATE GameShip SET shipPlayerId = 1 WHERE _id = " + std::to_string(m_enemyId) + ";").c_str());
        for (int id : {ship, m_enemyId}) {
            const std::string shipId = std::to_string(id);
            sql->execDML(("INSERT INTO ShipDeckCompartment (gameShipId, tmxObjectId, shipComponentId, "
                          "componentDamage, typeLocked) SELECT " + shipId + ", 100 + _id, _id, 0, 0 FROM "
                          "data.ShipComponent WHERE componentType = 4 AND _id IN (" + kFightWeapons + ");").c_str());
            sql->execDML(("UPDATE GameShip SET hull = 100000, hullMax = 100000 WHERE _id = " + shipId + ";").c_str());
            addCrew(m_save, id, 1, "Captain");
            for (int i = 0; i < 6; ++i) {
                addCrew(m_save, id, 3, "Hand");
            }
        }
        KVEGameCombatPendingModel* pending = freshPending();
        m_pendingId = gamedb::insertGameCombatPending(m_save, pending);
        m_host.data = &m_data;
        m_host.save = &m_save;
        m_host.fastShipCombat = true;
        // The map's save transaction stays open: the turn's own savepoint
        // releases into it.
        sql->execDML("BEGIN;");
        sql->execDML("SAVEPOINT benchFight;");
    }

    ~TurnFixture()
    {
        endFight();
        m_save.getDb()->execDML("ROLLBACK;");
        m_save.closeDatabase();
        m_data.closeDatabase();
    }

    TurnFixture(const TurnFixture&) = delete;
    TurnFixture& operator=(const TurnFixture&) = delete;

    // A new fight from the fixture rows, its first turn begun; null when the
    // scene cannot be built.
    KVCombatShip* beginFight()
    {
        endFight();
        // What the set-up lets go of goes with it, not with the measured turns.
        sg::SGPoolManager::sharedPoolManager()->push();
        KVCombatShip* combat = openFight();
        sg::SGPoolManager::sharedPoolManager()->pop();
        return combat;
    }

private:
    KVCombatShip* openFight()
    {
        m_save.getDb()->execDML("ROLLBACK TO benchFight;");
        KVEGameCombatPendingModel* pending = freshPending();
        pending->setId(m_pendingId);
        m_delegate.setCombatPending(pending);
        int dieSides = 0;
        m_host.figure = setUpShipFigureRows(m_save, m_data, 600, 96, 64, dieSides);
        m_host.figure->retain();
        m_host.gameData = gamedb::readGameDataModel2(m_save, 1);
        m_host.gameData->retain();
        m_combat = KVCombatShip::create(&m_delegate, &m_host);
        if (m_combat == nullptr) {
            return nullptr;
        }
        m_scene = sg::SGScene::create();
        m_scene->retain();
        m_scene->addChild(m_combat);
        m_scene->onEnter();
        m_scene->onEnterTransitionDidFinish();
        setRandomState(7);
        CombatShipStep first = m_combat->getStepQueue().pop();
        m_combat->runStep(first);
        return m_combat;
    }

    KVEGameCombatPendingModel* freshPending()
    {
        KVEGameCombatPendingModel* pending = KVEGameCombatPendingModel::create();
        pending->setCombatType(1);
        pending->setCombatShipId(m_enemyId);
        pending->setCombatRange(3);
        pending->setCombatTurn(1);
        pending->setHostilityIndex(-5);
        return pending;
    }

    void endFight()
    {
        if (m_scene != nullptr) {
            m_scene->onExitTransitionDidStart();
            m_scene->onExit();
            m_scene->release();
            m_scene = nullptr;
        }
        m_combat = nullptr;
        m_delegate.setCombatPending(nullptr);
        if (m_host.figure != nullptr) {
            m_host.figure->release();
            m_host.figure = nullptr;
        }
        if (m_host.gameData != nullptr) {
            m_host.gameData->release();
            m_host.gameData = nullptr;
        }
    }

    CCGDataDb m_data;
    CCGGameDb m_save;
    BenchHost m_host;
    KVCombatDelegate m_delegate;
    KVCombatShip* m_combat = nullptr;
    sg::SGScene* m_scene = nullptr;
    int m_enemyId = 0;
    int m_pendingId = 0;
};

// The notices, numbers and banners of a turn play out over seconds before
// the captain gives the next orders: their actions run to their end.
void letTurnPlayOut()
{
    for (int tick = 0; tick < 4; ++tick) {
        sg::SGDirector::sharedDirector()->getScheduler()->update(2.0f);
    }
}

void shipCombatTurn(benchmark::State& state)
{
    sgbench::BenchGLSession session(state, sgbench::BenchGLSession::Options{1280, 720, false, nullptr});
    if (!session.ready()) {
        return;
    }
    TurnFixture fixture;
    // One whole fight first, unmeasured: the fonts, images and statements a
    // fight uses for the first time in a session are loaded by then.
    KVCombatShip* combat = fixture.beginFight();
    if (combat == nullptr) {
        state.SkipWithError("the ship-combat scene could not be built");
        return;
    }
    for (int turn = 0; turn < kTurnsPerFight; ++turn) {
        if (playTurn(combat) == 0 && turn == 0) {
            state.SkipWithError("the weapon keys ordered no weapon");
            return;
        }
        letTurnPlayOut();
    }
    combat = fixture.beginFight();
    int turns = 0;
    for (auto _ : state) {
        if (turns == kTurnsPerFight || combat->getEndNotice() != 0) {
            state.PauseTiming();
            combat = fixture.beginFight();
            turns = 0;
            state.ResumeTiming();
        }
        measuredTurn(combat);
        ++turns;
        state.PauseTiming();
        letTurnPlayOut();
        state.ResumeTiming();
    }
    state.counters["weapons"] = static_cast<double>(combat->getPlayerShipSprite()->getWeapons()->count());
}

BENCHMARK(shipCombatTurn)->Apply(sgbench::iterationsFromEnvironment)->Unit(benchmark::kMicrosecond);

}  // namespace
