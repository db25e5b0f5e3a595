// A new game's ship, its captain, the fixed officers and the crew hired for
// the ship's stations.
#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "db/gamedb/CCGGameDb.h"
#include "combat/KVEnemyOutfit.h"
#include "db/gamedb/CharacterTraits.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Ships.h"
#include "db/gamedb/Talents.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEGameJobModel.h"
#include "models/crew/KVEGameTalentModel.h"
#include "models/crew/KVEJobConfigModel.h"
#include "models/profile/KVEGameNewCharacterModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "newgame/KVNewGameStart.h"
#include "rules/KVAppearance.h"
#include "rules/KVNameGenerators.h"
#include "rules/KVRandom.h"
#include "rules/KVTraitTables.h"

namespace {

// The compartment type handed to readShipDeckCompartment when the hyperwarp choice swaps the new
// ship's drive.
constexpr int kStartDriveType = 9;
// Added to the captain's own traits when the luck booster was chosen, with or without a
// profession.
constexpr int kStartLuckTrait = 140;
// When a roll contains this trait, writeStartingTraits marks it as known and leaves the rest of
// that roll unknown.
constexpr int kAlwaysKnownStartTrait = 50;
// The job of the crew member every new ship starts with.
constexpr int kFixedCrewJob = 2;

}  // namespace

// One kind of person the start hires besides the captain.
struct KVNewGameStart::Hire {
    // Names the one rolled attribute that receives attributeBonus. With None the bonus is ignored,
    // whatever its value.
    enum class CrewAttribute { None, Quickness, Fortitude, Resilience };
    // Which talents a hire receives.
    enum class CrewTalents { None, FirstOfficer, SecondOfficer, ThirdOfficer, FixedCrew, Station, Security, Job6, Job8 };

    // Decides more than rank: an officer takes the officer experience, level and job level,
    // becomes crew type 2, and gets no generated skills, only those listed in the skills field.
    bool officer = false;
    // Gives a crew member status 2, as officers have, instead of 1. Experience, level, job level
    // and crew type 3 stay those of ordinary crew.
    bool extra = false;
    int jobType = 0;
    int payRate = 0;
    int storyCharacterId = 0;
    CrewAttribute attribute = CrewAttribute::None;
    int attributeBonus = 0;
    std::vector<std::pair<int, int>> skills;  // skill index (column order), value
    CrewTalents talents = CrewTalents::None;
    // Read only when talents is Station. It must then be a real station, because it indexes the
    // rotation table and the per-station counters.
    Station station = kNoStation;
};

namespace {

// Skill indexes in column order, for the fixed skills of officers.
enum StartCrewSkill { kStartSkEvasion, kStartSkTactics, kStartSkRepair, kStartSkDoctor, kStartSkCommand, kStartSkIntimidate };

// Sets the value outright instead of adding to it, so it replaces whatever the person held before.
// An index outside the enum is ignored.
void startSetSkill(KVEGameCharacterModel* person, int skill, int value)
{
    switch (skill) {
    case kStartSkEvasion: person->setSkEvasion(value); break;
    case kStartSkTactics: person->setSkTactics(value); break;
    case kStartSkRepair: person->setSkRepair(value); break;
    case kStartSkDoctor: person->setSkDoctor(value); break;
    case kStartSkCommand: person->setSkCommand(value); break;
    case kStartSkIntimidate: person->setSkIntimidate(value); break;
    default: break;
    }
}

// Rotations of the station talents, by station.
const std::vector<int> kStationRotations[5] = {
    {37, 39, 41, 40},       // pilot
    {207, 209, 208},        // navigation
    {189, 191, 190, 191},   // electronics
    {507, 200, 318, 444},   // gunnery
    {171, 175, 173, 173},   // ship operations
};

// The talents of the officers and crew hired outside the stations; an
// officer's second talent comes with a higher starting level, an extra's
// talents go round by their number.
constexpr int kFirstOfficerTalent = 254;
// The first entry is given to every second officer, the other only from officer level 3. The third
// officer's pair below works the same way.
constexpr int kSecondOfficerTalents[2] = {160, 509};
constexpr int kThirdOfficerTalents[2] = {150, 147};
constexpr int kFixedCrewTalent = 180;
// The extras' tables must keep exactly four entries: hire wraps its index with i % 4 and
// talentTypesHandedOut copies four from a bare pointer. A repeated entry makes that talent come up
// more often.
constexpr int kSecurityTalents[4] = {217, 219, 315, 315};
constexpr int kJob6Talents[4] = {226, 225, 227, 227};
constexpr int kJob8Talents[4] = {238, 238, 238, 238};

// The index is not checked, so callers must pass one of the five stations and never kNoStation.
// The rows of the table have to stay in the order of the Station values.
const std::vector<int>& startStationRotation(int station) { return kStationRotations[station]; }

}  // namespace

