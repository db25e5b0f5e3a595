#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "cards/KVCardResolution.h"

class CCGDataDb;
class CCGGameDb;
class KVEExplorerResultModel;
class KVEGameCharacterModel;
class KVEMapPlanetModel;
class KVEMapZoneModel;
class KVETalentModel;
class KVMapShipSprite;
class KVTurnProcessor;
class KVWorldOrbitOps;

namespace orbitresolve {

// A result line filled like printf; the fillers are the game's own texts.
std::string cardText(const char* format, ...);

// The action type of an operation's crew traits, talents and trait drift.
int operationAction(int pendingType);

// The position (1..5) Draw Card plays, drawn as on every card screen: a
// draw of 1..5; while a mission step waits, a d100 below the chance takes
// the last Mission Success card of the hand instead; an emptied slot is
// drawn again. 0 for a hand of five empty slots.
int pickPosition(const std::array<int, 5>& slots, bool missionWaiting, int missionChance);

// What a talent holder's skill does for this operation: which factor it
// raises and by how much, or nothing.
struct TalentEffect {
    bool applies = false;
    // The factor raised; -1 for none (result types 3 and 5).
    int factor = -1;
    float bonus = 0.0f;
    // The bonus the generic talent line names.
    float linePercent = 0.0f;
    bool reportAlways = false;
    bool predictsRumour = false;
};
enum TalentFactor {
    kCargoTalent = 0,
    kSalvageTalent,
    kCreditFactor,
    kRewardTalent,
    kSalvageReward,
    kIntelTalent,
    kReputationTalent,
};
// `pilotsCraft`: the holder pilots a small craft of the talent's required
// type; `d100` one roll of 1..100 for result type 3.
TalentEffect talentEffect(int resultType, int actionType, int reqCraftType, bool pilotsCraft, int skill, int d100);

// A percentage of a line, computed in single precision and truncated.
int talentPercent(float factor);
int traitGroupPercent(float factor);
int sharePercent(float share);

// The bombed salvage site angers the world's station in an orbital disaster
// (11) or construction (12), by the world rumour's type.
bool bombingAngersStation(int rumorType);

// The starting hostility of a ship met on the encounter cards by its AI
// type: the fuller deck (`fullDeck`) meets harder captains.
int encounterHostility(bool fullDeck, int aiType);
// The AI types a ship encounter draws from, with their weights: the fuller
// deck (`fullDeck`) weighs bounty hunters and the military heavier and,
// after turn 500, may bring a Rideze xeno ship.
std::vector<std::pair<int, int>> encounterAiWeights(bool fullDeck, int turn);
// The enemy of a faction conflict by the conflict's type: a Spy in a Spy
// War, a Military Officer in a Solar War, a Pirate otherwise.
int conflictEnemyAiType(int conflictType);
// The navy hunting the pinned smuggler: the quadrant's faction when it is
// not the zone's, else the faction of a planet of the region drawn among
// those of another faction 1 to 9 (a faction of more planets is likelier),
// else the faction below the zone's (9 below faction 1).
int pinnedSmugglerNavy(int quadrantFaction, int zoneFaction, const std::vector<int>& planetFactions);

// The base of each loot batch: the cap or the free room, the smaller, split
// among the batches and truncated.
int lootBatchBase(int cap, int batches, int free);
// What a life-saving talent costs the victim: all health above the kept
// share (Doctor + 3 x medical rating + 20), else 1.
int lifeSavingCost(int victimHealth, int doctorSkill, int medicalRating);
// The damage of a radiation storm that gets through the hull: the hull turns
// away half to all of its radiation resistance, at least one point; never
// below 0.
int shieldedStormDamage(int percent, int radiationResist);
// The outcomes of a distress signal, by card and die roll.
enum DistressOutcome {
    kAllHandsLost,
    kRescuedByOthers,
    kPirateTrap,
    kBountyHunterTrick,
    kTowForPay,
    kRescueForRep,
    kRansom,
    kWreckCargo,
    kSoleSurvivor,
};
DistressOutcome distressOutcome(int card, int roll);
// The job of a rescued survivor by a d6.
int survivorJob(int roll);
// The trait a trait-gain card gives for a die roll of its table; 0 off the
// table.
int cardTrait(int card, int roll);
// The gear group and level cap of a gear card: by the world rumour's type
// (10 military orbital, 9 medical station), the card's d100 (card 73) and
// coin (card 109, from turn 1560).
struct GearPick {
    int group;
    int levelCap;
};
GearPick gearPick(int card, int turn, int rumorType, int d100, bool coin);

}  // namespace orbitresolve

// The working record of one draw: the factors the crew's traits and talent
// set before the card acts, the marks the card sets for the reports, and the
// ratings the cards read.
struct KVOrbitDrawState {
    int drawnPosition = 0;
    int operationAction = 56;
    int operationRating = 0;
    int worldRating = 0;
    bool crewExperienceMark = false;
    // Water-Fuel the tank gave a ship fight a card started.
    int fightFuel = 0;
    KVETalentModel* appliedTalent = nullptr;  // retained by the resolution
    bool talentReportMark = false;
    bool rumourPredictionMark = false;
    float talentLinePercent = 0.0f;
    struct Trait {
        int traitId = 0;
        int gameCharacterId = 0;
        std::string traitName;
    };
    std::vector<Trait> appliedTraits;
    int intelTraitCount = 0;
    int creditTraitCount = 0;
    int cargoTraitCount = 0;
    float intelTraitFactor = 1.0f;
    float creditFactor = 1.0f;
    float reputationTraitFactor = 1.0f;
    float cargoTraitFactor = 1.0f;
    float talentRewardFactor = 1.0f;
    float cargoTalentFactor = 1.0f;
    float salvageTalentFactor = 1.0f;
    float salvageRewardFactor = 1.0f;
    float intelTalentFactor = 1.0f;
    float reputationTalentFactor = 1.0f;
    bool intelTalentMark = false;
    bool salvageRewardMark = false;
    bool salvageTalentMark = false;
    bool cargoTalentMark = false;
    bool reputationTalentMark = false;
    bool intelTraitMark = false;
    bool creditTraitMark = false;
    bool reputationTraitMark = false;
    bool cargoTraitMark = false;
    // The card asks the tail for the talent report in any case.
    bool reportTalent = false;
};

