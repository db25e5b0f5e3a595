#pragma once

#include <string>
#include <vector>

#include "base/SGArray.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"
#include "models/story/KVEGameMissionModel.h"
#include "models/story/KVEGameMissionSegmentModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameContactTraitModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "models/world/KVERumorQuadrantModel.h"

class CCGDataDb;
class CCGGameDb;
class KV2GameDataModel;
class KVEResourcesByResourceModel;
class KVMissionSource;
class KVTurnStoryHost;

// One request for a mission, turned into one mission of the save: the
// mission row, its route of zones, segments, steps and items. A caller makes
// a factory, calls generateMission once and lets the pool free it. Every
// build runs under a savepoint: a build that fails, or that writes no step,
// leaves nothing behind and reports -1.
class KVMissionFactory : public sg::SGObject {
public:
    // Request kinds.
    static constexpr int kKindTrait = 1;
    static constexpr int kKindConflict = 2;
    static constexpr int kKindLink = 3;
    static constexpr int kKindTemplate = 4;
    static constexpr int kKindQuadrantRumor = 5;
    static constexpr int kKindPlanetRumor = 6;
    static constexpr int kKindConfig = 7;

    // zoneDelegate: the landed zone the request comes from, or null. host:
    // the running game's region map (its story side); borrowed.
    static KVMissionFactory* create(KVMissionSource* zoneDelegate, int contactId, int kind, int kindArg,
                                    KVTurnStoryHost* host);
    bool init(KVMissionSource* zoneDelegate, int contactId, int kind, int kindArg, KVTurnStoryHost* host);
    ~KVMissionFactory() override;

    // Builds the mission; its row id, or -1 when no mission was made (the
    // reason is logged and the save is as before).
    int generateMission();

    KVE_MODEL_INT(MissionKind, m_missionKind)
    KVE_MODEL_RETAINED(KVEGameContactModel, LinkedContact, m_linkedContact)
    KVE_MODEL_RETAINED(KVEGameConflictModel, Conflict, m_conflict)
    KVE_MODEL_RETAINED(KVEGameContactTraitModel, ContactTrait, m_contactTrait)
    KVE_MODEL_RETAINED(KVERumorQuadrantModel, QuadrantRumor, m_quadrantRumor)
    KVE_MODEL_RETAINED(KVERumorPlanetModel, PlanetRumor, m_planetRumor)
public:
    KVMissionSource* getZoneDelegate() const { return m_zoneDelegate; }
    void setZoneDelegate(KVMissionSource* source) { m_zoneDelegate = source; }
    KVE_MODEL_RETAINED(KVEGameMissionModel, Mission, m_mission)
    KVE_MODEL_RETAINED(KVEGameMissionSegmentModel, Segment, m_segment)
    KVE_MODEL_RETAINED(KVEGameMissionStepModel, Step, m_step)
    KVE_MODEL_RETAINED(sg::SGArray, RouteZones, m_routeZones)
    KVE_MODEL_RETAINED(KVEGameContactModel, Contact, m_contact)
    KVE_MODEL_INT(TemplateId, m_templateId)
    KVE_MODEL_INT(ConfigId, m_configId)
    KVE_MODEL_INT(TargetZoneId, m_targetZoneId)
    KVE_MODEL_INT(AgainstContactId, m_againstContactId)
    KVE_MODEL_INT(MissionTier, m_missionTier)
    KVE_MODEL_INT(SearchJumps, m_searchJumps)
    KVE_MODEL_INT(ForFactionId, m_forFactionId)
    KVE_MODEL_INT(AgainstFactionId, m_againstFactionId)
    KVE_MODEL_INT(RouteLength, m_routeLength)
    KVE_MODEL_INT(PooledPayment, m_pooledPayment)
    KVE_MODEL_INT(PoolSegmentId, m_poolSegmentId)
    KVE_MODEL_INT(JumpPayment, m_jumpPayment)
    KVE_MODEL_INT(CurrentSegmentId, m_currentSegmentId)
    KVE_MODEL_BOOL(SegmentStepCounted, m_segmentStepCounted)

public:
    // ---- The running game ----
    CCGGameDb* getGameDb() const;
    CCGDataDb* getDataDb() const;
    KV2GameDataModel* getGameData() const;
    KVTurnStoryHost* getHost() const { return m_host; }

    // ---- Route and destinations ----
    KVEMapZoneModel* startZone();
    KVEMapZoneModel* lastRouteZone();
    // A zone of the faction whose type the code allows, searched in widening
    // jumps; _id -1 only when the map holds none within its largest distance.
    KVEMapZoneModel* pickZone(int faction, int code);
    KVEMapZoneModel* pickZoneOnFactionPlanet(int faction, int code);
    // The adders without a result report a zone they could not find by
    // leaving the route as it was and returning false.
    bool addStartZoneToRoute();
    bool addPickedZoneToRoute(int faction, int code);
    bool addStoryZoneToRoute(int storyZoneId, int faction);
    bool addStoryContactZoneToRoute(int storyContactId, int faction);
    bool addRumorZoneToRoute(int rumorType);
    bool addQuadrantRumorZoneToRoute(int faction, int rumorType, int code);
    bool addPlanetRumorZoneToRoute(KVERumorPlanetModel* planetRumor);
    // Fills a read zone's world, planet name and quadrant name from its
    // planet and the planet's region quadrant.
    void fillZonePlace(KVEMapZoneModel* zone);

