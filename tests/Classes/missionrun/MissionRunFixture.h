/*
 * Test fixtures on GoogleTest, in two layers, that drive the screen resolving a mission step. The
 * base layer fills the save with rows in SetUp, writes missions and steps on request, and reaches
 * the screen either through the map and the hub or by making it directly. The second layer sets
 * zone ratings, money, standing, cargo and the captain's attributes, then reads back rows, result
 * lines, the log and what is left in the save. The layers share the map pointer and the ids of the
 * last mission written, so a mission has to be written before the helpers that use its ids.
 * Figures the running game also holds are set in both the save and the live models.
 */
#pragma once

// The mission-step screen over a real save: a region map, a landed zone with
// its hub, a contact and an accepted mission whose steps the tests write.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/map/RegionMapSaveFixture.h"
#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "db/datadb/CCGDataDb.h"
#include "extensions/SGTableView.h"
#include "hud/KVHudBarkBox.h"
#include "input/SGTouchDispatcher.h"
#include "labels/SGLabelBMFont.h"
#include "map/KVRegionMapHud.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItem.h"
#include "missionrun/KVZoneMissionRun.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/crew/KVETraitModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVRandom.h"
#include "services/KVBlockPlayerOpener.h"
#include "services/KVOrbitScreens.h"
#include "state/KVMapShipSprite.h"
#include "story/KVBlockPlayer.h"
#include "story/KVESelectBlockBox.h"
#include "support/SGPressRow.h"
#include "zone/KVZone.h"

namespace missionruntest {


using Row = std::pair<std::string, int>;

// The side of both zones, of the contact and of each step written here, starting at standing 10;
// kRival is the side the steps are against, starting at 0.
constexpr int kFaction = 3;
constexpr int kRival = 4;

// Tests call cargoMission first, then landAndOpenHub for the player's route or screenFor for the
// screen alone. Time moves only when a helper ticks, so the waiting helpers count ticks of 0.1 and
// give up with null.
class MissionRunTest : public maptest::RegionMapSaveTest {
protected:
    void SetUp() override
    {
        // The base goes first because the statements below need the save it sets up. When it skips
        // the test nothing is seeded, which is why TearDown checks director and scene for null.
        RegionMapSaveTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        KVZone::registerOpener();
        KVZoneMissionRun::registerOpener();
        KVHudBarkBox::setMaker(nullptr);
        // Emptied so that counts taken later, such as failedMissions, start from zero and see just
        // what the test caused.
        exec("DELETE FROM GameMission; DELETE FROM GameMissionSegment; DELETE FROM GameMissionItem;");
        exec("DELETE FROM GameScore; DELETE FROM GameState; DELETE FROM GameCombatPending; DELETE FROM GameBlockZone;");
        exec("UPDATE GameData SET money = 500, xpScale = 1.0, goldScale = 1.0;");
        zone = addZone(1, 3, kFaction, 5, 5, 5);
        otherZone = addZone(2, 3, kFaction, 5, 5, 5);
        // The row of type 48 carries the landed zone's id. prepare clears the other state rows but
        // spares this one, so the landing outlasts repeated calls.
        exec("INSERT INTO GameState (stateType, stateStatus) VALUES (48, " + std::to_string(zone) + ");");
        setRep(kFaction, 10);
        setRep(kRival, 0);
        // Its id apart from the steps' ids, as the hub's buttons carry both.
        exec("INSERT INTO GameContact (_id, contactId, createdTurn, factionId, faceId, displayName, influenceScore, "
             "influenceScoreMax, mapZoneId, contactRep, characterKnows, characterWanted, contactUsedTurn, "
             "missionGoalId, missionGoalType, storyContactId, isStarred) VALUES (900, 1, 35, " +
             std::to_string(kFaction) + ", 3, 'Ilsa Vane', 10, 50, " + std::to_string(zone) +
             ", 5, 1, 0, 0, 0, 0, 0, 0);");
        // Reads back the id given above, 900, which holds as long as no contact in the save has a
        // higher one.
        contact = sql("SELECT MAX(_id) FROM GameContact;");
    }
    void TearDown() override
    {
        // The hook is set on the class, not on a screen, so it would outlive this test and reach
        // the next one if it were left in place.
        KVZoneMissionRun::setResolutionFault(nullptr);
        // The hub and the step's screen leave while the map still stands.
        if (director != nullptr && director->getSceneStackCount() > 1) {
            // The tick gives the director a frame to carry out the change of scene before the
            // children are removed below.
            director->popToRootScene();
            tick(0.1f);
        }
        if (scene != nullptr) {
            // Done before the base's TearDown, since the map was created with plain pointers to
            // the databases that the base fixture provides.
            scene->removeAllChildrenWithCleanup(true);
        }
        KVOrbitScreens::setMissionRunMaker(nullptr);
        RegionMapSaveTest::TearDown();
    }

