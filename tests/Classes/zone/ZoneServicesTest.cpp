#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Classes/hud/RecordingBarkBox.h"
#include "Classes/map/RegionMapSaveFixture.h"
#include "support/SGOwnRows.h"
#include "support/SGPressDrawn.h"
#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "hud/KVHudBarkBox.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItem.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEZoneCrewResultModel.h"
#include "models/crew/KVEZoneShipResultModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVEGameZoneStateModel.h"
#include "models/world/KVERegionModel.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVZoneServiceRules.h"
#include "services/KVBlockPlayerOpener.h"
#include "services/KVZoneHubOpener.h"
#include "state/KVMapShipSprite.h"
#include "story/KVBlockPlayer.h"
#include "ui/KVHover.h"
#include "ui/KVHoverLateZoneService.h"
#include "zone/KVZone.h"

namespace {

// Seeds of the shared generator under which a landing's contagion draw
// infects: the first is below 8 but not below 4 (Crimson Pox only), the
// second below 4 (First Infections too).
constexpr uint32_t kPoxSeed = 34;
constexpr uint32_t kFirstInfectionSeed = 36;

// A crew member of the fixture ship.
struct Member {
    const char* name;
    int crewType;
    int health, spirit, experience, level;
    int payRate, payTurn;
};

class ZoneServicesTest : public maptest::RegionMapSaveTest {
protected:
    void SetUp() override
    {
        RegionMapSaveTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        KVBlockPlayer::registerOpener();
        KVZone::registerOpener();
        KVHudBarkBox::setMaker([this](int, KVRegionMap*) -> sg::SGNode* {
            box = hudtest::RecordingBarkBox::create();
            return box;
        });
        exec("UPDATE GameData SET money = 50000, turn = 200;");
        exec("UPDATE GameShip SET fuel = 40, fuelMax = 100;");
        // A fifth of the hull lost, whatever the type's hull points.
        exec("UPDATE GameShip SET hull = (SELECT hullPoints * 4 / 5 FROM data.ShipType WHERE data.ShipType._id = "
             "GameShip.shipTypeId);");
        exec("DELETE FROM GameBlockZone; DELETE FROM GameZoneState; DELETE FROM GameMission; DELETE FROM "
             "GameCharacter; DELETE FROM Character; DELETE FROM CaptainsLog; DELETE FROM GameTalent; DELETE FROM "
             "GameCharacterTrait;");
    }
    void TearDown() override
    {
        // A hub still on screen goes back to the map before the map goes.
        if (director != nullptr && director->getRunningScene() != nullptr &&
            dynamic_cast<KVZone*>(topScreen()) != nullptr) {
            pressBack();
            for (int i = 0; i < 20 && dynamic_cast<KVZone*>(topScreen()) != nullptr; ++i) {
                tick(0.1f);
            }
        }
        if (scene != nullptr) {
            scene->removeAllChildrenWithCleanup(true);
        }
        KVHudBarkBox::setMaker(nullptr);
        KVZoneHubOpener::setMaker(nullptr);
        KVBlockPlayerOpener::setMaker(nullptr);
        RegionMapSaveTest::TearDown();
    }

    // A zone of world 1 with a starport, a clinic and a spice hall, where the
    // ship is landed, with known supplies.
    int landInTown(int faction = 2)
    {
        const int zone = addZone(1, 3, faction, 8, 12, 5);
        exec("DELETE FROM GameState WHERE stateType = 48;");
        exec("INSERT INTO GameState (stateType, stateStatus) VALUES (48, " + std::to_string(zone) + ");");
        exec("INSERT INTO GameZoneState (mapZoneId, createdTurn, zoneSpice, zoneRecruits, zoneDoctor, explorerRuns) "
             "VALUES (" + std::to_string(zone) + ", 200, 10, 2, 5, 1);");
        setRep(faction, 10);
        return zone;
    }
    int addMember(const Member& m)
    {
        exec("INSERT INTO Character (characterId, health, spirit, experience, level, status) VALUES (1, " +
             std::to_string(m.health) + ", " + std::to_string(m.spirit) + ", " + std::to_string(m.experience) + ", " +
             std::to_string(m.level) + ", 0);");
        const int id = sql("SELECT MAX(_id) FROM Character;");
        exec("INSERT INTO GameCharacter (gameCharacterId, gameShipId, crewTypeId, storyCharacterId, displayName, "
             "attQuickness, attStrength, attFortitude, attWisdom, attCharisma, attResilience, payRate, payTurn, "
             "jobType, createdTurn, factionId) VALUES (" +
             std::to_string(id) + ", " + std::to_string(ship) + ", " + std::to_string(m.crewType) + ", 0, '" + m.name +
             "', 12, 12, 12, 12, 5, 12, " + std::to_string(m.payRate) + ", " + std::to_string(m.payTurn) + ", 1, 100, 2);");
        return id;
    }
    int levelXp(int level, int type)
    {
        return databases().data->getDb()->execScalar(
            ("SELECT xp FROM CharacterLevel WHERE level = " + std::to_string(level) +
             " AND levelType = " + std::to_string(type) + ";")
                .c_str(),
            -1);
    }
    KVRegionMapScene* openOwnMap()
    {
        KVRegionMapScene* map = KVRegionMapScene::create(databases().save.get(), databases().data.get(), nullptr, true);
        if (map != nullptr) {
            map->setHud(&hud);
            scene->addChild(map);
        }
        return map;
    }
    sg::SGNode* topScreen()
    {
        sg::SGArray* children = director->getRunningScene()->getChildren();
        return children != nullptr && children->count() > 0 ? static_cast<sg::SGNode*>(children->objectAtIndex(0))
                                                            : nullptr;
    }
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
    // Lands through the map's Land button and waits for the hub.
    KVZone* landThroughTheMap(KVRegionMapScene* map)
    {
        for (int i = 0; i < 60 && !map->isIdle(); ++i) {
            tick(0.1f);
        }
        map->returnToLandingZone();  // what the HUD's Land button does
        KVZone* hub = waitFor<KVZone>();
        if (hub != nullptr) {
            tick(0.5f);
        }
        return hub;
    }
    static void collect(sg::SGNode* node, const std::function<bool(sg::SGMenuItem*)>& take,
                        std::vector<sg::SGMenuItem*>& out)
    {
        if (node == nullptr) {
            return;
        }
        if (auto* item = dynamic_cast<sg::SGMenuItem*>(node); item != nullptr && take(item)) {
            out.push_back(item);
        }
        sg::SGArray* children = node->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            collect(static_cast<sg::SGNode*>(children->objectAtIndex(i)), take, out);
        }
    }
    static sg::SGMenuItem* serviceBody(KVZone* hub, int code)
    {
        std::vector<sg::SGMenuItem*> items;
        collect(
            hub->getServicePanelNode(),
            [code](sg::SGMenuItem* item) {
                if (auto* s = dynamic_cast<KVEZoneShipResultModel*>(item->getUserObject())) {
                    return s->getServiceCode() == code;
                }
                if (auto* c = dynamic_cast<KVEZoneCrewResultModel*>(item->getUserObject())) {
                    return c->getServiceCode() == code;
                }
                return false;
            },
            items);
        return items.empty() ? nullptr : items.front();
    }
    // The All Tasks button of the panel, known by its hover's title.
    sg::SGMenuItem* allTasksButton(KVZone* hub)
    {
        std::vector<sg::SGMenuItem*> items;
        collect(
            hub->getServicePanelNode(),
            [](sg::SGMenuItem* item) {
                auto* hover = dynamic_cast<KVHover*>(item->getHoverNode());
                return hover != nullptr && hover->getTitle() == "All Tasks";
            },
            items);
        return items.empty() ? nullptr : items.front();
    }
    int money() { return sql("SELECT money FROM GameData;"); }
    int fullHull()
    {
        return sql("SELECT hullPoints FROM data.ShipType WHERE _id = (SELECT shipTypeId FROM GameShip WHERE _id = " +
                   std::to_string(ship) + ");");
    }
    int turn() { return sql("SELECT turn FROM GameData;"); }
    std::string health(int id) { return "SELECT health FROM Character WHERE _id = " + std::to_string(id) + ";"; }
    std::string spirit(int id) { return "SELECT spirit FROM Character WHERE _id = " + std::to_string(id) + ";"; }
    std::string level(int id) { return "SELECT level FROM Character WHERE _id = " + std::to_string(id) + ";"; }
    // Reads the save through a connection of its own: only what was
    // committed shows.
    int committed(const std::string& text)
    {
        CCGGameDb reopened;
        reopened.openGameDatabase(sgtest::ScreenDatabases::kSlot, sgtest::ScreenDatabases::kMapId);
        return reopened.getDb()->execScalar(text.c_str(), -1);
    }

    hudtest::RecordingBarkBox* box = nullptr;
};

}  // namespace

