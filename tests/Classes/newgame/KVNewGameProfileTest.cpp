// The captain profile screen driven as a player would, and the new game its
// Launch makes on the shipped data: refusals, the profile rows, the save's
// starting state, and a failure after the save leaving the old career active.
#include <gtest/gtest.h>

#include "Classes/newgame/PlayableFaction.h"
#include "Classes/map/RecordingTurns.h"

#include "platform/SGKeyMap.h"
#include "services/KVGraphicsConfig.h"
#include "rules/KVRules.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "base/SGRandom.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Ships.h"
#include "db/mapdb/CCGMapDb.h"
#include "db/sqlite/CppSQLite3.h"
#include "input/SGIMEDispatcher.h"
#include "labels/SGLabelBMFont.h"
#include "map/KVTravelHazards.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItem.h"
#include "ui/KV2HoverLayer.h"
#include "models/crew/KVEJobModel.h"
#include "models/profile/KVEGameNewCharacterModel.h"
#include "models/profile/KVNewGameDifficultyModel.h"
#include "models/profile/KVEMapModel.h"
#include "newgame/KVMapListModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/world/KVEContactModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "newgame/KVNewGameMapList.h"
#include "newgame/KVNewGameProfile.h"
#include "input/SGTouchDispatcher.h"
#include "db/CaptainHold.h"
#include "support/SGNotAFile.h"
#include "support/SGOutsideTheFolder.h"
#include "newgame/KVNewGameStart.h"
#include "newgame/KVPriorityRules.h"
#include "rules/KVEWeightedRoller.h"
#include "rules/KVRandom.h"
#include "services/KVCaptainFiles.h"
#include "state/KVMapShipSprite.h"
#include "state/KVShipFigureSetup.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/profile/KVECoreDataModel.h"
#include "base/SGHeld.h"
#include "support/SGFileFault.h"
#include "support/SGMenuItemHoverWalk.h"
#include "support/SGNameField.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "support/SGPressRow.h"
#include "support/SGRefusalBox.h"
#include "support/SGScreenHarness.h"
#include "support/SGShownText.h"
#include "ui/KVECheckbox.h"
#include "sprites/SGSpriteFrameCache.h"
#include "menus/SGMenuItemSprite.h"
#include "sprites/SGSprite.h"

namespace {

namespace fs = std::filesystem;

constexpr int kProfileTestMap = 1;

int profileTestScalar(CppSQLite3DB* db, const std::string& sql)
{
    return db->execScalar(sql.c_str(), -1);
}

class KVNewGameProfileTest : public sgtest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        databases();
        // The main menu reads the figure counts before a captain is made.
        savedCounts = getAppearanceCounts();
        ASSERT_TRUE(GraphicsConfig::loadFile("graphicsConfig.json"));
        // The harness's own save must not stand in the way of the new game's.
        databases().save->closeDatabase();
        fs::remove(CCGGameDb::gameDatabasePath(sgtest::ScreenDatabases::kSlot));
    }

    void TearDown() override
    {
        setAppearanceCounts(savedCounts);
        ScreenTest::TearDown();
    }

    KVAppearanceCounts savedCounts;

    KVEGameNewCharacterModel* makeCaptain()
    {
        KVEGameNewCharacterModel* captain = KVEGameNewCharacterModel::create();
        captain->setDisplayName("Ilse Varga");
        captain->setProfessionId(1);
        captain->setShip(databases().data->readShipType(3));
        captain->setPriority(KVEGameNewCharacterModel::kContacts, 3);
        return captain;
    }

    KVNewGameProfile* openScreen()
    {
        KVNewGameProfile* screen = KVNewGameProfile::create(makeCaptain());
        EXPECT_NE(screen, nullptr);
        scene->addChild(screen);
        frame();
        return screen;
    }

    int playableFaction() { return newgametest::playableFaction(kProfileTestMap); }

    static KV2HoverLayer* hoverLayerOf(KVNewGameProfile* screen)
    {
        KV2HoverLayer* boxes = nullptr;
        for (unsigned i = 0; i < screen->getChildrenCount(); ++i) {
            if (auto* layer = dynamic_cast<KV2HoverLayer*>(screen->getChildren()->objectAtIndex(i))) {
                boxes = layer;
            }
        }
        return boxes;
    }

    // The Launch button of the profile's bottom menu; null when the menu is not there.
    sg::SGMenuItem* launchButton()
    {
        auto* menu = dynamic_cast<sg::SGMenu*>(findByTag(KVNewGameProfile::kBottomMenuTag));
        if (menu == nullptr || menu->getChildren()->count() != 2) {
            return nullptr;
        }
        return static_cast<sg::SGMenuItem*>(menu->getChildren()->objectAtIndex(1));
    }

    void clickLaunch()
    {
        auto* menu = dynamic_cast<sg::SGMenu*>(findByTag(KVNewGameProfile::kBottomMenuTag));
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->getChildren()->count(), 2u);
        auto* launch = static_cast<sg::SGMenuItem*>(menu->getChildren()->objectAtIndex(1));
        ASSERT_TRUE(pressDrawn(launch, "Launch"));
        frame();
    }

    // Launches a new game for a playable faction and opens its save: the
    // game's id, 0 or less when nothing was launched.
    int launchAndOpen(CCGGameDb& save)
    {
        const int faction = playableFaction();
        EXPECT_GT(faction, 0);
        KVNewGameProfile* screen = openScreen();
        screen->factionChosen(faction);
        clickLaunch();
        const int gameId = screen->getStartedGameId();
        if (gameId > 0) {
            save.openGameDatabase(gameId, kProfileTestMap);
        }
        return gameId;
    }

    int countGames() { return databases().profile->countGames(); }
    int activeGames() { return profileTestScalar(databases().profile->getDb(), "SELECT COUNT(*) FROM Games WHERE active = 1;"); }
};

TEST_F(KVNewGameProfileTest, OpensOnMapOneWithTheStoredChoicesAndTheFiveOptions)
{
    KVNewGameProfile* screen = openScreen();
    EXPECT_EQ(screen->getMapId(), kProfileTestMap);
    ASSERT_NE(screen->getLuckBoosterBox(), nullptr);
    EXPECT_TRUE(screen->getLuckBoosterBox()->isChecked());
    EXPECT_TRUE(screen->getStarterPackBox()->isChecked());
    EXPECT_TRUE(screen->getHyperwarpBox()->isChecked());
    EXPECT_FALSE(screen->getManualTalentsBox()->isChecked());
    // No career yet: no Skip Intro row.
    EXPECT_EQ(screen->getSkipIntroBox(), nullptr);
    EXPECT_EQ(screen->getCaptainName(), "Ilse Varga");
}

// The stored "manually assign talents" and "skip intro" choices open ticked,
// and their rows show the ticked button, not the empty one.
TEST_F(KVNewGameProfileTest, StoredOptionsOpenTickedOnScreen)
{
    sgtest::ownRows(
        [&] { databases().profile->insertGame(2, 1, 1, kProfileTestMap, 80, "Older", "1-1-0-0-0-0--", "101"); });
    CppSQLite3DB* profile = databases().profile->getDb();
    sgtest::ownSql(*profile, "DELETE FROM Option WHERE optionKey IN (18, 22);");
    sgtest::ownSql(*profile, "INSERT INTO Option (optionKey, optionValue, optionGroup) VALUES (18, 1, 0), (22, 1, 0);");
    KVNewGameProfile* screen = openScreen();
    for (KVECheckbox* box : {screen->getManualTalentsBox(), screen->getSkipIntroBox()}) {
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isChecked());
        EXPECT_TRUE(box->getCheckedMenu()->isVisible());
        EXPECT_FALSE(box->getUncheckedMenu()->isVisible());
    }
}

// A stored difficulty level no preset has (the profile edited by hand) is
// read as never stored: the screen offers Custom, and the game it launches
// has the Custom scales and no level deduction (the game started with every
// scale at zero, and money below zero at 2^31-1).
TEST_F(KVNewGameProfileTest, AStoredDifficultyOutsideTheLevelsIsReadAsCustom)
{
    const int faction = playableFaction();
    ASSERT_GT(faction, 0);
    CppSQLite3DB* profile = databases().profile->getDb();
    KVNewGameProfile* screen = nullptr;
    for (const long long stored : {8LL, 99LL, -1LL, -2147483648LL, 2147483647LL}) {
        SCOPED_TRACE(stored);
        if (screen != nullptr) {
            screen->removeFromParent();
            frame();
        }
        sgtest::ownSql(*profile, "DELETE FROM Option WHERE optionKey = 17;");
        sgtest::ownSql(*profile, ("INSERT INTO Option (optionKey, optionValue, optionGroup) VALUES (17, " +
                                  std::to_string(stored) + ", 0);")
                                     .c_str());
        screen = openScreen();
        KVNewGameDifficultyModel* model = screen->getDifficultyModel();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->getDifficult(), 0);
        EXPECT_DOUBLE_EQ(model->getGoldScale(), 1.0);
        EXPECT_DOUBLE_EQ(model->getLvlScale(), 1.0);
    }

    screen->factionChosen(faction);
    clickLaunch();
    const int gameId = screen->getStartedGameId();
    ASSERT_GT(gameId, 0);
    CCGGameDb save;
    save.openGameDatabase(gameId, kProfileTestMap);
    EXPECT_EQ(profileTestScalar(save.getDb(), "SELECT difficult FROM GameData;"), 0);
    EXPECT_EQ(profileTestScalar(save.getDb(), "SELECT CAST(goldScale * 100 AS INTEGER) FROM GameData;"), 100);
    // No level deduction; the ticked starter pack's 5000 on top.
    ASSERT_TRUE(screen->getStarterPackBox()->isChecked());
    EXPECT_EQ(profileTestScalar(save.getDb(), "SELECT money FROM GameData;"),
              KVNewGameStart::startingMoney(screen->getNewCharacter()->getUnspentShipCredits(), 0, 5000));
    save.closeDatabase();
}

TEST_F(KVNewGameProfileTest, LaunchWithoutMapOrFactionIsRefusedAndWritesNothing)
{
    KVNewGameProfile* screen = openScreen();
    struct Case {
        int mapId;
        int factionId;
    };
    for (const Case& c : {Case{-1, 0}, Case{-1, 3}, Case{kProfileTestMap, 0}}) {
        SCOPED_TRACE(c.mapId * 100 + c.factionId);
        screen->setMapId(c.mapId);
        screen->setFactionId(c.factionId);
        clickLaunch();
        EXPECT_EQ(countGames(), 0);
        EXPECT_EQ(screen->getStartedGameId(), -1);
        EXPECT_FALSE(fs::exists(CCGGameDb::gameDatabasePath(1)));
    }
}

