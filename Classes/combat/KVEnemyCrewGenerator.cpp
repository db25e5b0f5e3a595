/*
 * Builds the enemy side of a crew fight and stores it in the game database, up to four members
 * with their job, talents and place in the fight. generate() settles the story overrides and one
 * level for the whole crew, then fills the slots in order. crewKind() supplies the numbers of the
 * crew's kind and fillJobRoller() the job weights, along with a row that can still raise a member
 * or make him a story member. The leader's name is shared by the slots and used up by whoever
 * takes it, so slot order matters. Within a slot, rank comes before job, and job before name,
 * skills and inserts.
 */
#include "combat/KVEnemyCrewGenerator.h"

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <iterator>
#include <map>
#include <utility>

#include "combat/KVEnemyGeneration.h"
#include "combat/KVEnemyOutfit.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/CharacterTraits.h"
#include "db/gamedb/CharacterUpdates.h"
#include "db/gamedb/Combatants.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/KVESavepoint.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVECharacterModel.h"
#include "models/crew/KVECharacterTypeModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEGameCombatCharacterModel.h"
#include "models/crew/KVEGameJobModel.h"
#include "models/world/KVEGameContactModel.h"
#include "rules/KVRules.h"

// File-local names live in a namespace of their own: the unity build puts
// this file beside other generators with constants of the same names.
namespace enemycrew {
namespace {

// Crew types (GameCharacter.crewTypeId) the generation gives.
constexpr int kCrewOfficer = 2;
// Three numberings overlap in these constants: 4 is a vat-grown crew type, a vat-grown character
// type and the Rideze kind of crew. Compare a value only with constants of its own group.
constexpr int kCrewOrdinary = 3;
constexpr int kCrewVatGrown = 4;
constexpr int kCrewMachine = 5;

// Character types (CharacterType rows).
constexpr int kHuman = 2;
constexpr int kRideze = 3;
constexpr int kVatGrown = 4;
constexpr int kMachine = 5;
constexpr int kDuvori = 6;

// Kinds of enemy crew with rules of their own.
constexpr int kRidezeCrew = 4;
constexpr int kVatCrew = 7;
constexpr int kMachineCrew = 9;
constexpr int kDuvoriCrew = 10;

constexpr int kMembers = 4;
constexpr int kMaxJobLevel = 36;
// Limits the rolled attributes only; applyStoryStatistics() runs afterwards and may go beyond it.
constexpr int kAttributeCap = 30;
constexpr int kDuvoriTrait = 214;
// No weight list contains this job: generate() sets it over whatever a vat-grown member rolled.
constexpr int kVatGrownJob = 1004;
constexpr int kEnemySide = 1;
constexpr int kCrewCombat = 2;

// Story ids that change the crew.
constexpr int kStoryTwoMachines = 2023;
// This story and the one before it leave slots empty only when the crew is a machine crew.
constexpr int kStoryMachinesWithOfficer = 2024;
constexpr int kStoryDuvoriJobs = 9029;
constexpr int kStoryShriveling = 9041;
constexpr int kStoryLeader = 4104;
constexpr int kStoryMarksman = 4102;
constexpr int kStoryBruiserPair = 3210;

// The look and equipment a story member is made with.
struct StoryMember {
    // storyId is the key of the lookup, so each id may appear only once: the first match wins.
    int storyId;
    int crewSkinId;
    int faceId;
    int skinAccessoryId;
    int armorId;  // 0: no gear of its own
    int weapon1Id;
    int move1Id;
};

// A zero look or zero gear here is never written to a member: hasStoryLook() and
// hasStoryStatistics() decide which half of a row is used. Only the leader and the marksman use
// both.
constexpr StoryMember kStoryMembers[] = {
    {kStoryLeader, 4, 13, 1009000, 100, 203, 62},
    {kStoryMarksman, 117, 118, 6001000, 101, 86, 89},
    {kStoryBruiserPair, 19, 34, 6009000, 0, 0, 0},
    {kStoryMachinesWithOfficer, 9, 98, 0, 0, 0, 0},
    {kStoryShriveling, 0, 0, 0, 102, 334, 119},
};

// Returns null for an id without a row. generate() uses the result unchecked, so every id that
// hasStoryLook() or hasStoryStatistics() accepts must have a row in kStoryMembers.
const StoryMember* findStoryMember(int storyId)
{
    for (const StoryMember& member : kStoryMembers) {
        if (member.storyId == storyId) {
            return &member;
        }
    }
    return nullptr;
}

// Story members whose look is fixed (the Shriveling looks like its crew).
bool hasStoryLook(int storyId)
{
    return storyId == kStoryLeader || storyId == kStoryMarksman || storyId == kStoryBruiserPair ||
           storyId == kStoryMachinesWithOfficer;
}

// Story members whose attributes, skills and gear are fixed.
bool hasStoryStatistics(int storyId)
{
    return storyId == kStoryLeader || storyId == kStoryMarksman || storyId == kStoryShriveling;
}

// Must run after the skills and attributes are rolled, since it overwrites some of them and lowers
// others. Charisma and whatever a branch does not name keep their rolled values.
void applyStoryStatistics(int storyId, KVEGameCharacterModel* m)
{
    if (storyId == kStoryLeader) {
        m->setAttQuickness(30);
        // A ceiling, not a fixed value: a rolled 27 becomes 24, a rolled 20 stays 20.
        m->setAttWisdom(std::min(m->getAttWisdom(), 24));
        m->setAttStrength(std::min(m->getAttStrength(), 24));
        m->setAttFortitude(std::min(m->getAttFortitude(), 24));
        m->setSkEvasion(8);
        m->setSkMelee(12);
    } else if (storyId == kStoryMarksman) {
        m->setAttQuickness(26);
        m->setAttWisdom(std::min(m->getAttWisdom(), 18));
        m->setAttStrength(std::min(m->getAttStrength(), 22));
        m->setAttFortitude(std::min(m->getAttFortitude(), 28));
        m->setSkEvasion(8);
        m->setSkHeavyFirearms(12);
    } else if (storyId == kStoryShriveling) {
        // Beyond the usual cap on purpose: the Shriveling is a boss.
        m->setAttQuickness(28);
        m->setAttFortitude(42);
        m->setAttStrength(32);
        m->setAttResilience(38);
    }
}

// The outfit of an ordinary (not story) member by crew kind and sex; one draw.
int rollCrewSkin(int enemyCrewType, bool isMale)
{
    static constexpr int kPirateMale[] = {8, 7, 16, 6};
    static constexpr int kPirateFemale[] = {107, 108, 117};
    static constexpr int kThugMale[] = {9, 13, 15, 4, 10, 3};
    // An id listed twice takes two places in the draw, so 114 holds two of the six.
    static constexpr int kThugFemale[] = {109, 113, 112, 114, 105, 114};
    static constexpr int kSoldierMale[] = {8, 9, 11, 6};
    static constexpr int kSoldierFemale[] = {111, 104, 110};
    // The array is taken by reference to keep its size; passed by value it would decay to a
    // pointer and std::size would not compile. Lists can therefore grow or shrink without a count
    // to update.
    auto pick = [](const auto& outfits) { return outfits[randomBelow(static_cast<int>(std::size(outfits)))]; };
    switch (enemyCrewType) {
    case 1:
        return isMale ? pick(kPirateMale) : pick(kPirateFemale);
    case 2:
        return isMale ? pick(kThugMale) : pick(kThugFemale);
    case 5:
        return isMale ? pick(kSoldierMale) : pick(kSoldierFemale);
    default:
        // Every other kind of crew, the default kind included, draws from the general outfits.
        return randomOutfitId(isMale, -1);
    }
}

// Gives the member's name and may also settle the sex: isMale comes in as a coin toss and is
// overwritten for vat-grown, machines and whoever takes the leader's name. The outfit and head are
// rolled from it, so this must run before them. leaderName is changed too.
std::string rollDisplayName(int characterType, bool raised, std::string& leaderName, bool leaderIsMale,
                            bool& isMale, int enemyCrewType, int jobType, int factionId)
{
    if (characterType == kVatGrown) {
        // A vat-grown member never carries a leader's name, and takes it
        // away from those after him.
        leaderName.clear();
        isMale = true;
        return "Zizuviv Vatgrown";
    }
    // Returns before the leader's name is looked at, so a machine leaves it for a later member,
    // where a vat-grown member clears it.
    if (characterType == kMachine) {
        isMale = true;
        return "Autonomous Strikedroid";
    }
    if (raised && !leaderName.empty()) {
        // The swap leaves leaderName empty, so the name is given once. The next raised member
        // falls through to the names below unless his job row sets a new one.
        std::string name;
        name.swap(leaderName);
        isMale = leaderIsMale;
        return name;
    }
    // A raised Rideze or Duvori gets here only when no leader's name is left. The sex stays as
    // tossed.
    if (enemyCrewType == kRidezeCrew) {
        return jobType == 1012 ? "Rideze Scittering" : jobType == 1013 ? "Rideze Hunter" : "Rideze Xeno";
    }
    if (enemyCrewType == kDuvoriCrew) {
        return "Duvori Xeno";
    }
    return randomPersonName(isMale, factionId);
}

}  // namespace
}  // namespace enemycrew

