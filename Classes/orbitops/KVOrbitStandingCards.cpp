// The orbital cards that move the captain's standing with factions, the
// influence of the world's contacts, and the roster of contacts itself.

#include <stdexcept>
#include <string>

#include "base/SGArray.h"
#include "db/gamedb/ContactPicks.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Logs.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/Zones.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/story/KVECaptainsLogModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERegionModel.h"
#include "orbitops/KVOrbitResolution.h"
#include "orbitops/KVWorldOrbitOps.h"
#include "rules/KVEWeightedRoller.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "turn/KVTurnProcessor.h"

namespace {

constexpr const char* kStandingItalic = "fonts/kv2_font_body_italics.fnt";
constexpr const char* kStandingGold = "fonts/font_kv2_body_small_gold.fnt";
constexpr const char* kStandingRed = "fonts/font_body_red.fnt";
constexpr const char* kStandingGood = "icon_event_good.png";
constexpr const char* kStandingRepBad = "icon_prop_rep_bad.png";
constexpr const char* kStandingRep = "icon_prop_rep.png";
constexpr const char* kStandingStash = "icon_prop_stash.png";
constexpr int kContactKilledEntry = 11;
constexpr int kIntroductionEntry = 13;
// Takes the place of the zone faction in card 82 when the world itself has faction 0. The other
// standing cards change nothing on such a world.
constexpr int kSpiesOfIndependents = 11;

// Scales a whole amount and cuts the fraction off toward zero, so 7 at a factor of 1.5 gives 10.
// Chained calls cut at each step: 11 at 1.25 gives 13, and 13 at 1.1 gives 14, where a single
// factor of 1.375 would give 15.
int standingTimes(int amount, float factor) { return static_cast<int>(static_cast<float>(amount) * factor); }

// Returned by value: the callers pass its c_str() straight into line(), which holds because the
// temporary lives until that whole statement ends. A pointer kept past the statement would dangle.
std::string standingBanner(int faction) { return std::string("small_") + factionBannerImage(faction); }

}  // namespace

// Builds a log entry from the map's region and the current turn and inserts it at once. The caller
// picks the entry type: 11 for a killed contact, 13 for an introduction.
void KVOrbitResolution::logEntry(int entryType, const std::string& text)
{
    KVECaptainsLogModel* entry = KVECaptainsLogModel::create();
    KVERegionModel* region = m_screen->getRegionMap()->getRegion();
    // With no region on the map the entry is still written, under region 0.
    entry->setRegionId(region != nullptr ? region->getId() : 0);
    entry->setEntryTypeId(entryType);
    entry->setGameTurn(turn());
    entry->setLogEntry(text);
    gamedb::insertCaptainsLog(*m_db, entry);
}

// Reports a standing card and applies its change of Rep. Two factions matter: the world's own
// decides whether the card has any effect, and the one in the screen's zone totals, f, is the one
// whose standing moves. Missing totals count as faction 0.
void KVOrbitResolution::standingCard(int card)
{
    const std::string op = operationLower();
    KVRegionMap* map = m_screen->getRegionMap();
    const int worldFaction = planet()->getFactionId();
    KVEMapZoneModel* totals = m_screen->getZoneTotals();
    const int f = totals != nullptr ? totals->getFactionId() : 0;
    // Card 82 is settled before the faction check below, because it still costs standing on a
    // world of faction 0, where the loss falls on faction 11.
    if (card == 82) {
        const int spies = worldFaction != 0 ? f : kSpiesOfIndependents;
        line(orbitresolve::cardText("Our %s action has stirred up trouble and damaged our standing with %s who were also "
                          "operating here.",
                          op.c_str(), factionName(spies)),
             kStandingRepBad, kStandingItalic);
        m_state.crewExperienceMark = true;
        m_screen->addStandingLossLines(map->getCharacterRank(spies), rollHalfToFull(40), true);
        return;
    }
    // Set ahead of the early return, so a card drawn over an independent world leaves this mark as
    // well, though it writes no line and moves no Rep.
    m_state.crewExperienceMark = true;
    if (worldFaction == 0 || f == 0) {
        return;
    }
    KVECharacterRankModel* rank = map->getCharacterRank(f);
    switch (card) {
    case 7:
    case 104: {
        int g = 0;
        if (card == 7) {
            line(orbitresolve::cardText("Our %s action has helped secure this sector of space and improved our standing with the "
                              "%s Faction.",
                              op.c_str(), factionName(f)),
                 kStandingGood, kStandingItalic);
            // Card 7 writes its line before the roll and skips the talent factor. Card 104 rolls
            // on 40 instead of 12, takes the talent factor, and writes its line only after the
            // factors below.
            g = rollHalfToFull(12);
        } else {
            g = rollHalfToFull(40);
            m_state.reputationTalentMark = true;
            g = standingTimes(g, m_state.reputationTalentFactor);
        }
        m_state.reputationTraitMark = true;
        // Both cards share these two factors, each cut to a whole number in turn. Merging them
        // into one product could shift the gain by a point.
        g = standingTimes(g, m_state.reputationTraitFactor);
        g = standingTimes(g, m_state.talentRewardFactor);
        if (card == 104) {
            line(orbitresolve::cardText("Our %s action has provided valuable orbital services to the faction and improved our "
                              "standing with %s.",
                              op.c_str(), factionName(f)),
                 kStandingGood, kStandingItalic);
        }
        // The protector trait comes last, so it works on the scaled amount. The result is both
        // what is credited and what the report names, which keeps the two equal.
        g = m_screen->applyProtectorTrait(g);
        gainRepWith(f, g);
        line(orbitresolve::cardText("We have gained %d Rep with %s.", g, factionName(f)), standingBanner(f).c_str(),
             kStandingGold);
        m_state.reportTalent = true;
        break;
    }
    case 123: {
        line(orbitresolve::cardText("Our %s action has been tracked by local forces and our standing with the %s Faction has "
                          "fallen.",
                          op.c_str(), factionName(f)),
             kStandingGood, kStandingItalic);
        const int l = rollHalfToFull(12);
        // This card changes the rank and stores it by itself, where cards 82 and the default hand
        // the loss to addStandingLossLines. The roll is kept in l so that the line below names the
        // same figure.
        rank->loseRep(l);
        // A rank of faction 0 is changed in memory but not written to the save.
        if (rank->getFactionId() != 0) {
            gamedb::updateCharacterRank(*m_db, rank);
        }
        line(orbitresolve::cardText("We have lost %d Rep with %s.", l, factionName(f)), standingBanner(f).c_str(),
             kStandingGold);
        break;
    }
    default:
        line(orbitresolve::cardText("Our %s action has destabilized this sector and severely damaged our Reputation with the %s "
                          "Faction.",
                          op.c_str(), factionName(f)),
             kStandingGood, kStandingItalic);
        m_screen->addStandingLossLines(rank, rollHalfToFull(60), true);
        break;
    }
}