TEST_F(KVNewGameProfileTest, FactionWithoutASafeQuadrantIsRefusedAndLeavesNoFile)
{
    KVNewGameProfile* screen = openScreen();
    screen->factionChosen(12);
    clickLaunch();
    EXPECT_EQ(screen->getStartedGameId(), -1);
    EXPECT_EQ(countGames(), 0);
    EXPECT_FALSE(fs::exists(CCGGameDb::gameDatabasePath(1)));
}

TEST_F(KVNewGameProfileTest, LaunchMakesOneActiveGameWithItsWholeStartingState)
{
    const int faction = playableFaction();
    ASSERT_GT(faction, 0);
    sgtest::ownRows(
        [&] { databases().profile->insertGame(2, 1, 1, kProfileTestMap, 80, "Older", "1-1-0-0-0-0--", "101"); });
    // A save on disk under the id the profile would hand out next (a career
    // the profile lost) is never taken: the new game gets the id after it.
    std::ofstream(CCGGameDb::gameDatabasePath(2)) << "left over from an earlier career";

    KVNewGameProfile* screen = openScreen();
    screen->factionChosen(faction);
    clickLaunch();
    const int gameId = screen->getStartedGameId();
    ASSERT_EQ(gameId, 3);
    {
        std::ifstream kept(CCGGameDb::gameDatabasePath(2));
        std::string text;
        std::getline(kept, text);
        EXPECT_EQ(text, "left over from an earlier career") << "the older save stays";
    }

    CppSQLite3DB* profile = databases().profile->getDb();
    EXPECT_EQ(activeGames(), 1);
    EXPECT_EQ(profileTestScalar(profile, "SELECT _id FROM Games WHERE active = 1;"), gameId);
    EXPECT_EQ(profileTestScalar(profile, "SELECT turn FROM Games WHERE _id = 3;"), 35);
    EXPECT_EQ(profileTestScalar(profile, "SELECT turn FROM CoreData WHERE _id = 3;"), 35);
    EXPECT_EQ(profileTestScalar(profile, "SELECT factionId FROM CoreData WHERE _id = 3;"), faction);

    // The choices remembered for the next captain; an earlier career existed,
    // so the unticked Skip Intro is stored as -1.
    struct Remembered {
        int key;
        int value;
    };
    for (const Remembered& r : {Remembered{16, faction}, Remembered{17, 1}, Remembered{18, -1}, Remembered{22, -1}}) {
        EXPECT_EQ(profileTestScalar(profile, "SELECT optionValue FROM Option WHERE optionKey = " + std::to_string(r.key) +
                                                 ";"),
                  r.value)
            << r.key;
    }

    CCGGameDb save;
    save.openGameDatabase(gameId, kProfileTestMap);
    CppSQLite3DB* db = save.getDb();
    CppSQLite3Query check = db->execQuery("PRAGMA integrity_check;");
    EXPECT_EQ(std::string(check.getStringField(0)), "ok");
    check.finalize();
    EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(*) FROM GameData;"), 1);
    EXPECT_EQ(profileTestScalar(db, "SELECT turn FROM GameData;"), 35);
    EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(*) FROM GameConfig WHERE _id = (SELECT _id FROM GameData);"), 1);
    EXPECT_EQ(profileTestScalar(db, "SELECT mapId FROM MapData;"), kProfileTestMap);
    EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(*) FROM GameShip WHERE active = 1;"), 1);
    // Position states and the known planet.
    for (int state : {20, 21, 22, 5040, 15, 5030}) {
        EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(*) FROM GameState WHERE stateType = " + std::to_string(state) + ";"), 1)
            << state;
    }
    EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(*) FROM GameKnownPlanet;"), 1);
    // The captain, fixed officers and a hired crew, none with the captain's face or uniform.
    EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(*) FROM GameCharacter WHERE crewTypeId = 1;"), 1);
    EXPECT_GE(profileTestScalar(db, "SELECT COUNT(*) FROM GameCharacter WHERE crewTypeId = 2;"), 2);
    EXPECT_GE(profileTestScalar(db, "SELECT COUNT(*) FROM GameCharacter WHERE crewTypeId = 3;"), 1);
    EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(*) FROM GameCharacter WHERE crewTypeId > 1 AND (faceId = "
                                    "(SELECT faceId FROM GameCharacter WHERE crewTypeId = 1) OR crewSkinId = "
                                    "(SELECT crewSkinId FROM GameCharacter WHERE crewTypeId = 1));"),
              0);
    EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(*) FROM GameCharacter c LEFT JOIN Character h ON h._id = c._id "
                                    "WHERE h._id IS NULL;"),
              0);
    EXPECT_GT(profileTestScalar(db, "SELECT COUNT(*) FROM GameJob;"), 3);
    // Luck Booster: the captain knows trait 140.
    EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(*) FROM GameCharacterTrait t JOIN GameCharacter c ON c._id = "
                                    "t.gameCharacterId WHERE c.crewTypeId = 1 AND t.traitId = 140 AND "
                                    "t.characterKnows = 1;"),
              1);
    // Opening story blocks, the intro of a first career, ranks and two conflicts.
    EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(*) FROM GameBlock WHERE blockId = 15 AND turn = 1560;"), 1);
    EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(*) FROM GameBlock WHERE blockId = 5001;"), 1);
    EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(*) FROM GameBlockZone WHERE blockId = 5003;"), 1);
    // The intro's promise: the waypoint stands on the world of the zone where
    // the passenger waits.
    const std::string waiting = "(SELECT w.tileX || ',' || w.tileY FROM GameState s JOIN map.MapZone z ON z._id = "
                                "s.stateStatus JOIN map.MapPlanet p ON p._id = z.planetId JOIN data.RegionMapWorld w "
                                "ON w.worldId = p.worldId AND w.regionId = (SELECT stateStatus FROM GameState WHERE "
                                "stateType = 20) WHERE s.stateType = 5040)";
    EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(*) FROM GameShip WHERE active = 1 AND destTileX || ',' || "
                                    "destTileY = " + waiting + ";"),
              1);
    EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(*) FROM CharacterRank WHERE factionId = 0;"), 0);
    EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(*) FROM CharacterRank WHERE rep = 10;"), 1);
    EXPECT_EQ(profileTestScalar(db, "SELECT factionId FROM CharacterRank WHERE rep = 10;"), faction);
    EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(*) FROM GameConflict;"), 2);
    EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(DISTINCT factionId2) FROM GameConflict WHERE factionId = " +
                                        std::to_string(faction) + " AND factionId2 BETWEEN 1 AND 9 AND factionId2 != " +
                                        std::to_string(faction) + ";"),
              2);
    EXPECT_EQ(profileTestScalar(db, "SELECT scoreValue FROM GameScore WHERE scoreType = 6;"), 1);
    // Story contacts, leaders and world contacts with their links.
    EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(*) FROM GameContact WHERE storyContactId IN (5001, 5004, 6000, "
                                    "6100, 6200, 6300, 6400, 6500, 6600, 6700, 6800, 6900);"),
              12);
    // Leaders are made only when the static data holds their contact type.
    const bool leaderType = profileTestScalar(db, "SELECT COUNT(*) FROM data.Contact WHERE _id = 33;") > 0;
    EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(*) FROM GameContact WHERE contactId = 33 AND storyContactId "
                                    "BETWEEN 1 AND 9;") > 0,
              leaderType);
    EXPECT_GT(profileTestScalar(db, "SELECT COUNT(*) FROM GameContact;"), 20);
    EXPECT_GT(profileTestScalar(db, "SELECT COUNT(*) FROM GameContactTrait;"), 40);
    EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(*) FROM GameContactLink WHERE characterKnows = 1;"), 2);
    EXPECT_GT(profileTestScalar(db, "SELECT COUNT(*) FROM GameContactLink;"), 20);
    EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(*) FROM GameContactLink WHERE gameContactId1 = gameContactId2;"), 0);
    EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(*) FROM GameContactLink l JOIN GameContact c ON c._id = "
                                    "l.gameContactId1 WHERE c.storyContactId = 6000;"),
              0);
    save.closeDatabase();
}

// The crew a new game hires for its stations brings what the hiring counted
// on: the ship figure of the fresh save holds at least the station points of
// every hire (so the ship operators cover the bridge's Ship Ops need), and on
// a short quiet voyage the staffed posts pass most of their tests (staffed,
// the crew rolls the rating's strong dice against a tenth to a half of them).
TEST_F(KVNewGameProfileTest, TheFreshCrewBringsItsStationPointsAndPassesMostOfItsTravelTests)
{
    CCGGameDb save;
    ASSERT_GT(launchAndOpen(save), 0);
    KVNewGameStart::StationPoints hired;
    CppSQLite3Query jobs = save.getDb()->execQuery(
        "SELECT j.jobType, j.jobLevel FROM GameJob j JOIN GameCharacter c ON c._id = j.gameCharacterId WHERE "
        "c.crewTypeId > 1;");
    for (; !jobs.eof(); jobs.nextRow()) {
        const KVNewGameStart::StationPoints p = KVNewGameStart::hirePoints(jobs.getIntField(0), jobs.getIntField(1));
        hired.pilot += p.pilot;
        hired.shipOps += p.shipOps;
        hired.navigation += p.navigation;
        hired.electronics += p.electronics;
        hired.gunnery += p.gunnery;
    }
    jobs.finalize();
    int sides = 46;
    KVMapShipSprite* figure = setUpShipFigureRows(save, *databases().data, 36, 40, 30, sides);
    ASSERT_NE(figure, nullptr);
    const KVEShipComponentModel* needs = figure->getShipSummary();
    const KVEJobModel* crew = figure->getCrewJobSkills();
    ASSERT_GT(hired.shipOps, 0) << "the new game hires ship operators";
    EXPECT_GE(crew->getSkPilot(), hired.pilot);
    EXPECT_GE(crew->getSkShipOps(), hired.shipOps);
    EXPECT_GE(crew->getSkNavigation(), hired.navigation);
    EXPECT_GE(crew->getSkElectronics(), hired.electronics);
    EXPECT_GE(crew->getSkGunnery(), hired.gunnery);
    ASSERT_GT(needs->getSkShipOps(), 0);
    EXPECT_GE(crew->getSkShipOps(), needs->getSkShipOps());
    EXPECT_GE(crew->getSkElectronics(), needs->getSkElectronics());

    const KVHazardShip ship = hazardShipOf(figure);
    save.closeDatabase();
    struct Test {
        int outcome;
        const char* skill;
    };
    for (const Test& test : {Test{3, "Ship Ops"}, Test{5, "Electronics"}}) {
        KVEWeightedRoller* table = KVEWeightedRoller::create();
        table->setWeight(test.outcome, 1);
        for (uint32_t seed : {1u, 77u, 4242u, 90001u}) {
            setRandomState(seed);
            KVHazardWorld world;
            world.turn = 36;
            world.minLevel = 1;
            world.maxLevel = 3;
            int passed = 0;
            constexpr int kSteps = 20;
            for (int step = 0; step < kSteps; ++step) {
                maptest::RecordingHazardHost host;
                passed += rollTravelHazards(ship, world, table, host).logEntryType == 22 ? 1 : 0;
            }
            EXPECT_GT(passed, kSteps / 2) << test.skill << " tests passed with seed " << seed;
        }
    }
}

