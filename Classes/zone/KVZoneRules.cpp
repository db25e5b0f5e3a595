/*
 * Turns plain figures about a zone, the captain and the ship into answers: an access code per
 * service, a rolled stock of supplies, whether a story row may play, how an expired mission ends.
 * Recruiting, refuel, repair, upgrade, spice leave and the doctor pass through gated, which asks
 * for the facility, then the standing, then gives the service's own answer. New ship and dry dock
 * ask for the standing first and may add a rank test. Nothing is remembered between calls;
 * rollZoneSupply alone draws random numbers, so its results differ from call to call.
 */
#include "zone/KVZoneRules.h"

#include <algorithm>

#include "rules/KVRandom.h"

namespace {

constexpr int kIndependentFaction = 0;

// Denied below the floor, else the answer.
int gated(bool facility, int rep, int floor, int answer)
{
    // The facility is asked first, so a rep of -50 in a zone without one gives kNoFacility, not
    // kDenied.
    if (!facility) {
        return zoneaccess::kNoFacility;
    }
    // The floor itself still passes: -30 against a floor of -30 gets the answer, -31 is denied.
    if (rep < floor) {
        return zoneaccess::kDenied;
    }
    return answer;
}

// An independent zone needs a rating of 9, a faction's zone 7. A rating of 8 therefore counts
// under a faction but not in an independent zone.
bool bigStarport(const KVZoneAccessInput& in)
{
    return in.zoneFactionId == kIndependentFaction ? in.starportRating > 8 : in.starportRating > 6;
}

bool rankMissing(const KVZoneAccessInput& in) { return in.rank < 1 && in.rankFactionId != kIndependentFaction; }

// 1 when n is at most 1, else half of it and a die of that half.
int halfToFull(int n) { return rollHalfToFull(n); }

}  // namespace

int zoneWagesAccess(const KVZoneAccessInput& in)
{
    return in.unpaidCrew > 5 ? zoneaccess::kNeeded : zoneaccess::kOpen;
}

int zoneRecruitAccess(const KVZoneAccessInput& in)
{
    const int r = in.zoneRumorType;
    const bool facility = r == zonerumor::kMercenaries || r == zonerumor::kSpiceFestival || r == zonerumor::kAcademyGraduation || in.starportRating > 2;
    return gated(facility, in.rep, -30, in.crewPlaces > in.ordinaryCrew ? zoneaccess::kNeeded : zoneaccess::kOpen);
}

int zoneRefuelAccess(const KVZoneAccessInput& in)
{
    const bool facility = in.zoneRumorType == zonerumor::kStarportBoom || in.starportRating > 1;
    // The test on fuelMax keeps a ship without tanks from dividing by zero. 89 of 100 is low, 90
    // of 100 is not.
    const bool low = in.fuelMax > 0 && static_cast<float>(in.fuel) / static_cast<float>(in.fuelMax) < 0.9f;
    return gated(facility, in.rep, -30, low ? zoneaccess::kNeeded : zoneaccess::kOpen);
}

int zoneRepairAccess(const KVZoneAccessInput& in)
{
    const bool facility = in.zoneRumorType == zonerumor::kStarportBoom || in.starportRating > 3;
    return gated(facility, in.rep, -20, in.damagedCompartments > 0 ? zoneaccess::kNeeded : zoneaccess::kOpen);
}

int zoneUpgradeAccess(const KVZoneAccessInput& in)
{
    return gated(in.zoneRumorType == zonerumor::kStarportBoom || in.starportRating > 5, in.rep, -10, zoneaccess::kOpen);
}

int zoneSpiceLeaveAccess(const KVZoneAccessInput& in)
{
    return gated(zoneHasSpiceHall(in.spiceRating), in.rep, -15,
                 in.fallingMoraleCrew > 0 ? zoneaccess::kNeeded : zoneaccess::kOpen);
}

bool zoneHasSpiceHall(int spiceRating) { return spiceRating > 2; }

std::string zoneCrewServicePlace(int spiceRating, const std::string& zoneName)
{
    // An empty zone name falls back to the spice hall, so the log never reads a bare "at ".
    return zoneHasSpiceHall(spiceRating) || zoneName.empty() ? std::string("in the spice hall") : "at " + zoneName;
}

