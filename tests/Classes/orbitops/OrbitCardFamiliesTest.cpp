#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/orbitops/OrbitCardsFixture.h"
#include "models/crew/KVEExplorerResultModel.h"
#include "sprites/SGSprite.h"
#include "models/ship/KVEGameShipModel.h"
#include "db/datadb/CCGDataDb.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "host/KVWorldOrbitDelegate.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVERegionModel.h"
#include "support/SGOwnRows.h"

namespace {

// ---- Rules of the families, without the screen ----

TEST(OrbitCardRules, LootStashTraitGearAndDistressTables)
{
    // The loot base: the cap or the room, the smaller, split and truncated.
    EXPECT_EQ(orbitresolve::lootBatchBase(50, 3, 200), 16);
    EXPECT_EQ(orbitresolve::lootBatchBase(30, 3, 2), 0);
    EXPECT_EQ(orbitresolve::lootBatchBase(16, 1, 7), 7);

    struct Trait {
        int card;
        int roll;
        int trait;
    };
    for (const Trait& c : {Trait{87, 6, 29}, Trait{93, 5, 180}, Trait{93, 6, 180}, Trait{101, 7, 91},
                           Trait{108, 7, 107}, Trait{87, 7, 0}}) {
        EXPECT_EQ(orbitresolve::cardTrait(c.card, c.roll), c.trait) << c.card << " roll " << c.roll;
    }

    struct Gear {
        int card;
        int turn;
        int rumor;
        int d100;
        bool coin;
        int group;
        int cap;
    };
    const std::vector<Gear> gear = {
        {72, 35, 0, 0, true, 103, 1},      {72, 2100, 10, 0, true, 107, 3},
        {73, 35, 0, 76, true, 103, 3},     {73, 35, 0, 75, true, 103, 1},
        {73, 35, 9, 90, true, 106, 3},     {109, 1559, 0, 0, false, 103, 2},
        {109, 1560, 0, 0, false, 104, 4},  {109, 1560, 10, 0, true, 107, 2},
    };
    for (const Gear& c : gear) {
        const orbitresolve::GearPick pick = orbitresolve::gearPick(c.card, c.turn, c.rumor, c.d100, c.coin);
        EXPECT_EQ(pick.group, c.group) << c.card << " at turn " << c.turn;
        EXPECT_EQ(pick.levelCap, c.cap) << c.card << " at turn " << c.turn;
    }

    using orbitresolve::distressOutcome;
    EXPECT_EQ(distressOutcome(9, 3), orbitresolve::kRescuedByOthers);
    EXPECT_EQ(distressOutcome(47, 5), orbitresolve::kWreckCargo);
    EXPECT_EQ(distressOutcome(47, 6), orbitresolve::kSoleSurvivor);
    EXPECT_EQ(distressOutcome(49, 3), orbitresolve::kRansom);
    EXPECT_EQ(distressOutcome(49, 4), orbitresolve::kBountyHunterTrick);
    EXPECT_EQ(orbitresolve::survivorJob(4), 33);

    // The life-saving talent keeps Doctor + 3 x medical + 20 of health.
    EXPECT_EQ(orbitresolve::lifeSavingCost(80, 10, 5), 35);
    EXPECT_EQ(orbitresolve::lifeSavingCost(30, 10, 5), 1);
    EXPECT_EQ(orbitresolve::lifeSavingCost(45, 10, 5), 0);

    // A failed radiation storm is softened by half to all of the hull's
    // radiation resistance, and by one point without any.
    const struct {
        int percent;
        int resist;
        int low;
        int high;
    } storms[] = {{30, 0, 29, 29}, {30, 1, 29, 29}, {0, 0, 0, 0}, {30, 10, 20, 24}, {5, 40, 0, 0}};
    for (const auto& s : storms) {
        for (unsigned seed : {1u, 2u, 3u}) {
            setRandomState(seed);
            const int left = orbitresolve::shieldedStormDamage(s.percent, s.resist);
            EXPECT_GE(left, s.low) << s.percent << " against " << s.resist;
            EXPECT_LE(left, s.high) << s.percent << " against " << s.resist;
        }
    }
}

class OrbitCardFamiliesTest : public OrbitCardsTest {
protected:
    // Plays the card after `before` has set up the open screen; the lines.
    std::vector<std::string> playWith(int card, const std::function<void(KVWorldOrbitOps*)>& before)
    {
        exec("DELETE FROM GameOrbitalPending;");
        storeHand(900, {card, 0, 0, 0, 0});
        KVWorldOrbitOps* ops = openOperation();
        EXPECT_NE(ops, nullptr);
        if (ops == nullptr) {
            return {};
        }
        screen = ops;
        tick(0.5f);
        before(ops);
        KVOrbitResolution draw(ops, 1);
        EXPECT_TRUE(draw.run());
        lastCrewMark = draw.state().crewExperienceMark;
        return lines(ops);
    }
    KVMapShipSprite* figure() { return screen->getRegionMap()->getShipFigure(); }
    int cargoUnits() { return sql("SELECT IFNULL(SUM(cargoCount), 0) FROM ShipCargo;"); }
    bool lastCrewMark = false;
};

// Loot is sized by the room the hold had before the card: a hold with little
// or no room still takes one unit in each batch, past its capacity; robbing
// a faction's merchants costs 1 Rep, which a Protector captain does not turn
// into a gain.
TEST_F(OrbitCardFamiliesTest, LootIsSizedByTheRoomBeforeTheCard)
{
    struct Case {
        int card;
        int free;
        int low;
        int high;
        int repLoss;
    };
    const std::vector<Case> cases = {
        {122, 100, 9, 16, 0}, {121, 200, 27, 48, 1}, {120, 200, 18, 30, 1},
        {121, 2, 3, 3, 1},    {120, 0, 3, 3, 1},     {122, -5, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "card " << c.card << " free " << c.free);
        exec("DELETE FROM ShipCargo;");
        setRep(3, 10);
        const std::vector<std::string> texts = playWith(c.card, [&](KVWorldOrbitOps*) {
            figure()->getShipSummary()->setHoldsCargo(c.free + 10);
            figure()->setCargoTotal(10);
        });
        EXPECT_GE(cargoUnits(), c.low);
        EXPECT_LE(cargoUnits(), c.high);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM ShipCargo WHERE cargoFactionId != 3;"), 0);
        EXPECT_FALSE(hasLine(texts, "Our cargo hold is full"));
        EXPECT_TRUE(hasLine(texts, "In total, we have looted " + std::to_string(cargoUnits()) + " cargo"));
        EXPECT_EQ(sql("SELECT rep FROM CharacterRank WHERE factionId = 3;"), 10 - c.repLoss);
        EXPECT_TRUE(lastCrewMark);
        backToMap();
    }

    setRep(3, 10);
    const std::vector<std::string> protector = play(121, nullptr, {170});
    EXPECT_EQ(sql("SELECT rep FROM CharacterRank WHERE factionId = 3;"), 9);
    EXPECT_TRUE(hasLine(protector, "We have lost 1 Rep with"));
    EXPECT_FALSE(hasLine(protector, "Protector Trait"));
}

// Stashes go to the world's first Wilderness zone, counted as rare finds;
// with no Wilderness anywhere the record leads nowhere; spare parts mend the
// hull up to its maximum.
TEST_F(OrbitCardFamiliesTest, StashesAndSpareParts)
{
    const int wild = addZone(1, 9, 0);
    addZone(1, 9, 0);
    const int found = score(43);
    std::vector<std::string> texts = play(67);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM StashCargo WHERE mapZoneId = " + std::to_string(wild) + ";"), 1);
    const int amount = sql("SELECT cargoCount FROM StashCargo;");
    EXPECT_GE(amount, 7);
    EXPECT_LE(amount, 14);
    EXPECT_EQ(sql("SELECT createdTurn FROM StashCargo;"), 300);
    EXPECT_TRUE(hasLine(texts, "We have uncovered the location of a hidden cache on Zone."));
    EXPECT_EQ(score(43) - found, 1);
    backToMap();

    // Three batches of one stash, none of them a rare find.
    exec("DELETE FROM StashCargo;");
    texts = play(79);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM StashCargo;"), 3);
    const int sum = sql("SELECT SUM(cargoCount) FROM StashCargo;");
    EXPECT_TRUE(hasLine(texts, "containing " + std::to_string(sum) + " units of cargo."));
    EXPECT_EQ(score(43) - found, 1);
    backToMap();

    exec("DELETE FROM StashCargo;");
    exec("UPDATE map.MapZone SET zoneType = 3 WHERE zoneType = 9;");
    texts = play(95);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM StashCargo;"), 0);
    EXPECT_TRUE(hasLine(texts, "the stash is lost to us."));
    backToMap();

    // Spare parts: the hull never passes its maximum.
    exec("UPDATE GameShip SET hull = 30, hullMax = 40 WHERE _id = " + std::to_string(ship) + ";");
    texts = play(51);
    const int hull = sql("SELECT hull FROM GameShip WHERE _id = " + std::to_string(ship) + ";");
    EXPECT_GE(hull, 36);
    EXPECT_LE(hull, 40);
    EXPECT_TRUE(hasLine(texts, "Our ship's hull has been repaired by " + std::to_string(hull - 30) + "."));
    EXPECT_TRUE(hasLine(texts, "to repair 2 of our ship's components by"));
    backToMap();
    exec("UPDATE GameShip SET hull = 40, hullMax = 40 WHERE _id = " + std::to_string(ship) + ";");
    texts = play(51);
    EXPECT_EQ(sql("SELECT hull FROM GameShip WHERE _id = " + std::to_string(ship) + ";"), 40);
    EXPECT_FALSE(hasLine(texts, "hull has been repaired"));
}

// Mission Success moves the waiting step on and leads to the mission
// screen; a delivery needs a contact, and goes to the world's orbital station
// when it has one, else where the mission's builder sends it.
TEST_F(OrbitCardFamiliesTest, MissionCardsMoveTheStepAndOfferDeliveries)
{
    const int zone = sql("SELECT MIN(_id) FROM map.MapZone WHERE planetId = 9001;");
    addDueStep(zone);
    std::vector<std::string> texts = play(39);
    EXPECT_TRUE(hasLine(texts, "Our patrolling action has yielded results"));
    EXPECT_EQ(sql("SELECT missionActionId FROM GameMissionStep WHERE _id = 1;"), 19);
    EXPECT_EQ(screen->getMissionStepId(), 1);
    EXPECT_EQ(screen->getPendingMissionZoneId(), zone);
    tick(12.0f);
    EXPECT_TRUE(screen->getMissionSuccessMenu()->isVisible());
    backToMap();
    exec("DELETE FROM GameMissionStep; DELETE FROM GameMission;");

    // No orbital station: the offer is made and accepted all the same, the
    // delivery sent to another world of the faction.
    addZone(2, 3, 3);
    exec("INSERT INTO GameContact (contactId, factionId, displayName, mapZoneId, characterKnows, storyContactId, "
         "influenceScore) VALUES (6, 3, 'Ona', " + std::to_string(zone) + ", 1, 0, 10);");
    struct Delivery {
        int card;
        bool station;
        const char* accepted;
    };
    for (const Delivery& c : {Delivery{99, false, "accept the mission 'High-Yield Delivery'"},
                              Delivery{110, true, "accept the mission 'Disaster Relief'"}}) {
        SCOPED_TRACE(testing::Message() << "card " << c.card);
        exec("DELETE FROM GameMissionStep; DELETE FROM GameMission;");
        const int station = c.station ? addZone(1, 10, 3) : -1;
        texts = play(c.card);
        EXPECT_TRUE(hasLine(texts, c.accepted));
        EXPECT_FALSE(hasLine(texts, "negating our chances of receiving high value mission offers"));
        ASSERT_EQ(sql("SELECT COUNT(*) FROM GameMission;"), 1);
        EXPECT_EQ(sql("SELECT acceptState FROM GameMission;"), 0);
        if (c.station) {
            EXPECT_GT(sql("SELECT COUNT(*) FROM GameMissionStep WHERE mapZoneId = " + std::to_string(station) + ";"),
                      0)
                << "the delivery goes to the station";
        }
        backToMap();
    }
}

// Hazards: a passed save harms nothing, a failed one deals its damage; the
// storms damage components either way.
TEST_F(OrbitCardFamiliesTest, HazardsHurtTheCrewOrTheShip)
{
    auto health = [this] { return sql("SELECT SUM(health) FROM Character;"); };
    auto damage = [this] {
        return sql("SELECT IFNULL(SUM(componentDamage), 0) FROM ShipDeckCompartment WHERE gameShipId = " +
                   std::to_string(ship) + ";");
    };
    struct Case {
        int card;
        std::string passed;
        std::string failed;
        bool crew;
        bool alwaysShip;
    };
    const std::vector<Case> cases = {
        {10, "Quick thinking by the crew prevented it.", "lightly injured in a spacing accident", true, false},
        {12, "Only a swift and desperate action", "a spacing accident has grievously wounded", true, false},
        {14, "prevented significant damage.", "causing ", false, false},
        {15, "contain the explosion", "2 of the ship's components have suffered", false, false},
        {41, "kept us from severe harm.", "severely battered. Four of the ship's components", false, true},
        {102, "prevent a direct collision", "Two of the ship's components have suffered", false, true},
    };
    int grievousLines = 0;
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "card " << c.card << " round " << round);
            // A fresh crew each time: a hazard may have killed some.
            exec("DELETE FROM GameCharacter; DELETE FROM Character;");
            addCrew(5);
            exec("UPDATE ShipDeckCompartment SET componentDamage = 0;");
            setRandomState(4242 + round * 17 + c.card);
            const std::vector<std::string> texts = play(c.card);
            const bool passed = hasLine(texts, c.passed);
            EXPECT_NE(passed, hasLine(texts, c.failed)) << "one outcome is told";
            if (c.crew) {
                EXPECT_EQ(health() < 90 * 5, !passed);
                // Hits are drawn with repeats: the line tells the whole roll
                // of 9 to 16, more than the five aboard.
                for (const std::string& text : texts) {
                    const size_t at = text.find("grievously wounded ");
                    if (at != std::string::npos) {
                        ++grievousLines;
                        EXPECT_GE(std::stoi(text.substr(at + 19)), 9) << text;
                        EXPECT_LE(std::stoi(text.substr(at + 19)), 16) << text;
                    }
                }
            } else {
                EXPECT_EQ(damage() > 0, !passed || c.alwaysShip);
            }
            backToMap();
        }
    }
    EXPECT_GT(grievousLines, 0) << "the grievous accident struck in one of the rounds";
}