// The officers a new game hires, the captain and the two fixed officers, all
// have cabins on the fresh ship: the officers' figure of Ship Status and the
// spice hall reads at most full, never above.
TEST_F(KVNewGameProfileTest, TheFreshShipHasCabinsForEveryOfficerItStartsWith)
{
    CCGGameDb save;
    ASSERT_GT(launchAndOpen(save), 0);
    const int officers = profileTestScalar(save.getDb(), "SELECT COUNT(*) FROM GameCharacter c JOIN GameShip s ON "
                                                         "s._id = c.gameShipId WHERE s.active = 1 AND c.crewTypeId <= 2;");
    int sides = 46;
    KVMapShipSprite* figure = setUpShipFigureRows(save, *databases().data, 36, 40, 30, sides);
    ASSERT_NE(figure, nullptr);
    const int cabins = figure->getCappedValueB();
    save.closeDatabase();
    EXPECT_GE(officers, 3) << "the captain and the two fixed officers";
    EXPECT_LE(officers, cabins);
}

TEST_F(KVNewGameProfileTest, FailureAfterTheSaveKeepsThePreviousActiveGameAndLeavesNoFile)
{
    const int faction = playableFaction();
    ASSERT_GT(faction, 0);
    const int older = sgtest::ownRows(
        [&] { return databases().profile->insertGame(2, 1, 1, kProfileTestMap, 80, "Older", "1-1-0-0-0-0--", "101"); });

    KVNewGameProfile* screen = openScreen();
    screen->factionChosen(faction);
    const int experienceBefore = screen->getNewCharacter()->getExperiencePriority();
    screen->setStartStepHook([](const char* step) {
        if (std::string(step) == "saveCommitted") {
            throw std::runtime_error("injected");
        }
    });
    clickLaunch();
    EXPECT_EQ(screen->getStartedGameId(), -1);
    EXPECT_EQ(countGames(), 1);
    EXPECT_EQ(activeGames(), 1);
    EXPECT_EQ(profileTestScalar(databases().profile->getDb(), "SELECT _id FROM Games WHERE active = 1;"), older);
    EXPECT_EQ(profileTestScalar(databases().profile->getDb(), "SELECT COUNT(*) FROM CoreData;"), 0);
    EXPECT_EQ(profileTestScalar(databases().profile->getDb(), "SELECT COUNT(*) FROM Option WHERE optionKey = 16;"), 0);
    EXPECT_FALSE(fs::exists(CCGGameDb::gameDatabasePath(older + 1)));
    // The starter pack's change to the captain went back too.
    EXPECT_EQ(screen->getNewCharacter()->getExperiencePriority(), experienceBefore);
    // Told in a box that stays until its Continue, with the failure's words.
    const std::string said = sgtest::shownText(screen->getModalLayer());
    EXPECT_NE(said.find("Not created "), std::string::npos) << said;
    EXPECT_NE(said.find("The new game could not be created. The game met an error (injected)."), std::string::npos)
        << said;
    clickAt(sg::SGPoint(5.0f, 5.0f));
    frame();
    EXPECT_EQ(sgtest::shownText(screen->getModalLayer()), said) << "a click beside the box leaves it";
    ASSERT_TRUE(sgtest::pressIcon(screen->getModalLayer(), "btn_continue_normal.png"));

    // Nothing stands in the way of a second try.
    screen->setStartStepHook({});
    clickLaunch();
    EXPECT_EQ(screen->getStartedGameId(), older + 1);
    EXPECT_EQ(activeGames(), 1);
}

// The disk is full as the new game is launched: a box names the file's disk
// and the room to free, no career is made, and with room the launch goes on.
TEST_F(KVNewGameProfileTest, AFullDiskAtTheLaunchIsABoxAndMakesNoCareer)
{
    const int faction = playableFaction();
    ASSERT_GT(faction, 0);
    KVNewGameProfile* screen = openScreen();
    screen->factionChosen(faction);
    frame();
    sg::SGMenuItem* launch = launchButton();
    ASSERT_NE(launch, nullptr);

    auto full = sgtest::FileFault::fullDisk("/core.db");
    ASSERT_TRUE(sgtest::pressDrawn(launch, "Launch"));
    EXPECT_GT(full.refused(), 0) << "the launch's write met the full disk";
    std::string said;
    sgtest::findNode(screen->getModalLayer(), [&said](sg::SGNode* node) {
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
            said += std::string(label->getString()) + " ";
        }
        return false;
    });
    std::replace(said.begin(), said.end(), '\n', ' ');
    EXPECT_NE(said.find("Not created"), std::string::npos) << said;
    EXPECT_NE(said.find("The new game could not be created. The disk holding " +
                        databases().profile->getDbPath() + " is full: free at least 1 MB"),
              std::string::npos)
        << said;
    EXPECT_EQ(screen->getStartedGameId(), -1);
    EXPECT_EQ(countGames(), 0);

    full.arm(false);
    ASSERT_TRUE(sgtest::pressIcon(screen->getModalLayer(), "btn_continue_normal.png"));
    ASSERT_TRUE(sgtest::pressDrawn(launch, "Launch"));
    EXPECT_GT(screen->getStartedGameId(), 0);
}

// A new captain launched while the captains' lock file cannot be used (a
// folder, a pipe, a link to a device or to nothing at its name): the game is
// made, and before the play starts the box says the captain is not held and
// why, with what to do; only its Continue launches him (he was launched
// with no word). Nothing is made where a link leads.
TEST_F(KVNewGameProfileTest, ANewCaptainTheLockFileCannotHoldIsToldBeforeTheLaunch)
{
    namespace fs = std::filesystem;
    const std::string folder = sg::SGFileUtils::sharedFileUtils()->getWritablePath();
    const std::string lock = folder + "captains.lock";
    const std::string nowhere = folder + "nowhere";
    const int faction = playableFaction();
    ASSERT_GT(faction, 0);
    for (const sgtest::NotAFile& k : sgtest::notAFileKinds(nowhere)) {
        SCOPED_TRACE(k.name);
        fs::remove_all(lock);
        k.put(lock);
        KVNewGameProfile* screen = openScreen();
        screen->factionChosen(faction);
        frame();
        sg::SGMenuItem* launch = launchButton();
        ASSERT_NE(launch, nullptr);
        ASSERT_TRUE(sgtest::pressDrawn(launch, "Launch"));
        const int made = screen->getStartedGameId();
        EXPECT_GT(made, 0) << "the game is made";
        ASSERT_EQ(screen->getModalTag(), KVNewGameProfile::kNotHeldTag);
        const std::string said = sgtest::shownText(screen->getModalLayer());
        EXPECT_NE(said.find("Captain not held"), std::string::npos) << said;
        EXPECT_NE(said.find("The captain is launched without being held against other copies of the game. The "
                            "file " + lock + " is " + k.standing + ", put where the game keeps a file of its own"),
                  std::string::npos)
            << said;
        EXPECT_EQ(captainhold::captainInPlay(), made) << "kept for the launch";
        EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents()) << "not launched before the box is answered";
        ASSERT_TRUE(sgtest::pressIcon(screen->getModalLayer(), "btn_continue_normal.png"));
        EXPECT_FALSE(director->getTouchDispatcher()->isDispatchEvents()) << "the box's Continue launched him";
        director->getTouchDispatcher()->setDispatchEvents(true);
        EXPECT_FALSE(fs::exists(nowhere)) << "nothing made where a link led";
        captainhold::releaseCaptainInPlay();
        tick(1.0f);
        scene = sg::SGScene::create();
        director->replaceScene(scene);
        frame();
    }
    fs::remove_all(lock);
}

// The name still open under the "Not created" box takes neither letters nor
// Enter: the box stands until its Continue, and then the typing goes on.
TEST_F(KVNewGameProfileTest, TheNameUnderTheNotCreatedBoxTakesNoTyping)
{
    const int faction = playableFaction();
    ASSERT_GT(faction, 0);
    KVNewGameProfile* screen = openScreen();
    screen->factionChosen(faction);
    frame();
    auto* rename = dynamic_cast<sg::SGMenu*>(findByTag(KVNewGameProfile::kRenameMenuTag));
    ASSERT_NE(rename, nullptr);
    ASSERT_TRUE(sgtest::pressDrawn(static_cast<sg::SGNode*>(rename->getChildren()->objectAtIndex(0)), "name field"));
    ASSERT_TRUE(screen->isTextEntryActive());
    typeText(" Vark");
    sg::SGMenuItem* launch = launchButton();
    ASSERT_NE(launch, nullptr);
    {
        auto full = sgtest::FileFault::fullDisk("/core.db");
        ASSERT_TRUE(sgtest::pressDrawn(launch, "Launch"));
        ASSERT_GT(full.refused(), 0);
    }
    ASSERT_NE(screen->getModalLayer(), nullptr) << "Not created";
    typeText("qz");
    ASSERT_TRUE(strikeKey(sg::kSGKeyReturn));
    frame();
    EXPECT_EQ(screen->getCaptainName(), "Ilse Varga Vark");
    EXPECT_TRUE(screen->isTextEntryActive()) << "Enter under the box ends no typing";
    EXPECT_NE(screen->getModalTag(), 0) << "the box still stands";
    ASSERT_TRUE(sgtest::pressIcon(screen->getModalLayer(), "btn_continue_normal.png"));
    typeText("qz");
    ASSERT_TRUE(strikeKey(sg::kSGKeyReturn));
    EXPECT_FALSE(screen->isTextEntryActive());
    EXPECT_EQ(screen->getCaptainName(), "Ilse Varga Varkqz");
}

