// The orbital cards of fuel and hull: a wreck to siphon and patch from, a
// band of fuel to harvest, and fuel given away for the local faction's
// favour.

#include <algorithm>
#include <string>

#include "base/SGArray.h"
#include "db/gamedb/Compartments.h"
#include "models/crew/KVEExplorerResultModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "orbitops/KVOrbitResolution.h"
#include "orbitops/KVWorldOrbitOps.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "state/KVMapShipSprite.h"

namespace {

// Changes the ship's fuel, hull and compartments for three orbital cards and tells the result in
// lines. The wreck and harvest cards only give, while the refuel card takes fuel and pays in
// reputation. Each works on the ship held by m_figure and ends by adding a roll to the card's
// amount. Amounts shown to the player are the values actually applied.
constexpr const char* kFuelCardItalic = "fonts/kv2_font_body_italics.fnt";
constexpr const char* kFuelCardGold = "fonts/font_kv2_body_small_gold.fnt";
constexpr const char* kFuelCardGood = "icon_event_good.png";
constexpr int kFuelSpiesOfIndependents = 11;

// Drops the fraction at every call, so the order and number of factors affect the result.
int fuelTimes(int amount, float factor) { return static_cast<int>(static_cast<float>(amount) * factor); }

}  // namespace

// Rolls fuel and hull against the room left in each, then patches one damaged compartment. The
// hull gain has no line of its own, and the fuel line appears only for a gain above 0.
void KVOrbitResolution::wreckCard()
{
    KVEGameShipModel* ship = m_figure->getGameShip();
    const int gained = rollDie(ship->getFuelMax() - ship->getFuel());
    ship->setFuel(ship->getFuel() + gained);
    ship->addHull(rollDie(ship->getHullMax() - ship->getHull()));
    line("Our scanners discovered the wreckage of a ship floating in the planet's orbit. Whatever happened, it was "
         "lost with all hands, but we still may be able to recover valuable salvage.",
         kFuelCardGood, kFuelCardItalic);
    const int repair = rollHalfToFull(40);
    sg::SGArray* compartments = m_figure->getCompartments();
    for (unsigned i = 0; compartments != nullptr && i < compartments->count(); ++i) {
        auto* c = dynamic_cast<KVEShipDeckCompartmentModel*>(compartments->objectAtIndex(i));
        // Skips objects of another type and undamaged compartments. The loop stops after the first
        // repair, so one wreck mends at most one compartment, the first damaged one in the list.
        if (c == nullptr || c->getComponentDamage() <= 0) {
            continue;
        }
        // The line shows what repairDamage returns, not the roll, and the row is written with the
        // damage left after the repair.
        const int removed = c->repairDamage(repair);
        gamedb::updateShipDeckCompartmentDamage(*m_db, c->getId(), c->getComponentDamage());
        line(orbitresolve::cardText("We have scavenged parts that have allowed us to repair our ship's %s by %d%%.",
                          c->getComponentName().c_str(), removed),
             kFuelCardGood, kFuelCardGold);
        break;
    }
    if (gained > 0) {
        line(orbitresolve::cardText("We have siphoned units of %d units of Water-Fuel from the wreck.", gained), kFuelCardGood,
             kFuelCardItalic);
    }
    m_card->addToAmount(rollDie(6));
}

void KVOrbitResolution::fuelHarvestCard()
{
    KVEGameShipModel* ship = m_figure->getGameShip();
    // Never negative, even if the tank holds more than its maximum. With 120 of 100 the gain is 0
    // and the larger value is kept below, so harvesting cannot drain fuel.
    const int gained = std::max(0, ship->getFuelMax() - ship->getFuel());
    ship->setFuel(std::max(ship->getFuel(), ship->getFuelMax()));
    line("Our scanners discovered a rich band of dumped fuel in the planet's orbit.", kFuelCardGood, kFuelCardItalic);
    if (gained > 0) {
        line(orbitresolve::cardText("We have harvested units of %d units of Water-Fuel from the orbit.", gained), kFuelCardGood,
             kFuelCardItalic);
    }
    m_card->addToAmount(rollDie(6));
}

// Takes the fuel first, then works out who is grateful and how much. The reputation does not
// depend on the fuel lost, as it comes from a separate roll.
void KVOrbitResolution::emergencyRefuelCard()
{
    KVEGameShipModel* ship = m_figure->getGameShip();
    // Even a dry tank gives at least a unit; the tank itself stops at empty.
    const int fuel = ship->getFuel();
    const int lost = rollHalfToFull(fuel);
    ship->setFuel(std::max(0, fuel - lost));
    line("Unexpected orbital opportunities consumed a heavy price in ship's fuel.", kFuelCardGood, kFuelCardItalic);
    line(orbitresolve::cardText("We have lost %d units of Water-Fuel while aiding faction operations.", lost), kFuelCardGood,
         kFuelCardItalic);
    KVEMapZoneModel* totals = m_screen->getZoneTotals();
    // On a world without a faction the favour goes to faction 11. Otherwise it goes to the faction
    // of the zone totals, not the planet's own, or to 0 when there are no totals.
    const int faction = planet()->getFactionId() != 0 ? (totals != nullptr ? totals->getFactionId() : 0)
                                                      : kFuelSpiesOfIndependents;
    m_state.crewExperienceMark = true;
    m_state.reputationTalentMark = true;
    // Three factors follow one another, each truncating: a roll of 30 with 1.25, 1.5 and 1.1
    // becomes 37, then 55, then 60.
    int rep = fuelTimes(rollHalfToFull(40), m_state.reputationTalentFactor);
    rep = fuelTimes(rep, m_state.reputationTraitFactor);
    rep = fuelTimes(rep, m_state.talentRewardFactor);
    m_state.reputationTraitMark = true;
    line(orbitresolve::cardText("Our %s action has provided valuable orbital services to %s and they appreciate our sacrifice.",
                      operationLower().c_str(), factionName(faction)),
         kFuelCardGood, kFuelCardItalic);
    // Must come before the gain and its line, so that the reputation given and the number shown
    // both include the trait.
    rep = m_screen->applyProtectorTrait(rep);
    gainRepWith(faction, rep);
    line(orbitresolve::cardText("We have gained %d Rep with %s.", rep, factionName(faction)),
         (std::string("small_") + factionBannerImage(faction)).c_str(), kFuelCardGold);
    m_card->addToAmount(rollDie(16));
    m_state.reportTalent = true;
}
