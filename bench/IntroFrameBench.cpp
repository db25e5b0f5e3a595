// One frame of the intro cinema at its busiest, the court ceremony: the
// scheduler step and the draw of the court's skeletal figures, the charter's
// sparkles and the staged effects, for a captain with three officers. It
// needs a GL window (xvfb-run without a display).
#include <benchmark/benchmark.h>

#include <string>

#include "actions/SGScheduler.h"
#include "base/SGAutoreleasePool.h"
#include "base/SGDictionary.h"
#include "common/BenchGLSession.h"
#include "common/BenchWritableFolder.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/NewGame.h"
#include "db/mapdb/CCGMapDb.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "director/SGDirector.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "nodes/SGScene.h"
#include "rules/KVAppearance.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "story/cinemas/KVCinema5000Intro.h"
#include "host/KVMapGameActivity.h"

namespace {

// The region map as the intro reads it: the save, the game's row and the
// crewed ship figure.
class IntroBenchMap : public KVRegionMap {
public:
    // These are plain borrowed pointers: the class neither retains nor frees what they point at.
    // The benchmark fills them before the intro is made, and the objects must stay alive until the
    // scene has been taken down.
    CCGGameDb* save = nullptr;
    KV2GameDataModel* data = nullptr;
    KVMapShipSprite* figure = nullptr;

