/*
 * Builds a small save in the harness's databases and gives the crew-combat tests the means to
 * start, drive and inspect a fight on it. SetUp writes the game rows and two ships and registers
 * the scene makers. A test then adds members and combatant rows, calls loadShip to turn them into
 * live models, and after that makes the combat, because the host hands out the figure and game
 * data that loadShip sets. A combat can be built directly with make or opened through the router
 * and found with runningCombat. The combats kept in made hold one reference apiece, which TearDown
 * gives back once the director has left their scenes.
 */
#pragma once

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVCombatScreens.h"
#include "combat/KVCrewCombatRules.h"
#include "crewcombat/KVCombatCrew.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Combatants.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Ships.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEGameCombatCharacterModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "nodes/SGLayer.h"
#include "rules/KVRandom.h"
#include "shipcombat/KVCombatRouter.h"
#include "skeleton/AnimationState.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonData.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "state/KVMapShipSprite.h"
#include "state/KVShipFigureSetup.h"
#include "support/SGOwnRows.h"
#include "support/SGScreenHarness.h"

// A crew fight over a real save: the player's ship with its crew as the map
// loads it, an enemy crew, the pending fight with its combatant rows; the
// director ticked at a fixed frame time with a fixed seed.
class CrewCombatTest : public sgtest::ScreenTest {
protected:
    // A fight whose foes hold back: each passes its action, so the tests of
    // the turn flow and of the player's orders see the lines as they set
    // them.
    class PassiveFoesCombat : public KVCombatCrew {
    public:
        // Two-phase creation: a combat whose init fails is deleted outright, since it has not yet
        // been handed to the autorelease pool, and null is returned. A successful one comes back
        // autoreleased, so a caller that keeps it across frames must retain it.
        static KVCombatCrew* make(KVCombatDelegate* delegate, KVRegionMap* mapHost)
        {
            auto* combat = new PassiveFoesCombat();
            if (!combat->init(delegate, mapHost)) {
                delete combat;
                return nullptr;
            }
            combat->autorelease();
            return combat;
        }
        // The enemy's step is still queued and served, and so still counted among the served step
        // types, but it spends the actor's turn through passTurn instead of choosing an attack.
        void runEnemyTurn(CombatCrewStep& step) override { passTurn(step.actor.get()); }
    };

    // Stands in for the map during a fight. The getters read the fixture's fields at the time of
    // the call, so a figure or game data loaded again is seen without building a new host.
    class FightHost : public KVRegionMap {
    public:
        explicit FightHost(CrewCombatTest& test) : m_test(test) {}
        ~FightHost() override = default;
        KVECharacterRankModel* getCharacterRank(int factionId) override
        {
            KVECharacterRankModel* rank = KVECharacterRankModel::create();
            rank->setFactionId(factionId);
            return rank;
        }
        void travelToWaypoint(bool) override {}
        KVMapShipSprite* getShipFigure() override { return m_test.figure; }
        CCGDataDb* getStaticData() override { return m_test.data; }
        CCGGameDb* getGameDb() override { return m_test.db; }
        KV2GameDataModel* getGameData() override { return m_test.gameData; }
        KV2CoreDb* getCoreDb() override { return m_test.databases().profile.get(); }
        // Nothing is committed here. The count lets a test tell how often the combat asked for a
        // commit, for example once after fresh initiative rolls and not at all for a resumed
        // fight.
        void commitSaveTransaction() override { ++commits; }
        int commits = 0;

    private:
        CrewCombatTest& m_test;
    };

public:
    // Hosts of the tests derive from the fixture's host.
    using FightHostBase = FightHost;

protected:
    void SetUp() override
    {
        sgtest::ScreenTest::SetUp();
        // A skip raised in the base set-up does not leave this function by itself, so it returns
        // before touching the databases. TearDown still runs after a skip, which is why it tests
        // its pointers for null.
        if (IsSkipped()) {
            return;
        }
        // The fixture's own rows.
        const sgtest::OwnRows own;
        db = databases().save.get();
        data = databases().data.get();
        // The inserts below use the fixed id 1, so rows already in these tables have to go first.
        sql("DELETE FROM GameData; DELETE FROM GameConfig;");
        sql("INSERT INTO GameData (_id, turn, regionId, money, difficult) VALUES (1, 300, 1, 10000, 1);");
        sql("INSERT INTO GameConfig (_id, baseDeathChance, defeatMode, hostileIndex, combatScale, crewCombatScale) "
            "VALUES (1, 100, 0, 1.0, 1.0, 1.0);");
        playerShipId = gamedb::createShipDatabase(*db, 1, 10, 12, "Kestrel");
        sgtest::ownRows([&] { gamedb::updateShipActive(*db, playerShipId); });
        enemyShipId = gamedb::createShipDatabase(*db, 2, 11, 12, "Raider");
        // The enemy ship gets player id 1, the same number its fighters carry as their side in the
        // combatant rows; the player's own side is -1.
        sql("UPDATE GameShip SET shipPlayerId = 1 WHERE _id = " + std::to_string(enemyShipId) + ";");
        host = std::make_unique<FightHost>(*this);
        host->fastCrewCombat = true;
        // The lambda reads foesPass when a scene is made, not here, so a test may change the flag
        // at any time before its fight opens.
        KVCombatScreens::setMaker(KVCombatScreen::Crew,
                                  [this](KVCombatDelegate* d, KVRegionMap* mapHost, int) -> sg::SGNode* {
                                      return foesPass ? PassiveFoesCombat::make(d, mapHost)
                                                      : KVCombatCrew::create(d, mapHost);
                                  });
        KVCombatRouter::registerOpener();
    }