// Draw Card of an orbital operation: picks the drawn card, prepares the
// crew's bonuses and the operation's base time and Water-Fuel, runs the
// card's effect, then the common tail (reports, fuel collection, mission
// step, experience, costs, the hand deleted, one commit) and the result
// panel. The whole draw is one unit: a failed write rolls it back, puts the
// screen's figures back and offers the draw again.
class KVOrbitResolution : private KVCardResolution {
public:
    KVOrbitResolution(KVWorldOrbitOps* screen, int position);
    ~KVOrbitResolution();
    KVOrbitResolution(const KVOrbitResolution&) = delete;
    KVOrbitResolution& operator=(const KVOrbitResolution&) = delete;

    // The draw; false when it was refused or undone. `commit` false leaves
    // the save's transaction open (the benchmark measures without it).
    bool run(bool commit = true);

    const KVOrbitDrawState& state() const { return m_state; }
    KVEExplorerResultModel* card() const { return m_card; }

    // A fault injected for the tests: thrown once the card's effect is done.
    static void failAfterCardForTesting(bool fail);

private:
    void frame();
    void traitPass(int shipId);
    void talentPass(int shipId);
    void baseCost();
    void dispatch();
    void tail();
    void talentReport();
    void traitReport();
    void fuelComponent();
    void missionStep();
    void crewExperience();
    void costs();

    // ---- Card families ----
    void crewCombatCard(int card);
    void creditsCard(int card);
    void salvageCard(int card);
    void knowledgeCard(int card);
    void intelCard(int card);
    // Experience for five crew members and the line that says so.
    void crewAward(int amount, const char* text, const char* icon);
    // One pending crew fight with its generated opponents; its id.
    int crewFight(int kind, int rowFaction, int crewFaction, int level, int resAltType, bool score);
    void payCredits(int amount);
    // Takes the side against the world's faction in one of its conflicts;
    // false when it is in none.
    bool takeConflictSide();
    // The conflict talent and the captain's Warhawk trait raise a blow's
    // score for the side helped; the raised score.
    int conflictBoost(int score, int ally);
    void conflictCard();
    // Ship encounters: the enemy generated and one pending ship combat.
    void shipCard(int card);
    void simpleShipCard(int card, int c, bool flag);
    void pinnedSmugglerCard();
    // The generated enemy queued as a pending ship combat; its id.
    int shipFight(int aiType, int faction, int level, bool richCargo, int hostility, int specialShip = 0);
    // Enemy ships are generated with a fuller hold while it is set.
    bool shipCombatFlag();
    // A ready merchant talent finds the target most loaded with cargo.
    bool merchantTalent(bool richCargo);
    // Adds to the captain's Rep with a faction and stores a held standing.
    void gainRepWith(int faction, int gain);
    // Goods: loot into the hold, stashes in a wilderness, spare parts.
    void lootCard(int card);
    void stashCard(int card);
    void sparePartsCard();
    // Hazards: the skill save of a d12 roll below 10 with the skill and
    // attribute of the table's row, against the rating times the factor.
    bool hazardSave(int rating, float factor, const std::array<std::pair<int, int>, 9>& table);
    void hitComponents(int count);
    void crewDangerCard(int card);
    void shipDangerCard(int card);
    void stormCard(int card);
    // Accidents and delays.
    void accident(bool withTalent);
    void deathCard(int card);
    void delayCard(int card);
    std::string jobName(KVEGameCharacterModel* member) const;
    void distressCard(int card);
    void soleSurvivor();
    KVEMapZoneModel* survivorHome(KVEMapPlanetModel* world);
    // Standing, influence and contacts.
    void standingCard(int card);
    void influenceCard(int card);
    void assassinsCard();
    void contactRescueCard();
    // A captain's log entry of the current turn and region.
    void logEntry(int entryType, const std::string& text);
    // The crew: experience, traits gained and cured.
    void experienceCard(int card);
    void traitGainCard(int card);
    void traitRepairCard();
    // The member's traits, equipment and effects read afresh.
    void refreshMemberTraits(KVEGameCharacterModel* member);
    // Fuel and hull.
    void wreckCard();
    void fuelHarvestCard();
    void emergencyRefuelCard();
    // One item from the debris into the ship's stores.
    void itemCard(int card);
    // Missions: the waiting step moved on, deliveries offered.
    void missionSuccessCard();
    void deliveryOfferCard(int card);
    // A ready introduction talent and the holder's charm introduce a contact
    // of the faction (-1: any).
    void introduceByTalent(int faction);
    // A resource of a draw kind; `fixed` for a fixed resource.
    int drawCargoResource(int kind, int fixed);
    int randomShipFaction();
    int rivalShipFaction();
    int cappedWorldFaction();
    int hostileShipFaction();

    // ---- Shared ----
    void line(const std::string& text, const char* icon, const char* font);
    int turn() const;
    KVEMapPlanetModel* planet() const;
    int planetRumourType() const;
    std::string operationLower() const;
    int factionOfZones() const;

    KVWorldOrbitOps* m_screen;
    KVOrbitDrawState m_state;
    int m_engineFuel = 0;
};
