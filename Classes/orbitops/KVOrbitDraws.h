#pragma once

#include <string>

class KVEWeightedRoller;

// The weighted draws of the orbital operations: the reward and risk decks of
// patrols, spying, blockades and salvage, each weighed by the world and its
// zones, the crew and its captain, and the rumours, conflicts and story
// marks around the world; the odds lines they show; and the roll that makes
// the fifth card of a hand a reward or a risk.
namespace orbitdraws {

constexpr int kPatrol = 1;
constexpr int kSpy = 2;
constexpr int kBlockade = 3;
constexpr int kSalvage = 6;

// The names and ids of an operation type; 4, 5 and any other value name no
// operation ("UNKNOWN", -1).
const char* operationName(int type);
const char* operationNameLower(int type);
int firstMissionActionId(int type);
int secondMissionActionId(int type);
// The crew talents' action of the operation (the patrol's for unknown types).
int talentAction(int type);
// The officers' topic and the Draw Card caption of the operation.
int barkTopic(int type);
const char* drawCaption(int type);

// Everything a draw reads, taken afresh before each draw. Ratings are the
// sums over the world's zones; crew* are the crew's job skills, skill* the
// summed skills of the crew.
struct Inputs {
    // Zones.
    int econ = 0;
    int starport = 0;
    int military = 0;
    int gov = 0;
    int spice = 0;
    int law = 0;
    int population = 0;
    int zoneFaction = 0;
    // The world.
    int size = 0;
    int atmosphere = 0;
    int danger = 0;
    int planetFaction = 0;
    // The region.
    int regionMinLevel = 0;
    int regionMaxLevel = 0;
    // Job skill totals.
    int jobTactics = 0;
    int jobElectronics = 0;
    int jobIntimidate = 0;
    int jobPilot = 0;
    int jobRepair = 0;
    // Crew skill totals.
    int skillCommand = 0;
    int skillNavigation = 0;
    int skillElectronics = 0;
    int skillIntimidate = 0;
    int skillPilot = 0;
    int skillExplorer = 0;
    // The captain.
    int wisdom = 0;
    int charisma = 0;
    int resilience = 0;
    bool cerebralSeeker = false;
    // Rumours of the quadrant and the world, the world faction's conflict.
    int quadrantRumor = 0;
    int planetRumor = 0;
    int conflictType = 0;
    // Story marks.
    bool story99 = false;
    bool story4220 = false;
    bool story8019 = false;
    bool era4 = false;
    int story23 = 0;
    int turn = 0;
    // Free cargo room.
    int cargoRoom = 0;
};

// One filled deck and the three classes its odds line shows (common, good,
// rare for rewards; low, medium, max for risks).
struct Deck {
    int first = 0;
    int second = 0;
    int third = 0;
};

// Fills the roller with the operation's reward (risk) deck; an unknown type
// leaves it empty.
Deck fillRewardDeck(int type, const Inputs& in, KVEWeightedRoller* roller);
Deck fillRiskDeck(int type, const Inputs& in, KVEWeightedRoller* roller);

// " %d%% Common / %d%% Good / %d%% Rare Reward" and
// "%d%% Low / %d%% Medium / %d%% Max Risk" from the three classes.
std::string rewardOddsText(const Deck& deck);
std::string riskOddsText(const Deck& deck);

// The weights of a fifth risk card (outcome 1) and a fifth reward card
// (outcome 0); both 0 for an unknown type.
int fifthRiskWeight(int type, const Inputs& in);
int fifthRewardWeight(int type, const Inputs& in);

// The once-only quarantine card of a patrol's reward draw: 76 while the
// rumour has 260 turns or more to run, else 77.
int quarantineCard(int rumorTurnEnding, int turn);

}  // namespace orbitdraws
