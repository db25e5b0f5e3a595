/*
 * Checks which marks the region map draws around a world and where. One test calls
 * serviceMarkFrames directly on zone and rumour models; the others write zones, standing, rumours
 * and missions into the save, open the map on it and look sprites up by their offset from the
 * world's position. The save has to be filled before openMap, or buildMapMarks called again
 * afterwards, for a change to show. Positions and frame names are both fixed here, so moving a
 * mark or renaming its frame means changing these numbers too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/map/RegionMapSaveFixture.h"
#include "labels/SGLabelBMFont.h"
#include "map/KVRegionMapMarks.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "nodes/SGLayer.h"
#include "tilemaps/SGTMXLayer.h"

namespace {

// Lookups pass this whole list rather than the frame they expect, so a wrong or second mark at a
// spot is found as well. Stash and explore are included because they stand where a service zone
// has its repair and doctor slots.
const std::vector<std::string> kMarksAnyService = {
    "mapmark_refuel.png", "mapmark_refuel_denied.png", "mapmark_repair.png", "mapmark_repair_denied.png",
    "mapmark_doctor.png", "mapmark_doctor_denied.png", "mapmark_spice.png",  "mapmark_spice_denied.png",
    "mapmark_empty.png",  "mapmark_stash.png",         "mapmark_explore.png"};

// The four slots of a first zone, refuel to spice.
const float kSlotDx[4] = {62.0f, 82.0f, 82.0f, 62.0f};
// Paired with kSlotDx by index: slot 1, repair, lies at (82, 20) from the world and slot 2,
// doctor, at (82, -20).
const float kSlotDy[4] = {56.0f, 20.0f, -20.0f, -56.0f};

class RegionMapMarksTest : public maptest::RegionMapSaveTest {
protected:
    // The one frame at each of the zone's four slots on side s.
    std::vector<std::string> slots(KVRegionMapScene* map, float side = 1.0f)
    {
        std::vector<std::string> out;
        for (int i = 0; i < 4; ++i) {
            // Only x is mirrored: with side -1 the refuel slot moves from (62, 56) to (-62, 56),
            // where the second zone's services stand.
            std::vector<std::string> frames =
                framesAt(map, kWorld1X + kSlotDx[i] * side, kWorld1Y + kSlotDy[i], kMarksAnyService);
            // A slot with no mark or several yields text such as "count 0" or "count 2". That
            // can't equal a frame name, so the comparison fails and prints the count, while the
            // later slots keep their index.
            out.push_back(frames.size() == 1 ? frames[0] : "count " + std::to_string(frames.size()));
        }
        return out;
    }
};

// Needs no map or save: the standing is passed in as a plain number.
TEST(RegionMapServiceMarks, OfferedDeniedOrEmptyByStandingAndStarportBoom)
{
    struct Case {
        int starport, econ, spice, rumorType, rep;
        std::vector<std::string> expected;
    };
    // The first two rows bracket the ratings: 4, 10, 3 offers all four services and 1, 9, 2 none.
    // The row with rumour type 8 keeps repair empty, which tells it apart from type 9. The last
    // row has only the economy rating, so doctor alone can be denied.
    const std::vector<Case> cases = {
        {4, 10, 3, 0, 0, {"mapmark_refuel.png", "mapmark_repair.png", "mapmark_doctor.png", "mapmark_spice.png"}},
        {1, 9, 2, 0, 0, {"mapmark_empty.png", "mapmark_empty.png", "mapmark_empty.png", "mapmark_empty.png"}},
        // A starport boom opens refuel and repair whatever the rating.
        {1, 0, 0, 9, 0, {"mapmark_refuel.png", "mapmark_repair.png", "mapmark_empty.png", "mapmark_empty.png"}},
        {2, 0, 0, 8, 0, {"mapmark_refuel.png", "mapmark_empty.png", "mapmark_empty.png", "mapmark_empty.png"}},
        {4, 10, 3, 0, -30,
         {"mapmark_refuel.png", "mapmark_repair_denied.png", "mapmark_doctor_denied.png", "mapmark_spice_denied.png"}},
        {4, 10, 3, 0, -31,
         {"mapmark_refuel_denied.png", "mapmark_repair_denied.png", "mapmark_doctor_denied.png",
          "mapmark_spice_denied.png"}},
        {4, 10, 3, 0, -10, {"mapmark_refuel.png", "mapmark_repair.png", "mapmark_doctor.png", "mapmark_spice.png"}},
        // A service not offered shows empty, never denied.
        {0, 10, 0, 0, -40, {"mapmark_empty.png", "mapmark_empty.png", "mapmark_doctor_denied.png", "mapmark_empty.png"}},
    };
    for (const Case& c : cases) {
        KVEMapZoneModel* zone = KVEMapZoneModel::create();
        zone->setStarportRating(c.starport);
        zone->setEconRating(c.econ);
        zone->setSpiceRating(c.spice);
        KVERumorZoneModel* rumor = KVERumorZoneModel::create();
        rumor->setRumorType(c.rumorType);
        const KVServiceMarks marks = serviceMarkFrames(zone, rumor, c.rep);
        const std::vector<std::string> got(marks.frames.begin(), marks.frames.end());
        EXPECT_EQ(got, c.expected) << "starport " << c.starport << " rumour " << c.rumorType << " rep " << c.rep;
    }
}

// The rows come in pairs on either side of a limit, and the limit itself still counts as offered.
// Doctor is denied from -11, spice from -16, repair from -21 and refuel, the last to go, from -31.
TEST_F(RegionMapMarksTest, ServiceMarksAreDeniedFromEachThresholdOfStanding)
{
    struct Case {
        int rep;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {-10, {"mapmark_refuel.png", "mapmark_repair.png", "mapmark_doctor.png", "mapmark_spice.png"}},
        {-11, {"mapmark_refuel.png", "mapmark_repair.png", "mapmark_doctor_denied.png", "mapmark_spice.png"}},
        {-15, {"mapmark_refuel.png", "mapmark_repair.png", "mapmark_doctor_denied.png", "mapmark_spice.png"}},
        {-16, {"mapmark_refuel.png", "mapmark_repair.png", "mapmark_doctor_denied.png", "mapmark_spice_denied.png"}},
        {-20, {"mapmark_refuel.png", "mapmark_repair.png", "mapmark_doctor_denied.png", "mapmark_spice_denied.png"}},
        {-21,
         {"mapmark_refuel.png", "mapmark_repair_denied.png", "mapmark_doctor_denied.png", "mapmark_spice_denied.png"}},
        {-30,
         {"mapmark_refuel.png", "mapmark_repair_denied.png", "mapmark_doctor_denied.png", "mapmark_spice_denied.png"}},
        {-31,
         {"mapmark_refuel_denied.png", "mapmark_repair_denied.png", "mapmark_doctor_denied.png",
          "mapmark_spice_denied.png"}},
    };
    // Faction 3 with ratings 4, 10 and 3, enough for all four services, so that only standing can
    // change a mark.
    addZone(1, 1, 3, 4, 10, 3);
    for (const Case& c : cases) {
        // Standing is set before the map opens, and each row opens a map of its own, so no row
        // relies on a rebuild.
        setRep(3, c.rep);
        KVRegionMapScene* map = openMap();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(slots(map), c.expected) << "rep " << c.rep;
        map->removeFromParentAndCleanup(true);
    }
}

TEST_F(RegionMapMarksTest, BannersAndSidesFollowTheFirstTwoZonesFactions)
{
    // World 1: factions 3 and 5, two banners, services on both sides.
    addZone(1, 1, 3, 4, 10, 3);
    addZone(1, 5, 5, 4, 10, 3);
    // World 2: factions 3, 3, 5 counts as one faction.
    addZone(2, 1, 3);
    addZone(2, 2, 3);
    // The third zone brings in a new faction, yet must add neither a banner nor a column of
    // services.
    addZone(2, 3, 5);
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    sg::SGNode* banners = map->getBannerLayer();
    // The sizes are asserted first because the checks below index element 0, which an empty result
    // doesn't have.
    ASSERT_EQ(spritesAt(banners, kWorld1X + 22.0f, kWorld1Y - 80.0f).size(), 1u);
    ASSERT_EQ(spritesAt(banners, kWorld1X - 22.0f, kWorld1Y - 80.0f).size(), 1u);
    EXPECT_EQ(frameOf(spritesAt(banners, kWorld1X + 22.0f, kWorld1Y - 80.0f)[0], {"small_banner_3.png"}),
              "small_banner_3.png");
    EXPECT_EQ(frameOf(spritesAt(banners, kWorld1X - 22.0f, kWorld1Y - 80.0f)[0], {"small_banner_5.png"}),
              "small_banner_5.png");
    EXPECT_EQ(slots(map, 1.0f)[0], "mapmark_refuel.png");
    EXPECT_EQ(slots(map, -1.0f)[0], "mapmark_refuel.png");
    // The first zone's type only.
    EXPECT_EQ(framesAt(map, kWorld1X, kWorld1Y,
                       {"mapmark_zone_pop.png", "mapmark_zone_industrial.png", "mapmark_system.png"}),
              (std::vector<std::string>{"mapmark_zone_pop.png", "mapmark_system.png"}));

    // World 2 at tile (41, 42): one banner at the world's x, two zones stacked on the left.
    const sg::SGPoint p2 = map->positionForTileCoord({41, 42});
    EXPECT_EQ(spritesAt(banners, p2.x, p2.y - 80.0f).size(), 1u);
    // Both zones' refuel marks share this spot, so slots() would report "count 2" here. A third
    // zone wrongly included would make it three.
    EXPECT_EQ(framesAt(map, p2.x - 62.0f, p2.y + 56.0f, kMarksAnyService).size(), 2u);
    EXPECT_EQ(banners->getChildrenCount(), 3u);
}

TEST_F(RegionMapMarksTest, WildZonesShowStashOnlyWithCargoHiddenAndExploration)
{
    // The ratings 9, 20 and 9 would offer every service in a faction's zone, so the missing
    // service marks can only come from the zone being wild.
    const int wild = addZone(1, 9, 0, 9, 20, 9, 2, 1);
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(countFrame(map, "mapmark_stash.png"), 0) << "cache rating but no cargo of ours";
    EXPECT_EQ(framesAt(map, kWorld1X + 82.0f, kWorld1Y - 20.0f, kMarksAnyService),
              std::vector<std::string>{"mapmark_explore.png"});
    EXPECT_EQ(countFrame(map, "mapmark_empty.png"), 0) << "a wild zone has no service slots";

    exec("INSERT INTO StashCargo (mapZoneId, cargoTypeId) VALUES (" + std::to_string(wild) + ", 1);");
    // The map is already open, so the new cargo row shows only after the marks are built again.
    map->buildMapMarks();
    EXPECT_EQ(framesAt(map, kWorld1X + 82.0f, kWorld1Y + 20.0f, kMarksAnyService),
              std::vector<std::string>{"mapmark_stash.png"});
}

TEST_F(RegionMapMarksTest, RebuildKeepsGatesAndTheWorldsLayerAndCountsKnownItems)
{
    const int zone = addZone(1, 1, 3, 4, 10, 3);
    const int zone2 = addZone(2, 1, 3);
    // Two known rumours on world 1, one unknown on world 2.
    exec("INSERT INTO RumorZone (mapZoneId, rumorType, characterKnows) VALUES (" + std::to_string(zone) + ", 3, 1);");
    exec("INSERT INTO RumorPlanet (mapPlanetId, rumorType, characterKnows) VALUES (9001, 2, 1);");
    exec("INSERT INTO RumorZone (mapZoneId, rumorType, characterKnows) VALUES (" + std::to_string(zone2) +
         ", 3, 0);");
    // Two known mission steps and one contact on world 1; a step not yet known.
    exec("DELETE FROM GameMission; INSERT INTO GameMission (_id) VALUES (1);");
    // Only the value 2 counts as known for a step, so these three rows give two mission marks.
    for (int knows : {2, 2, 1}) {
        exec("INSERT INTO GameMissionStep (missionId, mapZoneId, characterKnows) VALUES (1, " + std::to_string(zone) +
             ", " + std::to_string(knows) + ");");
    }
    exec("INSERT INTO GameContact (contactId, mapZoneId, characterKnows, factionId) VALUES (1, " +
         std::to_string(zone) + ", 1, 3);");
    KVRegionMapScene* map = openMap();
    ASSERT_NE(map, nullptr);

    EXPECT_EQ(framesAt(map, kWorld1X, kWorld1Y + 88.0f, {"mapmark_rumor.png"}),
              std::vector<std::string>{"mapmark_rumor.png"});
    // Rumours share one mark per world: the two on world 1 give one, and the unknown one on world
    // 2 adds none. Mission steps, checked next, get a mark each.
    EXPECT_EQ(countFrame(map, "mapmark_rumor.png"), 1);
    EXPECT_EQ(framesAt(map, kWorld1X + 38.0f, kWorld1Y + 84.0f, {"mapmark_mission.png"}).size(), 2u);
    EXPECT_EQ(framesAt(map, kWorld1X - 38.0f, kWorld1Y + 84.0f, {"mapmark_contact.png"}).size(), 1u);
    EXPECT_EQ(countFrame(map, "mapmark_system.png"), 5);
    EXPECT_EQ(map->getMarkLayer()->getChildrenCount(), 5u) << "a name over each world";

    const auto gates = sgtest::ScreenTest::findAllByTag(map->getMapBatch(), KVRegionMapScene::kGateFigureTag);
    ASSERT_EQ(gates.size(), 1u) << "the one active gate";
    // Gates and marks are children of the same batch, so a rebuild must remove its own marks
    // without emptying the batch.
    const unsigned before = map->getMapBatch()->getChildrenCount();
    // Wipes world 2's tile, so the id read at the end can only come from the rebuild.
    map->tileMapLayers().worlds->setTileGID(0, sg::SGPoint(41, 42));
    map->buildMapMarks();
    EXPECT_EQ(map->getMapBatch()->getChildrenCount(), before) << "every mark replaced, none added twice";
    EXPECT_EQ(sgtest::ScreenTest::findAllByTag(map->getMapBatch(), KVRegionMapScene::kGateFigureTag), gates);
    EXPECT_EQ(map->worldIdAt({41, 42}), 2) << "the build writes each world's id under its object";
}

}  // namespace
