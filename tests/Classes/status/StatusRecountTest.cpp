// Ship Status draws the ship's figures as they stand after a change made
// elsewhere: a job trained on a crew member's sheet, passengers coming and
// going with their missions, and the Crew Manifest's mark for crew ready to
// take a level.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/status/StatusScreenFixture.h"
#include "base/SGDictionary.h"
#include "crew/KVStatusJobList.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItem.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "state/KVMapShipSprite.h"
#include "support/SGPressDrawn.h"
#include "support/SGReleaseRefusal.h"
#include "turn/KVTurnProcessor.h"

namespace {

class StatusRecountTest : public statustest::StatusScreenTest {
protected:
    int memberId(const std::string& name)
    {
        return sql("SELECT _id FROM GameCharacter WHERE displayName = '" + name + "';");
    }
    KVEGameCharacterModel* figureMember(KVRegionMapScene* map, const std::string& name)
    {
        KVMapShipSprite* figure = map->getShipFigure();
        return figure != nullptr ? figure->getCrewMember(sql("SELECT gameCharacterId FROM GameCharacter WHERE "
                                                             "displayName = '" + name + "';"))
                                 : nullptr;
    }
    // The first label of the panel that starts with the head.
    static std::string lineStarting(sg::SGNode* root, const std::string& head)
    {
        std::string found = "(none)";
        walk(root, [&](sg::SGNode* n) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(n);
            if (found == "(none)" && label != nullptr && std::string(label->getString()).rfind(head, 0) == 0) {
                found = label->getString();
            }
        });
        return found;
    }
    // The Pilot bar as it should read with the pools the save holds now.
    static std::string pilotBarFromSave(KVRegionMapScene* map)
    {
        map->getTurnProcessor()->refreshShipCrewTotals();
        KVMapShipSprite* figure = map->getShipFigure();
        return "Pilot (" + std::to_string(figure->getCrewJobSkills()->getSkPilot()) + "/" +
               std::to_string(figure->getShipSummary()->getSkPilot()) + ")";
    }
};

// A helmsman trains his job on his sheet (level 2 to 3 adds a point of
// Pilot); Ship Status, opened next, draws the pool with the new point.
TEST_F(StatusRecountTest, ATrainedJobShowsInTheShipsPilotPool)
{
    addCrew("Bram", 3);
    // Level 6 of a crew member grants three job points; two are spent.
    exec("UPDATE Character SET level = 6 WHERE _id = (SELECT gameCharacterId FROM GameCharacter WHERE displayName = "
         "'Bram');");
    exec("INSERT INTO GameJob (gameCharacterId, jobType, jobLevel, experience) VALUES (" +
         std::to_string(memberId("Bram")) + ", 24, 2, 0);");
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    KVStatusMain* status = pressStatusKey();
    ASSERT_NE(status, nullptr);
    tick(0.5f);
    const std::string before = labelText(status->getPanelLayer(), 22000);
    pressBack();
    tick(0.5f);

    // The sheet's jobs tab lays the list over the sheet for the member.
    KVEGameCharacterModel* bram = figureMember(map, "Bram");
    ASSERT_NE(bram, nullptr);
    KVStatusJobList* jobs = KVStatusJobList::create(bram, map);
    ASSERT_NE(jobs, nullptr);
    scene->addChild(jobs, 50);
    tick(0.5f);
    ASSERT_TRUE(jobs->isTrainOffered()) << "the held job is selected and a point is left";
    sg::SGNode* bar = findByTag(jobs, KVStatusJobList::kTrainBarTag);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(sgtest::pressMatching(bar, "the Train button",
                                      [](sg::SGNode* n) { return dynamic_cast<sg::SGMenuItem*>(n) != nullptr; }));
    tick(0.2f);
    ASSERT_EQ(sql("SELECT jobLevel FROM GameJob WHERE jobType = 24;"), 3) << "the training is saved";
    jobs->removeFromParentAndCleanup(true);
    tick(0.2f);

    status = pressStatusKey();
    ASSERT_NE(status, nullptr);
    tick(0.5f);
    const std::string after = labelText(status->getPanelLayer(), 22000);
    EXPECT_NE(after, before) << "Helmsman III adds a point of Pilot";
    EXPECT_EQ(after, pilotBarFromSave(map));
}