// The component step draws the strain first on every card, whether or not a
// component then helps, and acts through the card's own kind of component:
// crew protection guards the crew danger cards and, with no working
// spacewalking gear aboard, the spacewalks by the crew table; it does not
// shield the ship or save turns.
TEST_F(OrbitCardFamiliesTest, TheComponentStepDrawsItsStrainAlwaysAndGuardsSpacewalksWithCrewProtection)
{
    const int protection = sql("SELECT _id FROM data.ShipComponent WHERE componentType = 20 ORDER BY _id LIMIT 1;");
    const int gear = sql("SELECT _id FROM data.ShipComponent WHERE componentType = 23 ORDER BY _id LIMIT 1;");
    ASSERT_GT(protection, 0) << "the data ships a crew protection component";
    ASSERT_GT(gear, 0) << "the data ships spacewalking gear";
    exec("UPDATE data.ShipComponent SET skExplorer = 1 WHERE _id = " + std::to_string(protection) + ";");
    exec("UPDATE data.ShipComponent SET skExplorer = 2 WHERE _id = " + std::to_string(gear) + ";");
    exec("DELETE FROM ShipDeckCompartment WHERE gameShipId = " + std::to_string(ship) +
         " AND shipComponentId IN (SELECT _id FROM data.ShipComponent WHERE componentType BETWEEN 20 AND 24);");
    exec("INSERT INTO ShipDeckCompartment (gameShipId, tmxObjectId, shipComponentId, componentDamage, typeLocked) "
         "VALUES (" + std::to_string(ship) + ", 99, " + std::to_string(protection) + ", 0, 0);");
    const std::string compartment = std::to_string(sql("SELECT MAX(_id) FROM ShipDeckCompartment;"));
    exec("INSERT INTO ShipDeckCompartment (gameShipId, tmxObjectId, shipComponentId, componentDamage, typeLocked) "
         "VALUES (" + std::to_string(ship) + ", 98, " + std::to_string(gear) + ", 0, 0);");
    const std::string gearCompartment = std::to_string(sql("SELECT MAX(_id) FROM ShipDeckCompartment;"));
    exec("DELETE FROM GameOrbitalPending;");
    storeHand(900, {48, 0, 0, 0, 0});
    KVWorldOrbitOps* ops = openOperation();
    ASSERT_NE(ops, nullptr);
    struct Case {
        int card;
        int turns;
        // Spacewalking gear's damage: 60 and over it does not work.
        int gearDamage;
        // The crew damage the card is left with (40 before; grade 1 crew
        // protection takes a fifth, grade 2 gear a quarter).
        int crewDamage;
        bool protectionWears;
    };
    // Crew danger, spacewalking danger with the gear broken and working, ship
    // danger and a long storm (the turn saver, which needs working gear).
    for (const Case& c : {Case{10, 3, 60, 32, true}, Case{62, 3, 60, 32, true}, Case{64, 3, 75, 32, true},
                          Case{63, 3, 0, 30, false}, Case{13, 3, 60, 40, false}, Case{40, 8, 60, 40, false}}) {
        SCOPED_TRACE(c.card);
        exec("UPDATE ShipDeckCompartment SET componentDamage = 0 WHERE _id = " + compartment + ";");
        exec("UPDATE ShipDeckCompartment SET componentDamage = " + std::to_string(c.gearDamage) +
             " WHERE _id = " + gearCompartment + ";");
        KVEExplorerResultModel* card = KVEExplorerResultModel::createCard(c.card, 1, "card", "", "", "", 0, "", "");
        card->setValue2(40);
        card->setValue3(10);
        card->setValue6(30);
        card->setRunningAmount(c.turns);
        const std::size_t before = lines(ops).size();
        setRandomState(777);
        const int unshifted = nextRandomValue();
        setRandomState(777);
        sgtest::inCallersStep(*databases().save->getDb(), [&] { ops->applyComponentBonus(card); });
        const int next = nextRandomValue();
        const bool told = lines(ops).size() > before;
        const int wear = sql("SELECT componentDamage FROM ShipDeckCompartment WHERE _id = " + compartment + ";");
        EXPECT_NE(next, unshifted) << "the strain is drawn whether or not a component helps";
        EXPECT_EQ(card->getValue2(), c.crewDamage);
        EXPECT_EQ(card->getValue3(), 10);
        EXPECT_EQ(card->getValue6(), 30) << "crew protection shields no ship";
        EXPECT_EQ(card->getRunningAmount(), c.turns) << "crew protection saves no turns";
        EXPECT_EQ(told, c.crewDamage != 40) << "a line is added only where a component helped";
        EXPECT_EQ(wear > 0, c.protectionWears) << "crew protection wears only where it helped";
    }
    backToMap();
}

