// The ship and crew fights that story blocks start.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "DataRowsFixture.h"
#include "base/SGArray.h"
#include "models/story/KVEBlock2Model.h"
#include "models/story/KVEBlockCrewCombatModel.h"
#include "models/story/KVEBlockShipCombatModel.h"

namespace {

using namespace datadbtest;

// Each kind of fight gets one filled row and one with only its id and type. The second sort leaves
// the other columns NULL, which the tests need to tell a NULL column from a missing row.
const char* kCombatRows =
    "INSERT INTO BlockShipCombat VALUES (3, 2, 5, 1, 10, 11, 12, 13, 40, 1, 2, 'Grey Lantern', 'Orsa Venn');"
    "INSERT INTO BlockShipCombat (_id, shipAiType) VALUES (4, 6);"
    "INSERT INTO BlockCrewCombat (_id, crewTypeId, factionId, challengeLevelBonus, storyId, preBlockId, winBlockId, "
    "lossBlockId) VALUES (15, 7, -1, 25, 41, 20, 21, 22);"
    "INSERT INTO BlockCrewCombat (_id, crewTypeId) VALUES (16, 8);";

// Opens the small data file before every test of this fixture. Tests on the shipped data use
// DataRowsTest directly, so that these rows are not opened first.
class CombatBlockTest : public DataRowsTest {
protected:
    void SetUp() override
    {
        DataRowsTest::SetUp();
        openWithRows(kCombatRows);
    }
};

TEST_F(CombatBlockTest, ReadsAShipCombatRow)
{
    KVEBlockShipCombatModel* combat = m_db.readBlockShipCombat(3);
    EXPECT_EQ(combat->getId(), 3);
    EXPECT_EQ(combat->getShipAiType(), 2);
    EXPECT_EQ(combat->getFactionId(), 5);
    EXPECT_EQ(combat->getChallengeLevelBonus(), 1);
    // The four block ids are 10 to 13, all different, so a getter that reads its neighbour's
    // column fails here.
    EXPECT_EQ(combat->getPreBlockId(), 10);
    EXPECT_EQ(combat->getWinBlockId(), 11);
    EXPECT_EQ(combat->getLossBlockId(), 12);
    EXPECT_EQ(combat->getDrawBlockId(), 13);
    EXPECT_EQ(combat->getStoryId(), 40);
    EXPECT_EQ(combat->getImmediateCombat(), 1);
    EXPECT_EQ(combat->getCaptainGender(), 2);
    EXPECT_EQ(combat->getShipName(), "Grey Lantern");
    EXPECT_EQ(combat->getCaptainName(), "Orsa Venn");
}

TEST_F(CombatBlockTest, ReadsACrewCombatRowStoryIdApart)
{
    KVEBlockCrewCombatModel* combat = m_db.readBlockCrewCombat(15);
    EXPECT_EQ(combat->getId(), 15);
    EXPECT_EQ(combat->getCrewTypeId(), 7);
    // This -1 is stored in the row. It looks the same as a NULL column once read, so the model
    // can't tell the two apart.
    EXPECT_EQ(combat->getFactionId(), -1);
    EXPECT_EQ(combat->getChallengeLevelBonus(), 25);
    // The story id 41 lies outside the run of block ids 20 to 22, so mixing up those columns shows
    // at once.
    EXPECT_EQ(combat->getStoryId(), 41);
    EXPECT_EQ(combat->getPreBlockId(), 20);
    EXPECT_EQ(combat->getWinBlockId(), 21);
    EXPECT_EQ(combat->getLossBlockId(), 22);
}

// A NULL block id must reach the pending combat as -1 ("no block"), while a
// missing row leaves everything but _id as created.
TEST_F(CombatBlockTest, NullColumnsAndMissingRows)
{
    // The id asked for, followed by what each getter must return for it.
    struct ShipCase {
        int id;
        int expectedId, aiType, preBlock, drawBlock, immediate;
        std::string shipName;
    };
    // Row 4 exists, so its own id and AI type 6 come back and its NULL columns read -1. Ids 99 and
    // -4 have no row: the id is -1 and the numbers stay 0. A caller must therefore check getId()
    // before using a block id, because 0 in a missing row does not mean "no block".
    const ShipCase shipCases[] = {
        {4, 4, 6, -1, -1, -1, ""},
        {99, -1, 0, 0, 0, 0, ""},
        {-4, -1, 0, 0, 0, 0, ""},
    };
    for (const ShipCase& c : shipCases) {
        KVEBlockShipCombatModel* combat = m_db.readBlockShipCombat(c.id);
        EXPECT_EQ(combat->getId(), c.expectedId) << c.id;
        EXPECT_EQ(combat->getShipAiType(), c.aiType) << c.id;
        EXPECT_EQ(combat->getPreBlockId(), c.preBlock) << c.id;
        EXPECT_EQ(combat->getDrawBlockId(), c.drawBlock) << c.id;
        EXPECT_EQ(combat->getImmediateCombat(), c.immediate) << c.id;
        EXPECT_EQ(combat->getShipName(), c.shipName) << c.id;
        // The captain's name is unset in all three cases, so one literal serves; NULL text and a
        // missing row both read as empty.
        EXPECT_EQ(combat->getCaptainName(), "") << c.id;
    }

    struct CrewCase {
        int id;
        int expectedId, crewType, storyId, winBlock;
    };
    const CrewCase crewCases[] = {{16, 16, 8, -1, -1}, {17, -1, 0, 0, 0}};
    for (const CrewCase& c : crewCases) {
        KVEBlockCrewCombatModel* combat = m_db.readBlockCrewCombat(c.id);
        EXPECT_EQ(combat->getId(), c.expectedId) << c.id;
        EXPECT_EQ(combat->getCrewTypeId(), c.crewType) << c.id;
        EXPECT_EQ(combat->getStoryId(), c.storyId) << c.id;
        EXPECT_EQ(combat->getWinBlockId(), c.winBlock) << c.id;
        // The loss column is NULL or absent exactly when the win column is, so it shares the
        // expected value.
        EXPECT_EQ(combat->getLossBlockId(), c.winBlock) << c.id;
    }
}

// Every shipped combat block named by a story block, and the fixed crew
// fights that mission runs and era events start, exist.
TEST_F(DataRowsTest, ShippedCombatBlocksCoverTheirCallers)
{
    openShipped();
    for (const char* eventType : {"ShipCombatEvent", "CrewCombatEvent"}) {
        sg::SGArray* blocks = m_db.readBlock2sByEventType(eventType);
        // Without this check an empty list would skip the loop and the test would pass having
        // compared nothing.
        ASSERT_GT(blocks->count(), 0u) << eventType;
        for (sg::SGObject* object : *blocks) {
            const int eventId = static_cast<KVEBlock2Model*>(object)->getEventId();
            // The event type decides which table eventId points into; the same number may name a
            // ship fight in one and a crew fight in the other.
            const int found = std::string(eventType) == "ShipCombatEvent" ? m_db.readBlockShipCombat(eventId)->getId()
                                                                          : m_db.readBlockCrewCombat(eventId)->getId();
            // A missing row comes back with id -1, so a story block whose positive eventId names
            // no fight fails here.
            EXPECT_EQ(found, eventId) << eventType;
        }
    }
    // These ids are named by code and not by a story block, so the loop above need not reach them.
    for (const int id : {15, 16, 28, 39, 40}) {
        EXPECT_EQ(m_db.readBlockCrewCombat(id)->getId(), id);
    }
}

}  // namespace