// Looks the component up in a short list of pairs and returns its replacement, or the same id when
// there is none: 8 becomes 324, while 50 stays 50. No replacement is itself a key, so a second
// call changes nothing.
int KVNewGameStart::hyperwarpComponent(int componentId)
{
    static const std::pair<int, int> kUpgrades[] = {{8, 324}, {96, 325}, {99, 326}, {101, 327}, {103, 328}, {316, 329}};
    for (const auto& [from, to] : kUpgrades) {
        if (componentId == from) {
            return to;
        }
    }
    return componentId;
}


// Picks the station with strictly the most points. Ship operations also wins when it ties for the
// most, so five zeros give kShipOps. The comparison is relative: a sole leader is returned even at
// zero or below. What remains is a tie for the lead among the other four stations with ship
// operations behind it.
KVNewGameStart::Station KVNewGameStart::pickStation(int pilot, int navigation, int electronics, int gunnery,
                                                    int shipOps)
{
    if (pilot > shipOps && pilot > navigation && pilot > electronics && pilot > gunnery) {
        return kPilot;
    }
    if (navigation > shipOps && navigation > pilot && navigation > electronics && navigation > gunnery) {
        return kNavigation;
    }
    if (electronics > shipOps && electronics > navigation && electronics > pilot && electronics > gunnery) {
        return kElectronics;
    }
    if (gunnery > shipOps && gunnery > navigation && gunnery > electronics && gunnery > pilot) {
        return kGunnery;
    }
    if (shipOps >= pilot && shipOps >= navigation && shipOps >= electronics && shipOps >= gunnery) {
        return kShipOps;
    }
    // This order must match the Station values, since the loop turns the index back into a
    // station. The first one above zero wins: pilot 5, navigation 5 and ship operations 1 give
    // kPilot. If the tied leaders have nothing above zero, the result is kNoStation.
    const int points[5] = {pilot, navigation, electronics, gunnery, shipOps};
    for (int station = kPilot; station <= kShipOps; ++station) {
        if (points[station] > 0) {
            return static_cast<Station>(station);
        }
    }
    return kNoStation;
}

// Builds a zone that is only a carrier for ratings: it is filled in memory and not inserted here.
// writeCaptain keeps it in m_ratingsZone, and hire passes it on when the traits of each hire are
// written.
KVEMapZoneModel* KVNewGameStart::professionRatingsZone(int option4, int factionId)
{
    struct Ratings {
        int econ, military, gov, danger, zoneType;
    };
    static const Ratings kByOption[] = {
        {5, 7, 7, 5, 3},  // any other value
        {5, 7, 3, 5, 5}, {3, 5, 3, 5, 8}, {7, 7, 5, 5, 8}, {5, 7, 7, 5, 1}, {7, 3, 7, 5, 7},
        {5, 5, 3, 7, 9}, {5, 5, 7, 3, 6}, {5, 7, 7, 5, 3}, {8, 5, 5, 7, 10}, {5, 8, 5, 7, 6},
        {7, 3, 7, 5, 7}, {5, 8, 5, 7, 1}, {3, 7, 3, 7, 5}, {5, 3, 5, 7, 6},
    };
    // Options 1 to 14 index their own row, and 0, negatives and anything above 14 fall back to row
    // 0. Option 4 gives economy 5, military 7, government 7, danger 5 and zone type 1. A new row
    // needs the upper bound raised with it.
    const Ratings& r = kByOption[option4 >= 1 && option4 <= 14 ? option4 : 0];
    KVEMapZoneModel* zone = KVEMapZoneModel::create();
    zone->setFactionId(factionId);
    zone->setEconRating(r.econ);
    zone->setMilitaryRating(r.military);
    zone->setGovRating(r.gov);
    zone->setDangerRating(r.danger);
    zone->setZoneType(r.zoneType);
    return zone;
}

