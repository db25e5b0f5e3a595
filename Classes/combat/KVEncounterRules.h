#pragma once

#include <optional>
#include <string>

// The rules of a ship encounter before a fight: what the other captain asks
// and offers, what the captain's standing makes of a surrender, and the codes
// that leaving the encounter writes for the screens that follow. Pure: the
// encounter screen reads the rows and the money, these decide.

// Captain kinds of the other ship.
constexpr int kEncounterBountyHunter = 1;
constexpr int kEncounterSmuggler = 2;
constexpr int kEncounterPirate = 3;
constexpr int kEncounterMilitary = 4;
constexpr int kEncounterMerchant = 5;
constexpr int kEncounterExplorer = 6;
constexpr int kEncounterSpy = 7;
constexpr int kEncounterZealot = 8;
constexpr int kEncounterXenoA = 50;
constexpr int kEncounterXenoB = 51;

inline bool isXenoEncounter(int aiType) { return aiType == kEncounterXenoA || aiType == kEncounterXenoB; }

// The disposition scale runs from -5 (extremely hostile) to 5.
int clampDisposition(int value);

struct KVEncounterPrices {
    int bribe = 0;
    int tribute = 0;
    // A pirate never pays tribute.
    bool pirateRefusal = false;
};

// The bribe the other captain takes and the tribute it can be made to pay,
// from its level, kind, ship mass and faction. Single precision, truncated
// toward zero at every step. A ship too heavy to be impressed pays no
// tribute: the price never goes below 0.
KVEncounterPrices encounterPrices(int captainLevel, int aiType, int shipMass, int captainFactionId);

struct KVEncounterAttitude {
    std::string scannerSuffix;
    std::string sentence;
    bool surrender = false;
    bool retreat = false;
    bool bribe = false;
    bool tributePossible = false;
};

// What the other captain is about to do at a disposition, by its kind, and
// which of the captain's options that leaves open.
KVEncounterAttitude encounterAttitude(int disposition, int aiType, int captainFactionId);

struct KVSurrenderKind {
    std::string title;
    std::string description;
    // None for a kind of captain the table does not name: the surrender
    // leaves the row's code as it was.
    std::optional<int> resTypeId;
};

// The surrender to the other ship: rep and permit are the captain's with the
// ship's faction; shipFactionId the ship's, captainFactionId its captain's.
KVSurrenderKind surrenderKind(int aiType, int rep, int permit, int shipFactionId, int captainFactionId);

struct KVLeaveCodes {
    int resTypeId = 0;
    int resAltTypeId = 0;
};

// The codes of an encounter left without a fight at the new disposition;
// acknowledged: the friendly salute rather than a retreat.
KVLeaveCodes leaveEncounterCodes(int disposition, bool acknowledged);

// The codes of an encounter ended by a talent or by dumped cargo, from the
// base disposition.
KVLeaveCodes escapeCodes(int hostilityIndex);

// The action types of the crew talents that act in an encounter with a kind
// of captain, before the ones every encounter offers (70); 0 ends the list.
struct KVEncounterTalentActions {
    int first = 0;
    int second = 0;
};
KVEncounterTalentActions encounterTalentActions(int aiType);
constexpr int kEncounterTalentAction = 70;

// The bonus a tribute earns from the Bandits of the crew, 10 percent each, 30
// at most, and the price it makes of a base price.
int banditBonusPercent(int bandits);
int tributeWithBonus(int price, int bonusPercent);

// The three readings of a cargo scan, by cargo type: raw materials up to 17,
// manufactured goods to 50, rare trade goods above.
std::string cargoScanText(int raw, int manufactured, int rare);
