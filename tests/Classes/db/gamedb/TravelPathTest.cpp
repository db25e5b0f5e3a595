/*
 * Stores a travel course as rows of path steps and checks how it is read, used up and replaced.
 * The row id carries the order: the lowest id is the next step and the highest the destination.
 * Entering a quadrant deletes its step, and planning anew purges the table before new steps are
 * inserted. The steps used here name either a quadrant or a world and leave the other 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Classes/db/gamedb/GameDbFixtures.h"
#include "base/SGArray.h"
#include "db/gamedb/TravelPath.h"
#include "models/world/KVEGamePathStepModel.h"

using namespace gamedbtest;

namespace {

class TravelPathTest : public OpenSaveTest {
protected:
    // Inserts one step and returns its new row id. The insert leaves the model's own id at 555, so
    // a caller must use the return value.
    int step(int quadrantId, int worldId)
    {
        KVEGamePathStepModel* s = KVEGamePathStepModel::create();
        s->setQuadrantId(quadrantId);
        s->setWorldId(worldId);
        s->setId(555);  // not used by the insert
        const int id = gamedb::insertGamePathStep(db, s);
        EXPECT_EQ(s->getId(), 555);
        return id;
    }

    // (quadrantId, worldId) of every stored step, as the course reads.
    std::vector<std::pair<int, int>> course()
    {
        std::vector<std::pair<int, int>> out;
        sg::SGArray* steps = gamedb::readGamePathSteps(db);
        for (unsigned i = 0; i < steps->count(); ++i) {
            auto* s = static_cast<KVEGamePathStepModel*>(steps->objectAtIndex(i));
            out.emplace_back(s->getQuadrantId(), s->getWorldId());
        }
        return out;
    }

    // A missing step is a model with id -1, not null. ASSERT_NE returns from the enclosing
    // function on failure, which is why this helper has to be void.
    static void expectNoStep(KVEGamePathStepModel* s)
    {
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getId(), -1);
        EXPECT_EQ(s->getQuadrantId(), 0);
        EXPECT_EQ(s->getWorldId(), 0);
    }
};

TEST_F(TravelPathTest, NoCourse)
{
    EXPECT_EQ(gamedb::readGamePathSteps(db)->count(), 0u);
    expectNoStep(gamedb::readGamePathStep(db));
    expectNoStep(gamedb::readGamePathDest(db));
    // Purge and delete return the number of rows removed, so on an empty table both give 0 without
    // an error.
    EXPECT_EQ(gamedb::purgeGamePathSteps(db), 0);
    EXPECT_EQ(gamedb::deleteGamePathStep(db, 3), 0);
}

TEST_F(TravelPathTest, ACourseIsStoredConsumedInOrderAndPurged)
{
    const int first = step(4, 0);
    const int second = step(7, 0);
    const int dest = step(0, 3);
    EXPECT_LT(first, second);
    EXPECT_LT(second, dest);
    EXPECT_EQ(course(), (std::vector<std::pair<int, int>>{{4, 0}, {7, 0}, {0, 3}}));
    EXPECT_EQ(gamedb::readGamePathStep(db)->getId(), first);
    EXPECT_EQ(gamedb::readGamePathStep(db)->getQuadrantId(), 4);
    EXPECT_EQ(gamedb::readGamePathDest(db)->getId(), dest);
    EXPECT_EQ(gamedb::readGamePathDest(db)->getWorldId(), 3);

    // The ship enters quadrant 4: that step is consumed.
    EXPECT_EQ(gamedb::deleteGamePathStep(db, first), 1);
    EXPECT_EQ(gamedb::readGamePathStep(db)->getId(), second);
    // Deleting a consumed step again changes nothing and leaves the next step in place.
    EXPECT_EQ(gamedb::deleteGamePathStep(db, first), 0);

    // Planning again replaces the whole course; new steps follow every old id.
    EXPECT_EQ(gamedb::purgeGamePathSteps(db), 2);
    const int replanned = step(9, 0);
    // The table is empty at this point, and a plain SQLite row id would start again at 1. The
    // check demands that old ids are not reused.
    EXPECT_GT(replanned, dest);
    EXPECT_EQ(gamedb::readGamePathStep(db)->getId(), replanned);
    EXPECT_EQ(gamedb::readGamePathDest(db)->getId(), replanned);
    // Three steps of the first course and one of the second.
    EXPECT_EQ(db.functionCallCount("CCGGameDb::insertGamePathStep"), 4);
    EXPECT_EQ(db.functionCallCount("CCGGameDb::purgeGamePathSteps"), 1);
}

// With a single row the lowest and the highest id coincide, so both readers return it.
TEST_F(TravelPathTest, AWorldStepAloneIsBothNextStepAndDestination)
{
    const int only = step(0, 5);
    EXPECT_EQ(gamedb::readGamePathStep(db)->getId(), only);
    EXPECT_EQ(gamedb::readGamePathDest(db)->getId(), only);
    EXPECT_EQ(gamedb::readGamePathStep(db)->getQuadrantId(), 0);
}

// The next step is the lowest _id even when the scan yields the rows in
// another order: SQLite may return unordered rows in any order, and this
// pragma makes it reverse them.
TEST_F(TravelPathTest, TheCourseIsReadByIdWhateverTheScanOrder)
{
    const int a = step(2, 0);
    const int b = step(9, 0);
    const int c = step(0, 5);
    exec("PRAGMA reverse_unordered_selects = ON;");
    EXPECT_EQ(gamedb::readGamePathStep(db)->getId(), a);
    EXPECT_EQ(gamedb::readGamePathDest(db)->getId(), c);
    EXPECT_EQ(course(), (std::vector<std::pair<int, int>>{{2, 0}, {9, 0}, {0, 5}}));
    EXPECT_EQ(gamedb::deleteGamePathStep(db, a), 1);
    EXPECT_EQ(gamedb::readGamePathStep(db)->getId(), b);
    // The setting stays with the connection until it is changed, so it is switched back.
    exec("PRAGMA reverse_unordered_selects = OFF;");
}

}  // namespace
