/*
 * Brings a new crew member into the game and sends one away again, keeping the database rows, the
 * ship figure's crew dictionary and the logs in step. Recruiting writes a character, a game
 * character, a job and trait rows in that order, reads the recruit back, completes it in memory
 * and puts it into the dictionary, from which dismissal later fetches it. A ready talent of the
 * crew may add a rumour, a contact, better attributes or a noticed trait, and is stamped with the
 * turn once at the end. Attributes, looks, name, skills and traits come from random draws made in
 * a fixed order, so moving a step changes the recruit that a given random sequence produces.
 */
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "host/KVMapGameActivity.h"
#include "combat/KVEnemyOutfit.h"
#include "db/datadb/KVCrewEquipment.h"
#include "db/gamedb/CharacterTraits.h"
#include "db/gamedb/CharacterUpdates.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/CrewJobs.h"
#include "db/gamedb/Effects.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/Logs.h"
#include "db/gamedb/Scores.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "services/NativeInterface.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "state/KVMapShipSprite.h"
#include "host/KVRegionMap.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEGameJobModel.h"
#include "models/crew/KVEJobConfigModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/crew/KVETraitModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVECaptainsLogModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameScoreModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERegionModel.h"
#include "rules/KVRules.h"
#include "turn/KVTurnProcessor.h"
#include "models/KVEGenericTableItem.h"

namespace recruitevent {
namespace {

constexpr int kCrewOfficer = 2;
constexpr int kCrewMember = 3;
constexpr int kHumanType = 2;
constexpr int kRecruitAction = 13;
constexpr int kRecruitScore = 4;
constexpr int kRecruitLogEntry = 8;
// Upper bound for an attribute, applied both when it is first rolled and on each later raise.
constexpr int kAttributeCap = 30;
// Known to the player from the start; its presence among the rolled traits also stops a talent
// from revealing another one.
constexpr int kAlwaysKnownTrait = 50;
constexpr int kResultAttributes = 2;
constexpr int kResultRumor = 3;
constexpr int kResultContact = 4;

enum Attribute { kStrength, kQuickness, kFortitude, kWisdom, kCharisma, kResilience };

// The pair a job leans on: primary receives the level bonus's main part, secondary its second
// part.
struct JobAttributes {
    Attribute primary;
    Attribute secondary;
};

// Jobs 1 to 39; other jobs lean on quickness and fortitude.
constexpr JobAttributes kJobAttributes[] = {
    {kFortitude, kResilience}, {kQuickness, kResilience}, {kQuickness, kCharisma},   {kFortitude, kQuickness},
    {kFortitude, kStrength},   {kQuickness, kResilience}, {kQuickness, kFortitude},  {kStrength, kFortitude},
    {kQuickness, kFortitude},  {kQuickness, kResilience}, {kQuickness, kResilience}, {kCharisma, kWisdom},
    {kCharisma, kWisdom},      {kQuickness, kCharisma},   {kFortitude, kStrength},   {kQuickness, kResilience},
    {kQuickness, kResilience}, {kWisdom, kFortitude},     {kWisdom, kFortitude},     {kResilience, kFortitude},
    {kQuickness, kFortitude},  {kQuickness, kResilience}, {kCharisma, kWisdom},      {kQuickness, kResilience},
    {kStrength, kFortitude},   {kWisdom, kCharisma},      {kCharisma, kWisdom},      {kResilience, kCharisma},
    {kResilience, kQuickness}, {kResilience, kCharisma},  {kResilience, kQuickness}, {kQuickness, kCharisma},
    {kQuickness, kResilience}, {kResilience, kCharisma},  {kFortitude, kQuickness},  {kQuickness, kResilience},
    {kQuickness, kFortitude},  {kFortitude, kQuickness},  {kResilience, kQuickness},
};

// Job numbers start at 1 and the table at 0, hence the minus one: job 12 reads entry 11, charisma
// and wisdom. Job 0, a negative job or job 40 gets the fallback pair instead of reading outside
// the table.
JobAttributes jobAttributes(int job)
{
    if (job >= 1 && job <= static_cast<int>(std::size(kJobAttributes))) {
        return kJobAttributes[job - 1];
    }
    return {kQuickness, kFortitude};
}

// What a level adds on top of the rolled attributes: main and second are points for the job's two
// attributes, raises is the number of random extra raises of 2 points.
struct LevelBonus {
    int main;
    int second;
    int raises;
};

// The thresholds are tested from the highest down and the first match wins, so their order
// matters: level 20 fails 26 and 22, passes 18 and gives {3, 3, 2}. Level 1 and below give
// nothing.
LevelBonus levelBonus(int level)
{
    if (level >= 26) return {4, 3, 3};
    if (level >= 22) return {4, 3, 2};
    if (level >= 18) return {3, 3, 2};
    if (level >= 12) return {3, 2, 1};
    if (level >= 8) return {3, 2, 0};
    if (level >= 5) return {2, 2, 0};
    if (level >= 2) return {1, 1, 0};
    return {0, 0, 0};
}

int getAttribute(const KVEGameCharacterModel* m, Attribute a)
{
    switch (a) {
    case kStrength: return m->getAttStrength();
    case kQuickness: return m->getAttQuickness();
    case kFortitude: return m->getAttFortitude();
    case kWisdom: return m->getAttWisdom();
    case kCharisma: return m->getAttCharisma();
    case kResilience: return m->getAttResilience();
    }
    return 0;
}

// The sum is cut at the cap, so 29 raised by 4 becomes 30 and the surplus is lost.
void raiseAttribute(KVEGameCharacterModel* m, Attribute a, int amount)
{
    const int value = std::min(kAttributeCap, getAttribute(m, a) + amount);
    switch (a) {
    case kStrength: m->setAttStrength(value); break;
    case kQuickness: m->setAttQuickness(value); break;
    case kFortitude: m->setAttFortitude(value); break;
    case kWisdom: m->setAttWisdom(value); break;
    case kCharisma: m->setAttCharisma(value); break;
    case kResilience: m->setAttResilience(value); break;
    }
}

// (draw mod n) + 1 for n above 0; no draw and 0 otherwise.
int drawUpTo(int n)
{
    return n > 0 ? nextRandomValue() % n + 1 : 0;
}

}  // namespace
}  // namespace recruitevent

