/*
 * Moves the contacts' feuds and fortunes forward, reading and writing them through the game
 * database. warrantCheck may let an enemy of the captain hire a bounty hunter, while contactStep
 * takes one random contact through death, a new warrant or dealings with its linked contacts. That
 * contact's traits are first folded into a Modifiers value, which sets the thresholds, gains,
 * losses and schemes for the rest of the step. A scheme becomes a rumour on a zone, and a zone
 * that already holds a rumour takes no other from here.
 */
#include "turn/KVContactLife.h"

#include <cstdlib>
#include <vector>

#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/ContactLinks.h"
#include "db/gamedb/ContactPicks.h"
#include "db/gamedb/ContactTraits.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Markets.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "db/gamedb/ZoneRumors.h"
#include "db/gamedb/Zones.h"
#include "models/story/KVEGameBlockContactModel.h"
#include "models/world/KVEGameContactLinkModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameContactTraitModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorZoneModel.h"
#include "rules/KVEWeightedRoller.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "state/KVMapAction.h"
#include "storyengine/KVTurnStoryHost.h"
#include "storyengine/postcodes/KVStorySteps.h"

namespace {

// One hunter an enemy can hire. The hiredMark is a game state, set on hiring, that keeps the same
// hunter from being drawn again. Blocks and game states are numbered apart: 4103 is the mark of
// the first row and the block of the last, without a clash.
struct ContactHunter {
    int block;
    int hiredMark;
    // Bars an enemy of faction 6 from hiring this hunter.
    bool notFaction6;
    // A second block, scheduled on the enemy contact instead of a zone; 0 means none.
    int extraBlock;
    bool becomesKnown;
    bool capture;
    const char* sentence;
};

// The roll is matched back to its row by block, so each row needs a block of its own.
constexpr ContactHunter kContactHunters[] = {
    {4101, 4103, true, 4118, true, false,
     " The warrant has been taken up by the famed bounty hunter Seln Arkwright, for over $350,000."},
    {4104, 4106, false, 0, false, false,
     " The warrant has been taken up by the infamous assassin and bounty hunter known as the Quiet Hand, for over "
     "$200,000."},
    {4102, 4104, false, 4142, true, false,
     " The warrant has been taken by the rabid bounty hunter Mags Tormey and her gang of loosely affiliated hunters, "
     "for over $350,000."},
    {4103, 4105, false, 0, false, true,
     " The warrant has been taken up by the fearsome bounty hunter Orth Balazar, who is known to always get his "
     "prey."},
};

// The values index kContactSchemes, and the first four also index the flag array in contactStep,
// so the enum, the table and that array must keep the same order.
enum ContactScheme { kSchemeEconomicWar, kSchemeTradeWar, kSchemePolitics, kSchemeRiots, kSchemeMercenaries, kSchemeFestival };

// A log line comes in two forms. targetLine takes six strings, the schemer's name, title and
// faction and then the target's; ownLine takes only the schemer's three.
struct ContactSchemeRow {
    int rumorType;
    const char* targetLine;
    const char* ownLine;
};

// A null line marks a form the scheme doesn't have: the first four need a target, the festival
// must have none, and the mercenaries work either way. Callers of tryScheme have to respect this,
// as the line is formatted without a test.
const ContactSchemeRow kContactSchemes[] = {
    {4, "Waging economic warfare %s %s of %s forces new taxes on %s %s of %s.", nullptr},
    {1, "Waging trade warfare %s %s of %s engineers a shortage in the zone of %s %s of %s.", nullptr},
    {3, "Playing politics %s %s of %s negotiates an embargo in the zone of %s %s of %s.", nullptr},
    {7, "%s %s of %s triggers riots in the zone of %s %s of %s.", nullptr},
    {8, "%s %s of %s funds mercenaries in the zone of %s %s of %s.", "%s %s of %s funds a local mercenaries company."},
    {18, nullptr, "%s %s of %s bankrolls an extended spice festival."},
};

}  // namespace