// The strain a component takes is two draws of half to all: of the world's
// danger with the region's lowest level, then of the danger alone, the first
// two of the step. Crew protection on a crew danger card takes it whole, and
// its line says it; each seed's draws give the figure.
TEST_F(OrbitCardFamiliesTest, TheStrainIsTwoDrawsOfHalfToAllTakenByTheComponent)
{
    const int protection = sql("SELECT _id FROM data.ShipComponent WHERE componentType = 20 ORDER BY _id LIMIT 1;");
    ASSERT_GT(protection, 0) << "the data ships a crew protection component";
    exec("UPDATE data.ShipComponent SET skExplorer = 1 WHERE _id = " + std::to_string(protection) + ";");
    exec("DELETE FROM ShipDeckCompartment WHERE gameShipId = " + std::to_string(ship) +
         " AND shipComponentId IN (SELECT _id FROM data.ShipComponent WHERE componentType BETWEEN 20 AND 24);");
    exec("INSERT INTO ShipDeckCompartment (gameShipId, tmxObjectId, shipComponentId, componentDamage, typeLocked) "
         "VALUES (" + std::to_string(ship) + ", 99, " + std::to_string(protection) + ", 0, 0);");
    const std::string compartment = std::to_string(sql("SELECT MAX(_id) FROM ShipDeckCompartment;"));
    exec("DELETE FROM GameOrbitalPending;");
    storeHand(900, {48, 0, 0, 0, 0});
    KVWorldOrbitOps* ops = openOperation();
    ASSERT_NE(ops, nullptr);
    screen = ops;
    KVEMapPlanetModel* world = ops->getOrbitDelegate()->getWorld();
    KVERegionModel* region = ops->getRegionMap()->getRegion();
    ASSERT_NE(world, nullptr);
    ASSERT_NE(region, nullptr);
    const struct {
        int danger;
        int minLevel;
    } places[] = {{20, 10}, {9, 0}, {14, 3}};
    for (const auto& place : places) {
        world->setDanger(place.danger);
        region->setMinLevel(place.minLevel);
        for (unsigned seed : {11u, 777u, 4242u, 90001u}) {
            SCOPED_TRACE("danger " + std::to_string(place.danger) + ", level " + std::to_string(place.minLevel) +
                         ", seed " + std::to_string(seed));
            // Worn from nothing: the row, and the ship's own copy of it.
            exec("UPDATE ShipDeckCompartment SET componentDamage = 0 WHERE _id = " + compartment + ";");
            if (sg::SGArray* held = figure()->getCompartments()) {
                for (unsigned i = 0; i < held->count(); ++i) {
                    auto* c = dynamic_cast<KVEShipDeckCompartmentModel*>(held->objectAtIndex(i));
                    if (c != nullptr && std::to_string(c->getId()) == compartment) {
                        c->setComponentDamage(0);
                    }
                }
            }
            setRandomState(seed);
            const int first = nextRandomValue();
            const int second = nextRandomValue();
            const int both = place.danger + place.minLevel;
            const int strain = both / 2 + 1 + first % (both / 2) + place.danger / 2 + 1 + second % (place.danger / 2);
            KVEExplorerResultModel* card = KVEExplorerResultModel::createCard(10, 1, "card", "", "", "", 0, "", "");
            card->setValue2(40);
            card->setValue3(10);
            setRandomState(seed);
            sgtest::inCallersStep(*databases().save->getDb(), [&] { ops->applyComponentBonus(card); });
            EXPECT_EQ(sql("SELECT componentDamage FROM ShipDeckCompartment WHERE _id = " + compartment + ";"), strain);
            const std::vector<std::string> told = lines(ops);
            ASSERT_FALSE(told.empty());
            EXPECT_NE(told.back().find("The component suffered " + std::to_string(strain) + "% Damage"),
                      std::string::npos)
                << told.back();
        }
    }
    backToMap();
}