// Writes one row for each rolled trait and decides which ones the player knows from the start.
// Normally these are the first two of the roll, so the order returned by rollTraitIds matters.
void KVNewGameStart::writeStartingTraits(CCGGameDb* save, int characterId, KVEMapZoneModel* ratings)
{
    const std::vector<int> traits = rollTraitIds(ratings, true, -1);
    // The whole roll is searched before any row is written, because trait 50 in a late position
    // also hides the first two. A roll of 12, 50, 7 is written as unknown, known, unknown; 12, 30,
    // 7 as known, known, unknown.
    const bool knowsOnlyFifty = std::find(traits.begin(), traits.end(), kAlwaysKnownStartTrait) != traits.end();
    for (size_t i = 0; i < traits.size(); ++i) {
        KVEGameCharacterTraitModel* trait = KVEGameCharacterTraitModel::create();
        trait->setGameCharacterId(characterId);
        trait->setTraitId(traits[i]);
        int knows = 0;
        if (traits[i] == kAlwaysKnownStartTrait || (!knowsOnlyFifty && i < 2)) {
            knows = 1;
        }
        trait->setCharacterKnows(knows);
        trait->setOptionId(0);
        gamedb::insertGameCharacterTrait(*save, trait);
    }
}

// Makes one insert at level 1 for each call and does not look at what the person already has. The
// character must have been inserted first, since its id goes into the row.
void KVNewGameStart::giveTalent(int characterId, int talentType)
{
    KVEGameTalentModel* talent = KVEGameTalentModel::create();
    talent->setGameCharacterId(characterId);
    talent->setTalentType(talentType);
    talent->setTalentLevel(1);
    gamedb::insertGameTalent(*m_save, talent);
}

// Hands out as many talents as the captain's crew talent count. The counters are members, so the
// rotation carries on from one hire of a station to the next instead of starting again.
void KVNewGameStart::giveStationTalents(int characterId, Station station)
{
    const std::vector<int>& rotation = startStationRotation(station);
    const int count = m_choices.captain->getCrewTalentCount();
    for (int i = 0; i < count; ++i) {
        int talentType = 0;
        // The first three hires of a station open with its leading talent. The rotation counter
        // moves on all the same: from zeroed counters, pilots with one talent each get 37, 37, 37,
        // then entry 3, which is 40, then 37 again as 4 % 4 is 0.
        if (i == 0 && m_firstTalentCount[station] < 3) {
            ++m_firstTalentCount[station];
            talentType = rotation[0];
        } else {
            // Wraps by the row's own size because the rows differ in length; navigation has three
            // entries and the others four.
            talentType = rotation[static_cast<size_t>(m_rotation[station]) % rotation.size()];
        }
        ++m_rotation[station];
        giveTalent(characterId, talentType);
    }
}

