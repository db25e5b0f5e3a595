// The orbital cards that tie an operation to the missions: a waiting step
// moved on, and cargo deliveries offered by a contact of the world.

#include <string>

#include "base/SGArray.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/MissionSegments.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVEExplorerResultModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/story/KVEGameMissionSegmentModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "orbitops/KVOrbitDraws.h"
#include "orbitops/KVOrbitResolution.h"
#include "orbitops/KVWorldOrbitOps.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVMissionRequests.h"

namespace {

constexpr const char* kMissionCardGold = "fonts/font_kv2_body_small_gold.fnt";
constexpr const char* kMissionCardWhite = "fonts/kv2_body_small_white.fnt";
constexpr const char* kMissionCardBlue = "fonts/kv2_body_small_blue.fnt";
constexpr const char* kMissionCardMission = "icon_contact_mission.png";
constexpr const char* kMissionCardMissions = "icon_prop_missions.png";
constexpr const char* kMissionCardCredits = "icon_prop_credits.png";
constexpr const char* kMissionCardInfluence = "icon_prop_influence.png";
constexpr const char* kMissionCardIntro = "icon_prop_icon_contact_intro.png";
constexpr int kIntroductionTalentAction = 119;
constexpr int kCharisma = 5;
constexpr int kOrbitalStation = 10;
// Steps in a segment of this type keep the action id they already have when the success card moves
// them on.
constexpr int kUnchangedSegment = 9;

}  // namespace

// Announces the progress, gives a talent the chance to bring in a contact, then prepares the
// waiting step and hands it to the screen. The messages and the talent attempt come before the
// test for a missing step, so they happen even when there is no step to move on.
void KVOrbitResolution::missionSuccessCard()
{
    line(orbitresolve::cardText("Our %s action has yielded results, and we have taken another step forward in completing our "
                         "assigned mission.",
                         operationLower().c_str()),
         kMissionCardMission, kMissionCardGold);
    line("Click on the Mission button to continue.", kMissionCardMission, kMissionCardGold);
    KVEGameMissionStepModel* step = gamedb::readGameMissionStep(*m_db, m_screen->getWaitingMissionStepId());
    // Passes on the faction the step is for, or -1 when there is no usable step.
    introduceByTalent(step != nullptr && step->getId() != -1 ? step->getForFactionId() : -1);
    if (step == nullptr || step->getId() == -1) {
        return;
    }
    KVEGameMissionSegmentModel* segment = gamedb::readGameMissionSegment(*m_db, step->getMissionSegmentId());
    m_card->addToAmount(rollDie(4));
    // A missing segment is treated like an ordinary one, so the step gets the second action id for
    // this operation type and is saved. Only a segment of type 9 skips both the change and the
    // write.
    if (segment == nullptr || segment->getSegmentTypeId() != kUnchangedSegment) {
        step->setMissionActionId(orbitdraws::secondMissionActionId(m_screen->getOperationType()));
        gamedb::updateGameMissionStep(*m_db, step);
    }
    // Done for both kinds of segment. The screen receives the step together with its zone, so the
    // two ids belong to the same step.
    m_screen->setMissionStepId(step->getId());
    m_screen->setPendingMissionZoneId(step->getMapZoneId());
}

// A chain of conditions, each ending the attempt quietly: a ship talent for the action, a holder
// among the crew, a charisma roll and a contact to introduce. Only when all succeed are the lines
// printed and the talent recorded as used.
void KVOrbitResolution::introduceByTalent(int faction)
{
    KVETalentModel* talent = gamedb::readShipTalentRandomByAction(*m_db, turn(), kIntroductionTalentAction,
                                                                  m_figure->getGameShip()->getId());
    if (talent == nullptr || talent->getId() == -1) {
        return;
    }
    KVEGameCharacterModel* holder = m_figure->getCrewMember(talent->getGameCharacterId());
    // The roll must be strictly below the holder's charisma: with 40, a roll of 39 succeeds and 40
    // fails. The null test comes first, so no die is rolled without a holder.
    if (holder == nullptr || rollDie(100) >= holder->getAttribute(kCharisma)) {
        return;
    }
    KVEGameContactModel* contact = m_screen->makeIntroduction(faction, -1, false);
    if (contact == nullptr) {
        return;
    }
    line(orbitresolve::cardText("%s' %s Talent helped us learn of a %s %s.", holder->getDisplayName().c_str(),
                         talent->getTalentName().c_str(), factionShortName(contact->getFactionId()),
                         contact->getTitle().c_str()),
         talent->getButtonImageName(), kMissionCardWhite);
    line(orbitresolve::cardText("%s %s resides on %s in the %s.", contact->getTitle().c_str(),
                         contact->getDisplayName().c_str(), contact->getName().c_str(),
                         contact->getQuadName().c_str()),
         kMissionCardIntro, kMissionCardWhite);
    // Written last, so a failed roll or a missing contact does not use up the talent for this
    // turn.
    gamedb::updateGameTalentUsedTurn(*m_db, turn(), talent->getGameTalentId());
}