// Null when there is no region map, so callers have one pointer to test before they reach for the
// ship or its crew.
KVMapShipSprite* KVMapGameActivity::shipFigure()
{
    return regionMap != nullptr ? regionMap->getShipFigure() : nullptr;
}

int KVMapGameActivity::currentTurn()
{
    return m_gameData != nullptr ? m_gameData->getTurn() : 0;
}

// By the time learnRumor returns a hit, the rumour is already marked known in the database; this
// adds the ship's log entry in the talent's name. The talent is not stamped as used here: both
// callers do that themselves from the answer, after their other work.
bool KVMapGameActivity::talentLearnsRumor(KVETalentModel* talent, int turn)
{
    KVEGenericTableItem* record = learnRumor();
    if (record == nullptr || record->getValue3() == -1) {
        return false;
    }
    KVEShipsLogModel* entry = KVEShipsLogModel::createEntryFromModel(turn, record);
    entry->setCharacterId(talent->getGameCharacterId());
    entry->setIconName(talent->getButtonImageName());
    entry->setHeadline("Learned Rumor by Talent: " + talent->getTalentName());
    if (regionMap != nullptr) {
        regionMap->addLogEntry(entry, true);
    }
    return true;
}

// Planet and zone must not be null, and the job must have a row in the data database; all are used
// without a check. A missing ship figure or region map is allowed: the rows are still written,
// with ship id -1 or region 0, and the steps on the missing object are skipped. The id returned is
// the one dismissRecruit expects.
int KVMapGameActivity::recruitCharacter(int job, int level, int faction, bool officer, KVEMapPlanetModel* planet,
                                        KVEMapZoneModel* zone, bool useTalents)
{
    using namespace recruitevent;
    const int turn = currentTurn();
    KVMapShipSprite* figure = shipFigure();
    const int shipId = figure != nullptr && figure->getShip() != nullptr ? figure->getShip()->getId() : -1;

    // Ordinary crew cost less on a dangerous planet, while an officer's rate ignores danger: with
    // an economy of 20 and a danger of 5, crew get 20 + 15 - 5 = 30 and an officer 20 + 30 = 50.
    int payRate = zone->getEconRating() + 15 - planet->getDanger();
    int crewType = kCrewMember;
    if (officer) {
        crewType = kCrewOfficer;
        payRate = zone->getEconRating() + 30;
    }
    KVEJobConfigModel* jobRow = m_dataDb->readJobConfigAt(job);
    // These four factions recruit as faction 0. The change comes first so that the page view, the
    // introduction, the name, the stored row and the job's faction match all see the same number.
    if (faction == 10 || faction == 12 || faction == 50 || faction == 51) {
        faction = 0;
    }
    // The page view goes out once the recruiting step stands.
    KVESaveRollbackWatch::whenStepStands([job, level, faction, officer] {
        NativeInterface analytics;
        analytics.trackPageView("qv_event_recruit_crew", job, level, faction, officer ? 1 : 0);
    });

    KVETalentModel* talent = gamedb::readShipTalentRandomByAction(*m_gameDb, turn, kRecruitAction, shipId);
    // The talent is drawn even when useTalents is false, so this flag, and not the pointer alone,
    // decides whether it may act.
    const bool haveTalent = useTalents && talent != nullptr && talent->getId() != -1;
    bool talentUsed = false;
    if (haveTalent) {
        if (talent->getResultType() == kResultRumor) {
            talentUsed = talentLearnsRumor(talent, turn) || talentUsed;
        } else if (talent->getResultType() == kResultContact) {
            // The faction passed is never -1 through the mapping above, but a caller's own -1
            // still reaches here and lets any faction but 9 be drawn.
            KVEGameContactModel* contact = makeIntroduction(faction, -1, false);
            if (contact != nullptr) {
                char text[512];
                std::snprintf(text, sizeof text, "Learned of %s %s", factionShortName(contact->getFactionId()),
                              contact->getTitle().c_str());
                KVEShipsLogModel* entry = KVEShipsLogModel::createTalentEntry(
                    turn, talent, text, m_dataDb->readJobConfigName(talent->getJobType(), false));
                char second[512];
                std::snprintf(second, sizeof second, "%s %s resides on %s in the %s.", contact->getTitle().c_str(),
                              contact->getDisplayName().c_str(), contact->getName().c_str(),
                              contact->getQuadName().c_str());
                entry->setDetailText(second);
                entry->setCharacterId(talent->getGameCharacterId());
                if (regionMap != nullptr) {
                    regionMap->addLogEntry(entry, true);
                }
                talentUsed = true;
            }
        }
    }

    KVEGameScoreModel* score = gamedb::readGameScore(*m_gameDb, kRecruitScore);
    score->setScoreType(kRecruitScore);
    score->setScoreValue(score->getScoreValue() + 1);
    gamedb::saveGameScore(*m_gameDb, score);
    if (regionMap != nullptr) {
        regionMap->applyBlockCode(score);
    }

    KVECharacterModel* character = KVECharacterModel::create();
    character->setCharacterId(kHumanType);
    character->setHealth(100);
    character->setSpirit(100);
    const int option1 = jobRow->getOption1();
    // For these option values the recruit comes one level higher than asked. Everything below uses
    // the raised level, so a request for level 7 is stored as 8, earns the level 8 bonus {3, 2, 0}
    // and is logged as level 8.
    if (option1 == 1 || option1 == 3 || option1 == 4) {
        character->setStatus(2);
        ++level;
    } else {
        character->setStatus(1);
    }
    character->setLevel(level);
    KVECharacterLevelModel* levelRow = gamedb::readCharacterLevel(*m_gameDb, level, crewType);
    character->setExperience(levelRow->getXp() + 1);
    // Inserted first because the id it yields ties the other records to this character.
    const int characterId = m_gameDb->insertCharacter(character);

    KVEGameCharacterModel* member = KVEGameCharacterModel::create();
    member->setGameCharacterId(characterId);
    const bool isMale = nextRandomValue() % 2 == 0;
    member->setCrewSkinId(randomOutfitId(isMale, -1));
    KVEGameCharacterModel* captain = figure != nullptr ? figure->getCaptain() : nullptr;
    member->setFaceId(randomHeadId(isMale, captain != nullptr ? captain->getFaceId() : -1));
    member->setSkinAccessoryId(0);
    member->setHomeMapZoneId(zone->getId());
    member->setStoryCharacterId(0);
    member->setCreatedTurn(turn);
    member->setDisplayName(randomPersonName(isMale, faction));
    member->setFactionId(faction);
    member->setGameShipId(shipId);

    // Stays 0 for an ordinary recruit without an attributes talent, and drawUpTo then takes no
    // draw at all, so such a recruit uses fewer random values.
    int bonus = 0;
    if (haveTalent && !talentUsed && talent->getResultType() == kResultAttributes) {
        // One statement per roll: their order is part of the rule.
        bonus = nextRandomValue() % 4 + 1;
        bonus += rollDie(zone->getPopulationRating() / 2) + 2;
        talentUsed = true;
        if (regionMap != nullptr) {
            regionMap->addLogEntry(
                KVEShipsLogModel::createTalentEntry(turn, talent, "Promising recruit with highest Attributes",
                                                    m_dataDb->readJobConfigName(talent->getJobType(), false)),
                true);
        }
    }
    if (officer) {
        bonus += 2;
    }
    // The greater of the two ratings feeds both strength and fortitude, so a peaceful planet in a
    // heavily armed zone still yields tough recruits.
    const int hazard = std::max(planet->getDanger(), zone->getMilitaryRating());
    // Base 10, plus 1 to bonus, plus 1 to x, cut at 30. An officer without a talent has a bonus of
    // 2: with x = 6 and draws of 2 and 5 the value is 17. With both at 0 it is exactly 10. The two
    // draws have statements of their own because C++ leaves the order of calls within one sum
    // open.
    auto attribute = [&](int x) {
        const int t = drawUpTo(bonus);
        const int u = drawUpTo(x);
        return std::min(kAttributeCap, 10 + t + u);
    };
    member->setAttQuickness(attribute(zone->getPopulationRating()));
    member->setAttStrength(attribute(hazard));
    member->setAttFortitude(attribute(hazard));
    member->setAttWisdom(attribute(zone->getLawType() + zone->getGovRating()));
    member->setAttCharisma(attribute(zone->getEconRating()));
    member->setAttResilience(attribute(2 * planet->getDanger()));

    LevelBonus gain = levelBonus(level);
    // A recruit whose faction matches the job's gains one in all three parts, so even a level 1
    // recruit gets {1, 1, 1}. The comparison uses the mapped faction, where 10, 12, 50 and 51 have
    // become 0.
    if (jobRow->getOption2() == faction) {
        ++gain.main;
        ++gain.second;
        ++gain.raises;
    }
    // Testing main alone is enough: no row of the level table has raises without a main bonus, and
    // the match above increases both.
    if (gain.main > 0) {
        const JobAttributes attributes = jobAttributes(job);
        raiseAttribute(member, attributes.primary, gain.main);
        raiseAttribute(member, attributes.secondary, gain.second);
        static constexpr Attribute kRaiseOrder[] = {kStrength, kQuickness, kFortitude,
                                                    kWisdom,   kCharisma,  kResilience};
        for (int i = 0; i < gain.raises; ++i) {
            // Each raise draws anew, so the same attribute can be hit more than once.
            raiseAttribute(member, kRaiseOrder[nextRandomValue() % 6], 2);
        }
    }

    member->setJobType(job);
    // Runs once the attributes and the job are set and before the insert, so what it puts on the
    // member is there when the row is written.
    rollGeneratedSkills(member);
    member->setCrewTypeId(crewType);
    member->setPayRate(payRate);
    member->setPayTurn(turn);
    // From here two ids are in use: crewId goes into the job row, while characterId goes into the
    // trait rows and is returned to the caller. They are both plain ints, so the compiler won't
    // notice a swap.
    const int crewId = gamedb::insertGameCharacter(*m_gameDb, member);

    KVEGameJobModel* jobModel = KVEGameJobModel::create();
    jobModel->setGameCharacterId(crewId);
    jobModel->setJobType(job);
    // Officers begin at job level 1, whatever their character level; crew take the job level from
    // the level row.
    jobModel->setJobLevel(officer ? 1 : levelRow->getJob());
    jobModel->setExperience(0);
    gamedb::insertGameJob(*m_gameDb, jobModel);

    const std::vector<int> traitIds = rollTraitIds(zone, false, job);
    // Looked up before the loop because the known trait may stand anywhere in the list, and its
    // presence has to matter for the traits ahead of it as well.
    const bool rolledFifty = std::find(traitIds.begin(), traitIds.end(), kAlwaysKnownTrait) != traitIds.end();
    // The object read back here is the one that joins the crew; member served to write the row.
    // Its trait rows don't exist yet, which is why its traits are read after the loop.
    KVEGameCharacterModel* recruit = gamedb::readGameCharacter(*m_gameDb, characterId);
    bool noticed = false;
    for (int traitId : traitIds) {
        int knows = 0;
        if (traitId == kAlwaysKnownTrait) {
            // An attributes talent also reveals one trait, the first in the list, unless 50 was
            // rolled. Traits 12 and 30 give 12 known and 30 hidden; traits 12 and 50 give only 50
            // known. The noticed flag keeps it to one.
            knows = 1;
        } else if (useTalents && !rolledFifty && !noticed && talent != nullptr && talent->getId() != -1 &&
                   talent->getResultType() == kResultAttributes) {
            noticed = true;
            knows = 1;
            talentUsed = true;
            KVETraitModel* trait = m_dataDb->readTrait(traitId);
            char text[512];
            std::snprintf(text, sizeof text, "Noticed new recruit has %s Trait",
                          trait != nullptr ? trait->getTraitName().c_str() : "");
            if (regionMap != nullptr) {
                regionMap->addLogEntry(KVEShipsLogModel::createTalentEntry(
                                           turn, talent, text, m_dataDb->readJobConfigName(talent->getJobType(), false)),
                                       true);
            }
        }
        KVEGameCharacterTraitModel* row = KVEGameCharacterTraitModel::create();
        row->setGameCharacterId(characterId);
        row->setTraitId(traitId);
        row->setCharacterKnows(knows);
        row->setOptionId(0);
        gamedb::insertGameCharacterTrait(*m_gameDb, row);
    }

    recruit->setTraits(gamedb::readGameCharacterTraits(*m_gameDb, recruit->getGameCharacterId()));
    recruit->setJobSkills(gamedb::sumGameCharacterJobSkills(*m_gameDb, recruit->getId()));
    recruit->setCharacterType(m_dataDb->readCharacterType(kHumanType));
    recruit->setJobName(m_dataDb->readJobConfigName(recruit->getJobType(), true));
    loadCrewEquipment(recruit, m_dataDb);
    sumCrewEffects(recruit, m_dataDb);
    recruit->setTalentCount(gamedb::countGameCharacterTalents(*m_gameDb, recruit->getGameCharacterId()));
    recruit->setJobLevelTotal(gamedb::sumGameCharacterJobLevels(*m_gameDb, recruit->getGameCharacterId()));
    // Trait effects are added one by one after the equipment and the summed effects are in place,
    // and the maxima are asked for once all of them are on the recruit.
    sg::SGArray* effects = gamedb::readCharacterTraitEffects(*m_gameDb, recruit->getGameCharacterId());
    if (effects != nullptr) {
        for (sg::SGObject* object : *effects) {
            if (auto* effect = dynamic_cast<KVEEffectModel*>(object)) {
                recruit->addCharacterEffect(effect);
            }
        }
    }
    // Replaces the flat 100 stored with the character earlier, so the recruit starts at its own
    // full health and spirit. This has to follow the effects, and the update writes the result
    // back to the database.
    recruit->setHealth(recruit->getMaxHealth());
    recruit->setSpirit(recruit->getMaxSpirit());
    gamedb::updateCharacterHealthSpirit(*m_gameDb, recruit);

    if (figure != nullptr) {
        // A ship without a crew dictionary gets one now. The key is the gameCharacterId, the same
        // id dismissRecruit looks up and removes, and the totals are refreshed after the recruit
        // is in.
        if (figure->getCrewMembers() == nullptr) {
            figure->setCrewMembers(sg::SGDictionary::create());
        }
        figure->getCrewMembers()->setObject(recruit, recruit->getGameCharacterId());
    }
    if (regionMap != nullptr) {
        regionMap->refreshShipCrewTotals();
    }
    // talentUsed becomes true only on paths that have already found talent valid, so the pointer
    // needs no further test. One stamp covers both the bonus and the noticed trait.
    if (talentUsed) {
        gamedb::updateGameTalentUsedTurn(*m_gameDb, turn, talent->getGameTalentId());
    }

    char text[1024];
    std::snprintf(text, sizeof text, "Recruited %s %s (level %d %s) in %s.", crewRankName(recruit->getCrewTypeId()),
                  recruit->getDisplayName().c_str(), level,
                  m_dataDb->readJobConfigName(recruit->getJobType(), false).c_str(), zone->getName().c_str());
    KVECaptainsLogModel* entry = KVECaptainsLogModel::create();
    KVERegionModel* region = regionMap != nullptr ? regionMap->getRegion() : nullptr;
    entry->setRegionId(region != nullptr ? region->getId() : 0);
    entry->setEntryTypeId(kRecruitLogEntry);
    entry->setGameTurn(turn);
    entry->setLogEntry(text);
    gamedb::insertCaptainsLog(*m_gameDb, entry);
    return characterId;
}

