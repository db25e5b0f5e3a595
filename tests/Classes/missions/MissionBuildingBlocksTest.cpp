// The factory's building blocks: the mission's scale, destinations and legs,
// steps with their payments and pooled pay, and the deadline.
#include <gtest/gtest.h>

#include <set>

#include "Classes/missions/MissionFixture.h"
#include "base/SGRandom.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Zones.h"
#include "models/story/KVEGameStateModel.h"
#include "models/world/KVEResourcesByResourceModel.h"

namespace {

using missiontest::FixedSource;
using missiontest::MissionTest;

// The next n values of the generator from a state, the state left as it was.
std::vector<int> peek(uint32_t state, int n)
{
    setRandomState(state);
    std::vector<int> values;
    for (int i = 0; i < n; ++i) {
        values.push_back(nextRandomValue());
    }
    // The generator ends at the state passed in, not at the one it held before the call, so peek
    // also seeds it. The scale test leans on this: it calls rollMissionScale() straight after,
    // without seeding again.
    setRandomState(state);
    return values;
}

TEST_F(MissionTest, TheScaleFollowsTurnLevelAndDifficulty)
{
    struct Case {
        int turn;
        double xpScale;
        int level;
        int tier;
        int count;  // before the random halving or raise
    };
    // Neighbouring turns pin the steps: 199 is tier 1 and 200 tier 2, 1499 is tier 2 and 1500 tier
    // 3. Level 30 does not lift the tier at turns 199, 1499 or 3499. An xpScale of 2.0 holds turn
    // 300 in tier 1, though at 1.0 turn 200 is already tier 2.
    const Case cases[] = {
        {35, 1.0, 1, 1, 0},     {199, 1.0, 30, 1, 0},  {200, 1.0, 5, 2, 1},    {1499, 1.0, 30, 2, 1},
        {1500, 1.0, 6, 3, 2},   {3499, 1.0, 30, 3, 3}, {5200, 1.0, 12, 3, 6},  {9000, 1.0, 17, 3, 8},
        {20000, 1.0, 25, 4, 12}, {4000, 2.0, 25, 4, 5}, {300, 2.0, 25, 1, 0},
    };
    for (const Case& c : cases) {
        for (uint32_t seed : {1u, 7u, 99u, 1234u, 5000u}) {
            SCOPED_TRACE("turn " + std::to_string(c.turn) + " seed " + std::to_string(seed));
            setTurn(c.turn);
            gameData->setXpScale(c.xpScale);
            host.ship->getCaptain()->setLevel(c.level);
            KVMissionFactory* f = factory();
            // The peek comes after factory(), so whatever draws the making of the factory takes
            // cannot shift the two values that rollMissionScale() is expected to use.
            const std::vector<int> draws = peek(seed, 2);
            int expected = c.count;
            // The first draw decides the halving, and only when it misses does the second count.
            // Halving is integer division, so 3 becomes 1 and 1 becomes 0. The other branch sets a
            // flat 2 whatever the count was: 0 rises to 2, but 12 falls to 2.
            if (draws[0] % 100 < 30) {
                expected = c.count / 2;
            } else if (draws[1] % 100 < 20) {
                expected = 2;
            }
            f->rollMissionScale();
            EXPECT_EQ(f->getMissionTier(), c.tier);
            EXPECT_EQ(f->getSearchJumps(), expected);
        }
    }
}

TEST_F(MissionTest, ActionsStartFromTheirBasePayments)
{
    struct Case {
        int action;
        int zoneType;
        int danger;
        int base;
    };
    // For action 17 in zone type 9 the danger above 5 pays 300 a point: 7 gives 6000 + 2 * 300 =
    // 6600 and 9 gives 7200. Danger 14 counts as 10, so 6000 + 5 * 300 = 7500. Danger 6 is
    // expected at exactly 6299, not 6300. Outside zone type 9 danger adds nothing, as the last row
    // shows.
    const Case cases[] = {
        {1, 1, 0, 2400},   {2, 1, 0, 3000},   {32, 1, 0, 3600},  {701, 1, 0, 3650}, {106, 1, 0, 3800},
        {305, 1, 0, 4000}, {124, 1, 0, 4200}, {400, 1, 0, 4500}, {302, 1, 0, 4600}, {304, 1, 0, 5000},
        {204, 1, 0, 5500}, {206, 1, 0, 6000}, {31, 1, 0, 6200},  {300, 1, 0, 6800}, {9, 1, 0, 7200},
        {207, 1, 0, 7500}, {5121, 1, 0, 8000}, {22, 1, 0, 8500}, {7, 1, 0, 12000},  {703, 1, 0, 16000},
        {704, 1, 0, 22000}, {705, 1, 0, 26000}, {999, 1, 0, 3200}, {104, 1, 0, 3200},
        // Wilderness exploration pays for danger from 6 on, up to 10.
        {17, 9, 5, 6000},  {17, 9, 6, 6299},  {17, 9, 7, 6600},  {17, 9, 9, 7200},  {17, 9, 14, 7500},
        {17, 1, 9, 6000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("action " + std::to_string(c.action) + " danger " + std::to_string(c.danger));
        EXPECT_EQ(KVMissionFactory::actionBasePayment(c.action, c.zoneType, c.danger), c.base);
    }
}

TEST_F(MissionTest, DestinationsHonourFactionAndZoneType)
{
    // Quadrant 2 (one jump): faction 2's zones; quadrant 3 (three jumps): faction 3's.
    zone(2010, 102, 1, 2);
    zone(2011, 102, 9, 2);
    zone(2012, 102, 3, 0);
    zone(2013, 102, 9, 0);
    zone(3010, 103, 3, 3);
    struct Case {
        const char* name;
        int faction;
        // 0 accepts any zone type, a positive code demands that type and a negative one excludes
        // it: 9 asks for wilderness, -9 for anything else.
        int code;
        // Holds every zone id the pick may return. An id of -1 means that nothing was found;
        // pickZone() then still hands back a model, so callers test the id and not the pointer.
        std::set<int> allowed;
    };
    const Case cases[] = {
        {"any type of faction 2", 2, 0, {2010, 2011}},
        {"a type demanded", 2, 9, {2011}},
        {"any type but wilderness", 2, -9, {2010}},
        {"faction 11 searches the unaligned", 11, -9, {2012}},
        {"faction 3 lies three jumps out", 3, -9, {3010}},
        // Faction 3 holds no wilderness: the search turns to unaligned wilds.
        {"wilderness falls back to the unaligned", 3, 9, {2013}},
        // No mining zone of faction 2: past the map's reach any non-wild zone.
        {"a missing type widens to any but wilderness", 2, 3, {2010}},
        {"no zone of the faction at all", 7, -9, {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t seed : {3u, 11u, 29u}) {
            setRandomState(seed);
            KVMissionFactory* f = builder();
            KVEMapZoneModel* picked = f->pickZone(c.faction, c.code);
            EXPECT_TRUE(c.allowed.count(picked->getId()) == 1) << picked->getId();
            if (picked->getId() != -1) {
                EXPECT_FALSE(picked->getPlanetName().empty());
                EXPECT_FALSE(picked->getQuadName().empty());
            }
        }
    }
    // Faction 12 stands for one of the nine houses, drawn at random.
    std::set<int> seen;
    // Each seed may draw a different house, and a house without zones adds an id that the checks
    // below ignore. The run of 39 fixed seeds is there so that houses 2 and 3 both turn up while
    // the result stays repeatable.
    for (uint32_t seed = 1; seed < 40; ++seed) {
        setRandomState(seed);
        seen.insert(builder()->pickZone(12, 0)->getId());
    }
    EXPECT_TRUE(seen.count(2010) == 1 || seen.count(2011) == 1);
    EXPECT_TRUE(seen.count(3010) == 1);
}

// The pick among a faction planet's zones is the array's own: it takes none
// of the game's draws, so what the rest of the build draws does not move.
TEST_F(MissionTest, AFactionPlanetZoneIsPickedWithoutTheGameGenerator)
{
    zone(2010, 102, 1, 2);
    zone(2011, 102, 9, 2);
    zone(2012, 102, 3, 2);
    host.planets->setObject(gamedb::readMapPlanetById(db, 102), 102);
    for (uint32_t seed : {3u, 11u, 29u, 57u}) {
        setRandomState(seed);
        KVMissionFactory* f = builder();
        // The start zone is fetched before the state is read, so anything this call might draw
        // stays out of the comparison around the pick.
        f->startZone();
        const uint32_t before = getRandomState();
        KVEMapZoneModel* picked = f->pickZoneOnFactionPlanet(2, -9);
        EXPECT_EQ(getRandomState(), before) << "seed " << seed;
        // Code -9 drops the wilderness zone 2011, which leaves 2010 and 2012. Either is right: the
        // pick does not come from the seeded generator, so the seed cannot tell which one it will
        // be.
        EXPECT_EQ((std::set<int>{2010, 2012}).count(picked->getId()), 1u) << picked->getId();
    }
    EXPECT_EQ(builder()->pickZoneOnFactionPlanet(5, -9)->getId(), -1) << "no planet of the faction in the region";
}

// A demanded type that lies far out gives way to any zone but wilderness
// once the reach has passed 8 jumps: here quadrant 3 is 12 jumps out.
TEST_F(MissionTest, PastEightJumpsANearZoneOfAnyTypeWins)
{
    // A distance row may name quadrant 3 in either column, so both are matched; a row left out
    // would keep a short way into the quadrant.
    exec("UPDATE map.MapRouteDistance SET jumpCount = 12 WHERE quadrant1_id = 3 OR quadrant2_id = 3;");
    zone(2010, 102, 1, 2);
    zone(2011, 102, 9, 2);
    zone(3010, 103, 3, 2);
    zone(3011, 103, 9, 0);
    // In the first case the type 3 zone 3010 is not reached within 8 jumps, and then 2010 wins as
    // the near zone that is not wilderness; 2011 is near too but has type 9. In the second case
    // the demand is wilderness itself, so the search goes on to 3011 at 12 jumps. In the third,
    // 2011 is one jump out and the demand is met before any widening.
    struct Case {
        const char* name;
        int faction;
        int code;
        int expected;
    } cases[] = {
        {"a mining zone 12 jumps out loses to a town one jump out", 2, 3, 2010},
        {"wilderness never widens: the far unaligned wilds", 4, 9, 3011},
        {"the type is found within 8 jumps: it is kept", 2, 9, 2011},
    };
    for (const Case& c : cases) {
        // One zone alone qualifies in each case, so the expected id has to hold for every seed.
        for (uint32_t seed : {3u, 11u, 29u}) {
            setRandomState(seed);
            EXPECT_EQ(builder()->pickZone(c.faction, c.code)->getId(), c.expected) << c.name << " seed " << seed;
        }
    }
}

TEST_F(MissionTest, ALandedZoneNeverSendsTheShipToItsOwnPlanet)
{
    zone(1011, 101, 1, 1);
    zone(2010, 102, 1, 1);
    FixedSource source;
    source.zone = gamedb::readMapZone(db, 1010);
    source.planet = gamedb::readMapPlanetById(db, 101);
    for (uint32_t seed = 1; seed < 12; ++seed) {
        setRandomState(seed);
        KVMissionFactory* f = factory(KVMissionFactory::kKindTrait, 0, &source);
        // Set after the factory is made, to replace its own search distance. With 0 the search
        // starts at home, where 1011 matches both the faction and the type, so only the bar on the
        // landed zone's planet can push the pick out to 2010.
        f->setSearchJumps(0);
        EXPECT_EQ(f->pickZone(1, -9)->getId(), 2010);
    }
}

TEST_F(MissionTest, LegsAddTheirJumpsLessOne)
{
    // Each zone carries its own id as its story id.
    zone(1011, 101, 1, 1, 1011);
    zone(2010, 102, 1, 2, 2010);
    zone(3010, 103, 1, 3, 3010);
    zone(4010, 104, 1, 4, 4010);
    exec("UPDATE map.MapZone SET zoneStoryId = 1010 WHERE _id = 1010;");
    struct Case {
        const char* name;
        std::vector<int> zones;
        int length;
    };
    // Every zone after the first adds its jumps minus one, with no lower bound: 2010 to 3010 is 4
    // - 1 = 3, 1010 to 1011 is 0 - 1 = -1, and the missing distance gives -1 - 1 = -2. Code that
    // reads the route length must therefore cope with negative values.
    const Case cases[] = {
        {"the first zone adds nothing", {3010}, 0},
        {"one jump adds nothing", {1011, 2010}, 0},
        {"the same quadrant takes one off", {1010, 1011}, -1},
        {"three jumps add two", {1011, 3010}, 2},
        {"four jumps add three", {2010, 3010}, 3},
        // A pair without a distance row reads -1 jumps and takes two off.
        {"no distance row", {2010, 4010}, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The zone count and the length are totals over the whole route, so each case needs a
        // factory whose route is still empty.
        KVMissionFactory* f = builder();
        for (int zoneId : c.zones) {
            ASSERT_TRUE(f->addStoryZoneToRoute(zoneId, 1));
        }
        EXPECT_EQ(f->getRouteZones()->count(), c.zones.size());
        EXPECT_EQ(f->getRouteLength(), c.length);
    }
}

TEST_F(MissionTest, PooledPayIsCarriedByTheNextSegmentOnly)
{
    zone(2010, 102, 1, 2);
    setRandomState(42);
    KVMissionFactory* f = builder();
    ASSERT_TRUE(f->addPickedZoneToRoute(2, -9));
    f->addSegment(2, 0, "Pickup", "");
    // With true as the third argument the step itself is stored with a payment of 0 and its worth
    // goes into the pool instead.
    ASSERT_TRUE(f->addStep(100, 2, true, -1, "take it", ""));
    EXPECT_EQ(f->getStep()->getPayment(), 0);
    const int pooled = f->getPooledPayment();
    EXPECT_GT(pooled, 3200);
    f->addSegment(3, 0, "Drop", "");
    ASSERT_TRUE(f->addStep(1, 1, false, -1, "hand it over", ""));
    const int first = f->getStep()->getPayment();
    // A second step in the same segment carries the pool as well. The pool is not shared out
    // between them: both payments are held to the same bounds below, each with the full pooled
    // amount in it.
    ASSERT_TRUE(f->addStep(1, 1, false, -1, "or here", ""));
    const int second = f->getStep()->getPayment();
    // Base 2400 and the pool, plus two jumps from the start zone (1250, then
    // 1340 to 1520), then at most 12 % luck.
    for (int paid : {first, second}) {
        EXPECT_GE(paid, pooled + 2400 + 1250 + 1340);
        // The luck factor applies to the whole sum, the pool included, and the extra 1 leaves room
        // for rounding. Without the pool the sum runs from 2400 + 1250 + 1340 = 4990 to 2400 +
        // 1250 + 1520 = 5170.
        EXPECT_LE(paid, static_cast<int>((pooled + 2400 + 1250 + 1520) * 1.12) + 1);
    }
    f->addSegment(1, 0, "After", "");
    EXPECT_EQ(f->getPooledPayment(), 0);
    ASSERT_TRUE(f->addStep(1, 1, false, -1, "later", ""));
    // The same action 1 now earns less than the pool alone, which shows that nothing of the pool
    // reached this segment.
    EXPECT_LT(f->getStep()->getPayment(), pooled);
    // Only each segment's first step lengthens the route: three segments.
    EXPECT_EQ(f->getRouteLength(), 3);
}

TEST_F(MissionTest, LongLegsArePaidAtLeastTheRouteFloor)
{
    zone(3010, 103, 1, 3);
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        setRandomState(seed);
        KVMissionFactory* f = builder();
        ASSERT_TRUE(f->addPickedZoneToRoute(3, -9));
        f->addSegment(1, 0, "Go", "");
        // The step is built by hand and paid directly, so the jump count can be given as an
        // argument instead of following from a route.
        KVEGameMissionStepModel* step = KVEGameMissionStepModel::create();
        step->setMissionActionId(1);
        f->computeStepPayment(step, 4);
        // Four jumps: floor 23200, raised 1 to 15 %, then 0 to 12 % luck.
        EXPECT_GE(step->getPayment(), 23432);
        // At most 23200 * 1.15 * 1.12 = 29881.6, cut to 29881, plus 1 for rounding. The lower
        // bound above is 23200 * 1.01 = 23432 with no luck.
        EXPECT_LE(step->getPayment(), static_cast<int>(23200 * 1.15 * 1.12) + 1);
        // Cleared so that the four-jump payment cannot linger in the figure checked for two jumps.
        step->setPayment(0);
        f->computeStepPayment(step, 2);
        // 11600 is half of the four-jump floor. Staying under it shows that the floor's rate of
        // 5800 a jump is not applied to a leg of two jumps.
        EXPECT_LT(step->getPayment(), 11600);
    }
}

TEST_F(MissionTest, StepsNeedASegmentAndAZone)
{
    KVMissionFactory* f = builder();
    EXPECT_FALSE(f->addStep(1, 1, false, -1, "nowhere", ""));
    f->addSegment(1, 0, "Go", "");
    // Now there is a segment but the route is still empty, so the refusal here is due to the
    // missing zone alone.
    EXPECT_FALSE(f->addStep(1, 1, false, -1, "nowhere", ""));
    // A refused step must leave no row behind, so both conditions have to be checked before
    // anything is inserted.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GameMissionStep;"), 0);
}

TEST_F(MissionTest, TheDeadlineGrowsWithTheRoute)
{
    for (uint32_t seed : {5u, 6u, 7u}) {
        KVMissionFactory* f = builder();
        int shortest = 0;
        for (int length : {-3, 0, 1}) {
            f->setRouteLength(length);
            // Seeded again right before each computation, so that the lengths are compared on the
            // same draws and any difference comes from the length alone.
            setRandomState(seed);
            const int end = f->computeEndTurn();
            // 0 means not yet set: the first length, -3, supplies the value that lengths 0 and 1
            // must repeat.
            if (shortest == 0) {
                shortest = end;
            }
            // Routes of one jump or less run the loop once.
            EXPECT_EQ(end, shortest);
        }
        f->setRouteLength(10);
        setRandomState(seed);
        // Length 10 runs the loop nine times more than length 1, and each extra run has to be
        // worth more than 200 turns on average, 1800 in all.
        EXPECT_GT(f->computeEndTurn(), shortest + 9 * 200);
        EXPECT_GT(shortest, 1000 + 150 + 200);
    }
}

TEST_F(MissionTest, AStoryDeadlineComesFromItsGameState)
{
    KVMissionFactory* f = builder();
    // The status of this state row is taken as the end turn itself, so 4321 comes back unchanged
    // and no deadline is computed.
    exec("INSERT INTO GameState (stateType, stateStatus) VALUES (2321, 4321);");
    EXPECT_EQ(f->resolveEndTurn(0), 4321);
    // A status of -1 counts as no deadline, although the row exists, and the end turn is computed
    // as for any other mission.
    exec("UPDATE GameState SET stateStatus = -1 WHERE stateType = 2321;");
    setRandomState(9);
    const int computed = f->resolveEndTurn(0);
    // Replaying the seed makes the two results comparable. They agree only as long as
    // resolveEndTurn() takes no draw of its own before it computes.
    setRandomState(9);
    EXPECT_EQ(computed, f->computeEndTurn());
}

TEST_F(MissionTest, WordsComeFromTheirLists)
{
    KVMissionFactory* f = builder();
    // The smuggler's family words.
    EXPECT_EQ(f->pickWord(13, 0, 0), "hidden camp");
    EXPECT_EQ(f->pickWord(15, 0, 0), "a smuggling run");
    EXPECT_EQ(f->pickWord(21, 12, 7), "new starport expansion");
    EXPECT_EQ(f->pickWord(22, 12, 7), "in progress");
    EXPECT_EQ(f->pickWord(21, 5, 7), "orbital wreckage");
    EXPECT_EQ(f->pickWord(22, 9, -3), "hanging");
    EXPECT_EQ(f->pickWord(23, 0, 0), "");
    setRandomState(77);
    const uint32_t before = getRandomState();
    // List 20 has no word for 13, and it must return before drawing; a wasted draw would shift all
    // that is built after it. For 3 the same list has three words to choose from.
    EXPECT_EQ(f->pickWord(20, 13, 0), "");
    EXPECT_EQ(getRandomState(), before);
    for (int i = 0; i < 10; ++i) {
        const std::string word = f->pickWord(20, 3, 0);
        EXPECT_TRUE(word == "dunes" || word == "sands" || word == "rocks") << word;
    }
}

// The trade good is the engine's pick among the survivors: the same engine
// seed gives the same good whatever the game's generator holds, and the
// game's generator is not stepped for it.
TEST_F(MissionTest, TheTradeGoodIsTheEnginesPick)
{
    zone(2010, 102, 1, 2, 2010);
    exec("UPDATE map.MapZone SET lawType = 0 WHERE _id = 2010;");
    std::set<int> seen;
    for (const uint32_t engineSeed : {3u, 40000u, 512000u, 9000001u}) {
        SCOPED_TRACE(engineSeed);
        int first = -1;
        for (const uint32_t gameSeed : {1u, 77u}) {
            KVMissionFactory* f = builder();
            ASSERT_TRUE(f->addStoryZoneToRoute(2010, 2));
            // Both generators are seeded after the route is set up and right before the pick, so
            // nothing the setup draws can blur which of them decides.
            sg::sgSrand(engineSeed);
            setRandomState(gameSeed);
            KVEResourcesByResourceModel* good = f->pickMissionResource(0);
            ASSERT_NE(good, nullptr);
            EXPECT_EQ(getRandomState(), gameSeed) << "no draw of the game's generator";
            if (first == -1) {
                first = good->getId();
            }
            EXPECT_EQ(good->getId(), first);
        }
        seen.insert(first);
    }
    // Without this check a pick that returned the same good every time would pass the loop above.
    EXPECT_GT(seen.size(), 1u) << "the engine's seed decides the good";
}

TEST_F(MissionTest, TradeGoodsFollowTheZonesLawAndPermit)
{
    // A lawless population zone: every good the population lacks qualifies.
    zone(2010, 102, 1, 2, 2010);
    exec("UPDATE map.MapZone SET lawType = 0 WHERE _id = 2010;");
    std::set<int> seen;
    for (uint32_t seed = 1; seed < 60; ++seed) {
        setRandomState(seed);
        KVMissionFactory* f = builder();
        ASSERT_TRUE(f->addStoryZoneToRoute(2010, 2));
        KVEResourcesByResourceModel* good = f->pickMissionResource(0);
        // A seed may end without a good, and null is a valid answer here. The check after the loop
        // makes sure that not every seed was skipped.
        if (good == nullptr) {
            continue;
        }
        EXPECT_NE(good->getId(), 1);
        EXPECT_NE(good->getId(), 2);
        EXPECT_LE(good->getPermit(), 0);
        EXPECT_LT(good->getPopEcon(), 0);
        seen.insert(good->getId());
    }
    EXPECT_FALSE(seen.empty());
    // A law above every good's legality leaves none.
    exec("UPDATE map.MapZone SET lawType = 99 WHERE _id = 2010;");
    // The route is built anew after the update, so that the zone is read with the law of 99 and
    // not with the earlier one.
    KVMissionFactory* f = builder();
    ASSERT_TRUE(f->addStoryZoneToRoute(2010, 2));
    EXPECT_EQ(f->pickMissionResource(4), nullptr);
}

TEST_F(MissionTest, OnlyMissingHighPrincesAreCreated)
{
    contact(33, 3, 1010, 10, 50, 100, 1, 0, 3);
    host.contactsCreated.clear();
    KVMissionFactory* f = builder();
    // Cleared once more after builder(), so that contacts recorded while the factory was set up do
    // not count towards the eight.
    host.contactsCreated.clear();
    f->createHighPrinceContacts(1);
    // Nine factions less faction 3, whose contact of type 33 was put in place above.
    ASSERT_EQ(host.contactsCreated.size(), 8u);
    for (const std::vector<int>& made : host.contactsCreated) {
        EXPECT_EQ(made[0], 33);
        EXPECT_NE(made[1], 3);
    }
    EXPECT_EQ(f->createHighPrinceContacts(12), 0);
}

}  // namespace