// Finds a contact, builds a scripted mission from it and accepts that mission for the player. Card
// 110 selects the relief wording and template, any other card the construction ones. Each failure
// goes through noOffer and returns, leaving no acceptance written and no contact introduced.
void KVOrbitResolution::deliveryOfferCard(int card)
{
    const bool relief = card == 110;
    // Sets the experience mark and prints the refusal that suits the card. It cannot end the
    // method itself, so every call must be followed by a return. The accepted path does not set
    // this mark.
    auto noOffer = [this, relief] {
        m_state.crewExperienceMark = true;
        if (relief) {
            line("The disaster has been too devastating, negating our chances of receiving high value mission offers "
                 "at this time.",
                 kMissionCardMissions, kMissionCardGold);
        } else {
            line("The pace of construction has overwhelmed the orbital, negating our chances of receiving high value "
                 "mission offers at this time.",
                 kMissionCardMissions, kMissionCardBlue);
        }
    };
    sg::SGArray* candidates = gamedb::readGameContactsByPlanet(*m_db, planet()->getId(), 0);
    // Contacts on the planet come first; the whole quadrant is searched only when the planet has
    // none. Without a quadrant the list becomes null, and the next test turns that into a refusal.
    if (candidates == nullptr || candidates->count() == 0) {
        KVEMapQuadrantModel* quadrant = m_screen->getRegionMap()->getCurrentQuadrant();
        candidates = quadrant != nullptr ? gamedb::readGameContactsByQuadrant(*m_db, quadrant->getId(), 0) : nullptr;
    }
    if (candidates == nullptr || candidates->count() == 0) {
        noOffer();
        return;
    }
    auto* contact = dynamic_cast<KVEGameContactModel*>(candidates->randomObject());
    // The delivery goes to the world's orbital station (the last one listed);
    // without one the mission builder picks the destination itself.
    int destination = -1;
    sg::SGArray* zones = m_screen->getPlanetZones();
    // The null test sits in the loop condition, so a missing zone list just leaves the destination
    // at -1. The loop has no early exit, which is what makes the last matching station win.
    for (unsigned i = 0; zones != nullptr && i < zones->count(); ++i) {
        auto* zone = dynamic_cast<KVEMapZoneModel*>(zones->objectAtIndex(i));
        if (zone != nullptr && zone->getZoneType() == kOrbitalStation) {
            destination = zone->getId();
        }
    }
    // Covers both a null draw and an object that is not a contact; the id is read just below.
    if (contact == nullptr) {
        noOffer();
        return;
    }
    KVMissionRequest request;
    request.kind = KVMissionRequest::kScripted;
    // The template must agree with the card's texts: 631 goes with the disaster wording, 630 with
    // the construction wording.
    request.templateId = relief ? 631 : 630;
    request.issuerContactId = contact->getId();
    request.destinationZoneId = destination;
    const int missionId = KVMissionRequests::generate(request);
    // Only a positive id means that a mission was created. The test has to stand before the two
    // updates, which use the id to find their rows.
    if (missionId <= 0) {
        noOffer();
        return;
    }
    // Acceptance is written for the mission and for its step in separate calls. The player is not
    // asked, as the message below says, so both belong here with the offer.
    gamedb::updateGameMissionAcceptState(*m_db, missionId, 0);
    gamedb::updateGameMissionStepAccepted(*m_db, missionId);
    line(orbitresolve::cardText(relief ? "The orbital station is still reeling from the disaster. We have been offered a "
                                  "high-yield cargo delivery mission by %s. These much needed survival and medical "
                                  "supplies will help the damaged station keep its populace alive."
                                : "We have been offered a high-yield cargo delivery mission by %s. These construction "
                                  "supplies and raw materials would help the orbital construction keep pace.",
                         contact->getFullName().c_str()),
         kMissionCardMissions, kMissionCardGold);
    line(relief ? "We have no choice but to accept the mission 'Disaster Relief'. Both its credit and Reputation "
                  "reward will be high, if we can complete it."
                : "We have no choice but to accept the mission 'High-Yield Delivery'. Both its credit and Reputation "
                  "reward will be high, if we can complete it.",
         kMissionCardCredits, kMissionCardWhite);
    // Only a contact not yet known is introduced. The flag is set and saved before the line is
    // printed, so a later delivery from the same contact skips this part.
    if (contact->getCharacterKnows() == 0) {
        contact->setCharacterKnows(1);
        gamedb::updateGameContact(*m_db, contact);
        line(orbitresolve::cardText("We have been introduced to a new contact, %s who resides on %s.",
                             contact->getFullName().c_str(), contact->getPlanetName().c_str()),
             kMissionCardInfluence, kMissionCardBlue);
    }
}
