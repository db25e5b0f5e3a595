// What a fight's result screen and an orbit have settled is what the save
// holds. Each case plays the screen as a player does, then has it made again
// from the save one of two ways: the program ends and the career is loaded
// again, or a later step the save refuses (the one that closes the fight, or
// the next arrival) has the game made again. Made again, the screen applies
// nothing twice and tells again what it told: money, standing, damage, crew
// and the lines shown are those of a single application.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "Classes/playthrough/RunningGameFixture.h"
#include "base/SGArray.h"
#include "combatreso/KVCombatResolutionDefeat.h"
#include "combatreso/KVCombatResolutionDefeatCrew.h"
#include "combatreso/KVCombatResolutionDraw.h"
#include "combatreso/KVCombatResolutionVictory.h"
#include "combatreso/KVCombatResolutionVictoryCrew.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/KnownPlanets.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "extensions/SGTableView.h"
#include "host/KVRegionMap.h"
#include "map/KVRegionMapScene.h"
#include "models/KVEGenericTableItem.h"
#include "models/story/KVEShipsLogModel.h"
#include "orbit/KVWorldOrbit.h"
#include "status/KVStatusGameOver.h"
#include "story/KVBlockPlayer.h"
#include "support/SGReleaseRefusal.h"
#include "ui/KVLayerCommandList.h"

namespace {

// The way a screen is made again from the save.
enum class Again { Load, Refusal };

std::string wayName(const ::testing::TestParamInfo<Again>& info)
{
    return info.param == Again::Load ? "AfterALoad" : "AfterARefusedStep";
}

// The win block of the fight against the Grey Lantern: a word from the
// derelict, and 5 standing with the enemy's faction, without conditions.
constexpr int kDerelictBlock = 22;
constexpr int kEnemyFaction = 3;
constexpr const char* kRecordedTitle = "Already Recorded";

// A result screen or an orbit played as a player plays it, on the running
// game of the fixture save: the figures a consequence changes and the lines
// a screen shows, read as the game in play holds them.
class ResultScreenTest : public playthrough::RunningGameTest {
protected:
    void SetUp() override
    {
        RunningGameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        listAsActiveCareer();
        setRep(kEnemyFaction, 20);
        setRep(6, 20);
        exec("UPDATE ShipDeckCompartment SET componentDamage = 0;");
    }

    void TearDown() override
    {
        if (KVRegionMap* game = KVRegionMap::runningGame(); game != nullptr && game->getGameDb() != nullptr &&
                                                             game->getGameDb()->getDb() != nullptr) {
            sgtest::ReleaseRefusal::unwatch(game->getGameDb()->getDb()->handle());
        }
        RunningGameTest::TearDown();
    }

    // The save as the game in play reads it, its open transaction and all:
    // a loaded career keeps a connection of its own.
    CppSQLite3DB* save()
    {
        KVRegionMap* game = KVRegionMap::runningGame();
        return game != nullptr && game->getGameDb() != nullptr ? game->getGameDb()->getDb()
                                                               : databases().save->getDb();
    }
    int held(const std::string& text) { return save()->execScalar(text.c_str(), -1); }

    // What a consequence changes, as the save holds it.
    struct Figures {
        int money = 0;
        int standing = 0;
        int damage = 0;
        int enemyDamage = 0;
        int effects = 0;
        int health = 0;
        int spirit = 0;
        int cargo = 0;
        int turn = 0;
        int stash = 0;
        bool operator==(const Figures&) const = default;
    };
    Figures figures(int enemy = 0)
    {
        const std::string s = std::to_string(ship);
        const std::string e = std::to_string(enemy);
        Figures f;
        f.money = held("SELECT money FROM GameData;");
        f.standing = held("SELECT rep FROM CharacterRank WHERE factionId = " + std::to_string(kEnemyFaction) + ";");
        f.damage = held("SELECT IFNULL(SUM(componentDamage), 0) FROM ShipDeckCompartment WHERE gameShipId = " + s + ";");
        f.enemyDamage =
            held("SELECT IFNULL(SUM(componentDamage), 0) FROM ShipDeckCompartment WHERE gameShipId = " + e + ";");
        f.effects = held("SELECT COUNT(*) FROM GameShipEffect WHERE gameShipId IN (" + s + ", " + e + ");");
        f.health = held("SELECT IFNULL(SUM(c.health), 0) FROM Character c JOIN GameCharacter g ON g.gameCharacterId = "
                        "c._id WHERE g.gameShipId = " + s + ";");
        f.spirit = held("SELECT IFNULL(SUM(c.spirit), 0) FROM Character c JOIN GameCharacter g ON g.gameCharacterId = "
                        "c._id WHERE g.gameShipId = " + s + ";");
        f.cargo = held("SELECT IFNULL(SUM(cargoCount), 0) FROM ShipCargo WHERE gameShipId = " + s + ";");
        f.turn = held("SELECT turn FROM GameData;");
        f.stash = held("SELECT IFNULL(SUM(cargoCount), 0) FROM StashCargo;");
        return f;
    }
    static std::string describe(const Figures& f)
    {
        return "money " + std::to_string(f.money) + ", standing " + std::to_string(f.standing) + ", damage " +
               std::to_string(f.damage) + ", the enemy's damage " + std::to_string(f.enemyDamage) + ", effects " +
               std::to_string(f.effects) + ", health " + std::to_string(f.health) + ", spirit " +
               std::to_string(f.spirit) + ", cargo " + std::to_string(f.cargo) + ", turn " + std::to_string(f.turn) + ", stashed " +
               std::to_string(f.stash);
    }