    // ---- Segments, steps, payment, deadline ----
    void addSegment(int segmentTypeId, int counterMax, const std::string& title, const std::string& desc);
    // False (nothing written) without a segment or a zone on the route.
    bool addStep(int missionActionId, int knows, bool withheld, int againstFaction, const std::string& title,
                 const std::string& desc);
    void computeStepPayment(KVEGameMissionStepModel* step, int legDistance);
    // Gives the current segment its count (counter back to 0) and writes it.
    void countSegment(int counterMax);
    // Sets the current step's alternative count and writes the step again.
    void setStepAltCount(int altCount);
    // The mission's description, a mission text filled with the values.
    void describeMission(const std::string& format, const std::vector<std::string>& values);
    int computeEndTurn();
    int resolveEndTurn(int unused);
    void rollMissionScale();
    // The base payment of a mission action at a zone (before distance and factors).
    static int actionBasePayment(int missionActionId, int zoneType, int dangerRating);

    // ---- Words, goods, princes ----
    std::string pickWord(int listId, int kind, int variant);
    // The good a delivery asks for at the last route zone; null when no good
    // qualifies.
    KVEResourcesByResourceModel* pickMissionResource(int maxPermit);
    // Enlarges a delivery's amount to the captain's hold (at most 2.5 times,
    // only when the hold is larger than the amount) and returns the pay
    // multiplier: 0.95, or the hold ratio x bonus x 0.95 when it grew.
    float scaleAmountToHold(int& amount, float bonus);
    // A good's supplier sentence to stand inside a step text ("supplied by ...").
    static std::string supplierPhrase(KVEResourcesByResourceModel* good);
    int createHighPrinceContacts(int faction);
    static const char* highPrinceName(int storyId);

    // ---- Builders ----
    void buildRandomMission();
    void buildSecretMessage();
    void buildWildernessConspiracy();
    void buildCargoMission(int type);
    void buildPassengerMission(int type);
    void buildDeliveryMission(int type);
    void buildPatrolMission(int type);
    void buildEspionageMission(int type);
    void buildRaidMission(int type);
    void buildNegotiationMission(int type);
    void buildDiplomaticTour();
    void buildWildernessMission(int type);
    void replacePlaceholders(int groupId, int headerKind);
    void buildScriptedMission();
    // Hunts and rescues in the wilderness: 402, 403, 407 to 409, 413, 414.
    void buildWildernessHuntMission(int type);
    // Salvage at the planet rumour's orbital site: 440 to 446.
    void buildSalvageMission(int type);
    // Commander strike, xeno hunts and Radev supply runs: 300, 320, 340, 341.
    void buildStrikeMission(int type);
    void buildRebelSupply();
    // Prisoner transports: 550 to 553.
    void buildPrisonerMission(int type);
    // Fugitive hunts: 580 to 585 (582 to 585 only through their groups).
    void buildFugitiveMission(int type);
    // Medicines against the crimson pox: 640 to 642.
    void buildMedicineMission(int type);
    // Secret stockpiles in the wilderness: 600 to 604, 606 to 611.
    void buildStockpileMission(int type);
    // Research for the contact, sized by the captain's level: 700 to 706.
    void buildScienceIntelMission(int type);
    // Intelligence gathering: 710 to 712, 714 to 718.
    void buildIntelGatheringMission(int type);
    // A good's economy value in zones of the type (0 where the type has no
    // economy column).
    static int goodEconomy(const KVEResourcesByResourceModel* good, int zoneType);
    // The captain's level; 1 without a ship or captain.
    int captainLevel() const;

    // The contact's mission preference of a family 1..27 (the working copy a
    // story goal may have changed).
    int missionWeight(int family) const;

    // Steps written by this build; a build that writes none is no mission.
    int stepsWritten() const { return m_stepsWritten; }

private:
    void appendZone(KVEMapZoneModel* zone, bool countLeg);
    void makeTransientContact(int contactId);
    void seedGoals();
    void rollAgainstFaction();
    void applyKind();
    void applyStoryGoal();
    void insertMissionRow();
    int gameStateStatus(int stateType, int absent);
    void setGameState(int stateType, int status);
    int currentTurn() const;
    int currentEra();
    bool zoneAllowed(KVEMapZoneModel* zone, int code) const;

    KVTurnStoryHost* m_host = nullptr;
    KVMissionSource* m_zoneDelegate = nullptr;
    int m_kindArg = 0;
    int m_stepsWritten = 0;
    bool m_traitMissing = false;
};