// A player lands a wounded, unhappy, unpaid crew with a damaged ship through
// the map's Land button and touches All Tasks: the ship is refuelled and
// repaired, the wounded healed, the crew sent on leave and paid, one
// member reaching level 20; credits and turns go once, and the save read
// again holds it all.
TEST_F(ZoneServicesTest, AllTasksFromTheLandButtonServesTheCrewAndTheShip)
{
    setRandomState(11);
    const int zone = landInTown();
    const int wounded = addMember({"Ashe", 3, 10, 40, levelXp(20, 3), 19, 10, 100});
    const int officer = addMember({"Bren", 2, 200, 50, levelXp(25, 2), 24, 20, 150});
    const int steady = addMember({"Cole", 3, 200, 78, 0, 1, 8, 230});
    renumberQuadrant(4242);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->getRegion()->getId(), quadrantId);
    KVZone* hub = landThroughTheMap(map);
    ASSERT_NE(hub, nullptr);
    ASSERT_EQ(hub->getZoneId(), zone);
    KVMapShipSprite* figure = map->getShipFigure();
    ASSERT_NE(figure, nullptr);
    KVEGameCharacterModel* ashe = figure->getCrewMember(wounded);
    ASSERT_NE(ashe, nullptr);
    const int asheMax = ashe->getMaxHealth();
    ASSERT_GT(asheMax, 10);

    // What the panel offers is what All Tasks will charge.
    KVEZoneShipResultModel* refuel = hub->refuelStatus(-1);
    KVEZoneShipResultModel* repair = hub->repairStatus();
    KVEZoneCrewResultModel* doctor = hub->doctorStatus();
    KVEZoneCrewResultModel* spice = hub->spiceLeaveStatus();
    KVEZoneCrewResultModel* wages = hub->wagesStatus();
    for (sg::SGObject* r : std::initializer_list<sg::SGObject*>{refuel, repair, doctor, spice, wages}) {
        auto* s = dynamic_cast<KVEZoneShipResultModel*>(r);
        auto* c = dynamic_cast<KVEZoneCrewResultModel*>(r);
        ASSERT_TRUE(s != nullptr ? s->getAvailable() : c->getAvailable())
            << (s != nullptr ? s->getStatusText() : c->getStatusText());
    }
    const int hullCost = 120 * zoneHullDamagePercent(fullHull() * 4 / 5, fullHull());
    ASSERT_GT(hullCost, 0);
    EXPECT_EQ(repair->getCost(), hullCost) << "120 a percent of hull damage";
    EXPECT_EQ(repair->getValue2(), hullCost / (8 * 16));
    EXPECT_EQ(repair->getStatusText(), "Repair 1 item for " + std::string(formatMoney(hullCost)) + ".");
    EXPECT_EQ(doctor->getValue3(), 1);
    EXPECT_EQ(doctor->getCost(), (asheMax - 10) * 5);
    EXPECT_EQ(spice->getValue3(), 2) << "the two below the spice line of 75";
    EXPECT_EQ(spice->getCost(), 35 + 35 + 3 * 1) << "two leave fees and a hall fee for each of three";
    EXPECT_EQ(spice->getValue2(), 4);
    // Ashe: 10 x 100/40; Bren: 20 x 50/40; Cole is paid up for a while.
    EXPECT_EQ(wages->getCost(), 25 + 25);
    EXPECT_EQ(wages->getValue3(), 2);
    // Wages are reckoned when they are paid, after the earlier tasks' turns.
    const int payday = 200 + 1 + repair->getValue2() + std::max(1, (asheMax - 10) / 3) + 4;
    const int paid = zoneWageDue(10, payday - 100) + zoneWageDue(20, payday - 150);
    const int expectedCost = refuel->getCost() + repair->getCost() + doctor->getCost() + spice->getCost() + paid;
    const int expectedTurns = payday + 1;

    sg::SGMenuItem* allTasks = allTasksButton(hub);
    ASSERT_NE(allTasks, nullptr);
    clickNode(allTasks);
    tick(0.2f);

    EXPECT_EQ(money(), 50000 - expectedCost);
    EXPECT_EQ(turn(), expectedTurns);
    // A second connection sees the same: All Tasks committed.
    EXPECT_EQ(committed("SELECT money FROM GameData;"), 50000 - expectedCost);
    EXPECT_EQ(committed("SELECT turn FROM GameData;"), expectedTurns);
    EXPECT_EQ(committed("SELECT hull FROM GameShip WHERE _id = " + std::to_string(ship) + ";"), fullHull());
    EXPECT_EQ(committed("SELECT fuel FROM GameShip WHERE _id = " + std::to_string(ship) + ";"), 100);
    EXPECT_EQ(committed(health(wounded)), asheMax);
    EXPECT_GT(committed(spirit(wounded)), 40);
    EXPECT_GT(committed(spirit(officer)), 50);
    EXPECT_EQ(committed("SELECT payTurn FROM GameCharacter WHERE gameCharacterId = " + std::to_string(steady) + ";"),
              230)
        << "not yet due";
    EXPECT_EQ(committed(level(wounded)), 20);
    EXPECT_EQ(committed(level(officer)), 25);
    EXPECT_EQ(committed("SELECT payTurn FROM GameCharacter WHERE gameCharacterId = " + std::to_string(wounded) + ";"),
              sql("SELECT payTurn FROM GameCharacter WHERE gameCharacterId = " + std::to_string(officer) + ";"));
    EXPECT_EQ(committed("SELECT COUNT(*) FROM CaptainsLog WHERE logEntry LIKE '%Ashe has reached level 20%' AND "
                        "regionId = " + std::to_string(map->getRegion()->getId()) + ";"),
              1)
        << "the entry names the ship's region";
    EXPECT_EQ(committed("SELECT COUNT(*) FROM CaptainsLog WHERE logEntry LIKE '%reached level 25%';"), 0)
        << "level 25 is no milestone";
    EXPECT_EQ(committed("SELECT zoneDoctor FROM GameZoneState WHERE mapZoneId = " + std::to_string(zone) + ";"), 4);
    EXPECT_EQ(committed("SELECT zoneSpice FROM GameZoneState WHERE mapZoneId = " + std::to_string(zone) + ";"), 8);
    EXPECT_EQ(hub->wagesStatus()->getStatusText(), "All crew wages paid.");
    EXPECT_EQ(hub->repairStatus()->getStatusText(), "No repairs needed.");
    EXPECT_EQ(hub->doctorStatus()->getStatusText(), "Crew is healthy.");
}

// A task that fails half-way is undone and told: the tasks done before it
// stand and are paid for, none is done after it, and the game is made again
// from the save, where the hub offers the undone task again.
TEST_F(ZoneServicesTest, AllTasksUndoesAFailingTaskAndKeepsTheOthers)
{
    landInTown();
    const int wounded = addMember({"Ashe", 3, 10, 90, 0, 1, 10, 100});
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = landThroughTheMap(map);
    ASSERT_NE(hub, nullptr);
    // The clinic's write of health fails.
    exec("CREATE TEMP TRIGGER clinic_fault BEFORE UPDATE OF health ON Character BEGIN SELECT RAISE(ABORT, 'clinic "
         "fault'); END;");
    const int refuel = hub->refuelStatus(-1)->getCost();
    const int repair = hub->repairStatus()->getCost();
    const int doctor = hub->doctorStatus()->getCost();
    ASSERT_GT(doctor, 0);
    ASSERT_TRUE(pressIcon(hub, "btn_service_payall_normal.png"));
    tick(0.1f);
    exec("DROP TRIGGER clinic_fault;");
    EXPECT_EQ(money(), 50000 - refuel - repair) << "the failed healing is not charged";
    EXPECT_EQ(sql(health(wounded)), 10);
    EXPECT_EQ(sql("SELECT hull FROM GameShip WHERE _id = " + std::to_string(ship) + ";"), fullHull())
        << "the repair before it stands";
    EXPECT_EQ(sql("SELECT zoneDoctor FROM GameZoneState;"), 5) << "no supplies spent on it";
    KVRegionMapScene* again = mapInPlay();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, map) << "the game was made again";
    const std::string told = undoneBox();
    EXPECT_EQ(told, std::string(KVRegionMapScene::kUndoneStepText) + "clinic fault");
    EXPECT_EQ(again->getShipFigure()->getCrewMember(wounded)->getHealth(), 10);
    EXPECT_EQ(again->getShipFigure()->getGameShip()->getHull(), fullHull());
    ASSERT_TRUE(closeUndoneBox());
    hub = landThroughTheMap(again);
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->doctorStatus()->getAvailable());
    EXPECT_EQ(hub->doctorStatus()->getCost(), doctor) << "the healing is offered again";
}

// A task whose write fails has the game made again with the ship and crew
// as the save keeps them: the hub landed at again offers the undone service
// at the same price, while the tasks done before it stay done.
namespace {

struct TaskFault {
    const char* task;
    const char* trigger;
};

void PrintTo(const TaskFault& fault, std::ostream* out) { *out << fault.task; }

class ZoneServicesFaultTest : public ZoneServicesTest, public testing::WithParamInterface<TaskFault> {};

}  // namespace

TEST_P(ZoneServicesFaultTest, AFailedTaskLeavesTheModelsAsTheSaveHasThem)
{
    const TaskFault& c = GetParam();
    landInTown();
    const int wounded = addMember({"Ashe", 3, 10, 90, 0, 1, 10, 100});
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = landThroughTheMap(map);
    ASSERT_NE(hub, nullptr);
    KVMapShipSprite* figure = map->getShipFigure();
    ASSERT_NE(figure, nullptr);
    const int hullBefore = figure->getGameShip()->getHull();
    ASSERT_LT(hullBefore, fullHull());
    const int doctorCost = hub->doctorStatus()->getCost();
    const int repairCost = hub->repairStatus()->getCost();
    ASSERT_GT(doctorCost, 0);
    ASSERT_GT(repairCost, 0);
    exec(std::string("CREATE TEMP TRIGGER task_fault ") + c.trigger +
         " BEGIN SELECT RAISE(ABORT, 'task fault'); END;");
    ASSERT_TRUE(pressIcon(hub, "btn_service_payall_normal.png"));
    tick(0.1f);
    exec("DROP TRIGGER task_fault;");
    KVRegionMapScene* again = mapInPlay();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, map) << "the game was made again";
    const std::string told = undoneBox();
    EXPECT_EQ(told, std::string(KVRegionMapScene::kUndoneStepText) + "task fault");
    ASSERT_TRUE(closeUndoneBox());
    figure = again->getShipFigure();
    ASSERT_NE(figure, nullptr);
    hub = landThroughTheMap(again);
    ASSERT_NE(hub, nullptr);

    KVEGameCharacterModel* ashe = figure->getCrewMember(wounded);
    ASSERT_NE(ashe, nullptr);
    EXPECT_EQ(ashe->getHealth(), committed(health(wounded)));
    EXPECT_EQ(figure->getGameShip()->getHull(),
              committed("SELECT hull FROM GameShip WHERE _id = " + std::to_string(ship) + ";"));
    if (std::string(c.task) == "healing") {
        EXPECT_EQ(ashe->getHealth(), 10);
        EXPECT_EQ(figure->getGameShip()->getHull(), fullHull()) << "the repair stood";
        EXPECT_TRUE(hub->doctorStatus()->getAvailable());
        EXPECT_EQ(hub->doctorStatus()->getCost(), doctorCost) << "the healing is offered again";
    } else {
        EXPECT_EQ(figure->getGameShip()->getHull(), hullBefore);
        EXPECT_EQ(ashe->getHealth(), 10) << "no task is done after the refused one";
        EXPECT_TRUE(hub->repairStatus()->getAvailable());
        EXPECT_EQ(hub->repairStatus()->getCost(), repairCost) << "the repair is offered again";
    }
}

