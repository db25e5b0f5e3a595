#pragma once

#include <string>
#include <vector>

// The rules of the fight's result screens that need no screen: what a fight
// does to its mission step, the crew's trait drifts at the end, the wear of
// launched craft, the reputation a victory costs or earns by the enemy
// captain's kind, the loot allowance and the prison sentence.

// A mission step's action after its fight: a ship battle (7) becomes 13 won
// or 15 lost, a crew battle (8) 14 or 16; any other action stays.
int missionActionAfterFight(int missionActionId, bool won);

// The trait drifts of the crew when a ship fight's result screen is left:
// a reason and a flag for each, in order.
struct KVFinishDrift {
    int reason;
    bool flag;
};
std::vector<KVFinishDrift> finishTraitDrifts(int combatState);

// A launched craft's maintenance after the fight. draw is 1..50; a pilot whose
// maintPointAvoid is above the draw keeps the craft as it was.
int wornCraftMaintenance(int maintenance, bool hasPilot, int maintPointAvoid, int draw);

// One reputation change a won ship fight makes, before its amount is drawn.
struct KVVictoryRepChange {
    bool gain;             // else a loss
    bool withQuadrant;     // with the quadrant's ruler, else the enemy's faction
    const char* reason;    // the first part of the line
    int roll;              // the range of the draw
    bool halfToFull;       // roll/2+1..roll, else 1..roll
};
// The changes for an enemy captain of aiType whose faction is or is not the
// quadrant's ruler; none for the xeno (faction 50, 51) or an unknown kind.
std::vector<KVVictoryRepChange> victoryRepChanges(int aiType, int enemyFactionId, int quadrantFactionId);
// Draws the amount of one change from the shared generator.
int drawVictoryRepAmount(const KVVictoryRepChange& change);

// Factions whose standing the result screens never change.
bool isStandingExempt(int factionId);

// Takes n units from the allowance: all of them when it holds enough, else
// what is left. The allowance never goes below 0.
int takeFromAllowance(int& allowance, int units);

// The prison sentence in turns for a standing of rep and a draw of
// rollDie(3 * |rep|) (0 when rep is 0), and the galaxy updates it runs.
int prisonSentenceTurns(int dieRoll);
int prisonGalaxyUpdates(int turns);

// What a win block's post codes make of the beaten ship: its result type and
// the cause named in the headers (555 sets the result, 556 and 5335 the
// cause).
void applyWinBlockPostCodes(int postCode1, int postCodeArg1, int postCode2, int postCodeArg2, int& resTypeId,
                            int& resAltTypeId);

// How a drawn ship encounter parts, chosen by the enemy's attitude (-5
// extremely hostile to 5 extremely friendly) and its captain's kind.
// flyingTheirColours: our ship flies the enemy's faction and our standing
// with it is above -10 (a friendly parting at attitude 1).
enum class KVDrawParting { None, Neutral, Hostile, Alliance, Friendly };
KVDrawParting drawPartingFor(int hostilityIndex, int aiType, bool flyingTheirColours);

// The title of the draw screen for the row's draw kind.
const char* drawTitle(int drawKind);
// The draw kind once a talent escape is accounted: Skip Off the Void (215)
// counts as our escape (7), Dubious Handshake (373) as both withdrawing (9).
int drawKindAfterTalent(int drawKind);
// The sentence that tells how the encounter ended, as a format: kind 7 takes
// our ship's name, then the enemy faction and profession; the others the
// faction and profession (kind 12 none). Null for a kind without one.
const char* drawNarrative(int drawKind, int combatTurn);

// What a friendly acknowledgment does to a faction in conflict with the
// enemy's: 1 a gain, -1 a loss, 0 nothing.
int friendlyConflictEffect(int conflictType, int aiType);

// A hostile parting's loss split by a talent that hides our identity: the
// part it prevents (the owner's skill, at most loss - 1) and the rest.
struct KVRepLossSplit {
    int prevented;
    int rest;
};
KVRepLossSplit splitHiddenIdentityLoss(int loss, int skill);

// The story gates of the campaign against the Duvori brood: progress may pass
// 25, 50, 75 and 99 only once each is open; the Templar gate holds it at 99.
struct KVBroodGates {
    bool quarter = false;        // 9050
    bool half = false;           // 9051
    bool threeQuarters = false;  // 9052
    bool templar = false;        // 9082: the campaign turned to the lost ship
    bool end = false;            // 9053
};
// What one counted crew victory does to the brood: the new progress (never
// above 100), the line shown, the captain's log entry (always told as paying
// off, with the reduction drawn and the score that results, whatever held
// the progress), whether it paid off, and the quest step to open again
// (0 none).
struct KVBroodOutcome {
    int progress = 0;
    std::string text;
    std::string logEntry;
    bool success = false;
    int questState = 0;
};
KVBroodOutcome broodOutcome(int progress, int reduction, const KVBroodGates& gates);
