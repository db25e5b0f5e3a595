/*
 * Checks travel hazards in two halves: the table that buildHazardTable makes from its inputs, and
 * what one rollTravelHazards step does with a ship, a world and a table. Most step tests start
 * from quietShip and quietWorld, change the few fields that matter, and pass a table holding a
 * single id so the hazard is certain. The outcome of a step comes back three ways, and the tests
 * read all of them: the returned result, the world it changes in place, and the recording host
 * that collects queued actions, sounds and log entries. Where the draws matter, setRandomState is
 * called just before the roll.
 */
#include <gtest/gtest.h>
#include <algorithm>

#include <utility>
#include <vector>

#include "Classes/map/RecordingTurns.h"
#include "base/SGAutoreleasePool.h"
#include "map/KVTravelHazards.h"
#include "models/crew/KVETalentModel.h"
#include "rules/KVEWeightedRoller.h"
#include "rules/KVRandom.h"

namespace {

// Weights are looked up by id, and the ids are neither contiguous nor sorted, so the loop turns
// each position into its id first. Only ids present in the table are asked for, so the -1 of an
// absent id never enters the sum.
int totalWeight(const KVEWeightedRoller* table)
{
    int total = 0;
    for (int i = 0; i < table->count(); ++i) {
        total += table->getWeight(table->idAt(i));
    }
    return total;
}

class TravelHazardsTest : public ::testing::Test {
protected:
    // Each test runs between one push and one pop of the pool, so the two calls must stay paired.
    // Tables and models made with create() are used inside that span and are not released by hand.
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }

    // A well-crewed ship in a quiet region.
    static KVHazardShip quietShip()
    {
        // The baseline for the fuel checks: 20 fuel and a map cost of 1. A plain step costs the
        // map cost plus 1, so it leaves 18. Changing these numbers shifts the expectations of
        // several tests below.
        KVHazardShip ship;
        ship.shipId = 1;
        ship.fuel = 20;
        ship.reqPilot = ship.reqShipOps = ship.reqElectronics = ship.reqNavigation = 2;
        ship.crew = {20, 20, 20, 20, 20, 20, 20, 20, 20};
        ship.shipEngineId = 3;
        ship.shipSpeed = 46;
        ship.mapFuelCost = 1;
        ship.safetyRating = 20;
        ship.crewCount = 12;
        ship.compartmentCount = 6;
        return ship;
    }
    static KVHazardWorld quietWorld()
    {
        // Rolls take the world by reference and write to it, so tests keep it in a named variable
        // and read it back. With hostile index 1.0 and max level 3 the radiation term is 3, which
        // the empty tank test relies on.
        KVHazardWorld world;
        world.turn = 50;
        world.hostileIndex = 1.0;
        world.minLevel = 1;
        world.maxLevel = 3;
        world.quadrantFactionId = 6;
        return world;
    }
    // With one entry the draw can land nowhere else, whatever the generator state. The draws
    // inside the hazard itself still depend on the seed.
    static KVEWeightedRoller* only(int id)
    {
        KVEWeightedRoller* table = KVEWeightedRoller::create();
        table->setWeight(id, 1);
        return table;
    }

    // GoogleTest builds a new fixture object for each test, so this host starts empty every time.
    // Within one test its records pile up, which is why loops and second rolls use a host of their
    // own.
    maptest::RecordingHazardHost host;
};