    // Takes things down from the user to the used: scenes, then combats, then the host and the
    // models the combats point to, and the harness last.
    void TearDown() override
    {
        // This applies when a test has left another scene on the stack. The frames after the pop
        // let the director carry out the change before the combats are released.
        if (director != nullptr && director->getRunningScene() != scene) {
            director->popToRootScene();
            frame();
            frame();
        }
        for (KVCombatCrew* combat : made) {
            combat->release();
        }
        made.clear();
        host.reset();
        if (figure != nullptr) {
            figure->release();
        }
        if (gameData != nullptr) {
            gameData->release();
        }
        // The makers are registered statically and the crew maker captures this fixture, so
        // leaving it in place would let a later test call into a destroyed object.
        KVCombatScreens::clear();
        KVCombatRouterOpener::setMaker({});
        sgtest::ScreenTest::TearDown();
    }

    void sql(const std::string& text) { sgtest::ownSql(*db->getDb(), text.c_str()); }
    // The -99 is the fallback value for execScalar. No test expects it, so a query that falls back
    // to it fails its check.
    int scalar(const std::string& text) { return db->getDb()->execScalar(text.c_str(), -99); }

    // Writes two rows: the character with its kind, health, spirit and level, then the ship member
    // that refers to it by the new id. That id is returned and serves as both Character._id and
    // gameCharacterId. Tests count on the starting health of 60; a hit of 7, for instance, must
    // leave 53.
    int addMember(int shipId, int crewType, const std::string& name, int resilience, int quickness = 14)
    {
        const sgtest::OwnRows own;
        KVECharacterModel* character = KVECharacterModel::create();
        character->setCharacterId(2);
        character->setHealth(60);
        character->setSpirit(80);
        character->setLevel(4);
        const int characterId = sgtest::ownRows([&] { return db->insertCharacter(character); });
        KVEGameCharacterModel* member = KVEGameCharacterModel::create();
        member->setGameCharacterId(characterId);
        member->setGameShipId(shipId);
        member->setCrewTypeId(crewType);
        member->setDisplayName(name);
        member->setJobType(12);
        member->setAttFortitude(20);
        member->setAttResilience(resilience);
        member->setAttWisdom(14);
        member->setAttQuickness(quickness);
        member->setAttStrength(14);
        sgtest::ownRows([&] { gamedb::insertGameCharacter(*db, member); });
        return characterId;
    }

    int addPending(int turn = 1)
    {
        const sgtest::OwnRows own;
        KVEGameCombatPendingModel* row = KVEGameCombatPendingModel::create();
        row->setCombatType(2);
        row->setCombatState(0);
        row->setCombatShipId(enemyShipId);
        row->setCombatTurn(turn);
        return sgtest::ownRows([&] { return gamedb::insertGameCombatPending(*db, row); });
    }

    // The side is -1 for the player and 1 for the enemy. An initScore of -1 marks a fighter who
    // has not rolled, so making the combat rolls for the fight; a stored score such as 7 is kept.
    void addCombatant(int pendingId, int characterId, int side, int slot, int initScore = -1)
    {
        const sgtest::OwnRows own;
        KVEGameCombatCharacterModel* row = KVEGameCombatCharacterModel::create();
        row->setGameCombatPendingId(pendingId);
        row->setCombatType(2);
        row->setGameCharacterId(characterId);
        row->setCharacterPlayerId(side);
        row->setSlot(slot);
        row->setInitScore(initScore);
        sgtest::ownRows([&] { gamedb::insertGameCombatCharacter(*db, row); });
    }

