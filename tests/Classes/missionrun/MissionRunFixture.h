#pragma once

// The mission-step screen over a real save: a region map, a landed zone with
// its hub, a contact and an accepted mission whose steps the tests write.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/map/RegionMapSaveFixture.h"
#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "extensions/SGTableView.h"
#include "hud/KVHudBarkBox.h"
#include "input/SGTouchDispatcher.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItem.h"
#include "missionrun/KVZoneMissionRun.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/crew/KVETraitModel.h"
#include "db/datadb/CCGDataDb.h"
#include "story/KVBlockPlayer.h"
#include "story/KVESelectBlockBox.h"
#include "turn/KVBlockPlayerOpener.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVRandom.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVOrbitScreens.h"
#include "zone/KVZone.h"

namespace missionruntest {


constexpr int kFaction = 3;
constexpr int kRival = 4;

class MissionRunTest : public maptest::RegionMapSaveTest {
protected:
    void SetUp() override
    {
        RegionMapSaveTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        KVZone::registerOpener();
        KVZoneMissionRun::registerOpener();
        KVHudBarkBox::setMaker(nullptr);
        exec("DELETE FROM GameMission; DELETE FROM GameMissionSegment; DELETE FROM GameMissionItem;");
        exec("DELETE FROM GameScore; DELETE FROM GameState; DELETE FROM GameCombatPending; DELETE FROM GameBlockZone;");
        exec("UPDATE GameData SET money = 500, xpScale = 1.0, goldScale = 1.0;");
        zone = addZone(1, 3, kFaction, 5, 5, 5);
        otherZone = addZone(2, 3, kFaction, 5, 5, 5);
        exec("INSERT INTO GameState (stateType, stateStatus) VALUES (48, " + std::to_string(zone) + ");");
        setRep(kFaction, 10);
        setRep(kRival, 0);
        // Its id apart from the steps' ids, as the hub's buttons carry both.
        exec("INSERT INTO GameContact (_id, contactId, createdTurn, factionId, faceId, displayName, influenceScore, "
             "influenceScoreMax, mapZoneId, contactRep, characterKnows, characterWanted, contactUsedTurn, "
             "missionGoalId, missionGoalType, storyContactId, isStarred) VALUES (900, 1, 35, " +
             std::to_string(kFaction) + ", 3, 'Ilsa Vane', 10, 50, " + std::to_string(zone) +
             ", 5, 1, 0, 0, 0, 0, 0, 0);");
        contact = sql("SELECT MAX(_id) FROM GameContact;");
    }
    void TearDown() override
    {
        KVZoneMissionRun::setResolutionFault(nullptr);
        // The hub and the step's screen leave while the map still stands.
        if (director != nullptr && director->getSceneStackCount() > 1) {
            director->popToRootScene();
            tick(0.1f);
        }
        if (scene != nullptr) {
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
        exec("INSERT INTO GameMission (contactId, factionId, createdTurn, endTurn, mapZoneStartId, missionType, "
             "acceptState, gameConflictId, missionTitle, missionDesc, requiresEdict, requiresRank, requiresGuest, "
             "requiresPrisoner, requiresPackage) VALUES (" +
             std::to_string(contact) + ", " + std::to_string(kFaction) + ", 200, " + std::to_string(endTurn) + ", " +
             std::to_string(zone) + ", " + std::to_string(type) + ", 0, 0, 'Spice Run', 'Carry spice.', 0, 0, 0, 0, "
             "0);");
        mission = sql("SELECT MAX(_id) FROM GameMission;");
        firstStep = addSegmentWithStep(segmentType, action, payment, zone, 2, "crate of spice");
        if (twoSegments) {
            secondStep = addSegmentWithStep(3, 100, 800, otherZone, -2, "crate of spice");
        }
        return mission;
    }
    int addSegmentWithStep(int segmentType, int action, int payment, int stepZone, int knows, const std::string& desc)
    {
        exec("INSERT INTO GameMissionSegment (missionId, counter, counterMax, segmentTypeId, segmentTitle, "
             "segmentDesc) VALUES (" + std::to_string(mission) + ", 0, 0, " + std::to_string(segmentType) +
             ", 'Cargo', '" + desc + "');");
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
        exec("INSERT INTO GameMissionStep (missionId, missionSegmentId, forContactId, againstContactId, forFactionId, "
             "againstFactionId, missionActionId, payment, mapZoneId, counterValue, altId, altCount, characterKnows, "
             "stepTitle, stepDesc, winBlockId, lossBlockId, preBlockId) VALUES (" +
             std::to_string(mission) + ", " + std::to_string(segment) + ", " + std::to_string(contact) + ", -1, " +
             std::to_string(kFaction) + ", " + std::to_string(kRival) + ", 100, 100, " + std::to_string(zone) +
             ", 0, -1, -1, 2, 'Go.', 'Go', 0, 0, 0);");
        return sql("SELECT MAX(_id) FROM GameMissionStep;");
    }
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
    // The captain lands from the map and the hub comes up.
    KVZone* landAndOpenHub()
    {
        if (openOwnMap() == nullptr) {
            return nullptr;
        }
        for (int i = 0; i < 60 && !map->isIdle(); ++i) {
            tick(0.1f);
        }
        map->returnToLandingZone();
        return waitFor<KVZone>();
    }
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
    sg::SGMenuItem* stepButton(KVZone* hub, int stepId)
    {
        std::vector<sg::SGNode*> found;
        collect(
            hub->getContactsLayer(),
            [stepId](sg::SGNode* n) {
                auto* item = dynamic_cast<sg::SGMenuItem*>(n);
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
        std::vector<std::string> titles;
        sg::SGArray* rows = run->getRows();
        for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
            titles.push_back(static_cast<KVEGenericTableItem*>(rows->objectAtIndex(i))->getTitle());
        }
        return titles;
    }
    static bool hasLine(KVZoneMissionRun* run, const std::string& text)
    {
        for (const auto& line : run->resultLines()) {
            if (line.text.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // The row of the table the player touches.
    void touchRow(KVZoneMissionRun* run, int row)
    {
        sg::SGNode* cell = run->getTableView()->cellAtIndex(static_cast<unsigned>(row));
        ASSERT_NE(cell, nullptr);
        clickNode(cell);
    }
    sg::SGMenu* resultButtons(KVZoneMissionRun* run)
    {
        return dynamic_cast<sg::SGMenu*>(findByTag(run, KVZoneMissionRun::kButtonMenuTag));
    }
    bool inputOn() { return director->getTouchDispatcher()->isDispatchEvents(); }
    int money() { return sql("SELECT money FROM GameData;"); }
    // A screen made directly over the map, as the orbit's maker makes it.
    KVZoneMissionRun* screenFor(int stepId)
    {
        if (map == nullptr && openOwnMap() == nullptr) {
            return nullptr;
        }
        KVZoneMissionRun* run = KVZoneMissionRun::create(zone, stepId, map);
        if (run != nullptr) {
            scene->addChild(run, 20);
        }
        return run;
    }
    // Everything not committed is thrown away: what a commit kept stays.
    void dropUncommitted()
    {
        exec("ROLLBACK;");
        exec("BEGIN;");
    }

    KVRegionMapScene* map = nullptr;
    int zone = 0;
    int otherZone = 0;
    int contact = 0;
    int mission = 0;
    int firstStep = 0;
    int secondStep = 0;
};

}  // namespace missionruntest