// A ready life-saving talent keeps the victim alive with its kept share of
// health; without one the Death Save decides and says so.
TEST_F(OrbitCardFamiliesTest, AccidentsAndDelays)
{
    const int talent = sql("SELECT MIN(talentType) FROM data.Talent WHERE actionType = 49;");
    ASSERT_GT(talent, 0);
    exec("INSERT INTO GameTalent (gameCharacterId, talentType, talentLevel, talentUsedTurn) SELECT 500, talentType, "
         "talentLevel, -1000 FROM data.Talent WHERE talentType = " + std::to_string(talent) + " LIMIT 1;");
    std::vector<std::string> texts = play(16);
    EXPECT_TRUE(hasLine(texts, "Without the life-saving talents of Hand 500"));
    // The rescue line carries the talent's own button picture.
    bool pictured = false;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].find(" Talent saved ") != std::string::npos) {
            auto* icon = dynamic_cast<sg::SGSprite*>(screen->getResultIcons()->objectAtIndex(static_cast<unsigned>(i)));
            pictured = icon != nullptr && icon->getContentSize().width > 0;
        }
    }
    EXPECT_TRUE(pictured) << "the talent line shows its button";
    EXPECT_EQ(sql("SELECT talentUsedTurn FROM GameTalent;"), 300);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM CaptainsLog WHERE entryTypeId = 15;"), 1);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCharacter;"), 5);
    backToMap();

    // Card 61 never asks a talent: the Death Save's lines tell the outcome.
    const int crewBefore = sql("SELECT COUNT(*) FROM GameCharacter;");
    texts = play(61);
    const bool died = hasLine(texts, "has died during an accident, failing a ");
    EXPECT_NE(died, hasLine(texts, "Death Save of "));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCharacter;"), crewBefore - (died ? 1 : 0));
    backToMap();
    exec("DELETE FROM GameCharacter; DELETE FROM Character;");
    addCrew(5);

    // Difficult Passage and Emergency Refueling drain at least a unit, even
    // from a tank holding one or none, and leave it no lower than empty; the
    // player draws them.
    const struct {
        int card;
        const char* line;
    } drains[] = {
        {81, "We have lost 1 unit of Water-Fuel while attempting the salvage operation."},
        {100, "We have lost 1 unit of Water-Fuel while aiding faction operations."},
    };
    for (const auto& drain : drains) {
        for (const int tank : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "card " << drain.card << ", fuel " << tank);
            exec("UPDATE GameShip SET fuel = " + std::to_string(tank) + " WHERE _id = " + std::to_string(ship) + ";");
            exec("DELETE FROM GameOrbitalPending;");
            storeHand(900, {drain.card, 0, 0, 0, 0});
            KVWorldOrbitOps* ops = openOperation();
            ASSERT_NE(ops, nullptr);
            tick(0.5f);
            sg::SGMenu* draw = ops->getDrawCardMenu();
            ASSERT_NE(draw, nullptr);
            ASSERT_TRUE(pressDrawn(static_cast<sg::SGNode*>(draw->getChildren()->objectAtIndex(0)), "Draw Card"));
            texts = lines(ops);
            EXPECT_TRUE(hasLine(texts, drain.line));
            EXPECT_EQ(sql("SELECT fuel FROM GameShip WHERE _id = " + std::to_string(ship) + ";"), 0);
            backToMap();
        }
    }
    exec("UPDATE GameShip SET fuel = 100 WHERE _id = " + std::to_string(ship) + ";");
    texts = play(81);
    EXPECT_LE(sql("SELECT fuel FROM GameShip WHERE _id = " + std::to_string(ship) + ";"), 49);
    EXPECT_TRUE(hasLine(texts, "units of Water-Fuel while attempting the salvage operation."));
}