// A training the save refuses at the end of its step has the game made
// again from the save, which says why in a box: the job stays at the level
// the save holds, on the map made again as in the save, and the next
// training there takes it up one level, not two.
TEST_F(StatusRecountTest, ARefusedTrainingLeavesTheJobWhereTheSaveHoldsIt)
{
    addCrew("Bram", 3);
    exec("UPDATE Character SET level = 6 WHERE _id = (SELECT gameCharacterId FROM GameCharacter WHERE displayName = "
         "'Bram');");
    exec("INSERT INTO GameJob (gameCharacterId, jobType, jobLevel, experience) VALUES (" +
         std::to_string(memberId("Bram")) + ", 24, 2, 0);");
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    const auto train = [this](KVRegionMapScene* on) -> ::testing::AssertionResult {
        KVEGameCharacterModel* bram = figureMember(on, "Bram");
        if (bram == nullptr) {
            return ::testing::AssertionFailure() << "Bram is not aboard";
        }
        KVStatusJobList* jobs = KVStatusJobList::create(bram, on);
        scene->addChild(jobs, 50);
        tick(0.5f);
        if (!jobs->isTrainOffered()) {
            return ::testing::AssertionFailure() << "no training offered";
        }
        sg::SGNode* bar = findByTag(jobs, KVStatusJobList::kTrainBarTag);
        return sgtest::pressMatching(bar, "the Train button",
                                     [](sg::SGNode* n) { return dynamic_cast<sg::SGMenuItem*>(n) != nullptr; });
    };

    sgtest::ReleaseRefusal refusal;
    refusal.name = "job_training";
    refusal.watch(databases().save->getDb()->handle());
    ASSERT_TRUE(train(map));
    tick(0.2f);
    sgtest::ReleaseRefusal::unwatch(databases().save->getDb()->handle());
    ASSERT_EQ(refusal.refused, 1) << "the training's step was refused";
    KVRegionMapScene* again = mapInPlay();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, map) << "the game was made again";
    EXPECT_EQ(undoneBox(), std::string(KVRegionMapScene::kUndoneStepText) + "not authorized");
    EXPECT_EQ(sql("SELECT jobLevel FROM GameJob WHERE jobType = 24;"), 2);

    ASSERT_TRUE(closeUndoneBox());
    tick(0.5f);
    ASSERT_TRUE(train(again));
    tick(0.2f);
    EXPECT_EQ(sql("SELECT jobLevel FROM GameJob WHERE jobType = 24;"), 3) << "one level up, as the save held it";
}

// The hull panel counts the passengers and prisoners aboard as the save
// holds them each time Ship Status is drawn: one of each after a fresh
// start, none again once their missions let them go.
TEST_F(StatusRecountTest, PassengersAndPrisonersFollowTheirMissions)
{
    exec("INSERT INTO GameMission (contactId, factionId, createdTurn, endTurn, mapZoneStartId, missionType, "
         "acceptState, gameConflictId, missionTitle, missionDesc) VALUES (0, 2, 100, 900, 0, 8, 0, 0, 'Ride', '');");
    const std::string mission = std::to_string(sql("SELECT MAX(_id) FROM GameMission;"));
    exec("INSERT INTO GameMissionItem (missionId, itemType, itemName) VALUES (" + mission + ", 2, 'Envoy'), (" +
         mission + ", 3, 'Smuggler');");
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    const auto expected = [&](const char* head, int aboard, int room) {
        return std::string(head) + std::to_string(aboard) + "/" + std::to_string(room);
    };
    struct Moment {
        const char* what;
        const char* sql;
        int aboard;
    };
    for (const Moment& m : {Moment{"after a fresh start", "", 1},
                            Moment{"after they left", "DELETE FROM GameMissionItem;", 0}}) {
        SCOPED_TRACE(m.what);
        exec(m.sql);
        KVStatusMain* status = pressStatusKey();
        ASSERT_NE(status, nullptr);
        tick(0.5f);
        // The figure counted again from the save since they left.
        const KVEShipComponentModel* summary = map->getShipFigure()->getShipSummary();
        ASSERT_NE(summary, nullptr);
        EXPECT_EQ(lineStarting(status->getPanelLayer(), "Passengers: "),
                  expected("Passengers: ", m.aboard, summary->getHoldsGuest()));
        EXPECT_EQ(lineStarting(status->getPanelLayer(), "Prisoners: "),
                  expected("Prisoners: ", m.aboard, summary->getHoldsPrisoner()));
        pressBack();
        tick(0.5f);
    }
}