INSTANTIATE_TEST_SUITE_P(Tasks, ZoneServicesFaultTest,
                         testing::Values(TaskFault{"healing", "BEFORE UPDATE OF health ON Character"},
                                         TaskFault{"repair", "BEFORE UPDATE OF hull ON GameShip"}),
                         [](const testing::TestParamInfo<TaskFault>& info) {
                             return std::string(info.param.task) == "healing" ? "Healing" : "Repair";
                         });

// The same for a quick service touched on the panel: a healing the save
// refuses, or its charge, has the game made again with the wounded as
// wounded as in the save, nothing charged, the service offered again; the
// two stand or fall together, so it is never done for free.
TEST_F(ZoneServicesTest, AFailedQuickServiceLeavesTheCrewAsTheSaveHasThem)
{
    struct Case {
        const char* name;
        const char* trigger;
    };
    const Case cases[] = {
        {"the healing refused", "BEFORE UPDATE OF health ON Character"},
        {"its charge refused", "BEFORE UPDATE ON GameData"},
    };
    landInTown();
    const int wounded = addMember({"Ashe", 3, 10, 90, 0, 1, 10, 100});
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = landThroughTheMap(map);
    ASSERT_NE(hub, nullptr);
    const int cost = hub->doctorStatus()->getCost();
    ASSERT_GT(cost, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sg::SGMenuItem* body = serviceBody(hub, zoneservice::kDoctor);
        ASSERT_NE(body, nullptr);
        const int before = money();
        exec(std::string("CREATE TEMP TRIGGER quick_fault ") + c.trigger +
             " BEGIN SELECT RAISE(ABORT, 'quick fault'); END;");
        clickNode(body);
        tick(0.2f);
        exec("DROP TRIGGER quick_fault;");
        EXPECT_EQ(money(), before) << "nothing charged";
        EXPECT_EQ(sql("SELECT health FROM Character WHERE _id = " + std::to_string(wounded) + ";"), 10)
            << "nor healed for free";
        KVRegionMapScene* again = mapInPlay();
        ASSERT_NE(again, nullptr);
        ASSERT_NE(again, map) << "the game was made again";
        map = again;
        EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "quick fault");
        EXPECT_EQ(again->getShipFigure()->getCrewMember(wounded)->getHealth(), 10);
        ASSERT_TRUE(closeUndoneBox());
        hub = landThroughTheMap(again);
        ASSERT_NE(hub, nullptr);
        EXPECT_TRUE(hub->doctorStatus()->getAvailable());
        EXPECT_EQ(hub->doctorStatus()->getCost(), cost);
    }
}

// A service whose price the purse cannot cover is refused with the
// record's reason, by the panel and by the doctor's action itself; the
// repair's action mends only what the purse covers.
TEST_F(ZoneServicesTest, UnaffordableServicesAreRefused)
{
    landInTown();
    addMember({"Ashe", 3, 10, 40, 0, 1, 10, 100});
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = landThroughTheMap(map);
    ASSERT_NE(hub, nullptr);

    // Offered while the purse was full, then the purse empties.
    KVEZoneCrewResultModel* doctor = hub->doctorStatus();
    KVEZoneShipResultModel* repair = hub->repairStatus();
    ASSERT_TRUE(doctor->getAvailable());
    ASSERT_TRUE(repair->getAvailable());
    hub->getGameData()->setMoney(10);
    sgtest::inCallersStep(*databases().save->getDb(), [&] { hub->doctorAction(doctor); });
    EXPECT_FALSE(doctor->getAvailable());
    sgtest::inCallersStep(*databases().save->getDb(), [&] { hub->repairAction(repair); });
    EXPECT_TRUE(repair->getAvailable()) << "the repair never fails: it mends nothing for nothing";
    EXPECT_EQ(repair->getCost(), 0);
    EXPECT_EQ(repair->getAmount(), 0);
    EXPECT_LT(sql("SELECT hull FROM GameShip WHERE _id = " + std::to_string(ship) + ";"), fullHull());

    // The panel's own records say so, and a touch only explains.
    exec("UPDATE GameData SET money = 10;");
    hub->refreshServicePanel();
    EXPECT_EQ(hub->repairStatus()->getStatusText(),
              "Cannot afford " + std::string(formatMoney(hub->repairStatus()->getCost())) + " to repair 1 item.");
    EXPECT_EQ(hub->doctorStatus()->getStatusText(), "Not enough credits.");
    sg::SGMenuItem* body = serviceBody(hub, 2);
    ASSERT_NE(body, nullptr);
    box->lines.clear();
    clickNode(body);
    ASSERT_FALSE(box->lines.empty());
    EXPECT_EQ(box->lines.back(), "We are unable to afford these repairs to our ship.");
    EXPECT_EQ(money(), 10);

    // All Tasks with nothing affordable does nothing and says nothing.
    box->lines.clear();
    const int turnBefore = turn();
    sg::SGMenuItem* allTasks = allTasksButton(hub);
    ASSERT_NE(allTasks, nullptr);
    clickNode(allTasks);
    EXPECT_TRUE(box->lines.empty()) << box->lines.front();
    EXPECT_EQ(money(), 10);
    EXPECT_EQ(turn(), turnBefore);
}

