#pragma once

#include <string>
#include <vector>

// The spice hall's recruiting rules, apart from any screen: the level values
// that the zone's rumours, the captain's standing and the eras give the
// recruits, and which recruit kinds the zone offers now.

// What the levels are worked out from.
struct KVRecruitLevelInput {
    int zoneRumor = 0;
    int starportRating = 0;
    int rep = 0;
    int rank = 0;
    int permit = 0;
    int zoneType = 0;
    int planetType = 0;
    // The eras' bonus (at most 10).
    int eraBonus = 0;
};

struct RecruitLevels {
    int generalLevel = 1;
    int militaryLevel = 2;
    int specialistBonus = 0;
    int starportClosedBonus = 0;
    int desertFarmBonus = 0;
    // Pistoleers, Soldiers and Swordsman offered whatever the military rating.
    bool basicMilitaryAlways = false;
    bool udfDrive = false;
};

RecruitLevels computeRecruitLevels(const KVRecruitLevelInput& in);

// What the roster's conditions read of the zone.
struct KVRecruitRosterInput {
    int zoneRumor = 0;
    int planetRumor = 0;
    int quadrantRumor = 0;
    int zoneType = 0;
    int econRating = 0;
    int starportRating = 0;
    int militaryRating = 0;
    // The hall's spice rating with its rumour bonus.
    int spiceRating = 0;
    RecruitLevels levels;
};

// One recruit kind on offer: its job, whether its name is the job's second
// name, its lines, the level its title shows and the level its recruits are
// made at.
struct KVRecruitKind {
    int candidate = 0;  // 1..30, the kind's place among all kinds
    int jobId = 0;
    bool useName2 = false;
    std::string skillText;
    std::string availabilityText;
    int titleLevel = 0;
    int recruitLevel = 0;
};

// The kinds on offer, in their fixed order.
std::vector<KVRecruitKind> recruitRoster(const KVRecruitRosterInput& in);

// The level a recruit of the job is asked for: the three basic military
// jobs one lower (the shared recruiting adds one for them).
int recruitAskLevel(int jobId, int recruitLevel);

// "No members ...", "1 member ..." or "%d members of the crew are trained in
// this Job."
std::string recruitCrewTrainedLine(int crewCount);

// The review's lines. A skill line (skill 1..17 as the crew models number
// them, its job bonus and the member's own training; the recruit review and
// the crew sheets share it): "" when both are 0, the bracket form with the
// total when the recruit has trained it, the plain form otherwise.
std::string crewSkillLine(int skill, int job, int own);
// "Initiative Range (low-high)+bonus" from quickness, wisdom and the armour
// and effect bonus.
std::string recruitInitiativeLine(int quickness, int wisdom, int bonus);
// The closing line of the traits column for the unknown traits; "" for none.
std::string recruitUnknownTraitsLine(const std::string& name, int unknown, int faceId);
// The skills in the order the captain reads them on a review or a sheet.
const std::vector<int>& crewSkillLineOrder();