TEST_F(TravelHazardsTest, TableWeightsPerRumour)
{
    KVHazardTableInputs base;
    // The sum guards the weights that no case below names one by one: a change to a single weight
    // moves the total, unless another change offsets it.
    EXPECT_EQ(totalWeight(buildHazardTable(base)), 26020);
    EXPECT_EQ(buildHazardTable(base)->getWeight(15), -1) << "no storm without its rumour";

    struct Case {
        const char* name;
        int rumor;
        int turn;
        std::vector<std::pair<int, int>> weights;  // id, weight (-1 absent)
    };
    // Each case lists just the ids worth checking for that rumour, not the whole table. The turn
    // matters for hazard 22: with rumour 3 it is absent at turn 500 and weighs 270 at 501, so the
    // limit is strictly greater than 500.
    const Case cases[] = {
        {"pirate fleet", 1, 50, {{21, 720}, {16, 337}, {17, 202}, {18, 270}, {19, 135}}},
        {"heavy patrols", 2, 50, {{17, 540}, {19, 360}, {21, 90}, {20, 90}, {28, -1}}},
        {"xeno fleet late", 3, 600, {{22, 270}, {11, 1200}, {6, 1600}, {19, 90}}},
        {"xeno fleet at turn 500: no hazard 22 yet", 3, 500, {{22, -1}}},
        {"xeno fleet at turn 501", 3, 501, {{22, 270}}},
        {"merchant fleet", 4, 50, {{19, 360}, {26, 180}, {16, 225}, {22, -1}}},
        {"artifact find", 5, 50, {{16, 900}, {19, 540}, {17, 135}, {20, 360}}},
        {"radiation storm", 6, 50, {{15, 800}, {20, 400}, {11, 1600}, {6, 1600}, {4, 1600}}},
        {"rumour 7", 7, 50, {{21, -1}, {27, 450}, {16, 360}, {19, 90}}},
        {"rumour 8", 8, 50, {{22, -1}, {29, 360}, {17, 90}, {19, 60}, {20, 180}}},
        {"rumour 9", 9, 50, {{29, 135}, {18, 180}}},
    };
    for (const Case& c : cases) {
        KVHazardTableInputs in;
        in.hasRumor = true;
        in.rumorType = c.rumor;
        in.turn = c.turn;
        const KVEWeightedRoller* table = buildHazardTable(in);
        for (auto [id, weight] : c.weights) {
            EXPECT_EQ(table->getWeight(id), weight) << c.name << " id " << id;
        }
    }

    // Without a rumour hazard 22 comes after turn 500, not at it.
    for (const auto& [turn, weight] : {std::pair{500, -1}, std::pair{501, 90}}) {
        KVHazardTableInputs in;
        in.turn = turn;
        EXPECT_EQ(buildHazardTable(in)->getWeight(22), weight) << "turn " << turn;
    }

    // Combines several inputs to show how they stack for hazard 22: past turn 500 it weighs 90,
    // the 10 of cargo51 is added to make 100, and the cloak bonus of 50 halves that to 50. Halving
    // before adding would give 55 instead.
    KVHazardTableInputs cloaked;
    cloaked.cloakBonus = 50;
    cloaked.turn = 600;
    cloaked.cargo51 = 10;
    cloaked.quadrantFactionRep = -41;
    const KVEWeightedRoller* table = buildHazardTable(cloaked);
    EXPECT_EQ(table->getWeight(16), 225);
    EXPECT_EQ(table->getWeight(22), 50) << "(10 + 90) x 0.5";
    EXPECT_EQ(table->getWeight(25), 90);
}

// A draw lands on an id by the order the ids entered the roller, so the order
// is part of the table: the same generator state must pick the same hazard.
TEST_F(TravelHazardsTest, TheIdsEnterTheTableInTheirOwnOrder)
{
    struct Case {
        const char* name;
        int turn;
        bool gameState31;
        bool gameState99;
        int rep;
        int rumor;  // 0: none
        std::vector<int> order;
    };
    // The 22 ids that the plain early table holds, in order of entry. The swapped pairs 4, 3 and
    // 6, 5 and 24, 23 are deliberate; sorting this list would break the test. Ids 15, 22 and 25 to
    // 29 are missing because they enter only under certain inputs.
    const std::vector<int> head = {1, 2, 4, 3, 6, 5, 7, 8, 9, 10, 11, 12, 13, 14, 24, 23, 16, 17, 18, 19, 20, 21};
    // Conditional ids come after the whole head, so a case gives just its tail. The tail's order
    // counts too: the late case expects 25, 22, 28.
    auto with = [&](std::vector<int> tail) {
        std::vector<int> ids = head;
        ids.insert(ids.end(), tail.begin(), tail.end());
        return ids;
    };
    const Case cases[] = {
        {"early, plain", 50, false, false, 0, 0, with({})},
        {"late, hated, state 99", 600, false, true, -41, 0, with({25, 22, 28})},
        {"early with state 31", 50, true, true, 0, 0, with({29, 28})},
        {"radiation storm appends 15", 50, false, false, 0, 6, with({15})},
        {"rumour 7 drops 21, appends 27", 50, false, false, 0, 7, [&] {
             // Rumour 7 removes an id from the middle while the rest keep their order. The erase
             // relies on 21 being in the head, since erasing at end() is undefined behaviour.
             std::vector<int> ids = with({27});
             ids.erase(std::find(ids.begin(), ids.end(), 21));
             return ids;
         }()},
    };
    for (const Case& c : cases) {
        KVHazardTableInputs in;
        in.turn = c.turn;
        in.gameState31 = c.gameState31;
        in.gameState99 = c.gameState99;
        in.quadrantFactionRep = c.rep;
        in.hasRumor = c.rumor != 0;
        in.rumorType = c.rumor;
        const KVEWeightedRoller* table = buildHazardTable(in);
        std::vector<int> ids;
        for (int i = 0; i < table->count(); ++i) {
            ids.push_back(table->idAt(i));
        }
        // Comparing whole vectors checks membership, count and order at once, and a failure prints
        // both lists.
        EXPECT_EQ(ids, c.order) << c.name;
    }
}