// Writes the captain's character, game character, traits and job. It needs m_shipId, so the ship
// must exist already, and it sets m_ratingsZone, so it has to run before the first hire. Without a
// profession the job types are 0, no profession traits are written and the default ratings apply.
void KVNewGameStart::writeCaptain()
{
    KVEGameNewCharacterModel* captain = m_choices.captain;
    KVEJobConfigModel* profession = m_choices.professionConfig;

    KVECharacterModel* character = KVECharacterModel::create();
    character->setCharacterId(1);
    // Two points of health for each point of fortitude on top of 100, so fortitude 15 gives 130.
    character->setHealth(2 * captain->getAttFortitude() + 100);
    character->setSpirit(100);
    character->setStatus(2);
    character->setExperience(captain->getCaptainExperience());
    character->setLevel(captain->getCaptainLevel());
    // The id returned here ties the game character, job and trait rows below to this character.
    const int characterId = m_save->insertCharacter(character);

    KVEGameCharacterModel* person = KVEGameCharacterModel::create();
    person->setGameCharacterId(characterId);
// The list macro applies this to each skill it names, so a skill in that list needs a getter on
// the new-character model and a setter of the same name on the game character.
#define KV_START_COPY_SKILL(Name, member) person->set##Name(captain->get##Name());
    KVE_NEW_CAPTAIN_SKILLS(KV_START_COPY_SKILL)
#undef KV_START_COPY_SKILL
    person->setAttQuickness(captain->getAttQuickness());
    person->setAttStrength(captain->getAttStrength());
    person->setAttFortitude(captain->getAttFortitude());
    person->setAttWisdom(captain->getAttWisdom());
    person->setAttCharisma(captain->getAttCharisma());
    person->setAttResilience(captain->getAttResilience());
    person->setCrewSkinId(m_choices.outfitId);
    person->setFaceId(m_choices.headId);
    person->setSkinAccessoryId(m_choices.accessoryId);
    person->setStoryCharacterId(1);
    person->setCreatedTurn(1);
    person->setDisplayName(m_choices.captainName);
    person->setFactionId(m_choices.factionId);
    person->setGameShipId(m_shipId);
    person->setCrewTypeId(1);
    // This is the profession's own id, while the job row further down takes its job type from
    // option 3. The two values are not interchangeable.
    person->setJobType(profession != nullptr ? profession->getId() : 0);
    person->setPayRate(0);
    gamedb::insertGameCharacter(*m_save, person);

    KVEGameJobModel* job = KVEGameJobModel::create();
    job->setGameCharacterId(characterId);
    job->setJobLevel(captain->getCaptainJobLevel());
    job->setJobType(profession != nullptr ? profession->getOption3() : 0);
    job->setExperience(0);
    // Has to be set before hire is called, as the traits of the crew are written with this zone.
    m_ratingsZone =
        professionRatingsZone(profession != nullptr ? profession->getOption4() : 0, m_choices.factionId);
    std::vector<int> known;
    if (profession != nullptr) {
        // Options 1 and 2 are used directly as trait ids, and everything in this list is written
        // as known.
        known = {profession->getOption1(), profession->getOption2()};
    }
    if (m_choices.luckBooster) {
        known.push_back(kStartLuckTrait);
    }
    for (int traitId : known) {
        KVEGameCharacterTraitModel* trait = KVEGameCharacterTraitModel::create();
        trait->setGameCharacterId(characterId);
        trait->setTraitId(traitId);
        trait->setCharacterKnows(1);
        trait->setOptionId(0);
        gamedb::insertGameCharacterTrait(*m_save, trait);
    }
    gamedb::insertGameJob(*m_save, job);
}