    // An accepted cargo mission: pick the crate up here (segment 1), then
    // deliver it at the other zone (segment 2) when `twoSegments`.
    int cargoMission(int action, int payment, int endTurn = 900, bool twoSegments = true, int type = 3,
                     int segmentType = 2)
    {
        // The mission's row comes first because the segments and steps carry its id. The requires
        // columns are all 0, so no edict, rank, guest, prisoner or package is asked for.
        exec("INSERT INTO GameMission (contactId, factionId, createdTurn, endTurn, mapZoneStartId, missionType, "
             "acceptState, gameConflictId, missionTitle, missionDesc, requiresEdict, requiresRank, requiresGuest, "
             "requiresPrisoner, requiresPackage) VALUES (" +
             std::to_string(contact) + ", " + std::to_string(kFaction) + ", 200, " + std::to_string(endTurn) + ", " +
             std::to_string(zone) + ", " + std::to_string(type) + ", 0, 0, 'Spice Run', 'Carry spice.', 0, 0, 0, 0, "
             "0);");
        // Kept in the member before any segment is written: addSegmentWithStep takes the mission
        // from there, not from a parameter. A second call moves mission and firstStep on to the
        // newer mission.
        mission = sql("SELECT MAX(_id) FROM GameMission;");
        firstStep = addSegmentWithStep(segmentType, action, payment, zone, 2, "crate of spice");
        if (twoSegments) {
            // For example, cargoMission(100, 500) gives a first step of payment 500 at zone and a
            // second of action 100 and payment 800 at otherZone. With twoSegments false,
            // secondStep keeps its earlier value, 0 in a new fixture.
            secondStep = addSegmentWithStep(3, 100, 800, otherZone, -2, "crate of spice");
        }
        return mission;
    }
    // Writes a segment and its one step under the current mission and returns the step's id. knows
    // goes to the step's characterKnows column; cargoMission passes 2 for the pickup and -2 for
    // the delivery.
    int addSegmentWithStep(int segmentType, int action, int payment, int stepZone, int knows, const std::string& desc)
    {
        exec("INSERT INTO GameMissionSegment (missionId, counter, counterMax, segmentTypeId, segmentTitle, "
             "segmentDesc) VALUES (" + std::to_string(mission) + ", 0, 0, " + std::to_string(segmentType) +
             ", 'Cargo', '" + desc + "');");
        // Read back at once, while the new segment still has the highest id, because the step's
        // row refers to it.
        const int segment = sql("SELECT MAX(_id) FROM GameMissionSegment;");
        exec("INSERT INTO GameMissionStep (missionId, missionSegmentId, forContactId, againstContactId, forFactionId, "
             "againstFactionId, missionActionId, payment, mapZoneId, counterValue, altId, altCount, characterKnows, "
             "stepTitle, stepDesc, winBlockId, lossBlockId, preBlockId) VALUES (" +
             std::to_string(mission) + ", " + std::to_string(segment) + ", " + std::to_string(contact) + ", -1, " +
             std::to_string(kFaction) + ", " + std::to_string(kRival) + ", " + std::to_string(action) + ", " +
             std::to_string(payment) + ", " + std::to_string(stepZone) + ", 0, -1, -1, " + std::to_string(knows) +
             ", 'Meet the quartermaster.', 'Quartermaster', 0, 0, 0);");
        return sql("SELECT MAX(_id) FROM GameMissionStep;");
    }