// The repair weighs each item at its discounted price against the purse as
// it was before the repair (an item whose price is the whole purse or more is
// left), bills the discount of the mended items' sum, the quote's own rule,
// and never fails: a repair that mends nothing costs nothing and still says
// so in the ship's log. A bill exactly the size of the purse is offered.
TEST_F(ZoneServicesTest, TheRepairWeighsEachItemAgainstThePurse)
{
    landInTown();
    // About a fifth of the hull lost, at a damage that leaves a cut in
    // credits of its bill.
    const std::string damageHull = "UPDATE GameShip SET hull = (SELECT hullPoints * 79 / 100 FROM data.ShipType WHERE "
                                   "data.ShipType._id = GameShip.shipTypeId);";
    exec(damageHull);
    exec("UPDATE ShipDeckCompartment SET componentDamage = 37 WHERE _id = (SELECT MIN(_id) FROM ShipDeckCompartment "
         "WHERE gameShipId = " + std::to_string(ship) + ");");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = landThroughTheMap(map);
    ASSERT_NE(hub, nullptr);
    KVEZoneShipResultModel* whole = hub->repairStatus();
    ASSERT_EQ(whole->getAmount(), 2) << "the hull and one compartment";
    const int hullCost = static_cast<KVEShipDeckCompartmentModel*>(whole->getItems()->objectAtIndex(0))->getRepairPrice();
    const int partCost = static_cast<KVEShipDeckCompartmentModel*>(whole->getItems()->objectAtIndex(1))->getRepairPrice();
    ASSERT_GT(hullCost, partCost + 500) << "the hull is the dearer item";
    auto cut = [](int cost, int percent) { return static_cast<int>(cost - percent * cost / 100.0f); };
    // A discount at which the two items' own cuts add up to less than the cut
    // of their sum.
    int split = 1;
    while (split < 99 && cut(hullCost, split) + cut(partCost, split) == cut(hullCost + partCost, split)) {
        ++split;
    }
    ASSERT_LT(split, 99);
    struct Case {
        const char* name;
        int money;
        int discount;
        int repaired;
        int paid;
    };
    const std::vector<Case> cases = {
        {"the dear item is weighed at its discounted price", hullCost - 400, 40, 2, cut(hullCost + partCost, 40)},
        {"an item whose price is the whole purse is left", cut(hullCost, 10), 10, 1, cut(partCost, 10)},
        {"the bill is the cut of the whole", hullCost + partCost + 1000, split, 2, cut(hullCost + partCost, split)},
        {"nothing fits", cut(partCost, 10), 10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(damageHull);
        exec("UPDATE ShipDeckCompartment SET componentDamage = 37 WHERE _id = (SELECT MIN(_id) FROM "
             "ShipDeckCompartment WHERE gameShipId = " + std::to_string(ship) + ");");
        // The figure the hub reads holds the rows as the save has them again.
        KVMapShipSprite* figure = map->getShipFigure();
        figure->getGameShip()->setHull(sql("SELECT hull FROM GameShip WHERE _id = " + std::to_string(ship) + ";"));
        static_cast<KVEShipDeckCompartmentModel*>(whole->getItems()->objectAtIndex(1))->setComponentDamage(37);
        hub->getGameData()->setMoney(c.money);
        KVEZoneShipResultModel* record = hub->repairStatus();
        ASSERT_EQ(record->getAmount(), 2);
        record->setDiscountPercent(c.discount);
        const int logged = static_cast<int>(map->hudEvents().eventLog()->count());
        sgtest::inCallersStep(*databases().save->getDb(), [&] { hub->repairAction(record); });
        EXPECT_TRUE(record->getAvailable()) << "the repair never fails";
        EXPECT_EQ(record->getAmount(), c.repaired);
        EXPECT_EQ(record->getCost(), c.paid);
        EXPECT_EQ(sql("SELECT hull FROM GameShip WHERE _id = " + std::to_string(ship) + ";") == fullHull(),
                  c.money > cut(hullCost, c.discount))
            << "the hull is mended only when the purse is above its price";
        sg::SGArray* log = map->hudEvents().eventLog();
        ASSERT_EQ(static_cast<int>(log->count()), logged + 1) << "one entry in the ship's log";
        auto* entry = static_cast<KVEShipsLogModel*>(log->lastObject());
        EXPECT_EQ(entry->getHeadline(), "Starport techs repaired " + std::to_string(c.repaired) +
                                            (c.repaired == 1 ? " damaged item" : " damaged items"));
    }

    // A bill exactly the size of the purse is offered.
    KVEZoneShipResultModel* offer = hub->repairStatus();
    ASSERT_GT(offer->getCost(), 0);
    hub->getGameData()->setMoney(offer->getCost());
    KVEZoneShipResultModel* exact = hub->repairStatus();
    EXPECT_TRUE(exact->getAvailable());
    EXPECT_EQ(exact->getStatusText().rfind("Repair ", 0), 0u) << exact->getStatusText();
}

// The repair's line on the panel counts the hull and the damaged
// compartments together, in the starport's own words, offered or too dear.
TEST_F(ZoneServicesTest, ARepairOfSeveralItemsIsCountedOnItsLine)
{
    landInTown();
    exec("UPDATE ShipDeckCompartment SET componentDamage = 30 WHERE _id = (SELECT MIN(_id) FROM ShipDeckCompartment "
         "WHERE gameShipId = " + std::to_string(ship) + ");");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = landThroughTheMap(map);
    ASSERT_NE(hub, nullptr);
    KVEZoneShipResultModel* offer = hub->repairStatus();
    ASSERT_EQ(offer->getAmount(), 2) << "the hull and one compartment";
    ASSERT_TRUE(offer->getAvailable());
    const std::string line = "Repair 2 items for " + std::string(formatMoney(offer->getCost())) + ".";
    EXPECT_EQ(offer->getStatusText(), line);
    sgtest::DrawnControl shown;
    EXPECT_TRUE(sgtest::findDrawnCaption(hub->getServicePanelNode(), line, &shown)) << "the panel draws the line";
    hub->getGameData()->setMoney(10);
    KVEZoneShipResultModel* tooDear = hub->repairStatus();
    EXPECT_EQ(tooDear->getStatusText(),
              "Cannot afford " + std::string(formatMoney(tooDear->getCost())) + " to repair 2 items.");
}

// Unhappy ordinary crew leave the ship on a new arrival in a town with a
// spice hall, at most five a landing; a Templar zone, the wilderness, a poor
// town and landing again where the ship already was keep them all.
TEST_F(ZoneServicesTest, DesertionOnANewArrival)
{
    struct Case {
        const char* name;
        int faction, zoneType, econ;
        bool alreadyThere;
        int deserted;
    } cases[] = {
        {"town of the crew's faction", 2, 3, 12, false, 5},
        {"Templar zone", 10, 3, 12, false, 0},
        {"wilderness", 2, 9, 12, false, 0},
        {"poor town", 2, 3, 4, false, 0},
        {"landing again", 2, 3, 12, true, 0},
    };
    exec("UPDATE GameConfig SET baseDeathChance = 0;");
    renumberQuadrant(4242);
    // The officers' advice on the first desertion opens over the hub.
    KVHudBarkBox::setMaker([this](int, KVRegionMap*) -> sg::SGNode* {
        box = hudtest::RecordingBarkBox::create();
        box->opensOnAdvice = true;
        return box;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameCharacter; DELETE FROM Character; DELETE FROM CaptainsLog; DELETE FROM GameScore; "
             "DELETE FROM GameState WHERE stateType IN (48, 3019);");
        const int zone = addZone(1, c.zoneType, c.faction, 8, c.econ, 5);
        if (c.alreadyThere) {
            exec("INSERT INTO GameState (stateType, stateStatus) VALUES (48, " + std::to_string(zone) + ");");
        }
        setRep(c.faction, 10);
        for (int i = 0; i < 6; ++i) {
            addMember({"Deckhand", 3, 200, 20, 0, 1, 5, 200});
        }
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        KVZone* hub = KVZone::create(zone, map);
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(hub->isNewArrival(), !c.alreadyThere);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCharacter WHERE gameShipId = " + std::to_string(ship) + ";"),
                  6 - c.deserted);
        EXPECT_EQ(static_cast<int>(map->getShipFigure()->getCrew()->count()), 6 - c.deserted);
        // Each entry names the ship's region, not its quadrant.
        ASSERT_NE(map->getRegion()->getId(), quadrantId);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM CaptainsLog WHERE logEntry LIKE '%has quit the crew.' AND regionId = " +
                      std::to_string(map->getRegion()->getId()) + ";"),
                  c.deserted);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameState WHERE stateType = 3019;"), c.deserted > 0 ? 1 : 0);
        if (c.deserted > 0) {
            EXPECT_EQ(sql("SELECT scoreValue FROM GameScore WHERE scoreType = 33;"), c.deserted);
        }
        EXPECT_EQ(hub->isOverlayOpen(), c.deserted > 0) << "the advice holds the hub while it is shown";
        EXPECT_EQ(box->desertionsTold, c.deserted > 0 ? std::vector<int>{c.deserted} : std::vector<int>{})
            << "the advice tells how many deserted";
        EXPECT_EQ(map->getCurrentZoneId(), zone) << "the map now knows where the ship is";
        map->removeFromParentAndCleanup(true);
    }
}

// The automatic refuel runs on every landing while the captain has asked
// for it, and never otherwise.
TEST_F(ZoneServicesTest, AutomaticRefuelFollowsTheCaptainsOption)
{
    for (bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "asked" : "not asked");
        exec("UPDATE GameShip SET fuel = 40; DELETE FROM GameState WHERE stateType = 34;");
        if (asked) {
            exec("INSERT INTO GameState (stateType, stateStatus) VALUES (34, 1);");
        }
        const int zone = landInTown();
        const int before = money();
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        KVZone* hub = KVZone::create(zone, map);
        ASSERT_NE(hub, nullptr);
        const int fuelNow = sql("SELECT fuel FROM GameShip WHERE _id = " + std::to_string(ship) + ";");
        if (asked) {
            EXPECT_EQ(fuelNow, map->getShipFigure()->getGameShip()->getFuelMax());
            EXPECT_LT(money(), before);
        } else {
            EXPECT_EQ(fuelNow, 40);
            EXPECT_EQ(money(), before);
        }
        map->removeFromParentAndCleanup(true);
    }
}

// The clinic heals the wounded in crew order within its supplies, at its
// price per missing point, twice for a hypochondriac, less a crew talent's
// discount, which the log names.
TEST_F(ZoneServicesTest, DoctorHealsWithinSuppliesAndDiscounts)
{
    const int zone = landInTown();
    const int a = addMember({"Ashe", 3, 10, 90, 0, 1, 10, 200});
    const int b = addMember({"Bren", 3, 10, 90, 0, 1, 10, 200});
    const int c = addMember({"Cole", 3, 10, 90, 0, 1, 10, 200});
    exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows) VALUES (" + std::to_string(b) +
         ", 195, 1);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = KVZone::create(zone, map);
    ASSERT_NE(hub, nullptr);
    KVMapShipSprite* figure = map->getShipFigure();
    const int missingA = figure->getCrewMember(a)->getMaxHealth() - 10;
    const int missingB = figure->getCrewMember(b)->getMaxHealth() - 10;

    struct Case {
        int supplies;
        int treated, unserved;
        int sum;
        const char* shortText;
    } cases[] = {
        {5, 3, 0, -1, nullptr},
        {2, 2, 1, (missingA + 2 * missingB) * 5, nullptr},
        {1, 1, 2, missingA * 5, "Heal 1 crew member for "},
        {0, 0, 3, 0, "Not enough medical supplies for our 3 crew."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.supplies);
        hub->getZoneState()->setZoneDoctor(k.supplies);
        KVEZoneCrewResultModel* r = hub->doctorStatus();
        EXPECT_EQ(r->getValue3(), k.treated);
        EXPECT_EQ(r->getValue4(), k.unserved);
        EXPECT_EQ(r->getValue5(), k.supplies);
        EXPECT_EQ(r->getTitle(), "Medic (" + std::to_string(k.supplies) + ")");
        if (k.sum >= 0) {
            EXPECT_EQ(r->getCost(), k.sum);
        }
        if (k.shortText != nullptr) {
            EXPECT_EQ(r->getStatusText().rfind(k.shortText, 0), 0u) << r->getStatusText();
        }
    }

    // A ward-contacts talent takes its holder's doctor skill + 10 percent.
    exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
         std::to_string(c) + ", 407, 1, 0);");
    hub->getZoneState()->setZoneDoctor(1);
    KVEZoneCrewResultModel* r = hub->doctorStatus();
    const int bonus = figure->getCrewMember(c)->getSkillByKey("SKILLS_DOCTOR") + 10;
    EXPECT_EQ(r->getValue7(), bonus);
    EXPECT_EQ(r->getCost(), zoneHealingPrice(missingA * 5, bonus));
    ASSERT_TRUE(r->getAvailable());
    sgtest::inCallersStep(*databases().save->getDb(), [&] { hub->doctorAction(r); });
    EXPECT_EQ(sql(health(a)), figure->getCrewMember(a)->getMaxHealth());
    EXPECT_EQ(sql(health(b)), 10) << "beyond the supplies";
    EXPECT_EQ(hub->getZoneState()->getZoneDoctor(), 0);
    EXPECT_EQ(r->getValue2(), std::max(1, missingA / 3));
    EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent WHERE talentType = 407;"), 200);

    // The discounted bill is the share left, in floats, truncated: 15 missing
    // points at 5 (75 credits) with a talent of 16 percent come to 62.
    KVEGameCharacterModel* medic = figure->getCrewMember(c);
    medic->setOwnSkill(13, 0);
    medic->setOwnSkill(13, 6 - medic->getSkill(13));
    exec("UPDATE GameTalent SET talentUsedTurn = 0 WHERE talentType = 407;");
    figure->getCrewMember(a)->setHealth(figure->getCrewMember(a)->getMaxHealth() - 15);
    figure->getCrewMember(b)->setHealth(figure->getCrewMember(b)->getMaxHealth());
    medic->setHealth(medic->getMaxHealth());
    hub->getZoneState()->setZoneDoctor(1);
    r = hub->doctorStatus();
    EXPECT_EQ(r->getValue7(), 16);
    EXPECT_EQ(r->getCost(), 62);
}