// Escape while the captain's name is typed ends the typing with the name as
// typed, and the captain being made stays on screen; with nothing open the
// next Escape leaves for the main menu.
TEST_F(KVNewGameProfileTest, EscapeWhileTypingTheNameEndsTheTypingFirst)
{
    KVNewGameProfile* screen = KVNewGameProfile::create(makeCaptain());
    ASSERT_NE(screen, nullptr);
    sg::SGScene* own = sg::SGScene::create();
    own->addChild(screen);
    director->pushScene(own);
    tick(0.5f);
    auto* rename = dynamic_cast<sg::SGMenu*>(findByTag(own, KVNewGameProfile::kRenameMenuTag));
    ASSERT_NE(rename, nullptr);
    ASSERT_TRUE(sgtest::pressDrawn(static_cast<sg::SGNode*>(rename->getChildren()->objectAtIndex(0)), "name field"));
    ASSERT_TRUE(screen->isTextEntryActive());
    typeText(" Vark");
    ASSERT_TRUE(strikeKey(sg::kSGKeyEscape));
    tick(0.5f);
    ASSERT_EQ(director->getRunningScene(), own) << "the captain being made stays";
    EXPECT_FALSE(screen->isTextEntryActive());
    EXPECT_EQ(screen->getCaptainName(), "Ilse Varga Vark");
    auto* label = dynamic_cast<sg::SGLabelBMFont*>(screen->getChildByTag(KVNewGameProfile::kNameLabelTag));
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->getString(), "Ilse Varga Vark");
    ASSERT_TRUE(strikeKey(sg::kSGKeyEscape));
    tick(0.5f);
    EXPECT_NE(director->getRunningScene(), own) << "the main menu replaced the screen";
}

TEST_F(KVNewGameProfileTest, SecondCareerSkipsTheIntroKeepsTheTypedNameAndPlacesThePickedContacts)
{
    const int faction = playableFaction();
    ASSERT_GT(faction, 0);
    sgtest::ownRows(
        [&] { databases().profile->insertGame(2, 1, 1, kProfileTestMap, 80, "Older", "1-1-0-0-0-0--", "101"); });

    KVEGameNewCharacterModel* captain = makeCaptain();
    for (int type = 1; type <= 4; ++type) {
        captain->getContacts()->addObject(databases().data->readContact(type));
    }
    KVNewGameProfile* screen = KVNewGameProfile::create(captain);
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen);
    frame();
    screen->factionChosen(faction);
    ASSERT_NE(screen->getSkipIntroBox(), nullptr);
    EXPECT_FALSE(screen->getSkipIntroBox()->isChecked());
    screen->getSkipIntroBox()->setChecked(true);

    // Rename: the typed text counts even without Enter.
    auto* rename = dynamic_cast<sg::SGMenu*>(findByTag(KVNewGameProfile::kRenameMenuTag));
    ASSERT_NE(rename, nullptr);
    ASSERT_TRUE(pressDrawn(static_cast<sg::SGNode*>(rename->getChildren()->objectAtIndex(0)), "the captain's name field"));
    frame();
    for (int key : {32, 88}) {
        typeKey(key);
    }
    EXPECT_EQ(screen->getCaptainName(), "Ilse Varga x");
    clickLaunch();
    const int gameId = screen->getStartedGameId();
    ASSERT_EQ(gameId, 2);
    EXPECT_EQ(profileTestScalar(databases().profile->getDb(), "SELECT COUNT(*) FROM Games WHERE _id = 2 AND "
                                                               "game_title = 'Ilse Varga x';"),
              1);
    EXPECT_EQ(profileTestScalar(databases().profile->getDb(), "SELECT optionValue FROM Option WHERE optionKey = 18;"), 1);

    CCGGameDb save;
    save.openGameDatabase(gameId, kProfileTestMap);
    CppSQLite3DB* db = save.getDb();
    EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(*) FROM GameState WHERE stateType IN (19, 3001);"), 2);
    EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(*) FROM GameBlock WHERE blockId = 5257;"), 1);
    EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(*) FROM GameBlock WHERE blockId = 5001;"), 0);
    EXPECT_EQ(profileTestScalar(db, "SELECT destTileX FROM GameShip WHERE active = 1;"), -1)
        << "no intro, no promised waypoint";
    CppSQLite3Query captainRow = db->execQuery("SELECT displayName FROM GameCharacter WHERE crewTypeId = 1;");
    EXPECT_EQ(std::string(captainRow.getStringField(0)), "Ilse Varga x");
    captainRow.finalize();
    // The four picks: known, standing 10 at contacts priority C, each in a
    // zone of the map and of that zone's faction (the captain's for faction 0).
    const std::string picked = "FROM GameContact WHERE storyContactId = 0 AND characterKnows = 1";
    EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(*) " + picked + ";"), 4);
    EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(*) " + picked + " AND contactRep = 10;"), 4);
    EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(*) FROM GameContact c JOIN map.MapZone z ON z._id = c.mapZoneId "
                                    "WHERE c.storyContactId = 0 AND c.characterKnows = 1 AND c.factionId = CASE "
                                    "z.factionId WHEN 0 THEN " +
                                        std::to_string(faction) + " ELSE z.factionId END;"),
              4);
    EXPECT_EQ(profileTestScalar(db, "SELECT scoreValue FROM GameScore WHERE scoreType = 10;"), 4);
    save.closeDatabase();
}

TEST_F(KVNewGameProfileTest, RenamingShowsTheNameAsTypedWithItsCaseAndLaunchesWithIt)
{
    const int faction = playableFaction();
    ASSERT_GT(faction, 0);
    KVEGameNewCharacterModel* captain = makeCaptain();
    captain->setDisplayName("Captain Oro");
    KVNewGameProfile* screen = KVNewGameProfile::create(captain);
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen);
    frame();
    screen->factionChosen(faction);

    // The name stands on its rename field, which a press where it is drawn opens.
    auto* rename = dynamic_cast<sg::SGMenu*>(findByTag(KVNewGameProfile::kRenameMenuTag));
    ASSERT_NE(rename, nullptr);
    auto* label = dynamic_cast<sg::SGLabelBMFont*>(screen->getChildByTag(KVNewGameProfile::kNameLabelTag));
    ASSERT_NE(label, nullptr);
    const int half = static_cast<int>(screen->getContentSize().width) / 2;
    EXPECT_TRUE(sgtest::nameStandsOnField(rename, label, sg::SGPoint(static_cast<float>(half), 128)));
    ASSERT_TRUE(sgtest::pressDrawn(static_cast<sg::SGNode*>(rename->getChildren()->objectAtIndex(0)), "name field"));
    // The entry's frame rings the name as it is drawn, larger than its
    // face; the name stays in sight through the frame's clear middle.
    sg::SGNode* entryFrame = screen->getChildByTag(KVELayer::kTextFieldFrameTag);
    ASSERT_NE(entryFrame, nullptr);
    EXPECT_GT(entryFrame->getZOrder(), label->getZOrder());
    EXPECT_TRUE(label->isVisible());
    EXPECT_TRUE(sgtest::entryFrameRingsName(entryFrame, label)) << "as the entry opens";
    EXPECT_TRUE(sgtest::entryFrameStandsOnNamesFoot(entryFrame, label)) << "as the entry opens";
    EXPECT_POINT_EQ(entryFrame->getPosition(), label->getPosition()) << "the name stands on its foot";

    // The player keeps the "Captain " the name starts with and types over the rest.
    for (int i = 0; i < 3; ++i) {
        typeKey(8);
    }
    typeText("Ines Vark");
    EXPECT_STREQ(label->getString(), "Captain Ines Vark");
    EXPECT_EQ(screen->getCaptainName(), "Captain Ines Vark");
    EXPECT_TRUE(sgtest::entryFrameRingsName(entryFrame, label)) << "as the name is typed";
    EXPECT_TRUE(sgtest::entryFrameStandsOnNamesFoot(entryFrame, label)) << "as the name is typed";
    typeKey(13);
    EXPECT_FALSE(screen->isTextEntryActive());
    EXPECT_STREQ(label->getString(), "Captain Ines Vark");
    EXPECT_TRUE(sgtest::nameStandsOnField(rename, label, sg::SGPoint(static_cast<float>(half), 128)))
        << "a name of 17 letters reads clear of the field's pencil";
    typeText("zz");
    EXPECT_EQ(screen->getCaptainName(), "Captain Ines Vark") << "typing after Enter changes nothing";

    clickLaunch();
    ASSERT_GT(screen->getStartedGameId(), 0);
    CCGGameDb save;
    save.openGameDatabase(screen->getStartedGameId(), kProfileTestMap);
    CppSQLite3Query captainRow = save.getDb()->execQuery("SELECT displayName FROM GameCharacter WHERE crewTypeId = 1;");
    EXPECT_EQ(std::string(captainRow.getStringField(0)), "Captain Ines Vark");
    captainRow.finalize();
    save.closeDatabase();
}

// The captain's name stops at the length a name holds, however much is typed
// or pasted into it.
TEST_F(KVNewGameProfileTest, TheTypedNameIsTakenWhole)
{
    KVEGameNewCharacterModel* captain = makeCaptain();
    captain->setDisplayName("Oro");
    KVNewGameProfile* screen = KVNewGameProfile::create(captain);
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen);
    frame();
    auto* rename = dynamic_cast<sg::SGMenu*>(findByTag(KVNewGameProfile::kRenameMenuTag));
    ASSERT_NE(rename, nullptr);
    clickNode(static_cast<sg::SGNode*>(rename->getChildren()->objectAtIndex(0)));
    ASSERT_TRUE(screen->isTextEntryActive());
    typeText(" Vark");
    // A paste past the other screens' name lengths.
    const std::string paste(40, 'k');
    sg::SGIMEDispatcher::sharedDispatcher()->dispatchInsertText(paste.c_str(), static_cast<int>(paste.size()));
    typeText("Ines");
    typeKey(13);
    const std::string name = "Oro Vark" + paste + "Ines";
    EXPECT_EQ(screen->getCaptainName(), name);
    auto* label = dynamic_cast<sg::SGLabelBMFont*>(screen->getChildByTag(KVNewGameProfile::kNameLabelTag));
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->getString(), name.c_str());
}

// A new captain's name takes any length: however long it is typed, in the
// widest letters and over more than one line, the pencil in the rename
// field's corner stays in sight under it.
TEST_F(KVNewGameProfileTest, ANameOfAnyLengthLeavesTheFieldsPencilInSight)
{
    KVEGameNewCharacterModel* captain = makeCaptain();
    captain->setDisplayName("Oro");
    KVNewGameProfile* screen = KVNewGameProfile::create(captain);
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen);
    frame();
    auto* rename = dynamic_cast<sg::SGMenu*>(findByTag(KVNewGameProfile::kRenameMenuTag));
    ASSERT_NE(rename, nullptr);
    auto* field = dynamic_cast<sg::SGMenuItemSprite*>(rename->getChildren()->objectAtIndex(0));
    ASSERT_NE(field, nullptr);
    // The name label shown: one in a narrower face takes the place of the
    // first as a long name is typed.
    const auto label = [screen] {
        return dynamic_cast<sg::SGLabelBMFont*>(screen->getChildByTag(KVNewGameProfile::kNameLabelTag));
    };
    ASSERT_NE(label(), nullptr);
    const sgtest::WindowSizeView view(director);
    ASSERT_TRUE(sgtest::pressDrawn(field, "name field"));
    ASSERT_TRUE(screen->isTextEntryActive());
    while (!std::string(label()->getString()).empty()) {
        typeKey(8);
    }
    std::string typed(26, 'W');
    typeText(typed);
    typeKey(13);
    ASSERT_EQ(screen->getCaptainName(), typed);
    EXPECT_TRUE(sgtest::nameLeavesTheGlyphWhole(view, [this] { redraw(); },
                                                dynamic_cast<sg::SGSprite*>(field->getNormalImage()), label()));
    // The name now covers the field's middle: the player presses its
    // corner, by the pencil, and types on.
    const sg::SGRect box = sgtest::nodeWorldBox(field);
    clickAt(sg::SGPoint(box.getMaxX() - 8.0f, box.getMinY() + 8.0f));
    ASSERT_TRUE(screen->isTextEntryActive());
    const std::string more = " " + std::string(16, 'W') + " " + std::string(16, 'W');
    typeText(more);
    typeKey(13);
    typed += more;
    ASSERT_EQ(screen->getCaptainName(), typed);
    ASSERT_GT(label()->getContentSize().height, 40.0f) << "the name runs over more than one line";
    EXPECT_TRUE(sgtest::nameLeavesTheGlyphWhole(view, [this] { redraw(); },
                                                dynamic_cast<sg::SGSprite*>(field->getNormalImage()), label()));
}