// The Death Save of an officer: spared under a defeat mode of 1 or more, or
// by a Revenant trait, which fades; the card tells the survival either way.
TEST_F(OrbitCardFamiliesTest, TheDeathSaveSparesByDefeatModeOrRevenant)
{
    struct Case {
        int defeatMode;
        bool revenant;
    };
    for (const Case& c : {Case{1, false}, Case{2, false}, Case{0, true}}) {
        SCOPED_TRACE(testing::Message() << "defeat mode " << c.defeatMode << (c.revenant ? " with Revenant" : ""));
        exec("DELETE FROM GameCharacterTrait;");
        exec("UPDATE GameConfig SET defeatMode = " + std::to_string(c.defeatMode) + ";");
        if (c.revenant) {
            for (int id = 500; id < 505; ++id) {
                exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows, optionId) VALUES (" +
                     std::to_string(id) + ", 93, 1, 0);");
            }
        }
        const std::vector<std::string> texts = play(61);
        EXPECT_TRUE(hasLine(texts, "nearly died in an accident while patrolling."));
        EXPECT_TRUE(hasLine(texts, "Death Save of "));
        EXPECT_FALSE(hasLine(texts, "has died during an accident"));
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCharacter;"), 5);
        if (c.revenant) {
            EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCharacterTrait WHERE traitId = 93;"), 4) << "the Revenant fades";
        }
        backToMap();
    }
}