// The order matters: everything that needs the member's name, level or job comes before the
// delete, then the dictionary entry goes, and the totals are counted last. When the character is
// not found, it returns before anything is written or queued.
bool KVMapGameActivity::dismissRecruit(int gameCharacterId)
{
    KVMapShipSprite* figure = shipFigure();
    KVEGameCharacterModel* member = figure != nullptr ? figure->getCrewMember(gameCharacterId) : nullptr;
    if (member == nullptr) {
        return false;
    }
    const int turn = currentTurn();
    // The page view goes out once the dismissing step stands.
    KVESaveRollbackWatch::whenStepStands(
        [job = member->getJobType(), level = member->getLevel(), faction = member->getFactionId(), turn] {
            NativeInterface analytics;
            analytics.trackPageView("qv_event_dismiss_crew", job, level, faction, turn);
        });
    const char* rankWord = member->getCrewTypeId() == 1   ? "Captain"
                           : member->getCrewTypeId() == 2 ? "Officer"
                           : member->getCrewTypeId() == 3 ? "Crew"
                                                          : "ERROR";
    KVEMapQuadrantModel* quadrant = regionMap != nullptr ? regionMap->getCurrentQuadrant() : nullptr;
    KVERegionModel* region = regionMap != nullptr ? regionMap->getRegion() : nullptr;
    char text[1024];
    std::snprintf(text, sizeof text, "Dismissed %s %s (level %d %s) while in %s.", rankWord,
                  member->getDisplayName().c_str(), member->getLevel(),
                  m_dataDb->readJobConfigName(member->getJobType(), false).c_str(),
                  quadrant != nullptr ? quadrant->getName().c_str() : "deep space");
    KVECaptainsLogModel* entry = KVECaptainsLogModel::create();
    entry->setRegionId(region != nullptr ? region->getId() : 0);
    entry->setEntryTypeId(8);
    entry->setGameTurn(turn);
    entry->setLogEntry(text);
    gamedb::insertCaptainsLog(*m_gameDb, entry);
    KVTurnProcessor* turns = regionMap != nullptr ? regionMap->getTurnProcessor() : nullptr;
    if (turns != nullptr) {
        // Done ahead of the delete, while the character's row, and with it the id passed here,
        // still exists.
        turns->recoverCrewGear(gameCharacterId);
    }
    gamedb::deleteGameCharacter(*m_gameDb, gameCharacterId);
    // The member is not used past this point: the dictionary held the last
    // reference.
    if (figure->getCrew() != nullptr) {
        figure->getCrew()->removeObjectForKey(gameCharacterId);
    }
    // Counted after the removal, so the dismissed member no longer adds to the totals.
    if (turns != nullptr) {
        turns->refreshShipCrewTotals();
    }
    return true;
}