    CCGGameDb* getGameDb() override { return save; }
    KV2GameDataModel* getGameData() override { return data; }
    KVMapShipSprite* getShipFigure() override { return figure; }
    KVECharacterRankModel* getCharacterRank(int) override { return nullptr; }
    void travelToWaypoint(bool) override {}
};

// Only id 1, used for the captain, gets a personal name. The character id is derived as 10 + id,
// so members 1 to 4 become characters 11 to 14 and stay distinct. The member is not retained here,
// so the caller must hand it to an owner.
KVEGameCharacterModel* introBenchMember(int id, int crewType)
{
    KVEGameCharacterModel* member = KVEGameCharacterModel::create();
    member->setGameCharacterId(id);
    member->setCharacterId(10 + id);
    member->setCrewTypeId(crewType);
    member->setCrewSkinId(12);
    member->setFaceId(5);
    member->setFactionId(3);
    member->setDisplayName(id == 1 ? "Ilse Varro" : "Officer");
    member->setJobType(3);
    KVEWeaponModel* none = KVEWeaponModel::create();
    none->setId(-1);
    member->setWeapon1(none);
    member->setWeapon2(KVEWeaponModel::create());
    member->setWeapon1Id(5);
    return member;
}

void introCourtFrame(benchmark::State& state)
{
    sgbench::BenchGLSession session(state, sgbench::BenchGLSession::Options{1280, 720, false, nullptr});
    if (!session.ready()) {
        return;
    }
    // The inserts below use fixed _id values, so the folder has to be renewed before any database
    // is opened.
    sgbench::freshWritableFolder("intro-bench");
    for (const char* sheet : {"sheets/buttons.plist", "sheets/initial.plist", "sheets/mapbatch.plist"}) {
        sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
    }
    KVAppearanceCounts counts;
    counts.maleOutfits = 30;
    counts.femaleOutfits = 30;
    // The appearance counts are shared state outside this function. They are set before any figure
    // is built and put back to the defaults at the very end, so later benchmarks do not inherit
    // them.
    setAppearanceCounts(counts);
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    {
        CCGDataDb data;
        data.openDatabase(false);
        {
            // The map is opened and closed by itself before the save, because the save's
            // connection then reaches the map tables under the map. prefix.
            CCGMapDb map;
            map.openDatabase(1, 2);
            map.closeDatabase();
        }
        CCGGameDb db;
        db.openGameDatabase(1, 1);
        CppSQLite3DB* sql = db.getDb();
        // The starting world and zone the script names, and the states that
        // point at them.
        sql->execDML("INSERT INTO GameData (_id, turn, money, regionId) VALUES (1, 1, 1000, 1);");
        sql->execDML("INSERT INTO GameConfig (_id, hostileIndex) VALUES (1, 1.0);");
        // Region and world are copied from the lowest-numbered RegionMapWorld row, so the planet
        // fits the shipped data. If that table were empty, the SELECT would insert nothing, and
        // the zone and state below would point at a planet that does not exist.
        sql->execDML("INSERT INTO map.MapPlanet (_id, name, regionId, worldId, type) SELECT 7001, 'Tessaly', "
                     "regionId, worldId, 3 FROM data.RegionMapWorld ORDER BY _id LIMIT 1;");
        sql->execDML("INSERT INTO map.MapZone (_id, name, planetId) VALUES (7101, 'Port Arrow', 7001);");
        // The status values repeat the _id values inserted above, 7001 for the planet and 7101 for
        // the zone, so a change to either must be made in both places.
        sql->execDML("INSERT INTO GameState (stateType, stateStatus) VALUES (21, 7001);");
        sql->execDML("INSERT INTO GameState (stateType, stateStatus) VALUES (5040, 7101);");

        KV2GameDataModel* gameData = gamedb::readGameDataModel2(db, 1);
        // The model is read after its GameData row exists and is retained for the whole run; the
        // matching release comes just before the databases close.
        gameData->retain();
        IntroBenchMap regionMap;
        regionMap.save = &db;
        regionMap.data = gameData;
        regionMap.figure = KVMapShipSprite::create();
        regionMap.figure->retain();
        regionMap.figure->setCaptain(introBenchMember(1, 1));
        regionMap.figure->setCrew(sg::SGDictionary::create());
        // The id doubles as the dictionary key. Officers 2 and 3 get crew type 2 and officer 4
        // gets crew type 3; the captain is set separately and is not in this dictionary.
        for (int id : {2, 3, 4}) {
            regionMap.figure->getCrew()->setObject(introBenchMember(id, id == 4 ? 3 : 2), id);
        }
        KVEShipTypeModel* type = KVEShipTypeModel::create();
        type->setSkinName("default");
        regionMap.figure->setShipType(type);
        KVMapGameActivity host;
        host.setGameDb(&db);
        host.setDataDb(&data);
        host.setGameData(gameData);
        host.setRegionMap(&regionMap);

        KVCinema5000Intro* intro = KVCinema5000Intro::create(KVCinema5000Intro::kEventId, &host);
        if (intro == nullptr) {
            state.SkipWithError("the intro could not be made");
        } else {
            sg::SGScene* scene = sg::SGScene::create();
            scene->addChild(intro);
            // The scene is never handed to the director here, so its enter calls are made by hand,
            // in the order a transition would make them.
            scene->onEnter();
            scene->onEnterTransitionDidFinish();
            sg::SGScheduler* scheduler = director->getScheduler();
            // Six seconds into the court: the figures stand and the charter
            // sparkles.
            for (int i = 0; i < 360; ++i) {
                // A pool for each step frees the temporary objects of that step at once, instead
                // of letting 360 steps' worth pile up.
                sg::SGPoolManager::sharedPoolManager()->push();
                scheduler->update(1.0f / 60.0f);
                sg::SGPoolManager::sharedPoolManager()->pop();
            }
            for (auto _ : state) {
                // The pool's push and pop are part of the timed frame, so freeing a frame's
                // temporaries is charged to it. The 120 iterations move the cinema on by two more
                // seconds.
                sg::SGPoolManager::sharedPoolManager()->push();
                scheduler->update(1.0f / 60.0f);
                scene->visit();
                session.endFrame();
                sg::SGPoolManager::sharedPoolManager()->pop();
            }
            // The exit calls mirror the enter calls. Removing the intro with cleanup stops its
            // actions and timers, which must happen while the host, the region map and the
            // databases it was given still exist.
            scene->onExitTransitionDidStart();
            scene->onExit();
            scene->removeAllChildrenWithCleanup(true);
        }
        regionMap.figure->release();
        gameData->release();
        db.closeDatabase();
        data.closeDatabase();
    }
    setAppearanceCounts(KVAppearanceCounts{});
}

// A fixed count keeps every measured frame inside the court beat.
BENCHMARK(introCourtFrame)->Unit(benchmark::kMicrosecond)->Iterations(120);

}  // namespace