    // Four a side: the crew in slots 0..3, the enemy in 0..3.
    int fourAgainstFour()
    {
        const int pendingId = addPending();
        const char* crew[] = {"Captain Vale", "Ada Kell", "Borin Tash", "Cyra Moon"};
        const char* foes[] = {"Rask", "Ott", "Pell", "Quade"};
        for (int i = 0; i < 4; ++i) {
            // Slot 0 gets crew type 1 and the others type 3. Resilience rises with the slot, so
            // slot 2 gets 12.
            crewIds.push_back(addMember(playerShipId, i == 0 ? 1 : 3, crew[i], 10 + i));
            enemyIds.push_back(addMember(enemyShipId, i == 0 ? 1 : 3, foes[i], 10 + i));
        }
        for (int i = 0; i < 4; ++i) {
            addCombatant(pendingId, crewIds[i], -1, i);
            addCombatant(pendingId, enemyIds[i], 1, i);
        }
        return pendingId;
    }

    // Call this after the player's crew has been added: members inserted later are not aboard the
    // loaded figure. It overwrites both pointers, so a second call needs the earlier references
    // released first.
    void loadShip()
    {
        gameData = gamedb::readGameDataModel2(*db, 1);
        gameData->retain();
        int dieSides = 0;
        figure = setUpShipFigureRows(*db, *data, gameData->getTurn(), 96, 64, dieSides);
        ASSERT_NE(figure, nullptr);
        figure->retain();
    }

    // The scene made directly for the pending row (the set-up runs in init).
    KVCombatCrew* make(int pendingId)
    {
        // The scene learns which fight to load from the delegate, which all combats made here
        // share, so both fields are set anew for each one.
        KVEGameCombatPendingModel* pending = gamedb::readGameCombatPendingById(*db, pendingId);
        delegate.setCombatPendingId(pendingId);
        delegate.setCombatPending(pending);
        KVCombatCrew* combat = foesPass ? PassiveFoesCombat::make(&delegate, host.get())
                                        : KVCombatCrew::create(&delegate, host.get());
        if (combat != nullptr) {
            // The maker returns an autoreleased object, so this reference keeps the combat alive
            // until TearDown. A null result is not stored.
            combat->retain();
            made.push_back(combat);
        }
        return combat;
    }

    KVCombatCrew* runningCombat()
    {
        sg::SGScene* running = director->getRunningScene();
        if (running == nullptr || running->getChildren() == nullptr) {
            return nullptr;
        }
        for (unsigned i = 0; i < running->getChildren()->count(); ++i) {
            if (auto* combat = dynamic_cast<KVCombatCrew*>(running->getChildren()->objectAtIndex(i))) {
                return combat;
            }
        }
        return nullptr;
    }

    // Casting a null pointer yields null, so an empty slot comes back as null and callers can
    // assert on it.
    static KVCombatCharacterSprite* at(sg::SGDictionary* side, int slot)
    {
        return dynamic_cast<KVCombatCharacterSprite*>(side->objectForKey(slot));
    }

    // Plays the fight as a player who lets every crew member pass, until the
    // pending row counts the turn or the time runs out.
    void playUntilTurn(KVCombatCrew* combat, int turn)
    {
        // At most 400 ticks of 0.25 s, or 100 s of fight time. The loop ends quietly when they run
        // out, so the caller has to check pendingTurn itself.
        for (int i = 0; i < 400 && pendingTurn() < turn; ++i) {
            tick(0.25f);
            KVCombatCharacterSprite* active = combat->getActiveFigure();
            // Passes for the crew member only when the fight is unpaused and both queues are
            // empty, so no waiting step is overtaken.
            if (combat->getPaused() == 0 && combat->getStepQueue().empty() && combat->getUrgentStepQueue().empty() &&
                active != nullptr && active->getCharacterModel()->getCharacterPlayerId() == -1) {
                sgtest::inCallersStep(*databases().save->getDb(), [&] { combat->passTurn(active); });
            }
        }
    }

    // Looks the row up by fightId, so a test must set that field before using playUntilTurn.
    int pendingTurn() { return scalar("SELECT combatTurn FROM GameCombatPending WHERE _id = " + std::to_string(fightId) + ";"); }

    CCGGameDb* db = nullptr;
    CCGDataDb* data = nullptr;
    int playerShipId = 0;
    int enemyShipId = 0;
    int fightId = 0;
    std::vector<int> crewIds;
    std::vector<int> enemyIds;
    KVMapShipSprite* figure = nullptr;
    KV2GameDataModel* gameData = nullptr;
    std::unique_ptr<FightHost> host;
    // The combats are given this member's address, so it is a field and not a local of make.
    KVCombatDelegate delegate;
    std::vector<KVCombatCrew*> made;
    // The foes pass instead of choosing (the fights of the turn and order
    // tests); the enemy's own choices are tested with it off.
    bool foesPass = true;
};
