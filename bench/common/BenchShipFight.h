/*
 * Sets up the whole fight in the constructor, leaves building and entering the scene to open(),
 * and undoes both in the destructor. The host and the delegate are members that carry pointers to
 * the databases and models held beside them, and the combat layer is given pointers to both. The
 * object must therefore outlive every use of the scene, and the scene has to go before the rest.
 */
#pragma once

// A ship fight on a fixture save as the ship-combat frame benchmarks run it:
// the static data, a region map, a save with the player's ship and a raider,
// the pending fight at the range, and the scene entered as the director
// would enter it. Needs a GL session.

#include <memory>
#include <string>

#include "BenchCrewHost.h"
#include "BenchWritableFolder.h"
#include "combat/KVCombatDelegate.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Ships.h"
#include "db/mapdb/CCGMapDb.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "nodes/SGScene.h"
#include "shipcombat/KVCombatShip.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "state/KVShipFigureSetup.h"

namespace sgbench {

class BenchShipFight {
public:
    BenchShipFight(const char* folder, int range)
    {
        // Comes before the databases open: it empties the folder and points SG_WRITABLE_DIR at it,
        // so that rows left by an earlier run cannot mix with the ones inserted below.
        freshWritableFolder(folder);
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
        const int enemy = gamedb::createShipDatabase(m_save, 2, 5, 4, "Raider");
        sql->execDML(("UPDATE GameShip SET shipPlayerId = 1 WHERE _id = " + std::to_string(enemy) + ";").c_str());
        m_pending = KVEGameCombatPendingModel::create();
        // Retained here and released in the destructor, so the model lasts as long as the delegate
        // that is handed it.
        m_pending->retain();
        m_pending->setCombatType(1);
        m_pending->setCombatShipId(enemy);
        m_pending->setCombatRange(range);
        // The other fields are set before the insert, and the id it returns goes back into the
        // model, which then names its own row.
        m_pending->setId(gamedb::insertGameCombatPending(m_save, m_pending));
        int dieSides = 0;
        m_host.figure = setUpShipFigureRows(m_save, m_data, 600, 96, 64, dieSides);
        m_host.figure->retain();
        m_host.gameData = gamedb::readGameDataModel2(m_save, 1);
        m_host.gameData->retain();
        m_host.data = &m_data;
        m_host.save = &m_save;
        m_delegate.setCombatPending(m_pending);
    }

    ~BenchShipFight()
    {
        // Null when open() was never called or could not build the fight. Otherwise the two exit
        // calls mirror the two enter calls in reverse order, while the host, the models and the
        // databases are still there for the scene to use.
        if (m_scene != nullptr) {
            m_scene->onExitTransitionDidStart();
            m_scene->onExit();
            m_scene->release();
        }
        m_host.figure->release();
        m_host.gameData->release();
        m_pending->release();
        m_save.closeDatabase();
        m_data.closeDatabase();
    }

    // A copy would release the same models a second time, and its host would still point at the
    // first object's databases.
    BenchShipFight(const BenchShipFight&) = delete;
    BenchShipFight& operator=(const BenchShipFight&) = delete;

    // The entered scene; null when it cannot be built.
    KVCombatShip* open()
    {
        KVCombatShip* combat = KVCombatShip::create(&m_delegate, &m_host);
        if (combat == nullptr) {
            return nullptr;
        }
        // Meant for one call per object, since m_scene has room for a single scene and the
        // destructor ends just that one.
        m_scene = sg::SGScene::create();
        m_scene->retain();
        m_scene->addChild(combat);
        m_scene->onEnter();
        m_scene->onEnterTransitionDidFinish();
        return combat;
    }

private:
    // Both databases are declared before the host that points to them, so they are destroyed after
    // it.
    CCGDataDb m_data;
    CCGGameDb m_save;
    CrewBenchHost m_host;
    KVCombatDelegate m_delegate;
    KVEGameCombatPendingModel* m_pending = nullptr;
    sg::SGScene* m_scene = nullptr;
};

}  // namespace sgbench
