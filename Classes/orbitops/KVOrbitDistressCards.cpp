// The orbital distress signals: one roll decides whether the crew arrive
// too late, fall into a trap, are paid for a rescue, loot the wreck or save
// a survivor.

#include <algorithm>
#include <string>

#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/TurnStory.h"
#include "db/gamedb/ZoneLists.h"
#include "db/gamedb/Zones.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipCargoModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "orbitops/KVOrbitResolution.h"
#include "orbitops/KVWorldOrbitOps.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVResources.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"

namespace {

// Fonts and icons are chosen line by line in distressCard; some cases pick the icon by card number
// even where the text hardly differs.
constexpr const char* kDistressItalic = "fonts/kv2_font_body_italics.fnt";
constexpr const char* kDistressBody = "fonts/kv2_font_body.fnt";
constexpr const char* kDistressGood = "icon_event_good.png";
constexpr const char* kDistressWarning = "icon_event_warning.png";
constexpr const char* kDistressDanger = "icon_prop_shipdanger.png";
// The 5 is fixed text. It has to agree with the second argument of the lowerSpiritOfCrewMembers
// calls that go with it, so change them together.
constexpr const char* kMoraleLoss = "5 of the crew have suffered Morale loss.";
constexpr int kRescueEntry = 8;
// Used in two ways: compared with a zone's type in survivorHome, and passed negated to the
// database search there.
constexpr int kWildernessZone = 9;
// The survivor's home is sought from 4 jumps out, one more after each miss.
constexpr int kSurvivorHomeFirstJumps = 4;

}  // namespace

namespace orbitresolve {

// Maps a card and a die roll to an outcome by position in a table. Cards 9 and 47 have tables of
// their own, and any other card gets the last one, where a ransom takes the place of a rescue by
// others. For card 47 a roll of 5 reads index 4, which is kWreckCargo.
DistressOutcome distressOutcome(int card, int roll)
{
    switch (card) {
    case 9: {
        // The clamp keeps the index inside the array: a roll of 0 counts as 1 and a roll of 9 as
        // 4.
        static const DistressOutcome outcomes[] = {kAllHandsLost, kPirateTrap, kRescuedByOthers, kBountyHunterTrick};
        return outcomes[std::clamp(roll, 1, 4) - 1];
    }
    case 47: {
        // Seven entries, matching the seven-sided die distressCard rolls for this card. If an
        // entry is added, both the clamp's upper limit and that die must grow with it.
        static const DistressOutcome outcomes[] = {kAllHandsLost, kPirateTrap,  kTowForPay,        kRescueForRep,
                                                   kWreckCargo,   kSoleSurvivor, kBountyHunterTrick};
        return outcomes[std::clamp(roll, 1, 7) - 1];
    }
    default: {
        static const DistressOutcome outcomes[] = {kAllHandsLost, kPirateTrap, kRansom, kBountyHunterTrick};
        return outcomes[std::clamp(roll, 1, 4) - 1];
    }
    }
}

// Turns a roll of 1 to 6 into a job number with equal odds, clamping anything outside. A roll of 3
// gives job 12.
int survivorJob(int roll)
{
    static const int jobs[] = {29, 13, 12, 33, 30, 34};
    return jobs[std::clamp(roll, 1, 6) - 1];
}

}  // namespace orbitresolve

