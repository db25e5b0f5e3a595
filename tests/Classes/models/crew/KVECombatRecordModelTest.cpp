// Pending fights, combatants, card hands, cards and zone service verdicts.
#include <gtest/gtest.h>

#include "base/SGAutoreleasePool.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEExplorerResultModel.h"
#include "models/crew/KVEGameCombatCharacterModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/crew/KVEGameExplorerPendingModel.h"
#include "models/crew/KVEGameOrbitalPendingModel.h"
#include "models/crew/KVEZoneCrewResultModel.h"
#include "models/crew/KVEZoneShipResultModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVERumorQuadrantModel.h"

namespace {

// Every test runs inside its own autorelease pool, so the models made by create() need no release
// of their own. Popping the pool in TearDown lets them go, and no model pointer may be kept beyond
// that.
class KVECombatRecordModelTest : public ::testing::Test {
protected:
    void SetUp() override { sg::SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }
};

TEST_F(KVECombatRecordModelTest, FreshRecordsStartAtTheirStartValues)
{
    KVEGameCombatPendingModel* pending = KVEGameCombatPendingModel::create();
    EXPECT_EQ(pending->getId(), 0);
    EXPECT_EQ(pending->getCombatVisualId(), 0);
    EXPECT_EQ(pending->getResAltTypeId2(), 0);

    KVEGameCombatCharacterModel* combatant = KVEGameCombatCharacterModel::create();
    EXPECT_EQ(combatant->getInitScore(), 0);
    EXPECT_EQ(combatant->getFromCombatShipId(), 0);

    KVEGameExplorerPendingModel* hand = KVEGameExplorerPendingModel::create();
    EXPECT_EQ(hand->getMapZoneId(), 0);
    EXPECT_EQ(hand->getSlot5Id(), 0);
    KVEGameOrbitalPendingModel* orbital = KVEGameOrbitalPendingModel::create();
    EXPECT_EQ(orbital->getPlanetId(), 0);
    EXPECT_EQ(orbital->getTurnExpires(), 0);

    // A card is not all zeros when fresh: its hand slot starts at -1 and its running amount at 1,
    // so clearing the members to 0 would not restore a new card.
    KVEExplorerResultModel* card = KVEExplorerResultModel::create();
    EXPECT_EQ(card->getHandSlot(), -1);
    EXPECT_EQ(card->getRunningAmount(), 1);
    EXPECT_EQ(card->getRunningCount(), 0);
    EXPECT_EQ(card->getValue12(), 0);
    EXPECT_EQ(card->getNote(), "");
    EXPECT_EQ(card->copyWithZone(nullptr), nullptr);
}

TEST_F(KVECombatRecordModelTest, ZoneVerdictsStartNotWorkedOutWithAnEmptyList)
{
    // An access level of -100 marks a verdict that is not worked out yet and must not be taken for
    // a computed level. The item list exists from the start, so it can be counted without a null
    // check, while the talent starts as null.
    KVEZoneShipResultModel* ship = KVEZoneShipResultModel::create();
    EXPECT_EQ(ship->getAccessLevel(), -100);
    EXPECT_FALSE(ship->getAvailable());
    ASSERT_NE(ship->getItems(), nullptr);
    EXPECT_EQ(ship->getItems()->count(), 0u);
    EXPECT_EQ(ship->getTalent(), nullptr);
    EXPECT_EQ(ship->getCost(), 0);

    KVEZoneCrewResultModel* crew = KVEZoneCrewResultModel::create();
    EXPECT_EQ(crew->getAccessLevel(), -100);
    EXPECT_FALSE(crew->getAvailable());
    ASSERT_NE(crew->getItems(), nullptr);
    EXPECT_EQ(crew->getItems()->count(), 0u);
    EXPECT_EQ(crew->getIcon(), "");
}

TEST_F(KVECombatRecordModelTest, ZoneVerdictRetainsItsTalentUntilItGoes)
{
    // The talent belongs to the fixture's pool and the verdict to the inner one, so the verdict
    // can go first. The talent counts 1 after create() and 2 once the verdict holds it; setting
    // the same talent again must not make it 3. When the inner pool is popped the verdict gives
    // its retain back, which leaves 1 for the outer pool to release.
    KVEGameConflictModel* talent = KVEGameConflictModel::create();
    sg::SGPoolManager::sharedPoolManager()->push();
    KVEZoneShipResultModel* verdict = KVEZoneShipResultModel::create();
    verdict->setTalent(talent);
    verdict->setTalent(talent);
    EXPECT_EQ(talent->retainCount(), 2u);
    sg::SGPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(talent->retainCount(), 1u);
}

// Input for standing(), filled by position in the case rows: {3, -20, 0, 0, 0} is faction 3 with a
// rep of -20 and no rank, permit or edict. Changing the order of the members would shift the
// meaning of the rows without a compile error.
struct Standing {
    int faction;
    int rep;
    int rank;
    int permit;
    int edict;
};

// One encounter. hostilityIndex is the value the computation starts from, and the standings, the
// rumour, the conflicts and the trait move it: the unknown captain kind starts at 2 and ends at 4.
struct HostilityCase {
    const char* name;
    int aiType;
    int hostilityIndex;
    Standing ship;
    Standing quadrant;
    int rumorType;
    int shipConflict;
    int quadrantConflict;
    bool lawful;
    int expected;
};

KVECharacterRankModel* standing(const Standing& s)
{
    KVECharacterRankModel* rank = KVECharacterRankModel::createForFaction(s.faction);
    rank->setRep(s.rep);
    rank->setRank(s.rank);
    rank->setPermit(s.permit);
    rank->setEdict(s.edict);
    return rank;
}

// Type 0 serves as no conflict, so a row without one still passes an object and not null.
KVEGameConflictModel* conflict(int type)
{
    KVEGameConflictModel* c = KVEGameConflictModel::create();
    c->setConflictType(type);
    return c;
}

TEST_F(KVECombatRecordModelTest, HostilityOfTheEncounteredCaptain)
{
    // Moves nothing on either side. As its faction is 3 for ship and quadrant alike, rows that
    // test the quadrant's standing give the quadrant another faction, such as 5 or 7.
    const Standing neutral{3, 0, 0, 0, 0};
    // Results stay within -5 and 5, and merchants and explorers stop at -1. Standing is divided as
    // an int, which cuts toward zero: for a smuggler -19 / 20 is 0 and -20 / 20 is -1, so rounding
    // down instead would break the -19 row. A large standing is capped as well: 500 adds only 2
    // for a spy. An alliance on both sides moves the result by 1, not by 2.
    const HostilityCase cases[] = {
        {"very bad standing stops at -5", 3, 0, {3, -200, 0, 0, 0}, neutral, 0, 0, 0, false, -5},
        {"every bounty hunter bonus stops at 5", 1, 0, {3, 1000, 0, 0, 5}, {7, 100, 0, 0, 0}, 6, 5, 0, true, 5},
        {"bounty hunter edict and trait", 1, 0, {3, 0, 0, 0, 4}, neutral, 0, 0, 0, true, 3},
        {"merchant never below -1", 5, 0, {3, -200, 0, 0, 0}, neutral, 0, 0, 0, false, -1},
        {"explorer never below -1", 6, -4, neutral, neutral, 3, 4, 4, false, -1},
        {"exactly -1 stays", 2, 0, {3, -20, 0, 0, 0}, neutral, 0, 0, 0, false, -1},
        {"military of rank 3 ignores the quadrant", 4, 0, {0, 0, 3, 0, 0}, {5, -100, 0, 0, 0}, 0, 0, 0, false, 1},
        {"military below rank 3 counts the quadrant", 4, 0, {3, 0, 2, 0, 0}, {5, -100, 0, 0, 0}, 0, 0, 0, false, 0},
        {"military permit, high rank and trait", 4, 0, {3, 0, 5, 2, 0}, neutral, 0, 0, 0, true, 3},
        {"same faction: quadrant not counted", 3, 0, {4, 0, 0, 0, 0}, {4, -100, 0, 0, 0}, 0, 0, 0, false, 0},
        {"quadrant standing kept within 1", 3, 0, {3, 0, 0, 0, 0}, {7, 25, 0, 0, 0}, 0, 0, 0, false, 1},
        {"smuggler uses the quadrant only for faction 0", 2, 0, {0, 0, 0, 0, 0}, {7, -30, 0, 0, 0}, 0, 0, 0, false,
         -1},
        {"smuggler of a faction ignores the quadrant", 2, 0, {3, 0, 0, 0, 0}, {7, -30, 0, 0, 0}, 0, 0, 0, false, 0},
        {"truncation toward zero: -19 / 20", 2, 0, {3, -19, 0, 0, 0}, neutral, 0, 0, 0, false, 0},
        {"truncation: 45 / 20 gives 2", 2, 0, {3, 45, 0, 0, 0}, neutral, 0, 0, 0, false, 2},
        {"ship standing adds at most 2", 7, 0, {3, 500, 0, 0, 0}, neutral, 0, 0, 0, false, 2},
        {"pirate permit", 3, 0, {3, 0, 0, 1, 0}, neutral, 0, 0, 0, false, 1},
        {"merchant permit and trait", 5, 0, {3, 0, 0, 2, 0}, neutral, 0, 0, 0, true, 2},
        {"zealot trait and small divisor", 8, 3, {3, 10, 0, 0, 0}, neutral, 0, 0, 0, true, 5},
        {"pirate fleet rumour worries a spy", 7, 0, neutral, neutral, 1, 0, 0, false, -1},
        {"heavy patrols only worry the military", 3, 0, neutral, neutral, 2, 0, 0, false, 0},
        {"artifact find worries a smuggler", 2, 0, neutral, neutral, 5, 0, 0, false, -1},
        {"duvori calm a zealot", 8, 0, neutral, neutral, 8, 0, 0, false, 1},
        {"duvori worry a pirate", 3, 0, neutral, neutral, 9, 0, 0, false, -1},
        {"duvori leave a merchant even", 5, 0, neutral, neutral, 9, 0, 0, false, 0},
        {"trade war between the factions", 5, 0, neutral, neutral, 0, 2, 0, false, -1},
        {"spy war with the quadrant", 7, 0, neutral, neutral, 0, 0, 3, false, -1},
        {"trade ban matters only from the quadrant", 4, 0, neutral, neutral, 0, 1, 1, false, -1},
        {"alliance calms", 2, 0, neutral, neutral, 0, 5, 5, false, 1},
        {"duel of assassins", 2, 0, neutral, neutral, 0, 7, 7, false, -1},
        {"unknown captain kind", 50, 2, {3, 25, 0, 0, 0}, neutral, 0, 0, 0, true, 4},
    };
    for (const HostilityCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new row object for each case keeps the index of one case out of the next.
        KVEGameCombatPendingModel* pending = KVEGameCombatPendingModel::create();
        pending->setAiType(c.aiType);
        pending->setHostilityIndex(c.hostilityIndex);
        KVERumorQuadrantModel* rumor = KVERumorQuadrantModel::create();
        rumor->setRumorType(c.rumorType);
        const int result =
            pending->computeHostility(standing(c.ship), standing(c.quadrant), rumor, conflict(c.shipConflict),
                                      conflict(c.quadrantConflict), c.lawful ? 169 : -1);
        EXPECT_EQ(result, c.expected);
        // The result is returned and not stored, so asking twice cannot add the bonuses twice. The
        // zealot row returns 5 while its stored index remains 3.
        EXPECT_EQ(pending->getHostilityIndex(), c.hostilityIndex) << "the row itself is not changed";
    }
}

}  // namespace