// Spice leave: a Blade Dancer's performance makes the leave free; a quick
// leave then charges nothing, lifts the wanting crew's morale and spends
// the hall's spice.
TEST_F(ZoneServicesTest, SpiceLeaveWithATalentAndTheStorytellersTale)
{
    const int zone = landInTown();
    const int a = addMember({"Ashe", 3, 200, 30, 0, 1, 10, 200});
    const int b = addMember({"Bren", 3, 200, 50, 0, 1, 10, 200});
    exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
         std::to_string(b) + ", 409, 1, 0);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = landThroughTheMap(map);
    ASSERT_NE(hub, nullptr);
    ASSERT_EQ(hub->getZoneId(), zone);
    KVEZoneCrewResultModel* offer = hub->spiceLeaveStatus();
    ASSERT_TRUE(offer->getAvailable()) << offer->getStatusText();
    EXPECT_EQ(offer->getCost(), 35 + 35 + 2);
    EXPECT_EQ(offer->getStatusText(), "Spice leave for 2 crew costs " + std::string(formatMoney(72)) + ".");
    const int before = money();
    sg::SGMenuItem* body = serviceBody(hub, 4);
    ASSERT_NE(body, nullptr);
    clickNode(body);
    EXPECT_EQ(money(), before) << "free by the talent";
    EXPECT_EQ(turn(), 204);
    EXPECT_GT(sql(spirit(a)), 30);
    EXPECT_GT(sql(spirit(b)), 50);
    EXPECT_LE(sql(spirit(a)), 75) << "never above the spice line";
    EXPECT_EQ(sql("SELECT zoneSpice FROM GameZoneState;"), 8);
    EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent WHERE talentType = 409;"), 200);

    // The storytellers' tale carries their morale.
    for (unsigned seed : {1u, 2u, 3u}) {
        setRandomState(seed);
        KVEShipsLogModel* entry = KVEShipsLogModel::createEntry(200, 16, "", "");
        KVZone::tellStorytellerTale(entry, 3);
        EXPECT_NE(entry->getLogEntry().find("+6 Morale"), std::string::npos) << entry->getLogEntry();
    }
}

// A hub whose local ally grants the spice hall a chosen share off.
class SpiceAllyZone : public KVZone {
public:
    int spiceAlly = 0;
    int serviceDiscount(int key) override { return key == 35 ? spiceAlly : KVZone::serviceDiscount(key); }
};

// The ship's log tells where the crew were served and for how long: wages
// paid from the hub's block in a zone with a spice hall were issued there,
// elsewhere at the zone; the leave's line is as long as the line above it
// says it took.
TEST_F(ZoneServicesTest, TheCrewServicesLogsTellWhereAndHowLong)
{
    struct Case {
        const char* name;
        int spice;  // the zone's spice rating
        bool hall;
    } cases[] = {
        {"a zone with a spice hall", 5, true},
        {"a zone with a spice tent", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The hub of the case before goes back to its map, and the map goes.
        if (director->getRunningScene() != nullptr && dynamic_cast<KVZone*>(topScreen()) != nullptr) {
            pressBack();
            for (int i = 0; i < 20 && dynamic_cast<KVZone*>(topScreen()) != nullptr; ++i) {
                tick(0.1f);
            }
        }
        scene->removeAllChildrenWithCleanup(true);
        exec("DELETE FROM GameCharacter; DELETE FROM Character; DELETE FROM GameZoneState;");
        const int zone = addZone(1, 3, 2, 8, 12, c.spice);
        exec("DELETE FROM GameState WHERE stateType = 48;");
        exec("INSERT INTO GameState (stateType, stateStatus) VALUES (48, " + std::to_string(zone) + ");");
        exec("INSERT INTO GameZoneState (mapZoneId, createdTurn, zoneSpice, zoneRecruits, zoneDoctor, explorerRuns) "
             "VALUES (" + std::to_string(zone) + ", 200, 10, 2, 5, 1);");
        setRep(2, 10);
        CppSQLite3Query named = databases().save->getDb()->execQuery(
            ("SELECT name FROM map.MapZone WHERE _id = " + std::to_string(zone) + ";").c_str());
        const std::string zoneName = named.eof() ? std::string() : std::string(named.getStringField(0, ""));
        named.finalize();
        ASSERT_FALSE(zoneName.empty());
        addMember({"Ashe", 3, 200, 30, 0, 1, 10, 100});
        addMember({"Bren", 3, 200, 40, 0, 1, 10, 100});
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        KVZone* hub = landThroughTheMap(map);
        ASSERT_NE(hub, nullptr);
        sg::SGArray* log = map->hudEvents().eventLog();

        sg::SGMenuItem* wages = serviceBody(hub, zoneservice::kWages);
        ASSERT_NE(wages, nullptr);
        ASSERT_TRUE(sgtest::pressDrawn(wages, "the Pay Wages block"));
        tick(0.2f);
        auto* paid = static_cast<KVEShipsLogModel*>(log->lastObject());
        ASSERT_NE(paid, nullptr);
        EXPECT_EQ(paid->getLogEntry(), std::string("Issued wages to 2 crew ") + (c.hall ? "in the spice hall" : "at " + zoneName));

        if (!c.hall) {
            continue;
        }
        sg::SGMenuItem* leave = serviceBody(hub, zoneservice::kSpiceLeave);
        ASSERT_NE(leave, nullptr);
        ASSERT_TRUE(sgtest::pressDrawn(leave, "the Spice Leave block"));
        tick(0.2f);
        auto* entry = static_cast<KVEShipsLogModel*>(log->lastObject());
        ASSERT_NE(entry, nullptr);
        const std::string took = entry->getLogEntry().substr(entry->getLogEntry().rfind("took ") + 5);
        ASSERT_FALSE(took.empty()) << entry->getLogEntry();
        std::string spent = took;
        spent[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(spent[0])));
        EXPECT_EQ(entry->getHeadline(), spent + " in the spice hall for 2 crew");
        EXPECT_EQ(took, "2 days") << "four turns of leave";
    }
}

// A local ally's discount leaves spice leave the share left of its bill,
// (100 - d) / 100 in floats, truncated, as the clinic's: 75 at 16 percent is
// 62, 100 at 41 and 47 percent 58 and 52; a syndicate boss's usual 15
// percent of 101 is 85. Fees at a hall of 5: 35 below 60 Morale, 10 below
// 75, and 1 a head for the whole crew.
TEST_F(ZoneServicesTest, SpiceLeaveBillAfterAnAllysDiscountIsTheShareLeft)
{
    const int zone = landInTown();
    struct Case {
        int low, middling, content;
        int discount;
        int bill;
    } cases[] = {
        {2, 0, 3, 16, 62},
        {2, 2, 6, 41, 58},
        {2, 2, 6, 47, 52},
        {2, 2, 7, 15, 85},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.discount);
        exec("DELETE FROM GameCharacter; DELETE FROM Character;");
        for (int i = 0; i < k.low; ++i) {
            addMember({"Low", 3, 200, 50, 0, 1, 10, 200});
        }
        for (int i = 0; i < k.middling; ++i) {
            addMember({"Middling", 3, 200, 70, 0, 1, 10, 200});
        }
        for (int i = 0; i < k.content; ++i) {
            addMember({"Content", 3, 200, 90, 0, 1, 10, 200});
        }
        // Crew whose own Morale maximum stands above the hall's line, so the
        // line alone decides who can gain.
        exec("UPDATE GameCharacter SET attWisdom = 20, attResilience = 20;");
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        auto* hub = new SpiceAllyZone();
        ASSERT_TRUE(hub->init(zone, map));
        hub->autorelease();
        hub->spiceAlly = k.discount;
        KVEZoneCrewResultModel* r = hub->spiceLeaveStatus();
        EXPECT_EQ(r->getValue6(), k.discount);
        EXPECT_EQ(r->getCost(), k.bill);
        EXPECT_EQ(r->getStatusText(), "Spice leave for " + std::to_string(k.low + k.middling) + " crew costs " +
                                          std::string(formatMoney(k.bill)) + ".");
        map->removeFromParentAndCleanup(true);
    }
}

// Wages: a level-up raises pay by the member's pay trait, a plain payday
// does not; members already paid are not charged again.
TEST_F(ZoneServicesTest, WagesRaisePayOnLevelUps)
{
    const int zone = landInTown();
    // The captain comes first (gameCharacterId 1 is the captain's) and is
    // paid up.
    addMember({"Captain", 1, 200, 90, 0, 1, 0, 200});
    const int a = addMember({"Ashe", 3, 200, 50, levelXp(30, 3), 29, 10, 100});
    const int b = addMember({"Bren", 3, 200, 50, 0, 1, 10, 100});
    const int c = addMember({"Cole", 3, 200, 50, levelXp(30, 3), 29, 10, 100});
    exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows) VALUES (" + std::to_string(a) +
         ", 89, 1), (" + std::to_string(c) + ", 4, 1);");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = KVZone::create(zone, map);
    ASSERT_NE(hub, nullptr);
    KVEZoneCrewResultModel* r = hub->wagesStatus();
    ASSERT_TRUE(r->getAvailable()) << r->getStatusText();
    ASSERT_EQ(r->getItems()->count(), 3u);
    EXPECT_EQ(dynamic_cast<KVEGameCharacterModel*>(r->getItems()->objectAtIndex(0))->getGameCharacterId(), a)
        << "a level-up is listed first";
    EXPECT_EQ(r->getStatusText(), "Pay 3 crew their wages, in total " + std::string(formatMoney(75)) + ".");
    sgtest::inCallersStep(*databases().save->getDb(), [&] { hub->wagesAction(r); });
    EXPECT_EQ(r->getCost(), 75);
    EXPECT_EQ(sql(level(a)), 30);
    EXPECT_EQ(sql("SELECT payRate FROM GameCharacter WHERE gameCharacterId = " + std::to_string(a) + ";"), 13)
        << "a gold-hearted member's raise is 3";
    EXPECT_EQ(sql("SELECT payRate FROM GameCharacter WHERE gameCharacterId = " + std::to_string(c) + ";"), 12)
        << "a professional's raise is 2";
    EXPECT_EQ(sql("SELECT payRate FROM GameCharacter WHERE gameCharacterId = " + std::to_string(b) + ";"), 10);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM CaptainsLog WHERE logEntry LIKE 'Crew Ashe has reached level 30 as a %';"), 1);
    EXPECT_EQ(hub->wagesStatus()->getStatusText(), "All crew wages paid.");
}