// The numbers that set one kind of crew apart from another. The braces fill CrewKind by position,
// so reordering its fields or inserting one shifts every row here without a compile error when the
// types still fit.
KVEnemyCrewGenerator::CrewKind KVEnemyCrewGenerator::crewKind(int enemyCrewType)
{
    using namespace enemycrew;
    switch (enemyCrewType) {
    case 1:
        return {125, 16, 10, 1, kHuman, 20, 5};
    case 2:
        return {75, 14, 10, 1, kHuman, 10, 5};
    case 3:
        return {50, 12, 8, 1, kHuman, 10, 5};
    case 4:
        return {150, 15, 10, 1, kRideze, 10, 5};
    case 5:
        return {130, 16, 10, 2, kHuman, 10, 40};
    case 6:
        return {120, 15, 10, 2, kHuman, 10, 5};
    case 7:
        return {120, 16, 10, 2, kHuman, 10, 5};
    case 8:
        return {130, 16, 10, 2, kHuman, 10, 40};
    case 9:
        // As many raises as there are slots, because each machine uses one up in generate().
        return {120, 16, 10, kMembers, kMachine, 10, 5};
    case 10:
        return {150, 15, 10, 1, kDuvori, 10, 5};
    default:
        return {100, 10, 10, 1, kHuman, 10, 5};
    }
}