void KVContactLife::warrantCheck()
{
    KVStorySteps steps(m_host);
    CCGGameDb* db = m_host.getGameDb();
    const int turn = steps.turn();
    // No hunter is hired up to and including turn 8040.
    if (turn <= 8040) {
        return;
    }
    KVEGameContactModel* enemy = gamedb::readGameContactEnemyRandom(*db);
    if (enemy == nullptr || enemy->getId() == -1) {
        return;
    }
    KVEGameBlockContactModel* due = gamedb::readGameBlockContact(*db, enemy->getId(), turn);
    // Two things hold a warrant back: a block already found for this enemy at this turn, or state
    // 4101, which holds the last turn of the pause after the previous hiring. The pause turn
    // itself still counts as blocked.
    if ((due != nullptr && due->getId() != -1) || (steps.hasGameState(4101) && steps.gameStateValue(4101) >= turn)) {
        return;
    }
    // Hunters still free get equal weights, so with two left each has the same chance. Once every
    // hunter is marked as hired, no weight is set at all.
    KVEWeightedRoller* roller = KVEWeightedRoller::create();
    for (const ContactHunter& hunter : kContactHunters) {
        if (!steps.hasGameState(hunter.hiredMark) && !(hunter.notFaction6 && enemy->getFactionId() == 6)) {
            roller->setWeight(hunter.block, 10);
        }
    }
    const int rolled = roller->roll();
    const ContactHunter* hunter = nullptr;
    for (const ContactHunter& row : kContactHunters) {
        if (row.block == rolled) {
            hunter = &row;
        }
    }
    // A roll that matches no row ends the check before anything is written.
    if (hunter == nullptr) {
        return;
    }
    // Both openings take the same three strings, so the capture flag can swap them freely; the
    // hunter's own sentence is appended outside the formatting.
    const std::string line =
        storyText(hunter->capture ? "%s, a %s of %s, has sworn a warrant to capture and imprison our captain."
                                  : "%s, a %s of %s, has sworn a death warrant against our captain.",
                  enemy->getDisplayName().c_str(), enemy->getTitle().c_str(), factionName(enemy->getFactionId())) +
        hunter->sentence;
    if (hunter->becomesKnown) {
        enemy->setCharacterKnows(1);
    }
    // The mark, the enemy's id in state 4102 and the contact itself are all saved, so later turns
    // can tell who hired whom.
    db->insertGameState(hunter->hiredMark, 1);
    steps.putGameState(4102, enemy->getId());
    // Any value but 0 also stops contactStep from letting this contact swear an ordinary warrant
    // later.
    enemy->setCharacterWanted(2);
    gamedb::updateGameContact(*db, enemy);
    steps.scheduleZoneBlock(hunter->block, -1, -1);
    if (hunter->extraBlock != 0) {
        steps.scheduleContactBlock(hunter->extraBlock, enemy->getId(), 0);
    }
    // Starts the pause tested above. Hired on turn 9000 with a draw of 500, the state becomes
    // 13100 and the next warrant can come on turn 13101 at the earliest.
    steps.putGameState(4101, turn + 3600 + randomBelow(2800));
    steps.writeSystemLog(line, 6, -1, enemy->getId());
}

// Adds one trait to the running modifiers; contactStep calls it once per trait, so effects pile
// up. Raising warrantRep makes a warrant likelier, raising warrantInfluence makes it rarer, and a
// lower rivalMalus hurts rivals more. Traits 24 and 33 together take rivalMalus from -4 to -12. An
// unlisted trait changes nothing.
void KVContactLife::applyTrait(Modifiers& m, int traitId)
{
    switch (traitId) {
    case 12:
        // Each draw shifts its value by -2 to 2, anew on every step, so this trait has no fixed
        // effect.
        m.ownGain += randomBelow(5) - 2;
        m.allyBonus += randomBelow(5) - 2;
        break;
    case 13: case 15: m.allyBonus -= 1; break;
    case 14: m.allyBonus -= 1; m.warrantRep -= 10; break;
    case 16: case 17: m.warrantInfluence += 4; m.allyBonus -= 2; m.warrantRep -= 5; m.festival = true; break;
    case 18: m.warrantInfluence += 2; break;
    case 19: m.ownGain += 1; m.mercenaries = true; break;
    case 20: m.allyBonus += 2; m.warrantRep += 5; m.politics = true; break;
    case 21: m.allyBonus -= 2; break;
    case 22: m.rivalMalus -= 2; m.warrantRep += 5; m.politics = true; break;
    case 23: case 48: m.rivalMalus -= 2; m.warrantRep += 5; break;
    case 24: m.rivalMalus -= 4; m.warrantRep += 5; m.riots = true; break;
    case 25: m.warrantRep += 5; break;
    case 26: m.warrantInfluence -= 5; m.warrantRep += 5; m.rivalMalus -= 3; m.riots = true; break;
    case 27: m.rivalMalus -= 2; m.mercenaries = true; break;
    case 28: m.warrantInfluence += 2; m.rivalMalus -= 2; break;
    case 29: m.warrantInfluence += 2; m.rivalMalus -= 1; m.tradeWar = true; break;
    case 30: m.warrantInfluence += 2; m.rivalMalus -= 2; m.riots = true; break;
    case 31: m.warrantRep += 5; m.warrantInfluence += 2; m.economicWar = true; break;
    case 32: m.rivalMalus -= 5; m.riots = true; break;
    case 33: m.rivalMalus -= 4; break;
    case 34: m.allyBonus -= 2; m.ownGain += 2; break;
    case 35: m.allyBonus += 2; m.ownGain -= 2; break;
    case 41: m.rivalMalus -= 1; m.riots = true; break;
    case 42: m.rivalMalus -= 1; m.allyBonus += 1; break;
    // Sets instead of adding, so the order of traits matters: bonuses read before this one are
    // lost, those read after it still count.
    case 44: m.rivalMalus -= 2; m.riots = true; break;
    case 45: m.allyBonus = 0; break;
    case 47: m.ownGain += 4; m.allyBonus -= 2; m.rivalMalus += 2; break;
    default: break;
    }
}