// Standing cards, influence of the world's contacts, and contacts killed
// (never by an empty id) and created.
TEST_F(OrbitCardFamiliesTest, StandingInfluenceAndContacts)
{
    setRep(3, 10);
    std::vector<std::string> texts = play(7);
    const int gain = sql("SELECT rep FROM CharacterRank WHERE factionId = 3;") - 10;
    EXPECT_GE(gain, 7);
    EXPECT_LE(gain, 12);
    EXPECT_TRUE(hasLine(texts, "We have gained " + std::to_string(gain) + " Rep with"));
    backToMap();

    // An independent world: Devious Spies are the Radev Collective's.
    exec("UPDATE map.MapPlanet SET factionId = 0 WHERE _id = 9001;");
    exec("UPDATE map.MapZone SET factionId = 0 WHERE planetId = 9001;");
    setRep(11, 50);
    texts = play(82);
    EXPECT_TRUE(hasLine(texts, std::string("damaged our standing with ") + factionName(11)));
    backToMap();
    exec("UPDATE map.MapPlanet SET factionId = 3 WHERE _id = 9001;");
    exec("UPDATE map.MapZone SET factionId = 3 WHERE planetId = 9001;");

    // Influence of every contact of the world's zones, capped at 100.
    const int zone = sql("SELECT MIN(_id) FROM map.MapZone WHERE planetId = 9001;");
    exec("DELETE FROM GameContact;");
    exec("INSERT INTO GameContact (contactId, factionId, displayName, mapZoneId, characterKnows, storyContactId, "
         "influenceScore) VALUES (6, 3, 'Ona', " + std::to_string(zone) + ", 1, 0, 95);");
    texts = play(103);
    EXPECT_EQ(sql("SELECT influenceScore FROM GameContact;"), 100);
    EXPECT_TRUE(hasLine(texts, "Influence as a result of our orbital operations."));
    backToMap();

    // The known contact of the world is killed, with its log entry.
    setRep(3, 40);
    texts = play(83);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameContact;"), 0);
    EXPECT_TRUE(hasLine(texts, "Ona, a "));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM CaptainsLog WHERE entryTypeId = 11;"), 1);
    EXPECT_LT(sql("SELECT rep FROM CharacterRank WHERE factionId = 3;"), 40);
    backToMap();
    // No contact at all: nothing is deleted on an empty read.
    exec("INSERT INTO GameMission (_id, missionTitle, endTurn) VALUES (7, 'Untouched', 900);");
    texts = play(83);
    EXPECT_FALSE(hasLine(texts, "has been killed."));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameMission WHERE _id = 7;"), 1);
    backToMap();

    // A rescued spacer becomes a known contact with personal Rep.
    texts = play(98);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameContact WHERE characterKnows = 1;"), 1);
    const int rep = sql("SELECT contactRep FROM GameContact;");
    EXPECT_GE(rep, 13);
    EXPECT_TRUE(hasLine(texts, "gained an additional " + std::to_string(rep) + " personal Reputation"));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM CaptainsLog WHERE entryTypeId = 13;"), 1);
}