// Turns one role into saved rows and returns the new character's id. Character, traits, game
// character and job are written for everybody; talents come last and depend on the role. It relies
// on m_shipId and m_ratingsZone from the earlier steps, and on a starting zone that is not null.
int KVNewGameStart::hire(const Hire& role)
{
    KVEGameNewCharacterModel* captain = m_choices.captain;
    KVECharacterModel* character = KVECharacterModel::create();
    character->setCharacterId(2);
    // A fixed value, inserted before the attributes are rolled. Unlike the captain's, a hire's
    // health does not follow from fortitude.
    character->setHealth(110);
    character->setSpirit(100);
    if (role.officer) {
        character->setStatus(2);
        character->setExperience(captain->getOfficerExperience());
        character->setLevel(captain->getOfficerLevel());
    } else {
        character->setStatus(role.extra ? 2 : 1);
        character->setExperience(captain->getCrewExperience());
        character->setLevel(captain->getCrewLevel());
    }
    const int characterId = m_save->insertCharacter(character);
    // Goes through a replaceable writer instead of naming writeStartingTraits, and takes the id
    // just returned by the insert.
    m_traitWriter(m_save, characterId, m_ratingsZone);

    KVEGameCharacterModel* person = KVEGameCharacterModel::create();
    person->setGameCharacterId(characterId);
    // One flip serves outfit, head and name, so the three agree with each other. The captain's
    // outfit and head are passed along to their draws.
    const bool male = coinFlip();
    person->setCrewSkinId(randomOutfitId(male, m_choices.outfitId));
    person->setFaceId(randomHeadId(male, m_choices.headId));
    person->setSkinAccessoryId(0);
    person->setDisplayName(randomPersonName(male, m_choices.factionId));
    person->setStoryCharacterId(role.storyCharacterId);
    person->setCreatedTurn(2);
    person->setFactionId(m_choices.factionId);
    person->setGameShipId(m_shipId);
    // Each attribute gets its own two rolls on a base of 12. The role's bonus is added afterwards,
    // to one attribute at most.
    person->setAttQuickness(12 + rollDie(7) + rollDie(7));
    person->setAttStrength(12 + rollDie(7) + rollDie(7));
    person->setAttFortitude(12 + rollDie(7) + rollDie(7));
    person->setAttWisdom(12 + rollDie(7) + rollDie(7));
    person->setAttCharisma(12 + rollDie(7) + rollDie(7));
    person->setAttResilience(12 + rollDie(7) + rollDie(7));
    switch (role.attribute) {
    case Hire::CrewAttribute::Quickness: person->setAttQuickness(person->getAttQuickness() + role.attributeBonus); break;
    case Hire::CrewAttribute::Fortitude: person->setAttFortitude(person->getAttFortitude() + role.attributeBonus); break;
    case Hire::CrewAttribute::Resilience: person->setAttResilience(person->getAttResilience() + role.attributeBonus); break;
    case Hire::CrewAttribute::None: break;
    }
    person->setPayTurn(kStartTurn);
    person->setHomeMapZoneId(m_position.startingZone->getId());
    person->setCrewTypeId(role.officer ? 2 : 3);
    person->setPayRate(role.payRate);
    person->setJobType(role.jobType);
    // Fixed skills are set after the generated ones, so they win if a role ever has both. In the
    // roles built here only officers list skills.
    if (!role.officer) {
        rollGeneratedSkills(person);
    }
    for (const auto& [skill, value] : role.skills) {
        startSetSkill(person, skill, value);
    }
    gamedb::insertGameCharacter(*m_save, person);

    KVEGameJobModel* job = KVEGameJobModel::create();
    job->setGameCharacterId(characterId);
    job->setJobType(role.jobType);
    job->setJobLevel(role.officer ? captain->getOfficerJobLevel() : captain->getCrewJobLevel());
    job->setExperience(0);
    gamedb::insertGameJob(*m_save, job);

    // With manual talents the person, traits and job are already saved at this point; only the
    // talents are left out.
    if (m_choices.manualTalents) {
        return characterId;
    }
    const int talentCount = captain->getCrewTalentCount();
    switch (role.talents) {
    case Hire::CrewTalents::FirstOfficer:
        giveTalent(characterId, kFirstOfficerTalent);
        break;
    case Hire::CrewTalents::SecondOfficer:
    case Hire::CrewTalents::ThirdOfficer: {
        const int* talents =
            role.talents == Hire::CrewTalents::SecondOfficer ? kSecondOfficerTalents : kThirdOfficerTalents;
        giveTalent(characterId, talents[0]);
        // This tests the officers' character level, not their job level. A third officer at level
        // 2 gets talent 150 alone, and at level 3 gets 150 and 147.
        if (captain->getOfficerLevel() >= 3) {
            giveTalent(characterId, talents[1]);
        }
        break;
    }
    case Hire::CrewTalents::FixedCrew:
        giveTalent(characterId, kFixedCrewTalent);
        break;
    case Hire::CrewTalents::Station:
        giveStationTalents(characterId, role.station);
        break;
    case Hire::CrewTalents::Security:
    case Hire::CrewTalents::Job6:
    case Hire::CrewTalents::Job8: {
        const int* talents = role.talents == Hire::CrewTalents::Security
                                 ? kSecurityTalents
                                 : (role.talents == Hire::CrewTalents::Job6 ? kJob6Talents : kJob8Talents);
        // The index starts at 0 for each person, unlike the stations' running counter, so all
        // security hires get the same set. A count of 5 gives 217, 219, 315, 315, 217.
        for (int i = 0; i < talentCount; ++i) {
            giveTalent(characterId, talents[i % 4]);
        }
        break;
    }
    case Hire::CrewTalents::None:
        break;
    }
    return characterId;
}