// A name typed with spaces before and after it is kept without them: in the
// save and the profile, whether the entry was ended with Enter (the field
// then shows the kept name) or the captain launched while it was typed.
class KVNewGameProfileNameTest : public KVNewGameProfileTest, public testing::WithParamInterface<bool> {};

TEST_P(KVNewGameProfileNameTest, TheCaptainsNameIsKeptWithoutTheSpacesTypedAroundIt)
{
    const bool enter = GetParam();
    const int faction = playableFaction();
    ASSERT_GT(faction, 0);
    KVEGameNewCharacterModel* captain = makeCaptain();
    captain->setDisplayName("Oro");
    KVNewGameProfile* screen = KVNewGameProfile::create(captain);
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen);
    frame();
    screen->factionChosen(faction);
    auto* rename = dynamic_cast<sg::SGMenu*>(findByTag(KVNewGameProfile::kRenameMenuTag));
    ASSERT_NE(rename, nullptr);
    ASSERT_TRUE(sgtest::pressDrawn(static_cast<sg::SGNode*>(rename->getChildren()->objectAtIndex(0)),
                                   "the captain's name field"));
    for (int i = 0; i < 3; ++i) {
        typeKey(8);
    }
    typeText("  Dawn Vale Quill  ");
    if (enter) {
        typeKey(13);
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(screen->getChildByTag(KVNewGameProfile::kNameLabelTag));
        ASSERT_NE(label, nullptr);
        EXPECT_STREQ(label->getString(), "Dawn Vale Quill");
    }
    clickLaunch();
    const int gameId = screen->getStartedGameId();
    ASSERT_GT(gameId, 0);
    EXPECT_EQ(profileTestScalar(databases().profile->getDb(), "SELECT COUNT(*) FROM Games WHERE _id = " +
                                                               std::to_string(gameId) +
                                                               " AND game_title = 'Dawn Vale Quill';"),
              1);
    CCGGameDb save;
    save.openGameDatabase(gameId, kProfileTestMap);
    CppSQLite3Query captainRow = save.getDb()->execQuery("SELECT displayName FROM GameCharacter WHERE crewTypeId = 1;");
    EXPECT_EQ(std::string(captainRow.getStringField(0)), "Dawn Vale Quill");
    captainRow.finalize();
    save.closeDatabase();
}

INSTANTIATE_TEST_SUITE_P(Entry, KVNewGameProfileNameTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "EndedWithEnter" : "LaunchedWhileTyping");
                         });

TEST_F(KVNewGameProfileTest, LaunchReadsOnItsPressedAndDisabledLooksAndRenameHoversWhereItIsDrawn)
{
    openScreen();
    auto* launch = dynamic_cast<sg::SGMenuItemSprite*>(launchButton());
    ASSERT_NE(launch, nullptr);
    auto caption = [](sg::SGNode* image) {
        return image != nullptr ? dynamic_cast<sg::SGSprite*>(image->getChildByTag(KVNewGameProfile::kButtonCaptionTag))
                                : nullptr;
    };
    sg::SGSpriteFrameCache* frames = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
    const struct {
        const char* look;
        sg::SGNode* image;
        const char* frame;
    } looks[] = {{"normal", launch->getNormalImage(), "btn_text_launch_normal.png"},
                 {"pressed", launch->getSelectedImage(), "btn_text_launch_pressed.png"},
                 {"disabled", launch->getDisabledImage(), "btn_text_launch_pressed.png"}};
    for (const auto& look : looks) {
        SCOPED_TRACE(look.look);
        sg::SGSprite* shown = caption(look.image);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isFrameDisplayed(frames->spriteFrameByName(look.frame)));
        EXPECT_POINT_EQ(shown->getPosition(), sg::SGPoint(72, 40));
    }

    auto* rename = dynamic_cast<sg::SGMenu*>(findByTag(KVNewGameProfile::kRenameMenuTag));
    ASSERT_NE(rename, nullptr);
    auto* item = static_cast<sg::SGMenuItem*>(rename->getChildren()->objectAtIndex(0));
    ASSERT_NE(item->getHoverNode(), nullptr) << "the hover is attached to its item";
    EXPECT_TRUE(item->hasHover());
    restOnNode(item);
    frame();
    EXPECT_TRUE(item->getHoverNode()->isVisible()) << "resting on Rename shows its hover";
    moveOn();
    frame();
}

// While the captain's name is typed, the pointer left where it pressed the
// field, or resting on the name, opens no hover box over the name (the
// field's own box would stand over it); once the typing ends the field's
// box opens again.
// The profile laid out as for a 1280 x 720 window.
class KVNewGameProfileAtWindowTest : public KVNewGameProfileTest {
protected:
    sg::SGSize windowSize() const override { return sg::SGSize(1742.0f, 980.0f); }
};

TEST_F(KVNewGameProfileAtWindowTest, NoHoverBoxStandsOverTheNameWhileItIsTyped)
{
    KVNewGameProfile* screen = openScreen();
    auto* rename = dynamic_cast<sg::SGMenu*>(findByTag(KVNewGameProfile::kRenameMenuTag));
    ASSERT_NE(rename, nullptr);
    auto* field = static_cast<sg::SGMenuItem*>(rename->getChildren()->objectAtIndex(0));
    sg::SGNode* fieldBox = field->getHoverNode();
    ASSERT_NE(fieldBox, nullptr);
    auto* name = dynamic_cast<sg::SGLabelBMFont*>(findByTag(screen, KVNewGameProfile::kNameLabelTag));
    ASSERT_NE(name, nullptr);
    KV2HoverLayer* boxes = hoverLayerOf(screen);
    ASSERT_NE(boxes, nullptr);
    sgtest::DrawnControl pressed;
    ASSERT_TRUE(sgtest::findDrawn(field, "name field", &pressed));
    ASSERT_TRUE(sgtest::pressDrawn(field, "name field"));
    frame();
    ASSERT_TRUE(screen->isTextEntryActive());

    // Where it pressed, on the name, and on the field's pencil, past the
    // name's frame.
    const sg::SGRect letters = name->boundingBox();
    const sg::SGRect button = sgtest::nodeWorldBox(field);
    const sg::SGPoint rests[] = {pressed.point, sg::SGPoint(letters.getMidX(), letters.getMidY()),
                                 sg::SGPoint(letters.getMinX() + 4, letters.getMaxY() - 4),
                                 sg::SGPoint(button.getMaxX() - 6, button.getMidY())};
    for (const sg::SGPoint& at : rests) {
        SCOPED_TRACE(testing::Message() << "resting at " << at.x << ", " << at.y);
        restAt(at);
        frame();
        EXPECT_FALSE(fieldBox->isVisible()) << "the field's box stands over the name being typed";
        EXPECT_FALSE(boxes->isHoverShown());
        typeKey(75);
        moveOn();
        frame();
    }
    EXPECT_EQ(std::string(name->getString()), "Ilse Vargakkkk");

    typeKey(13);
    ASSERT_FALSE(screen->isTextEntryActive());
    restAt(pressed.point);
    frame();
    EXPECT_TRUE(fieldBox->isVisible()) << "the typing ended, the field's box opens again";
    moveOn();
    frame();
}

// Resting the mouse on Launch, or on any other button the screen gave a box,
// opens its box where the button is drawn.
TEST_F(KVNewGameProfileAtWindowTest, RestingOnEachButtonOpensItsBox)
{
    KVNewGameProfile* screen = openScreen();
    const sgtest::MenuItemHoverWalk walk =
        sgtest::restOnEveryHoveredButton(hoverLayerOf(screen), [this] { frame(); });
    for (const char* title : {"Launch Captain", "Rename Captain", "Change Map", "Change Faction",
                              "Change Game Difficulty"}) {
        EXPECT_NE(std::find(walk.rested.begin(), walk.rested.end(), title), walk.rested.end())
            << title << " was not rested on";
    }
    EXPECT_EQ(walk.unopened, std::vector<std::string>{});
}

TEST_F(KVNewGameProfileTest, BackClosesTheOpenPickerThenLeavesForTheMainMenu)
{
    KVNewGameProfile* screen = openScreen();
    ASSERT_TRUE(sgtest::pressMatching(screen, "Change Map", sgtest::itemWithIcon("btn_cc_map_normal.png")));
    frame();
    ASSERT_TRUE(screen->getPickerOpen());
    EXPECT_NE(screen->getOpenPicker(), nullptr);
    ASSERT_TRUE(strikeKey(sg::kSGKeyEscape));
    frame();
    EXPECT_FALSE(screen->getPickerOpen());
    EXPECT_EQ(screen->getOpenPicker(), nullptr);
    EXPECT_EQ(screen->getMapId(), kProfileTestMap);
    // The faction button without a map opens nothing.
    screen->setMapId(-1);
    ASSERT_TRUE(sgtest::pressMatching(screen, "Change Faction", sgtest::itemWithIcon("btn_cc_faction_normal.png")));
    frame();
    EXPECT_FALSE(screen->getPickerOpen());
}

