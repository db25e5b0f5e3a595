// A scripted recruit joins the crew: the story data's description becomes
// the member's rows (character, crew, jobs, traits), a fully derived model
// in the ship's crew, a counted score and a captain's log line.
#include <algorithm>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/datadb/CCGDataDb.h"
#include "db/datadb/KVCrewEquipment.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CharacterTraits.h"
#include "db/gamedb/CharacterUpdates.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/CrewJobs.h"
#include "db/gamedb/Effects.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/Talents.h"
#include "db/gamedb/Zones.h"
#include "state/KVMapShipSprite.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEGameJobModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/static/KVEMissionConfigModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVPanelText.h"
#include "rules/KVRandom.h"
#include "rules/KVRules.h"
#include "turn/KVTurnProcessor.h"

namespace {

// Turns the attribute numbers 1 to 6, as the configuration row names them, into the model's
// setters. Any other number writes nothing.
void setRecruitAttribute(KVEGameCharacterModel* m, int index, int value)
{
    switch (index) {
    case 1: m->setAttStrength(value); break;
    case 2: m->setAttQuickness(value); break;
    case 3: m->setAttFortitude(value); break;
    case 4: m->setAttWisdom(value); break;
    case 5: m->setAttCharisma(value); break;
    case 6: m->setAttResilience(value); break;
    default: break;
    }
}

}  // namespace

