/*
 * Checks the two kinds of parts that belong to a mission: its segments, which are worked through
 * and removed, and its items, which count as aboard only while the mission is accepted. The
 * fixture inserts one accepted and one offered mission, and the helpers add parts to either
 * through the insert functions under test. Reads for one mission ignore the accept state; reads
 * without a mission id depend on it. Writes and deletes return the number of rows they touched,
 * and a missing part reads as a model with id -1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "base/SGArray.h"
#include "db/gamedb/MissionSegments.h"
#include "models/story/KVEGameMissionItemModel.h"
#include "models/story/KVEGameMissionSegmentModel.h"

using namespace gamedbtest;

namespace {

class MissionPartsTest : public OpenSaveTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because exec needs the open save.
        OpenSaveTest::SetUp();
        // Mission 1 accepted, 2 offered.
        exec("INSERT INTO GameMission (_id, acceptState, missionType) VALUES (1, 0, 5), (2, 1, 5);");
    }

    // Leaves both counters untouched, so a new segment is expected to read back with 0 for each.
    // Returns the id of the inserted row.
    int addSegment(int missionId, int kind, const std::string& title, const std::string& desc)
    {
        KVEGameMissionSegmentModel* segment = KVEGameMissionSegmentModel::create();
        segment->setMissionId(missionId);
        segment->setSegmentTypeId(kind);
        segment->setSegmentTitle(title);
        segment->setSegmentDesc(desc);
        const int id = gamedb::insertGameMissionSegment(db, segment);
        segment->setId(id);
        return id;
    }

    // Legal, permit and the two factions get four different numbers, so values stored in each
    // other's columns would be noticed.
    int addItem(int missionId, int itemType, const std::string& name = "Crate")
    {
        KVEGameMissionItemModel* item = KVEGameMissionItemModel::create();
        item->setMissionId(missionId);
        item->setItemType(itemType);
        item->setItemName(name);
        item->setItemDesc("Handle with care");
        item->setLegal(11);
        item->setPermit(3);
        item->setFactionId(4);
        item->setAgainstFactionId(6);
        return gamedb::insertGameMissionItem(db, item);
    }

    // Collects ids in list order, so comparing the result also checks the sorting. Model must be
    // the real type of the elements, since static_cast does not check it.
    template <class Model>
    static std::vector<int> ids(sg::SGArray* list)
    {
        std::vector<int> out;
        for (unsigned i = 0; i < list->count(); ++i) {
            out.push_back(static_cast<Model*>(list->objectAtIndex(i))->getId());
        }
        return out;
    }
};

TEST_F(MissionPartsTest, SegmentsOfOneMissionHaveConsecutiveIds)
{
    // The ids are consecutive only because nothing is inserted between these three calls; mission
    // 2's segment therefore comes last.
    const int first = addSegment(1, 6, "Pick up", "Ambassador");
    EXPECT_EQ(addSegment(1, 2, "Retrieve", "Doctor's kit"), first + 1);
    EXPECT_EQ(addSegment(1, 7, "Drop off", ""), first + 2);
    addSegment(2, 1, "Other", "");

    // Ascending ids, in the order of insertion, and without the segment of mission 2.
    EXPECT_EQ((ids<KVEGameMissionSegmentModel>(gamedb::readGameMissionSegments(db, 1))),
              (std::vector<int>{first, first + 1, first + 2}));
    EXPECT_EQ(gamedb::countGameMissionSegment(db, 1), 3);

    KVEGameMissionSegmentModel* kit = gamedb::readGameMissionSegment(db, first + 1);
    EXPECT_EQ(kit->getMissionId(), 1);
    EXPECT_EQ(kit->getSegmentTypeId(), 2);
    EXPECT_EQ(kit->getSegmentDesc(), "Doctor's kit") << "an apostrophe is stored as it is";
    EXPECT_EQ(kit->getCounter(), 0);
    EXPECT_EQ(kit->getCounterMax(), 0);

    // No neighbour past the last segment of mission 2.
    KVEGameMissionSegmentModel* none = gamedb::readGameMissionSegment(db, first + 10);
    EXPECT_EQ(none->getId(), -1);
    EXPECT_EQ(none->getSegmentTypeId(), 0);
}

TEST_F(MissionPartsTest, CounterAdvancesUntilTheSegmentIsRemoved)
{
    const int id = addSegment(1, 8, "Patrol", "Three sweeps");
    KVEGameMissionSegmentModel* segment = gamedb::readGameMissionSegment(db, id);
    segment->setCounterMax(3);
    // Changed only to show further down that the update leaves the title in the table alone.
    segment->setSegmentTitle("changed in memory");
    EXPECT_EQ(gamedb::updateGameMissionSegment(db, segment), 1);

    int successes = 0;
    // Each round reads the segment afresh, so progress has to come from the table: the counter
    // goes 1, 2, 3 and the loop ends when it reaches the maximum of 3. If the update did not store
    // the counter, every round would start from 0 and the loop would never end.
    for (;;) {
        KVEGameMissionSegmentModel* current = gamedb::readGameMissionSegment(db, id);
        current->setCounter(current->getCounter() + 1);
        gamedb::updateGameMissionSegment(db, current);
        ++successes;
        if (current->getCounterMax() <= current->getCounter()) {
            break;
        }
    }
    EXPECT_EQ(successes, 3);
    KVEGameMissionSegmentModel* done = gamedb::readGameMissionSegment(db, id);
    EXPECT_EQ(done->getCounter(), 3);
    EXPECT_EQ(done->getSegmentTitle(), "Patrol") << "only the counters are written";

    EXPECT_EQ(gamedb::deleteGameMissionSegment(db, id), 1);
    // The row is already gone, so a second delete is harmless and returns 0.
    EXPECT_EQ(gamedb::deleteGameMissionSegment(db, id), 0);
    EXPECT_EQ(gamedb::countGameMissionSegment(db, 1), 0) << "the mission is complete";
    EXPECT_EQ(gamedb::readGameMissionSegments(db, 1)->count(), 0u);
    // One update for the maximum and three from the loop.
    EXPECT_EQ(db.functionCallCount("CCGGameDb::updateGameMissionSegment"), 4);
}

TEST_F(MissionPartsTest, ItemsAboardAreThoseOfAcceptedMissions)
{
    const int package = addItem(1, 1, "O'Malley's crate");
    addItem(1, 2);
    addItem(1, 2);
    addItem(1, 3);
    addItem(2, 2);  // an offered mission's passenger is not aboard
    addItem(2, 3);

    struct Case {
        int itemType;
        int aboard;
    };
    // Only mission 1 is accepted, so type 2 counts its two items and not the third one, which
    // belongs to mission 2. Type 4 has no items at all.
    for (const Case& c : {Case{1, 1}, Case{2, 2}, Case{3, 1}, Case{4, 0}}) {
        SCOPED_TRACE("item type " + std::to_string(c.itemType));
        EXPECT_EQ(gamedb::countGameMissionItemsByType(db, c.itemType), c.aboard);
    }
    // By mission: any accept state, one type only; the mission id comes first.
    EXPECT_EQ(gamedb::countGameMissionItemsByMission(db, 2, 3), 1);
    // Both arguments are plain ints, so a swap would compile. The numbers reveal it: mission 2 has
    // no item of type 1, whereas mission 1 has two of type 2.
    EXPECT_EQ(gamedb::countGameMissionItemsByMission(db, 2, 1), 0);
    EXPECT_EQ(gamedb::countGameMissionItemsByMission(db, 1, 2), 2);
    EXPECT_EQ(gamedb::countGameMissionItemsByMission(db, 3, 2), 0);

    sg::SGArray* aboard = gamedb::readGameMissionItems(db);
    // The four items of mission 1; the two of the offered mission are left out.
    ASSERT_EQ(aboard->count(), 4u);
    auto* first = static_cast<KVEGameMissionItemModel*>(aboard->objectAtIndex(0));
    EXPECT_EQ(first->getId(), package) << "the item's _id, not the mission's";
    EXPECT_EQ(first->getFactionId(), 4) << "the item's faction, not the mission's";
    EXPECT_EQ(first->getItemName(), "O'Malley's crate");
    EXPECT_EQ(first->getItemDesc(), "Handle with care");
    EXPECT_EQ(first->getLegal(), 11);
    EXPECT_EQ(first->getPermit(), 3);
    EXPECT_EQ(first->getAgainstFactionId(), 6);

    // Reading by mission does not look at the accept state, so the offered mission gives both its
    // items.
    EXPECT_EQ(gamedb::readGameMissionItemsByMission(db, 2)->count(), 2u);
    // The argument is a mission id. Mission 1 has several items and one of them is returned;
    // mission 3 has none, which gives the -1 model.
    EXPECT_EQ(gamedb::readGameMissionItem(db, 1)->getMissionId(), 1);
    KVEGameMissionItemModel* none = gamedb::readGameMissionItem(db, 3);
    EXPECT_EQ(none->getId(), -1);
    // The id of a missing item matches no row, so passing it on to the delete changes nothing.
    EXPECT_EQ(gamedb::deleteGameMissionItem(db, none->getId()), 0);

    EXPECT_EQ(gamedb::deleteGameMissionItem(db, package), 1);
    EXPECT_EQ(gamedb::countGameMissionItemsByType(db, 1), 0);
}

TEST_F(MissionPartsTest, NoAcceptedMissionMeansNothingAboard)
{
    // Turns the fixture's accepted mission into an offered one, so that items exist but none of
    // them is aboard. The list is then expected to be empty, not null.
    exec("UPDATE GameMission SET acceptState = 1;");
    addItem(1, 2);
    addItem(2, 3);
    EXPECT_EQ(gamedb::readGameMissionItems(db)->count(), 0u);
    EXPECT_EQ(gamedb::countGameMissionItemsByType(db, 2), 0);
}

}  // namespace