// Runs the whole sequence: make the ship, write the captain, swap the drive if chosen, hire two
// officers who are not part of the plan, then read the ship's summary and hire whatever planCrew
// lists. Each step uses ids or members set by the one before it, so the order is fixed.
void KVNewGameStart::writeShipAndCrew()
{
    KVEGameNewCharacterModel* captain = m_choices.captain;
    KVEShipTypeModel* shipType = captain->getShip();
    // Every person written below stores this id as their ship. A captain without a ship type still
    // gets a ship, with type id 0.
    m_shipId = gamedb::createShipDatabase(*m_save, shipType != nullptr ? shipType->getId() : 0, m_position.tileX,
                                          m_position.tileY, shipType != nullptr ? shipType->getShipTypeName() : "");
    gamedb::updateShipActive(*m_save, m_shipId);
    writeCaptain();

    if (m_choices.hyperwarp) {
        // The new save's only ship is the one just made.
        KVEShipDeckCompartmentModel* drive = gamedb::readShipDeckCompartment(*m_save, m_shipId, kStartDriveType);
        // An id of -1 counts as no drive found. A drive whose component has no upgrade is written
        // back with the component it had.
        if (drive != nullptr && drive->getId() != -1) {
            drive->setShipComponentId(hyperwarpComponent(drive->getShipComponentId()));
            gamedb::updateShipDeckCompartment(*m_save, drive);
        }
    }

    // Shared shape of the three officers with fixed skills: pay 40 and 4 extra quickness. Only
    // job, story id, skills and talents differ.
    auto fixedOfficer = [](int jobType, int story, std::vector<std::pair<int, int>> skills, Hire::CrewTalents talents) {
        Hire role;
        role.officer = true;
        role.jobType = jobType;
        role.payRate = 40;
        role.storyCharacterId = story;
        role.attribute = Hire::CrewAttribute::Quickness;
        role.attributeBonus = 4;
        role.skills = std::move(skills);
        role.talents = talents;
        return role;
    };
    // These two are hired whatever the ship's berths are; planCrew takes three officer berths off
    // its count before it plans any more.
    hire(fixedOfficer(12, 2, {{kStartSkDoctor, 4}, {kStartSkEvasion, 2}}, Hire::CrewTalents::FirstOfficer));
    hire(fixedOfficer(34, 2, {{kStartSkCommand, 4}, {kStartSkIntimidate, 2}}, Hire::CrewTalents::SecondOfficer));

    // Read only now, when the ship and its drive are final. Without a summary there is nothing to
    // plan from, and the new game keeps just the captain and the two officers above.
    KVEShipComponentModel* summary = gamedb::readShipSummary(*m_save, m_shipId);
    if (summary == nullptr) {
        return;
    }
    const CrewPlan plan = planCrew(summary->getSkPilot(), summary->getSkNavigation(), summary->getSkElectronics(),
                                   summary->getSkGunnery(), summary->getSkShipOps(), summary->getHoldsCrew(),
                                   summary->getHoldsOfficer(), captain->getOfficerJobLevel(),
                                   captain->getCrewJobLevel());
    // The plan is carried out in its own order, which also decides which hires of a station
    // receive the leading talent.
    for (const PlannedHire& planned : plan.hires) {
        Hire role;
        role.station = planned.station;
        switch (planned.kind) {
        case CrewHire::ThirdOfficer:
            role = fixedOfficer(33, 3, {{kStartSkRepair, 4}, {kStartSkTactics, 2}}, Hire::CrewTalents::ThirdOfficer);
            break;
        case CrewHire::FixedCrew:
            role.jobType = kFixedCrewJob;
            role.payRate = 20;
            role.talents = Hire::CrewTalents::FixedCrew;
            break;
        case CrewHire::StationCrew:
            role.jobType = stationJob(planned.station);
            role.payRate = planned.station == kElectronics ? 15 : 20;
            role.talents = Hire::CrewTalents::Station;
            break;
        // talents stays None here, so hire gives a station officer no talents. planCrew makes
        // officers only for pilot, navigation and gunnery, which is why the last branch stands for
        // gunnery.
        case CrewHire::StationOfficer:
            role.officer = true;
            role.jobType = stationJob(planned.station);
            role.payRate = 40;
            role.attributeBonus = 5;
            if (planned.station == kPilot) {
                role.storyCharacterId = 2;
                role.attribute = Hire::CrewAttribute::Quickness;
                role.skills = {{kStartSkCommand, 2}, {kStartSkTactics, 2}};
            } else if (planned.station == kNavigation) {
                role.attribute = Hire::CrewAttribute::Resilience;
                role.skills = {{kStartSkTactics, 3}, {kStartSkRepair, 1}};
            } else {
                role.attribute = Hire::CrewAttribute::Fortitude;
                role.skills = {{kStartSkIntimidate, 2}, {kStartSkTactics, 2}};
            }
            break;
        case CrewHire::Security:
        case CrewHire::Job6:
        case CrewHire::Job8:
            // The extras have no station: their job types 5, 6 and 8 add nothing in hirePoints,
            // and planCrew places them by count alone.
            role.extra = true;
            role.payRate = 30;
            role.jobType = planned.kind == CrewHire::Security ? 5 : (planned.kind == CrewHire::Job6 ? 6 : 8);
            role.talents = planned.kind == CrewHire::Security
                               ? Hire::CrewTalents::Security
                               : (planned.kind == CrewHire::Job6 ? Hire::CrewTalents::Job6 : Hire::CrewTalents::Job8);
            break;
        }
        hire(role);
    }
}