// A level-up's pay raise rolls only for the chance raises (raise value 0 or
// -2); a fixed raise (a pay trait of 2 or 3, the captain's -3) takes no draw,
// so every later draw of the payday stays where a fixed raise leaves it.
TEST_F(ZoneServicesTest, OnlyAChanceRaiseDrawsOnALevelUp)
{
    const int zone = landInTown();
    const int captain = addMember({"Captain", 1, 200, 90, 0, 1, 0, 200});
    const int a = addMember({"Ashe", 3, 200, 50, 0, 1, 10, 200});
    struct Row {
        const char* what;
        int member;   // the one member due, levelling up
        int traitId;  // its one pay trait
        bool rolls;
    };
    const Row rows[] = {
        {"no raise trait: a coin for +1", a, 13, true},
        {"professional: +2", a, 4, false},
        {"greedy: +2", a, 7, false},
        {"the captain: 0 whatever the trait", captain, 13, false},
    };
    // The number of draws a payday takes, read back from the generator.
    auto drawsOf = [&](const Row& r) {
        const std::string id = std::to_string(r.member);
        exec("UPDATE GameCharacter SET payTurn = 200, payRate = 10; UPDATE Character SET level = 1, experience = 0; "
             "DELETE FROM GameCharacterTrait; DELETE FROM GameTalent;");
        exec("UPDATE GameCharacter SET payTurn = 100 WHERE gameCharacterId = " + id + ";");
        exec("UPDATE Character SET level = 29, experience = " +
             std::to_string(levelXp(30, r.member == captain ? 1 : 3)) + " WHERE _id = " + id + ";");
        exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows) VALUES (" + id + ", " +
             std::to_string(r.traitId) + ", 1);");
        KVRegionMapScene* map = openOwnMap();
        EXPECT_NE(map, nullptr);
        KVZone* hub = map != nullptr ? KVZone::create(zone, map) : nullptr;
        EXPECT_NE(hub, nullptr);
        if (hub == nullptr) {
            return -1;
        }
        KVEZoneCrewResultModel* rec = hub->wagesStatus();
        EXPECT_EQ(rec->getItems()->count(), 1u);
        constexpr uint32_t kSeed = 7;
        setRandomState(kSeed);
        sgtest::inCallersStep(*databases().save->getDb(), [&] { hub->wagesAction(rec); });
        const uint32_t after = getRandomState();
        EXPECT_EQ(sql(level(r.member)), 30);
        map->removeFromParentAndCleanup(true);
        setRandomState(kSeed);
        for (int n = 0; n < 1000; ++n) {
            if (getRandomState() == after) {
                return n;
            }
            nextRandomValue();
        }
        return -1;
    };
    // Ashe's rows differ only in the raise: trait 13 and the fixed ones
    // train no skill and change no spirit.
    const int fixed = drawsOf(rows[1]);
    ASSERT_GT(fixed, 0);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        if (r.member == a) {
            EXPECT_EQ(drawsOf(r), fixed + (r.rolls ? 1 : 0));
        }
    }
    // The captain levels up along the same draws as a fixed raise.
    EXPECT_EQ(drawsOf(rows[3]), fixed) << rows[3].what;
}

// Landing talents: a repair talent mends at most two damaged compartments
// on a new arrival and is marked used; an undamaged ship leaves it ready.
TEST_F(ZoneServicesTest, LandingRepairTalent)
{
    exec("UPDATE GameConfig SET baseDeathChance = 90;");
    const int zone = addZone(1, 3, 2, 8, 12, 5);
    setRep(2, 10);
    const int mechanic = addMember({"Ashe", 2, 200, 90, 0, 1, 10, 200});
    exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
         std::to_string(mechanic) + ", 401, 1, 0);");
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "sound");
        exec("UPDATE ShipDeckCompartment SET componentDamage = 0; DELETE FROM GameState WHERE stateType = 48;");
        if (damaged) {
            exec("UPDATE ShipDeckCompartment SET componentDamage = 50 WHERE gameShipId = " + std::to_string(ship) +
                 ";");
        }
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        KVZone* hub = KVZone::create(zone, map);
        ASSERT_NE(hub, nullptr);
        const int mended = sql("SELECT COUNT(*) FROM ShipDeckCompartment WHERE gameShipId = " + std::to_string(ship) +
                               " AND componentDamage < 50 AND componentDamage >= 0;");
        const int compartments =
            sql("SELECT COUNT(*) FROM ShipDeckCompartment WHERE gameShipId = " + std::to_string(ship) + ";");
        if (damaged) {
            EXPECT_EQ(mended, std::min(2, compartments));
            EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent WHERE talentType = 401;"), 200);
        } else {
            EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent WHERE talentType = 401;"), 0);
        }
        map->removeFromParentAndCleanup(true);
    }
}