bool KVContactLife::diesOf(KVEGameContactModel* k, int regionId, const std::string& zoneName, bool oldAge)
{
    KVStorySteps steps(m_host);
    // Story contacts are never removed here. The caller still ends its step, so such a contact
    // neither grows nor schemes while the condition for its death lasts.
    if (k->getStoryContactId() != 0) {
        return true;
    }
    // Everything the log lines need is copied out before the contact is removed, and only the
    // copies are used afterwards.
    const int factionId = k->getFactionId();
    const std::string displayName = k->getDisplayName();
    const std::string title = k->getTitle();
    const std::string fullName = k->getFullName();
    const int influence = k->getInfluenceScore();
    const int rep = k->getContactRep();
    const bool known = k->getCharacterKnows() == 1;
    m_host.removeContact(k);
    // The queued action carries the dead contact's faction as its first id.
    MapAction replace = MapAction::ofType(21, 0);
    replace.firstId = factionId;
    m_host.queueMapAction(replace);
    if (oldAge) {
        steps.writeSystemLog(storyText("%s of %s has passed away of old age on %s.", fullName.c_str(),
                                       factionShortName(factionId), zoneName.c_str()),
                             2, regionId);
    } else {
        steps.writeSystemLog(storyText("%s, a %s of %s, has been killed in Faction competition.", displayName.c_str(),
                                       title.c_str(), factionName(factionId)),
                             2, regionId);
    }
    // A contact the captain knew gets a second entry, in the captain's own log, with its last
    // influence and reputation.
    if (known) {
        steps.writeCaptainsLog(
            storyText(oldAge ? "Our contact, %s of %s, has died of old age on %s, dying with %d Influence and %d "
                               "Personal Rep."
                             : "Our contact, %s of %s, has been killed on %s, dying with %d Influence and %d Personal "
                               "Rep.",
                      fullName.c_str(), factionShortName(factionId), zoneName.c_str(), influence, rep),
            11, m_host.mapRegionId());
    }
    return true;
}