// Each picker laid over the profile stands over it: while it is up, with the
// captain's name being typed beneath, presses where the profile's controls
// are drawn (the name, Launch, a start option, the map button), typed
// letters, Return and Space reach nothing beneath it; Escape closes the
// picker alone, and the name goes on being typed.
TEST_F(KVNewGameProfileTest, APickerTakesEveryPressAndKeyAndEscapeClosesItAlone)
{
    KVNewGameProfile* screen = openScreen();
    auto* rename = dynamic_cast<sg::SGMenu*>(findByTag(KVNewGameProfile::kRenameMenuTag));
    ASSERT_NE(rename, nullptr);
    auto* nameField = static_cast<sg::SGNode*>(rename->getChildren()->objectAtIndex(0));
    ASSERT_TRUE(sgtest::pressDrawn(nameField, "name field"));
    ASSERT_TRUE(screen->isTextEntryActive());
    sg::SGMenuItem* launch = launchButton();
    ASSERT_NE(launch, nullptr);
    KVECheckbox* luck = screen->getLuckBoosterBox();
    ASSERT_NE(luck, nullptr);
    sg::SGNode* mapButton = sgtest::findNode(screen, [](sg::SGNode* node) {
        auto* item = dynamic_cast<sg::SGMenuItemSprite*>(node);
        return item != nullptr && sgtest::showsFrame(item->getNormalImage(), "btn_cc_map_normal.png");
    });
    ASSERT_NE(mapButton, nullptr);
    sg::SGScene* running = director->getRunningScene();

    const struct {
        const char* picker;
        const char* icon;
    } pickers[] = {
        {"the map list", "btn_cc_map_normal.png"},
        {"the faction list", "btn_cc_faction_normal.png"},
        {"the difficulty", "btn_cc_difficulty_normal.png"},
    };
    for (const auto& p : pickers) {
        SCOPED_TRACE(p.picker);
        ASSERT_TRUE(sgtest::pressIcon(screen, p.icon));
        frame();
        sg::SGNode* picker = screen->getOpenPicker();
        ASSERT_NE(picker, nullptr);
        const std::string name = screen->getCaptainName();
        const bool lucky = luck->isChecked();
        struct Press {
            const char* what;
            std::function<void()> press;
        };
        const Press presses[] = {
            {"the name field beneath", [&] { clickNode(nameField); }},
            {"Launch beneath", [&] { clickNode(launch); }},
            {"Luck Booster beneath", [&] { clickNode(luck); }},
            {"the map button beneath", [&] { clickNode(mapButton); }},
            {"letters", [this] { typeText("qz"); }},
            {"Return", [this] { EXPECT_TRUE(strikeKey(sg::kSGKeyReturn)); }},
            {"Space", [this] { EXPECT_TRUE(strikeKey(sg::kSGKeySpace)); }},
        };
        for (const Press& press : presses) {
            SCOPED_TRACE(press.what);
            press.press();
            tick(0.5f);
            EXPECT_EQ(screen->getOpenPicker(), picker) << "the picker stands";
            EXPECT_EQ(director->getRunningScene(), running) << "nothing launched or left";
            EXPECT_LE(screen->getStartedGameId(), 0);
            EXPECT_EQ(screen->getCaptainName(), name) << "nothing typed beneath";
            EXPECT_TRUE(screen->isTextEntryActive());
            EXPECT_EQ(luck->isChecked(), lucky);
        }
        ASSERT_TRUE(strikeKey(sg::kSGKeyEscape));
        frame();
        EXPECT_FALSE(screen->getPickerOpen()) << "Escape closed the picker";
        EXPECT_EQ(screen->getOpenPicker(), nullptr);
        EXPECT_EQ(director->getRunningScene(), running) << "and only the picker";
        EXPECT_TRUE(screen->isTextEntryActive()) << "the name is still being typed";
    }
    typeText("qz");
    ASSERT_TRUE(strikeKey(sg::kSGKeyReturn));
    EXPECT_FALSE(screen->isTextEntryActive());
    EXPECT_EQ(screen->getCaptainName(), "Ilse Vargaqz");
}

// A map whose file cannot be read gives no preview: the map list stays and
// tells why in a box, and once that is closed Escape still closes the list
// as it does before any preview.
TEST_F(KVNewGameProfileTest, EscapeClosesTheMapListAfterAFailedPreview)
{
    KVEMapModel* broken = KVEMapModel::create();
    broken->setName("Broken");
    broken->setDesc("24 Quadrants with Standard density");
    broken->setMapSeed("kv-v01-24-5-7");
    const int mapId = sgtest::ownRows([&] { return databases().profile->insertMap(broken); });
    std::ofstream(CCGMapDb::mapDatabasePath(mapId)) << "not a galaxy";

    KVNewGameProfile* screen = openScreen();
    ASSERT_TRUE(pressIcon(screen, "btn_cc_map_normal.png"));
    frame();
    auto* list = dynamic_cast<KVNewGameMapList*>(screen->getOpenPicker());
    ASSERT_NE(list, nullptr);
    // Read after the picker lets it go.
    const sg::SGHeld heldList(list);
    const auto& rows = list->model().rows();
    const auto row = std::find_if(rows.begin(), rows.end(), [mapId](const auto& r) { return r.id == mapId; });
    ASSERT_NE(row, rows.end());
    ASSERT_TRUE(sgtest::pressRow(list->getTableView(), static_cast<int>(row - rows.begin()), pressWay()));
    frame();
    sg::SGNode* preview = findByTag(list, KVNewGameMapList::kPreviewMenuTag);
    ASSERT_TRUE(preview != nullptr && preview->getChildrenCount() == 1);
    sg::SGScene* running = director->getRunningScene();
    ASSERT_TRUE(pressDrawn(static_cast<sg::SGNode*>(preview->getChildren()->objectAtIndex(0)), "Preview"));
    tick(0.5f);
    ASSERT_EQ(director->getRunningScene(), running) << "no preview was opened";
    ASSERT_EQ(screen->getOpenPicker(), list);
    // The list says why, naming the map's file, in a box that stays at a
    // click beside it; Escape, pressed to close it, closes it first.
    const std::string told = sgtest::refusalBoxOn(list);
    EXPECT_NE(told.find("Not opened The galaxy map could not be shown. The file " +
                        CCGMapDb::mapDatabasePath(mapId) + " could not be read or written ("),
              std::string::npos)
        << told;
    clickAt(sg::SGPoint(5.0f, 5.0f));
    frame();
    EXPECT_EQ(sgtest::refusalBoxOn(list), told) << "a click beside the box leaves it";
    ASSERT_TRUE(strikeKey(sg::kSGKeyEscape));
    frame();
    EXPECT_EQ(list->getModalLayer(), nullptr) << "Escape closed the box";
    ASSERT_EQ(screen->getOpenPicker(), list) << "and only the box";

    ASSERT_TRUE(strikeKey(sg::kSGKeyEscape));
    frame();
    EXPECT_FALSE(screen->getPickerOpen());
    EXPECT_EQ(screen->getOpenPicker(), nullptr) << "Escape closed the map list";
}

// Something other than a file at a galaxy map's name (a folder, a pipe, a
// link to a device, to nothing or to a file of the player's outside the
// folder): the map list's Preview and Select this Map each say so in a box
// naming the file and what stands there, and the map is not chosen; the
// first map, chosen as the screen opens, is told the same way, no map then
// chosen. What stands there stays, and nothing is read, made or written
// where a link leads (a link to nothing was replaced with a map made from
// the shipped template, and anything else ended the program at Select or
// as the screen opened).
TEST_F(KVNewGameProfileTest, AMapWhoseNameHoldsSomethingButAFileIsToldAndNotChosen)
{
    KVEMapModel* elsewhere = KVEMapModel::create();
    elsewhere->setName("Elsewhere");
    elsewhere->setDesc("24 Quadrants with Standard density");
    elsewhere->setMapSeed("kv-v01-24-5-7");
    const int mapId = sgtest::ownRows([&] { return databases().profile->insertMap(elsewhere); });
    const std::string path = CCGMapDb::mapDatabasePath(mapId);
    const std::string first = CCGMapDb::mapDatabasePath(kProfileTestMap);
    const sgtest::OutsideTheFolder outside(fs::path(path).parent_path().string());
    const auto told = [](const std::string& what, const std::string& file, const char* standing) {
        return "Not opened " + what + " The file " + file + " could not be read or written (unable to open database "
               "file: " + file + " is " + standing + ", not a file). ";
    };
    for (const sgtest::NotAFile& kind : sgtest::notAFileKinds(outside)) {
        SCOPED_TRACE(kind.name);
        kind.put(path);
        KVNewGameProfile* screen = openScreen();
        ASSERT_EQ(screen->getMapId(), kProfileTestMap);
        ASSERT_TRUE(pressIcon(screen, "btn_cc_map_normal.png"));
        frame();
        auto* list = dynamic_cast<KVNewGameMapList*>(screen->getOpenPicker());
        ASSERT_NE(list, nullptr);
        const sg::SGHeld heldList(list);
        const auto& rows = list->model().rows();
        const auto row = std::find_if(rows.begin(), rows.end(), [mapId](const auto& r) { return r.id == mapId; });
        ASSERT_NE(row, rows.end());
        ASSERT_TRUE(sgtest::pressRow(list->getTableView(), static_cast<int>(row - rows.begin()), pressWay()));
        frame();
        sg::SGNode* preview = findByTag(list, KVNewGameMapList::kPreviewMenuTag);
        ASSERT_TRUE(preview != nullptr && preview->getChildrenCount() == 1);
        ASSERT_TRUE(pressDrawn(static_cast<sg::SGNode*>(preview->getChildren()->objectAtIndex(0)), "Preview"));
        tick(0.5f);
        EXPECT_EQ(sgtest::refusalBoxOn(list), told("The galaxy map could not be shown.", path, kind.standing));
        ASSERT_TRUE(strikeKey(sg::kSGKeyEscape));
        frame();
        ASSERT_EQ(list->getModalLayer(), nullptr) << "Escape closed the box";
        ASSERT_TRUE(pressIcon(list, "btn_newgame_select_normal.png"));
        frame();
        EXPECT_EQ(sgtest::refusalBoxOn(screen), told("The galaxy map could not be chosen.", path, kind.standing));
        EXPECT_EQ(screen->getMapId(), kProfileTestMap) << "the map chosen before stays";
        EXPECT_TRUE(fs::exists(fs::symlink_status(path))) << "what stands there stays";
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(path)));
        EXPECT_TRUE(outside.untouched());
        screen->removeFromParentAndCleanup(true);
        fs::remove_all(path);
    }
    // Put in place from the shipped galaxy as the screens above opened.
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(first)));
    fs::rename(first, first + ".aside");
    for (const sgtest::NotAFile& kind : sgtest::notAFileKinds(outside)) {
        SCOPED_TRACE(std::string("the first map's name: ") + kind.name);
        kind.put(first);
        KVNewGameProfile* screen = openScreen();
        EXPECT_EQ(sgtest::refusalBoxOn(screen), told("The galaxy map could not be chosen.", first, kind.standing));
        EXPECT_EQ(screen->getMapId(), -1) << "no map is chosen";
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(first))) << "what stands there stays";
        EXPECT_TRUE(outside.untouched());
        screen->removeFromParentAndCleanup(true);
        fs::remove_all(first);
    }
    fs::rename(first + ".aside", first);
}