int zoneDoctorAccess(const KVZoneAccessInput& in)
{
    return gated(in.econRating > 9, in.rep, -10, in.lowHealthCrew > 0 ? zoneaccess::kNeeded : zoneaccess::kOpen);
}

int zoneNewShipAccess(const KVZoneAccessInput& in)
{
    if (in.rep < 0) {
        return zoneaccess::kDenied;
    }
    if (!bigStarport(in)) {
        return zoneaccess::kNoFacility;
    }
    return rankMissing(in) ? zoneaccess::kRankRequired : zoneaccess::kOpen;
}

int zoneDryDockAccess(const KVZoneAccessInput& in)
{
    if (in.rep < 0) {
        return zoneaccess::kDenied;
    }
    // A ship already docked opens the dock even at a small starport.
    if (!bigStarport(in) && in.dockedShips <= 0) {
        return zoneaccess::kNoFacility;
    }
    if (rankMissing(in)) {
        return zoneaccess::kRankRequired;
    }
    return in.dockedShips > 0 ? zoneaccess::kNeeded : zoneaccess::kOpen;
}

int zoneExchangeAccess(const KVZoneAccessInput& in)
{
    return in.rep < -20 ? zoneaccess::kDenied : zoneaccess::kOpen;
}

KVZoneSupply rollZoneSupply(const KVZoneSupplyInput& in)
{
    KVZoneSupply s;
    s.createdTurn = in.turn;
    s.mapZoneId = in.zoneId;
    // Two separate rolls of the same rating: e1 feeds the spice, e2 the doctor.
    const int e1 = halfToFull(in.econRating);
    int e2 = halfToFull(in.econRating);
    const int spice = in.effectiveSpiceRating;
    s.zoneSpice = spice + rollDie(2 * spice) + e1;
    if (in.permit >= 1) {
        // A permit of 1 doubles the spice and 2 makes it fourfold, so 14 becomes 28 or 56. Zero
        // leaves it alone.
        s.zoneSpice = static_cast<int>(static_cast<double>(s.zoneSpice) * (in.permit * 2.0));
    }
    constexpr int kDazedSyndicate = 2;
    if (in.factionId == kDazedSyndicate && in.rank > 0) {
        // Rank counts as at least 3 but never above the economy: rank 1 with economy 8 gives 3,
        // rank 5 with economy 4 gives 4. Added after the permit, it is not multiplied.
        const int k = std::min(std::max(in.rank, 3), in.econRating);
        s.zoneSpice += k;
        e2 += k;
    }
    s.zoneRecruits = halfToFull(in.populationRating + in.rank);
    s.zoneDoctor = in.populationRating + rollDie(2 * in.govRating) + e2;
    s.explorerRuns = halfToFull(2 * in.explorerRating);
    return s;
}

// A row of turn 50 still holds on turn 150 and is stale from 151.
bool zoneSupplyIsStale(int createdTurn, int turn) { return createdTurn + 100 < turn; }


bool zoneBlockRowApplies(int rowZoneId, int zoneId, bool wilderness)
{
    // Row 7 plays in zone 7 alone, row -7 anywhere else, and row 0 nowhere.
    if (rowZoneId > 0) {
        return rowZoneId == zoneId;
    }
    if (rowZoneId < 0) {
        // -Z: every zone but Z; -1 is besides never played in a wilderness.
        return -rowZoneId != zoneId && !(rowZoneId == -1 && wilderness);
    }
    return false;
}

KVExpiredMissionFate expiredMissionFate(int missionType, int acceptState, int expiredCount)
{
    if (missionType >= 1000) {
        return KVExpiredMissionFate::Kept;
    }
    // An accepted mission costs standing while the count is 14 or less; from 15 on it goes
    // silently.
    if (acceptState != 0 || expiredCount >= 15) {
        return KVExpiredMissionFate::Deleted;
    }
    return KVExpiredMissionFate::DeletedWithLoss;
}

std::string cutZoneName(const std::string& text, size_t n)
{
    // The dots come on top of n: a limit of 5 turns "Meridian" into "Merid...", eight characters.
    return text.size() > n ? text.substr(0, n) + "..." : text;
}
