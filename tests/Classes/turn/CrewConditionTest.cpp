/*
 * Checks how the turn code changes and counts the condition of crew and ship: health, spirit,
 * experience and compartment damage. Most tests set a value on the model, call turns, then compare
 * the model with the row in the save, since the two must agree after each change. The counts kept
 * on the figure are recomputed by the refresh methods, so a test refreshes before it takes a
 * baseline. Random picks are pinned down by leaving a single candidate, and random amounts by
 * checking a range.
 */
#include <gtest/gtest.h>

#include "Classes/turn/TurnFixture.h"
#include "base/SGArray.h"
#include "db/gamedb/CharacterUpdates.h"
#include "db/gamedb/Compartments.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/ship/KVEShipEffectModel.h"

namespace {

class CrewConditionTest : public turntest::TurnTest {
protected:
    // Reads the column from the save and not from the model, so a change that was made in memory
    // but never written shows up as a difference.
    int storedSpirit(int id) { return scalar("SELECT spirit FROM Character WHERE _id = " + std::to_string(id) + ";"); }
    int storedHealth(int id) { return scalar("SELECT health FROM Character WHERE _id = " + std::to_string(id) + ";"); }
    // Replaces the ship's compartments with a list of one, so that a random pick can land nowhere
    // else.
    void onlyCompartment(KVEShipDeckCompartmentModel* keep)
    {
        sg::SGArray* list = sg::SGArray::create();
        list->addObject(keep);
        figure->setCompartments(list);
    }
    // Sets the temperament straight on the member's effect total, without giving him a trait that
    // would bring it.
    void setMorale(int id, int code) { member(id)->getEffectTotal()->setMoraleCode(code); }
    // Only the one member aboard, so that random picks find him.
    void onlyAboard(int id)
    {
        // Members are taken out of the figure's crew only. Their rows stay in the save, which is
        // how a later reload() brings them back.
        for (int other : {captainId, crewA, crewB}) {
            if (other != id) {
                figure->getCrew()->removeObjectForKey(other);
            }
        }
    }
};

TEST_F(CrewConditionTest, RefreshCountsTheCrewInNeed)
{
    // Spirit 60 counts as shaken but not as low, and health 50 counts as low health, so each
    // member sets off a different count.
    member(crewA)->setSpirit(60);
    member(crewB)->setHealth(50);
    // The qualified call names the base class's setter, so an override in the derived model would
    // not run.
    member(crewB)->KVEGameCharacterModelBase::setSkPilot(3);
    member(crewB)->KVEGameCharacterModelBase::setSkDoctor(2);
    // A planted value that no count would give here. If refreshShipCrewTotals wrote this field,
    // the 9 would be gone, while refreshCrewCondition is expected to replace it with 1.
    figure->setFallingMoraleCount(9);
    turns->refreshShipCrewTotals();
    EXPECT_EQ(figure->getFallingMoraleCount(), 9) << "the totals leave the shaken count alone";
    EXPECT_EQ(figure->getLowHealthCount(), 1);
    // Of the three aboard, crewA is the one plain crew member. The captain and crewB make up the
    // two officers.
    EXPECT_EQ(figure->getCrewMemberCount(), 1);
    EXPECT_EQ(figure->getOfficerCount(), 2);
    EXPECT_EQ(figure->getBonusJobSkills()->getSkPilot(), 3);
    EXPECT_EQ(figure->getBonusJobSkills()->getSkDoctor(), 2);
    EXPECT_EQ(figure->getCrewJobSkills()->getSkDoctor(), 0) << "only pilot, navigation, electronics and gunnery";
    EXPECT_GE(figure->getCrewJobSkills()->getSkPilot(), 3);
    turns->refreshCrewCondition();
    EXPECT_EQ(figure->getFallingMoraleCount(), 1);
    EXPECT_EQ(figure->getLowMoraleCount(), 0);
}

TEST_F(CrewConditionTest, CompartmentsAboveSixtyGiveNoEffect)
{
    sg::SGArray* rows = gamedb::readShipDeckCompartments(db, shipId);
    ASSERT_GT(rows->count(), 0u);
    auto* first = static_cast<KVEShipDeckCompartmentModel*>(rows->objectAtIndex(0));
    // 60 is the last damage value that leaves a compartment working, and 61 is the first that
    // breaks it. The write goes to the save, so the refresh has to read the row again to notice
    // it.
    gamedb::updateShipDeckCompartmentDamage(db, first->getId(), 60);
    turns->refreshShipState();
    EXPECT_EQ(figure->getBrokenComponentCount(), 0);
    gamedb::updateShipDeckCompartmentDamage(db, first->getId(), 61);
    turns->refreshShipState();
    EXPECT_EQ(figure->getBrokenComponentCount(), 1);
    EXPECT_EQ(figure->getDamagedComponentCount(), 1);

    KVEShipDeckCompartmentModel* c = turns->findCompartment(first->getId());
    ASSERT_NE(c, nullptr);
    onlyCompartment(c);
    c->setComponentDamage(60);
    // An amount of zero changes nothing, and the result says so in both directions.
    EXPECT_FALSE(turns->damageRandomCompartment(0));
    EXPECT_FALSE(turns->repairRandomCompartment(0));
    // 60 + 50 would be 110, but damage stops at 100. The repair of 130 below likewise stops at 0
    // and not at -30.
    EXPECT_TRUE(turns->damageRandomCompartment(50));
    EXPECT_EQ(scalar("SELECT componentDamage FROM ShipDeckCompartment WHERE _id = " + std::to_string(c->getId()) + ";"),
              100);
    EXPECT_TRUE(turns->repairRandomCompartment(130));
    EXPECT_EQ(c->getComponentDamage(), 0);
    EXPECT_EQ(turns->findCompartment(-5), nullptr);
}

// The captain's traits that act on the ship keep acting after the ship is
// counted again (a repair, a hit, a write anywhere to its rows), beside the
// compartments' effects, and a compartment a screen holds keeps its object
// with the values the save gives it.
TEST_F(CrewConditionTest, ACountedAgainShipKeepsTheCaptainsTraitEffectsAndItsHeldCompartments)
{
    constexpr int kShipEffect = 2;
    KVEGameCharacterTraitModel* trait = KVEGameCharacterTraitModel::create();
    trait->setGameCharacterId(captainId);
    // A negative effect id on a trait points to a ship effect, so -2 stands for ship effect 2, the
    // one held() looks for.
    trait->setCharacterEffectId(-kShipEffect);
    sg::SGArray* traits = sg::SGArray::create();
    traits->addObject(trait);
    member(captainId)->setTraits(traits);
    // Counts how often an effect stands in the ship's list, so that a doubled entry shows. A ship
    // without a list counts as zero.
    auto held = [this](int effectId) {
        int n = 0;
        for (unsigned i = 0; figure->getEffects() != nullptr && i < figure->getEffects()->count(); ++i) {
            n += static_cast<KVEShipEffectModel*>(figure->getEffects()->objectAtIndex(i))->getId() == effectId;
        }
        return n;
    };
    sg::SGArray* compartments = figure->getCompartments();
    ASSERT_TRUE(compartments != nullptr && compartments->count() > 0);
    auto* first = static_cast<KVEShipDeckCompartmentModel*>(compartments->objectAtIndex(0));
    // The new damage goes into the save only. The model that is already held learns of it from the
    // refresh, which must update that object in place, because a screen may still point to it.
    gamedb::updateShipDeckCompartmentDamage(db, first->getId(), 61);

    turns->refreshShipState();
    const int once = held(kShipEffect);
    EXPECT_GT(once, 0) << "the captain's trait still acts on the ship";
    EXPECT_EQ(figure->getCompartments()->objectAtIndex(0), first) << "the held compartment keeps its object";
    EXPECT_EQ(first->getComponentDamage(), 61) << "and takes the save's damage";
    EXPECT_EQ(figure->getBrokenComponentCount(), 1);
    // The second refresh must rebuild the effects from nothing. Appending to the old list would
    // double the count.
    turns->refreshShipState();
    EXPECT_EQ(held(kShipEffect), once) << "counted again, not added again";
}

TEST_F(CrewConditionTest, ExperienceSharesAndTemperament)
{
    // With one member aboard, all 25 picks fall on him and his total can be worked out exactly.
    onlyAboard(crewA);
    const int before = scalar("SELECT experience FROM Character WHERE _id = " + std::to_string(crewA) + ";");
    // Each pick is scaled and cut to a whole number before it is added: 7 * 0.5 = 3.5 gives 3, and
    // 25 picks give 75. Scaling the total instead would give 87.
    gameData->setXpScale(0.5);
    EXPECT_EQ(turns->gainCrewExperience(7, 25), 75) << "3 per pick";
    // 7 * 0.1 = 0.7 is cut to 0, so nobody gains anything and the stored total stays at the
    // earlier 75 above the start.
    gameData->setXpScale(0.1);
    EXPECT_EQ(turns->gainCrewExperience(7, 25), 0);
    EXPECT_EQ(scalar("SELECT experience FROM Character WHERE _id = " + std::to_string(crewA) + ";"), before + 75);
    EXPECT_EQ(member(crewA)->getExperience(), before + 75);

    // Temperament 42 sometimes voids a gain. Over 40 tries the test asks for at least one voided
    // and at least one that came through, without fixing the share.
    setMorale(crewA, 42);
    setRandomState(5);
    int voided = 0;
    for (int i = 0; i < 40; ++i) {
        voided += turns->addCrewExperience(member(crewA), 10) == 0 ? 1 : 0;
    }
    EXPECT_GT(voided, 0);
    EXPECT_LT(voided, 40);
    EXPECT_EQ(turns->giveCrewMemberExperience(crewA, 10), 10) << "the amount asked, whatever came through";
    // An unknown id also returns the amount asked, so the result cannot be used to tell whether
    // anyone received it.
    EXPECT_EQ(turns->giveCrewMemberExperience(999, 10), 10);
}

TEST_F(CrewConditionTest, AnExperienceShareEntryGrowsItsLine)
{
    KVEShipsLogModel* entry = KVEShipsLogModel::createEntry(200, 37, "Drill", "");
    // The text has to be there before posting, because the line about the gain is added behind it.
    entry->setDetailText("Hard work.");
    turns->postShipsLogEntry(entry, false);
    // The hover reads "25 crew gained Experience", not a hit count.
    EXPECT_EQ(entry->getCrewGainedXp(), 25);
    EXPECT_EQ(entry->getCrewHits(), 0);
    ASSERT_EQ(shownDetails.size(), 1u);
    // rfind with position 0 matches at the start alone, so this is a test for a prefix.
    EXPECT_EQ(shownDetails[0].rfind("Hard work. Gained ", 0), 0u) << shownDetails[0];
    EXPECT_NE(shownDetails[0].find("XP, spread across 25 crew."), std::string::npos);
    // A null entry is ignored, and the list of shown entries keeps its length.
    turns->postShipsLogEntry(nullptr, false);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(CrewConditionTest, SpiritChangesTable)
{
    // The two deltas are changes in the figure's counts of low and of shaken crew, measured across
    // the single call.
    struct Case {
        const char* name;
        int morale;
        int spirit;
        int amount;
        bool raise;
        int expected;  // -1: the member's own maximum Morale
        int lowDelta;
        int shakenDelta;
    };
    // Together the rows fence in both limits: a spirit of 50 counts as low and 60 does not, while
    // 70 still counts as shaken and 75 does not. That is why 40 raised by a doubled 10 to 60
    // leaves the low count but stays shaken. Temperament 22 adds half, 40 + 5 = 45, and
    // temperament 59 caps at 80 even when the member starts above it.
    const Case cases[] = {
        {"45 raised to 75 leaves both counts", 0, 45, 30, true, 75, -1, -1},
        {"60 raised to 65 changes neither", 0, 60, 5, true, 65, 0, 0},
        {"a gain stops at the maximum Morale", 0, 85, 100, true, -1, 0, 0},
        {"temperament 59 stops at 80", 59, 75, 10, true, 80, 0, 0},
        {"temperament 59 above 80 falls to 80", 59, 90, 5, true, 80, 0, 0},
        {"temperament 22 halves when low", 22, 40, 10, true, 45, 0, 0},
        {"temperament 90 doubles", 90, 40, 10, true, 60, -1, 0},
        {"a plain loss", 0, 60, 20, false, 40, 1, 0},
        {"temperament 101 holds at 50 and is written", 101, 70, 40, false, 50, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRandomState(3);
        KVEGameCharacterModel* m = member(crewA);
        setMorale(crewA, c.morale);
        // Model and save get the same start value, and the refresh counts it before the baselines
        // are read. Without that, the deltas would include what the previous case left behind.
        m->setSpirit(c.spirit);
        gamedb::updateCharacterSpirit(db, crewA, c.spirit);
        turns->refreshCrewCondition();
        const int low = figure->getLowMoraleCount();
        const int shaken = figure->getFallingMoraleCount();
        if (c.raise) {
            turns->raiseCrewSpirit(crewA, c.amount, false);
        } else {
            turns->lowerCrewSpirit(crewA, c.amount);
        }
        // The member's own maximum has to lie at or above the highest start value, 90, or it would
        // cut in before the cap under test.
        ASSERT_GE(m->getMaxSpirit(), 90);
        if (c.expected < 0) {
            ASSERT_NE(m->getMaxHealth(), m->getMaxSpirit()) << "the two maxima tell the caps apart";
        }
        EXPECT_EQ(m->getSpirit(), c.expected < 0 ? m->getMaxSpirit() : c.expected);
        EXPECT_EQ(storedSpirit(crewA), m->getSpirit()) << "what the model holds is what the save holds";
        EXPECT_EQ(figure->getLowMoraleCount() - low, c.lowDelta);
        EXPECT_EQ(figure->getFallingMoraleCount() - shaken, c.shakenDelta);
    }
    // Nobody aboard has this id. The call just has to return without touching anyone.
    turns->raiseCrewSpirit(999, 10, false);
}

TEST_F(CrewConditionTest, SharedSpiritGoesToTheFiguresPickAndLeavesTheGameGeneratorAlone)
{
    // With the captain gone, crewA and crewB are the only two who can receive the shared part.
    figure->getCrew()->removeObjectForKey(captainId);
    setMorale(crewB, 25);
    for (uint32_t seed : {1u, 7u, 42u}) {
        SCOPED_TRACE(seed);
        for (int id : {crewA, crewB}) {
            // Both start at 30 in the model and in the save. crewB gains 10 and passes 10 on, so
            // the sum goes from 60 to 80 whichever of them the figure picks, and the test need not
            // know the pick.
            member(id)->setSpirit(30);
            gamedb::updateCharacterSpirit(db, id, 30);
        }
        setRandomState(seed);
        turns->raiseCrewSpirit(crewB, 10, false);
        EXPECT_EQ(getRandomState(), seed) << "the share is drawn by the figure, not from the game's generator";
        EXPECT_EQ(storedSpirit(crewA) + storedSpirit(crewB), 80) << "the amount given twice, once passed on";
    }
}

TEST_F(CrewConditionTest, InjuriesAndHealingTable)
{
    // Health after the hit has to lie between minHealth and maxHealth. A -1 in either stands for
    // the member's own maximum, and -1 in both demands exactly that value.
    struct Case {
        const char* name;
        int defeatMode;
        int health;
        int count;
        int damage;
        bool roll;
        int minHealth;
        int maxHealth;  // -1: the member's own maximum
        int medical = 0;  // the ship's medical rating
    };
    // A plain hit takes the full amount, 80 - 10 = 70. A rolled one takes 1 to 6 here, leaving 74
    // to 79. In the last two rows 5 - 20 would fall below zero, so the member is revived instead,
    // and a medical rating of 90 must not carry him over his maximum.
    const Case cases[] = {
        {"a plain hit", 1, 80, 1, 10, false, 70, 70},
        {"a rolled hit of a die of no sides does nothing", 1, 80, 1, 0, true, 80, 80},
        {"a rolled hit stays within its die", 1, 80, 1, 6, true, 74, 79},
        {"knocked out in defeat mode 0, never killed", 0, 5, 1, 20, false, 31, 100},
        // The medical bonus of a revival never lifts health past the maximum.
        {"revived on a ship with a high medical rating", 0, 5, 1, 20, false, -1, -1, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setRandomState(17);
        gameData->setDefeatMode(c.defeatMode);
        figure->getShipSummary()->setMedicalRating(c.medical);
        onlyAboard(crewA);
        KVEGameCharacterModel* m = member(crewA);
        ASSERT_NE(m, nullptr);
        m->setHealth(c.health);
        const int told = crewHealthTold;
        turns->damageRandomCrew(c.count, c.damage, c.roll);
        EXPECT_GE(m->getHealth(), c.minHealth < 0 ? m->getMaxHealth() : c.minHealth);
        EXPECT_LE(m->getHealth(), c.maxHealth < 0 ? m->getMaxHealth() : c.maxHealth);
        EXPECT_EQ(storedHealth(crewA), m->getHealth());
        // The map need not be told when nothing changed, as with the die of no sides, so the check
        // is made for changed health only.
        if (m->getHealth() != c.health) {
            EXPECT_GT(crewHealthTold, told) << "the HUD's HP follows";
        }
    }
    figure->getShipSummary()->setMedicalRating(0);
}

TEST_F(CrewConditionTest, DamageStopsAfterTheCaptainAndHealingGoesWorstFirst)
{
    onlyAboard(captainId);
    member(captainId)->setHealth(90);
    // Five hits are asked for and the captain is the only candidate. Without the early stop he
    // would fall to 40 and not to 80.
    turns->damageRandomCrew(5, 10, false);
    EXPECT_EQ(member(captainId)->getHealth(), 80) << "the loop ends after the captain was hit";
    EXPECT_EQ(crewHealthTold, 1) << "the map is told once, after the loop";

    // Builds the figure again from the save, which brings back the members removed above. Models
    // fetched earlier must not be used after this, so all are looked up anew.
    reload();
    KVEGameCharacterModel* a = member(crewA);
    KVEGameCharacterModel* b = member(crewB);
    // crewA is left at a tenth of his maximum and crewB at a fifth, so crewA is clearly the worst
    // off. The captain is set to full health to keep him out of the choice.
    a->setHealth(a->getMaxHealth() / 10);
    b->setHealth(b->getMaxHealth() / 5);
    member(captainId)->setHealth(member(captainId)->getMaxHealth());
    const int bBefore = b->getHealth();
    const int told = crewHealthTold;
    EXPECT_EQ(turns->healCrewMembers(1, 5, true), 1);
    EXPECT_EQ(b->getHealth(), bBefore) << "the worst off first";
    EXPECT_EQ(storedHealth(crewA), a->getHealth());
    EXPECT_EQ(crewHealthTold, told + 1) << "the HUD's HP follows the healing";
    // Lowering returns the points taken, 4 * 3 = 12. Raising returns the members reached, which is
    // 3 although 5 were asked for, because no more are aboard.
    EXPECT_EQ(turns->lowerSpiritOfCrewMembers(4, 3), 12);
    EXPECT_EQ(turns->raiseSpiritOfCrewMembers(5, 10, true), 3);
    // The lowest-first gain stops at the maximum Morale too.
    KVEGameCharacterModel* near = member(crewA);
    ASSERT_NE(near->getMaxHealth(), near->getMaxSpirit());
    // Two points below the maximum, a gain of 10 would overshoot by 8. The two maxima must differ,
    // or a cap at maximum health would pass unnoticed.
    near->setSpirit(near->getMaxSpirit() - 2);
    turns->raiseSpiritOfCrewMembers(5, 10, true);
    EXPECT_EQ(near->getSpirit(), near->getMaxSpirit());
    EXPECT_EQ(storedSpirit(crewA), near->getMaxSpirit());
}

// A hit the save refuses (a full disk as the member's health is written)
// goes on to the step around it, and the member the hit was held by is let
// go on the way: the figure made again from the save is then the only one
// left (the held member, and everything it held, stayed for good).
TEST_F(CrewConditionTest, AHitTheSaveRefusesLetsGoOfTheMemberItHeld)
{
    onlyAboard(crewA);
    KVEGameCharacterModel* hit = member(crewA);
    // The baseline is taken after the others have left the crew and before the hit, so a
    // difference afterwards comes from the hit alone.
    const unsigned holdsBefore = hit->retainCount();
    // Makes each update of Character fail. RAISE(ABORT) undoes the failed statement but keeps the
    // surrounding transaction open, so the trigger can be dropped afterwards.
    exec("CREATE TEMP TRIGGER refuse_hits BEFORE UPDATE ON Character BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    EXPECT_THROW(turns->damageRandomCrew(1, 10, false), CppSQLite3Exception);
    exec("DROP TRIGGER refuse_hits;");
    EXPECT_EQ(hit->retainCount(), holdsBefore) << "the refused hit holds the member no longer";
}

// One member hurt (a market brawl, a bunker's trap) or healed (the zone's
// doctor): the save holds the new health at once and the map is told, so
// the HUD's HP shows it.
TEST_F(CrewConditionTest, OneMemberHurtOrHealedIsSavedAndShownOnTheHud)
{
    // Hits and healing share one table: 80 - 7 = 73, 40 + 15 = 55, and both ends are clamped, at 0
    // and at the member's maximum. A member brought to 0 by this call stays at 0.
    struct Case {
        const char* name;
        bool heal;
        int health;
        int amount;
        int after;  // -1: the member's own maximum
    };
    const Case cases[] = {
        {"a small hit", false, 80, 7, 73},
        {"a hit past the last point stops at 0", false, 5, 30, 0},
        {"healed", true, 40, 15, 55},
        {"healing stops at the maximum", true, 40, 500, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KVEGameCharacterModel* m = member(crewA);
        ASSERT_NE(m, nullptr);
        m->setHealth(c.health);
        // Taken anew for each case, since the counter keeps running, and each call must raise it
        // by exactly one.
        const int told = crewHealthTold;
        if (c.heal) {
            turns->healCrewMember(crewA, c.amount);
        } else {
            turns->damageCrewMember(crewA, c.amount);
        }
        EXPECT_EQ(m->getHealth(), c.after < 0 ? m->getMaxHealth() : c.after);
        EXPECT_EQ(storedHealth(crewA), m->getHealth());
        EXPECT_EQ(crewHealthTold, told + 1);
    }
    // Nobody of that id aboard: nothing to tell.
    const int told = crewHealthTold;
    turns->damageCrewMember(999, 5);
    turns->healCrewMember(999, 5);
    EXPECT_EQ(crewHealthTold, told);
}

}  // namespace
