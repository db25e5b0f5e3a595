// Quadrants, gates, routes and factions of a galaxy map, read and written.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MapDbFixtures.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "models/world/KVEMapFactionModel.h"
#include "models/world/KVEMapGateModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapResourceQuadrantModel.h"
#include "models/world/KVEMapRouteDistanceModel.h"
#include "support/SGOwnRows.h"

namespace {

using mapdbtest::GalaxyTest;
using mapdbtest::MapFolderTest;

// The cast is unchecked, so Model must be the class the reader filled the list with. Ids come back
// in list order, so a test that compares them directly also checks the order of the rows.
template <class Model>
std::vector<int> idsOf(sg::SGArray* list)
{
    std::vector<int> ids;
    for (unsigned i = 0; i < list->count(); ++i) {
        ids.push_back(static_cast<Model*>(list->objectAtIndex(i))->getId());
    }
    return ids;
}

// Works on its own copy. It is used where a test asserts which ids come back but not in what
// order.
std::vector<int> sorted(std::vector<int> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

class MapQuadrantsTest : public GalaxyTest {};

TEST_F(MapQuadrantsTest, QuadrantByIdReadsColumnsAndNullDefaults)
{
    struct Case {
        int id;
        std::string name;
        int regionId, active, factionId;
    };
    const Case cases[] = {
        {1, "Home", 1, 1, 1},
        {5, "", -1, 1, -1},  // NULL name, region and faction
        {99, "", 0, 0, 0},   // no row: _id -1, the rest at their start values
    };
    // A NULL column and a missing row read differently. Quadrant 5 exists, so its NULL region and
    // faction read -1. Id 99 has no row, so both stay 0 and only the id turns to -1. A caller that
    // wants to know whether the quadrant exists must test the id.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        KVEMapQuadrantModel* quadrant = m_map.readMapQuadrant(c.id);
        ASSERT_NE(quadrant, nullptr);
        EXPECT_EQ(quadrant->getId(), c.id == 99 ? -1 : c.id);
        EXPECT_EQ(quadrant->getName(), c.name);
        EXPECT_EQ(quadrant->getRegionId(), c.regionId);
        EXPECT_EQ(quadrant->getActive(), c.active);
        EXPECT_EQ(quadrant->getFactionId(), c.factionId);
        EXPECT_EQ(quadrant->getTileX(), -1);
        EXPECT_EQ(quadrant->getTileY(), -1);
    }
    // The statement was reset: the same read again gives the same row.
    EXPECT_EQ(m_map.readMapQuadrant(1)->getName(), "Home");
}

TEST_F(MapQuadrantsTest, QuadrantsByActiveAndActiveDictionary)
{
    // The two states split the seven quadrants, five with active 1 and two with -1. The argument
    // is matched as an exact value, so 0 finds nothing and does not mean "not active".
    EXPECT_EQ(sorted(idsOf<KVEMapQuadrantModel>(m_map.readMapQuadrantsByActive(1))), (std::vector<int>{1, 2, 3, 5, 6}));
    EXPECT_EQ(sorted(idsOf<KVEMapQuadrantModel>(m_map.readMapQuadrantsByActive(-1))), (std::vector<int>{4, 7}));
    EXPECT_EQ(m_map.readMapQuadrantsByActive(0)->count(), 0u);

    sg::SGDictionary* active = m_map.readMapQuadrantsActive();
    EXPECT_EQ(active->count(), 5u);
    // The dictionary is keyed by quadrant id. Quadrant 4 is in the -1 list above, so its key gives
    // null.
    auto* rival = static_cast<KVEMapQuadrantModel*>(active->objectForKey(2));
    ASSERT_NE(rival, nullptr);
    EXPECT_EQ(rival->getName(), "Rival");
    EXPECT_EQ(active->objectForKey(4), nullptr);
}

TEST_F(MapQuadrantsTest, ConnectedQuadrantsListGateEndsTowardsTheQuadrantFirst)
{
    struct Case {
        int quadrant;
        std::vector<int> neighbours;
    };
    const Case cases[] = {
        {1, {3, 2}},  // gate 2 ends in 1 (3 -> 1), gate 1 starts from it (1 -> 2)
        {2, {1}},     // gate 3 to 4 is not open
        {4, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quadrant);
        sg::SGArray* neighbours = m_map.readMapQuadrantsConnectedTo(c.quadrant);
        // The ids are compared unsorted because their order is part of the contract. For quadrant
        // 1, gate 2 ends there and puts 3 first, then gate 1 starts there and adds 2.
        EXPECT_EQ(idsOf<KVEMapQuadrantModel>(neighbours), c.neighbours);
    }
    // The joined gate's name does not hide the quadrant's.
    auto* far = static_cast<KVEMapQuadrantModel*>(m_map.readMapQuadrantsConnectedTo(1)->objectAtIndex(0));
    // Gate and quadrant both have a name column in the join, so the query has to make the
    // quadrant's the one that a lookup by name finds.
    EXPECT_EQ(far->getName(), "Far");
    EXPECT_EQ(far->getActive(), 1);
}

TEST_F(MapQuadrantsTest, FactionCountsAndSafeStartingQuadrant)
{
    struct Case {
        int faction;
        int quadrants;
        int safeQuadrant;  // -1: none
    };
    const Case cases[] = {
        {1, 2, 1},    // quadrant 7 is inactive; 1 and 3 are safe, 1 comes first
        {2, 1, -1},   // region 2 is not safe
        {0, 0, -1},   // quadrant 4 is a candidate
        {42, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faction);
        // Only active quadrants count. Faction 1 holds 1, 3 and 7, and 7 is inactive, which leaves
        // 2.
        EXPECT_EQ(m_map.countMapQuadrantsOfFaction(c.faction), c.quadrants);
        KVEMapQuadrantModel* safe = m_map.readMapQuadrantSafeByFaction(c.faction);
        // The reader hands back a model even when no quadrant qualifies, so the id is read without
        // a null check and -1 means none.
        EXPECT_EQ(safe->getId(), c.safeQuadrant);
        if (c.safeQuadrant > 0) {
            // The name is fixed because faction 1 is the only case with a safe quadrant. Another
            // such case would need its own name in the table.
            EXPECT_EQ(safe->getName(), "Home");
            EXPECT_EQ(safe->getFactionId(), c.faction);
        }
    }
}

TEST_F(MapQuadrantsTest, GatesInactiveOfQuadrantActiveAndById)
{
    // A closed gate is listed for both of its ends: gate 3 joins 2 and 4 and shows up under each.
    // Quadrant 3 gets an empty list because its gate 2 is already open.
    EXPECT_EQ(sorted(idsOf<KVEMapGateModel>(m_map.readMapGatesInactiveOfQuadrant(4))), (std::vector<int>{3, 4}));
    EXPECT_EQ(idsOf<KVEMapGateModel>(m_map.readMapGatesInactiveOfQuadrant(2)), (std::vector<int>{3}));
    EXPECT_EQ(m_map.readMapGatesInactiveOfQuadrant(3)->count(), 0u);

    sg::SGDictionary* open = m_map.readMapGatesActive();
    EXPECT_EQ(open->count(), 2u);
    EXPECT_NE(open->objectForKey(1), nullptr);
    EXPECT_NE(open->objectForKey(2), nullptr);

    KVEMapGateModel* gate = m_map.readMapGate(1);
    EXPECT_EQ(gate->getName(), "Home-Rival");
    EXPECT_EQ(gate->getQuadrant1_id(), 1);
    EXPECT_EQ(gate->getQuadrant2_id(), 2);
    EXPECT_EQ(gate->getLength(), 2);
    EXPECT_EQ(gate->getDanger(), 3);
    EXPECT_EQ(gate->getActive(), 1);
    EXPECT_EQ(gate->getQuadrant1_dir(), 2);
    EXPECT_EQ(gate->getQuadrant2_dir(), 1);

    // Gate 4 exists with NULL columns, which read "" and -1. Gate 77 below has no row, so its id
    // is -1 while its quadrant ids stay at 0.
    KVEMapGateModel* nulls = m_map.readMapGate(4);
    EXPECT_EQ(nulls->getName(), "");
    EXPECT_EQ(nulls->getLength(), -1);
    EXPECT_EQ(nulls->getQuadrant1_dir(), -1);

    KVEMapGateModel* none = m_map.readMapGate(77);
    EXPECT_EQ(none->getId(), -1);
    EXPECT_EQ(none->getName(), "");
    EXPECT_EQ(none->getQuadrant1_id(), 0);

    // No read places a gate on a region map: its tile is none (-1), not
    // the map's corner tile.
    for (KVEMapGateModel* read : {gate, nulls, none, static_cast<KVEMapGateModel*>(open->objectForKey(2))}) {
        SCOPED_TRACE(read->getId());
        EXPECT_EQ(read->getTileX(), -1);
        EXPECT_EQ(read->getTileY(), -1);
    }
}

TEST_F(MapQuadrantsTest, FactionsUpToNineSkipFactionZero)
{
    sg::SGArray* factions = m_map.readMapFactionsUpTo();
    EXPECT_EQ(sorted(idsOf<KVEMapFactionModel>(factions)), (std::vector<int>{1, 2, 3, 9}));
    // Factions are picked out by id because the reader's order is not asserted. Faction 3 carries
    // the NULL name and type, and faction 2 the filled ones.
    for (unsigned i = 0; i < factions->count(); ++i) {
        auto* faction = static_cast<KVEMapFactionModel*>(factions->objectAtIndex(i));
        if (faction->getId() == 3) {
            EXPECT_EQ(faction->getFactionName(), "");
            EXPECT_EQ(faction->getFactionType(), -1);
        }
        if (faction->getId() == 2) {
            EXPECT_EQ(faction->getFactionName(), "Beta");
            EXPECT_EQ(faction->getFactionType(), 2);
        }
    }
    // A second read must give all four again, which shows that the first one left its statement
    // ready for reuse.
    EXPECT_EQ(m_map.readMapFactionsUpTo()->count(), 4u);
}

TEST_F(MapQuadrantsTest, JumpCountLooksUpTheOrderedPairOnly)
{
    struct Case {
        int from, to, jumps;
    };
    const Case cases[] = {
        {2, 1, 1},
        {3, 1, 5},
        {1, 2, -1},  // only the reverse row exists
        {1, 3, -1},  // the row's jump count is NULL
        {4, 4, 0},   // the same quadrant: no query
        {8, 9, -1},
    };
    for (const Case& c : cases) {
        // -1 stands both for a pair without a row and for a row whose count is NULL, so callers
        // can't tell the two apart. Direction matters: 3 to 1 gives 5 while 1 to 3 gives -1.
        EXPECT_EQ(m_map.readJumpCount(c.from, c.to), c.jumps) << c.from << " -> " << c.to;
    }
}

TEST_F(MapQuadrantsTest, ResourceQuadrantReadsTheFirstRow)
{
    KVEMapResourceQuadrantModel* first = m_map.readMapResourceQuadrant(1);
    EXPECT_EQ(first->getId(), 1);
    EXPECT_EQ(first->getQuadrantId(), 1);
    EXPECT_EQ(first->getResourceId(), 52);
    // Quadrant 2 has a row whose resource is NULL and reads -1. Quadrant 3 has no row at all, so
    // there the id is -1 and the resource stays 0.
    EXPECT_EQ(m_map.readMapResourceQuadrant(2)->getResourceId(), -1);
    KVEMapResourceQuadrantModel* none = m_map.readMapResourceQuadrant(3);
    EXPECT_EQ(none->getId(), -1);
    EXPECT_EQ(none->getResourceId(), 0);

    // The insert returns the id of the new row. Quadrant 3 had no row until now, so the read that
    // follows can only find this one.
    const int id = m_map.insertMapResourceQuadrant(3, 55);
    EXPECT_EQ(id, 4);
    EXPECT_EQ(m_map.readMapResourceQuadrant(3)->getResourceId(), 55);
}

TEST_F(MapQuadrantsTest, FailedRunLeavesTheStatementReadyForTheNext)
{
    // The trigger makes SQLite abort the update of gate 3 while the statement runs. Being
    // temporary, it belongs to this connection and is not written to the map file.
    sgtest::ownSql(*m_map.getDb(),
                   "CREATE TEMP TRIGGER refuse_gate_3 BEFORE UPDATE ON MapGate WHEN OLD._id = 3 "
                   "BEGIN SELECT RAISE(ABORT, 'gate 3 is sealed'); END;");
    EXPECT_THROW(m_map.activateMapGate(3), CppSQLite3Exception);
    // The same activation must work right after the failed one. A statement left un-reset would
    // refuse the new gate id at binding.
    EXPECT_EQ(m_map.activateMapGate(4), 1);
    // Quadrant 4 started with closed gates 3 and 4. The aborted update left 3 closed, so one
    // remains.
    EXPECT_EQ(m_map.readMapGatesInactiveOfQuadrant(4)->count(), 1u);
}

// The generator's own steps on a shipped template.
class MapGenerationStepsTest : public MapFolderTest {
protected:
    // A fatal failure inside the base SetUp only returns from that function, so it is checked here
    // before a database is opened in a folder that may not be ready.
    void SetUp() override
    {
        MapFolderTest::SetUp();
        if (!HasFatalFailure()) {
            m_map.openDatabase(7, 1);
        }
    }
    // The database is closed before the base class tears down, the reverse of SetUp. GoogleTest
    // calls TearDown even after a fatal failure in SetUp, so closeDatabase must also cope with a
    // map that was never opened.
    void TearDown() override
    {
        m_map.closeDatabase();
        MapFolderTest::TearDown();
    }
    CCGMapDb m_map;
};

TEST_F(MapGenerationStepsTest, ActivatingAQuadrantTakesItOutOfTheCandidates)
{
    // Taken before the change, so the later check for one candidate fewer does not depend on how
    // many quadrants the template holds.
    const unsigned candidates = m_map.readMapQuadrantsByActive(-1)->count();
    // Returns the number of rows changed. The apostrophe in the name would break the SQL if the
    // text were pasted in unescaped.
    EXPECT_EQ(m_map.activateMapQuadrant(1, 3, 4, "O'Malley's Rest"), 1);
    KVEMapQuadrantModel* kept = m_map.readMapQuadrant(1);
    EXPECT_EQ(kept->getActive(), 1);
    EXPECT_EQ(kept->getRegionId(), 3);
    EXPECT_EQ(kept->getFactionId(), 4);
    EXPECT_EQ(kept->getName(), "O'Malley's Rest");
    std::vector<int> left = idsOf<KVEMapQuadrantModel>(m_map.readMapQuadrantsByActive(-1));
    EXPECT_EQ(left.size(), candidates - 1);
    EXPECT_EQ(std::count(left.begin(), left.end(), 1), 0);
    EXPECT_EQ(m_map.countMapQuadrantsOfFaction(4), 1);
    // An id without a row is no error: nothing is changed and the count is 0.
    EXPECT_EQ(m_map.activateMapQuadrant(999, 1, 1, "Nowhere"), 0);
}

TEST_F(MapGenerationStepsTest, ActivatingAGateTakesItOutOfBothEndsCandidates)
{
    // Quadrant 2 of the 8 x 6 grid: east end of gate 1, west end of gate 3, north end of gate 4.
    std::vector<int> gates = sorted(idsOf<KVEMapGateModel>(m_map.readMapGatesInactiveOfQuadrant(2)));
    ASSERT_EQ(gates, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(m_map.activateMapGate(1), 1);
    // The statement run directly, as the generator does.
    m_map.stmtActivateGate.bind(1, 3);
    EXPECT_EQ(m_map.stmtActivateGate.execDML(), 1);
    // Running the statement directly leaves the reset to the caller. Without it the next
    // activation could not bind its gate id.
    m_map.stmtActivateGate.reset();

    EXPECT_EQ(idsOf<KVEMapGateModel>(m_map.readMapGatesInactiveOfQuadrant(2)), (std::vector<int>{4}));
    // Gate 1 also ends in quadrant 1, so opening it shortens that quadrant's list too.
    EXPECT_EQ(idsOf<KVEMapGateModel>(m_map.readMapGatesInactiveOfQuadrant(1)).size(), 1u);
    EXPECT_EQ(m_map.readMapGatesActive()->count(), 2u);

    m_map.activateMapQuadrant(1, 1, 1, "A");
    m_map.activateMapQuadrant(2, 2, 1, "B");
    // Quadrant 3 was not activated here and is listed all the same, since it is the open gate that
    // connects. Gate 1 ends in 2 and gives 1 first, then gate 3 starts from 2 and gives 3.
    EXPECT_EQ(idsOf<KVEMapQuadrantModel>(m_map.readMapQuadrantsConnectedTo(2)), (std::vector<int>{1, 3}));
}

TEST_F(MapGenerationStepsTest, RouteDistancesAreWrittenInBothDirections)
{
    // The cost is derived from the jumps, so 3 jumps are stored with a cost of 30, the value the
    // SQL check below looks for.
    auto route = [](int from, int to, int fromFaction, int toFaction, int jumps) {
        KVEMapRouteDistanceModel* model = KVEMapRouteDistanceModel::create();
        model->setQuadrant1_id(from);
        model->setQuadrant2_id(to);
        model->setFaction1_id(fromFaction);
        model->setFaction2_id(toFaction);
        model->setJumpCount(jumps);
        model->setJumpCost(jumps * 10);
        return model;
    };
    EXPECT_EQ(m_map.insertMapRouteDistance(route(1, 5, 1, 2, 3)), 1);
    // The way back needs its own row, because readJumpCount looks up only the ordered pair. The
    // factions swap along with the quadrants.
    EXPECT_EQ(m_map.insertMapRouteDistance(route(5, 1, 2, 1, 3)), 2);
    EXPECT_EQ(m_map.readJumpCount(1, 5), 3);
    EXPECT_EQ(m_map.readJumpCount(5, 1), 3);
    // Reads the second row with plain SQL, since readJumpCount shows neither the factions nor the
    // cost. Factions stored in the wrong order would give 0 here.
    EXPECT_EQ(m_map.getDb()->execScalar(
                  "SELECT COUNT(*) FROM MapRouteDistance WHERE _id = 2 AND faction1_id = 2 AND faction2_id = 1 AND "
                  "jumpCost = 30;"),
              1);
}

}  // namespace