TEST_F(TravelHazardsTest, FactorsByLevelAndMargin)
{
    // Levels 0 and 9 have values of their own; 10 and -1 both give 0.69, so a level outside the
    // range on either side gets the same fallback.
    EXPECT_DOUBLE_EQ(hazardFactorForLevel(0), 0.10);
    EXPECT_DOUBLE_EQ(hazardFactorForLevel(9), 0.65);
    EXPECT_DOUBLE_EQ(hazardFactorForLevel(10), 0.69);
    EXPECT_DOUBLE_EQ(hazardFactorForLevel(-1), 0.69);
    // The margin runs from 1 at 0.50 down to 10 at 0.05. Zero and 11 give nothing, but a negative
    // margin does not: -3 gives 0.17, so negatives must not be folded into the zero case.
    EXPECT_DOUBLE_EQ(hazardFactorForMargin(1), 0.50);
    EXPECT_DOUBLE_EQ(hazardFactorForMargin(10), 0.05);
    EXPECT_DOUBLE_EQ(hazardFactorForMargin(0), 0.0);
    EXPECT_DOUBLE_EQ(hazardFactorForMargin(11), 0.0);
    EXPECT_DOUBLE_EQ(hazardFactorForMargin(-3), 0.17);
}

TEST_F(TravelHazardsTest, AQuietStepCostsFuelOnlyAndGoesOn)
{
    setRandomState(1234);
    KVHazardWorld world = quietWorld();
    const KVHazardStepResult r = rollTravelHazards(quietShip(), world, only(14), host);
    EXPECT_EQ(r.outcome, 14);
    EXPECT_EQ(r.extraTurns, 0) << "speed 46 never loses the speed die";
    EXPECT_EQ(world.turn, 50);
    // Map fuel cost 1 plus 1 for the step, taken from 20, leaves the 18 checked next.
    EXPECT_EQ(r.fuelCost, 2);
    EXPECT_EQ(r.fuelAfter, 18);
    EXPECT_FALSE(r.interrupted);
    EXPECT_EQ(host.pushedTypes(), (std::vector<int>{11, 10}));
    EXPECT_EQ(host.logEntries, 0) << "an entry still of type 0 is not written";
    EXPECT_DOUBLE_EQ(r.hazardFactor, 0.16);
}

TEST_F(TravelHazardsTest, EmptyTanksQueueSpiritLossAndNeverGoBelowZero)
{
    setRandomState(99);
    KVHazardShip ship = quietShip();
    ship.fuel = 0;
    ship.shipEngineId = 0;
    KVHazardWorld world = quietWorld();
    const KVHazardStepResult r = rollTravelHazards(ship, world, only(14), host);
    EXPECT_EQ(r.fuelAfter, 0);
    // An ASSERT stops the test here when the count is wrong, so the indexing below cannot run past
    // the end. The spirit loss must come first, ahead of the other two actions.
    ASSERT_EQ(host.pushed.size(), 3u);
    EXPECT_EQ(host.pushed[0].type, maptype::kSpiritLoss);
    EXPECT_EQ(host.pushed[0].firstId, 5);
    EXPECT_EQ(host.pushed[0].secondId, 8 + 3) << "radiation = hostile index x max level";
}