// While Ship Status stands, a write to the save alone (another screen's, a
// timer's) is drawn on the ship's panel by the next frame: the passengers
// aboard, the berths and the skill pools read as a panel drawn afresh from
// the save reads them.
TEST_F(StatusRecountTest, TheShipsPanelFollowsAWriteAloneWhileItStands)
{
    exec("INSERT INTO GameMission (contactId, factionId, createdTurn, endTurn, mapZoneStartId, missionType, "
         "acceptState, gameConflictId, missionTitle, missionDesc) VALUES (0, 2, 100, 900, 0, 8, 0, 0, 'Ride', '');");
    exec("INSERT INTO GameMissionItem (missionId, itemType, itemName) VALUES ((SELECT MAX(_id) FROM GameMission), "
         "2, 'Envoy');");
    addCrew("Bram", 3);
    addCrew("Cid", 3);
    addCrew("Oda", 2);
    // Level 6 of a crew member grants three job points; two are spent.
    exec("UPDATE Character SET level = 6 WHERE _id = (SELECT gameCharacterId FROM GameCharacter WHERE displayName = "
         "'Cid');");
    exec("INSERT INTO GameJob (gameCharacterId, jobType, jobLevel, experience) VALUES (" +
         std::to_string(memberId("Cid")) + ", 24, 2, 0);");
    const struct {
        const char* name;
        std::string write;
        const char* head;
    } cases[] = {
        {"a passenger let go", "DELETE FROM GameMissionItem WHERE itemType = 2;", "Passengers: "},
        {"a crewman gone", "DELETE FROM GameCharacter WHERE displayName = 'Bram';", "Crew ("},
        {"an officer gone", "DELETE FROM GameCharacter WHERE displayName = 'Oda';", "Officers ("},
        {"a job trained", "UPDATE GameJob SET jobLevel = 3 WHERE jobType = 24;", "Pilot ("},
    };
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    KVStatusMain* status = pressStatusKey();
    ASSERT_NE(status, nullptr);
    tick(0.5f);
    std::vector<std::string> drawn;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = lineStarting(status->getPanelLayer(), c.head);
        exec(c.write);
        frame();
        drawn.push_back(lineStarting(status->getPanelLayer(), c.head));
        EXPECT_NE(drawn.back(), before) << "the write changed what the line counts";
    }
    pressBack();
    tick(0.5f);
    KVStatusMain* afresh = pressStatusKey();
    ASSERT_NE(afresh, nullptr);
    tick(0.5f);
    for (size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(drawn[i], lineStarting(afresh->getPanelLayer(), cases[i].head));
    }
}

// The Crew Manifest's mark on Ship Status calls for crew ready to take a
// level, as on every other screen: a wounded hand alone does not set it.
TEST_F(StatusRecountTest, TheCrewManifestMarkWaitsForALevelToTake)
{
    addCrew("Cid", 3);
    exec("UPDATE Character SET health = 20 WHERE _id = (SELECT gameCharacterId FROM GameCharacter WHERE displayName "
         "= 'Cid');");
    KVRegionMapScene* map = openMapWithKeys();
    ASSERT_NE(map, nullptr);
    KVMapShipSprite* figure = map->getShipFigure();
    ASSERT_GT(figure->getLowHealthCount(), 0);
    struct Case {
        const char* what;
        int ready;
    };
    for (const Case& c : {Case{"wounded, no level to take", 0}, Case{"a level to take", 1}}) {
        SCOPED_TRACE(c.what);
        figure->setLevelReadyCount(c.ready);
        KVStatusMain* status = pressStatusKey();
        ASSERT_NE(status, nullptr);
        tick(0.5f);
        sg::SGNode* mark = status->getHud()->getCrewHighlight();
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->isVisible(), c.ready > 0);
        pressBack();
        tick(0.5f);
    }
}

}  // namespace