// Draws on five rows of the configuration group: option 30 for identity, 31 attributes, 32 skills,
// 33 traits and 34 looks. All five, the zone and its planet must exist. The character row goes in
// first, then crew, jobs and traits; the member is then read back and its totals are derived from
// those stored rows. Returns the new character's id.
int KVTurnProcessor::recruitCrewMember(int configGroupId, int mapZoneId)
{
    CCGGameDb* db = m_host.turnGameDb();
    CCGDataDb* data = m_host.turnDataDb();
    KVEMissionConfigModel* identity = data->readMissionConfigByGroupAndOption(configGroupId, 30);
    KVEMissionConfigModel* traits = data->readMissionConfigByGroupAndOption(configGroupId, 33);
    KVEMissionConfigModel* attributes = data->readMissionConfigByGroupAndOption(configGroupId, 31);
    KVEMissionConfigModel* skills = data->readMissionConfigByGroupAndOption(configGroupId, 32);
    KVEMissionConfigModel* looks = data->readMissionConfigByGroupAndOption(configGroupId, 34);
    KVEMapZoneModel* zone = gamedb::readMapZone(*db, mapZoneId);
    KVEMapPlanetModel* planet = gamedb::readMapPlanetById(*db, zone->getPlanetId());

    KVMapShipSprite* figure = m_host.turnShipFigure();
    KVEGameCharacterModel* captain = figure != nullptr ? figure->getCaptain() : nullptr;
    // One level below the captain, but at least 4: a captain of level 9 brings a recruit of level
    // 8, while a captain of level 3, or no captain, brings one of level 4.
    const int level = std::max(4, (captain != nullptr ? captain->getLevel() : 0) - 1);
    const bool officer = identity->getOption3() == 1;
    const int crewTypeId = officer ? 2 : 3;
    const int levelType = officer ? 2 : 3;
    // Danger lowers the pay of an ordinary hand only. With an economy rating of 10 and a danger of
    // 4, an officer asks 10 + 30 = 40 and a hand 10 + 15 - 4 = 21.
    const int payRate = officer ? zone->getEconRating() + 30 : zone->getEconRating() + 15 - planet->getDanger();
    const int primaryJob = identity->getOption5() > 0 ? identity->getOption5() : -1;
    const int secondJob = identity->getOption6();
    countScore(4);

    KVECharacterModel* character = KVECharacterModel::create();
    character->setCharacterId(2);
    character->setHealth(100);
    character->setSpirit(100);
    character->setLevel(level);
    KVECharacterLevelModel* levelRow = data->readCharacterLevel(level, levelType);
    // One point above the level row's figure, so a row with 1000 gives 1001. Without a row the
    // recruit starts at 1.
    character->setExperience((levelRow != nullptr ? levelRow->getXp() : 0) + 1);
    // This id ties everything together: the crew row, the jobs, the traits and the figure's crew
    // entry all use it, so this insert has to come first.
    const int id = db->insertCharacter(character);

    KVEGameCharacterModel* member = KVEGameCharacterModel::create();
    member->setGameCharacterId(id);
    member->setStoryCharacterId(identity->getOption2());
    member->setCrewSkinId(looks->getOption2());
    member->setFaceId(looks->getOption3());
    member->setSkinAccessoryId(looks->getOption4());
    member->setHomeMapZoneId(mapZoneId);
    member->setCreatedTurn(currentTurn());
    member->setDisplayName(identity->getName());
    member->setFactionId(identity->getOption4());
    // With no ship the recruit is stored under ship 0, and refreshShipCrewTotals at the end
    // returns without doing anything.
    member->setGameShipId(figure != nullptr && figure->getGameShip() != nullptr ? figure->getGameShip()->getId() : 0);
    for (int i = 1; i <= 6; ++i) {
        // Every attribute rolls from a base of 14 unless the row favours it, with bases of 25, 23,
        // 20 and 18 in falling order. The first match wins: if options 2 and 3 both name attribute
        // 3, it rolls from 25 and the base of 23 goes unused.
        int value = 14 + randomBelow(3);
        if (attributes->getOption2() == i) {
            value = 25 + randomBelow(3);
        } else if (attributes->getOption3() == i) {
            value = 23 + randomBelow(3);
        } else if (attributes->getOption4() == i) {
            value = 20 + randomBelow(3);
        } else if (attributes->getOption5() == i) {
            value = 18 + randomBelow(3);
        }
        // Rolled afresh for each of the six attributes, favoured or not, so the bonus differs
        // between them. Zero or less means no bonus.
        if (attributes->getOption6() > 0) {
            value += rollDie(attributes->getOption6());
        }
        setRecruitAttribute(member, i, value);
    }
    for (int i = 1; i <= 17; ++i) {
        // One skill gets a base of 9, up to two a base of 6 and up to two a base of 3. A skill
        // named twice keeps the highest, as the tests run downwards, and an unnamed skill is not
        // set here at all.
        if (skills->getOption2() == i) {
            member->setOwnSkill(i, 9 + randomBelow(4));
        } else if (skills->getOption3() == i || skills->getOption4() == i) {
            member->setOwnSkill(i, 6 + randomBelow(4));
        } else if (skills->getOption5() == i || skills->getOption6() == i) {
            member->setOwnSkill(i, 3 + randomBelow(4));
        }
    }
    member->setJobType(primaryJob);
    member->setCrewTypeId(crewTypeId);
    member->setPayRate(payRate);
    member->setPayTurn(currentTurn());
    gamedb::insertGameCharacter(*db, member);

    auto insertJob = [&](int jobType) {
        KVEGameJobModel* job = KVEGameJobModel::create();
        job->setGameCharacterId(id);
        job->setJobType(jobType);
        job->setJobLevel(1);
        job->setExperience(0);
        gamedb::insertGameJob(*db, job);
    };
    if (secondJob > 0) {
        insertJob(secondJob);
    }
    insertJob(primaryJob);

    // The model that joins the crew is this one, read back from the save; the one filled above
    // only served the insert. What is not set from here on has to come from the stored rows.
    KVEGameCharacterModel* recruit = gamedb::readGameCharacter(*db, id);
    // Zero or a negative id marks an empty trait slot. These rows must be in the save before the
    // trait list and the trait effects are read below, or the recruit would join without them.
    for (int traitId : {traits->getOption2(), traits->getOption3(), traits->getOption4(), traits->getOption5()}) {
        if (traitId > 0) {
            KVEGameCharacterTraitModel* trait = KVEGameCharacterTraitModel::create();
            trait->setGameCharacterId(id);
            trait->setTraitId(traitId);
            trait->setCharacterKnows(1);
            trait->setOptionId(0);
            gamedb::insertGameCharacterTrait(*db, trait);
        }
    }
    recruit->setTraits(gamedb::readGameCharacterTraits(*db, id));
    recruit->setCharacterType(data->readCharacterType(recruit->getCharacterId()));
    // Summed from the job rows, so both jobs have to be inserted by now.
    recruit->setJobSkills(gamedb::sumGameCharacterJobSkills(*db, id));
    recruit->setJobType(primaryJob);
    recruit->setJobName(data->readJobConfigName(primaryJob, true));
    if (secondJob > 0) {
        recruit->setJobType2(secondJob);
    }
    loadCrewEquipment(recruit, data);
    sumCrewEffects(recruit, data);
    recruit->setTalentCount(gamedb::countGameCharacterTalents(*db, id));
    recruit->setJobLevelTotal(gamedb::sumGameCharacterJobLevels(*db, id));
    sg::SGArray* effects = gamedb::readCharacterTraitEffects(*db, id);
    // A null list counts as no effects, since the loop's condition tests it before asking for the
    // count.
    for (unsigned int i = 0; effects != nullptr && i < effects->count(); ++i) {
        auto* effect = static_cast<KVEEffectModel*>(effects->objectAtIndex(i));
        recruit->addCharacterEffect(effect);
    }
    // Done after equipment, crew effects and trait effects are in place, so that a maximum
    // depending on them is complete. The update then replaces the 100 and 100 stored with the
    // character at the start.
    recruit->setHealth(recruit->getMaxHealth());
    recruit->setSpirit(recruit->getMaxSpirit());
    gamedb::updateCharacterHealthSpirit(*db, recruit);

    if (figure != nullptr) {
        // The crew dictionary is made on demand and keyed by character id. The recruit enters it
        // before the totals are refreshed: the refresh takes its head counts from the save but the
        // members' condition from the models in memory, and the two should agree.
        if (figure->getCrew() == nullptr) {
            figure->setCrew(sg::SGDictionary::create());
        }
        figure->getCrew()->setObject(recruit, id);
    }
    refreshShipCrewTotals();
    writeCaptainsLog(8, m_host.turnCurrentRegionId(),
                     panelText("Recruited %s %s (level %d %s) from %s.", crewRankName(crewTypeId),
                               recruit->getDisplayName().c_str(), recruit->getLevel(),
                               data->readJobConfigName(primaryJob, false).c_str(), zone->getName().c_str()));
    return id;
}
