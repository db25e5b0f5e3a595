// Zone economies by resource id, rumours, conflicts, records and scores.
#include <gtest/gtest.h>

#include <vector>

#include "base/SGAutoreleasePool.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEGameRecordModel.h"
#include "models/world/KVEGameScoreModel.h"
#include "models/world/KVEGameZoneEconModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "models/world/KVERumorZoneModel.h"

namespace {

// Pushes a pool before each test and pops it afterwards, because the rows come from create() and
// no test releases them.
class KVEEconomyRowModelTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }
};

// Every member of the row, in class order, so a lookup into the wrong one shows.
std::vector<double> members(const KVEGameZoneEconModel* econ)
{
    std::vector<double> values;
// The column list takes one macro for each of two kinds of column. Passing the same one twice
// collects both kinds in one run, and the cast lets whole numbers and reals share a vector.
#define KVE_TAKE(Name, member) values.push_back(static_cast<double>(econ->get##Name()));
    KVE_GAME_ZONE_ECON_COLUMNS(KVE_TAKE, KVE_TAKE)
#undef KVE_TAKE
    return values;
}

TEST_F(KVEEconomyRowModelTest, ResourceIdsMapToTheirColumnsSkippingCreatedTurn)
{
    KVEGameZoneEconModel* econ = KVEGameZoneEconModel::create();
    // Resource i gets the value i; created_turn and RareRes12 keep theirs.
    for (int id = 1; id <= 61; ++id) {
        // The id doubles as the value, so a write that lands one column off leaves a number that
        // names the resource it belonged to.
        econ->setResourceValue(id, id);
    }
    // Neither 900 nor 0.5 is a resource id, so these two columns cannot be mistaken for a resource
    // in the checks below.
    econ->setCreated_turn(900);
    econ->setRareRes12(0.5);
    EXPECT_DOUBLE_EQ(econ->getBiowaste(), 1.0);
    EXPECT_DOUBLE_EQ(econ->getMetalCommon(), 3.0);
    EXPECT_DOUBLE_EQ(econ->getOreScare(), 11.0);
    EXPECT_DOUBLE_EQ(econ->getSpiceExtractors(), 50.0);
    EXPECT_DOUBLE_EQ(econ->getRareRes1(), 51.0);
    EXPECT_DOUBLE_EQ(econ->getRareRes9(), 59.0);
    EXPECT_DOUBLE_EQ(econ->getRareRes10(), 60.0);
    EXPECT_DOUBLE_EQ(econ->getRareRes11(), 61.0);
    EXPECT_EQ(econ->getCreated_turn(), 900);
    EXPECT_DOUBLE_EQ(econ->getRareRes12(), 0.5);

    // The members in class order: _id, mapZoneId, resources 1-59, created_turn, 60, 61, RareRes12.
    const std::vector<double> values = members(econ);
    ASSERT_EQ(values.size(), 65u);
    for (int id = 1; id <= 59; ++id) {
        // Two columns come before resource 1, hence id + 1: resource 1 is at index 2 and resource
        // 59 at index 60. Index 61 is created_turn, which pushes resources 60 and 61 to indexes 62
        // and 63.
        EXPECT_DOUBLE_EQ(values[id + 1], id) << id;
    }
    EXPECT_DOUBLE_EQ(values[61], 900.0);
    EXPECT_DOUBLE_EQ(values[62], 60.0);
    EXPECT_DOUBLE_EQ(values[63], 61.0);
    for (int id = 1; id <= 61; ++id) {
        // Reading by id comes after the columns were checked directly. On its own, a getter and a
        // setter that share the same wrong mapping would agree with each other and pass.
        EXPECT_DOUBLE_EQ(econ->getResourceValue(id), id) << id;
    }
}

