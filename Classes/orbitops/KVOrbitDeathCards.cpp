// The orbital hazards that cost a life or time: accidents that a life-saving
// talent or the victim's Death Save may turn aside, and delays.

#include <algorithm>
#include <string>

#include "base/SGDictionary.h"
#include "base/SGHeld.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVEExplorerResultModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "orbitops/KVOrbitResolution.h"
#include "orbitops/KVWorldOrbitOps.h"
#include "rules/KVRandom.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"

namespace {

// Unlike the hazard cards, this file mixes icons and fonts freely, for instance the warning icon
// with the italic font, so none of the four implies another.
constexpr const char* kDeathCardItalic = "fonts/kv2_font_body_italics.fnt";
constexpr const char* kDeathCardRed = "fonts/font_body_red.fnt";
constexpr const char* kDeathCardGood = "icon_event_good.png";
constexpr const char* kDeathCardWarning = "icon_event_warning.png";
// Selects the talent in readShipTalentRandomByAction. The literal 49 given to driftCrewTrait
// further down is an argument of another function that happens to match; changing one does not
// call for changing the other.
constexpr int kLifeSavingAction = 49;
constexpr int kSavedLifeEntry = 15;

}  // namespace

namespace orbitresolve {

// Works out how much health a rescued victim still loses: whatever exceeds the health the rescuer
// can preserve. With health 60, doctor skill 12 and medical rating 2, kept is 12 + 6 + 20 = 38 and
// the cost is 22.
int lifeSavingCost(int victimHealth, int doctorSkill, int medicalRating)
{
    const int kept = doctorSkill + 3 * medicalRating + 20;
    const int cost = victimHealth - kept;
    // Only a negative difference is replaced by 1. Health 30 against a kept value of 38 gives -8
    // and so costs 1, while health equal to kept costs 0.
    return cost < 0 ? 1 : cost;
}

}  // namespace orbitresolve

// Returns an empty string when the data source or the member is missing, so callers can format the
// result without a check of their own.
std::string KVOrbitResolution::jobName(KVEGameCharacterModel* member) const
{
    return m_data != nullptr && member != nullptr ? m_data->readJobConfigName(member->getJobType(), false)
                                                  : std::string();
}

// Plays out one potentially fatal accident for one random victim. With withTalent set, a crew
// member's life-saving talent is looked for first and, if found, ends the matter with some lost
// health. Otherwise resolveFatalWound decides between life and death, and the lines report which
// it was.
void KVOrbitResolution::accident(bool withTalent)
{
    sg::SGDictionary* crew = m_figure->getCrew();
    KVEGameCharacterModel* start = nullptr;
    if (crew != nullptr && crew->count() > 0) {
        // The dictionary is walked rather than indexed, so a position is drawn and counted down to
        // zero along the chain. The count check above keeps randomBelow from being given zero.
        // With no crew, start stays null.
        int pick = randomBelow(static_cast<int>(crew->count()));
        for (sg::SGDictElement* e = crew->firstElement(); e != nullptr; e = e->next()) {
            if (pick-- == 0) {
                start = dynamic_cast<KVEGameCharacterModel*>(e->getObject());
                break;
            }
        }
    }
    KVEGameCharacterModel* victim = m_figure->getRandomCrewMember(start);
    // With nobody to hurt, the card passes without a line, a roll for survival or a trait change.
    if (victim == nullptr) {
        return;
    }
    const std::string op = operationLower();
    if (withTalent) {
        KVETalentModel* talent =
            gamedb::readShipTalentRandomByAction(*m_db, turn(), kLifeSavingAction, m_figure->getGameShip()->getId());
        // An id of -1 marks an empty talent record. The talent's owner must also be found among
        // this ship's crew; if either check fails, the victim falls back on the Death Save below.
        KVEGameCharacterModel* rescuer =
            talent != nullptr && talent->getId() != -1 ? m_figure->getCrewMember(talent->getGameCharacterId()) : nullptr;
        if (rescuer != nullptr) {
            KVEShipComponentModel* summary = m_figure->getShipSummary();
            // A ship without a summary contributes a medical rating of zero, which leaves the
            // doctor skill and the flat 20.
            const int cost = orbitresolve::lifeSavingCost(victim->getHealth(), rescuer->getSkillByKey("SKILLS_DOCTOR"),
                                                          summary != nullptr ? summary->getMedicalRating() : 0);
            m_turns->damageCrewMember(victim->getGameCharacterId(), cost);
            line(orbitresolve::cardText("An onboard accident nearly turned fatal. Without the life-saving talents of %s, there "
                               "would have been a death aboard our ship today during our %s run. ",
                               rescuer->getDisplayName().c_str(), op.c_str()),
                 kDeathCardGood, kDeathCardItalic);
            line(orbitresolve::cardText("%s's %s Talent saved %s %s's life.", rescuer->getDisplayName().c_str(),
                               talent->getTalentName().c_str(), jobName(victim).c_str(),
                               victim->getDisplayName().c_str()),
                 talent->getButtonImageName(), kDeathCardRed);
            // Stamps the talent with the current turn, and only on the path where it really saved
            // someone.
            gamedb::updateGameTalentUsedTurn(*m_db, turn(), talent->getGameTalentId());
            logEntry(kSavedLifeEntry,
                     orbitresolve::cardText("%s's %s Talent saved %s from imminent death during orbital operations.",
                                   rescuer->getDisplayName().c_str(), talent->getTalentName().c_str(),
                                   victim->getDisplayName().c_str()));
            return;
        }
    }
    // Noted before the roll: a death removes the member.
    const std::string name = victim->getDisplayName();
    const int level = victim->getLevel();
    const std::string job = jobName(victim);
    // Read while the victim is still in the crew, so that the lines can quote the odds that
    // applied to this roll.
    const int chance = m_turns->survivalChance(victim->getGameCharacterId());
    // Holds on to the victim until the method ends, because resolveFatalWound may take the member
    // out of the crew while the pointer is still in use.
    const sg::SGHeld heldVictim(victim);
    const bool died = m_turns->resolveFatalWound(victim);
    if (died) {
        line(orbitresolve::cardText("Living and working in space is fraught with danger. An onboard accident claimed a life "
                           "during our %s run.",
                           op.c_str()),
             kDeathCardWarning, kDeathCardItalic);
        line(orbitresolve::cardText("%s, a level %d %s, has died during an accident, failing a %d%% Death Save.", name.c_str(),
                           level, job.c_str(), chance),
             kDeathCardWarning, kDeathCardRed);
        // A death shifts the trait only when no talent was allowed for. Survival, further down,
        // shifts it the other way in both cases.
        if (!withTalent) {
            m_turns->driftCrewTrait(nullptr, 49, false);
        }
        return;
    }
    m_turns->driftCrewTrait(nullptr, 49, true);
    line(orbitresolve::cardText("%s, a level %d %s, nearly died in an accident while %s.", name.c_str(), level, job.c_str(),
                       op.c_str()),
         kDeathCardWarning, kDeathCardRed);
    line(orbitresolve::cardText("%s's Death Save of %d%% prevented the imminent fatality.", name.c_str(), chance),
         kDeathCardWarning, kDeathCardItalic);
}