// Moves the influence of contacts zone by zone over the whole planet. Card 105 is the setback and
// takes influence away; any other card sent here adds it.
void KVOrbitResolution::influenceCard(int card)
{
    const bool setback = card == 105;
    const std::string op = operationLower();
    const int worldFaction = planet()->getFactionId();
    line(orbitresolve::cardText(setback ? "Disaster strikes! Our %s actions have crippled %s Contact's plans and devastated their "
                                "Faction standing."
                              : "Our %s action has aided %s Contacts and improved their standing.",
                      op.c_str(), factionName(worldFaction)),
         kStandingGood, kStandingItalic);
    sg::SGArray* zones = m_screen->getPlanetZones();
    for (unsigned i = 0; zones != nullptr && i < zones->count(); ++i) {
        auto* zone = dynamic_cast<KVEMapZoneModel*>(zones->objectAtIndex(i));
        if (zone == nullptr) {
            continue;
        }
        // Each zone rolls its own amount, so two zones of one world can differ. In a setback a die
        // of 1 costs 30 and a die of 20 costs 49. The amount stays positive for the report, and
        // only the update gets the minus sign.
        const int amount = setback ? rollDie(20) + 29 : rollHalfToFull(20);
        // A result of zero or less means there is nothing to report, so the zone gets no line.
        if (gamedb::updateGameContactInfluenceByZone(*m_db, zone->getId(), setback ? -amount : amount) <= 0) {
            continue;
        }
        if (setback) {
            line(orbitresolve::cardText("%s local Contacts on %s have lost %d Influence as a result of the orbital disaster.",
                              factionShortName(zone->getFactionId()), zone->getName().c_str(), amount),
                 kStandingRep, kStandingRed);
        } else {
            line(orbitresolve::cardText("%s Contacts on %s have gained %d Influence as a result of our orbital operations.",
                              factionShortName(zone->getFactionId()), zone->getName().c_str(), amount),
                 kStandingRep, kStandingGold);
        }
    }
}