// Collects the types from the same tables that hire reads, so a change there shows up here by
// itself. The 37 table entries come down to 30 different types, returned in ascending order.
std::vector<int> KVNewGameStart::talentTypesHandedOut()
{
    std::vector<int> types = {kFirstOfficerTalent, kFixedCrewTalent};
    types.insert(types.end(), std::begin(kSecondOfficerTalents), std::end(kSecondOfficerTalents));
    types.insert(types.end(), std::begin(kThirdOfficerTalents), std::end(kThirdOfficerTalents));
    for (const int* extras : {kSecurityTalents, kJob6Talents, kJob8Talents}) {
        types.insert(types.end(), extras, extras + 4);
    }
    for (const std::vector<int>& rotation : kStationRotations) {
        types.insert(types.end(), rotation.begin(), rotation.end());
    }
    std::sort(types.begin(), types.end());
    // unique only drops equal neighbours, so the sort has to come first.
    types.erase(std::unique(types.begin(), types.end()), types.end());
    return types;
}

// The inverse of the job cases in hirePoints: the two must agree, or a hired station would lose no
// points in the plan. A value outside the five stations gives job 0, for which hirePoints has no
// case.
int KVNewGameStart::stationJob(Station station)
{
    static const int kJobOfStation[5] = {24, 16, 3, 4, 1};
    return station >= kPilot && station <= kShipOps ? kJobOfStation[station] : 0;
}

// Tells how many of the ship's station points one person covers. Each comparison adds 1 when true:
// a pilot at job level 3 covers 4 + 1 pilot and 2 + 1 navigation, one at level 2 covers 4 and 2.
// Fields a case does not set keep their defaults.
KVNewGameStart::StationPoints KVNewGameStart::hirePoints(int jobType, int jobLevel)
{
    const int l = jobLevel;
    StationPoints p;
    switch (jobType) {
    case 1:  // ship operations
        p.shipOps = 4 + (l >= 4);
        p.gunnery = 1 + (l >= 3);
        break;
    case kFixedCrewJob:
        p.electronics = 1;
        p.shipOps = 2;
        break;
    case 3:  // electronics
        p.electronics = 4 + (l >= 6);
        p.gunnery = (l >= 3) + (l >= 6);
        p.shipOps = 2 + (l >= 5);
        break;
    case 4:  // gunnery
        p.shipOps = 2;
        p.gunnery = 3 + (l >= 1);
        break;
    case 16:  // navigation
        p.navigation = 4 + (l >= 3);
        break;
    case 24:  // pilot
        p.pilot = 4 + (l >= 3);
        p.navigation = 2 + (l >= 3);
        break;
    default:
        break;
    }
    return p;
}