// Rolls the outcome once, gathers the world's and the zone's figures, and then runs the matching
// case. The cases are independent of each other, and the rescue of a lone survivor is handed on to
// soleSurvivor. The current planet must exist, as its faction is read without a check.
void KVOrbitResolution::distressCard(int card)
{
    using namespace orbitresolve;
    // The die must have as many sides as the card's outcome table has entries; with four sides the
    // last three outcomes of card 47 could not come up.
    const DistressOutcome outcome = distressOutcome(card, rollDie(card == 47 ? 7 : 4));
    KVEMapPlanetModel* world = planet();
    const int worldFaction = world->getFactionId();
    KVEMapZoneModel* totals = m_screen->getZoneTotals();
    // Without zone totals both the economy rating and the zone's faction count as 0, and the cases
    // below work from those values.
    const int econ = totals != nullptr ? totals->getEconRating() : 0;
    const int zoneFaction = totals != nullptr ? totals->getFactionId() : 0;
    KVRegionMap* map = m_screen->getRegionMap();
    switch (outcome) {
    case kAllHandsLost:
        m_state.crewExperienceMark = true;
        line("We arrived too late; the distressed ship had already broken up. All hands were lost.", kDistressWarning,
             kDistressItalic);
        line(card == 9 ? "5 Crew have lost Morale." : kMoraleLoss, card == 49 ? kDistressGood : kDistressWarning,
             kDistressBody);
        // The 5 is the number of crew the line has just announced.
        m_turns->lowerSpiritOfCrewMembers(10, 5);
        break;
    case kRescuedByOthers:
        line("We arrived too late; the distressed ship had already been rescued. Many were saved by other ships.",
             kDistressWarning, kDistressItalic);
        line("5 Crew have gained Morale.", kDistressGood, kDistressBody);
        m_turns->raiseSpiritOfCrewMembers(10, 5, true);
        break;
    case kPirateTrap:
        line(card == 47 ? "It was a Pirate trap!" : "It was a pirate trap!", card == 47 ? kDistressDanger : kDistressGood,
             kDistressItalic);
        shipFight(3, randomShipFaction(), m_turns->combatBaseLevel(), shipCombatFlag(), -4);
        break;
    case kBountyHunterTrick:
        line("It was a Bounty Hunter trick!", card == 9 ? kDistressGood : kDistressDanger, kDistressItalic);
        // A zone faction above 9 is replaced by a random ship faction; 0 to 9 is used as it is.
        // The pirate trap above always takes a random one.
        shipFight(1, zoneFaction > 9 ? randomShipFaction() : zoneFaction, m_turns->combatBaseLevel(),
                  shipCombatFlag(), -3);
        break;
    case kTowForPay: {
        m_state.crewExperienceMark = true;
        // One statement per roll: their order is part of the rule.
        const int share = rollHalfToFull(econ);
        // The reward multiplies two rolls. A share of 3 and a second roll of 250 pay 750 credits,
        // and an economy rating of 4 with full rolls pays at most 1600.
        const int credits = share * rollHalfToFull(400);
        line(orbitresolve::cardText("We were able to rescue the Ship and help tow it to safety. For our troubles, we have earned "
                          "%s.",
                          formatMoney(credits)),
             kDistressGood, kDistressItalic);
        payCredits(credits);
        break;
    }
    case kRescueForRep: {
        m_state.crewExperienceMark = true;
        // The trait is applied before the gain is booked and reported, so the reputation added and
        // the number in the line are the same.
        const int gain = m_screen->applyProtectorTrait(rollHalfToFull(12));
        gainRepWith(worldFaction, gain);
        line(orbitresolve::cardText("We arrived just in time, saving a local %s ship. We gained +%d Reputation for our "
                          "assistance.",
                          factionName(worldFaction), gain),
             kDistressGood, kDistressItalic);
        break;
    }
    case kRansom: {
        m_state.crewExperienceMark = true;
        const int share = rollHalfToFull(econ);
        // A plain die of 200 replaces the half-to-full roll on 400 used for the tow, so a ransom
        // can come out far smaller for the same share.
        const int credits = share * rollDie(200);
        line(orbitresolve::cardText("We were the first to arrive at the distressed ship. Other ships arrived, but we extorted a "
                          "%s ransom.",
                          formatMoney(credits)),
             kDistressGood, kDistressItalic);
        payCredits(credits);
        KVECharacterRankModel* rank = map->getCharacterRank(zoneFaction);
        // Without a rank for the zone's faction, or with faction 0, there is nobody whose favour
        // can be lost. The ransom has been paid by then and stays.
        if (rank == nullptr || rank->getFactionId() == 0) {
            break;
        }
        // The loss of 1 is written out here and again in the addStandingLossLines call. Both must
        // change together or the text will misstate the loss.
        line(orbitresolve::cardText("Our blockade was noticed and we have lost %d Rep with %s.", 1, factionName(zoneFaction)),
             kDistressWarning, kDistressItalic);
        m_screen->addStandingLossLines(rank, 1, false);
        break;
    }
    case kWreckCargo: {
        KVEShipComponentModel* summary = m_figure->getShipSummary();
        // Free space is the hold capacity less what is already aboard. Without a ship summary the
        // capacity counts as zero, which leads to the branch where nothing can be salvaged.
        const int free = (summary != nullptr ? summary->getHoldsCargo() : 0) - m_figure->getHoldTally();
        if (free <= 0) {
            line("While there might have been valuable salvage on the ship, the hull split open as we approached and "
                 "then the Void Engine overloaded and we had to flee the shockwave.",
                 kDistressWarning, kDistressItalic);
            break;
        }
        KVEShipCargoModel* cargo = KVEShipCargoModel::create();
        cargo->setGameShipId(m_figure->getGameShip()->getId());
        // The die shifts the type into the range 23 to 32.
        cargo->setCargoTypeId(22 + rollDie(10));
        cargo->setCargoFactionId(worldFaction);
        // The load is capped by the free space and by 10. With capacity 40 and 36 units aboard,
        // free is 4 and the roll is made on 4; with 25 free it is made on 10.
        cargo->setCargoCount(rollHalfToFull(std::min(free, 10)));
        cargo->setCargoCost(0);
        // The running tally must rise along with the stored cargo, because the free space above is
        // worked out from it. Without this step a later find would see room that is already taken.
        m_figure->addToTally(cargo->getCargoCount());
        gamedb::addShipCargo(*m_db, cargo);
        line(orbitresolve::cardText("While there were no survivors, we were able to collect %d units of %s from the wreck and "
                          "packed them into our cargo hold. The loss of all hands has reminded everyone about the "
                          "risks of living in space.",
                          cargo->getCargoCount(), resourceName(cargo->getCargoTypeId())),
             kDistressWarning, kDistressItalic);
        line(kMoraleLoss, kDistressWarning, kDistressBody);
        m_turns->lowerSpiritOfCrewMembers(10, 5);
        break;
    }
    case kSoleSurvivor: soleSurvivor(); break;
    }
}

