/*
 * Creates one crew member for the ship, either from a fixed row of the table below or, for a story
 * id without a row, from dice sized by the home planet and zone. Data goes to the save first: the
 * character row, the crew row, then gear, talents, jobs and traits. The crew member is then read
 * back as a second model, given its derived values and full health, added to the ship and noted in
 * the captain's log. The order matters, because later steps use ids returned by earlier inserts
 * and the read-back must follow the gear and job writes.
 */
#include "storyengine/KVStoryCharacters.h"

#include <algorithm>
#include <string>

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
#include "db/gamedb/Talents.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEGameJobModel.h"
#include "models/crew/KVEGameTalentModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVNameGenerators.h"
#include "rules/KVRandom.h"
#include "rules/KVRules.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVTurnStoryHost.h"
#include "storyengine/postcodes/KVStorySteps.h"

namespace {

// {3, 1} yields 3 and leaves the random generator alone, while {17, 6} takes one draw on top of
// 17.
struct StoryCharacterRange {
    int base;
    int spread;  // base + randomBelow(spread)
};

// Every row needs all three skill slots filled: the loop over them has no end mark, so an empty
// slot would set skill 0 to value 0.
struct StoryCharacterSkill {
    int skill;  // 1..17
    StoryCharacterRange value;
};

// Rows are filled by position, so a new field in the middle shifts the values after it in every
// row. The characterId here picks the character type and is not the id the save assigns to the
// recruit.
struct StoryCharacter {
    int storyId;
    const char* name;
    int characterId;
    int status;
    int crewSkinId;
    int faceId;
    int skinAccessoryId;
    int jobType;
    int secondJob;  // 0: none
    // The reader stops at the first 0 or after four entries; the row for 9037 uses all four and so
    // has no ending 0.
    int traits[4];  // 0 ends the list
    // quickness, strength, fortitude, wisdom, charisma, resilience
    StoryCharacterRange attributes[6];
    StoryCharacterSkill skills[3];
};

// Skill numbers: 1 light firearms, 2 heavy firearms, 3 melee, 4 evasion,
// 5 tactics, 6 stealth, 7 pilot, 10 repair, 14 command, 15 negotiate,
// 16 intimidate, 17 explorer.
constexpr StoryCharacter kStoryCharacters[] = {
    {102, "Tamsin Orrel", 2, 2, 4, 31, 0, 26, 2, {107, 52, 97, 0},
     {{17, 6}, {13, 3}, {19, 3}, {25, 3}, {29, 3}, {23, 3}},
     {{10, {7, 3}}, {15, {10, 3}}, {1, {4, 3}}}},
    {202, "Kaelo Voss", 2, 2, 102, 126, 0, 31, 18, {12, 48, 104, 0},
     {{17, 6}, {16, 3}, {25, 6}, {23, 6}, {29, 2}, {19, 3}},
     {{6, {10, 3}}, {17, {7, 3}}, {4, {4, 3}}}},
    {300, "Brannic Hale", 2, 2, 6, 33, 0, 5, 25, {35, 40, 138, 0},
     {{25, 3}, {23, 5}, {21, 6}, {13, 3}, {15, 4}, {17, 5}},
     {{2, {7, 6}}, {4, {5, 4}}, {7, {4, 3}}}},
    {4034, "Lady Seravine Quill", 2, 1, 109, 113, 5000, 27, 0, {47, 1, 3, 0},
     {{13, 10}, {17, 4}, {17, 4}, {19, 4}, {27, 6}, {18, 3}},
     {{15, {4, 3}}, {16, {4, 3}}, {14, {3, 1}}}},
    {5000, "Idris Castellane", 2, 2, 108, 199, 0, 8, 0, {101, 76, 2, 0},
     {{27, 3}, {25, 3}, {19, 3}, {19, 3}, {27, 3}, {21, 3}},
     {{14, {7, 3}}, {3, {10, 3}}, {4, {7, 3}}}},
    {6201, "Garrow Mend", 2, 2, 4, 7, 0, 23, 0, {47, 44, 9, 0},
     {{13, 3}, {23, 6}, {23, 6}, {13, 3}, {17, 3}, {23, 3}},
     {{14, {4, 3}}, {5, {4, 3}}, {7, {2, 1}}}},
    {9037, "Vey Sundrake", 7, 2, 9036, 31, 0, 37, 0, {217, 68, 40, 108},
     {{22, 4}, {16, 6}, {23, 4}, {19, 8}, {21, 6}, {25, 6}},
     {{3, {7, 6}}, {14, {9, 6}}, {1, {7, 6}}}},
};

// Null is a normal answer: it sends the recruiting code down the rolled branch with default looks
// and no traits. A found row points into static storage and stays valid after the call.
const StoryCharacter* storyCharacterRow(int storyId)
{
    for (const StoryCharacter& row : kStoryCharacters) {
        if (row.storyId == storyId) {
            return &row;
        }
    }
    return nullptr;
}

// A spread of 1 is a fixed value: no draw.
int storyCharacterDraw(const StoryCharacterRange& range)
{
    return range.spread > 1 ? range.base + randomBelow(range.spread) : range.base;
}

}  // namespace