    // The result lines a screen shows, title and text; the line that says
    // they were recorded before is left out and told apart.
    static std::vector<std::string> toldLines(KVLayerCommandList* screen, bool* recorded = nullptr)
    {
        std::vector<std::string> lines;
        if (recorded != nullptr) {
            *recorded = false;
        }
        sg::SGArray* rows = screen != nullptr ? screen->getRows() : nullptr;
        for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
            auto* row = static_cast<KVEGenericTableItem*>(rows->objectAtIndex(i));
            if (row->getStyle() == 0) {
                continue;
            }
            if (row->getTitle() == kRecordedTitle) {
                if (recorded != nullptr) {
                    *recorded = true;
                }
                continue;
            }
            lines.push_back(row->getTitle() + ": " + row->getBody());
        }
        return lines;
    }
    static std::vector<std::string> orders(KVLayerCommandList* screen)
    {
        std::vector<std::string> titles;
        sg::SGArray* rows = screen != nullptr ? screen->getRows() : nullptr;
        for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
            auto* row = static_cast<KVEGenericTableItem*>(rows->objectAtIndex(i));
            if (row->getStyle() == 0) {
                titles.push_back(row->getTitle());
            }
        }
        return titles;
    }
    static bool offers(KVLayerCommandList* screen, const std::string& title)
    {
        const std::vector<std::string> all = orders(screen);
        return std::find(all.begin(), all.end(), title) != all.end();
    }

    // A row pressed where the screen's table draws it.
    void pressRowTitled(KVLayerCommandList* screen, const std::string& title)
    {
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(pressCellCaption(screen->getTableView(), title)) << title;
        tick(1.0f);
    }
    // The row that leaves a result screen: Leave after a won ship fight,
    // Continue after a draw, Depart otherwise.
    static const char* leaveRow(sg::SGNode* screen)
    {
        return dynamic_cast<KVCombatResolutionVictory*>(screen) != nullptr ? "Leave"
               : dynamic_cast<KVCombatResolutionDraw*>(screen) != nullptr  ? "Continue"
                                                                           : "Depart";
    }

    // A finished fight's row waiting for the router, on a generated enemy
    // of faction 3 (a bounty hunter), with the columns the case sets.
    int pendResult(int combatType, int state, const std::string& columns = "")
    {
        const int id = pend(combatType, state);
        if (!columns.empty()) {
            exec("UPDATE GameCombatPending SET " + columns + " WHERE _id = " + std::to_string(id) + ";");
        }
        return id;
    }
    // The map's queue serves the newest row; the screen of type T it opens.
    template <class T>
    T* served()
    {
        map->pushMapAction(MapAction::ofType(maptype::kPendingCombat));
        auto* screen = shown<T>();
        tick(1.0f);
        return screen;
    }

    // The fight's screen made again: the map serves the row once its entry
    // is done.
    template <class T>
    T* servedAgain()
    {
        auto* screen = shown<T>();
        tick(1.0f);
        return screen;
    }

    // The program ends (the running game is committed, as it commits on
    // quitting) and the career is loaded again as the player's Load loads it.
    void loadAgain()
    {
        KVRegionMap::commitRunningGame();
        leaveEverything();
        CppSQLite3DB* ended = databases().save->getDb();
        if (!ended->isAutoCommit()) {
            ended->execDML("rollback transaction");
        }
        sg::SGScene* game = KVRegionMapScene::createActiveGameScene();
        ASSERT_NE(game, nullptr) << "the career loads";
        director->replaceScene(game);
        for (int i = 0; i < 60 && mapInPlay() == nullptr; ++i) {
            tick(0.1f);
        }
        ASSERT_NE(mapInPlay(), nullptr) << "the loaded career's map";
    }
};