TEST_F(KVNewGameProfileTest, ManualTalentsLeaveEveryoneWithoutTalentsButKeepTheCaptainsTraits)
{
    const int faction = playableFaction();
    ASSERT_GT(faction, 0);
    KVNewGameProfile* screen = openScreen();
    screen->factionChosen(faction);
    screen->getManualTalentsBox()->setChecked(true);
    screen->getLuckBoosterBox()->setChecked(false);
    screen->getStarterPackBox()->setChecked(false);
    const int captainLevel = screen->getNewCharacter()->getCaptainLevel();
    clickLaunch();
    ASSERT_EQ(screen->getStartedGameId(), 1);
    EXPECT_EQ(profileTestScalar(databases().profile->getDb(), "SELECT optionValue FROM Option WHERE optionKey = 22;"), 1);
    // The first career never stores Skip Intro.
    EXPECT_EQ(profileTestScalar(databases().profile->getDb(), "SELECT COUNT(*) FROM Option WHERE optionKey = 18;"), 0);
    EXPECT_EQ(profileTestScalar(databases().profile->getDb(), "SELECT level FROM CoreData WHERE _id = 1;"), captainLevel);

    CCGGameDb save;
    save.openGameDatabase(1, kProfileTestMap);
    CppSQLite3DB* db = save.getDb();
    EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(*) FROM GameTalent;"), 0);
    const std::string captainTraits =
        "FROM GameCharacterTrait t JOIN GameCharacter c ON c._id = t.gameCharacterId WHERE c.crewTypeId = 1";
    EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(*) " + captainTraits + ";"), 2);
    EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(*) " + captainTraits + " AND t.traitId = 140;"), 0);
    // Every other person has three traits, of which two or only trait 50 known.
    EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(*) FROM GameCharacter c WHERE c.crewTypeId > 1 AND (SELECT "
                                    "COUNT(*) FROM GameCharacterTrait t WHERE t.gameCharacterId = c._id) != 3;"),
              0);
    EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(*) FROM GameCharacter c WHERE c.crewTypeId > 1 AND (SELECT "
                                    "SUM(characterKnows) FROM GameCharacterTrait t WHERE t.gameCharacterId = c._id) "
                                    "NOT IN (1, 2);"),
              0);
    // The faction's story flags.
    EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(*) FROM GameState WHERE stateType = " + std::to_string(faction) + ";"),
              1);
    EXPECT_EQ(profileTestScalar(db, "SELECT COUNT(*) FROM GameState WHERE stateType = " +
                                        std::to_string(faction >= 4 ? 10 : 11) + ";"),
              1);
    EXPECT_EQ(profileTestScalar(db, "SELECT money FROM GameData;"),
              KVNewGameStart::startingMoney(screen->getNewCharacter()->getUnspentShipCredits(),
                                            screen->getDifficultyModel()->getDifficult(), 0));
    save.closeDatabase();
}

// Each experience priority as the wizard writes it ("Captain starts as Level
// %d ...; Officers start at Level %d"), launched without and, at A, with the
// starter pack (one step richer): the levels the start stores are those the
// level table gives for the experience stored with them, so the first pay
// day changes nobody's level; the career rows and the save summary that the
// load screen shows read the same captain's level.
TEST_F(KVNewGameProfileTest, EveryExperiencePriorityStartsLevelsThatTheirExperienceKeeps)
{
    const int faction = playableFaction();
    ASSERT_GT(faction, 0);
    struct Case {
        int priority;
        bool starterPack;
        int captainLevel;
        int officerLevel;
    };
    const Case cases[] = {{1, false, 6, 3}, {2, false, 4, 2}, {3, false, 3, 2},
                          {4, false, 2, 2}, {5, false, 1, 1}, {1, true, 7, 4}};
    int lastGame = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("priority " + std::string(priorityLevelLetter(c.priority)) +
                     (c.starterPack ? " with the starter pack" : ""));
        // The launch before handed the window over to its game: once that
        // has come, this one opens on a scene of its own.
        tick(1.0f);
        scene = sg::SGScene::create();
        director->replaceScene(scene);
        frame();
        KVEGameNewCharacterModel* captain = makeCaptain();
        captain->setPriority(KVEGameNewCharacterModel::kExperience, c.priority);
        const std::string shown = priorityAreaSummaryLine(*captain, *databases().data, KVEGameNewCharacterModel::kExperience,
                                                          c.priority);
        int shownCaptain = 0;
        int shownOfficers = 0;
        const std::size_t officers = shown.find("; Officers start at Level ");
        ASSERT_NE(officers, std::string::npos) << shown;
        ASSERT_EQ(std::sscanf(shown.c_str(), "Captain starts as Level %d", &shownCaptain), 1) << shown;
        ASSERT_EQ(std::sscanf(shown.c_str() + officers, "; Officers start at Level %d", &shownOfficers), 1) << shown;
        if (!c.starterPack) {
            EXPECT_EQ(shownCaptain, c.captainLevel) << shown;
            EXPECT_EQ(shownOfficers, c.officerLevel) << shown;
        }

        KVNewGameProfile* screen = KVNewGameProfile::create(captain);
        ASSERT_NE(screen, nullptr);
        scene->addChild(screen);
        frame();
        screen->factionChosen(faction);
        screen->getStarterPackBox()->setChecked(c.starterPack);
        clickLaunch();
        const int gameId = screen->getStartedGameId();
        ASSERT_GT(gameId, lastGame);
        lastGame = gameId;
        screen->removeFromParentAndCleanup(true);

        CCGGameDb save;
        save.openGameDatabase(gameId, kProfileTestMap);
        CppSQLite3DB* db = save.getDb();
        const std::string person = "FROM Character h JOIN GameCharacter g ON g.gameCharacterId = h._id WHERE ";
        EXPECT_EQ(profileTestScalar(db, "SELECT level " + person + "g.crewTypeId = 1;"), c.captainLevel);
        EXPECT_EQ(profileTestScalar(db, "SELECT MIN(level) " + person + "g.crewTypeId = 2;"), c.officerLevel);
        EXPECT_EQ(profileTestScalar(db, "SELECT MAX(level) " + person + "g.crewTypeId = 2;"), c.officerLevel);
        // The second fixed officer's second talent comes with officers of
        // level 3 and above.
        const std::string secondOfficerTalent = "SELECT COUNT(*) FROM GameTalent t JOIN GameCharacter g ON "
                                                "g.gameCharacterId = t.gameCharacterId WHERE g.jobType = 34 AND "
                                                "t.talentType = ";
        EXPECT_EQ(profileTestScalar(db, secondOfficerTalent + "160;"), 1);
        EXPECT_EQ(profileTestScalar(db, secondOfficerTalent + "509;"), c.officerLevel >= 3 ? 1 : 0);
        // Everyone aboard stands at the level the table gives for the
        // experience stored: what the pay day reads.
        int people = 0;
        for (CppSQLite3Query q = db->execQuery(("SELECT h.experience, h.level, g.crewTypeId, g.displayName " + person +
                                                "g.gameShipId = (SELECT _id FROM GameShip WHERE active = 1);")
                                                   .c_str());
             !q.eof(); q.nextRow()) {
            ++people;
            KVECharacterLevelModel* reached = databases().data->readCharacterLevelByXp(q.getIntField(0), q.getIntField(2));
            EXPECT_EQ(reached->getLevel(), q.getIntField(1))
                << q.getStringField(3) << " (crew type " << q.getIntField(2) << ") with " << q.getIntField(0)
                << " experience";
        }
        EXPECT_GT(people, 3);
        save.closeDatabase();

        // The career row, and the captain as the load screen reads it from
        // the save again.
        EXPECT_EQ(profileTestScalar(databases().profile->getDb(),
                                    "SELECT level FROM CoreData WHERE _id = " + std::to_string(gameId) + ";"),
                  c.captainLevel);
        KVECoreDataModel* reloaded = captainfiles::careerFromSave(gameId, databases().profile.get(), databases().data.get());
        ASSERT_NE(reloaded, nullptr);
        EXPECT_EQ(reloaded->getLevel(), c.captainLevel);
    }
}

// The faction leaders are made one after another with nothing drawn between
// them, each from its own run of the game's generator: the gender (a leader's
// is fixed, but the draw is taken), the influence, the face, then one
// knowledge draw for each trait written. A leader of faction 1 or 2 that picks
// the trait of its own faction from group 1 leaves it out and so takes one
// draw less; the leaders after it must still read their influence and their
// traits' knowledge from the places that follow.
TEST_F(KVNewGameProfileTest, ALeftOutTraitTakesNoKnowledgeDrawFromTheGamesGenerator)
{
    constexpr uint32_t kGameSeed = 4711;
    // The leader of faction 2 picks trait 2 from group 1 under this seed.
    constexpr uint32_t kEngineSeed = 20011;
    const int faction = playableFaction();
    ASSERT_GT(faction, 0);
    KVNewGameProfile* screen = openScreen();
    screen->factionChosen(faction);
    frame();
    sg::SGMenuItem* launch = launchButton();
    ASSERT_NE(launch, nullptr);
    setRandomState(kGameSeed);
    sg::sgSrand(kEngineSeed);
    ASSERT_TRUE(sgtest::pressDrawn(launch, "Launch"));
    const int gameId = screen->getStartedGameId();
    ASSERT_GT(gameId, 0);

    struct Leader {
        int id = 0;
        int influence = 0;
        std::vector<int> knows;
    };
    std::vector<Leader> leaders;
    CCGGameDb save;
    save.openGameDatabase(gameId, kProfileTestMap);
    CppSQLite3DB* db = save.getDb();
    CppSQLite3Query rows = db->execQuery("SELECT _id, influenceScore, factionId FROM GameContact WHERE contactId = 33 "
                                         "AND storyContactId BETWEEN 1 AND 9 ORDER BY _id;");
    for (; !rows.eof(); rows.nextRow()) {
        ASSERT_GE(rows.getIntField(2), 1) << "a leader in a zone of faction 0 draws a name";
        leaders.push_back({rows.getIntField(0), rows.getIntField(1), {}});
    }
    rows.finalize();
    ASSERT_GE(leaders.size(), 2u);
    bool leftOutBeforeTheLast = false;
    for (size_t i = 0; i < leaders.size(); ++i) {
        CppSQLite3Query traits = db->execQuery(
            ("SELECT characterKnows FROM GameContactTrait WHERE gameContactId = " + std::to_string(leaders[i].id) +
             " ORDER BY _id;")
                .c_str());
        for (; !traits.eof(); traits.nextRow()) {
            leaders[i].knows.push_back(traits.getIntField(0));
        }
        traits.finalize();
        leftOutBeforeTheLast = leftOutBeforeTheLast || (leaders[i].knows.size() < 4 && i + 1 < leaders.size());
    }
    save.closeDatabase();
    ASSERT_TRUE(leftOutBeforeTheLast) << "the engine seed must make a leader other than the last leave a trait out";

    const int base = databases().data->readContact(33)->getBaseInfluence();
    ASSERT_GT(base, 0);
    constexpr int kReach = 200000;
    std::vector<int> stream;
    setRandomState(kGameSeed);
    for (int n = 0; n < kReach; ++n) {
        stream.push_back(nextRandomValue());
    }
    auto leadersReadFrom = [&](size_t at) {
        for (const Leader& leader : leaders) {
            if (at + 3 + leader.knows.size() > stream.size()) {
                return false;
            }
            KVEGameContactModel* made = KVEGameContactModel::create();
            made->addInfluence(base + stream[at + 1] % base + 1);
            if (made->getInfluenceScore() != leader.influence) {
                return false;
            }
            for (size_t t = 0; t < leader.knows.size(); ++t) {
                if ((stream[at + 3 + t] % 3 == 2 ? 1 : 0) != leader.knows[t]) {
                    return false;
                }
            }
            at += 3 + leader.knows.size();
        }
        return true;
    };
    int found = -1;
    for (size_t at = 0; at < stream.size() && found < 0; ++at) {
        if (leadersReadFrom(at)) {
            found = static_cast<int>(at);
        }
    }
    EXPECT_GE(found, 0) << "no run of the game's generator gives every leader's influence and trait knowledge";
}