// Crew cards: experience to drawn members, a trait from the card's table
// (none for a full crew), an affliction cured.
TEST_F(OrbitCardFamiliesTest, CrewCardsGiveExperienceAndTraits)
{
    std::vector<std::string> texts = play(80);
    EXPECT_TRUE(hasLine(texts, "Experience has been gained among 10 crew members."));
    backToMap();

    const int rows = sql("SELECT COUNT(*) FROM GameCharacterTrait;");
    texts = play(87);
    EXPECT_TRUE(hasLine(texts, "Orbital operations can be incredibly dangerous"));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCharacterTrait;") == rows + 1, !hasLine(texts, "now bears the"));
    backToMap();

    // Every member with five traits: the expedition pays experience instead.
    exec("DELETE FROM GameCharacterTrait;");
    for (int id = 500; id < 505; ++id) {
        for (int trait : {1, 2, 3, 4, 5}) {
            exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows, optionId) VALUES (" +
                 std::to_string(id) + ", " + std::to_string(trait) + ", 1, 0);");
        }
    }
    texts = play(108);
    EXPECT_TRUE(hasLine(texts, "While no Traits could be added"));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCharacterTrait;"), 25);
    backToMap();

    // A known affliction is cured.
    exec("DELETE FROM GameCharacterTrait;");
    exec("INSERT INTO GameCharacterTrait (gameCharacterId, traitId, characterKnows, optionId) VALUES (501, 92, 1, 0);");
    texts = play(89);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCharacterTrait;"), 0);
    EXPECT_TRUE(hasLine(texts, "Hand 501 no longer bears the"));
}

// Items from the debris go into the stores, counted as finds; an empty
// group gives nothing and says so.
TEST_F(OrbitCardFamiliesTest, ItemCardsStockTheStores)
{
    const int finds = score(42);
    std::vector<std::string> texts = play(72);
    const int item = sql("SELECT itemId FROM GameGear;");
    EXPECT_EQ(sql("SELECT groupId FROM data.Gear WHERE _id = " + std::to_string(item) + ";"), 103);
    EXPECT_LE(sql("SELECT level FROM data.Gear WHERE _id = " + std::to_string(item) + ";"), 1);
    EXPECT_TRUE(hasLine(texts, "piece of specialist gear"));
    EXPECT_EQ(score(42) - finds, 1);
    backToMap();

    texts = play(74);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameWeapon WHERE itemId IN (SELECT _id FROM data.Weapon WHERE groupId = 102);"),
              1);
    backToMap();

    exec("COMMIT;");
    sgtest::ownSql(*databases().data->getDb(), "DELETE FROM Armor WHERE groupId IN (102, 103);");
    exec("BEGIN;");
    const int armour = sql("SELECT COUNT(*) FROM GameArmor;");
    texts = play(71);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM GameArmor;"), armour);
    EXPECT_TRUE(hasLine(texts, "The find crumbles to dust"));
    EXPECT_EQ(score(42) - finds, 2);
}

// Every distress card ends in one of its outcomes; a trap leaves a pending
// ship combat.
TEST_F(OrbitCardFamiliesTest, DistressSignalsEndInOneOutcome)
{
    for (int card : {9, 47, 49, 47, 9}) {
        SCOPED_TRACE(testing::Message() << "card " << card);
        exec("DELETE FROM GameCombatPending;");
        const std::vector<std::string> texts = play(card);
        const bool trap = hasLine(texts, "trap!") || hasLine(texts, "trick!");
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCombatPending;"), trap ? 1 : 0);
        EXPECT_TRUE(trap || hasLine(texts, "We arrived") || hasLine(texts, "We were") ||
                    hasLine(texts, "While there") || hasLine(texts, "The final distress signal"));
        backToMap();
    }
}