class ScreensMadeAgainTest : public ResultScreenTest, public ::testing::WithParamInterface<Again> {
protected:
    // The screen made again from the save, the case's way. A load: the
    // program ends and the career is loaded again. A refusal: the save
    // refuses the step the press takes (the fight's closing step, the next
    // arrival), the game is made again from the save and its box is read
    // and closed.
    void makeAgain(const char* refusedStep, const std::function<void()>& press)
    {
        if (GetParam() == Again::Load) {
            loadAgain();
            return;
        }
        sgtest::ReleaseRefusal refusal;
        refusal.name = refusedStep;
        CppSQLite3DB* watched = save();
        refusal.watch(watched->handle());
        KVRegionMapScene* before = mapInPlay();
        press();
        tick(0.5f);
        sgtest::ReleaseRefusal::unwatch(watched->handle());
        ASSERT_GT(refusal.refused, 0) << "the " << refusedStep << " step was refused";
        ASSERT_NE(mapInPlay(), before) << "the game was made again";
        EXPECT_EQ(undoneBox(), std::string(KVESaveRollbackWatch::kUndoneStepText) + "not authorized");
        ASSERT_TRUE(closeUndoneBox());
        tick(0.5f);
    }
};

// Each result screen's outcome block (the Grey Lantern's win block, which
// grants 5 standing, in each of the columns): the block plays once, and the
// screen made again from the save shows its panels without playing it again.
TEST_P(ScreensMadeAgainTest, EachResultsOutcomeBlockPlaysOnce)
{
    struct Case {
        const char* name;
        int combatType;
        int state;
        std::string columns;
    };
    const std::string block = std::to_string(kDerelictBlock);
    const Case cases[] = {
        {"the ship victory's win block", 1, 2, "winBlockId = " + block + ", aiType = 2, resTypeId = 1"},
        {"the ship defeat's loss block", 1, 1, "lossBlockId = " + block + ", resTypeId = 6"},
        {"the draw's block", 1, 3, "drawBlockId = " + block + ", resAltTypeId = 9, hostilityIndex = 0, aiType = 6"},
        {"the crew victory's win block", 2, 2, "winBlockId = " + block + ", combatFactionId = 3"},
        {"the crew defeat's loss block", 2, 1, "lossBlockId = " + block + ", combatFactionId = 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leaveEverything();
        ASSERT_NE(openGame(), nullptr);
        pendResult(c.combatType, c.state, c.columns);
        map->pushMapAction(MapAction::ofType(maptype::kPendingCombat));
        ASSERT_NE(shownNode([](sg::SGNode* n) { return dynamic_cast<KVCombatResoBase*>(n) != nullptr; }), nullptr)
            << "the router opened the fight's result";
        ASSERT_EQ(pageThroughBlocks(4.0f), 1) << "the block plays over the screen";
        auto* screen = static_cast<KVCombatResoBase*>(
            shownNode([](sg::SGNode* n) { return dynamic_cast<KVCombatResoBase*>(n) != nullptr; }));
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->getOrdersPage()->isVisible()) << "the panels are shown after the block";
        const Figures once = figures(lastEnemy);
        const std::vector<std::string> lines = toldLines(screen);

        makeAgain("combat_finish", [&] { pressRowTitled(screen, leaveRow(screen)); });
        ASSERT_FALSE(HasFatalFailure());
        auto* again = static_cast<KVCombatResoBase*>(
            shownNode([](sg::SGNode* n) { return dynamic_cast<KVCombatResoBase*>(n) != nullptr; }));
        ASSERT_NE(again, nullptr) << "the fight is served again";
        EXPECT_EQ(pageThroughBlocks(4.0f), 0) << "the block played once";
        again = static_cast<KVCombatResoBase*>(
            shownNode([](sg::SGNode* n) { return dynamic_cast<KVCombatResoBase*>(n) != nullptr; }));
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(again->getOrdersPage()->isVisible()) << "no block holds the panels back";
        EXPECT_EQ(figures(lastEnemy), once) << describe(figures(lastEnemy)) << "; once: " << describe(once);
        bool recorded = false;
        EXPECT_EQ(toldLines(again, &recorded), lines);
        pressRowTitled(again, leaveRow(again));
        EXPECT_EQ(held("SELECT COUNT(*) FROM GameCombatPending;"), 0) << "the fight is closed";
        KVRegionMap::commitRunningGame();
        leaveEverything();
        if (!databases().save->getDb()->isAutoCommit()) {
            databases().save->getDb()->execDML("rollback transaction");
        }
    }
}