// Card 61 is the one that gives talents no chance. Card 88 strikes twice, and the second accident
// draws its victim and looks for a talent anew, after the first has been fully settled.
void KVOrbitResolution::deathCard(int card)
{
    accident(card != 61);
    if (card == 88) {
        accident(true);
    }
}

// Resolves the cards that cost time. Cards 17 and 65 write a line and add to the card's amount and
// count; every other number falls through to the fuel loss at the end, so a new delay card needs
// its own block above that.
void KVOrbitResolution::delayCard(int card)
{
    if (card == 17) {
        line("Hours stretch into days. A number of false leads and dead ends keep us plying the system's orbit, but we "
             "are unable to turn up anything useful.",
             kDeathCardWarning, kDeathCardItalic);
        // A flat part plus a die sized by the rating: a world rating of 3 adds 11 to 13.
        m_card->addToAmount(10 + rollDie(m_state.worldRating));
        m_card->addToCount(10 + rollDie(m_state.operationRating));
        return;
    }
    if (card == 65) {
        line("Cycle after cycle, hours stretch into days. Strange effects plague the team and our salvage operators "
             "are trapped aboard the derelict for what seems like an endless duration.",
             kDeathCardWarning, kDeathCardItalic);
        // Here the world rating is doubled for the die: a rating of 3 adds 31 to 36. The count
        // uses the operation rating undoubled.
        m_card->addToAmount(30 + rollDie(2 * m_state.worldRating));
        m_card->addToCount(30 + rollDie(m_state.operationRating));
        return;
    }
    // Difficult Passage: even a dry tank loses at least a unit; the tank
    // itself stops at empty.
    KVEGameShipModel* ship = m_figure->getGameShip();
    // Read before setFuel, since both the size of the loss and the new level are worked out from
    // the old one.
    const int fuel = ship->getFuel();
    const int loss = rollHalfToFull(fuel);
    ship->setFuel(std::max(0, fuel - loss));
    line("Unexpected difficulties and atmospheric anomalies rapidly drained the ship's fuel while attempting to dock "
         "at the salvage site.",
         "icon_prop_duration.png", kDeathCardItalic);
    m_card->addToAmount(rollDie(2) + 2);
    if (loss > 0) {
        line(orbitresolve::cardText("We have lost %d units of Water-Fuel while attempting the salvage operation.", loss),
             "icon_prop_fuel.png", kDeathCardItalic);
    }
    // Adds to the 3 or 4 booked a few lines above, so the whole passage costs between 4 and 10.
    m_card->addToAmount(rollDie(6));
}
