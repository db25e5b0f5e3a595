// The orbital cards that trade in knowledge of the galaxy: rumours learned,
// contacts introduced, and the world's quarantine shortened or lifted.

#include <cstdarg>
#include <cstdio>
#include <string>

#include "db/gamedb/PlanetRumors.h"
#include "db/gamedb/Quadrants.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/Zones.h"
#include "host/KVRegionMap.h"
#include "host/KVWorldOrbitDelegate.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEExplorerResultModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "orbitops/KVOrbitResolution.h"
#include "orbitops/KVWorldOrbitOps.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVRumorTexts.h"
#include "rules/KVTextFormat.h"
#include "turn/KVTurnProcessor.h"

namespace {

constexpr const char* kKnowCardItalic = "fonts/kv2_font_body_italics.fnt";
constexpr const char* kKnowCardGold = "fonts/font_kv2_body_small_gold.fnt";
constexpr const char* kKnowCardBody = "fonts/kv2_font_body.fnt";
constexpr const char* kKnowCardRed = "fonts/font_body_red.fnt";
constexpr const char* kKnowCardGood = "icon_event_good.png";
constexpr const char* kKnowCardRumor = "icon_event_rumor.png";
constexpr const char* kKnowCardStarport = "icon_prop_starport.png";
constexpr const char* kKnowCardXp = "icon_prop_xp.png";
constexpr const char* kKnowCardDuration = "icon_prop_duration.png";
// Used both in the message and in the change to the rumour's ending turn, so the duration shown
// and the one applied stay equal.
constexpr int kQuarantineCut = 260;

std::string knowCardText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = formatTextV(format, args);
    va_end(args);
    return text;
}

}  // namespace

// Awards experience at once, whereas other outcomes only set crewExperienceMark. The text is not
// built from the amount: callers write a figure five times as large, such as 6 with +30 and 10
// with +50. Changing an amount therefore means changing its message too.
void KVOrbitResolution::crewAward(int amount, const char* text, const char* icon)
{
    m_turns->gainCrewExperience(amount, 5);
    line(text, icon, kKnowCardBody);
}