// Kills one contact that belongs to no story. The search widens in steps, from this planet to the
// current quadrant and then to a random contact from the save, and stops at the first find.
void KVOrbitResolution::assassinsCard()
{
    line("Orbital operations can be very dangerous, even for local residents.", kStandingGood, kStandingItalic);
    // Walks the whole list without stopping, so the last contact with story id 0 is the one
    // returned. A null or empty list gives null, which sends the search on to the next step.
    auto lastQualifying = [](sg::SGArray* contacts) -> KVEGameContactModel* {
        KVEGameContactModel* found = nullptr;
        for (unsigned i = 0; contacts != nullptr && i < contacts->count(); ++i) {
            auto* c = dynamic_cast<KVEGameContactModel*>(contacts->objectAtIndex(i));
            if (c != nullptr && c->getStoryContactId() == 0) {
                found = c;
            }
        }
        return found;
    };
    KVEGameContactModel* victim = lastQualifying(gamedb::readGameContactsByPlanet(*m_db, planet()->getId(), 1));
    if (victim == nullptr) {
        KVEMapQuadrantModel* quadrant = m_screen->getRegionMap()->getCurrentQuadrant();
        victim = quadrant != nullptr ? lastQualifying(gamedb::readGameContactsByQuadrant(*m_db, quadrant->getId(), 1))
                                     : nullptr;
    }
    if (victim == nullptr) {
        victim = gamedb::readGameContactRandom(*m_db);
    }
    // An empty read (no contacts at all) has no row to delete: an id of 0
    // or below would reach rows of no contact.
    if (victim == nullptr || victim->getId() <= 0 || victim->getStoryContactId() != 0) {
        return;
    }
    // The id is taken once and used for both the save and the turn processor, so that neither
    // keeps a contact the other has dropped. The model still carries name, title and faction for
    // the lines below after its row is gone.
    const int id = victim->getId();
    gamedb::deleteGameContact(*m_db, id);
    m_turns->removeContact(id);
    line(orbitresolve::cardText("%s, a %s of %s, has been killed.", victim->getDisplayName().c_str(), victim->getTitle().c_str(),
                      factionName(victim->getFactionId())),
         kStandingGood, kStandingItalic);
    m_screen->addStandingLossLines(m_screen->getRegionMap()->getCharacterRank(victim->getFactionId()),
                                   rollHalfToFull(24), true);
    // Only a contact the captain knows reaches the log. contactRescueCard sets this same flag, so
    // a rescued spacer killed later is logged here.
    if (victim->getCharacterKnows() == 1) {
        logEntry(kContactKilledEntry, orbitresolve::cardText("Our Contact %s has been killed.", victim->getDisplayName().c_str()));
    }
}

// Creates a new contact with a home zone in the current region, gives it personal Rep and marks it
// as known to the captain. Without a zone the card ends after its second line and creates nobody.
void KVOrbitResolution::contactRescueCard()
{
    line("During the orbital patrol, our forward scans located a weak distress beacon from within the debris field.",
         kStandingStash, kStandingGold);
    KVEWeightedRoller* roller = KVEWeightedRoller::create();
    // Fourteen contact types at equal weight: each has one chance in fourteen. Raising one weight
    // to 20 would make it 20 in 150.
    for (int type : {58, 51, 49, 27, 12, 7, 6, 34, 18, 80, 81, 82, 83, 85}) {
        roller->setWeight(type, 10);
    }
    KVEMapQuadrantModel* quadrant = m_screen->getRegionMap()->getCurrentQuadrant();
    KVEMapZoneModel* zone =
        gamedb::readMapZoneByNotTypeRandomInRegion(*m_db, 9, quadrant != nullptr ? quadrant->getRegionId() : 0);
    if (zone == nullptr || zone->getId() == -1) {
        line("The spacer's homeworld is nowhere on our charts, and we parted ways at the nearest port.",
             kStandingStash, kStandingGold);
        return;
    }
    int f = zone->getFactionId();
    // The contact must have a faction from 1 to 9. A zone of faction 0 or of 11, for example, gets
    // one from the die instead, so the contact's faction can differ from that of its home.
    if (f == 0 || f > 9) {
        f = rollDie(9);
    }
    const int type = roller->roll();
    const int id = m_turns->createContact(type, f, zone->getId(), std::string(), -1);
    KVEGameContactModel* contact = id > 0 ? gamedb::readGameContact(*m_db, id) : nullptr;
    // Everything after this point reads the contact, so a failed creation or an empty read ends
    // the card with an exception instead of a report about nobody.
    if (contact == nullptr || contact->getId() == -1) {
        throw std::runtime_error("the rescued contact could not be written");
    }
    m_state.reputationTalentMark = true;
    // The scaled figure is kept in r because the closing line quotes the gain itself, while the
    // log entry quotes the contact's total Rep.
    const int r = standingTimes(rollHalfToFull(24), m_state.reputationTalentFactor);
    contact->addContactRep(r);
    contact->setCharacterKnows(1);
    // One write stores both the Rep and the known flag, so it has to follow the two setters above.
    gamedb::updateGameContact(*m_db, contact);
    line(orbitresolve::cardText(coinFlip() ? "His life saved, the spacer promised to endorse our charter at the home of his master "
                                   "on %s."
                                 : "Her life saved, the spacer promised to endorse our charter at the home of her "
                                   "employer on %s.",
                      zone->getName().c_str()),
         kStandingStash, kStandingGold);
    logEntry(kIntroductionEntry,
             orbitresolve::cardText("We have received an introduction to %s of %s, who resides on %s, holding %d Influence and "
                          "%d Personal Rep.",
                          contact->getFullName().c_str(), factionShortName(contact->getFactionId()),
                          zone->getName().c_str(), contact->getInfluenceScore(), contact->getContactRep()));
    line(orbitresolve::cardText("Any Captain can use a friendly introduction, and a %s %s could come in handy. The Introduction "
                      "gained an additional %d personal Reputation for the Captain.",
                      factionShortName(contact->getFactionId()), contact->getTitle().c_str(), r),
         kStandingStash, kStandingGold);
    m_state.reportTalent = true;
}