    // A step of the mission in a segment already written.
    int addSegmentWithStepIn(int segment)
    {
        // The step is fixed at action 100 and payment 100 in the landed zone. firstStep is left
        // alone, so setStepColumns and stepAlive still work on the earlier step; the caller keeps
        // the returned id.
        exec("INSERT INTO GameMissionStep (missionId, missionSegmentId, forContactId, againstContactId, forFactionId, "
             "againstFactionId, missionActionId, payment, mapZoneId, counterValue, altId, altCount, characterKnows, "
             "stepTitle, stepDesc, winBlockId, lossBlockId, preBlockId) VALUES (" +
             std::to_string(mission) + ", " + std::to_string(segment) + ", " + std::to_string(contact) + ", -1, " +
             std::to_string(kFaction) + ", " + std::to_string(kRival) + ", 100, 100, " + std::to_string(zone) +
             ", 0, -1, -1, 2, 'Go.', 'Go', 0, 0, 0);");
        return sql("SELECT MAX(_id) FROM GameMissionStep;");
    }
    // The game made again from the save after a step it undid: the map in
    // play from then on, its box telling the save's reason (any, when none
    // is given), read and closed.
    KVRegionMapScene* madeAgainAfter(KVRegionMapScene* before, const std::string& reason)
    {
        tick(0.1f);
        // A new game shows as a map at another address than the one before, so the caller must
        // hand in the pointer it had before the step was undone.
        KVRegionMapScene* again = mapInPlay();
        if (again == nullptr || again == before) {
            // Records a failure without ending the test, so the caller has to check for null
            // before using the result.
            ADD_FAILURE() << "the game was not made again";
            return nullptr;
        }
        // From here the other helpers work on the new map. It needs the HUD handed over again, as
        // openOwnMap did for the first one.
        map = again;
        map->setHud(&hud);
        const std::string told = undoneBox();
        if (reason.empty()) {
            // rfind from position 0 can match only at the start, so this checks that the box
            // begins with the fixed text and lets any reason follow.
            EXPECT_EQ(told.rfind(KVRegionMapScene::kUndoneStepText, 0), 0u) << told;
        } else {
            EXPECT_EQ(told, std::string(KVRegionMapScene::kUndoneStepText) + reason);
        }
        EXPECT_TRUE(closeUndoneBox());
        // Gives the scenes above the root up to 20 ticks, 2 seconds of game time, to leave.
        for (int i = 0; i < 20 && director->getSceneStackCount() > 1; ++i) {
            tick(0.1f);
        }
        return again;
    }