// Returns string literals, so the pointer kept in a JobRow stays valid. An id without a name gives
// an empty string, not null.
const char* KVEnemyCrewGenerator::storyMemberName(int storyId)
{
    using namespace enemycrew;
    switch (storyId) {
    case kStoryLeader:
        return "Varek Dunmoor";
    case kStoryMarksman:
        return "Ilsabet Crane";
    case kStoryBruiserPair:
        return "Tomas Vellacott";
    case kStoryMachinesWithOfficer:
        return "Orrin Kastellan";
    case kStoryShriveling:
        return "Shriveling";
    default:
        return "";
    }
}

// Weights the jobs a slot may roll and returns what the slot's row does to the member besides. The
// kind of crew is mostly tested before the story, so a Rideze crew with the leader's story still
// gets Rideze jobs in the first slot; the last slot tests the story first. raised is the rank as
// known before the row: a row that raises the member itself does not add the raised jobs.
KVEnemyCrewGenerator::JobRow KVEnemyCrewGenerator::fillJobRoller(KVEWeightedRoller* roller, int index,
                                                                 int enemyCrewType, int storyId, bool raised,
                                                                 int crewTypeId)
{
    using namespace enemycrew;
    const CrewKind kind = crewKind(enemyCrewType);
    JobRow row;
    // Sets one weight and clears nothing; the job is certain only because generate() hands in a
    // new roller for each member and the branch adds no other.
    auto only = [&](int job, int weight) { roller->setWeight(job, weight); };
    auto add = [&](std::initializer_list<std::pair<int, int>> jobs) {
        for (const auto& [job, weight] : jobs) {
            roller->setWeight(job, weight);
        }
    };
    // These come on top of the ordinary jobs of the slot, so a raised member can still roll an
    // ordinary one.
    auto addIfRaised = [&](std::initializer_list<std::pair<int, int>> jobs) {
        if (raised) {
            add(jobs);
        }
    };
    const bool duvoriVariant = storyId == kStoryDuvoriJobs;

    switch (index) {
    case 0:
        if (enemyCrewType == kRidezeCrew) {
            add({{1013, 5}, {1012, 20}});
        } else if (enemyCrewType == kDuvoriCrew) {
            add({{2011, 20}});
            if (!duvoriVariant) {
                add({{2010, 5}});
            }
        } else if (enemyCrewType == kMachineCrew) {
            only(5, 1000);
            row.raises = true;
        } else if (storyId == kStoryLeader) {
            only(10, 100);
            row.raises = true;
            row.storyMember = kStoryLeader;
        } else {
            add({{8, 15}, {6, 10}, {5, 10}, {10, 5}});
            addIfRaised({{15, 15}, {30, kind.raisedJob30Weight}, {23, 10}, {10, kind.raisedJob10Weight}});
        }
        break;
    case 1:
        if (enemyCrewType == kRidezeCrew) {
            add({{1013, 10}, {1012, 10}});
        } else if (enemyCrewType == kDuvoriCrew) {
            if (duvoriVariant) {
                add({{2011, 20}});
            } else {
                add({{2011, 10}, {2010, 5}});
            }
        } else if (enemyCrewType == kMachineCrew) {
            // generate() gives a machine crew an officer only in the second slot of
            // kStoryMachinesWithOfficer; all other machines there take the other branch.
            if (crewTypeId == kCrewOfficer) {
                only(10, 1000);
                row.storyMember = kStoryMachinesWithOfficer;
                row.leaderName = storyMemberName(kStoryMachinesWithOfficer);
            } else {
                only(5, 1000);
            }
            row.raises = true;
        } else if (storyId == kStoryBruiserPair) {
            // The first of the pair is raised but is no story member: he keeps a rolled look, and
            // only the second, in the next slot, gets the fixed one.
            only(9, 1000);
            row.raises = true;
        } else {
            add({{8, 10}, {6, 15}, {11, 10}});
            addIfRaised({{15, 15}, {30, kind.raisedJob30Weight}, {23, 10}});
        }
        break;
    case 2:
        if (enemyCrewType == kRidezeCrew) {
            add({{1013, 20}, {1012, 5}});
        } else if (enemyCrewType == kDuvoriCrew) {
            if (duvoriVariant) {
                add({{2011, 20}});
            } else {
                add({{2011, 2}, {2010, 10}});
            }
        } else if (enemyCrewType == kMachineCrew) {
            only(7, 1000);
            row.raises = true;
        } else if (storyId == kStoryMarksman || storyId == kStoryBruiserPair) {
            // One branch serves two stories: the marksman gets job 29, the bruiser 18, and both
            // bring their own name, look and rank.
            only(storyId == kStoryMarksman ? 29 : 18, 100);
            row.raises = true;
            row.storyMember = storyId;
            row.leaderName = storyMemberName(storyId);
        } else {
            add({{5, 15}, {32, 10}, {18, 5}, {11, 5}, {6, 5}});
            addIfRaised({{29, 15}, {32, 10}, {23, 10}, {11, 10}});
        }
        break;
    default:
        // Tested ahead of the crew kinds, so the Shriveling takes the last slot of any crew that
        // fills it.
        if (storyId == kStoryShriveling) {
            only(2014, 100);
            row.raises = true;
            row.storyMember = kStoryShriveling;
            row.leaderName = storyMemberName(kStoryShriveling);
        } else if (storyId == kStoryLeader || storyId == kStoryMarksman || storyId == kStoryBruiserPair) {
            only(7, 100);
        } else if (enemyCrewType == kDuvoriCrew) {
            if (duvoriVariant) {
                add({{2011, 20}, {2010, 5}});
            } else {
                add({{2010, 20}});
            }
        } else {
            // Machine and Rideze crews have no branch in this slot and draw from the general list
            // as well.
            add({{5, 20}, {32, 5}, {18, 10}, {7, 5}});
            addIfRaised({{29, 15}, {32, 10}, {7, 10}});
        }
        break;
    }
    return row;
}