bool KVContactLife::tryScheme(int scheme, KVEGameContactModel* k, KVEGameContactModel* target, int zoneId,
                              int regionId)
{
    KVStorySteps steps(m_host);
    CCGGameDb* db = m_host.getGameDb();
    // Tested before anything is created, so a refusal leaves no trace and the caller may keep the
    // scheme for another zone.
    if (gamedb::countRumorZonesInZone(*db, zoneId) > 0) {
        return false;
    }
    const int turn = steps.turn();
    KVERumorZoneModel* rumor = KVERumorZoneModel::create();
    rumor->setMapZoneId(zoneId);
    rumor->setRumorType(kContactSchemes[scheme].rumorType);
    rumor->setTurnStarted(turn);
    rumor->setGameContactId(k->getId());
    rumor->setCharacterKnows(0);
    // Influence lengthens a scheme twice, by the current score and by a die as large as the
    // maximum. On turn 5000 with a score of 40, a reach of 30 and a last roll of 100, riots end on
    // turn 5170. Other schemes add a further 200 and use a different last roll.
    const int reach = rollDie(k->getInfluenceScoreMax());
    if (scheme == kSchemeRiots) {
        rumor->setTurnEnding(turn + k->getInfluenceScore() + reach + rollDie(500));
    } else {
        rumor->setTurnEnding(turn + k->getInfluenceScore() + reach + 200 + rollHalfToFull(500));
    }
    gamedb::insertRumorZone(*db, rumor);
    // The zone's economy rows are deleted whenever a rumour starts.
    gamedb::deleteGameZoneEconByMapZone(*db, zoneId);
    const ContactSchemeRow& row = kContactSchemes[scheme];
    std::string line;
    if (target != nullptr) {
        line = storyText(row.targetLine, k->getDisplayName().c_str(), k->getTitle().c_str(),
                         factionName(k->getFactionId()), target->getDisplayName().c_str(), target->getTitle().c_str(),
                         factionName(target->getFactionId()));
    } else {
        line = storyText(row.ownLine, k->getDisplayName().c_str(), k->getTitle().c_str(), factionName(k->getFactionId()));
    }
    steps.writeSystemLog(line, 7, regionId, k->getId());
    return true;
}