// Arrived in orbit of a world under a meteor storm, the storm strikes the
// ship once: the orbit of the same world opened again from the save (after
// a load, or after the next arrival's step was refused) strikes nothing.
TEST_P(ScreensMadeAgainTest, AStormStrikesOnceOnOneArrival)
{
    exec("DELETE FROM GameState WHERE stateType IN (48, 60); DELETE FROM RumorPlanet;");
    exec("INSERT INTO RumorPlanet (mapPlanetId, rumorType, turnStarted, turnEnding, characterKnows) VALUES "
         "(9001, 2, 1, 9999, 0);");
    ASSERT_NE(openGame(), nullptr);
    const Figures before = figures();
    arriveAtWorld();
    ASSERT_NE(shown<KVWorldOrbit>(), nullptr) << "the arrival opens the orbit";
    tick(1.0f);
    const Figures once = figures();
    ASSERT_GT(once.damage, before.damage) << "the storm damaged the ship";
    ASSERT_LT(once.spirit, before.spirit) << "and lowered the crew's morale";
    pressBack();
    tick(1.0f);
    ASSERT_NE(mapInPlay(), nullptr);
    ASSERT_EQ(shown<KVRegionMapScene>(), mapInPlay()) << "back on the map";
    for (int i = 0; i < 30 && !mapInPlay()->isIdle(); ++i) {
        tick(0.1f);
    }

    makeAgain("orbit_arrival", [&] { arriveAtWorld(); });
    for (int i = 0; i < 60 && !map->isIdle(); ++i) {
        tick(0.1f);
    }
    arriveAtWorld();
    ASSERT_NE(shown<KVWorldOrbit>(), nullptr) << "the world's orbit opens again";
    tick(1.0f);
    EXPECT_EQ(figures(), once) << describe(figures()) << "; once: " << describe(once);
    EXPECT_EQ(held("SELECT stateStatus FROM GameState WHERE stateType = " +
                   std::to_string(gamedb::kArrivalHazardsState) + ";"),
              9001)
        << "the save holds the arrival whose hazards struck";
}

// A course between two arrivals at one world leaves the world: the storm
// that struck the first arrival strikes the second one again, as the
// player plays them (the world's tile pressed where the ship stands, a
// course to the next empty tile and one back, each by the right button).
TEST_F(ResultScreenTest, AStormStrikesAgainAtTheArrivalAfterACourse)
{
    const std::string storm = "A shower of meteorites damaged our ship and reduced morale.";
    const auto stormTold = [this, &storm] {
        sg::SGArray* log = map->hudEvents().eventLog();
        for (unsigned i = 0; log != nullptr && i < log->count(); ++i) {
            if (static_cast<KVEShipsLogModel*>(log->objectAtIndex(i))->getLogEntry() == storm) {
                return true;
            }
        }
        return false;
    };
    exec("DELETE FROM GameState WHERE stateType IN (48, 60); DELETE FROM RumorPlanet;");
    exec("INSERT INTO RumorPlanet (mapPlanetId, rumorType, turnStarted, turnEnding, characterKnows) VALUES "
         "(9001, 2, 1, 9999, 0);");
    ASSERT_NE(openGame(), nullptr);
    const KVTilePoint world{31, 29};
    ASSERT_EQ(map->worldIdAt(world), 1) << "the ship stands on world 1";
    KVTilePoint away = world;
    for (int dx = 2; dx <= 8 && away.x == world.x; ++dx) {
        const KVTilePoint tile{world.x + dx, world.y};
        if (map->worldIdAt(tile) == 0 && map->gateDirAt(tile) == 0) {
            away = tile;
        }
    }
    ASSERT_NE(away.x, world.x) << "an empty tile beside the world";
    const auto tileOnScreen = [this](const KVTilePoint& tile) {
        return map->convertToWorldSpace(map->positionForTileCoord(tile));
    };
    const auto settleOnTheMap = [this] {
        for (int i = 0; i < 200 && (map->getShipFigure()->isMoving() || !map->isIdle()); ++i) {
            tick(0.1f);
        }
    };
    const auto arrive = [&](const char* which) -> KVWorldOrbit* {
        auto* orbit = shown<KVWorldOrbit>();
        EXPECT_NE(orbit, nullptr) << which << " opens the orbit";
        tick(1.0f);
        return orbit;
    };

    map->hudEvents().reset();
    clickAt(tileOnScreen(world));
    ASSERT_NE(arrive("the first arrival"), nullptr);
    ASSERT_TRUE(stormTold()) << "the storm struck the first arrival";
    const int damaged = figures().damage;
    ASSERT_GT(damaged, 0);
    pressBack();
    tick(1.0f);
    ASSERT_EQ(shown<KVRegionMapScene>(), mapInPlay()) << "back on the map";
    settleOnTheMap();

    clickAt(tileOnScreen(away), 1);
    tick(0.5f);
    settleOnTheMap();
    ASSERT_EQ(map->getShipFigure()->getTileX(), away.x) << "the course took the ship off the world";
    map->hudEvents().reset();
    clickAt(tileOnScreen(world), 1);
    ASSERT_NE(arrive("the course's end at the world"), nullptr);
    EXPECT_TRUE(stormTold()) << "the storm strikes the second arrival";
    EXPECT_GT(figures().damage, damaged);
}