TEST_F(TravelHazardsTest, StrongCrewPassesATestAndWeakCrewFails)
{
    // Ids 2 to 13 all share the same pass and fail bookkeeping, so one loop covers them. The seed
    // varies with the id but stays fixed between runs, and SCOPED_TRACE names the id in a failure.
    for (int id = 2; id <= 13; ++id) {
        SCOPED_TRACE(id);
        setRandomState(static_cast<uint32_t>(500 + id));
        maptest::RecordingHazardHost pass;
        KVHazardShip ship = quietShip();
        // Bonuses of 40 on top of crew skills of 20 against requirements of 2 put the pass well
        // clear of the drawn part of the test.
        ship.bonus = {40, 40, 40, 40, 40, 40, 40, 40, 40};
        ship.medicalRating = 10;
        KVHazardWorld world = quietWorld();
        const KVHazardStepResult passed = rollTravelHazards(ship, world, only(id), pass);
        // The entry type tells how a test ended: 22 for passed, 24 for failed and, in the next
        // test, 23 for a failure saved by a talent.
        EXPECT_EQ(passed.logEntryType, 22);
        EXPECT_TRUE(pass.sounds.empty());
        EXPECT_EQ(pass.pushedTypes().front(), maptype::kCrewExperience);

        setRandomState(static_cast<uint32_t>(900 + id));
        maptest::RecordingHazardHost fail;
        KVHazardShip weak = quietShip();
        weak.reqPilot = weak.reqShipOps = weak.reqElectronics = weak.reqNavigation = 30;
        // Empty braces zero the crew's skills. Together with requirements of 30, turn 2000 and a
        // minimum level of 9 this pushes each id to a failure.
        weak.crew = {};
        weak.compartmentCount = 40;
        weak.crewCount = 60;
        KVHazardWorld hard = quietWorld();
        hard.turn = 2000;
        hard.minLevel = 9;
        const KVHazardStepResult failed = rollTravelHazards(weak, hard, only(id), fail);
        EXPECT_EQ(failed.logEntryType, 24);
        EXPECT_EQ(fail.sounds, (std::vector<int>{35}));
        EXPECT_EQ(fail.logEntries, 1);
    }
}

TEST_F(TravelHazardsTest, ATalentSavesAFailedTestAndChangesNothingElse)
{
    setRandomState(901);
    host.talent.gameTalentId = 77;
    host.talent.gameCharacterId = 4;
    KVHazardShip weak = quietShip();
    weak.reqPilot = 30;
    weak.crew = {};
    KVHazardWorld hard = quietWorld();
    hard.minLevel = 9;
    const KVHazardStepResult r = rollTravelHazards(weak, hard, only(2), host);
    EXPECT_EQ(r.logEntryType, 23);
    EXPECT_EQ(host.talentsUsed, (std::vector<int>{77}));
    EXPECT_TRUE(host.sounds.empty());
    // The same two actions a quiet step queues, in the same order: the saved failure adds no
    // damage, injury or other action.
    EXPECT_EQ(host.pushedTypes(), (std::vector<int>{11, 10}));
}