int KVStoryCharacters::recruitStoryCharacter(int storyCharacterId, int level, int factionId, bool officer,
                                             KVEMapPlanetModel* planet, KVEMapZoneModel* zone)
{
    CCGGameDb* db = m_host.getGameDb();
    CCGDataDb* data = m_host.getDataDb();
    // A home that could not be read comes as an empty model (zone -1, no
    // ratings, no name) and the character joins all the same; only a
    // missing model is refused.
    if (planet == nullptr || zone == nullptr) {
        // Leaves before the score is counted, a random number is drawn or a row is written, so a
        // refusal changes nothing.
        return 0;
    }
    KVStorySteps steps(m_host);
    const int turn = steps.turn();
    const StoryCharacter* row = storyCharacterRow(storyCharacterId);

    // This one value selects the level row, is stored on the crew row and names the rank in the
    // log, so the three agree.
    const int crewType = officer ? 2 : 3;
    // Only the lower rank's pay falls with danger. With an economy rating of 6 and danger 4 an
    // officer gets 36 and the other rank 6 + 15 - 4 = 17.
    const int payRate = officer ? zone->getEconRating() + 30 : zone->getEconRating() + 15 - planet->getDanger();
    steps.countScore(4);

    KVECharacterModel* character = KVECharacterModel::create();
    character->setCharacterId(row != nullptr ? row->characterId : 2);
    character->setHealth(100);
    character->setSpirit(100);
    const bool coin = coinFlip();
    // The generic name's draws advance the generator even though the fixed
    // name replaces it.
    std::string name = randomPersonName(coin, factionId);
    if (row != nullptr) {
        name = row->name;
    }
    character->setStatus(row != nullptr ? row->status : 1);
    character->setLevel(level);
    KVECharacterLevelModel* levelRow = data->readCharacterLevel(level, crewType);
    // Experience starts one point past the level row's figure: a row with 500 gives 501.
    character->setExperience(levelRow->getXp() + 1);
    // This id links the crew and trait rows to the character, is the key in the ship's crew and is
    // what the caller gets back.
    const int characterId = db->insertCharacter(character);

    KVEGameCharacterModel* member = KVEGameCharacterModel::create();
    member->setGameCharacterId(characterId);
    member->setStoryCharacterId(storyCharacterId);
    // These looks last only for an id without a row; a listed character overwrites them further
    // down.
    member->setCrewSkinId(1);
    member->setFaceId(1);
    member->setSkinAccessoryId(0);
    member->setHomeMapZoneId(zone->getId());
    member->setCreatedTurn(turn);
    member->setDisplayName(name);
    member->setFactionId(factionId);
    KVMapShipSprite* ship = m_host.getShipSprite();
    // Without a loaded ship the member is stored with ship id -1 rather than refused.
    member->setGameShipId(ship != nullptr && ship->getGameShip() != nullptr ? ship->getGameShip()->getId() : -1);
    member->setWeapon1Id(character->getWeapon1Id());

    if (row != nullptr) {
        // The draws run in table order, attributes first and then skills. Reordering them gives
        // different values for the same generator state.
        member->setAttQuickness(storyCharacterDraw(row->attributes[0]));
        member->setAttStrength(storyCharacterDraw(row->attributes[1]));
        member->setAttFortitude(storyCharacterDraw(row->attributes[2]));
        member->setAttWisdom(storyCharacterDraw(row->attributes[3]));
        member->setAttCharisma(storyCharacterDraw(row->attributes[4]));
        member->setAttResilience(storyCharacterDraw(row->attributes[5]));
        for (const StoryCharacterSkill& skill : row->skills) {
            member->setOwnSkill(skill.skill, storyCharacterDraw(skill.value));
        }
        member->setCrewSkinId(row->crewSkinId);
        member->setFaceId(row->faceId);
        member->setSkinAccessoryId(row->skinAccessoryId);
        member->setJobType(row->jobType);
    } else {
        const int danger2 = 2 * planet->getDanger();
        // Each attribute is 10 plus two rolls: rolls of 4 and 2 give 16. The first roll is kept in
        // a before the call because C++ does not fix the order in which arguments are evaluated;
        // two rolls inside one call could swap places between compilers.
        auto pair = [](int first, int second) { return 10 + first + second; };
        int a = rollDie(danger2);
        member->setAttQuickness(pair(a, rollDie(zone->getPopulationRating())));
        a = rollDie(2 * planet->getSize());
        member->setAttStrength(pair(a, rollDie(zone->getPopulationRating())));
        a = rollDie(danger2);
        member->setAttFortitude(pair(a, rollDie(zone->getMilitaryRating())));
        a = rollDie(zone->getGovRating());
        member->setAttWisdom(pair(a, rollDie(zone->getStarportRating())));
        // Whole-number division: an economy rating of 5 rolls a die of 2.
        a = rollDie(zone->getEconRating() / 2);
        member->setAttCharisma(pair(a, rollDie(zone->getLawType())));
        a = rollDie(danger2);
        member->setAttResilience(pair(a, rollDie(zone->getSpiceRating())));
        // The -1 is carried unchanged into the primary job row written below.
        member->setJobType(-1);
    }
    member->setCrewTypeId(crewType);
    member->setPayRate(payRate);
    member->setPayTurn(turn);
    // The insert returns the crew row's own id, a different value from characterId. The talent and
    // job rows below are written with this one, the trait rows with the other.
    const int crewId = gamedb::insertGameCharacter(*db, member);
    member->setId(crewId);

    // This character's gear is set after the crew row was inserted, so it needs its own update to
    // reach the save, and that must happen before the row is read back.
    if (storyCharacterId == 9037) {
        member->setArmorId(48);
        member->setWeapon1Id(208);
        member->setWeapon2Id(207);
        member->setMove1Id(118);
        gamedb::updateCharacterGear(*db, member);
        for (int i = 0; i < 8; ++i) {
            KVEGameTalentModel* talent = KVEGameTalentModel::create();
            talent->setGameCharacterId(crewId);
            // Eight rows, types 640 to 647, each at level 1.
            talent->setTalentType(640 + i);
            talent->setTalentLevel(1);
            gamedb::insertGameTalent(*db, talent);
        }
    }

    // Without a second job the primary job takes all the points the level grants.
    const int jobPoints = levelRow->getJob();
    int primaryLevel = jobPoints;
    int secondJob = 0;
    // With a single point the second job is dropped altogether: no row is written and secondJob
    // stays 0, so the model is not given one later either.
    if (row != nullptr && row->secondJob != 0 && jobPoints >= 2) {
        KVEGameJobModel* second = KVEGameJobModel::create();
        second->setGameCharacterId(crewId);
        second->setJobType(row->secondJob);
        second->setJobLevel(1);
        gamedb::insertGameJob(*db, second);
        // One point has gone to the second job and the primary is capped at 3: 2 points give 1, 4
        // give 3, and 6 still give 3.
        primaryLevel = std::min(jobPoints - 1, 3);
        secondJob = row->secondJob;
    }
    KVEGameJobModel* primary = KVEGameJobModel::create();
    primary->setGameCharacterId(crewId);
    primary->setJobType(member->getJobType());
    primary->setJobLevel(primaryLevel);
    primary->setExperience(0);
    gamedb::insertGameJob(*db, primary);

    // From here recruit, not member, is the model that is completed and put aboard. It is read
    // before the trait rows exist, which is why the traits are loaded separately below.
    KVEGameCharacterModel* recruit = gamedb::readGameCharacter(*db, characterId);
    if (row != nullptr) {
        for (int traitId : row->traits) {
            if (traitId == 0) {
                break;
            }
            KVEGameCharacterTraitModel* trait = KVEGameCharacterTraitModel::create();
            trait->setGameCharacterId(characterId);
            trait->setTraitId(traitId);
            trait->setCharacterKnows(1);
            trait->setOptionId(0);
            gamedb::insertGameCharacterTrait(*db, trait);
        }
    }
    // Must follow the inserts above, or the new traits would be absent from the model.
    recruit->setTraits(gamedb::readGameCharacterTraits(*db, recruit->getGameCharacterId()));
    recruit->setJobSkills(gamedb::sumGameCharacterJobSkills(*db, recruit->getId()));
    recruit->setCharacterType(data->readCharacterType(recruit->getCharacterId()));
    recruit->setJobName(data->readJobConfigName(recruit->getJobType(), true));
    if (secondJob != 0) {
        recruit->setJobType2(secondJob);
    }
    loadCrewEquipment(recruit, data);
    sumCrewEffects(recruit, data);
    recruit->setTalentCount(gamedb::countGameCharacterTalents(*db, recruit->getGameCharacterId()));
    recruit->setJobLevelTotal(gamedb::sumGameCharacterJobLevels(*db, recruit->getGameCharacterId()));
    if (sg::SGArray* effects = gamedb::readCharacterTraitEffects(*db, recruit->getGameCharacterId())) {
        for (sg::SGObject* object : *effects) {
            if (auto* effect = dynamic_cast<KVEEffectModel*>(object)) {
                recruit->addCharacterEffect(effect);
            }
        }
    }
    // The maxima are read only once traits, skills, equipment and effects are on the model. They
    // replace the 100 points given at the start and are then saved.
    recruit->setHealth(recruit->getMaxHealth());
    recruit->setSpirit(recruit->getMaxSpirit());
    gamedb::updateCharacterHealthSpirit(*db, recruit);

    // With no ship figure the recruit exists in the save alone. A ship that has no crew yet gets
    // its dictionary here.
    if (ship != nullptr) {
        if (ship->getCrew() == nullptr) {
            ship->setCrew(sg::SGDictionary::create());
        }
        ship->getCrew()->setObject(recruit, recruit->getGameCharacterId());
    }
    // Comes after the recruit is added, so the refresh finds the new member in the crew.
    m_host.refreshShipCrewTotals();

    steps.writeCaptainsLog(storyText("Recruited %s %s (level %d %s) in %s.", crewRankName(crewType),
                                     name.c_str(), level, data->readJobConfigName(member->getJobType(), false).c_str(),
                                     zone->getName().c_str()),
                           8, m_host.mapRegionId());
    return characterId;
}
