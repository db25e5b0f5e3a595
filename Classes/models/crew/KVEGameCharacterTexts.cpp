// What a crew member says and how it is described.
#include <optional>

#include "base/SGArray.h"
#include "models/crew/KVECrewRemarks.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "models/world/KVERumorZoneModel.h"

namespace {

// The character as a speaker; traits are picked with the engine array's own
// random element, not the game's generator.
KVECrewSpeaker speakerOf(const KVEGameCharacterModel& character)
{
    // The three ids are copied here, while the trait is left to be drawn when the picker is
    // called.
    KVECrewSpeaker speaker;
    speaker.crewTypeId = character.getCrewTypeId();
    speaker.jobType = character.getJobType();
    speaker.factionId = character.getFactionId();
    sg::SGArray* traits = character.getTraits();
    // The picker captures the bare array pointer, so it must not be called after the character's
    // trait array is gone. Each call draws afresh, so two calls on one speaker may give different
    // traits.
    speaker.pickTraitId = [traits]() -> std::optional<int> {
        // An absent or empty array gives no value rather than 0, and the count is checked before
        // an element is drawn.
        if (traits == nullptr || traits->count() == 0) {
            return std::nullopt;
        }
        auto* trait = dynamic_cast<KVEGameCharacterTraitModel*>(traits->randomObject());
        // The array holds plain objects, so an element of another class makes the cast null and
        // also counts as no trait.
        if (trait == nullptr) {
            return std::nullopt;
        }
        return trait->getTraitId();
    };
    return speaker;
}

// Works for the quadrant, planet and zone rumours alike, since it needs only getId() and
// getRumorType() of them.
template <class Rumor>
KVERumorFacts rumorFacts(const Rumor* rumor)
{
    // A null rumour is allowed and gives default facts; a present one puts true ahead of its id
    // and type.
    if (rumor == nullptr) {
        return {};
    }
    return {true, rumor->getId(), rumor->getRumorType()};
}

}  // namespace

std::string KVEGameCharacterModel::getQuadrantTalkLine(KVERumorQuadrantModel* rumor) const
{
    return kvecrewremarks::quadrantTalkLine(speakerOf(*this), rumorFacts(rumor));
}

std::string KVEGameCharacterModel::getPlanetTalkLine(KVEMapPlanetModel* planet, KVERumorPlanetModel* rumor) const
{
    KVEPlanetFacts facts;
    // Without a planet the facts keep their defaults and a line is still asked for; the rumour is
    // handled separately, so either may be null.
    if (planet != nullptr) {
        facts.type = planet->getType();
        facts.size = planet->getSize();
        facts.atmosphere = planet->getAtmosphere();
        facts.danger = planet->getDanger();
        facts.factionId = planet->getFactionId();
        facts.planetValue = planet->getPlanetValue();
    }
    return kvecrewremarks::planetTalkLine(speakerOf(*this), facts, rumorFacts(rumor));
}

std::string KVEGameCharacterModel::getZoneTalkLine(KVEMapZoneModel* zone, KVERumorZoneModel* rumor) const
{
    KVEZoneFacts facts;
    // As with the planet, a null zone leaves the defaults in place and does not stop the rumour
    // from being passed on.
    if (zone != nullptr) {
        facts.zoneType = zone->getZoneType();
        facts.econRating = zone->getEconRating();
        facts.starportRating = zone->getStarportRating();
        facts.militaryRating = zone->getMilitaryRating();
        facts.spiceRating = zone->getSpiceRating();
        facts.lawType = zone->getLawType();
        facts.explorerRating = zone->getExplorerRating();
        facts.cacheRating = zone->getCacheRating();
        facts.dangerRating = zone->getDangerRating();
        facts.factionId = zone->getFactionId();
    }
    return kvecrewremarks::zoneTalkLine(speakerOf(*this), facts, rumorFacts(rumor));
}

std::string KVEGameCharacterModel::getTraitTalkLine() const
{
    // The speaker is the sole input here, so the line can draw on nothing but its ids and its
    // trait picker.
    return kvecrewremarks::traitTalkLine(speakerOf(*this));
}

std::string KVEGameCharacterModel::getCrewDescription(const std::function<std::string(int)>& jobName) const
{
    // Without its level row the character's own level stands in.
    const int level = m_levelInfo != nullptr ? m_levelInfo->getLevel() : m_level;
    // All three job types are handed over with the caller's jobName function, so this class needs
    // no job table of its own.
    return kvecrewremarks::crewDescription(m_characterId, m_crewTypeId, level, m_jobType, m_jobType2, m_jobType3,
                                           jobName);
}

std::string KVEGameCharacterModel::getNaturalAttackName() const
{
    return kvecrewremarks::naturalAttackName(m_characterId, m_jobType);
}