// After a boarding, the two follow-up blows struck (sabotage and panic):
// the victory made again offers neither again, strikes nothing twice and
// tells both blows again.
TEST_P(ScreensMadeAgainTest, ACrewVictorysFollowUpBlowsAreStruckOnce)
{
    ASSERT_NE(openGame(), nullptr);
    const int fight = pendResult(2, 2);
    const int near = sql("SELECT MIN(_id) FROM ShipDeckCompartment WHERE gameShipId = " + std::to_string(lastEnemy) +
                         ";");
    ASSERT_GT(near, 0) << "the enemy ship has compartments";
    exec("UPDATE ShipDeckCompartment SET componentDamage = 0 WHERE gameShipId = " + std::to_string(lastEnemy) + ";");
    exec("UPDATE GameCombatPending SET compartmentId = " + std::to_string(near) + " WHERE _id = " +
         std::to_string(fight) + ";");
    auto* victory = served<KVCombatResolutionVictoryCrew>();
    ASSERT_NE(victory, nullptr) << "the router opened the crew victory";
    ASSERT_TRUE(victory->isBoarding());
    pressRowTitled(victory, "Sabotage Enemy Ship");
    pressRowTitled(victory, "Panic Enemy Crew");
    ASSERT_FALSE(offers(victory, "Sabotage Enemy Ship"));
    ASSERT_FALSE(offers(victory, "Panic Enemy Crew"));
    const Figures once = figures(lastEnemy);
    ASSERT_GT(once.enemyDamage, 0) << "the sabotage damaged the enemy's compartment";
    ASSERT_GT(once.effects, 0) << "the panic laid its dread";
    const std::vector<std::string> lines = toldLines(victory);
    ASSERT_GE(lines.size(), 2u) << "both blows are told";

    makeAgain("combat_finish", [&] { pressRowTitled(victory, "Depart"); });
    auto* again = servedAgain<KVCombatResolutionVictoryCrew>();
    ASSERT_NE(again, nullptr) << "the fight is served again";
    EXPECT_EQ(again->getOrdersUsed(), 2);
    EXPECT_TRUE(again->isSabotageDone());
    EXPECT_TRUE(again->isPanicDone());
    EXPECT_FALSE(offers(again, "Sabotage Enemy Ship")) << "struck once";
    EXPECT_FALSE(offers(again, "Panic Enemy Crew")) << "struck once";
    EXPECT_EQ(figures(lastEnemy), once) << describe(figures(lastEnemy)) << "; once: " << describe(once);
    bool recorded = false;
    EXPECT_EQ(toldLines(again, &recorded), lines) << "the blows told again";
    EXPECT_TRUE(recorded);
}

// What each result screen tells of the consequences it wrote is told again
// by the screen made again from the save, under the line that says they
// were recorded before; nothing is applied twice.
TEST_P(ScreensMadeAgainTest, EachResultTellsWhatItToldOnce)
{
    const std::string s = std::to_string(ship);
    // A wilderness of no faction, where a pirate stash may be hidden, in the
    // ship's own quadrant.
    const int wilderness = addZone(2, 9, 0);
    exec("UPDATE map.MapZone SET zoneStoryId = 0 WHERE _id = " + std::to_string(wilderness) + ";");
    const std::string q = std::to_string(quadrantId);
    exec("DELETE FROM map.MapRouteDistance WHERE quadrant1_id = " + q + " AND quadrant2_id = " + q + ";");
    exec("INSERT INTO map.MapRouteDistance (quadrant1_id, quadrant2_id, jumpCount) VALUES (" + q + ", " + q + ", 0);");
    struct Case {
        const char* name;
        int combatType;
        int state;
        std::string columns;
        std::string setUp;
        const char* firstLine;
    };
    const Case cases[] = {
        {"the ship defeat's confiscated cargo", 1, 1, "resTypeId = 1",
         "INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoCount, cargoCost) VALUES (" + s + ", 3, 7, 90);",
         "Looted"},
        {"the ship defeat's prison", 1, 1, "resTypeId = 3", "", "Prison"},
        {"the crew defeat's sabotage and theft", 2, 1,
         "combatShipId = " + s + ", resAltTypeId = 1001, compartmentId = (SELECT MIN(_id) FROM ShipDeckCompartment "
         "WHERE gameShipId = " + s + ")",
         "INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoCount, cargoCost) VALUES (" + s + ", 3, 7, 90);",
         "Ship Sabotaged"},
        {"the draw's parting", 1, 3, "resAltTypeId = 9, hostilityIndex = 0, aiType = 6", "", "Mutual Withdraw"},
        {"the crew victory's stash", 2, 2, "combatShipId = 0, resAltTypeId = 1002", "", "Cargo Location Stolen!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leaveEverything();
        if (!c.setUp.empty()) {
            exec(c.setUp);
        }
        ASSERT_NE(openGame(), nullptr);
        pendResult(c.combatType, c.state, c.columns);
        map->pushMapAction(MapAction::ofType(maptype::kPendingCombat));
        auto* screen = static_cast<KVCombatResoBase*>(
            shownNode([](sg::SGNode* n) { return dynamic_cast<KVCombatResoBase*>(n) != nullptr; }));
        ASSERT_NE(screen, nullptr) << "the router opened the fight's result";
        tick(1.0f);
        const std::vector<std::string> lines = toldLines(screen);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front().rfind(std::string(c.firstLine) + ": ", 0), 0u) << lines.front();
        const Figures once = figures(lastEnemy);
        const std::string kind = typeid(*screen).name();

        makeAgain("combat_finish", [&] { pressRowTitled(screen, leaveRow(screen)); });
        ASSERT_FALSE(HasFatalFailure());
        auto* again = static_cast<KVCombatResoBase*>(
            shownNode([](sg::SGNode* n) { return dynamic_cast<KVCombatResoBase*>(n) != nullptr; }));
        ASSERT_NE(again, nullptr) << "the fight is served again";
        tick(1.0f);
        EXPECT_EQ(typeid(*again).name(), kind);
        EXPECT_TRUE(again->wasAlreadySettled());
        bool recorded = false;
        EXPECT_EQ(toldLines(again, &recorded), lines) << "the lines told again";
        EXPECT_TRUE(recorded);
        EXPECT_EQ(figures(lastEnemy), once) << describe(figures(lastEnemy)) << "; once: " << describe(once);
        pressRowTitled(again, leaveRow(again));
        EXPECT_EQ(held("SELECT COUNT(*) FROM GameCombatPending;"), 0) << "the fight is closed";
        EXPECT_EQ(held("SELECT COUNT(*) FROM GameCombatResultLine;"), 0) << "its lines went with it";
        // The next case starts from what this one committed.
        KVRegionMap::commitRunningGame();
        leaveEverything();
        if (!databases().save->getDb()->isAutoCommit()) {
            databases().save->getDb()->execDML("rollback transaction");
        }
    }
}