namespace {

// The texts of the entries the landing put into the hub's event log.
std::vector<std::string> loggedTexts(KVRegionMapScene* map)
{
    std::vector<std::string> texts;
    sg::SGArray* log = map->hudEvents().eventLog();
    for (unsigned i = 0; log != nullptr && i < log->count(); ++i) {
        texts.push_back(static_cast<KVEShipsLogModel*>(log->objectAtIndex(i))->getLogEntry());
    }
    return texts;
}

bool anyStartsWith(const std::vector<std::string>& texts, const std::string& start)
{
    for (const std::string& t : texts) {
        if (t.rfind(start, 0) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

// A payday replays from its seed. It draws, in order: the spirit gain by the
// zone's economy, the morale an unpaid member would lose by its population,
// the captain's charisma roll, a payday talent's bonus when one fires, then
// one pick per listed member. Two plain members (no level-up, no pay trait)
// therefore take five draws, six with the talent, and the charisma roll is
// the third: under seed 20 the second draw is 92 and the third 2 (mod 100),
// so a captain of charisma 10 reads the new hand's hidden trait.
TEST_F(ZoneServicesTest, APaydayReplaysItsDiceFromTheSeed)
{
    const int zone = landInTown();
    exec("UPDATE map.MapZone SET populationRating = 6 WHERE _id = " + std::to_string(zone) + ";");
    constexpr uint32_t kSeed = 20;
    constexpr int kCharisma = 10;
    setRandomState(kSeed);
    nextRandomValue();
    ASSERT_GE(nextRandomValue() % 100, kCharisma) << "the second draw alone would reveal nothing";
    ASSERT_LT(nextRandomValue() % 100, kCharisma);

    // The captain comes first (gameCharacterId 1 is the captain's) and is
    // paid up.
    const int captain = addMember({"Captain", 1, 200, 90, 0, 1, 0, 200});
    exec("UPDATE GameCharacter SET attCharisma = " + std::to_string(kCharisma) +
         " WHERE gameCharacterId = " + std::to_string(captain) + ";");
    const int a = addMember({"Ashe", 3, 200, 50, 0, 1, 10, 100});
    addMember({"Bren", 3, 200, 50, 0, 1, 10, 100});
    exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows) VALUES (" + std::to_string(a) +
         ", 205, 0);");
    for (bool cheer : {false, true}) {
        SCOPED_TRACE(cheer ? "with a payday talent" : "plain");
        exec("UPDATE GameCharacter SET payTurn = 100 WHERE crewTypeId = 3; UPDATE GameCharacterTrait SET "
             "characterKnows = 0;");
        if (cheer) {
            exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
                 std::to_string(captain) + ", 410, 1, 0);");
        }
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        KVZone* hub = KVZone::create(zone, map);
        ASSERT_NE(hub, nullptr);
        KVEZoneCrewResultModel* r = hub->wagesStatus();
        ASSERT_EQ(r->getItems()->count(), 2u);

        setRandomState(kSeed);
        sgtest::inCallersStep(*databases().save->getDb(), [&] { hub->wagesAction(r); });
        const uint32_t after = getRandomState();
        setRandomState(kSeed);
        // The two spirit values, the charisma roll and the talent's bonus:
        // the order of pay is the engine's pick, not a draw here.
        for (int i = 0; i < (cheer ? 4 : 3); ++i) {
            nextRandomValue();
        }
        EXPECT_EQ(after, getRandomState());
        EXPECT_EQ(r->getCost(), 50);
        EXPECT_EQ(sql("SELECT characterKnows FROM GameCharacterTrait WHERE gameCharacterId = " + std::to_string(a) +
                      ";"),
                  1)
            << "the charisma roll is the third draw";
        EXPECT_TRUE(anyStartsWith(loggedTexts(map), "Learned Ashe has Wayfarer Trait"));
        map->removeFromParentAndCleanup(true);
    }
}

// The other landing talents, each held by a skilled officer on a new
// arrival: what it finds is written to the save and told in the hub's
// event list, and the talent is marked used.
TEST_F(ZoneServicesTest, LandingTalentsOtherThanRepair)
{
    struct Case {
        const char* name;
        int talentType;  // the kind a crew member holds
        int zoneType;
        const char* skill;
        const char* logStart;
        std::function<void(int zone, int holder)> prepare;
        std::function<void(int zone, int holder)> check;
    };
    const auto known = [this](const std::string& table, const std::string& where) {
        return sql("SELECT COUNT(*) FROM " + table + " WHERE characterKnows = 1 AND " + where + ";");
    };
    const auto addContacts = [this](int zone, int firstFaction, int lastFaction) {
        for (int f = firstFaction; f <= lastFaction; ++f) {
            exec("INSERT INTO GameContact (contactId, createdTurn, factionId, faceId, displayName, influenceScore, "
                 "influenceScoreMax, mapZoneId, contactRep, characterKnows, characterWanted, contactUsedTurn, "
                 "storyContactId) VALUES (1, 100, " + std::to_string(f) + ", 1, 'Vess', 10, 10, " +
                 std::to_string(zone) + ", 0, 0, 0, 0, 0);");
        }
    };
    const Case cases[] = {
        {"hidden trait found", 7700, 3, "skCommand", "Discovered that Ashe has Wayfarer Trait.",
         [this](int, int holder) {
             exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows) VALUES (" +
                  std::to_string(holder) + ", 205, 0);");
         },
         [&](int, int holder) {
             EXPECT_EQ(known("GameCharacterTrait", "traitId = 205 AND gameCharacterId = " + std::to_string(holder)),
                       1);
         }},
        {"rumour heard", 7701, 3, "skNegotiate", "Starport Boom at Far Port: Learned a Zone Rumor",
         [this](int, int) {
             exec("INSERT INTO map.MapZone (name, planetId, zoneType, factionId) VALUES ('Far Port', 9002, 3, 2);");
             exec("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows) VALUES "
                  "((SELECT MAX(_id) FROM map.MapZone), 9, 190, 400, 0);");
         },
         [&](int, int) { EXPECT_EQ(known("RumorZone", "rumorType = 9"), 1); }},
        {"contact met", 196, 3, "skElectronics", "Learned of ",
         [&](int zone, int) { addContacts(zone, 2, 2); },
         [&](int, int) { EXPECT_EQ(known("GameContact", "factionId = 2"), 1); }},
        {"contact met in the wilderness", 114, 9, "skExplorer", "Learned of ",
         [&](int zone, int) { addContacts(zone, 1, 9); },
         [&](int, int) { EXPECT_EQ(known("GameContact", "factionId BETWEEN 1 AND 9"), 1); }},
        {"free medical care", 260, 3, "skDoctor", "Free medical care adds ",
         [](int, int) {},
         [this](int, int) {
             const int rep = sql("SELECT rep FROM CharacterRank WHERE factionId = 2;");
             EXPECT_GE(rep, 10 + 2);
             EXPECT_LE(rep, 10 + 10);
         }},
        {"intel records", 134, 3, "skStealth", "Uncovered ",
         [](int, int) {},
         [this](int, int) {
             EXPECT_EQ(sql("SELECT COUNT(*) FROM GameRecord WHERE recordCount BETWEEN 4 AND 8 AND factionId = 3 AND "
                           "planetId = 9001 AND turnCreated = 200;"),
                       1)
                 << "no conflict: the planet's faction";
         }},
        {"scientific intel", 404, 9, "skExplorer", "Uncovered ",
         [](int, int) {},
         [this](int, int) {
             EXPECT_EQ(sql("SELECT COUNT(*) FROM GameRecord WHERE factionId IN (50, 51) AND recordCount > 0;"), 1);
         }},
    };
    exec("UPDATE GameConfig SET baseDeathChance = 90;");
    setRandomState(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameCharacter; DELETE FROM Character; DELETE FROM GameTalent; DELETE FROM "
             "GameCharacterTrait; DELETE FROM GameContact; DELETE FROM GameRecord; DELETE FROM RumorZone; DELETE "
             "FROM GameState WHERE stateType = 48;");
        const int zone = addZone(1, c.zoneType, 2, 8, 12, 5);
        setRep(2, 10);
        const int holder = addMember({"Ashe", 2, 200, 90, 0, 1, 10, 200});
        exec(std::string("UPDATE GameCharacter SET ") + c.skill + " = 95 WHERE gameCharacterId = " +
             std::to_string(holder) + ";");
        exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
             std::to_string(holder) + ", " + std::to_string(c.talentType) + ", 1, 0);");
        c.prepare(zone, holder);
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        // A ship's infirmary beyond what the town's economy offers.
        map->getShipFigure()->getShipSummary()->setMedicalRating(20);
        KVZone* hub = KVZone::create(zone, map);
        ASSERT_NE(hub, nullptr);
        ASSERT_TRUE(hub->isNewArrival());
        const std::vector<std::string> texts = loggedTexts(map);
        EXPECT_TRUE(anyStartsWith(texts, c.logStart)) << (texts.empty() ? "no entry" : texts.back());
        EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent WHERE talentType = " + std::to_string(c.talentType) +
                      ";"),
                  200);
        c.check(zone, holder);
        map->removeFromParentAndCleanup(true);
    }
}

// An overhaul crew's landing talent mends several compartments at once: its
// entry carries the damage repaired, so that the event's hover and icon
// tell it.
TEST_F(ZoneServicesTest, AnOverhaulEntryCarriesTheDamageRepaired)
{
    exec("UPDATE GameConfig SET baseDeathChance = 90;");
    const int zone = addZone(1, 3, 2, 8, 12, 5);
    setRep(2, 10);
    const int mechanic = addMember({"Ashe", 2, 200, 90, 0, 1, 10, 200});
    exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
         std::to_string(mechanic) + ", 402, 1, 0);");
    exec("UPDATE ShipDeckCompartment SET componentDamage = 90 WHERE gameShipId = " + std::to_string(ship) + ";");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(KVZone::create(zone, map), nullptr);
    KVEShipsLogModel* overhaul = nullptr;
    sg::SGArray* log = map->hudEvents().eventLog();
    for (unsigned i = 0; log != nullptr && i < log->count(); ++i) {
        auto* entry = static_cast<KVEShipsLogModel*>(log->objectAtIndex(i));
        if (entry->getLogEntry().rfind("Repaired ", 0) == 0) {
            overhaul = entry;
        }
    }
    ASSERT_NE(overhaul, nullptr);
    int per = 0;
    int parts = 1;
    ASSERT_GE(std::sscanf(overhaul->getLogEntry().c_str(), "Repaired %d damage on %d", &per, &parts), 1);
    EXPECT_GE(per, 10);
    EXPECT_EQ(overhaul->getComponentDamage(), per * parts);
    map->removeFromParentAndCleanup(true);
}

// Desertion on a new arrival with what keeps crew aboard: a talent of the
// kind buys a stay for a raise (and one kind lifts the spirit too), the
// Loyal trait keeps its unhappy holder without a word, a charismatic
// officer's Magnetic trait keeps everyone and says so once, and the same
// trait on ordinary crew keeps no one.
TEST_F(ZoneServicesTest, DesertionTalentsAndTraits)
{
    struct Case {
        const char* name;
        int talentType;  // 0: none
        int trait;       // 0: none
        bool traitOnOfficer;
        int atRisk;
        int deserted;
        const char* logged;  // nullptr: no entry of this kind
    };
    const Case cases[] = {
        {"a raise", 405, 0, false, 1, 0, "Dex did not desert in return for a $2 raise."},
        {"a raise and a rallying word", 7702, 0, false, 1, 0, "Dex did not desert in return for a $2 raise."},
        {"loyal", 0, 75, false, 1, 0, nullptr},
        {"magnetic officer", 0, 12, true, 2, 0, "Bren's Magnetic Trait has prevented 2 crew from abandoning our ship."},
        {"magnetic deckhand", 0, 12, false, 1, 1, "Dex left and did not return."},
    };
    exec("UPDATE GameConfig SET baseDeathChance = 0;");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRandomState(5);
        exec("DELETE FROM GameCharacter; DELETE FROM Character; DELETE FROM GameTalent; DELETE FROM "
             "GameCharacterTrait; DELETE FROM CaptainsLog; DELETE FROM GameScore; DELETE FROM GameState WHERE "
             "stateType IN (48, 3019);");
        const int zone = addZone(1, 3, 2, 8, 12, 5);
        setRep(2, 10);
        const int officer = addMember({"Bren", 2, 200, 90, 0, 1, 10, 200});
        exec("UPDATE GameCharacter SET skCommand = 30, attCharisma = 95 WHERE gameCharacterId = " +
             std::to_string(officer) + ";");
        std::vector<int> risky;
        for (int i = 0; i < c.atRisk; ++i) {
            risky.push_back(addMember({"Dex", 3, 200, 20, 0, 1, 5, 200}));
        }
        const int content = addMember({"Kell", 3, 200, 90, 0, 1, 5, 200});
        if (c.talentType != 0) {
            exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
                 std::to_string(officer) + ", " + std::to_string(c.talentType) + ", 1, 0);");
        }
        if (c.trait != 0) {
            const int holder = c.traitOnOfficer ? officer : (c.trait == 75 ? risky.front() : content);
            exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows) VALUES (" +
                 std::to_string(holder) + ", " + std::to_string(c.trait) + ", 1);");
        }
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        KVZone* hub = KVZone::create(zone, map);
        ASSERT_NE(hub, nullptr);
        ASSERT_TRUE(hub->isNewArrival());
        int left = 0;
        for (int id : risky) {
            left += sql("SELECT COUNT(*) FROM GameCharacter WHERE gameCharacterId = " + std::to_string(id) + ";") == 0;
        }
        EXPECT_EQ(left, c.deserted);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCharacter WHERE gameCharacterId = " + std::to_string(content) + ";"), 1);
        const std::vector<std::string> texts = loggedTexts(map);
        if (c.logged != nullptr) {
            EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string(c.logged)), 1);
        } else {
            EXPECT_FALSE(anyStartsWith(texts, "Dex")) << "the Loyal trait says nothing";
            EXPECT_EQ(map->getShipFigure()->getCrewMember(risky.front())->getSpirit(), 40) << "in memory";
            EXPECT_EQ(sql("SELECT spirit FROM Character WHERE _id = " + std::to_string(risky.front()) + ";"), 20)
                << "the save keeps the old spirit";
        }
        if (c.talentType != 0) {
            const int dex = risky.front();
            EXPECT_EQ(sql("SELECT payRate FROM GameCharacter WHERE gameCharacterId = " + std::to_string(dex) + ";"), 7);
            EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent;"), 200);
            const int spirit = sql("SELECT spirit FROM Character WHERE _id = " + std::to_string(dex) + ";");
            if (c.talentType == 7702) {
                EXPECT_GE(spirit, 20 + 10) << "lifted by at least 10";
            } else {
                EXPECT_EQ(spirit, 20);
            }
        }
        map->removeFromParentAndCleanup(true);
    }
}

