// One ship-combat frame: the scene's step clock and every running action and
// update of its nodes (both ship figures animating, their engine flares'
// particles, the drifting stars, a floating notice and a damage number),
// with the status panels rebuilt once per turn's worth of frames. CPU time
// per frame, headless; it needs a GL window (xvfb-run without a display).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "actions/SGScheduler.h"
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
#include "models/crew/KVECharacterRankModel.h"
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

void shipCombatFrame(benchmark::State& state)
{
    sgbench::BenchGLSession session(state, sgbench::BenchGLSession::Options{1280, 720, false, nullptr});
    if (!session.ready()) {
        return;
    }
    sgbench::freshWritableFolder("ship-combat-bench");
    for (const char* sheet : {"sheets/buttons.plist", "sheets/initial.plist", "sheets/mapbatch.plist"}) {
        sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
    }
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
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
    KVEGameCombatPendingModel* pending = KVEGameCombatPendingModel::create();
    pending->setCombatType(1);
    pending->setCombatShipId(enemy);
    pending->setCombatRange(5);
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
            sg::SGNode* anchor = sg::SGNode::create();
            combat->addChild(anchor, 23, KVCombatShip::kRightTextAnchorTag);
            sg::SGScheduler* scheduler = director->getScheduler();
            setRandomState(7);
            int frame = 0;
            for (auto _ : state) {
                sg::SGPoolManager::sharedPoolManager()->push();
                if (frame % 120 == 0) {
                    combat->refreshStatusPanels();
                    combat->setRightTextCount(0);
                    anchor->removeAllChildrenWithCleanup(true);
                    combat->showFloatingNotice(combat->getEnemyShipSprite(), 0, "icon_prop_hull.png", "Firing!!");
                    combat->showDamageNumber(combat->getEnemyShipSprite(), 7, false);
                }
                ++frame;
                scheduler->update(1.0f / 60.0f);
                sg::SGPoolManager::sharedPoolManager()->pop();
            }
            scene->onExitTransitionDidStart();
            scene->onExit();
        }
    }
    figure->release();
    gameData->release();
    host.reset();
    db.closeDatabase();
    data.closeDatabase();
}

BENCHMARK(shipCombatFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