// Runs one random contact's step. The order matters: death is settled first and returns without
// saving, since writing the contact back would touch one that was just removed.
void KVContactLife::contactStep()
{
    KVStorySteps steps(m_host);
    CCGGameDb* db = m_host.getGameDb();
    const int turn = steps.turn();

    KVEGameContactModel* k = gamedb::readGameContactRandom(*db);
    if (k == nullptr || k->getId() == -1) {
        return;
    }
    KVEMapZoneModel* zone = gamedb::readMapZone(*db, k->getMapZoneId());
    KVEMapQuadrantModel* quadrant = gamedb::readMapQuadrant(*db, zone->getQuadId());
    // A zone or quadrant that wasn't found is known by id -1 and leads to region -1 or an empty
    // name.
    const int regionId = quadrant->getId() != -1 ? quadrant->getRegionId() : -1;
    const std::string zoneName = zone->getId() != -1 ? zone->getName() : std::string();
    const int lifespan = k->getFactionId() == 9 ? 15599 : 12000;

    // Influence lost to rivals kills only here, when a later step happens to pick the weakened
    // contact.
    if (k->getInfluenceScore() <= 0) {
        diesOf(k, regionId, zoneName, false);
        return;
    }
    // Influence buys years: a maximum of 50 adds 6000 turns, so most factions' contacts die once
    // older than 18000 turns, and those of faction 9 once older than 21599.
    if (turn - k->getCreatedTurn() > lifespan + 120 * k->getInfluenceScoreMax()) {
        diesOf(k, regionId, zoneName, true);
        return;
    }

    Modifiers m;
    sg::SGArray* traits = gamedb::readGameContactTraits(*db, k->getId());
    for (unsigned int i = 0; traits != nullptr && i < traits->count(); ++i) {
        applyTrait(m, static_cast<KVEGameContactTraitModel*>(traits->objectAtIndex(i))->getTraitId());
    }

    // With untouched modifiers this needs a reputation below -20 and an influence above 10.
    // Swearing takes the place of all dealings with links and schemes this step, though the
    // contact's own gain still follows.
    if (k->getCharacterWanted() == 0 && k->getContactRep() < m.warrantRep && k->getInfluenceScore() > m.warrantInfluence) {
        k->setCharacterWanted(1);
        steps.writeSystemLog(storyText("%s, a %s of %s, has sworn a Death Warrant against our captain.",
                                       k->getDisplayName().c_str(), k->getTitle().c_str(), factionName(k->getFactionId())),
                             6, -1, k->getId());
    } else {
        steps.writeSystemLog(storyText("%s %s's influence among the %s continues to grow.", k->getTitle().c_str(),
                                       k->getDisplayName().c_str(), factionName(k->getFactionId())),
                             5, regionId, k->getId());
        // The wide score range is meant to take in friendly and hostile links alike; those made in
        // this program stay well inside it.
        sg::SGArray* links = gamedb::readGameContactsLinkedByScore(*db, k->getId(), -1000, 1000);
        // Counted once, before weak links are dropped, so a contact that starts with five links
        // makes no new one this step even if some break.
        const int linkCount = links != nullptr ? static_cast<int>(links->count()) : 0;
        for (int i = 0; i < linkCount; ++i) {
            auto* other = static_cast<KVEGameContactModel*>(links->objectAtIndex(static_cast<unsigned int>(i)));
            const int score = other->getLinkScore();
            const bool strongTie = std::abs(score) > 70;
            const bool strongTarget = other->getInfluenceScore() > 70;
            // A tie between -11 and 11 has an even chance to break, and then the other contact is
            // neither helped nor harmed.
            if (std::abs(score) < 12 && coinFlip()) {
                gamedb::deleteGameContactLinkPair(*db, k->getId(), other->getId());
                continue;
            }
            if (score < 0) {
                // The malus is added after the doubling. A first value of 5 against a target above
                // 70 becomes 10, and the default malus of -4 makes it 14. A malus of 0 or more
                // adds nothing.
                int loss = randomBelow(8) + 1;
                if (strongTarget) {
                    loss *= 2;
                }
                if (m.rivalMalus < 0) {
                    loss -= m.rivalMalus;
                }
                other->addInfluence(-loss);
                if (strongTie) {
                    // The first scheme held is tried; a zone with a rumour ends the try.
                    int scheme = -1;
                    // Only one scheme is tried per rival: if the economic war is refused, the
                    // trade war isn't tried in its place.
                    if (m.economicWar) scheme = kSchemeEconomicWar;
                    else if (m.tradeWar) scheme = kSchemeTradeWar;
                    else if (m.politics) scheme = kSchemePolitics;
                    else if (m.riots && !strongTarget && turn > 900) scheme = kSchemeRiots;
                    if (scheme >= 0 && tryScheme(scheme, k, other, other->getMapZoneId(), regionId)) {
                        // A scheme that started is spent for this step, while a refused one stays
                        // open for the next strong rival.
                        bool* used[] = {&m.economicWar, &m.tradeWar, &m.politics, &m.riots};
                        *used[scheme] = false;
                    }
                }
            } else if (score > 0) {
                // An ally bonus pushed to 0 or below is ignored, so help never turns into harm.
                int gain = rollDie(10);
                if (m.allyBonus > 0) {
                    gain += m.allyBonus;
                }
                other->addInfluence(gain);
                if (strongTie && m.mercenaries && tryScheme(kSchemeMercenaries, k, other, other->getMapZoneId(), regionId)) {
                    m.mercenaries = false;
                }
            }
            gamedb::updateGameContact(*db, other);
        }

        if (linkCount < kMaxLinksForNew) {
            // A new tie is hostile or friendly by a coin flip, scoring -20 to -99 or 20 to 99.
            // Friends come from the contact's own faction two times in three.
            KVEGameContactModel* other = nullptr;
            int linkScore = 0;
            if (coinFlip()) {
                other = gamedb::readGameContactRandom(*db);
                linkScore = -20 - randomBelow(80);
            } else {
                other = randomBelow(3) == 2 ? gamedb::readGameContactRandom(*db)
                                            : gamedb::readGameContactRandomByFaction(*db, k->getFactionId(), 1);
                linkScore = 20 + randomBelow(80);
            }
            // The draw may return the contact itself, or nobody; then no tie is made this step.
            if (other != nullptr && other->getId() != -1 && other->getId() != k->getId()) {
                // Clears an older link first, so the new score replaces it instead of standing
                // beside it.
                gamedb::deleteGameContactLinkPair(*db, k->getId(), other->getId());
                KVEGameContactLinkModel* link = KVEGameContactLinkModel::create();
                link->setGameContactId1(k->getId());
                link->setGameContactId2(other->getId());
                link->setLinkTypeId(1);
                link->setCharacterKnows(0);
                link->setCreatedTurn(turn);
                link->setLinkScore(linkScore);
                gamedb::insertGameContactLink(*db, link);
            }
        }

        // Mercenaries not already spent on an ally are raised in the contact's own zone. The
        // festival gets its turn only when that flag is down, not when the attempt is refused.
        if (m.mercenaries) {
            tryScheme(kSchemeMercenaries, k, nullptr, k->getMapZoneId(), regionId);
        } else if (m.festival) {
            tryScheme(kSchemeFestival, k, nullptr, k->getMapZoneId(), regionId);
        }
    }
    // Saves the warrant mark set above together with the gain, which traits can make zero or
    // negative.
    k->addInfluence(m.ownGain);
    gamedb::updateGameContact(*db, k);
}