// A raise the save refuses to record keeps nothing of the talent's deal:
// the member's wage in memory and in the save is the old one, the talent is
// still ready, the rallying word lifts no spirit and the hub's log says
// nothing of a raise.
TEST_F(ZoneServicesTest, ARaiseTheSaveRefusesLeavesTheWageTheTalentAndTheLogAsTheSave)
{
    exec("UPDATE GameConfig SET baseDeathChance = 0;");
    setRandomState(5);
    const int zone = addZone(1, 3, 2, 8, 12, 5);
    setRep(2, 10);
    const int officer = addMember({"Bren", 2, 200, 90, 0, 1, 10, 200});
    exec("UPDATE GameCharacter SET skCommand = 30 WHERE gameCharacterId = " + std::to_string(officer) + ";");
    const int dex = addMember({"Dex", 3, 200, 20, 0, 1, 5, 200});
    addMember({"Kell", 3, 200, 90, 0, 1, 5, 200});
    // The talent that buys a stay with a raise and a rallying word.
    exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) VALUES (" +
         std::to_string(officer) + ", 7702, 1, 0);");
    exec("CREATE TEMP TRIGGER raise_fault BEFORE UPDATE OF payRate ON GameCharacter BEGIN SELECT RAISE(ABORT, "
         "'raise fault'); END;");
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = KVZone::create(zone, map);
    exec("DROP TRIGGER raise_fault;");
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(hub->isNewArrival());
    KVEGameCharacterModel* held = map->getShipFigure()->getCrewMember(dex);
    ASSERT_NE(held, nullptr) << "Dex is still aboard";
    EXPECT_EQ(held->getPayRate(), 5) << "the wage in memory is the save's";
    EXPECT_EQ(sql("SELECT payRate FROM GameCharacter WHERE gameCharacterId = " + std::to_string(dex) + ";"), 5);
    EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent;"), 0) << "the talent is still ready";
    EXPECT_EQ(held->getSpirit(), 20) << "no rallying word lifted it";
    EXPECT_EQ(sql("SELECT spirit FROM Character WHERE _id = " + std::to_string(dex) + ";"), 20);
    const std::vector<std::string> texts = loggedTexts(map);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string("Dex did not desert in return for a $2 raise.")), 0);
    map->removeFromParentAndCleanup(true);
}

// Contagion on landing, with the shared generator fixed: a new arrival in
// a town under Crimson Pox or First Infections gives a crew member a new
// trait, written to the save with its captain's log row and known to the
// member in memory; the same draws change nothing in a wilderness, without
// the rumour or when the ship was already there.
TEST_F(ZoneServicesTest, ContagionOnANewArrivalWithAFixedSeed)
{
    struct Case {
        const char* name;
        int rumor, zoneType;
        bool alreadyThere;
        uint32_t seed;
        bool infected;
    };
    const Case cases[] = {
        {"crimson pox in a town", 16, 3, false, kPoxSeed, true},
        {"first infections in a town", 15, 3, false, kFirstInfectionSeed, true},
        {"first infections spare a draw the pox would take", 15, 3, false, kPoxSeed, false},
        {"crimson pox in the wilderness", 16, 9, false, kPoxSeed, false},
        {"no rumour", 0, 3, false, kPoxSeed, false},
        {"landing again", 16, 3, true, kPoxSeed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM GameCharacter; DELETE FROM Character; DELETE FROM GameCharacterTrait; DELETE FROM "
             "CaptainsLog; DELETE FROM RumorZone; DELETE FROM GameState WHERE stateType = 48;");
        const int zone = addZone(1, c.zoneType, 2, 8, 2, 1);
        setRep(2, 10);
        if (c.rumor != 0) {
            exec("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows) VALUES (" +
                 std::to_string(zone) + ", " + std::to_string(c.rumor) + ", 190, 400, 1);");
        }
        if (c.alreadyThere) {
            exec("INSERT INTO GameState (stateType, stateStatus) VALUES (48, " + std::to_string(zone) + ");");
        }
        const int member = addMember({"Ashe", 3, 200, 90, 0, 1, 10, 200});
        KVRegionMapScene* map = openOwnMap();
        ASSERT_NE(map, nullptr);
        setRandomState(c.seed);
        KVZone* hub = KVZone::create(zone, map);
        ASSERT_NE(hub, nullptr);
        const int traits = sql("SELECT COUNT(*) FROM GameCharacterTrait WHERE gameCharacterId = " +
                               std::to_string(member) + ";");
        EXPECT_EQ(traits, c.infected ? 1 : 0);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM CaptainsLog WHERE logEntry LIKE 'Ashe has been too close to contagions "
                      "and gained a new Trait: %';"),
                  c.infected ? 1 : 0);
        sg::SGArray* held = map->getShipFigure()->getCrewMember(member)->getTraits();
        EXPECT_EQ(held != nullptr ? static_cast<int>(held->count()) : 0, traits) << "the member knows it in memory";
        map->removeFromParentAndCleanup(true);
    }
}

// Recruiting and the starport's rows follow the zone.
// A player lands at a big indie starport and rests the pointer on the
// Purchase New Ship button of the starport bar: the box under it names the
// row and shows its summary only.
TEST_F(ZoneServicesTest, RestingOnTheNewShipButtonNamesTheRow)
{
    const int zone = addZone(1, 3, 0, 9, 12, 5);
    exec("DELETE FROM GameState WHERE stateType = 48;");
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (48, " + std::to_string(zone) + ");");
    setRep(0, 10);
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    KVZone* hub = landThroughTheMap(map);
    ASSERT_NE(hub, nullptr);
    sgtest::DrawnControl button;
    ASSERT_TRUE(sgtest::findDrawnIcon(hub->getServicePanelNode(), "icon_landed_newship.png", &button));
    sg::SGMenuItem* item = serviceBody(hub, 8);
    ASSERT_NE(item, nullptr);
    auto* box = dynamic_cast<KVHoverLateZoneService*>(item->getHoverNode());
    ASSERT_NE(box, nullptr);
    restAt(button.point);
    tick(0.1f);
    ASSERT_TRUE(box->isVisible());
    std::vector<std::string> texts;
    std::function<void(sg::SGNode*)> read = [&](sg::SGNode* node) {
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
            texts.emplace_back(label->getString());
        }
        sg::SGArray* children = node->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            read(static_cast<sg::SGNode*>(children->objectAtIndex(i)));
        }
    };
    read(box);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Purchase New Ship"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(),
                        "The shipyards are producing new hulls for purchase. Any purchased ship will go into dry dock "
                        "for upgrade."),
              texts.end())
        << "the box shows the row's summary, not its explanation";
    moveOn();
}

TEST_F(ZoneServicesTest, RecruitAndStarportRows)
{
    struct Case {
        const char* name;
        int faction, starport;
        int rumor;
        bool recruit, upgrade, newShip;
        const char* upgradeText;
    } cases[] = {
        {"big indie port", 0, 9, 0, true, true, true, nullptr},
        {"small port", 2, 5, 0, true, false, false,
         "Without expert mechanics and immense equipment, there will be no retrofits here (Requires Starport 6+)."},
        {"closed port", 2, 9, 5, true, false, false, "All starport services are unavailable."},
        {"Templars", 10, 9, 0, false, true, true, nullptr},
    };
    KVRegionMapScene* map = openOwnMap();
    ASSERT_NE(map, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int zone = addZone(1, 3, c.faction, c.starport, 12, 5);
        setRep(c.faction, 10);
        map->getCharacterRank(c.faction)->setRep(10);
        map->getCharacterRank(c.faction)->setRank(3);
        exec("DELETE FROM RumorZone;");
        if (c.rumor != 0) {
            exec("INSERT INTO RumorZone (mapZoneId, rumorType, turnStarted, turnEnding, characterKnows) VALUES (" +
                 std::to_string(zone) + ", " + std::to_string(c.rumor) + ", 190, 400, 1);");
        }
        exec("INSERT INTO GameZoneState (mapZoneId, createdTurn, zoneSpice, zoneRecruits, zoneDoctor, explorerRuns) "
             "VALUES (" + std::to_string(zone) + ", 200, 10, 2, 5, 1);");
        KVZone* hub = KVZone::create(zone, map);
        ASSERT_NE(hub, nullptr);
        KVEZoneCrewResultModel* recruit = hub->recruitStatus();
        EXPECT_EQ(recruit->getAvailable(), c.recruit) << recruit->getStatusText();
        EXPECT_EQ(recruit->getTitle(), "Recruit (2)");
        KVEZoneShipResultModel* upgrade = hub->upgradeShipStatus();
        EXPECT_EQ(upgrade->getAvailable(), c.upgrade);
        if (c.upgradeText != nullptr) {
            EXPECT_EQ(upgrade->getDetailText(), c.upgradeText);
        }
        EXPECT_EQ(hub->newShipStatus()->getAvailable(), c.newShip);
        KVEZoneShipResultModel* dock = hub->dryDockStatus();
        EXPECT_FALSE(dock->getAvailable()) << "no ship waits in dry dock";
        if (c.rumor == 0 && c.starport >= 9) {
            EXPECT_EQ(dock->getDetailText(), "We currently have no ships in dry dock storage.");
        }
    }
}