// A defeat that ended a permadeath career keeps it ended: the router serving
// the fight's row again shows "GAME OVER!" and its Depart leaves for the
// bottom of the scenes, not on through the fight's close; made again from
// the save, the game shows the captain's memorial.
TEST_P(ScreensMadeAgainTest, APermadeathDefeatKeepsTheCareerOver)
{
    exec("UPDATE GameConfig SET defeatMode = 2;");
    ASSERT_NE(openGame(), nullptr);
    ASSERT_EQ(map->getGameData()->getDefeatMode(), 2);
    const int fight = pendResult(1, 1, "resTypeId = 4");
    auto* defeat = served<KVCombatResolutionDefeat>();
    ASSERT_NE(defeat, nullptr) << "the router opened the defeat";
    ASSERT_TRUE(defeat->isGameOver());
    ASSERT_NE(defeat->getSummaryText().find("\nGAME OVER!"), std::string::npos);
    EXPECT_EQ(held("SELECT careerEnded FROM GameCombatPending WHERE _id = " + std::to_string(fight) + ";"), 1)
        << "the save holds the career the defeat ended";
    const std::vector<std::string> lines = toldLines(defeat);

    // The router comes back over the fight it served (its screen's scene
    // taken off), and serves the row again.
    director->popScene();
    tick(1.5f);
    auto* again = servedAgain<KVCombatResolutionDefeat>();
    ASSERT_NE(again, nullptr) << "the row is served again";
    EXPECT_TRUE(again->isGameOver());
    EXPECT_NE(again->getSummaryText().find("\nGAME OVER!"), std::string::npos) << again->getSummaryText();
    bool recorded = false;
    EXPECT_EQ(toldLines(again, &recorded), lines);

    makeAgain("career_over", [&] { pressRowTitled(again, "Depart"); });
    EXPECT_NE(shownNode([](sg::SGNode* n) { return dynamic_cast<KVStatusGameOver*>(n) != nullptr; }), nullptr)
        << "the game made again from the save shows the memorial";
    EXPECT_EQ(findNode(director->getRunningScene(),
                       [](sg::SGNode* n) { return dynamic_cast<KVCombatResolutionDefeat*>(n) != nullptr; }),
              nullptr)
        << "and no defeat whose Depart would close the fight";
}

INSTANTIATE_TEST_SUITE_P(BothWays, ScreensMadeAgainTest, ::testing::Values(Again::Load, Again::Refusal), wayName);

// ---- The fault run of the result screens and the arrival ----

// A step of a result screen or of an arrival the save refuses as a full disk
// refuses it: the release of the Nth step of its name.
struct RefusedStep {
    const char* scenario;
    const char* step;
    int occurrence;
};

std::string refusedName(const ::testing::TestParamInfo<RefusedStep>& info)
{
    std::string name = std::string(info.param.scenario) + "_" + info.param.step + std::to_string(info.param.occurrence);
    std::replace_if(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; },
                    '_');
    return name;
}

