#pragma once

#include <string>

#include "state/KVMapAction.h"

class KVEShipsLogModel;
class KVMapShipSprite;
class KVETalentModel;
class KVEWeightedRoller;

// Inputs of the hazard table, read when the map is entered.
struct KVHazardTableInputs {
    int cloakBonus = 0;
    int cargo51 = 0;  // cargo of type 51 held for faction 50
    int cargo61 = 0;  // cargo of type 61 held for faction 51
    int turn = 0;
    bool hasRumor = false;
    int rumorType = 0;
    double hostileIndex = 1.0;
    int quadrantFactionRep = 0;
    bool gameState99 = false;
    bool gameState31 = false;
};

// The weighted table of travel hazards for these inputs; autoreleased.
KVEWeightedRoller* buildHazardTable(const KVHazardTableInputs& in);

// The ship as one travel step reads it (rows and sums of the ship figure).
struct KVHazardShip {
    int shipId = 0;
    int fuel = 0;
    // Ratings the installed components require.
    int reqPilot = 0, reqShipOps = 0, reqElectronics = 0, reqNavigation = 0;
    int medicalRating = 0;
    int shipEngineId = 0;
    // The crew's job skills (S) and the officers' own points (B).
    struct Skills {
        int tactics = 0, pilot = 0, shipOps = 0, repair = 0, electronics = 0, navigation = 0, doctor = 0,
            command = 0, intimidate = 0;
    } crew, bonus;
    int shipSpeed = 0, mapFuelCost = 0, safetyRating = 0;
    int engineSafety = 0, radRes = 0;
    int crewCount = 0;
    int compartmentCount = 0;
    int averageSpirit = 0;
};

// The ship of a ship figure as the step reads it.
KVHazardShip hazardShipOf(const KVMapShipSprite* figure);

// The game and map state one step reads and changes.
struct KVHazardWorld {
    int turn = 0;
    double hostileIndex = 1.0;
    int minLevel = 0, maxLevel = 0;
    int quadrantFactionId = 0;
    bool hasRumor = false;
    int rumorType = 0;
    int hazardDieSides = 46;
    int hazardCounter = 0;
    int lastEncounterTurn = 0;
    int lastMutinyTurn = 0;
    int interruptionState = 0;
};

// A crew talent ready for use; gameTalentId -1 when none.
struct KVReadyTalent {
    // The talent's row as read, autoreleased: it outlives the travel step
    // that asked for it, which its log entry is built in.
    KVETalentModel* model = nullptr;
    int gameTalentId = -1;
    int gameCharacterId = 0;
    int talentType = 0;
    std::string jobName;
    std::string talentName;
    std::string iconName;
};

// What a travel step does outside its own arithmetic.
class KVTravelHazardHost {
public:
    virtual ~KVTravelHazardHost() = default;
    virtual void pushMapAction(const MapAction& action) = 0;
    virtual KVReadyTalent readyTalent(int turn, int talentAction, int shipId) = 0;
    virtual void markTalentUsed(int gameTalentId, int turn) = 0;
    virtual int countReadyTalents(int talentAction, int shipId, int turn) = 0;
    virtual void addShipsLogEntry(KVEShipsLogModel* entry, bool immediate) = 0;
    virtual void giveTrait(int gameCharacterId, int eventKind, bool positive) = 0;
    virtual int grantCrewExperience(int amount, int count) = 0;
    // Science records for a radiation-storm talent; the count granted.
    virtual int grantScienceRecords(const KVReadyTalent& talent, int turn) = 0;
    virtual int lowSpiritCrewCount(int shipId) = 0;
    virtual int officerCount(int shipId) = 0;
    virtual int randomFactionId() = 0;     // any faction but 0
    virtual int randomFactionAnyId() = 0;  // any faction
    virtual void playSoundEffect(int id) = 0;
    virtual void setTouchEnabled(bool enabled) = 0;
    virtual void hideHudBehindCurtain() = 0;
    // The step's turn and the ship's fuel as the step leaves them, handed
    // over before the step queues its consequences or ends the course, so
    // that the course's end stores and shows what the step cost.
    virtual void applyStepCosts(int turn, int fuel) = 0;
    virtual void endCourse(bool arrive) = 0;
};

// What one step came to (for the caller and for tests).
struct KVHazardStepResult {
    int outcome = 0;
    int extraTurns = 0;
    int fuelCost = 0;
    int fuelAfter = 0;
    double hazardFactor = 0.0;
    bool interrupted = false;
    int logEntryType = 0;
};

// One counted step of travel: costs fuel and turns and rolls the table.
// ship.fuel is the fuel before; the result carries the fuel after. world's
// turn, counters and interruption state are updated in place.
KVHazardStepResult rollTravelHazards(const KVHazardShip& ship, KVHazardWorld& world, const KVEWeightedRoller* table,
                                     KVTravelHazardHost& host);

// The hazard factor of a region's minimum level alone.
double hazardFactorForLevel(int minLevel);
// The addition for the engine's safety margin over the region.
double hazardFactorForMargin(int margin);