KVEnemyCrewGenerator::KVEnemyCrewGenerator(CCGGameDb& gameDb, CCGDataDb& dataDb) : m_gameDb(gameDb), m_dataDb(dataDb)
{
}

// Returns the number of members made. The lambda captures by reference and changes the parameters
// themselves: factionId, leaderIsMale and leaderName hold the settled values from the overrides
// on.
int KVEnemyCrewGenerator::generate(int enemyCrewType, int factionId, int level, int pendingId, int storyId,
                                   bool leaderIsMale, std::string leaderName)
{
    using namespace enemycrew;
    // Half a crew must not stay behind for the fight to meet.
    return gamedb::runUnderSavepoint(*m_gameDb.getDb(), "createCombatCrew", [&] {
        // A negative faction is a contact's story id with its sign turned: -300 means the faction
        // of the contact with story id 300. It has to be resolved before the first name is rolled
        // or row written.
        if (factionId < 0) {
            const int contactId = gamedb::lookupGameContactByStoryId(m_gameDb, -factionId);
            factionId = gamedb::readGameContact(m_gameDb, contactId)->getFactionId();
        }
        // The passed name is dropped so that no raised member in an earlier slot takes it; her own
        // arrives with the job row of the third slot.
        if (storyId == kStoryMarksman) {
            leaderIsMale = false;
            leaderName.clear();
        } else if (storyId == kStoryMachinesWithOfficer || storyId == kStoryLeader) {
            leaderIsMale = true;
            leaderName = storyMemberName(storyId);
        } else if (storyId == kStoryBruiserPair) {
            // The passed name is kept for the first raised member. The job row of the third slot
            // then sets the second man's name.
            leaderIsMale = true;
        }

        const CrewKind kind = crewKind(enemyCrewType);
        // Multiplied in 64 bits and clamped before the cast, so a huge level cannot overflow. The
        // division cuts the fraction: level 7 at 125 percent gives 8.
        const long long scaledLevel = static_cast<long long>(level) * kind.levelPercent / 100;
        const int rolledLevel = rollHalfToFullMax45(static_cast<int>(std::clamp<long long>(scaledLevel, INT_MIN, INT_MAX)));
        // Both rows are read up front because each slot decides anew which one applies. The level
        // is rolled once, so all members share it.
        KVECharacterLevelModel* ordinaryLevel = gamedb::readCharacterLevel(m_gameDb, rolledLevel, kCrewOrdinary);
        KVECharacterLevelModel* raisedLevel = gamedb::readCharacterLevel(m_gameDb, rolledLevel, kCrewOfficer);
        std::map<int, KVECharacterTypeModel*> characterTypes;
        // Covers every character type a slot can be given below, so the lookup per member needs no
        // further read.
        for (int type : {kHuman, kRideze, kDuvori, kVatGrown, kMachine}) {
            characterTypes[type] = m_dataDb.readCharacterType(type);
        }
        int raisesLeft = kind.raisedAtMost;
        int made = 0;

        for (int index = 0; index < kMembers; ++index) {
            // Story 2023 fills slots 0 and 1, story 2024 slots 0 to 2. Only trailing slots are
            // skipped, so the places stay contiguous and the returned count is 2 or 3 instead of
            // 4.
            if (enemyCrewType == kMachineCrew &&
                ((storyId == kStoryTwoMachines && index >= 2) || (storyId == kStoryMachinesWithOfficer && index == 3))) {
                continue;
            }

            // Rank.
            int characterType = kind.characterType;
            int crewTypeId = kCrewOrdinary;
            bool raised = false;
            // The second slot of this crew is fixed and uses up one of its two raises: if the
            // first slot won its toss, none is left for the last two.
            if (enemyCrewType == kVatCrew && index == 1) {
                characterType = kVatGrown;
                crewTypeId = kCrewVatGrown;
                raised = true;
                --raisesLeft;
            } else if (enemyCrewType == kMachineCrew) {
                if (storyId == kStoryMachinesWithOfficer && index == 1) {
                    characterType = kHuman;
                    // Not raised at this point; the job row of this slot raises him and supplies
                    // his name.
                    crewTypeId = kCrewOfficer;
                } else {
                    crewTypeId = kCrewMachine;
                    raised = true;
                    --raisesLeft;
                }
            } else if (raisesLeft > 0 && coinFlip()) {
                // No coin is tossed once the raises are used up, so earlier slots have the better
                // chance.
                raised = true;
                // Raised Rideze and Duvori keep the ordinary crew type and yet get the raised
                // level row and the larger attribute die.
                crewTypeId = (enemyCrewType == kRidezeCrew || enemyCrewType == kDuvoriCrew) ? kCrewOrdinary
                                                                                            : kCrewOfficer;
                --raisesLeft;
            }

            KVECharacterModel* character = KVECharacterModel::create();
            character->setCharacterId(characterType);
            character->setHealth(100);
            character->setSpirit(100);
            character->setExperience((raised ? raisedLevel : ordinaryLevel)->getXp() + 1);
            character->setLevel(rolledLevel);
            character->setStatus(1);
            const int characterId = m_gameDb.insertCharacter(character);

            // Job; its row may raise the member or make it a story member.
            KVEWeightedRoller* roller = KVEWeightedRoller::create();
            const JobRow jobRow = fillJobRoller(roller, index, enemyCrewType, storyId, raised, crewTypeId);
            int jobType = roller->roll();
            // The row can add a raise beyond the kind's limit, since raisesLeft is not charged for
            // it. The story leader in slot 0 is raised even when he lost the toss.
            raised = raised || jobRow.raises;
            if (jobRow.leaderName != nullptr) {
                leaderName = jobRow.leaderName;
            }
            // Chosen after the row had its say, because the job level and the talents below both
            // come from it.
            KVECharacterLevelModel* levelRow = raised ? raisedLevel : ordinaryLevel;

            KVEGameCharacterModel* member = KVEGameCharacterModel::create();
            member->setGameCharacterId(characterId);
            member->setStoryCharacterId(jobRow.storyMember);
            member->setCreatedTurn(1);
            const auto type = characterTypes.find(characterType);
            member->setCharacterType(type != characterTypes.end() ? type->second : characterTypes[kHuman]);
            if (characterType == kVatGrown) {
                // Replaces the rolled job before the name, the skills and the job row are made
                // from it.
                jobType = kVatGrownJob;
            }

            bool isMale = coinFlip();
            member->setDisplayName(rollDisplayName(characterType, raised, leaderName, leaderIsMale, isMale,
                                                   enemyCrewType, jobType, factionId));
            // The Shriveling is no part of this test and takes the rolled outfit and head of its
            // crew.
            if (hasStoryLook(jobRow.storyMember)) {
                const StoryMember* story = findStoryMember(jobRow.storyMember);
                member->setCrewSkinId(story->crewSkinId);
                member->setFaceId(story->faceId);
                member->setSkinAccessoryId(story->skinAccessoryId);
            } else {
                member->setCrewSkinId(rollCrewSkin(enemyCrewType, isMale));
                member->setFaceId(randomHeadId(isMale, -1));
            }
            member->setFactionId(factionId);
            member->setGameShipId(-1);
            member->setCrewTypeId(crewTypeId);
            member->setPayRate(0);
            member->setJobType(jobType);
            // Comes after the job is set and before the story statistics, whose fixed skills it
            // would otherwise overwrite.
            rollGeneratedSkills(member);

            // The larger bonus depends on the story of the encounter, not of the member: every
            // raised member of a story crew gets 6. Base and die of crew kind 1 add up to 26, so
            // the top roll is 26, raised 30, and in a story 32, cut to the cap of 30.
            const int die = kind.attributeDie + (raised ? (storyId > 0 ? 6 : 4) : 0);
            auto attribute = [&] { return std::min(kind.attributeBase + rollDie(die), kAttributeCap); };
            member->setAttQuickness(attribute());
            member->setAttStrength(attribute());
            member->setAttFortitude(attribute());
            member->setAttWisdom(attribute());
            member->setAttCharisma(attribute());
            member->setAttResilience(attribute());
            if (hasStoryStatistics(jobRow.storyMember)) {
                applyStoryStatistics(jobRow.storyMember, member);
            }

            // Set once the attributes are final. The character row was inserted with 100 for both,
            // so the update brings it in line with the member's own maximum.
            member->setHealth(member->getMaxHealth());
            member->setSpirit(member->getMaxSpirit());
            gamedb::updateCharacterHealthSpirit(m_gameDb, member);
            const int crewId = gamedb::insertGameCharacter(m_gameDb, member);

            // The gear is written by an update that needs the crew id, which exists only after the
            // insert above. The same test chose the fixed statistics, so the two always come
            // together.
            if (hasStoryStatistics(jobRow.storyMember)) {
                const StoryMember* story = findStoryMember(jobRow.storyMember);
                KVEGameCharacterModel* gear = KVEGameCharacterModel::create();
                gear->setId(crewId);
                gear->setGameCharacterId(crewId);
                gear->setArmorId(story->armorId);
                gear->setWeapon1Id(story->weapon1Id);
                gear->setMove1Id(story->move1Id);
                gamedb::updateCharacterGear(m_gameDb, gear);
            }

            KVEGameJobModel* job = KVEGameJobModel::create();
            job->setGameCharacterId(crewId);
            job->setJobType(jobType);
            // The job level stops at 36 however high the level row goes: 40 there is stored as 36.
            job->setJobLevel(std::min(levelRow->getJob(), kMaxJobLevel));
            job->setExperience(0);
            gamedb::insertGameJob(m_gameDb, job);

            // Goes by the kind of crew, not the raise, so each member of a Duvori crew carries the
            // trait.
            if (enemyCrewType == kDuvoriCrew) {
                KVEGameCharacterTraitModel* trait = KVEGameCharacterTraitModel::create();
                trait->setGameCharacterId(crewId);
                trait->setTraitId(kDuvoriTrait);
                trait->setCharacterKnows(0);
                trait->setOptionId(0);
                gamedb::insertGameCharacterTrait(m_gameDb, trait);
            }

            pickJobTalents(m_gameDb, characterId, jobType, levelRow->getTalent(), index);

            KVEGameCombatCharacterModel* place = KVEGameCombatCharacterModel::create();
            place->setGameCombatPendingId(pendingId);
            place->setCombatType(kCrewCombat);
            place->setGameCharacterId(characterId);
            // The slot is the loop index, so the slot that chose the job list is also the member's
            // position in the fight.
            place->setSlot(index);
            place->setCharacterPlayerId(kEnemySide);
            place->setFromCombatShipId(-1);
            place->setInitScore(-1);
            gamedb::insertGameCombatCharacter(m_gameDb, place);
            ++made;
        }
        return made;
    });
}