// Each scenario is played through with one of its steps refused: the game
// is made again from the save, and what it then shows (the figures and the
// lines of the screen served again) is what a fresh load of the save shows;
// the play goes on from there to its end, where each consequence stands
// once.
class RefusedResultStepsTest : public ResultScreenTest, public ::testing::WithParamInterface<RefusedStep> {
protected:
    struct View {
        Figures figures;
        std::vector<std::string> lines;
        std::vector<std::string> orders;
        bool operator==(const View&) const = default;
    };
    KVCombatResoBase* resultShown()
    {
        return static_cast<KVCombatResoBase*>(
            findNode(director->getRunningScene(), [](sg::SGNode* n) { return dynamic_cast<KVCombatResoBase*>(n); }));
    }
    View view()
    {
        KVCombatResoBase* screen = resultShown();
        return View{figures(lastEnemy), toldLines(screen), orders(screen)};
    }
    // What the game made again shows once its box is closed and it has
    // served what the save holds (any block due paged through), and what
    // the career loaded again from that save shows, the same way.
    void compareWithAFreshLoad()
    {
        ASSERT_TRUE(closeUndoneBox());
        settle();
        const View rebuilt = view();
        loadAgain();
        ASSERT_FALSE(HasFatalFailure());
        settle();
        const View fresh = view();
        EXPECT_EQ(rebuilt.figures, fresh.figures)
            << "made again: " << describe(rebuilt.figures) << "; a fresh load: " << describe(fresh.figures);
        EXPECT_EQ(rebuilt.lines, fresh.lines);
        EXPECT_EQ(rebuilt.orders, fresh.orders);
        compared = true;
    }
    // The map serves what its save holds; a block due is paged through.
    void settle()
    {
        for (int i = 0; i < 40 && (mapInPlay() == nullptr || !mapInPlay()->isIdle()) && resultShown() == nullptr; ++i) {
            tick(0.1f);
        }
        tick(1.5f);
        blocksPlayed += pageThroughBlocks(3.0f);
    }

    // One move of the scenario from what the game shows; true once it is
    // played to its end.
    bool advance()
    {
        const std::string scenario = GetParam().scenario;
        if (scenario == "orbit") {
            if (auto* orbit = static_cast<KVWorldOrbit*>(
                    findNode(director->getRunningScene(), [](sg::SGNode* n) { return dynamic_cast<KVWorldOrbit*>(n); }))) {
                (void)orbit;
                tick(1.0f);
                pressBack();
                tick(1.0f);
                return held("SELECT COUNT(*) FROM GameState WHERE stateType = 60;") > 0;
            }
            for (int i = 0; i < 40 && !map->isIdle(); ++i) {
                tick(0.1f);
            }
            arriveAtWorld();
            tick(1.0f);
            return false;
        }
        blocksPlayed += pageThroughBlocks(1.0f);
        KVCombatResoBase* screen = resultShown();
        if (screen == nullptr) {
            if (held("SELECT COUNT(*) FROM GameCombatPending;") == 0) {
                return true;
            }
            map->pushMapAction(MapAction::ofType(maptype::kPendingCombat));
            tick(1.5f);
            return false;
        }
        for (const char* order : {"Take Fuel", "Sabotage Enemy Ship", "Panic Enemy Crew"}) {
            if (offers(screen, order)) {
                pressRowTitled(screen, order);
                // A refused order has the game made again: its screen is gone.
                if (KVCombatResoBase* still = undoneBox().empty() ? resultShown() : nullptr) {
                    lastLines = toldLines(still);
                }
                return false;
            }
        }
        lastLines = toldLines(screen);
        pressRowTitled(screen, leaveRow(screen));
        tick(0.5f);
        return false;
    }

    bool compared = false;
    int blocksPlayed = 0;
    std::vector<std::string> lastLines;
};