// Works only on the numbers passed in, without the save and without random draws, so equal input
// gives an equal plan. With 5 crew berths, 3 officer berths and ship operations points to fill,
// the plan is fixed crew, ship operations, security, ship operations, security, and no crew berth
// is left.
KVNewGameStart::CrewPlan KVNewGameStart::planCrew(int pilot, int navigation, int electronics, int gunnery,
                                                  int shipOps, int crewBerths, int officerBerths, int officerJobLevel,
                                                  int crewJobLevel)
{
    CrewPlan plan;
    int points[5];
    points[kPilot] = pilot;
    points[kNavigation] = navigation;
    points[kElectronics] = electronics;
    points[kGunnery] = gunnery;
    points[kShipOps] = shipOps;
    int crewLeft = crewBerths;
    // Three berths come off first; by this time writeShipAndCrew has written the captain and two
    // officers. The third officer therefore needs at least four officer berths.
    int officersLeft = officerBerths - 3;
    // The first two passes of the loop hire for ship operations without asking pickStation,
    // whatever the points say.
    int openingShipOps = 2;
    int securityExtras = 2;
    int job6Extras = 1;
    int job8Extras = 1;
    bool stationOfficer[5] = {false, false, false, false, false};

    if (officersLeft >= 1) {
        plan.hires.push_back({CrewHire::ThirdOfficer, kNoStation});
        --officersLeft;
    }
    plan.hires.push_back({CrewHire::FixedCrew, kNoStation});
    --crewLeft;
    // Points may drop below zero when a person covers more than the ship asks for. pickStation
    // allows for that, since it compares the stations with each other.
    auto takePoints = [&points](const StationPoints& used) {
        points[kPilot] -= used.pilot;
        points[kNavigation] -= used.navigation;
        points[kElectronics] -= used.electronics;
        points[kGunnery] -= used.gunnery;
        points[kShipOps] -= used.shipOps;
    };
    takePoints(hirePoints(kFixedCrewJob, crewJobLevel));

    while (crewLeft > 0) {
        Station station = kShipOps;
        if (openingShipOps > 0) {
            --openingShipOps;
        } else {
            station = pickStation(points[kPilot], points[kNavigation], points[kElectronics], points[kGunnery],
                                  points[kShipOps]);
            // The points no longer change after this, so each further pass ends here too and
            // counts the remaining berths down without a hire.
            if (station == kNoStation) {
                --crewLeft;
                continue;
            }
        }
        const bool officerStation = station == kPilot || station == kNavigation || station == kGunnery;
        bool officer = false;
        // An officer takes an officer berth and leaves crewLeft alone. Each of the three stations
        // gets at most one, so only a few passes can leave crewLeft as it was, and the loop still
        // ends.
        if (officerStation && !stationOfficer[station] && officersLeft >= 1) {
            stationOfficer[station] = true;
            --officersLeft;
            officer = true;
            plan.hires.push_back({CrewHire::StationOfficer, station});
        } else {
            --crewLeft;
            plan.hires.push_back({CrewHire::StationCrew, station});
        }

        // Uses the job level of the person really hired: a pilot officer at job level 3 takes off
        // 5 and 3, a pilot crew member at level 1 takes off 4 and 2.
        takePoints(hirePoints(stationJob(station), officer ? officerJobLevel : crewJobLevel));

        // Each of the first four station hires is followed by one extra: security twice, then job
        // 6, then job 8. An extra uses a crew berth even when the station hire was an officer.
        if (securityExtras > 0) {
            --securityExtras;
            plan.hires.push_back({CrewHire::Security, kNoStation});
        } else if (job6Extras > 0) {
            --job6Extras;
            plan.hires.push_back({CrewHire::Job6, kNoStation});
        } else if (job8Extras > 0) {
            --job8Extras;
            plan.hires.push_back({CrewHire::Job8, kNoStation});
        } else {
            continue;
        }
        --crewLeft;
    }
    plan.crewBerthsLeft = crewLeft;
    plan.officerBerthsLeft = officersLeft;
    return plan;
}