    // Makes the map once; later calls return the same one and do not build it anew from rows
    // written since. Null when creation fails.
    KVRegionMapScene* openOwnMap()
    {
        if (map != nullptr) {
            return map;
        }
        map = KVRegionMapScene::create(databases().save.get(), databases().data.get(), nullptr, true);
        if (map != nullptr) {
            map->setHud(&hud);
            scene->addChild(map);
        }
        return map;
    }
    sg::SGNode* topScreen()
    {
        // Looks at the first child of the running scene, whatever else lies beside it. Null when
        // the scene is empty.
        sg::SGArray* children = director->getRunningScene()->getChildren();
        return children != nullptr && children->count() > 0 ? static_cast<sg::SGNode*>(children->objectAtIndex(0))
                                                            : nullptr;
    }
    // Ticks until the top screen is of type T, at most 40 times by default, which is 4 seconds of
    // game time. Null when it never comes.
    template <class T>
    T* waitFor(int steps = 40)
    {
        T* found = nullptr;
        for (int i = 0; i < steps && found == nullptr; ++i) {
            // The tick comes before the look, so even a screen already in place is found only
            // after one step. An empty scene casts to null and the wait goes on.
            tick(0.1f);
            found = dynamic_cast<T*>(topScreen());
        }
        return found;
    }
    // The story the block player shows, played through as a player would:
    // the page touched, the space bar, the choice typed. The step's screen
    // it gives back; null when the choice or the screen never comes.
    KVZoneMissionRun* playStoryThrough()
    {
        tick(0.9f);
        clickAt(sg::SGPoint(640, 360));
        pressKey(32);
        releaseKey(32);
        // The choice is typed only once its box is up; after 20 ticks without it the method gives
        // up and types nothing.
        if (waitFor<KVESelectBlockBox>(20) == nullptr) {
            return nullptr;
        }
        typeKey(67);
        return waitFor<KVZoneMissionRun>(30);
    }
    // The captain lands from the map and the hub comes up.
    KVZone* landAndOpenHub()
    {
        if (openOwnMap() == nullptr) {
            return nullptr;
        }
        // Lets the map settle before the landing is asked for, for up to 60 ticks, 6 seconds of
        // game time.
        for (int i = 0; i < 60 && !map->isIdle(); ++i) {
            tick(0.1f);
        }
        map->returnToLandingZone();
        return waitFor<KVZone>();
    }
    // Walks the tree depth first and takes a parent before its children, so out is in tree order
    // and its front is the first match. The children of a taken node are searched too, and a null
    // node adds nothing.
    static void collect(sg::SGNode* node, const std::function<bool(sg::SGNode*)>& take, std::vector<sg::SGNode*>& out)
    {
        if (node == nullptr) {
            return;
        }
        if (take(node)) {
            out.push_back(node);
        }
        sg::SGArray* children = node->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            collect(static_cast<sg::SGNode*>(children->objectAtIndex(i)), take, out);
        }
    }
    // Finds a button by the number attached to it, not by its text. The contact's id of 900 keeps
    // the contact's own button from matching a step's id. Null when no button carries the id.
    sg::SGMenuItem* stepButton(KVZone* hub, int stepId)
    {
        std::vector<sg::SGNode*> found;
        collect(
            hub->getContactsLayer(),
            [stepId](sg::SGNode* n) {
                auto* item = dynamic_cast<sg::SGMenuItem*>(n);
                // Each cast yields null for another kind of node or user object, so labels and
                // menu items without a number are passed over.
                auto* id = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
                return id != nullptr && id->getValue() == stepId;
            },
            found);
        return found.empty() ? nullptr : static_cast<sg::SGMenuItem*>(found.front());
    }
    std::vector<std::string> texts(sg::SGNode* root)
    {
        std::vector<sg::SGNode*> found;
        collect(root, [](sg::SGNode* n) { return dynamic_cast<sg::SGLabelBMFont*>(n) != nullptr; }, found);
        std::vector<std::string> out;
        for (sg::SGNode* n : found) {
            out.push_back(static_cast<sg::SGLabelBMFont*>(n)->getString());
        }
        return out;
    }
    // True when a single label contains the text; a sentence split over two labels is not found.
    // An empty text matches any label.
    bool showsText(sg::SGNode* root, const std::string& text)
    {
        for (const std::string& t : texts(root)) {
            if (t.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    static std::vector<std::string> rowTitles(KVZoneMissionRun* run)
    {
        // A run without a row array gives an empty list, the same as a table with no rows.
        std::vector<std::string> titles;
        sg::SGArray* rows = run->getRows();
        for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
            titles.push_back(static_cast<KVEGenericTableItem*>(rows->objectAtIndex(i))->getTitle());
        }
        return titles;
    }
    static bool hasLine(KVZoneMissionRun* run, const std::string& text)
    {
        // Matches part of a line, so a test can look for a fragment without the names or figures
        // around it.
        for (const auto& line : run->resultLines()) {
            if (line.text.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // The row of the table the player touches, where the table draws it.
    void touchRow(KVZoneMissionRun* run, int row)
    {
        // A failed ASSERT leaves only this method, which is why it returns void; the calling test
        // runs on with the failure recorded.
        ASSERT_TRUE(sgtest::pressRow(run->getTableView(), row, pressWay()));
    }
    sg::SGMenu* resultButtons(KVZoneMissionRun* run)
    {
        // Null when the run has no node with this tag or the node is not a menu, so a test can
        // also check that no buttons are shown.
        return dynamic_cast<sg::SGMenu*>(findByTag(run, KVZoneMissionRun::kButtonMenuTag));
    }
    bool inputOn() { return director->getTouchDispatcher()->isDispatchEvents(); }
    // Reads the save, not the running game's figure in map->getGameData(), so it shows what was
    // written to the database.
    int money() { return sql("SELECT money FROM GameData;"); }
    // A screen made directly over the map, as the orbit's maker makes it.
    KVZoneMissionRun* screenFor(int stepId)
    {
        // The map is opened first because the screen is created with it. The hub is not involved,
        // so the step needs no button there.
        if (map == nullptr && openOwnMap() == nullptr) {
            return nullptr;
        }
        KVZoneMissionRun* run = KVZoneMissionRun::create(zone, stepId, map);
        if (run != nullptr) {
            // The order of 20 draws the screen above the map, which was added with the default
            // order.
            scene->addChild(run, 20);
        }
        return run;
    }
    // Everything not committed is thrown away: what a commit kept stays.
    void dropUncommitted()
    {
        // Needs a transaction open on entry and opens a new one at once, so that later writes and
        // a later call have one to work in.
        exec("ROLLBACK;");
        exec("BEGIN;");
    }

    // Null until openOwnMap makes it; madeAgainAfter replaces it when the game is made again.
    KVRegionMapScene* map = nullptr;
    int zone = 0;
    int otherZone = 0;
    int contact = 0;
    // This and the step ids are 0 until cargoMission fills them.
    int mission = 0;
    int firstStep = 0;
    int secondStep = 0;
};

// The steps' rows and outcomes: the zone, money and standing on the spot,
// the step's columns, the goods, the captain's dice and the ship's log.
class MissionStepsTest : public MissionRunTest {
protected:
    // Writes all six columns on each call, so leaving out law, military or danger sets them back
    // to 0. For example, setZone(60, 60, 60) leaves lawType at 0. Only the landed zone changes.
    void setZone(int gov, int spice, int econ, int law = 0, int military = 0, int danger = 0)
    {
        exec("UPDATE map.MapZone SET govRating = " + std::to_string(gov) + ", spiceRating = " + std::to_string(spice) +
             ", econRating = " + std::to_string(econ) + ", lawType = " + std::to_string(law) +
             ", militaryRating = " + std::to_string(military) + ", dangerRating = " + std::to_string(danger) +
             " WHERE _id = " + std::to_string(zone) + ";");
    }
    // The save and the running game's own figures, which the screen reads.
    void setMoney(int value)
    {
        exec("UPDATE GameData SET money = " + std::to_string(value) + ";");
        // Before the map exists the save alone is changed. Afterwards the live figure must follow,
        // or the two would disagree.
        if (map != nullptr && map->getGameData() != nullptr) {
            map->getGameData()->setMoney(value);
        }
    }
    void setStanding(int rep)
    {
        // Touches kFaction only; kRival stays at the 0 that SetUp gave it.
        setRep(kFaction, rep);
        if (map != nullptr && map->getCharacterRank(kFaction) != nullptr) {
            map->getCharacterRank(kFaction)->setRep(rep);
        }
    }
    static std::string allLines(KVZoneMissionRun* run)
    {
        std::string out;
        for (const auto& line : run->resultLines()) {
            out += line.text + "\n";
        }
        return out;
    }
    // SUM over no rows is NULL, so COALESCE turns "no such score yet" into 0.
    int failedMissions() { return sql("SELECT COALESCE(SUM(scoreValue), 0) FROM GameScore WHERE scoreType = 9;"); }
    // Selects by mission, so in a mission of two segments both get the same counter and maximum.
    void setSegment(int counter, int counterMax)
    {
        exec("UPDATE GameMissionSegment SET counter = " + std::to_string(counter) +
             ", counterMax = " + std::to_string(counterMax) + " WHERE missionId = " + std::to_string(mission) + ";");
    }
    // Takes the SET list as plain SQL, for example "payment = 0, counterValue = 2", and applies it
    // to firstStep, so the mission must be written before.
    void setStepColumns(const std::string& assignments)
    {
        exec("UPDATE GameMissionStep SET " + assignments + " WHERE _id = " + std::to_string(firstStep) + ";");
    }
    // Ties the item to the current mission, so cargoMission has to come first. Items are legal and
    // belong to no faction.
    void addItem(int type, const std::string& name)
    {
        exec("INSERT INTO GameMissionItem (missionId, itemType, itemName, itemDesc, legal, permit, factionId, "
             "againstFactionId) VALUES (" +
             std::to_string(mission) + ", " + std::to_string(type) + ", '" + name + "', '', 1, 0, 0, 0);");
    }
    // Pairs each title with its first value, so a test can compare the whole table, order
    // included, with a list of Row.
    static std::vector<Row> rowsOf(KVZoneMissionRun* run)
    {
        std::vector<Row> out;
        sg::SGArray* rows = run->getRows();
        for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
            auto* row = static_cast<KVEGenericTableItem*>(rows->objectAtIndex(i));
            out.emplace_back(row->getTitle(), row->getValue1());
        }
        return out;
    }
    static std::string rowText(KVZoneMissionRun* run, unsigned index)
    {
        // index counts from 0 and must lie within the run's rows.
        return static_cast<KVEGenericTableItem*>(run->getRows()->objectAtIndex(index))->getBody();
    }
    // Opens the map when there is none, since the ship is known through its figure there. Gives -1
    // when the figure or its ship is missing.
    int shipId()
    {
        if (map == nullptr) {
            openOwnMap();
        }
        KVMapShipSprite* figure = map != nullptr ? map->getShipFigure() : nullptr;
        return figure != nullptr && figure->getShip() != nullptr ? figure->getShip()->getId() : -1;
    }
    void addStash(int zoneId, int resource, int count, int cost)
    {
        exec("INSERT INTO StashCargo (mapZoneId, cargoTypeId, cargoFactionId, cargoCount, cargoCost, createdTurn) "
             "VALUES (" + std::to_string(zoneId) + ", " + std::to_string(resource) + ", 1, " + std::to_string(count) +
             ", " + std::to_string(cost) + ", 1);");
    }
    void addHold(int resource, int count, int cost)
    {
        // Asking for shipId may open the map, and that happens before the insert runs. A test that
        // needs rows in place when the map is made must write them earlier.
        exec("INSERT INTO ShipCargo (gameShipId, cargoTypeId, cargoFactionId, cargoCount, cargoCost) VALUES (" +
             std::to_string(shipId()) + ", " + std::to_string(resource) + ", 1, " + std::to_string(count) + ", " +
             std::to_string(cost) + ");");
    }
    // The captain's dice: a crew of no skill and the captain's attributes.
    void setCaptain(int attribute)
    {
        // The map must be open already; ready sees to that by making the screen first.
        KVMapShipSprite* figure = map->getShipFigure();
        ASSERT_NE(figure, nullptr);
        // Fresh job models replace the crew's and the bonus skills, leaving the captain's
        // attributes as the figure that varies between tests.
        figure->setCrewJobSkills(KVEJobModel::create());
        figure->setBonusJobSkills(KVEJobModel::create());
        // A captain and a character type are made only where the ship has none, so an existing
        // captain keeps the rest of its data.
        if (figure->getCaptain() == nullptr) {
            figure->setCaptain(KVEGameCharacterModel::create());
        }
        KVEGameCharacterModel* captain = figure->getCaptain();
        if (captain->getCharacterType() == nullptr) {
            captain->setCharacterType(KVECharacterTypeModel::create());
        }
        // All six attributes get the same value, so the test need not know which one a step rolls
        // on. ready passes 60 for a strong captain and 0 for a weak one.
        captain->setAttStrength(attribute);
        captain->setAttQuickness(attribute);
        captain->setAttFortitude(attribute);
        captain->setAttWisdom(attribute);
        captain->setAttCharisma(attribute);
        captain->setAttResilience(attribute);
    }
    // The ship's log as the map's event list keeps it.
    void watchLog()
    {
        // The HUD is attached once and reused on later calls.
        if (mapHud == nullptr && map != nullptr) {
            mapHud = KVRegionMapHud::attachToScene(scene, map);
            map->setMapHud(mapHud);
        }
        if (map != nullptr) {
            // Cleared on each call, so logText afterwards holds only what was logged since.
            map->hudEvents().reset();
        }
    }
    std::string logText()
    {
        std::string out;
        sg::SGArray* log = map != nullptr ? map->hudEvents().eventLog() : nullptr;
        for (unsigned i = 0; log != nullptr && i < log->count(); ++i) {
            auto* entry = static_cast<KVEShipsLogModel*>(log->objectAtIndex(i));
            // Each entry adds its text and its headline, both closed by a bar: two entries read
            // "a|A|b|B|". Searching for a part of the string is enough to find either.
            out += entry->getLogEntry() + "|" + entry->getHeadline() + "|";
        }
        return out;
    }
    // A touch on a line the row shows, inside its cell (whose own size is
    // not set: its corner lies on the border with the row below).
    void touchRowInside(KVZoneMissionRun* run, int row) { touchRow(run, row); }
    // An accepted mission on one step of the kind, in a zone whose ratings
    // and a galaxy at war overwhelm a weak captain and spare a strong one.
    void prepare(int kind, int payment, bool strong, int segmentType = 1)
    {
        // Clears what an earlier round left, so prepare can be called again and again in one test,
        // one kind of step after another.
        exec("DELETE FROM GameCombatPending; DELETE FROM RumorZone; DELETE FROM CaptainsLog; "
             "DELETE FROM GameState WHERE stateType <> 48;");
        setTurn(300);
        // Strong means a quiet zone with ratings of 0; weak means 60 for each rating passed on
        // below. Danger stays 0 in both cases.
        const int rating = strong ? 0 : 60;
        setZone(rating, rating, rating, rating, rating, 0);
        // Written apart because setZone does not cover the population.
        exec("UPDATE map.MapZone SET populationRating = " + std::to_string(rating) +
             " WHERE _id = " + std::to_string(zone) + ";");
        setStanding(10);
        setMoney(500);
        // A single segment, so firstStep is the step under test and secondStep is not touched.
        cargoMission(kind, payment, 900, false, 3, segmentType);
        EXPECT_NE(openOwnMap(), nullptr);
        // The live game data exists only once the map is open, hence after openOwnMap. Strong
        // keeps turn 300 and hostility 1.0; weak gets turn 200000 and 50.0.
        map->getGameData()->setTurn(strong ? 300 : 200000);
        map->getGameData()->setHostileIndex(strong ? 1.0 : 50.0);
    }
    // The step's screen with the captain's dice and the log watched.
    KVZoneMissionRun* ready(bool strong)
    {
        // Call prepare with the same strong value first, as it sets firstStep and the zone to
        // match. The screen comes before setCaptain because making it opens the map; the log is
        // cleared last, so it holds what the step itself writes.
        KVZoneMissionRun* run = screenFor(firstStep);
        if (run != nullptr) {
            setCaptain(strong ? 60 : 0);
            watchLog();
        }
        return run;
    }
    int fights() { return sql("SELECT COUNT(*) FROM GameCombatPending;"); }
    // Reads the action from the save again, so a test can tell whether the resolution changed the
    // step to another kind.
    int stepAction()
    {
        return sql("SELECT missionActionId FROM GameMissionStep WHERE _id = " + std::to_string(firstStep) + ";");
    }
    // The first of the branches (each with its `line`) whose line the
    // resolution wrote; -1 when none.
    template <class Branch>
    static int takenBranch(KVZoneMissionRun* run, const std::vector<Branch>& branches)
    {
        // The first match wins and lines match by part, so order matters: with "Paid" before "Paid
        // double", a result of "Paid double" gives 0. List the longer line first.
        for (size_t b = 0; b < branches.size(); ++b) {
            if (hasLine(run, branches[b].line)) {
                return static_cast<int>(b);
            }
        }
        return -1;
    }
    // Null until watchLog attaches it.
    KVRegionMapHud* mapHud = nullptr;
    // 1 while the step's row stands and 0 once it is deleted; missionAlive does the same for the
    // mission.
    int stepAlive() { return sql("SELECT COUNT(*) FROM GameMissionStep WHERE _id = " + std::to_string(firstStep) + ";"); }
    int missionAlive() { return sql("SELECT COUNT(*) FROM GameMission WHERE _id = " + std::to_string(mission) + ";"); }
};

}  // namespace missionruntest