TEST_F(TravelHazardsTest, AStormTalentWeathersTheStormAndSignsItsEntry)
{
    struct Case {
        const char* name;
        int talentType;
        const char* text;  // empty: the experience line, whose amount is drawn
    };
    const Case cases[] = {
        {"experience talent", 156, ""},
        {"second experience talent", 629, ""},
        {"science talent", 628, "Shielded from radiation storm; gained +3 Science Records"},
        {"any other talent", 300, "Shielded from the ravages of the radiation storm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reseeding inside the loop gives each talent type the same starting draws, so differences
        // between cases come from the talent alone.
        setRandomState(41);
        maptest::RecordingHazardHost storm;
        KVETalentModel* talent = KVETalentModel::create();
        talent->setGameTalentId(77);
        talent->setGameCharacterId(4);
        talent->setTalentType(c.talentType);
        talent->setActionType(20);
        talent->setTalentName("Storm Ward");
        talent->setPngPath("btn_talent_ward");
        talent->setSkillType("SKILLS_REPAIR");
        // The host's talent carries both the model and its own copies of the ids and type, and
        // both are filled with matching values. The job name exists only on the host's side and
        // supplies the first word of the headline.
        storm.talent.model = talent;
        storm.talent.gameTalentId = 77;
        storm.talent.gameCharacterId = 4;
        storm.talent.talentType = c.talentType;
        storm.talent.jobName = "Engineer";
        KVHazardWorld world = quietWorld();
        world.hasRumor = true;
        world.rumorType = 6;
        const KVHazardStepResult r = rollTravelHazards(quietShip(), world, only(15), storm);
        EXPECT_EQ(r.outcome, 15);
        EXPECT_EQ(storm.talentsUsed, (std::vector<int>{77}));
        ASSERT_EQ(storm.logEntries, 1);
        KVEShipsLogModel* entry = storm.lastEntry;
        EXPECT_EQ(entry->getEntryTypeId(), 8);
        EXPECT_EQ(entry->getHeadline(), "Engineer Talent: Storm Ward");
        EXPECT_EQ(entry->getIconName(), "btn_talent_ward_normal.png") << "the picture the talent's row names";
        EXPECT_EQ(entry->getCharacterId(), 4);
        EXPECT_EQ(entry->getSubjectValue(), 20) << "the talent's action type";
        if (*c.text != '\0') {
            EXPECT_EQ(entry->getLogEntry(), c.text);
        } else {
            // rfind with position 0 can match only at the start, so a result of 0 means the entry
            // begins with this text. The drawn amount after the plus sign stays unchecked.
            EXPECT_EQ(entry->getLogEntry().rfind("Shielded from radiation storm; gained +", 0), 0u);
        }
        for (int type : storm.pushedTypes()) {
            EXPECT_NE(type, maptype::kCompartmentDamage) << "a weathered storm does no damage";
            EXPECT_NE(type, maptype::kInjuries);
        }
    }
}

TEST_F(TravelHazardsTest, RadiationShieldingLessensOnlyAnUnderstaffedCrewsStorm)
{
    // One storm step with the draws of a seed: the queued hull damage (0 when
    // none), the queued injury amount (0 when none), the entry and the fuel.
    struct Storm {
        int hull = 0;
        int injury = 0;
        int entryHull = 0;
        int entryType = 0;
        int fuelCost = 0;
        std::vector<int> sounds;
    };
    // Runs one storm from a fixed seed, so two calls that differ only in radRes can be compared
    // number by number. It returns plain copies because the local host is gone once the lambda
    // returns.
    auto storm = [](uint32_t seed, int required, int crew, int minLevel, int radRes) {
        setRandomState(seed);
        maptest::RecordingHazardHost h;
        KVHazardShip ship = quietShip();
        ship.reqElectronics = required;
        ship.crew.electronics = crew;
        ship.radRes = radRes;
        KVHazardWorld world = quietWorld();
        world.turn = 150;  // past the early caps: injuries up to 50
        world.minLevel = minLevel;
        world.hasRumor = true;
        world.rumorType = 6;
        const KVHazardStepResult r = rollTravelHazards(ship, world, only(15), h);
        Storm s;
        for (const MapAction& a : h.pushed) {
            // The hull amount travels in firstId but the injury amount in secondId. Actions of
            // other types leave the value as it was, so 0 means none was queued.
            s.hull = a.type == maptype::kCompartmentDamage ? a.firstId : s.hull;
            s.injury = a.type == maptype::kInjuries ? a.secondId : s.injury;
        }
        s.entryHull = h.lastEntry != nullptr ? h.lastEntry->getComponentDamage() : 0;
        s.entryType = r.logEntryType;
        s.fuelCost = r.fuelCost;
        s.sounds = h.sounds;
        return s;
    };
    // Shield strength of radRes r: rollHalfToFull(r) off the hull and
    // rollHalfToFull(r / 2) off each injury; 1 and 3 take a fixed 1 and 2 off
    // the hull and 1 off the injuries, 1000 takes everything.
    for (uint32_t seed : {11u, 12u, 13u, 14u}) {
        SCOPED_TRACE(seed);
        // Understaffed (required 200, crew 100) against an easy region: passed.
        const Storm weak = storm(seed, 200, 100, 1, 1);
        const Storm firmer = storm(seed, 200, 100, 1, 3);
        const Storm sealed = storm(seed, 200, 100, 1, 1000);
        EXPECT_EQ(weak.entryType, 30);
        EXPECT_EQ(weak.fuelCost, 1 + 1 + 1) << "map fuel cost + 1, and 1 for the storm";
        EXPECT_TRUE(weak.sounds.empty());
        EXPECT_GE(weak.hull, 1) << "base damage 2 to 10, less 1";
        EXPECT_LE(weak.hull, 9);
        EXPECT_EQ(weak.entryHull, -weak.hull);
        // Both storms start from the same base damage. With a base of 2, weak is 1 and firmer is
        // 0, so the difference of 1 holds even at the lowest draw.
        EXPECT_EQ(firmer.hull, weak.hull - 1);
        EXPECT_EQ(firmer.injury, weak.injury) << "3 / 2 shields the crew as 1 does";
        EXPECT_EQ(sealed.hull, 0) << "no damage queued";
        EXPECT_EQ(sealed.injury, 0) << "no injuries queued";
        EXPECT_EQ(sealed.entryType, 30);

        // Understaffed against a deadly region: failed, 2 more fuel, sound 35.
        const Storm failed = storm(seed, 200, 0, 9, 1);
        const Storm failedSealed = storm(seed, 200, 0, 9, 1000);
        EXPECT_EQ(failed.entryType, 32);
        EXPECT_EQ(failed.fuelCost, 1 + 1 + 2);
        EXPECT_EQ(failed.sounds, (std::vector<int>{35}));
        EXPECT_GE(failed.hull, 1);
        EXPECT_EQ(failedSealed.hull, 0);
        EXPECT_EQ(failedSealed.injury, 0);

        // Staffed (required 2, crew 100): the shielding is not used at all.
        const Storm staffed = storm(seed, 2, 100, 1, 1000);
        EXPECT_EQ(staffed.entryType, 30);
        EXPECT_EQ(staffed.fuelCost, 1 + 1) << "a staffed pass costs no storm fuel";
        // The range is the full base damage of 2 to 10. Had the shielding of 1000 been applied,
        // the hull damage would be 0, as in the sealed case.
        EXPECT_GE(staffed.hull, 2);
        EXPECT_LE(staffed.hull, 10);
        EXPECT_GE(staffed.injury, 1);
    }
}

TEST_F(TravelHazardsTest, MutinyNeedsUnhappyCrewAndSevenQuietTurns)
{
    KVHazardShip ship = quietShip();
    ship.crewCount = 20;
    host.lowSpirit = 5;
    host.officers = 4;
    KVHazardWorld world = quietWorld();
    world.lastMutinyTurn = 44;  // 44 + 6 is not below 50
    rollTravelHazards(ship, world, only(1), host);
    EXPECT_TRUE(host.traits.empty());

    // Five crew besides the officers are too few to rise; six rise.
    for (const auto& [crewCount, rises] : {std::pair{9, false}, std::pair{10, true}}) {
        SCOPED_TRACE(crewCount);
        KVHazardShip small = quietShip();
        small.crewCount = crewCount;
        // A fresh world for each pass, because a rising writes lastMutinyTurn and would hold back
        // the next one.
        KVHazardWorld quiet = quietWorld();
        quiet.lastMutinyTurn = 43;
        maptest::RecordingHazardHost crew;
        crew.lowSpirit = 5;
        crew.officers = 4;
        const KVHazardStepResult r = rollTravelHazards(small, quiet, only(1), crew);
        EXPECT_EQ(r.interrupted, rises);
        EXPECT_EQ(crew.traits, rises ? std::vector<int>{42} : std::vector<int>{});
    }

    maptest::RecordingHazardHost rising;
    rising.lowSpirit = 5;
    rising.officers = 4;
    // One turn earlier than the refused case: 43 + 6 is 49, which is below 50, so the crew may
    // rise.
    world.lastMutinyTurn = 43;
    const KVHazardStepResult r = rollTravelHazards(ship, world, only(1), rising);
    EXPECT_TRUE(r.interrupted);
    // The turn recorded is the one after the step's starting turn, 50 + 1, and not the 50 the
    // world came in with.
    EXPECT_EQ(world.lastMutinyTurn, 51);
    EXPECT_EQ(world.interruptionState, 2);
    EXPECT_EQ(rising.traits, (std::vector<int>{42}));
    EXPECT_EQ(rising.touch, (std::vector<bool>{false}));
    EXPECT_EQ(rising.courseEnds, (std::vector<bool>{false}));
    ASSERT_GE(rising.pushed.size(), 2u);
    EXPECT_EQ(rising.pushed[0].type, maptype::kBanner);
    EXPECT_EQ(rising.pushed[0].firstId, 42);
    EXPECT_EQ(rising.pushed[1].type, maptype::kMutiny);
}

TEST_F(TravelHazardsTest, ContactsWaitForANormalStepAndSevenTurns)
{
    setRandomState(5);
    KVHazardWorld world = quietWorld();
    world.turn = 300;
    const KVHazardStepResult first = rollTravelHazards(quietShip(), world, only(26), host);
    EXPECT_TRUE(first.interrupted);
    ASSERT_EQ(host.pushed.size(), 1u);
    EXPECT_EQ(host.pushed[0].type, maptype::kShipContact);
    EXPECT_EQ(host.pushed[0].firstId, 5);
    EXPECT_EQ(host.pushed[0].secondId, 6);
    EXPECT_EQ(world.hazardCounter, 1);
    EXPECT_EQ(world.lastEncounterTurn, 301);
    // The course stops with the step's turn and fuel already handed over.
    ASSERT_EQ(host.costsAtCourseEnd, std::vector<size_t>{1});
    EXPECT_EQ(host.costs[0], std::make_pair(world.turn, first.fuelAfter));

    maptest::RecordingHazardHost again;
    // A hundred turns on, so elapsed time cannot be what holds the contact back; only the counter
    // left at 1 by the first contact does. This refused step counts as a normal one and resets the
    // counter.
    world.turn = 400;
    EXPECT_FALSE(rollTravelHazards(quietShip(), world, only(26), again).interrupted) << "counter not cleared";
    EXPECT_EQ(world.hazardCounter, 0) << "a normal step clears it";

    maptest::RecordingHazardHost always;
    // A counter of 3 would stop id 26, so the interruption shows that id 27 ignores it.
    world.hazardCounter = 3;
    EXPECT_TRUE(rollTravelHazards(quietShip(), world, only(27), always).interrupted) << "id 27 has no checks";
    EXPECT_EQ(always.pushed[0].firstId, 3);
    EXPECT_EQ(always.pushed[0].thirdId, -5);
}

TEST_F(TravelHazardsTest, CapsBeforeAndAfterTurnOneHundred)
{
    setRandomState(17);
    KVHazardShip weak = quietShip();
    weak.reqShipOps = 40;
    // Clearing the crew has to come before the navigation skill is set, or it would wipe that
    // skill as well. An extra turn would carry the step from 99 over the line at 100, where the
    // caps change.
    weak.crew = {};
    weak.crew.navigation = 20;  // no extra turn across the cap line
    weak.crewCount = 20;
    KVHazardWorld world = quietWorld();
    world.minLevel = 9;
    world.turn = 99;
    rollTravelHazards(weak, world, only(4), host);
    for (const MapAction& a : host.pushed) {
        if (a.type == maptype::kInjuries || a.type == maptype::kSpiritLoss) {
            // Before turn 100 both numbers of an injury or spirit loss stay at or below 10. At
            // turn 200 the second number of an injury may reach 50.
            EXPECT_LE(a.firstId, 10);
            EXPECT_LE(a.secondId, 10);
        }
    }
    maptest::RecordingHazardHost late;
    world.turn = 200;
    rollTravelHazards(weak, world, only(4), late);
    // The loop checks its limits only on injuries it finds, so this flag proves there was at least
    // one to check.
    bool injured = false;
    for (const MapAction& a : late.pushed) {
        if (a.type == maptype::kInjuries) {
            injured = true;
            EXPECT_LE(a.firstId, 8);
            EXPECT_LE(a.secondId, 50);
        }
    }
    EXPECT_TRUE(injured) << "a severe Ship Ops test always injures";
}

}  // namespace