// Brings one survivor aboard, as an officer if an officer berth is free and otherwise as crew.
// With neither, the story turns into a late arrival with loss of morale. The home comes from
// survivorHome, and recruitCharacter creates the new member.
void KVOrbitResolution::soleSurvivor()
{
    KVEMapPlanetModel* world = planet();
    const int worldFaction = world->getFactionId();
    KVEGameShipModel* ship = m_figure->getGameShip();
    const int officers = gamedb::countGameCharacterOfficersByShip(*m_db, ship->getId());
    // Officer and crew berths are counted against separate limits. With an officer limit of 3 and
    // 2 officers aboard, the survivor is taken in even if the crew berths are full.
    const bool officerBerth = m_figure->getCappedValueB() > officers;
    const int crewBerths = m_figure->getCappedValueA() - m_figure->getCrewCount();
    // The home and the job are drawn before the berths are looked at, so the
    // game's draws run the same whichever way the rescue ends.
    KVEMapZoneModel* home = survivorHome(world);
    const int job = orbitresolve::survivorJob(rollDie(6));
    // Both must be lacking to turn the survivor away. The crew figure is tested with <= because a
    // ship over its limit gives a negative number.
    if (!officerBerth && crewBerths <= 0) {
        line("The final distress signal cut out when the last seconds of life support ended. We simply could not "
             "arrive in time. Everyone has been reminded of how fragile life in space can be.",
             kDistressWarning, kDistressItalic);
        line(kMoraleLoss, kDistressWarning, kDistressBody);
        m_turns->lowerSpiritOfCrewMembers(10, 5);
        return;
    }
    if (home == nullptr) {
        // A faction with no settled zone anywhere: the survivor comes aboard
        // with no home to return to.
        home = KVEMapZoneModel::create();
        // An id of -1 is the mark for no zone, the same value survivorHome checks for in search
        // results.
        home->setId(-1);
    }
    const int id = m_screen->recruitCharacter(job, 3, worldFaction, officerBerth, world, home, false);
    // The recruit is looked up again by the id just returned. Should the lookup find nobody, the
    // texts still work, with an empty name, level 1 and rank type 3.
    KVEGameCharacterModel* member = m_figure->getCrewMember(id);
    const std::string name = member != nullptr ? member->getDisplayName() : std::string();
    const std::string jobText = m_data != nullptr ? m_data->readJobConfigName(job, false) : std::string();
    line(orbitresolve::cardText(officerBerth ? "We arrived in the nick of time to save the sole survivor. %s %s was an officer on "
                                     "the ship that went down, and has been brought on board for the time being."
                                   : "We arrived in the nick of time to save the sole survivor. %s %s was a crew member "
                                     "on the ship that went down, and has been brought on board for the time being.",
                      jobText.c_str(), name.c_str()),
         kDistressGood, kDistressItalic);
    // The rank name and level come from the recruited member, so this entry can be written only
    // after the recruitment.
    logEntry(kRescueEntry, orbitresolve::cardText("We rescued %s %s (level %d %s) from a destroyed ship over %s.",
                                        crewRankName(member != nullptr ? member->getCrewTypeId() : 3), name.c_str(),
                                        member != nullptr ? member->getLevel() : 1, jobText.c_str(),
                                        world->getName().c_str()));
}