// A sole survivor of card 47: with a berth free the survivor joins, at home
// in the world's first zone; a world without zones sends the search into the
// faction's space from 4 jumps out, whether or not a berth is free; a faction
// with no settled zone anywhere leaves the survivor homeless, without a word
// of it.
TEST_F(OrbitCardFamiliesTest, ASoleSurvivorIsSoughtAHomeWhetherOrNotABerthIsFree)
{
    struct Case {
        const char* name;
        bool berth;
        bool worldZones;       // the world keeps its zones
        bool factionElsewhere;  // a settled zone of the faction lies a few jumps away
        int home;              // 1: the world's zone; 2: the faction's zone elsewhere; 0: none
    };
    const Case cases[] = {
        {"a free berth", true, true, true, 1},
        {"no berth, a world without zones", false, false, true, 0},
        {"a free berth, a world without zones", true, false, true, 2},
        {"a free berth, no zone of the faction charted", true, false, false, 0},
    };
    CCGGameDb& db = *databases().save;
    // A world of the faction's in a quadrant 3 jumps away.
    exec("INSERT INTO map.MapQuadrant (_id, name, regionId) VALUES (9100, 'Far Reach', 9100);");
    exec("INSERT INTO map.MapRouteDistance (quadrant1_id, quadrant2_id, jumpCount) VALUES (9100, " +
         std::to_string(quadrantId) + ", 3);");
    exec("INSERT INTO map.MapPlanet (_id, regionId, worldId, name, factionId) VALUES (9100, 9100, 1, 'Far Home', 3);");
    exec("INSERT INTO map.MapZone (name, planetId, zoneType, econRating, factionId) VALUES ('Home', 9100, 3, 4, 3);");
    const int elsewhere = sql("SELECT MAX(_id) FROM map.MapZone;");
    const char* search = "CCGGameDb::readMapZoneRandomByFactionDistance";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> texts;
        int crewBefore = 0;
        int searches = 0;
        int own = 0;
        // The card's outcome is its own roll: played until the survivor comes.
        bool survivor = false;
        for (unsigned seed = 1; seed <= 80 && !survivor; ++seed) {
            // What the other outcomes left (a trap's fight, lost morale, the
            // world's zones) is undone before the next try.
            exec("DELETE FROM GameCombatPending; UPDATE Character SET spirit = 90;");
            exec("DELETE FROM map.MapZone WHERE planetId = 9001; UPDATE map.MapZone SET factionId = 3 WHERE _id = " +
                 std::to_string(elsewhere) + ";");
            own = addZone(1, 3, 3, 5, 12);
            setRandomState(seed);
            texts = playWith(47, [&](KVWorldOrbitOps*) {
                KVMapShipSprite* ship = figure();
                const int room = c.berth ? 10 : 0;
                ship->getShipSummary()->setHoldsOfficer(room);
                ship->getShipSummary()->setHoldsCrew(room);
                ship->getShipType()->setMaxOfficer(room);
                ship->getShipType()->setMaxLifeSupport(room);
                if (!c.worldZones) {
                    exec("DELETE FROM map.MapZone WHERE planetId = 9001;");
                }
                if (!c.factionElsewhere) {
                    exec("UPDATE map.MapZone SET factionId = 7 WHERE factionId = 3;");
                }
                crewBefore = sql("SELECT COUNT(*) FROM GameCharacter;");
                searches = db.functionCallCount(search);
            });
            survivor = hasLine(texts, "nick of time") || hasLine(texts, "The final distress signal");
            if (!survivor) {
                backToMap();
            }
        }
        ASSERT_TRUE(survivor) << "the survivor outcome came up";
        EXPECT_EQ(hasLine(texts, "nick of time"), c.berth);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM GameCharacter;"), crewBefore + (c.berth ? 1 : 0));
        EXPECT_EQ(db.functionCallCount(search) > searches, !c.worldZones) << "the faction's space was searched";
        EXPECT_FALSE(hasLine(texts, "homeworld")) << "no line of its own for a missing home";
        if (c.berth) {
            const int home = sql("SELECT homeMapZoneId FROM GameCharacter WHERE _id = (SELECT MAX(_id) FROM "
                                 "GameCharacter);");
            if (c.home == 1) {
                EXPECT_EQ(home, own);
            } else if (c.home == 2) {
                // A settled zone of the faction on another world.
                EXPECT_EQ(sql("SELECT COUNT(*) FROM map.MapZone WHERE _id = " + std::to_string(home) +
                              " AND factionId = 3 AND zoneType != 9 AND planetId != 9001;"),
                          1)
                    << home;
            } else {
                EXPECT_EQ(home, -1);
            }
        }
        backToMap();
    }
}

}  // namespace
