#pragma once

#include <string>
#include <vector>

class KVETalentModel;

// The arithmetic of one hyperwarp jump: the crew's Navigation test against the
// gate, a talent that saves a failure or shortens the fuel bill, the costs of
// a failure and of an emergency jump, and the fuel and time the jump takes.
// Every draw comes from the game's generator, in the order the rules name
// them; what the jump does to the save goes through the host.

struct KVJumpInputs {
    int gateLength = 0;  // L
    int gateDanger = 0;  // G
    int threatLevel = 0;
    int regionMinLevel = 0;
    bool radiationStorm = false;
    double hostileIndex = 1.0;
    int crewNavigation = 0;
    int captainResilience = 0;
    int jumpCost = 0;
    int fuel = 0;
    // Percent, negative for a shorter jump.
    int jumpTimePercent = 0;
    bool emergency = false;
};

// A ready talent of the ship's crew; gameTalentId -1 when none is ready.
struct KVJumpTalent {
    // The talent's row as read (autoreleased), for its log entry.
    KVETalentModel* model = nullptr;
    int gameTalentId = -1;
    int gameCharacterId = 0;
    int resultType = 0;
    // The holder's skill that the talent names.
    int skill = 0;
    std::string holderName;
    std::string talentName;
    std::string jobName;
    std::string iconName;
};

// One line of the result box.
struct KVJumpLine {
    enum class Kind { Good, Bad, Talent };
    Kind kind = Kind::Good;
    std::string text;
    std::string iconName;
};

struct KVJumpOutcome {
    bool passed = false;
    bool talentSaved = false;
    bool precisionUsed = false;
    int extraTime = 0;
    int extraFuel = 0;
    int componentDamage = 0;
    int fuelDelta = 0;
    // Fuel charged, never below 0; the ship's fuel after the jump, never
    // below 0; the fuel shown as used (no more than the ship had).
    int fuelCharged = 0;
    int fuelAfter = 0;
    int fuelUsed = 0;
    int turns = 0;
    std::vector<KVJumpLine> lines;
};

class KVHyperwarpJumpHost {
public:
    virtual ~KVHyperwarpJumpHost() = default;
    // Talent action 4 saves a Navigation failure, 35 is the precision jump.
    virtual KVJumpTalent readyTalent(int talentAction) = 0;
    virtual void markTalentUsed(const KVJumpTalent& talent) = 0;
    virtual void logTalent(const KVJumpTalent& talent, const std::string& text) = 0;
    // The crew's traits react to the jump (kind 35).
    virtual void traitDrift(bool positive) = 0;
    virtual void damageRandomCompartment(int amount) = 0;
    // count random crew members lose amount spirit each.
    virtual void drainCrewSpirit(int amount, int count) = 0;
    virtual void injureCrew(int count, int amount, bool random) = 0;
};

// The gate's strong dice: G + 2 x min level (+ G again past length 10),
// quadrupled and raised by 16 in a radiation storm, scaled by the hostile index.
int jumpGateStrongDice(const KVJumpInputs& in);
int jumpGateStandardDice(const KVJumpInputs& in);
// Turns of the jump: (jumpTime / 100 + 1) x (L + extra time), truncated.
int jumpDurationTurns(int jumpTimePercent, int gateLength, int extraTime);

// The line of a failed Navigation test: the time, fuel and damage the
// strikes cost beyond the jump, each told even when it is none.
std::string jumpFailureLine(int extraTime, int extraFuel, int componentDamage);

// Rolls and charges one jump. The host is told of every talent use, trait
// drift, damage and crew loss as it happens.
KVJumpOutcome resolveHyperwarpJump(const KVJumpInputs& in, KVHyperwarpJumpHost& host);