// Looks for the survivor's home in two stages: first on the world itself, then among zones of the
// world's faction at growing distance. A null result means that neither gave one, and soleSurvivor
// then puts in a placeholder.
KVEMapZoneModel* KVOrbitResolution::survivorHome(KVEMapPlanetModel* world)
{
    // The world's first zone, or its second when the first is wilderness.
    sg::SGArray* zones = gamedb::readMapZonesByPlanet(*m_db, world->getId());
    if (zones != nullptr && zones->count() > 0) {
        auto* home = dynamic_cast<KVEMapZoneModel*>(zones->objectAtIndex(0));
        // With a single zone there is nothing to switch to, so a lone wilderness zone is kept as
        // the home. When there is a second zone, it is taken without a look at its own type.
        if (home != nullptr && home->getZoneType() == kWildernessZone && zones->count() > 1) {
            home = dynamic_cast<KVEMapZoneModel*>(zones->objectAtIndex(1));
        }
        // If the object was not a zone, the cast gives null and the search goes on with the
        // faction's other zones.
        if (home != nullptr) {
            return home;
        }
    }
    // Else a settled zone of the world's faction, ever farther from here;
    // a faction with none anywhere on the charts leaves the survivor homeless.
    KVEMapQuadrantModel* quadrant = m_screen->getRegionMap()->getCurrentQuadrant();
    // The distance search starts from the current quadrant and cannot run without one.
    if (quadrant == nullptr) {
        return nullptr;
    }
    // No route is longer than the charts' longest: past it the search ends.
    const int longest = std::max(gamedb::readMapRouteDistanceMax(*m_db), kSurvivorHomeFirstJumps);
    // Each pass asks for one distance, nearest first, and the first hit wins. If the longest route
    // is 7, it tries 4, 5, 6 and 7. If it is 2, the limit above is raised to 4 and there is a
    // single try.
    for (int jumps = kSurvivorHomeFirstJumps; jumps <= longest; ++jumps) {
        KVEMapZoneModel* zone = gamedb::readMapZoneRandomByFactionDistance(*m_db, quadrant->getId(),
                                                                           world->getFactionId(), jumps,
                                                                           -kWildernessZone);
        // A miss can show as null or as a record with id -1, so both are tested before the zone is
        // accepted.
        if (zone != nullptr && zone->getId() != -1) {
            return zone;
        }
    }
    return nullptr;
}