// Each case handles one card, or two for 2 and 78, from the lookup to the printed lines and
// database writes. An unlisted card does nothing. The region map must exist, since it is used
// without a test, while a missing quadrant is allowed for.
void KVOrbitResolution::knowledgeCard(int card)
{
    KVWorldOrbitDelegate* orbit = m_screen->getOrbitDelegate();
    KVEMapPlanetModel* world = planet();
    KVEMapQuadrantModel* quadrant = m_screen->getRegionMap()->getCurrentQuadrant();
    // Faction 0 stands in when there is no current quadrant, and the contact cards below can then
    // receive it as their quadrant's faction.
    const int quadrantFaction = quadrant != nullptr ? quadrant->getFactionId() : 0;
    switch (card) {
    case 1: {
        KVEGenericTableItem* rumor = m_screen->learnRumor();
        // Both null and a Value3 of -1 mean that nothing was learned. The crew then gets a small
        // direct award in place of the amount and the experience mark.
        if (rumor != nullptr && rumor->getValue3() != -1) {
            m_card->addToAmount(rollDie(4));
            line("In our sweep of the system, we have picked up on clues of distant news.", kKnowCardGood,
                 kKnowCardItalic);
            line(knowCardText("We learned a Rumor: %s.", rumor->getTitle().c_str()), kKnowCardRumor, kKnowCardGold);
            m_state.crewExperienceMark = true;
        } else {
            line("Whatever signal we were following, it turned cold.", kKnowCardRumor, kKnowCardBody);
            crewAward(6, "Crew members gained +30 experience points.", kKnowCardXp);
        }
        break;
    }
    case 211: {
        // The same number limits the rumours and sets the sides of the amount die. A roll of 2
        // gives 5: up to five rumours, and an amount rolled on five sides.
        const int k = rollDie(3) + 3;
        m_card->addToAmount(rollDie(k));
        line("In our sweep of the system, we have picked up on clues connected to a web of schemes.", kKnowCardGood,
             kKnowCardItalic);
        // The amount and this mark are granted before the first rumour is tried, so they hold even
        // if the trail ends at once.
        m_state.crewExperienceMark = true;
        // Each pass learns one more rumour. The first failure pays the consolation award and
        // leaves the loop, so that award comes at most once and rumours already learned are kept.
        for (int i = 0; i < k; ++i) {
            KVEGenericTableItem* rumor = m_screen->learnRumor();
            if (rumor == nullptr || rumor->getValue3() == -1) {
                line("Whatever conspiracy we were following has gone quiet.", kKnowCardRumor, kKnowCardBody);
                crewAward(6, "Crew members gained +30 bonus experience points.", kKnowCardXp);
                break;
            }
            line(knowCardText("Our %s has uncovered a related Rumor: %s.", operationLower().c_str(),
                              rumor->getTitle().c_str()),
                 kKnowCardRumor, kKnowCardGold);
        }
        break;
    }
    case 2:
    case 78: {
        int faction = world->getFactionId();
        // Card 2 keeps to the world's own faction and turns to the quadrant's only when the world
        // has none.
        if (card == 2) {
            if (faction == 0) {
                faction = quadrantFaction;
            }
        } else {
            // The condition groups as (factions differ and coin) before the choice. For a world of
            // faction 3 in a quadrant of 5, the coin gives either 5 or a roll of nine. When the
            // two are equal the coin is not tossed and the die decides.
            faction = faction != quadrantFaction && coinFlip() ? quadrantFaction : rollDie(9);
        }
        KVEGameContactModel* contact = m_screen->makeIntroduction(faction, -1, false);
        if (contact == nullptr) {
            line("Whatever signal we were following, it vanished.", kKnowCardRumor, kKnowCardBody);
            crewAward(5, "Crew members gained +25 experience points.", kKnowCardGood);
            break;
        }
        KVEMapZoneModel* zone = gamedb::readMapZone(*m_db, contact->getMapZoneId());
        std::string where = zone != nullptr ? zone->getQuadName() : std::string();
        // The quadrant row is read only if the zone exists but carries no quadrant name. If that
        // fails too, the name stays empty and the message is still printed.
        if (where.empty() && zone != nullptr) {
            KVEMapQuadrantModel* home = gamedb::readMapQuadrant(*m_db, zone->getQuadId());
            where = home != nullptr ? home->getName() : std::string();
        }
        line("Filtering through the local noise, we intercepted a transmission about a person of interest.",
             kKnowCardRumor, kKnowCardGold);
        // A missing zone gives an empty string here, because a null pointer must not reach %s.
        line(knowCardText("We have learned of a new Contact - %s, a %s %s, living on %s in the %s.",
                          contact->getDisplayName().c_str(), factionName(contact->getFactionId()),
                          contact->getTitle().c_str(), zone != nullptr ? zone->getName().c_str() : "",
                          where.c_str()),
             kKnowCardRumor, kKnowCardGold);
        m_state.crewExperienceMark = true;
        break;
    }
    case 86: {
        const int d = rollHalfToFull(100);
        KVERumorPlanetModel* rumor = m_screen->getPlanetRumor();
        // A rumour with id -1 is a placeholder for none, the same form that card 77 leaves behind.
        // The card then ends without any message.
        if (rumor == nullptr || rumor->getId() == -1) {
            break;
        }
        // The ending turn is changed on the model first and the row is then written from it, so
        // both agree. An ending of 3000 with a roll of 60 becomes 2940.
        rumor->setTurnEnding(rumor->getTurnEnding() - d);
        gamedb::updateRumorPlanetTurnEnding(*m_db, rumor->getId(), rumor->getTurnEnding());
        line(knowCardText("The duration of the %s Rumor has been reduced.", planetRumorName(rumor->getRumorType())),
             kKnowCardDuration, kKnowCardRed);
        break;
    }
    case 76: {
        line("Our enforcement of local law in orbit of the system is helping to reduce the tension with the ground "
             "forces.",
             kKnowCardGood, kKnowCardItalic);
        line("However, the starport still refuses to accept Velmorrans.", kKnowCardStarport, kKnowCardGold);
        line(knowCardText("The Quarantine Rumor's duration has been reduced by %s.",
                          formatDuration(kQuarantineCut, false)),
             kKnowCardRumor, kKnowCardBody);
        KVERumorPlanetModel* rumor = orbit != nullptr ? orbit->getPlanetRumor() : nullptr;
        if (rumor != nullptr && rumor->getId() != -1) {
            // An ending turn of 3000 becomes 2740. The crew award below does not depend on this
            // branch.
            rumor->setTurnEnding(rumor->getTurnEnding() - kQuarantineCut);
            gamedb::updateRumorPlanetTurnEnding(*m_db, rumor->getId(), rumor->getTurnEnding());
        }
        crewAward(7, "Crew members gained +35 experience points.", kKnowCardXp);
        break;
    }
    case 77: {
        line("Our enforcement of local law in orbit of the system has helped to calm the tense situation with the "
             "ground forces.",
             kKnowCardGood, kKnowCardItalic);
        line("The local starport and security have once again agreed to re-open the starport for Velmorrans to land.",
             kKnowCardRumor, kKnowCardGold);
        const int f = world->getFactionId();
        // A world without a faction has nobody to gain standing with, so the reputation step and
        // its marks are skipped, but the quarantine still ends.
        if (f != 0) {
            const int n = rollHalfToFull(6);
            // The product is cut to a whole number before the protector trait is applied. A roll
            // of 5 with factors 1.1 and 1 makes 5.5, so the trait starts from 5. Its return value
            // is what gets added and shown.
            int rep = static_cast<int>(m_state.reputationTraitFactor * m_state.talentRewardFactor *
                                       static_cast<float>(n));
            rep = m_screen->applyProtectorTrait(rep);
            KVECharacterRankModel* rank = m_screen->getRegionMap()->getCharacterRank(f);
            // The rank held by the region map changes first and is then saved. A rank with faction
            // id 0 is changed in memory but not written.
            rank->addRep(rep);
            if (rank->getFactionId() != 0) {
                gamedb::updateCharacterRank(*m_db, rank);
            }
            m_state.reputationTraitMark = true;
            m_state.talentReportMark = true;
            // The joined image name is a temporary that lives until this whole statement ends, so
            // its pointer is good during the call but must not be kept beyond it.
            line(knowCardText("We have gained %d Rep with %s.", rep, factionName(f)),
                 (std::string("small_") + factionBannerImage(f)).c_str(), kKnowCardGold);
        }
        line("The Quarantine Rumor has ended.", kKnowCardRumor, kKnowCardBody);
        KVERumorPlanetModel* rumor = orbit != nullptr ? orbit->getPlanetRumor() : nullptr;
        // The row is deleted while the old rumour is still at hand, as its id is needed; the
        // delegate gets its replacement only afterwards.
        if (rumor != nullptr && rumor->getId() != -1) {
            gamedb::deleteRumorPlanet(*m_db, rumor->getId());
        }
        if (orbit != nullptr) {
            // An empty rumour with id -1 replaces the ended one. Readers that test for -1, as card
            // 76 does, then treat the world as having no rumour and do not touch the deleted row.
            KVERumorPlanetModel* none = KVERumorPlanetModel::create();
            none->setId(-1);
            orbit->setPlanetRumor(none);
        }
        crewAward(10, "Crew members gained +50 experience points.", kKnowCardXp);
        break;
    }
    default: break;
    }
}
