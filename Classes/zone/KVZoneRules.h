#pragma once

#include <string>
#include <vector>

#include "rules/KVZoneServiceRules.h"

// The landed zone's rules without a screen: which services a zone offers to
// the captain, the supplies it keeps, the price of fuel and the gauge that
// shows it, and which scheduled story rows a zone may play. The hub reads
// the save into these inputs and acts on the answers.

// Service codes: the hub's open service and a status record's serviceCode.
namespace zoneservice {
constexpr int kRefuel = 1;
constexpr int kRepair = 2;
constexpr int kDoctor = 3;
constexpr int kSpiceLeave = 4;
constexpr int kWages = 5;
constexpr int kRecruit = 6;
constexpr int kUpgradeShip = 7;
constexpr int kNewShip = 8;
constexpr int kExchange = 10;
constexpr int kDryDock = 11;
constexpr int kNone = 12;
constexpr int kSpiceHall = 13;
constexpr int kStash = 14;
}  // namespace zoneservice

// Access answers: 0 no such facility, -1 denied by standing, -2 a military
// rank needed, 1 usable, 2 usable and needed now.
namespace zoneaccess {
constexpr int kNoFacility = 0;
constexpr int kDenied = -1;
constexpr int kRankRequired = -2;
constexpr int kOpen = 1;
constexpr int kNeeded = 2;
}  // namespace zoneaccess

// Rumour types the hub's rules read: of the zone, and of its planet.
namespace zonerumor {
constexpr int kStarportClosed = 5;
constexpr int kTradeSuspended = 6;
constexpr int kMercenaries = 8;
constexpr int kStarportBoom = 9;
constexpr int kTreasureHunters = 11;
constexpr int kSpiceFestival = 18;
constexpr int kAcademyGraduation = 19;
constexpr int kOrbitalDisaster = 11;       // planet
constexpr int kOrbitalConstruction = 12;   // planet
}  // namespace zonerumor

constexpr int kWildernessZoneType = 9;
constexpr int kOrbitalStationZoneType = 10;

// What the access tests read of the zone, its rumour, the standing and the
// ship.
struct KVZoneAccessInput {
    int zoneRumorType = 0;  // 0: no rumour
    int starportRating = 0;
    int spiceRating = 0;
    int econRating = 0;
    int zoneFactionId = 0;
    int rep = 0;
    int rank = 0;
    int rankFactionId = 0;
    int fuel = 0;
    int fuelMax = 0;
    int crewPlaces = 0;
    int ordinaryCrew = 0;
    int unpaidCrew = 0;
    int lowHealthCrew = 0;
    int fallingMoraleCrew = 0;
    int damagedCompartments = 0;
    int dockedShips = 0;
};

int zoneWagesAccess(const KVZoneAccessInput& in);
int zoneRecruitAccess(const KVZoneAccessInput& in);
int zoneRefuelAccess(const KVZoneAccessInput& in);
int zoneRepairAccess(const KVZoneAccessInput& in);
int zoneUpgradeAccess(const KVZoneAccessInput& in);
int zoneSpiceLeaveAccess(const KVZoneAccessInput& in);
int zoneDoctorAccess(const KVZoneAccessInput& in);
int zoneNewShipAccess(const KVZoneAccessInput& in);
int zoneDryDockAccess(const KVZoneAccessInput& in);
// 1 open, -1 closed to a standing below -20.
int zoneExchangeAccess(const KVZoneAccessInput& in);

// Whether the zone keeps a spice hall: a spice rating of 3 and above.
bool zoneHasSpiceHall(int spiceRating);
// Where the crew were served in the zone, as the ship's log tells it: "in the
// spice hall" where there is one, else at the zone by its name.
std::string zoneCrewServicePlace(int spiceRating, const std::string& zoneName);

// The zone's supplies, rolled from its ratings on the shared generator.
struct KVZoneSupplyInput {
    int turn = 0;
    int zoneId = 0;
    int econRating = 0;
    int govRating = 0;
    int populationRating = 0;
    int explorerRating = 0;
    int factionId = 0;
    int rank = 0;
    int permit = 0;
    int effectiveSpiceRating = 0;
};
struct KVZoneSupply {
    int createdTurn = 0;
    int mapZoneId = 0;
    int zoneSpice = 0;
    int zoneRecruits = 0;
    int zoneDoctor = 0;
    int explorerRuns = 0;
};
KVZoneSupply rollZoneSupply(const KVZoneSupplyInput& in);
// A row rolled at createdTurn is rolled again once it is more than 100
// turns old.
bool zoneSupplyIsStale(int createdTurn, int turn);


// Whether a scheduled zone row may play in the zone: its own zone; -Z every
// zone but Z, and -1 besides never a wilderness.
bool zoneBlockRowApplies(int rowZoneId, int zoneId, bool wilderness);

// How an expired mission is settled: kept (a story mission), deleted
// silently, or deleted at a cost of standing with a log entry.
enum class KVExpiredMissionFate { Kept, Deleted, DeletedWithLoss };
// missionType, acceptState (0 accepted) and the number the read returned.
KVExpiredMissionFate expiredMissionFate(int missionType, int acceptState, int expiredCount);

// A name cut to its first n characters with "..." when it is longer.
std::string cutZoneName(const std::string& text, size_t n);