TEST(KVNewGameStartRules, StartingMoney)
{
    struct Case {
        int unspent;
        int level;
        int bonus;
        int money;
    };
    for (const Case& c : {Case{0, 7, 0, 2500}, Case{75000, 2, 5000, 35000}, Case{0, 0, 0, 20000},
                          Case{12345, 1, 0, 19969}, Case{0, 7, 5000, 7500}, Case{2000000, 0, 0, 420000}}) {
        EXPECT_EQ(KVNewGameStart::startingMoney(c.unspent, c.level, c.bonus), c.money)
            << c.unspent << " " << c.level << " " << c.bonus;
    }
}

TEST(KVNewGameStartRules, StationPickingAndItsTies)
{
    using S = KVNewGameStart;
    struct Case {
        int p, n, e, g, o;
        S::Station station;
    };
    for (const Case& c : {
             Case{5, 1, 1, 1, 1, S::kPilot},
             Case{1, 5, 1, 1, 1, S::kNavigation},
             Case{1, 1, 5, 1, 1, S::kElectronics},
             Case{1, 1, 1, 5, 1, S::kGunnery},
             Case{1, 1, 1, 1, 5, S::kShipOps},
             Case{0, 0, 0, 0, 0, S::kShipOps},        // all equal
             Case{4, 4, 0, 0, 2, S::kPilot},          // tie above ship operations: first with points
             Case{0, 3, 3, 0, 1, S::kNavigation},
             Case{-1, -1, -2, -2, -3, S::kNoStation},  // shared lead, nothing above 0: the berth is lost
             Case{-2, -1, -1, -3, -4, S::kNoStation},
         }) {
        EXPECT_EQ(S::pickStation(c.p, c.n, c.e, c.g, c.o), c.station) << c.p << c.n << c.e << c.g << c.o;
    }
}

TEST(KVNewGameStartRules, PickedContactFactorByPriority)
{
    const double expected[] = {1.0, 2.5, 1.5, 1.0, 1.0, 0.75, 1.0};
    for (int priority = 0; priority <= 6; ++priority) {
        EXPECT_DOUBLE_EQ(KVNewGameStart::pickedContactFactor(priority), expected[priority]) << priority;
    }
}

}  // namespace

namespace {

using Plan = KVNewGameStart::CrewPlan;
using H = KVNewGameStart::CrewHire;
using S = KVNewGameStart;

TEST(KVNewGameStartRules, CrewBerths)
{
    struct Case {
        const char* name;
        int p, n, e, g, o, crew, officers;
        std::vector<KVNewGameStart::PlannedHire> hires;
        int crewLeft, officersLeft;
        int officerJobLevel = 1, crewJobLevel = 1;
    };
    const Case cases[] = {
        {"four crew berths: two ship operations hires, each with a security extra",
         20, 20, 20, 20, 40, 4, 3,
         {{H::FixedCrew, S::kNoStation}, {H::StationCrew, S::kShipOps}, {H::Security, S::kNoStation},
          {H::StationCrew, S::kShipOps}, {H::Security, S::kNoStation}},
         -1, 0},
        {"a fourth officer berth brings the third fixed officer",
         0, 0, 0, 0, 20, 2, 4,
         {{H::ThirdOfficer, S::kNoStation}, {H::FixedCrew, S::kNoStation}, {H::StationCrew, S::kShipOps},
          {H::Security, S::kNoStation}},
         -1, 0},
        {"the pilot station takes an officer berth and no crew berth",
         20, 0, 1, 0, 2, 6, 5,
         {{H::ThirdOfficer, S::kNoStation}, {H::FixedCrew, S::kNoStation}, {H::StationCrew, S::kShipOps},
          {H::Security, S::kNoStation}, {H::StationCrew, S::kShipOps}, {H::Security, S::kNoStation},
          {H::StationOfficer, S::kPilot}, {H::Job6, S::kNoStation}},
         0, 0},
        {"a shared lead with no points above 0 loses the berth",
         0, 0, 0, 0, 0, 4, 3,
         {{H::FixedCrew, S::kNoStation}, {H::StationCrew, S::kShipOps}, {H::Security, S::kNoStation},
          {H::StationCrew, S::kShipOps}, {H::Security, S::kNoStation}},
         -1, 0},
        {"no berths: only the fixed crew member",
         0, 0, 0, 0, 0, 0, 0, {{H::FixedCrew, S::kNoStation}}, -1, -3},
        // Ship operations crew of job level 4 and above cover five points of
        // ship operations each, below it four: after two of them the pilot
        // leads, or ship operations still does.
        {"ship operations crew of job level 4 leave the pilot ahead",
         1, 0, 0, 0, 12, 6, 3,
         {{H::FixedCrew, S::kNoStation}, {H::StationCrew, S::kShipOps}, {H::Security, S::kNoStation},
          {H::StationCrew, S::kShipOps}, {H::Security, S::kNoStation}, {H::StationCrew, S::kPilot},
          {H::Job6, S::kNoStation}},
         -1, 0, 4, 4},
        {"ship operations crew of job level 3 leave ship operations ahead",
         1, 0, 0, 0, 12, 6, 3,
         {{H::FixedCrew, S::kNoStation}, {H::StationCrew, S::kShipOps}, {H::Security, S::kNoStation},
          {H::StationCrew, S::kShipOps}, {H::Security, S::kNoStation}, {H::StationCrew, S::kShipOps},
          {H::Job6, S::kNoStation}},
         -1, 0, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Plan plan = KVNewGameStart::planCrew(c.p, c.n, c.e, c.g, c.o, c.crew, c.officers, c.officerJobLevel,
                                                   c.crewJobLevel);
        ASSERT_EQ(plan.hires.size(), c.hires.size());
        for (size_t i = 0; i < c.hires.size(); ++i) {
            EXPECT_TRUE(plan.hires[i] == c.hires[i]) << "hire " << i;
        }
        EXPECT_EQ(plan.crewBerthsLeft, c.crewLeft);
        EXPECT_EQ(plan.officerBerthsLeft, c.officersLeft);
    }
}

TEST(KVNewGameStartRules, CrewHiringAlwaysEndsAndEveryStationIsServed)
{
    // Larger ships: the extras come in their order, and no station officer twice.
    const Plan plan = KVNewGameStart::planCrew(30, 30, 30, 30, 10, 40, 8, 3, 2);
    int extras[3] = {0, 0, 0};
    int officers[5] = {0, 0, 0, 0, 0};
    for (const KVNewGameStart::PlannedHire& hire : plan.hires) {
        extras[0] += hire.kind == H::Security;
        extras[1] += hire.kind == H::Job6;
        extras[2] += hire.kind == H::Job8;
        if (hire.kind == H::StationOfficer) {
            ++officers[hire.station];
        }
    }
    EXPECT_EQ(extras[0], 2);
    EXPECT_EQ(extras[1], 1);
    EXPECT_EQ(extras[2], 1);
    for (int station : {S::kPilot, S::kNavigation, S::kGunnery}) {
        EXPECT_LE(officers[station], 1) << station;
    }
    EXPECT_EQ(officers[S::kElectronics] + officers[S::kShipOps], 0);
    EXPECT_LE(plan.crewBerthsLeft, 0);
    EXPECT_GE(plan.crewBerthsLeft, -1);
}

}  // namespace

namespace {

TEST(KVNewGameStartRules, HyperwarpUpgradeOfTheDrive)
{
    const int table[][2] = {{8, 324}, {96, 325}, {99, 326}, {101, 327}, {103, 328}, {316, 329}, {9, 9}, {324, 324}, {0, 0}};
    for (const auto& row : table) {
        EXPECT_EQ(KVNewGameStart::hyperwarpComponent(row[0]), row[1]) << row[0];
    }
}

TEST(KVNewGameStartRules, RivalWalkOverTheNeighbours)
{
    using N = KVNewGameStart::RivalNeighbour;
    auto zoned = [](int faction, int region) { return N{faction, region, true, 3}; };
    struct Case {
        const char* name;
        int captain;
        std::vector<N> neighbours;
        int region, faction;
    };
    const Case cases[] = {
        {"a later neighbour of faction 1 wins", 5, {zoned(2, 20), zoned(1, 10)}, 10, 1},
        {"the smaller faction wins over an earlier find", 5, {zoned(4, 40), zoned(2, 20)}, 20, 2},
        {"a preferred faction ends the walk", 5, {zoned(6, 60), zoned(1, 10)}, 60, 6},
        {"a faction with one zone is no rival", 5, {zoned(2, 20), N{3, 30, true, 1}}, 20, 2},
        {"a faction without an ordinary zone is no rival", 5, {N{3, 30, false, 4}}, -1, -1},
        {"the captain's own faction is never the rival", 1, {zoned(1, 10), zoned(5, 50)}, 50, 5},
        {"a single neighbour of the captain's faction gives its region alone", 5, {zoned(5, 50)}, 50, -1},
        {"nothing fits", 5, {N{2, 20, false, 0}, N{5, 50, true, 4}}, -1, -1},
        {"no neighbours", 5, {}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KVNewGameStart::RivalPick pick = KVNewGameStart::walkRivalNeighbours(c.neighbours, c.captain);
        EXPECT_EQ(pick.regionId, c.region);
        EXPECT_EQ(pick.factionId, c.faction);
    }
}

}  // namespace