TEST_P(RefusedResultStepsTest, TheGameMadeAgainShowsWhatAFreshLoadShowsAndEachConsequenceStandsOnce)
{
    const RefusedStep& refused = GetParam();
    const std::string scenario = refused.scenario;
    const std::string s = std::to_string(ship);
    if (scenario == "orbit") {
        exec("DELETE FROM GameState WHERE stateType IN (48, 60); DELETE FROM RumorPlanet;");
        exec("INSERT INTO RumorPlanet (mapPlanetId, rumorType, turnStarted, turnEnding, characterKnows) VALUES "
             "(9001, 2, 1, 9999, 0);");
    } else if (scenario == "victory") {
        exec("UPDATE GameShip SET fuel = 10, fuelMax = 100 WHERE _id = " + s + ";");
    }
    ASSERT_NE(openGame(), nullptr);
    if (scenario == "victory") {
        // A smuggler disabled: its win block speaks, and the captain may take
        // its fuel.
        pendResult(1, 2, "winBlockId = " + std::to_string(kDerelictBlock) + ", aiType = 2, resTypeId = 2");
        exec("UPDATE GameShip SET fuel = 30 WHERE _id = " + std::to_string(lastEnemy) + ";");
    } else if (scenario == "crew") {
        const int fight = pendResult(2, 2);
        exec("UPDATE ShipDeckCompartment SET componentDamage = 0 WHERE gameShipId = " + std::to_string(lastEnemy) + ";");
        exec("UPDATE GameCombatPending SET compartmentId = (SELECT MIN(_id) FROM ShipDeckCompartment WHERE gameShipId = " +
             std::to_string(lastEnemy) + ") WHERE _id = " + std::to_string(fight) + ";");
    }
    sgtest::ReleaseRefusal refusal;
    refusal.name = refused.step;
    refusal.occurrence = refused.occurrence;
    CppSQLite3DB* watched = save();
    refusal.watch(watched->handle());
    bool done = false;
    for (int move = 0; move < 16 && !done; ++move) {
        if (!undoneBox().empty()) {
            sgtest::ReleaseRefusal::unwatch(watched->handle());
            compareWithAFreshLoad();
            ASSERT_FALSE(HasFatalFailure());
            continue;
        }
        done = advance();
        ASSERT_FALSE(HasFatalFailure()) << "move " << move;
    }
    sgtest::ReleaseRefusal::unwatch(watched->handle());
    ASSERT_GT(refusal.refused, 0) << "the play met the " << refused.step << " step";
    ASSERT_TRUE(compared) << "the game was made again and compared";
    ASSERT_TRUE(done) << "the play went on to its end";

    const auto count = [this](const std::string& title) {
        return std::count_if(lastLines.begin(), lastLines.end(),
                             [&title](const std::string& line) { return line.rfind(title + ": ", 0) == 0; });
    };
    if (scenario == "victory") {
        // The standing the lines told lost with the smuggler's faction, each
        // once, and the 5 of the win block once.
        int lost = 0;
        for (const std::string& line : lastLines) {
            for (auto at = line.find("ost "); at != std::string::npos; at = line.find("ost ", at + 4)) {
                if (std::isdigit(static_cast<unsigned char>(line[at + 4])) != 0) {
                    lost += std::stoi(line.substr(at + 4));
                }
            }
        }
        EXPECT_GT(lost, 0) << "the fight and the fuel cost standing";
        EXPECT_EQ(held("SELECT rep FROM CharacterRank WHERE factionId = " + std::to_string(kEnemyFaction) + ";"),
                  20 + 5 - lost)
            << "the win block's 5 once, and each loss told once:\n" << ::testing::PrintToString(lastLines);
        EXPECT_EQ(held("SELECT fuel FROM GameShip WHERE _id = " + s + ";"), 40) << "the derelict's fuel taken once";
        EXPECT_EQ(count("Fuel Stolen"), 1) << "and told once";
    } else if (scenario == "crew") {
        EXPECT_EQ(count("Ship Sabotaged!"), 1);
        EXPECT_EQ(count("Crippling Dread!"), 1);
        // The one sabotage told struck the undamaged compartment, and left it
        // as the save holds it.
        for (const std::string& line : lastLines) {
            const auto leaves = line.find("leaves it ");
            if (line.rfind("Ship Sabotaged!: ", 0) != 0 || leaves == std::string::npos) {
                continue;
            }
            EXPECT_NE(line.find(" was 0% Damaged"), std::string::npos) << line;
            EXPECT_EQ(held("SELECT IFNULL(SUM(componentDamage), 0) FROM ShipDeckCompartment WHERE gameShipId = " +
                           std::to_string(lastEnemy) + ";"),
                      std::stoi(line.substr(leaves + 10)))
                << line;
        }
        EXPECT_EQ(held("SELECT COUNT(*) FROM GameShipEffect WHERE effectType = 55 AND gameShipId = " +
                       std::to_string(lastEnemy) + ";"),
                  1)
            << "the panic laid its dread once";
    } else {
        // Arrived again, the world's storm strikes no more.
        const Figures struck = figures();
        ASSERT_GT(struck.damage, 0) << "the storm struck";
        for (int i = 0; i < 40 && !map->isIdle(); ++i) {
            tick(0.1f);
        }
        arriveAtWorld();
        ASSERT_NE(shown<KVWorldOrbit>(), nullptr);
        tick(1.0f);
        EXPECT_EQ(figures(), struck) << describe(figures()) << "; struck once: " << describe(struck);
        // Nor once the career is loaded again.
        pressBack();
        tick(1.0f);
        loadAgain();
        ASSERT_FALSE(HasFatalFailure());
        for (int i = 0; i < 60 && !map->isIdle(); ++i) {
            tick(0.1f);
        }
        arriveAtWorld();
        ASSERT_NE(shown<KVWorldOrbit>(), nullptr);
        tick(1.0f);
        EXPECT_EQ(figures(), struck) << describe(figures()) << "; struck once: " << describe(struck);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ResultAndArrivalSteps, RefusedResultStepsTest,
    ::testing::Values(RefusedStep{"victory", "victory_consequences", 1}, RefusedStep{"victory", "story_block", 1},
                      RefusedStep{"victory", "list_command", 1}, RefusedStep{"victory", "combat_finish", 1},
                      RefusedStep{"crew", "crew_victory_consequences", 1}, RefusedStep{"crew", "list_command", 1},
                      RefusedStep{"crew", "list_command", 2}, RefusedStep{"crew", "combat_finish", 1},
                      RefusedStep{"orbit", "orbit_arrival", 1}, RefusedStep{"orbit", "orbit_entry", 1}),
    refusedName);

}  // namespace