TEST_F(KVEEconomyRowModelTest, IdsOutsideTheResourcesReadZeroAndWriteNothing)
{
    KVEGameZoneEconModel* econ = KVEGameZoneEconModel::create();
    // Resource 1 and the last column hold values other than zero, so an id just past either end
    // that reached them would not read as 0.
    econ->setBiowaste(2.0);
    econ->setRareRes12(7.0);
    const std::vector<double> before = members(econ);
    // 0 and 62 lie right next to the valid range 1 to 61; -5 and 1000 lie far outside it.
    for (int id : {0, 62, -5, 1000}) {
        SCOPED_TRACE(id);
        EXPECT_DOUBLE_EQ(econ->getResourceValue(id), 0.0);
        econ->setResourceValue(id, 3.0);
        econ->addResourceValue(id, 1.0);
        // Comparing the whole row with the snapshot also catches a write to a column that no named
        // check looks at.
        EXPECT_EQ(members(econ), before);
    }
}

TEST_F(KVEEconomyRowModelTest, AddingIsUnclamped)
{
    KVEGameZoneEconModel* econ = KVEGameZoneEconModel::create();
    // 0 - 4.5 stays at -4.5 instead of stopping at zero, and adding 100.25 then gives 95.75.
    econ->addResourceValue(3, -4.5);
    EXPECT_DOUBLE_EQ(econ->getMetalCommon(), -4.5);
    econ->addResourceValue(3, 100.25);
    EXPECT_DOUBLE_EQ(econ->getResourceValue(3), 95.75);
}

TEST_F(KVEEconomyRowModelTest, FreshRumoursRecordsAndScoresStartEmpty)
{
    KVERumorZoneModel* zone = KVERumorZoneModel::create();
    EXPECT_EQ(zone->getRegionId(), 0);
    EXPECT_EQ(zone->getWorldId(), 0);
    EXPECT_EQ(zone->getFactionId(), 0);
    EXPECT_EQ(zone->getName(), "");
    EXPECT_EQ(zone->getAltCount(), 0);
    KVERumorPlanetModel* planet = KVERumorPlanetModel::create();
    EXPECT_EQ(planet->getWorldId(), 0);
    EXPECT_EQ(planet->getName(), "");
    KVERumorQuadrantModel* quadrant = KVERumorQuadrantModel::create();
    EXPECT_EQ(quadrant->getName(), "");
    EXPECT_EQ(quadrant->getGameContactId(), 0);
    KVEGameRecordModel* record = KVEGameRecordModel::create();
    EXPECT_EQ(record->getRecordText(), "");
    EXPECT_EQ(record->getTurnCreated(), 0);
    KVEGameScoreModel* score = KVEGameScoreModel::create();
    EXPECT_EQ(score->getScoreValue(), 0);
}

TEST_F(KVEEconomyRowModelTest, ConflictSides)
{
    KVEGameConflictModel* war = KVEGameConflictModel::create();
    war->setFactions(2, 4);
    EXPECT_EQ(war->getFactionId(), 2);
    EXPECT_EQ(war->getFactionId2(), 4);
    EXPECT_EQ(war->getOtherFaction(2), 4);
    EXPECT_EQ(war->getOtherFaction(4), 2);
    // A faction on neither side has no opponent, which is reported as 0.
    EXPECT_EQ(war->getOtherFaction(7), 0);
    EXPECT_TRUE(war->involvesFaction(2));
    EXPECT_TRUE(war->involvesFaction(4));
    EXPECT_FALSE(war->involvesFaction(7));

    // The faction id picks the side: 4 is the second faction, so 3 goes to the second score, and 2
    // is the first, so -5 goes to the first. Faction 7 is on neither side and its points are
    // dropped. The player scores stay out of it.
    war->addScore(4, 3);
    war->addScore(2, -5);
    war->addScore(7, 3);
    EXPECT_EQ(war->getFactionScore(), -5);
    EXPECT_EQ(war->getFactionScore2(), 3);
    EXPECT_EQ(war->getFactionScorePlayer(), 0);
    EXPECT_EQ(war->getFactionScore2Player(), 0);
}

TEST_F(KVEEconomyRowModelTest, ConflictOfOneFactionWithItself)
{
    KVEGameConflictModel* civil = KVEGameConflictModel::create();
    civil->setFactions(6, 6);
    EXPECT_EQ(civil->getOtherFaction(6), 6);
    // Both sides match faction 6, but the points must count once: the first side takes the 2 and
    // the second stays at 0.
    civil->addScore(6, 2);
    EXPECT_EQ(civil->getFactionScore(), 2);
    EXPECT_EQ(civil->getFactionScore2(), 0);
}

}  // namespace
