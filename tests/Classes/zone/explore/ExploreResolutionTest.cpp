/*
 * Plays expedition cards through the game's own screens against a prepared save, then reads back
 * what they wrote. The fixture registers the screen makers, lands the ship in a zone of known
 * danger with a known crew, and can store a hand of one repeated card so that the draw is certain.
 * A test then goes from the map to the hub to the expedition, draws, and checks the save's rows
 * together with the lines on the result screen. Order matters: the save is prepared before the map
 * is created, and a seed is set once the screen is open.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "db/gamedb/KVESavepoint.h"
#include "extensions/SGScrollView.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Classes/hud/RecordingBarkBox.h"
#include "Classes/map/RegionMapSaveFixture.h"
#include "actions/SGCallFunc.h"
#include "actions/SGDelayTime.h"
#include "actions/SGSequence.h"
#include "base/SGArray.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "base/SGInteger.h"
#include "base/SGDictionary.h"
#include "base/SGRandom.h"
#include "cards/KVStatusOverlays.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVCombatScreens.h"
#include "db/gamedb/CCGGameDb.h"
#include "hud/KVHudBarkBox.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItem.h"
#include "models/crew/KVEExplorerResultModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "rules/KVRandom.h"
#include "services/KVBlockPlayerOpener.h"
#include "services/KVOrbitScreens.h"
#include "services/KVZoneHubOpener.h"
#include "shipcombat/KVCombatRouter.h"
#include "state/KVMapShipSprite.h"
#include "status/KVStatusLists.h"
#include "status/KVStatusMissionList.h"
#include "support/SGOwnRows.h"
#include "support/SGPressRow.h"
#include "story/KVBlockPlayer.h"
#include "support/SGFoughtStandIn.h"
#include "support/SGPressDrawn.h"
#include "ui/KVHover.h"
#include "zone/KVZone.h"
#include "zone/KVZoneRules.h"
#include "zone/explore/KVExploreResolution.h"
#include "zone/explore/KVZoneExplore.h"
#include "zone/stash/KVZoneStashPut.h"

namespace {

// Handed to addZone as the kind of zone to make.
constexpr int kResolveWilderness = 9;
// The turn the save is set to before a card is drawn. Expected turns, the life of a stored hand
// and a talent's used turn are all counted from it.
constexpr int kResolveStartTurn = 400;

// Fixture for card tests: it prepares the save, drives the screens frame by frame and offers short
// queries. The drawing helpers lean on one another, openExpedition being openOwnMap,
// landThroughTheMap and touchExpedition in a row, and hand on a null pointer when a step fails,
// which the test has to check.
class ExploreResolutionTest : public maptest::RegionMapSaveTest {
public:
    // The card checks below read the save through these.
    using maptest::RegionMapSaveTest::ship;
    using maptest::RegionMapSaveTest::sql;
    using maptest::RegionMapSaveTest::exec;

protected:
    void SetUp() override
    {
        RegionMapSaveTest::SetUp();
        // A skip raised in the base's SetUp ends only that function, so without this return the
        // statements below would still run.
        if (IsSkipped()) {
            return;
        }
        KVBlockPlayer::registerOpener();
        KVZone::registerOpener();
        // This maker holds a pointer to the fixture, which is why TearDown has to take it out
        // before the fixture is gone.
        KVHudBarkBox::setMaker([this](int, KVRegionMap*) -> sg::SGNode* {
            hudtest::RecordingBarkBox* made = hudtest::RecordingBarkBox::create();
            boxes.push_back(made);
            return made;
        });
        // The expedition, its cards and the stash as the program registers them.
        KVZone::setServiceScreenMaker(KVZone::kExpeditionScreen, [](KVZone* hub, int) -> sg::SGNode* {
            return KVZoneExplore::create(hub, hub->getRegionMap());
        });
        KVZone::setServiceScreenMaker(zoneservice::kStash, [](KVZone* hub, int kind) -> sg::SGNode* {
            return KVZoneStashPut::create(hub, hub->getRegionMap(), kind);
        });
        KVExploreResolution::registerResolver();
        // Money and turn get fixed values because the checks compare against them: a card that
        // pays is measured from 5000, and the turn advance from 400.
        exec("UPDATE GameData SET money = 5000, turn = " + std::to_string(kResolveStartTurn) + ";");
        // Crew, missions, pending rows, cargo and gear are emptied so that later sums and counts
        // contain only what the test itself brings about.
        exec("DELETE FROM GameBlockZone; DELETE FROM GameZoneState; DELETE FROM GameMission; DELETE FROM "
             "GameCharacter; DELETE FROM Character; DELETE FROM GameTalent; DELETE FROM GameJob; "
             "DELETE FROM GameCharacterTrait; "
             "DELETE FROM GameExplorerPending; DELETE FROM GameScore; DELETE FROM GameCombatPending; "
             "DELETE FROM GameRecord; DELETE FROM ShipCargo; DELETE FROM GameGear;");
    }
    void TearDown() override
    {
        // Screens go first, while the makers and the save they use are still in place. The tick
        // lets the change of scene take effect before the children are removed.
        if (director != nullptr && director->getRunningScene() != nullptr) {
            director->popToRootScene();
            tick(0.2f);
        }
        if (scene != nullptr) {
            scene->removeAllChildrenWithCleanup(true);
        }
        // The makers are static and outlive the test; one left behind would be called by the next
        // test with a fixture or a local variable that no longer exists.
        KVHudBarkBox::setMaker(nullptr);
        KVZoneHubOpener::setMaker(nullptr);
        KVBlockPlayerOpener::setMaker(nullptr);
        KVZone::setServiceScreenMaker(KVZone::kExpeditionScreen, nullptr);
        KVZone::setServiceScreenMaker(zoneservice::kStash, nullptr);
        KVZoneExplore::setCardResolver(nullptr);
        KVOrbitScreens::setMissionRunMaker(nullptr);
        statusoverlay::setMaker(nullptr);
        if (!IsSkipped()) {
            // A test that stops at a failed assertion never reaches its own DROP TRIGGER, and the
            // trigger would then block stash writes from there on.
            exec("DROP TRIGGER IF EXISTS stash_fault;");
        }
        RegionMapSaveTest::TearDown();
    }

    // A Wilderness zone of world 1 (with a cache) where the ship is landed,
    // with explorer runs left and a crew of `crew`.
    int landInWilderness(int crew, int runs = 3)
    {
        // Builds the whole starting position in the save and returns the zone's id. It has to run
        // before the map is created, because the ship figure loads its crew and compartments from
        // these rows. Every call adds a new zone, so a test that loops clears the old crew and
        // zone state first.
        const int zone = addZone(1, kResolveWilderness, 3, 0, 0, 0, 2, 4);
        // Danger 4 here and danger 3 on the planet below are the ratings behind the numbers
        // expected later, such as the risk of 7 in the component test.
        exec("UPDATE map.MapZone SET richnessRating = 5, dangerRating = 4 WHERE _id = " + std::to_string(zone) + ";");
        exec("UPDATE map.MapPlanet SET type = 1, size = 3, atmosphere = 5, danger = 3 WHERE _id = 9001;");
        // The state row of type 48 holds the zone the ship is landed in. The old one is deleted so
        // that there is exactly one.
        exec("DELETE FROM GameState WHERE stateType = 48;");
        exec("INSERT INTO GameState (stateType, stateStatus) VALUES (48, " + std::to_string(zone) + ");");
        // The explorer runs are what a draw uses up: with the default of 3, one card leaves 2.
        exec("INSERT INTO GameZoneState (mapZoneId, createdTurn, zoneSpice, zoneRecruits, zoneDoctor, explorerRuns) "
             "VALUES (" + std::to_string(zone) + ", " + std::to_string(kResolveStartTurn) + ", 1, 1, 1, " +
             std::to_string(runs) + ");");
        for (int i = 0; i < crew; ++i) {
            // Health 30 and spirit 40 are the marks that the healing and morale cards are measured
            // against.
            exec("INSERT INTO Character (characterId, health, spirit, experience, level, status) VALUES (1, 30, 40, "
                 "0, 1, 0);");
            // The row just added has the highest id, and that id is used again as gameCharacterId
            // to tie the crew member to his health row.
            const std::string id = std::to_string(sql("SELECT MAX(_id) FROM Character;"));
            exec("INSERT INTO GameCharacter (gameCharacterId, gameShipId, crewTypeId, storyCharacterId, displayName, "
                 "attQuickness, attStrength, attFortitude, attWisdom, attCharisma, attResilience, payRate, payTurn, "
                 "jobType, createdTurn, factionId) VALUES (" +
                 id + ", " + std::to_string(ship) + ", 3, 0, 'Hand " + id +
                 "', 12, 12, 12, 9, 5, 12, 10, 400, 1, 100, 2);");
            // The first rank of his job, all his first level allows.
            exec("INSERT INTO GameJob (gameCharacterId, jobType, jobLevel, experience) VALUES (" + id + ", 1, 1, 0);");
        }
        return zone;
    }
    // A stored hand of five copies of the card: whichever place is drawn
    // plays it.
    void storeHand(int zone, int card)
    {
        // The hand expires 500 turns after the start, so the turns a card takes cannot run it out
        // before it is checked. The zone must be the landed one, since the row is stored by zone.
        const std::string c = std::to_string(card);
        exec("INSERT INTO GameExplorerPending (mapZoneId, pendingType, turnExpires, slot1Id, slot2Id, slot3Id, "
             "slot4Id, slot5Id) VALUES (" +
             std::to_string(zone) + ", 1, " + std::to_string(kResolveStartTurn + 500) + ", " + c + ", " + c + ", " + c +
             ", " + c + ", " + c + ");");
    }
    KVRegionMapScene* openOwnMap()
    {
        // The map reads the fixture's save and data databases. It is joined to the fixture's hud
        // before it enters the scene, and the scene owns it from then on.
        KVRegionMapScene* map = KVRegionMapScene::create(databases().save.get(), databases().data.get(), nullptr, true);
        if (map != nullptr) {
            map->setHud(&hud);
            scene->addChild(map);
        }
        return map;
    }
    sg::SGNode* topScreen()
    {
        // The current screen is taken to be the first child of the running scene. A scene without
        // children gives null, but there must be a running scene.
        sg::SGArray* children = director->getRunningScene()->getChildren();
        return children != nullptr && children->count() > 0 ? static_cast<sg::SGNode*>(children->objectAtIndex(0))
                                                            : nullptr;
    }
    // Ticks until the top screen is a T, or gives null after the given number of steps; the
    // default 40 steps of 0.1 make 4 seconds. It ticks before it looks, so even a screen already
    // in place costs one frame.
    template <class T>
    T* waitFor(int steps = 40)
    {
        T* found = nullptr;
        for (int i = 0; i < steps && found == nullptr; ++i) {
            tick(0.1f);
            found = dynamic_cast<T*>(topScreen());
        }
        return found;
    }
    KVZone* landThroughTheMap(KVRegionMapScene* map)
    {
        // The map is given up to 6 seconds to come to rest before it is told to open the zone.
        for (int i = 0; i < 60 && !map->isIdle(); ++i) {
            tick(0.1f);
        }
        map->returnToLandingZone();
        KVZone* hub = waitFor<KVZone>();
        if (hub != nullptr) {
            // Lets the hub finish appearing, so that the next click meets a button that answers.
            tick(0.5f);
        }
        return hub;
    }
    // Searches the tree depth first for the menu item whose hover carries the title and returns
    // the first match. An item with another title, or with no hover, is still searched for
    // children. Null means there is no such item below the node.
    static sg::SGMenuItem* itemWithHover(sg::SGNode* node, const std::string& title)
    {
        if (node == nullptr) {
            return nullptr;
        }
        if (auto* item = dynamic_cast<sg::SGMenuItem*>(node)) {
            auto* hover = dynamic_cast<KVHover*>(item->getHoverNode());
            if (hover != nullptr && hover->getTitle() == title) {
                return item;
            }
        }
        sg::SGArray* children = node->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            if (sg::SGMenuItem* found = itemWithHover(static_cast<sg::SGNode*>(children->objectAtIndex(i)), title)) {
                return found;
            }
        }
        return nullptr;
    }
    KVZoneExplore* touchExpedition(KVZone* hub)
    {
        sg::SGMenuItem* button = itemWithHover(hub, "Surface Expedition");
        if (button == nullptr) {
            // Records the failure without leaving: the ASSERT macros return nothing and so cannot
            // be used in a function that returns a pointer. The caller sees the null.
            ADD_FAILURE() << "the hub shows no Expedition button";
            return nullptr;
        }
        clickNode(button);
        KVZoneExplore* screen = waitFor<KVZoneExplore>();
        if (screen != nullptr) {
            tick(1.0f);
        }
        return screen;
    }
    KVZoneExplore* openExpedition()
    {
        KVRegionMapScene* map = openOwnMap();
        if (map == nullptr) {
            return nullptr;
        }
        KVZone* hub = landThroughTheMap(map);
        return hub != nullptr ? touchExpedition(hub) : nullptr;
    }
    // Touches Draw Card as a player does and lets the result play out.
    void touchDrawCard(KVZoneExplore* screen)
    {
        // Ends early only for itself when an assertion here fails; the calling test goes on, so it
        // must check what the draw was to bring about. The seed, if one is wanted, has to be set
        // just before the call.
        sg::SGMenu* menu = screen->getDrawCardMenu();
        ASSERT_NE(menu, nullptr);
        sg::SGArray* items = menu->getChildren();
        ASSERT_TRUE(items != nullptr && items->count() > 0);
        clickNode(static_cast<sg::SGNode*>(items->objectAtIndex(0)));
        // Eight seconds of frames, enough for the card to turn over and the result lines to be
        // laid out before they are read.
        for (int i = 0; i < 80; ++i) {
            tick(0.1f);
        }
    }
    std::vector<std::string> resultLines(KVZoneExplore* screen)
    {
        // Copies the texts out of the labels, so the lines stay usable after the screen has been
        // closed. No labels gives an empty list.
        std::vector<std::string> lines;
        sg::SGArray* labels = screen->getResultLabels();
        for (unsigned i = 0; labels != nullptr && i < labels->count(); ++i) {
            lines.push_back(static_cast<sg::SGLabelBMFont*>(labels->objectAtIndex(i))->getString());
        }
        return lines;
    }
    static bool anyLineHas(const std::vector<std::string>& lines, const std::string& part)
    {
        // Looks for the part anywhere in a line, since many lines carry rolled numbers around the
        // fixed words.
        for (const std::string& l : lines) {
            if (l.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
public:
    // These queries are public because the card checks hold the fixture as a plain
    // ExploreResolutionTest reference, through which a derived test body may not reach protected
    // members. IFNULL turns the sum over no rows into 0.
    int score(int type) { return sql("SELECT IFNULL(SUM(scoreValue), 0) FROM GameScore WHERE scoreType = " +
                                     std::to_string(type) + ";"); }
    // Sums the units in the zone's stash; the default condition "1" is true for every row. A
    // narrower condition counts only one kind of goods, and comparing both sums shows whether
    // anything else was put in.
    int stashUnits(int zone, const std::string& where = "1")
    {
        return sql("SELECT IFNULL(SUM(cargoCount), 0) FROM StashCargo WHERE mapZoneId = " + std::to_string(zone) +
                   " AND " + where + ";");
    }
    // Counts rows, not units: one stack of 12 units is one row here and 12 in stashUnits.
    int stashRows(int zone, const std::string& where = "1")
    {
        return sql("SELECT COUNT(*) FROM StashCargo WHERE mapZoneId = " + std::to_string(zone) + " AND " + where +
                   ";");
    }

protected:
    // The boxes the maker has handed out, in order of their making. The fixture only points at
    // them.
    std::vector<hudtest::RecordingBarkBox*> boxes;
};

// Every card of the deck, forced through a stored hand and played with a
// fixed seed: the frame's common writes (one turn advance of 3 or more, one
// run used, the exploration score, the hand gone, committed) and the card's
// own rows.
TEST_F(ExploreResolutionTest, EveryCardTakesItsEffect)
{
    // One card with the check for its own effect. The optional setUp runs after the save has been
    // reset and before the crew lands, so what it changes is there when the map loads.
    struct Case {
        int card;
        std::function<void(ExploreResolutionTest&, int zone, KVZoneExplore*, const std::vector<std::string>&)> check;
        std::function<void(ExploreResolutionTest&)> setUp = nullptr;  // before the expedition opens
    };
    // Builds a check for a card that ends in a fight. The faction and AI type are captured by
    // value, because the returned function is called long after this one has returned. The fight
    // is found through the id the screen holds, which is -1 when none is waiting.
    const auto combat = [](int faction, int ai) {
        return [faction, ai](ExploreResolutionTest& t, int, KVZoneExplore* s, const std::vector<std::string>&) {
            EXPECT_NE(s->getPendingCombatId(), -1);
            EXPECT_EQ(t.sql("SELECT combatFactionId FROM GameCombatPending WHERE _id = " +
                            std::to_string(s->getPendingCombatId()) + ";"),
                      faction);
            EXPECT_EQ(t.sql("SELECT aiType FROM GameCombatPending WHERE _id = " +
                            std::to_string(s->getPendingCombatId()) + ";"),
                      ai);
            EXPECT_EQ(t.sql("SELECT combatType FROM GameCombatPending WHERE _id = " +
                            std::to_string(s->getPendingCombatId()) + ";"),
                      2);
            EXPECT_EQ(t.score(19), 1);
            EXPECT_EQ(t.score(50), 1);
        };
    };
    // Builds a check for goods left in the landed zone's stash. The last line compares the sum
    // over the condition with the sum over all rows, so goods of a wrong type or faction fail even
    // when the amount fits.
    const auto stash = [](const std::string& where, int minUnits, int maxUnits) {
        return [where, minUnits, maxUnits](ExploreResolutionTest& t, int zone, KVZoneExplore*,
                                           const std::vector<std::string>&) {
            EXPECT_GE(t.stashRows(zone, where), 1);
            EXPECT_GE(t.stashUnits(zone, where), minUnits);
            EXPECT_LE(t.stashUnits(zone, where), maxUnits);
            EXPECT_EQ(t.stashUnits(zone), t.stashUnits(zone, where)) << "only the card's goods";
        };
    };
    // Cards 1, 2 and 21 share this list of cargo types and differ in amount. Card 1 gives 7 to 12
    // units, which is 6 plus a six-sided die.
    const std::string ice = "cargoTypeId IN (11, 4, 5, 14) AND cargoFactionId = 0";
    // The goods of cards 3, 4 and 22, with the same amounts as their counterparts above or nearly
    // so.
    const std::string refined = "cargoTypeId BETWEEN 23 AND 32 AND cargoFactionId = 0";
    const Case cases[] = {
        {1, stash(ice, 7, 12)},
        {21, stash(ice, 12, 22)},
        {2, stash(ice, 27, 36)},
        {3, stash(refined, 7, 12)},
        {22, stash(refined, 11, 22)},
        {4, [&](ExploreResolutionTest& t, int zone, KVZoneExplore* s, const std::vector<std::string>& l) {
             stash(refined, 27, 36)(t, zone, s, l);
             EXPECT_TRUE(anyLineHas(l, "Our search has revealed a well-disguised and well-appointed stash location."));
         }},
        {24, [&](ExploreResolutionTest& t, int zone, KVZoneExplore* s, const std::vector<std::string>& l) {
             stash("cargoTypeId = 51 AND cargoFactionId = 50", 3, 4)(t, zone, s, l);
             EXPECT_EQ(t.score(32), 1);
         }},
        {5, [&](ExploreResolutionTest& t, int zone, KVZoneExplore* s, const std::vector<std::string>& l) {
             combat(50, 4)(t, zone, s, l);
             EXPECT_EQ(t.score(31), 1);
         }},
        {6, combat(0, 2)},
        {7, combat(0, 3)},
        {8, [](ExploreResolutionTest&, int, KVZoneExplore*, const std::vector<std::string>& l) {
             // The skill test may turn the harm away or let it through, and either outcome is
             // right for the card. The check therefore takes the line of one or the other.
             EXPECT_TRUE(anyLineHas(l, "[Skill Save]") || anyLineHas(l, "of our crew have suffered"));
         }},
        {11, [](ExploreResolutionTest&, int, KVZoneExplore*, const std::vector<std::string>& l) {
             EXPECT_TRUE(anyLineHas(l, "light damage") || anyLineHas(l, "get clear of the worst"));
         }},
        {14, [](ExploreResolutionTest&, int, KVZoneExplore*, const std::vector<std::string>& l) {
             // The card may find a rumour or nothing; both endings have a line of their own.
             EXPECT_TRUE(anyLineHas(l, "We learned a Rumor: ") || anyLineHas(l, "turned cold"));
         }},
        {16, [](ExploreResolutionTest& t, int, KVZoneExplore*, const std::vector<std::string>& l) {
             EXPECT_TRUE(anyLineHas(l, "Water-Fuel from the wreck"));
             EXPECT_TRUE(anyLineHas(l, "from the crash site."));
             EXPECT_GE(t.sql("SELECT fuel FROM GameShip WHERE _id = " + std::to_string(t.ship) + ";"), 1);
         }},
        {17, [](ExploreResolutionTest& t, int, KVZoneExplore*, const std::vector<std::string>& l) {
             EXPECT_EQ(t.sql("SELECT COUNT(*) FROM GameRecord WHERE planetId = 9001 AND recordCount BETWEEN 1 AND 5;"),
                       1);
             EXPECT_TRUE(anyLineHas(l, "Records detailing"));
         }},
        {18, [](ExploreResolutionTest& t, int, KVZoneExplore*, const std::vector<std::string>&) {
             EXPECT_EQ(t.sql("SELECT COUNT(*) FROM GameRecord WHERE recordCount BETWEEN 5 AND 12;"), 1);
         }},
        {20, [](ExploreResolutionTest& t, int, KVZoneExplore*, const std::vector<std::string>& l) {
             // The first 3 is the least that any expedition takes; the rest is what this card
             // adds, so the turn must reach 417.
             EXPECT_GE(t.sql("SELECT turn FROM GameData;"), kResolveStartTurn + 3 + 12 + 2);
             EXPECT_TRUE(anyLineHas(l, "demoralized"));
         }},
        {23, [](ExploreResolutionTest& t, int, KVZoneExplore* s, const std::vector<std::string>& l) {
             // Full to the ship's working maximum.
             const int most = s->getRegionMap()->getShipFigure()->getGameShip()->getFuelMax();
             EXPECT_EQ(t.sql("SELECT fuel FROM GameShip WHERE _id = " + std::to_string(t.ship) + ";"), most);
             EXPECT_TRUE(anyLineHas(l, "Our tanks are full."));
             // The sweep's find is told as the wreck of a scout ship.
             EXPECT_TRUE(anyLineHas(l, "Our sweep turned up some signs of wreckage which lead us back to a half-buried "
                                       "and severely damaged scout ship. It went down with all hands, but we can "
                                       "still scavenge valuable materials and fuel from the crash site."));
         }},
        {25, stash("cargoTypeId = 51 AND cargoFactionId = 50", 5, 8)},
        {26, stash("cargoTypeId = 51 AND cargoFactionId = 50", 7, 16)},
        {41, stash("cargoTypeId = 61 AND cargoFactionId = 51", 5, 8)},
        {45, stash("cargoTypeId = 61 AND cargoFactionId = 51", 7, 14)},
        {27, [](ExploreResolutionTest&, int, KVZoneExplore*, const std::vector<std::string>& l) {
             EXPECT_TRUE(anyLineHas(l, "Experience has been gained among"));
         }},
        {28, [&](ExploreResolutionTest& t, int zone, KVZoneExplore* s, const std::vector<std::string>& l) {
             // The card pays 4001 to 8000 on top of the 5000 in hand, so the money ends between
             // 9001 and 13000 while the fight is still to come.
             const int money = t.sql("SELECT money FROM GameData;");
             EXPECT_GE(money, 5000 + 4001);
             EXPECT_LE(money, 5000 + 8000);
             combat(0, 2)(t, zone, s, l);
         }},
        {29, [&](ExploreResolutionTest& t, int zone, KVZoneExplore* s, const std::vector<std::string>& l) {
             stash("cargoTypeId = 51 AND cargoFactionId = 50", 10, 16)(t, zone, s, l);
             combat(50, 4)(t, zone, s, l);
             EXPECT_EQ(t.score(32), 1);
             EXPECT_EQ(t.score(31), 1);
         }},
        {42, [&](ExploreResolutionTest& t, int zone, KVZoneExplore* s, const std::vector<std::string>& l) {
             stash("cargoTypeId = 61 AND cargoFactionId = 51", 5, 10)(t, zone, s, l);
             combat(51, 10)(t, zone, s, l);
         }},
        {31, [](ExploreResolutionTest& t, int zone, KVZoneExplore*, const std::vector<std::string>& l) {
             // Far or nowhere: never in the landed zone.
             EXPECT_EQ(t.stashRows(zone), 0);
             EXPECT_TRUE(anyLineHas(l, "hidden Stash on") || anyLineHas(l, "no stash could be located"));
         }},
        {33, [](ExploreResolutionTest& t, int zone, KVZoneExplore*, const std::vector<std::string>& l) {
             EXPECT_EQ(t.stashRows(zone), 3);
             // The number told to the player has to be the sum over all three rows.
             EXPECT_TRUE(anyLineHas(l, "We have deposited " + std::to_string(t.stashUnits(zone)) + " units of cargo"));
         }},
        {34, [](ExploreResolutionTest& t, int zone, KVZoneExplore*, const std::vector<std::string>&) {
             EXPECT_EQ(t.stashRows(zone), 0);
         }},
        {35,
         [](ExploreResolutionTest& t, int, KVZoneExplore*, const std::vector<std::string>& l) {
             EXPECT_TRUE(anyLineHas(l, "hull damage on Kestrel"));
             // The first two damaged compartments, by the same 36 to 60.
             const std::string mine = " FROM ShipDeckCompartment WHERE gameShipId = " + std::to_string(t.ship);
             // At least two compartments are needed, or the count of exactly two repaired ones
             // below would say nothing.
             const int compartments = t.sql("SELECT COUNT(*)" + mine + ";");
             ASSERT_GE(compartments, 2);
             // All compartments start at 80. A repair of 36 to 60 leaves 44 to 20, and the other
             // compartments must still read 80.
             EXPECT_EQ(t.sql("SELECT COUNT(*)" + mine + " AND componentDamage BETWEEN 20 AND 44;"), 2);
             EXPECT_EQ(t.sql("SELECT COUNT(*)" + mine + " AND componentDamage = 80;"), compartments - 2);
             // Works out the repair from the rows: two compartments at 80 make 160, and with both
             // left at 44 the repair was 160 - 88 = 72. The line must name this sum, not the
             // repair of one compartment.
             const int used = 2 * 80 - t.sql("SELECT SUM(componentDamage)" + mine + " AND componentDamage < 80;");
             EXPECT_TRUE(anyLineHas(l, "repair 2 of our ship's components by " + std::to_string(used) + "%."));
         },
         [](ExploreResolutionTest& t) {
             t.exec("UPDATE ShipDeckCompartment SET componentDamage = 80 WHERE gameShipId = " + std::to_string(t.ship) +
                    ";");
         }},
        {32, [](ExploreResolutionTest& t, int, KVZoneExplore*, const std::vector<std::string>& l) {
             // Turn 400: gear of level 1 only, not equipped.
             EXPECT_EQ(t.sql("SELECT COUNT(*) FROM GameGear WHERE gameCharacterId = 0 AND itemQty = 1 AND optionId = 0;"),
                       1);
             EXPECT_TRUE(anyLineHas(l, "We have recovered a Level 1 piece of specialist gear, a "));
         }},
        {40, [](ExploreResolutionTest&, int, KVZoneExplore*, const std::vector<std::string>& l) {
             EXPECT_TRUE(anyLineHas(l, "located a large dig site which is occupied by a pirate band."));
             EXPECT_TRUE(anyLineHas(l, "A new story mission 'Pirate Dig' has been added here"));
             EXPECT_FALSE(anyLineHas(l, "It was a mirage"));
         }},
        {40,
         [](ExploreResolutionTest& t, int, KVZoneExplore* s, const std::vector<std::string>& l) {
             // The state row put in by this case's setUp marks the story as already started. The
             // card then falls back to its empty ending and must add neither a mission nor a block
             // to play.
             EXPECT_TRUE(anyLineHas(l, "It was a mirage, it was nothing."));
             EXPECT_FALSE(anyLineHas(l, "Pirate Dig")) << "the story starts once";
             EXPECT_EQ(t.sql("SELECT COUNT(*) FROM GameMission;"), 0);
             EXPECT_EQ(s->getPendingBlockId(), 0);
         },
         [](ExploreResolutionTest& t) { t.exec("INSERT INTO GameState (stateType, stateStatus) VALUES (4201, 1);"); }},
        {44, [&](ExploreResolutionTest& t, int zone, KVZoneExplore* s, const std::vector<std::string>& l) {
             combat(51, 10)(t, zone, s, l);
             EXPECT_EQ(t.score(31), 1);
         }},
        {47, [](ExploreResolutionTest&, int, KVZoneExplore*, const std::vector<std::string>& l) {
             int total = 0;
             int picks = 0;
             for (const std::string& line : l) {
                 // sscanf returns how many numbers it read, so 2 means the whole pattern up to the
                 // second number fitted. If no line fits, picks stays 0 and the first check below
                 // fails.
                 if (std::sscanf(line.c_str(), "A deep spiritual awakening shakes the crew to the core. %d Experience "
                                               "has been gained among %d crew members.",
                                 &total, &picks) == 2) {
                     break;
                 }
             }
             EXPECT_GE(picks, 1);
             EXPECT_LE(picks, 12) << "never more than twelve picks";
             // No single pick may bring more than 72 experience, so 12 picks stay within 864.
             EXPECT_LE(total, 72 * picks);
         }},
        {36, [](ExploreResolutionTest& t, int, KVZoneExplore*, const std::vector<std::string>& l) {
             EXPECT_TRUE(anyLineHas(l, "crew have recovered up to 20 HP."));
             // The crew lands with health 30, so anything above it was given by the card.
             EXPECT_GE(t.sql("SELECT COUNT(*) FROM Character WHERE health > 30;"), 1);
         }},
        {37, stash("cargoTypeId IN (51, 58) AND cargoFactionId IN (0, 50)", 9, 16)},
        {38, [&](ExploreResolutionTest& t, int zone, KVZoneExplore* s, const std::vector<std::string>& l) {
             stash("cargoTypeId BETWEEN 51 AND 58", 9, 16)(t, zone, s, l);
             combat(0, 2)(t, zone, s, l);
         }},
        {43, combat(51, 10)},
        {46, [](ExploreResolutionTest& t, int, KVZoneExplore*, const std::vector<std::string>&) {
             // 12 x (d4 + 1) on danger 4, and the frame's 3 to 6.
             EXPECT_GE(t.sql("SELECT turn FROM GameData;"), kResolveStartTurn + 3 + 24);
         }},
        {48, [](ExploreResolutionTest& t, int, KVZoneExplore*, const std::vector<std::string>& l) {
             EXPECT_TRUE(anyLineHas(l, "All crew Morale restored to maximum."));
             // Six crew members start with spirit 40, which makes 240; a higher sum shows that the
             // morale was written to the save and not only told.
             EXPECT_GT(t.sql("SELECT SUM(spirit) FROM Character;"), 6 * 40);
         }},
        {49, [](ExploreResolutionTest& t, int, KVZoneExplore*, const std::vector<std::string>& l) {
             EXPECT_EQ(t.sql("SELECT COUNT(*) FROM GameRecord WHERE factionId = 50 AND recordCount BETWEEN 1 AND 5;"),
                       1);
             EXPECT_TRUE(anyLineHas(l, "Scientific Intel."));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("card " + std::to_string(c.card));
        // Each card starts from the same position. The state row of type 4201 is removed as well,
        // because one of the two cases for card 40 puts it in and it would decide the outcome of
        // the other. Fuel 1 and hull 5 leave room for the cards that fill or repair.
        exec("DELETE FROM GameCharacter; DELETE FROM Character; DELETE FROM GameZoneState; DELETE FROM "
             "GameExplorerPending; DELETE FROM StashCargo; DELETE FROM GameScore; DELETE FROM GameCombatPending; "
             "DELETE FROM GameRecord; DELETE FROM GameGear; DELETE FROM GameMission; DELETE FROM GameState WHERE "
             "stateType = 4201; UPDATE GameData SET money = 5000, "
             "turn = " +
             std::to_string(kResolveStartTurn) + "; UPDATE GameShip SET fuel = 1, hull = 5;");
        // Reset before setUp runs, since the case for card 35 damages the compartments itself.
        exec("UPDATE ShipDeckCompartment SET componentDamage = 0 WHERE gameShipId = " + std::to_string(ship) + ";");
        if (c.setUp) {
            c.setUp(*this);
        }
        const int zone = landInWilderness(6);
        storeHand(zone, c.card);
        KVZoneExplore* screen = openExpedition();
        ASSERT_NE(screen, nullptr);
        // Seeded only now, so that whatever was rolled while the screens opened cannot shift the
        // card's own rolls.
        setRandomState(4242);
        touchDrawCard(screen);
        const std::vector<std::string> lines = resultLines(screen);
        EXPECT_TRUE(anyLineHas(lines, "Our exploration mission took")) << c.card;
        for (const std::string& line : lines) {
            // Lines are put together from pieces, and an empty piece would show as two blanks in a
            // row.
            EXPECT_EQ(line.find("  "), std::string::npos) << "card " << c.card << ": two blanks in \"" << line << "\"";
        }
        // The lines lie in a scroll view over the result frame.
        ASSERT_NE(screen->getResultNode(), nullptr);
        auto* scroller = dynamic_cast<sg::extension::SGScrollView*>(
            screen->getResultNode()->getChildByTag(KVZoneBaseRoller::kResultScrollTag));
        ASSERT_NE(scroller, nullptr);
        for (unsigned i = 0; i < screen->getResultLabels()->count(); ++i) {
            sg::SGNode* label = static_cast<sg::SGNode*>(screen->getResultLabels()->objectAtIndex(i));
            // Climbs from the label towards the root and stops at the scroll view. A label laid
            // outside it ends at null, which fails the comparison and names the line.
            sg::SGNode* up = label;
            while (up != nullptr && up != scroller) {
                up = up->getParent();
            }
            EXPECT_EQ(up, scroller) << "line " << i;
        }
        // These checks hold for whatever card was played, so they stand outside the table: at
        // least 3 turns gone, one of 3 runs used, one exploration scored and the stored hand
        // deleted.
        EXPECT_GE(sql("SELECT turn FROM GameData;"), kResolveStartTurn + 3);
        EXPECT_EQ(sql("SELECT explorerRuns FROM GameZoneState WHERE mapZoneId = " + std::to_string(zone) + ";"), 2);
        EXPECT_EQ(score(11), 1);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameExplorerPending;"), 0);
        EXPECT_TRUE(screen->isCardDrawn());
        // The card's own check runs while the screen is still alive, because some checks ask it
        // for a pending fight or for the ship.
        c.check(*this, zone, screen, lines);
        // Takes the screens down before the next case deletes the rows they were made from.
        director->popToRootScene();
        tick(0.2f);
        scene->removeAllChildrenWithCleanup(true);
    }
}

// The wreck's gear is picked from the candidates by the engine's element
// pick, not the game's generator: the game's seed is held and the engine's
// varied, and the place is the one the engine's pick of two gives. Both
// groups are given two pieces of level 1 (group 100 one of the test's own),
// so the coin that chooses the group leaves the place alone.
TEST_F(ExploreResolutionTest, TheRecoveredGearIsTheEnginesPickAmongTheCandidates)
{
    // The DELETE in front lets the INSERT go through even if a row 104 is already there.
    exec("DELETE FROM data.Gear WHERE _id = 104; INSERT INTO data.Gear (_id, level, gearType, effectId, cost, "
         "factionId, groupId, pngPath, gearName) VALUES (104, 1, 1, 0, 100, 0, 100, '', 'Spare Emitter');");
    // The place of each level-1 piece in its group's list, by level then
    // as stored.
    const std::map<int, int> place = {{101, 0}, {104, 1}, {110, 0}, {113, 1}};
    // Two distinct objects to pick between. Their contents do not matter; comparing pointers tells
    // which place the engine's pick fell on.
    sg::SGArray* two = sg::SGArray::create();
    two->addObject(sg::SGArray::create());
    two->addObject(sg::SGArray::create());
    two->retain();  // across the frames of every case
    // Engine seeds whose pick of two falls on each place twice.
    std::vector<uint32_t> seeds;
    int onPlace[2] = {0, 0};
    for (uint32_t i = 1; i < 200 && seeds.size() < 4; ++i) {
        // The product wraps round at 32 bits, which is well defined for unsigned numbers and
        // spreads neighbouring values of i far apart as seeds.
        const uint32_t seed = i * 2654435761u;
        sg::sgSrand(seed);
        // Asks the engine itself where this seed falls, so the test holds no copy of how the pick
        // is worked out.
        const int at = two->randomObject() == two->objectAtIndex(0) ? 0 : 1;
        // At most two seeds are kept for each place, so four seeds are sure to cover both.
        if (onPlace[at] < 2) {
            ++onPlace[at];
            seeds.push_back(seed);
        }
    }
    ASSERT_EQ(seeds.size(), 4u);
    std::vector<int> seen;
    for (uint32_t engineSeed : seeds) {
        SCOPED_TRACE(engineSeed);
        exec("DELETE FROM GameCharacter; DELETE FROM Character; DELETE FROM GameZoneState; DELETE FROM "
             "GameExplorerPending; DELETE FROM GameGear; DELETE FROM GameScore; UPDATE GameData SET turn = " +
             std::to_string(kResolveStartTurn) + ";");
        const int zone = landInWilderness(6);
        storeHand(zone, 32);
        KVZoneExplore* screen = openExpedition();
        ASSERT_NE(screen, nullptr);
        // The game's seed is the same in all four cases; if the gear depended on it, the place
        // would not follow the engine's seed.
        setRandomState(4243u);
        sg::sgSrand(engineSeed);
        const int expected = two->randomObject() == two->objectAtIndex(0) ? 0 : 1;
        // Seeded a second time because working out the expected place has used up a draw. The card
        // has to start from the same point in the sequence.
        sg::sgSrand(engineSeed);
        touchDrawCard(screen);
        // The table was emptied for this case, so the highest item id is the recovered piece. The
        // -1 for no gear is not in the map and stops the test with a clear number.
        const int item = sql("SELECT IFNULL(MAX(itemId), -1) FROM GameGear;");
        director->popToRootScene();
        tick(0.2f);
        scene->removeAllChildrenWithCleanup(true);
        const auto found = place.find(item);
        ASSERT_NE(found, place.end()) << item;
        EXPECT_EQ(found->second, expected);
        seen.push_back(found->second);
    }
    std::sort(seen.begin(), seen.end());
    // unique only joins equal neighbours, hence the sort before it. More than one distinct value
    // shows that the place really varied over the four seeds.
    EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 1) << "the engine's seed decides the place";
    two->release();
    exec("DELETE FROM data.Gear WHERE _id = 104;");
}

// A write that fails half-way through a card undoes all of it: no stash,
// no score, no turn, the hand and the run kept; the game is made again from
// the save, which says why in a box, and the same hand plays once the ship
// lands again.
TEST_F(ExploreResolutionTest, AFailingCardIsUndoneWhole)
{
    // Zone, runs and hand are noted as they stand here, since the test asks for exactly this
    // position again after the failure.
    const int zone = landInWilderness(6);
    storeHand(zone, 1);
    KVZoneExplore* screen = openExpedition();
    ASSERT_NE(screen, nullptr);
    // Kept only to be compared with the later map's address; it must not be followed once the game
    // has been made again.
    KVRegionMap* before = KVRegionMap::runningGame();
    // The fault sits on the stash insert, which lies in the middle of the card's writes.
    // RAISE(ABORT) makes SQLite refuse the row with this message, which later shows in the box.
    exec("CREATE TRIGGER stash_fault BEFORE INSERT ON StashCargo BEGIN SELECT RAISE(ABORT, 'disk on fire'); END;");
    setRandomState(7);
    touchDrawCard(screen);
    // Everything the card would have written is looked at, the stash and also the turn, score, run
    // and hand, because a partial undo would leave only some of them changed.
    EXPECT_EQ(sql("SELECT turn FROM GameData;"), kResolveStartTurn);
    EXPECT_EQ(score(11), 0);
    EXPECT_EQ(stashRows(zone), 0);
    EXPECT_EQ(sql("SELECT explorerRuns FROM GameZoneState WHERE mapZoneId = " + std::to_string(zone) + ";"), 3);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameExplorerPending WHERE slot2Id = 1;"), 1);

    KVRegionMapScene* again = mapInPlay();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, before) << "the game was made again";
    // The box joins the fixed text with the database's own message, so the cause reaches the
    // player.
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "disk on fire");
    EXPECT_EQ(again->getGameData()->getTurn(), kResolveStartTurn);
    // The box has to be closed first, as it lies over the map that the ship is to land from.
    ASSERT_TRUE(closeUndoneBox());

    // Mended, the same hand plays.
    exec("DROP TRIGGER stash_fault;");
    KVZone* hub = landThroughTheMap(again);
    ASSERT_NE(hub, nullptr) << "the map made again lands the ship where the save holds it";
    // The earlier screen belonged to the game that was replaced, so the pointer is taken anew from
    // the new hub.
    screen = touchExpedition(hub);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->isCardDrawn());
    touchDrawCard(screen);
    // One row and one score: the first attempt has left nothing behind that would make it two.
    EXPECT_EQ(stashRows(zone), 1);
    EXPECT_EQ(score(11), 1);
}

// Trait factors: Scroungers raise rewards to at most 1.3, while the report
// names ten points a member; Observant crew soften harm to at least 0.7.
TEST_F(ExploreResolutionTest, TraitFactorsAreCappedAndReportedAsApplied)
{
    const int zone = landInWilderness(6);
    // Four Scroungers.
    exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows, optionId) SELECT _id, 48, 1, 0 "
         "FROM GameCharacter ORDER BY _id LIMIT 4;");
    storeHand(zone, 3);
    KVZoneExplore* screen = openExpedition();
    ASSERT_NE(screen, nullptr);
    setRandomState(99);
    touchDrawCard(screen);
    const std::vector<std::string> lines = resultLines(screen);
    // The line names 4 x 10 = 40 percent, although the factor applied stops at 1.3.
    EXPECT_TRUE(anyLineHas(lines, "4 Scrounger crew members increased rewards by 40%.")) << lines.size();
    // 6 + d6 units times 1.3: never fewer than 9.
    EXPECT_GE(stashUnits(zone), 9);
}

// A ready exploration talent adds its bonus after the traits' cap, is named
// in its line and is marked used; a card that does not end through the
// talent line leaves it ready.
TEST_F(ExploreResolutionTest, AReadyTalentRaisesRewardsAndIsUsed)
{
    const int zone = landInWilderness(6);
    // A talentUsedTurn of 0 stands for a talent that is ready. It goes to a single crew member, so
    // its bonus counts once.
    exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES ((SELECT _id FROM "
         "GameCharacter ORDER BY _id LIMIT 1), 1601, 1, 0);");
    storeHand(zone, 3);
    KVZoneExplore* screen = openExpedition();
    ASSERT_NE(screen, nullptr);
    setRandomState(31);
    touchDrawCard(screen);
    const std::vector<std::string> lines = resultLines(screen);
    EXPECT_TRUE(anyLineHas(lines, "Salvage Savant Talent increased rewards by"));
    // The talent is marked with the turn the expedition set out on, 400, although the card itself
    // moves the turn on by at least 3.
    EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent WHERE talentType = 1601;"), kResolveStartTurn);
    // A bonus of at least 0.3 on 7 or more units.
    EXPECT_GE(stashUnits(zone), 9);
}

// The ship's best exploration component below 60 damage helps the card
// record of its group and takes damage for it (risk 7 here: planet 3, zone
// 4); a ship without one leaves the record as it was.
TEST_F(ExploreResolutionTest, ComponentBonusesHelpAndTakeDamage)
{
    // The component's type decides which fields of the record a row means: amount is the quantity,
    // the crew hit or the records, and value the damage to crew or ship. The names of the columns
    // alone do not say which.
    struct Case {
        const char* name;
        int card;
        int componentType;
        int rating;
        int damageBefore;
        int amount;  // quantity, crew hit or records, by group
        int value;   // crew damage or ship damage, by group
        int amountMin, amountMax;
        int valueAfter;  // -1: not checked
        int damageAfter;  // -1: the component was not used
        const char* line;
        // False adds the compartment only after the map has loaded, so that it is in the save but
        // not in the ship figure. The last row shows that it is used all the same, 40 going to 43.
        bool heldByTheFigure = true;
    } cases[] = {
        {"mining rated 1", 1, 15, 1, 0, 8, 0, 9, 14, -1, 3, "increase our yield by"},
        {"mining rated 4", 25, 15, 4, 10, 8, 0, 9, 28, -1, 13, "increase our yield by"},
        {"crew rated 3 saves one", 8, 16, 3, 0, 1, 20, 0, 0, 14, 7, "outright saving 1 crew"},
        {"crew rated 4 with five hit", 9, 16, 4, 0, 5, 20, 1, 1, 12, 7, "outright saving 4 crew"},
        {"crew rated 1 saves none", 10, 16, 1, 0, 0, 20, 0, 0, 15, 7, "reducing crew damage by 25%"},
        {"ship rated 2", 12, 17, 2, 0, 0, 20, 0, 0, 14, 21, "reducing the total damage by 30%"},
        {"scanner rated 2", 17, 18, 2, 0, 5, 0, 7, 7, -1, 3, "dig up 50% additional Records"},
        {"science rated 4", 50, 18, 4, 0, 5, 0, 10, 10, -1, 3, "dig up 100% additional Records"},
        {"damage capped at 100", 12, 17, 1, 59, 0, 60, 0, 0, 48, 100, "reducing the total damage by 20%"},
        {"at 59 still used", 1, 15, 2, 59, 8, 0, 9, 20, -1, 62, "increase our yield by"},
        {"at 60 not used", 1, 15, 2, 60, 8, 0, 8, 8, -1, -1, nullptr},
        {"no group", 34, 15, 2, 0, 8, 0, 8, 8, -1, -1, nullptr},
        {"a compartment the figure does not hold", 1, 15, 1, 40, 8, 0, 9, 14, -1, 43, "increase our yield by", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The ship's other compartments are removed so that the test's own component is the only
        // one to choose from.
        exec("DELETE FROM GameCharacter; DELETE FROM Character; DELETE FROM GameZoneState; DELETE FROM "
             "GameExplorerPending; DELETE FROM ShipDeckCompartment WHERE gameShipId = " + std::to_string(ship) +
             "; DELETE FROM data.ShipComponent WHERE _id = 1690;");
        // Only skExplorer and the type change between the rows. The rating sets the strength: for
        // crew damage of 20, rating 1 takes off 25% and leaves 15, rating 3 leaves 14 and rating 4
        // leaves 12.
        exec("INSERT INTO data.ShipComponent (_id, componentSize, componentType, componentName, componentLevel, "
             "skExplorer) VALUES (1690, 1, " + std::to_string(c.componentType) + ", 'Test Rig', 1, " +
             std::to_string(c.rating) + ");");
        const std::string addCompartment =
            "INSERT INTO ShipDeckCompartment (gameShipId, tmxObjectId, shipComponentId, componentDamage, typeLocked) "
            "VALUES (" + std::to_string(ship) + ", 1, 1690, " + std::to_string(c.damageBefore) + ", 0);";
        if (c.heldByTheFigure) {
            exec(addCompartment);
        }
        const int zone = landInWilderness(6);
        // This hand is stored only so that the screen has one to show. No card is drawn here; the
        // bonus is applied to a record built by hand.
        storeHand(zone, 34);
        KVZoneExplore* screen = openExpedition();
        ASSERT_NE(screen, nullptr);
        if (!c.heldByTheFigure) {
            exec(addCompartment);
        }
        const int compartment = sql("SELECT MAX(_id) FROM ShipDeckCompartment;");
        // The record gets just the fields that its group uses, so a bonus applied to the wrong
        // field leaves the checked one unchanged and fails.
        KVEExplorerResultModel* record = KVEExplorerResultModel::create();
        record->setId(c.card);
        const bool crew = c.componentType == 16;
        const bool hull = c.componentType == 17;
        // Cards 49 and 50 keep their records in value9, while the other scanner card keeps them in
        // value8.
        const bool science = c.card == 49 || c.card == 50;
        if (crew) {
            record->setValue3(c.amount);
            record->setValue2(c.value);
        } else if (hull) {
            record->setValue6(c.value);
        } else if (c.componentType == 18) {
            if (science) {
                record->setValue9(c.amount);
            } else {
                record->setValue8(c.amount);
            }
        } else {
            record->setAmount(c.amount);
        }
        setRandomState(5);
        KVExploreResolution resolution(screen, 1);
        // applyComponentBonus is called directly, within the step that this helper sets up on the
        // save's database, because no draw is running around it.
        sgtest::inCallersStep(*databases().save->getDb(), [&] { resolution.applyComponentBonus(record); });
        // Reads back the field that was filled above. Ship damage has no amount, so those rows
        // expect 0 here and are judged by valueAfter. For records, 5 with 50% more is 7.5, cut to
        // 7.
        const int got = crew ? record->getValue3()
                        : hull ? 0
                        : c.componentType == 18 ? (science ? record->getValue9() : record->getValue8())
                                                : record->getAmount();
        EXPECT_GE(got, c.amountMin);
        EXPECT_LE(got, c.amountMax);
        if (c.valueAfter != -1) {
            // Only the crew and ship rows give a valueAfter, so value6 is read for the ship alone.
            EXPECT_EQ(crew ? record->getValue2() : record->getValue6(), c.valueAfter);
        }
        const int damage = sql("SELECT componentDamage FROM ShipDeckCompartment WHERE _id = " +
                               std::to_string(compartment) + ";");
        // An unused component keeps its old damage. Both ship rows fit the reduced damage plus the
        // risk of 7: 14 + 7 = 21, and 59 + 48 + 7 = 114, which is held at 100.
        EXPECT_EQ(damage, c.damageAfter == -1 ? c.damageBefore : c.damageAfter);
        const std::vector<std::string> lines = resultLines(screen);
        if (c.line == nullptr) {
            // A component that is not used must not be mentioned either, so no line at all may
            // appear.
            EXPECT_TRUE(lines.empty());
        } else {
            EXPECT_TRUE(anyLineHas(lines, c.line)) << (lines.empty() ? "" : lines.back());
            EXPECT_TRUE(anyLineHas(lines, "Test Rig"));
        }
        director->popToRootScene();
        tick(0.2f);
        scene->removeAllChildrenWithCleanup(true);
    }
    exec("DELETE FROM data.ShipComponent WHERE _id = 1690;");
}

// A card that fills the stash, then Hidden Loot: the hub shows the stash
// over itself; a row moves to the hold, then all; the save holds it.
TEST_F(ExploreResolutionTest, AStashCardFillsTheStashTheHubOpens)
{
    // Twenty runs, one for each try of the loop below, so that the runs cannot give out before the
    // tries do.
    const int zone = landInWilderness(6, 20);
    KVZoneExplore* screen = openExpedition();
    ASSERT_NE(screen, nullptr);
    // Draw Card with a fixed seed until a card leaves goods in the stash.
    uint32_t seed = 11;
    for (int tries = 0; tries < 20 && stashRows(zone) == 0; ++tries) {
        // A new seed for each try; the same one could deal the same useless card over and over.
        setRandomState(seed++);
        touchDrawCard(screen);
        if (stashRows(zone) > 0) {
            break;
        }
        ASSERT_NE(screen->getRepeatMenu(), nullptr);
        // With a fight or a mission pending, the way on is not Repeat, so the expedition has to be
        // left and entered again through the hub.
        if (screen->getPendingCombatId() != -1 || screen->getMissionStepId() != -1) {
            // A fight or a mission waits: leave and come back for a new hand.
            exec("DELETE FROM GameCombatPending;");
            pressBack();
            KVZone* hub = waitFor<KVZone>();
            ASSERT_NE(hub, nullptr);
            tick(0.5f);
            screen = touchExpedition(hub);
        } else {
            sg::SGMenu* repeat = screen->getRepeatMenu();
            ASSERT_TRUE(repeat->getChildren() != nullptr && repeat->getChildren()->count() > 0);
            ASSERT_TRUE(pressDrawn(static_cast<sg::SGNode*>(repeat->getChildren()->objectAtIndex(0)), "Repeat"));
            // Repeat opens another expedition screen, and the old pointer is replaced by it. The
            // check after the branch covers both ways.
            screen = waitFor<KVZoneExplore>();
            tick(1.0f);
        }
        ASSERT_NE(screen, nullptr);
    }
    ASSERT_GT(stashRows(zone), 0) << "no stash card in 20 draws";
    // The total from here on is fixed: whatever leaves the stash must turn up in the hold.
    const int hidden = stashUnits(zone);

    // Hidden Loot: back to the hub, which opens the stash over itself.
    ASSERT_NE(screen->getStashButton(), nullptr);
    // Two things happen on this press: the expedition gives way to the hub, and the hub lays the
    // stash over itself. The stash is therefore looked for among the hub's children and not as the
    // top screen.
    clickNode(screen->getStashButton());
    KVZone* hub = waitFor<KVZone>();
    ASSERT_NE(hub, nullptr);
    tick(0.5f);
    KVZoneStashPut* stashScreen = nullptr;
    sg::SGArray* children = hub->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        if (auto* s = dynamic_cast<KVZoneStashPut*>(children->objectAtIndex(i))) {
            stashScreen = s;
        }
    }
    ASSERT_NE(stashScreen, nullptr) << "the hub did not open the stash";
    EXPECT_EQ(stashScreen->getStashMode(), KVZoneStashPut::kStashMode);
    EXPECT_EQ(stashScreen->getRowCount(), stashRows(zone));

    // One row, then all.
    KVMapShipSprite* figure = hub->getRegionMap()->getShipFigure();
    ASSERT_NE(figure, nullptr);
    const int rowsBefore = stashScreen->getRowCount();
    ASSERT_TRUE(sgtest::pressRow(stashScreen->getTableView(), 0, pressWay()));
    // The quantity offered for the row is read before the claim, because it is the amount that has
    // to arrive. Zero would mean that nothing can be moved and the next checks are empty.
    const int chosen = stashScreen->getMoveQuantity();
    ASSERT_GT(chosen, 0) << "the hold has no room";
    ASSERT_TRUE(pressDrawn(
        sgtest::findNode(stashScreen, sgtest::itemWithIcon("btn_claim_normal.png")),
        "the detail's claim button"));
    tick(0.1f);
    // The hold was emptied in SetUp, so its sum is exactly what has been moved.
    EXPECT_EQ(sql("SELECT IFNULL(SUM(cargoCount), 0) FROM ShipCargo WHERE gameShipId = " + std::to_string(ship) + ";"),
              chosen);
    EXPECT_EQ(stashUnits(zone), hidden - chosen);
    ASSERT_TRUE(pressIcon(stashScreen, "btn_text_claimall_normal.png"));
    tick(0.1f);
    const int aboard =
        sql("SELECT IFNULL(SUM(cargoCount), 0) FROM ShipCargo WHERE gameShipId = " + std::to_string(ship) + ";");
    // Claim all may stop when the hold is full, so the check is that nothing is lost or doubled,
    // not that the stash ends up empty.
    EXPECT_EQ(aboard + stashUnits(zone), hidden);
    // The ship figure on the map keeps its own total, which has to follow the save.
    EXPECT_EQ(figure->getCargoTotal(), aboard);
    EXPECT_LE(stashScreen->getRowCount(), rowsBefore);

    // Read again through a connection of its own: every move was committed.
    CCGGameDb reopened;
    reopened.openGameDatabase(sgtest::ScreenDatabases::kSlot, sgtest::ScreenDatabases::kMapId);
    // The default of -1 tells a query without a result from a sum of 0.
    EXPECT_EQ(reopened.getDb()->execScalar(("SELECT IFNULL(SUM(cargoCount), 0) FROM ShipCargo WHERE gameShipId = " +
                                            std::to_string(ship) + ";").c_str(), -1),
              aboard);
    EXPECT_EQ(reopened.getDb()->execScalar(("SELECT IFNULL(SUM(cargoCount), 0) FROM StashCargo WHERE mapZoneId = " +
                                            std::to_string(zone) + ";").c_str(), -1),
              hidden - aboard);
}

using sgtest::FoughtStandIn;

// A card that starts a fight: Start Fight hands the expedition over to the
// router, and after the fight's result the captain stands in the hub again,
// whose controls answer, not on the spent card screen.
TEST_F(ExploreResolutionTest, AFightDrawnFromACardReturnsToTheHub)
{
    // The router stays in place for this test, and only the fight screens behind it are replaced.
    KVCombatRouter::registerOpener();
    int fights = 0;
    // Both screens get the same maker, so the fight is counted whichever of the two the router
    // opens first.
    for (KVCombatScreen kind : {KVCombatScreen::CrewSelect, KVCombatScreen::Crew}) {
        KVCombatScreens::setMaker(kind, [this, &fights](KVCombatDelegate* delegate, KVRegionMap*, int) -> sg::SGNode* {
            // The id is read while the delegate is at hand and copied into the end step, which
            // runs later.
            const int row = delegate->getCombatPendingId();
            ++fights;
            // The fight's end, as the fight's screen writes it: one step.
            return FoughtStandIn::create([this, row] {
                // Both deletes stand or fall together under one savepoint, so the fight cannot
                // vanish and leave its crew rows behind.
                gamedb::runUnderSavepoint(*databases().save->getDb(), "fight_end", [this, row] {
                    exec("DELETE FROM GameCombatCharacter WHERE gameCombatPendingId = " + std::to_string(row) + ";");
                    exec("DELETE FROM GameCombatPending WHERE _id = " + std::to_string(row) + ";");
                });
            });
        });
    }
    const int zone = landInWilderness(6);
    storeHand(zone, 6);
    KVZoneExplore* screen = openExpedition();
    ASSERT_NE(screen, nullptr);
    touchDrawCard(screen);
    ASSERT_NE(screen->getPendingCombatId(), -1) << "the pirates wait";
    sg::SGMenu* way = screen->getStartFightMenu();
    // The menu may exist without being offered, so its visibility and opacity are checked before
    // it is clicked.
    ASSERT_TRUE(way != nullptr && way->isVisible() && way->getOpacity() > 0) << "Start Fight is offered";
    clickNode(static_cast<sg::SGNode*>(way->getChildren()->objectAtIndex(0)));
    KVZone* hub = nullptr;
    // The way back runs through several changes of screen, so the hub is given up to 6 seconds.
    // The loop ends at the first frame that shows it.
    for (int i = 0; i < 60 && hub == nullptr; ++i) {
        tick(0.1f);
        hub = dynamic_cast<KVZone*>(topScreen());
    }
    EXPECT_EQ(fights, 1);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending;"), 0);
    ASSERT_NE(hub, nullptr) << "back in the hub, not on the spent expedition";
    tick(0.5f);
    // Touches may be switched off during a change of screen; a hub that appears with them still
    // off would look right and answer nothing.
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents());
    // The hub's own Surface Expedition answers again.
    KVZoneExplore* again = touchExpedition(hub);
    EXPECT_NE(again, nullptr);
    // The makers above refer to the local counter fights, so they have to go before the test ends.
    KVCombatScreens::clear();
    KVCombatRouterOpener::setMaker({});
}

// A fight whose screens cannot be made stays drawn on the expedition: the
// way on is still open, to Start Fight and to the action key alike.
TEST_F(ExploreResolutionTest, AFightThatCannotStartLeavesTheWayOnOpenToTheKey)
{
    int tries = 0;
    // Returning null is how the router's maker says that no screen could be made; the counter
    // shows that it was asked.
    KVCombatRouterOpener::setMaker([&tries](KVRegionMap*, KVZoneDelegate*) -> sg::SGNode* {
        ++tries;
        return nullptr;
    });
    // Resets the maker in a destructor, so it happens even when an ASSERT leaves the test early.
    // The maker refers to the local tries and must not outlive it.
    struct MakerReset {
        ~MakerReset() { KVCombatRouterOpener::setMaker({}); }
    } reset;
    const int zone = landInWilderness(6);
    storeHand(zone, 6);
    KVZoneExplore* screen = openExpedition();
    ASSERT_NE(screen, nullptr);
    touchDrawCard(screen);
    ASSERT_NE(screen->getPendingCombatId(), -1) << "the pirates wait";
    sg::SGMenu* way = screen->getStartFightMenu();
    ASSERT_TRUE(way != nullptr && way->getChildren() != nullptr && way->getChildren()->count() > 0);
    ASSERT_TRUE(sgtest::pressDrawn(static_cast<sg::SGNode*>(way->getChildren()->objectAtIndex(0)), "Start Fight"));
    tick(0.1f);
    EXPECT_EQ(tries, 1);
    // The same object has to be on top, not merely a screen of the same kind, since only this one
    // holds the fight that was drawn.
    EXPECT_EQ(dynamic_cast<KVZoneExplore*>(topScreen()), screen) << "the expedition stays";
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents());
    auto* map = dynamic_cast<KVRegionMapScene*>(screen->getRegionMap());
    ASSERT_NE(map, nullptr);
    constexpr int kSpace = 32;
    // The key is bound by hand so that the test does not depend on the player's stored bindings.
    map->keyBindings[kSpace] = 6001;
    typeKey(kSpace);
    tick(0.1f);
    // The second count shows that the failed first try has not used up or locked the way on.
    EXPECT_EQ(tries, 2) << "the action key takes the way on again";
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending;"), 1) << "the fight still waits";
}

// The Mission Success card: its button opens the completed step's own screen
// in the spent expedition's place, so that leaving the step stands the
// captain in the hub again, not back on the expedition.
TEST_F(ExploreResolutionTest, MissionSuccessOpensTheStepInTheExpeditionsPlace)
{
    // Records the zone and step of each request, so that both the number of openings and their
    // arguments can be checked.
    std::vector<std::pair<int, int>> runs;  // zone, step
    KVOrbitScreens::setMissionRunMaker([&runs](int zoneId, int stepId, KVRegionMap*) -> sg::SGNode* {
        runs.emplace_back(zoneId, stepId);
        // The step played and left at once.
        return FoughtStandIn::create([] {});
    });
    const int zone = landInWilderness(6);
    // The step lies in the landed zone and belongs to the mission above it, which is what lets
    // card 19 find a step to complete.
    exec("INSERT INTO GameMission (_id, contactId, missionType, acceptState, createdTurn, endTurn, missionTitle) "
         "VALUES (90, 0, 5, 1, 100, 9000, 'Survey');");
    exec("INSERT INTO GameMissionStep (_id, missionId, missionActionId, mapZoneId, characterKnows, stepTitle, altId) "
         "VALUES (91, 90, 17, " + std::to_string(zone) + ", 2, 'Find the probe', 100);");
    storeHand(zone, 19);
    KVZoneExplore* screen = openExpedition();
    ASSERT_NE(screen, nullptr);
    touchDrawCard(screen);
    ASSERT_EQ(screen->getMissionStepId(), 91) << "the card completed the step";
    sg::SGMenu* way = screen->getMissionSuccessMenu();
    ASSERT_TRUE(way != nullptr && way->getChildren() != nullptr && way->getChildren()->count() > 0);
    ASSERT_TRUE(sgtest::pressDrawn(static_cast<sg::SGNode*>(way->getChildren()->objectAtIndex(0)), "Mission Success"));
    // Six seconds instead of the usual four, because the step's screen has to open and close
    // before the hub comes up.
    KVZone* hub = waitFor<KVZone>(60);
    // Exactly one opening: a press that opened the step twice would still end in the hub.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], std::make_pair(zone, 91));
    EXPECT_NE(hub, nullptr) << "the step left for the hub, not for the spent expedition";
    EXPECT_EQ(dynamic_cast<KVZoneExplore*>(topScreen()), nullptr);
}

// A mission given up from the list laid over the card screen after a card
// completed its step leaves no Mission Success to press: the way on is the
// ordinary one again.
TEST_F(ExploreResolutionTest, AMissionGivenUpAfterItsCardTakesItsSuccessButtonAway)
{
    const int zone = landInWilderness(6);
    // The mission is written out in full here, unlike in the test before, because it is also shown
    // in the list of missions and given up from there.
    exec("INSERT INTO GameMission (_id, contactId, factionId, createdTurn, endTurn, mapZoneStartId, missionType, "
         "acceptState, gameConflictId, missionTitle, missionDesc, requiresEdict, requiresRank, requiresGuest, "
         "requiresPrisoner, requiresPackage) VALUES (90, 0, 3, 100, 9000, " + std::to_string(zone) +
         ", 5, 1, 0, 'Survey', '', 0, 0, 0, 0, 0);");
    exec("INSERT INTO GameMissionStep (_id, missionId, missionActionId, mapZoneId, characterKnows, stepTitle, altId) "
         "VALUES (91, 90, 17, " + std::to_string(zone) + ", 2, 'Find the probe', 100);");
    storeHand(zone, 19);
    // The list's maker has to be known before the hud's button asks for it; TearDown takes it out
    // again.
    statuslists::registerListMaker();
    KVZoneExplore* screen = openExpedition();
    ASSERT_NE(screen, nullptr);
    touchDrawCard(screen);
    ASSERT_EQ(screen->getMissionStepId(), 91) << "the card completed the step";
    ASSERT_TRUE(screen->getMissionSuccessMenu()->isVisible());

    KVRegionMapHudEverywhere* hud = screen->getHud();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(sgtest::pressDrawn(hud->getHexButton(0), "Current Missions"));
    tick(0.5f);
    // The list is a child of the expedition under the overlay's tag and not a screen of its own,
    // so the expedition with its completed step stays alive beneath it.
    auto* list = dynamic_cast<KVStatusMissionList*>(screen->getChildByTag(KVZoneBaseRoller::kOverlayTag));
    ASSERT_NE(list, nullptr);
    // The row is pressed only when it is not the chosen one already.
    if (list->getSelectedIndex() != 0) {
        ASSERT_TRUE(sgtest::pressRow(list->getTableView(), 0, pressWay()));
        tick(0.5f);
    }
    // Giving up takes three presses in this order: open the row's actions, choose to cancel, and
    // confirm. Each gets time to lay out the next button.
    ASSERT_TRUE(pressIcon(list, "btn_table9_actiondrop_normal.png"));
    tick(0.5f);
    ASSERT_TRUE(pressIcon(list, "btn_cancelmission_normal.png"));
    tick(0.5f);
    ASSERT_TRUE(pressIcon(list, "btn_yes_normal.png"));
    tick(0.5f);
    ASSERT_EQ(sql("SELECT COUNT(*) FROM GameMission WHERE _id = 90;"), 0) << "given up";
    // Back closes the list first and not the expedition, as the next check confirms; the
    // expedition's buttons are read only after that.
    pressBack();
    tick(0.5f);
    ASSERT_FALSE(screen->isOverlayOpen());
    // -1 is the sign for no completed step, the value that the button's visibility has to agree
    // with.
    EXPECT_EQ(screen->getMissionStepId(), -1);
    EXPECT_FALSE(screen->getMissionSuccessMenu()->isVisible()) << "no step left to carry on";
    sg::SGMenu* repeat = screen->getRepeatMenu();
    ASSERT_NE(repeat, nullptr);
    EXPECT_TRUE(repeat->isVisible());
}

// After a card the bar shows what the card did, once: one hull and one hit
// point figure drawn, each the save's; and the crew button's mark follows
// whoever the card left ready to take a level.
TEST_F(ExploreResolutionTest, TheBarAfterACardShowsItsFiguresOnceAndTheCrewMark)
{
    // Hull and fuel start well above the card's reach of nothing, so that the bar has a real
    // figure to change.
    exec("UPDATE GameShip SET hull = 60, fuel = 40;");
    const int zone = landInWilderness(6);
    storeHand(zone, 12);
    KVZoneExplore* screen = openExpedition();
    ASSERT_NE(screen, nullptr);
    KVRegionMapHudEverywhere* bar = screen->getHud();
    ASSERT_NE(bar, nullptr);
    sg::SGNode* mark = bar->getCrewHighlight();
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->isVisible()) << "nobody is ready to take a level yet";
    // A crew member whose level grants a job level not yet taken: the
    // card's count of the crew finds one ready to take a level.
    sg::SGDictionary* crew = screen->getRegionMap()->getShipFigure()->getCrewMembers();
    ASSERT_TRUE(crew != nullptr && crew->count() > 0);
    KVEGameCharacterModel* member = nullptr;
    for (sg::SGObject* key : *crew->allKeys()) {
        auto* id = dynamic_cast<sg::SGInteger*>(key);
        auto* found = dynamic_cast<KVEGameCharacterModel*>(id != nullptr ? crew->objectForKey(id->getValue()) : nullptr);
        // Keeps the last member that has level data; those without it leave the earlier find in
        // place.
        member = found != nullptr && found->getLevelInfo() != nullptr ? found : member;
    }
    ASSERT_NE(member, nullptr) << "a crew member with its level row";
    // The level row is changed in memory only. Granting one job level more than the member holds
    // makes him ready to rise, and the id is raised to at least 1 so that it counts as a real row.
    member->getLevelInfo()->setId(std::max(member->getLevelInfo()->getId(), 1));
    member->getLevelInfo()->setJob(member->getJobLevelTotal() + 1);
    // Seeded after the crew is prepared and just before the draw, which has to count the crew anew
    // for the mark to change.
    setRandomState(4242);
    touchDrawCard(screen);
    ASSERT_TRUE(screen->isCardDrawn());

    // Collects the texts that are really drawn and end with the given words. It walks the bar with
    // a stack of its own; a hidden node is dropped together with its children, so labels kept but
    // not shown do not count.
    const auto drawnEndingWith = [bar](const std::string& tail) {
        std::vector<std::string> found;
        std::vector<sg::SGNode*> open{bar};
        while (!open.empty()) {
            sg::SGNode* node = open.back();
            open.pop_back();
            if (node == nullptr || !node->isVisible()) {
                continue;
            }
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(node);
            const std::string text = label != nullptr && label->getString() != nullptr ? label->getString() : "";
            // The text must be longer than the ending, so a label holding the bare word without a
            // figure is passed over.
            if (text.size() > tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0) {
                found.push_back(text);
            }
            sg::SGArray* children = node->getChildren();
            for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
                open.push_back(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
            }
        }
        return found;
    };
    const int hull = sql("SELECT hull FROM GameShip WHERE _id = " + std::to_string(ship) + ";");
    // Comparing whole lists checks the figure and at the same time that it is drawn just once; an
    // old label left underneath would make the list two long.
    EXPECT_EQ(drawnEndingWith(" Hull"), std::vector<std::string>{std::to_string(hull) + " Hull"});
    const std::vector<std::string> health = drawnEndingWith(" HP");
    EXPECT_EQ(health.size(), 1u) << "one hit point figure drawn";
    EXPECT_TRUE(mark->isVisible()) << "the card left a member ready to take a level";
}

// A ship-danger card drawn as a player draws it tests the crew's skill: the
// dice line wears the plain mark whatever the dice give, and only the
// verdict's line says how it went, the approving mark over a pass and the
// warning over a failure. Beyond the safe rating the opposition's dice make
// the failure all but certain; at rating 0 a pass.
TEST_F(ExploreResolutionTest, ADrawnSkillTestsDiceLineWearsThePlainMark)
{
    // The danger decides the verdict, and the verdict decides which line and mark are looked for.
    struct Case {
        int danger;
        const char* verdict;
        const char* verdictIcon;
    };
    const Case cases[] = {{0, "We successfully passed a ", "icon_event_good.png"},
                          {10, "We failed a ", "icon_event_warning.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("danger " + std::to_string(c.danger));
        bool tested = false;
        // A ship-danger card tests a skill on 9 rolls of 12: draw again
        // until one does.
        for (uint32_t seed = 1; seed <= 12 && !tested; ++seed) {
            // The jobs are cleared along with the crew here, because every landing adds a job row
            // for each new member.
            exec("DELETE FROM GameCharacter; DELETE FROM Character; DELETE FROM GameJob; DELETE FROM GameZoneState; "
                 "DELETE FROM GameExplorerPending; DELETE FROM GameScore; UPDATE GameData SET turn = " +
                 std::to_string(kResolveStartTurn) + ";");
            const int zone = landInWilderness(6);
            // Replaces the danger of 4 that the landing wrote. It has to come before the
            // expedition opens, so that the test is rolled against this value.
            exec("UPDATE map.MapZone SET dangerRating = " + std::to_string(c.danger) +
                 " WHERE _id = " + std::to_string(zone) + ";");
            storeHand(zone, 11);
            KVZoneExplore* screen = openExpedition();
            ASSERT_NE(screen, nullptr);
            sg::SGMenu* menu = screen->getDrawCardMenu();
            ASSERT_TRUE(menu != nullptr && menu->getChildrenCount() > 0);
            setRandomState(seed);
            ASSERT_TRUE(sgtest::pressDrawn(static_cast<sg::SGNode*>(menu->getChildren()->objectAtIndex(0)),
                                           "Draw Card"));
            for (int i = 0; i < 80; ++i) {
                tick(0.1f);
            }
            ASSERT_TRUE(screen->isCardDrawn());
            const std::vector<std::string> lines = resultLines(screen);
            sg::SGArray* icons = screen->getResultIcons();
            // Icons and lines are matched by their place, so the two lists must be equally long
            // before one index is used for both.
            ASSERT_EQ(icons->count(), lines.size());
            // Looks at pairs of neighbours, the dice line and the verdict right after it. Writing
            // the limit as i + 1 keeps an empty list from wrapping the unsigned size below zero.
            for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
                // rfind with a start of 0 can match only at the beginning, so this asks whether
                // the line starts with the text. A pair with the other verdict is passed over, and
                // the next seed gets its try.
                if (lines[i].rfind("[Skill Save] Rolled our Skill", 0) != 0 ||
                    lines[i + 1].rfind(c.verdict, 0) != 0) {
                    continue;
                }
                tested = true;
                auto* dice = static_cast<sg::SGNode*>(icons->objectAtIndex(static_cast<unsigned>(i)));
                auto* verdict = static_cast<sg::SGNode*>(icons->objectAtIndex(static_cast<unsigned>(i + 1)));
                // The dice line wears this mark in both cases, with danger 10 too, where the
                // verdict below it carries the warning.
                EXPECT_TRUE(sgtest::showsFrame(dice, "icon_event_good.png")) << lines[i + 1];
                EXPECT_TRUE(sgtest::showsFrame(verdict, c.verdictIcon)) << lines[i + 1];
            }
            director->popToRootScene();
            tick(0.2f);
            scene->removeAllChildrenWithCleanup(true);
        }
        // Without this check a case in which no skill was ever tested would pass without having
        // compared a single mark.
        EXPECT_TRUE(tested) << "no drawn card tested a skill with that verdict";
    }
}

}  // namespace
