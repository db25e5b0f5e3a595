#pragma once

#include <string>

struct MapAction;
class CCGDataDb;
class CCGGameDb;
class KV2GameDataModel;
class KVECharacterRankModel;
class KVEGameCharacterModel;
class KVEGameContactModel;
class KVEGameScoreModel;
class KVEMapQuadrantModel;
class KVEMapZoneModel;
class KVEShipsLogModel;
class KVMapShipSprite;
namespace sg {
class SGDictionary;
}

// What the galaxy's story and the map-action handlers need of the region map
// they run on: its held rows and the turn operations of its other parts
// (progress queries, scores, the ship's log, crew totals, contacts, the
// checkpoint and the galaxy update). The region-map scene implements it; the
// tests give a recording fake.
class KVTurnStoryHost {
public:
    virtual ~KVTurnStoryHost() = default;

    // ---- The map's held rows ----
    virtual CCGGameDb* getGameDb() = 0;
    virtual CCGDataDb* getDataDb() = 0;
    virtual KV2GameDataModel* getGameData() = 0;
    // Null while no ship is loaded.
    virtual KVMapShipSprite* getShipSprite() = 0;
    // 0 (or below) while the ship is in no zone.
    virtual int currentZoneId() = 0;
    // Null while the ship is in no zone.
    virtual KVEMapZoneModel* getCurrentZone() = 0;
    virtual KVEMapQuadrantModel* getCurrentQuadrant() = 0;
    // The world tile id under the ship figure; 0 in open space.
    virtual int worldIdAtShip() = 0;
    // The _id of the region the map shows.
    virtual int mapRegionId() = 0;
    // The planets of the map's region (any keys, KVEMapPlanetModel values).
    virtual sg::SGDictionary* getRegionPlanets() = 0;
    // Never null; a fresh uncached row for faction 0, 50 and 51.
    virtual KVECharacterRankModel* getCharacterRank(int factionId) = 0;
    // The faction of the ship's zone, else of its quadrant.
    virtual int getCurrentLocationId() = 0;
    virtual void queueMapAction(const MapAction& action) = 0;

    // ---- Progress queries ----
    virtual int getStoryPhase() = 0;
    virtual bool hasReachedStoryPhase(int phase) = 0;
    virtual int combatBaseLevel() = 0;
    virtual bool getShipCombatFlag() = 0;

    // ---- Scores, logs and crew ----
    virtual void scoreDidChange(KVEGameScoreModel* score) = 0;
    virtual void postShipsLogEntry(KVEShipsLogModel* entry, bool deferred) = 0;
    virtual void gainCrewExperience(int amount, int picks) = 0;
    virtual void refreshShipCrewTotals() = 0;
    virtual void refreshMapMarks() = 0;
    virtual void lowerSpiritOfCrewMembers(int amount, int count) = 0;
    virtual void damageRandomCompartment(int amount) = 0;
    virtual void damageRandomCrew(int count, int damage, bool rollDamage) = 0;

    // ---- Contacts and recruits ----
    // The new contact's row id.
    virtual int createContact(int contactTypeId, int factionId, int mapZoneId, const std::string& name,
                              int nameKind) = 0;
    virtual void removeContact(KVEGameContactModel* contact) = 0;
    virtual void linkRandomContacts(KVEGameContactModel* contact, int factionId) = 0;
    virtual void recruitCrewMember(int configGroupId, int mapZoneId) = 0;
    virtual void createScriptedContact(int configGroupId, int mapZoneId) = 0;
    // Generates the mission of a mission configuration group for a contact
    // (its row id); the new mission's row id, 0 when none was made.
    virtual int generateConfiguredMission(int configGroupId, int contactArg) = 0;

    // ---- Turn, galaxy and combat ----
    // False when the checkpoint found the save lost: the caller stops.
    [[nodiscard]] virtual bool runTurnCheckpoint() = 0;
    virtual void updateGalaxy() = 0;
    // Makes everything so far permanent: commits the save's open transaction
    // and opens the next one.
    virtual void commitSaveTransaction() = 0;
    virtual void openShipStatus() = 0;
    virtual void startShipCombat(int combatShipId, int hostilityIndex, int aiType, int combatState,
                                 bool queueStart) = 0;
    virtual void startPendingCombat() = 0;

    // ---- Courses and missions the arcs start ----
    // Plots the course to the zone's world; -1 when there is no way (the
    // course is left as it was).
    virtual int buildPathToZone(int mapZoneId) = 0;
    // One travel step along the course plotted last: go false stores the
    // destination and moves the marker, go true sets the ship moving.
    virtual void startNavigation(bool go) = 0;
    // Generates the mission of a scripted template for a contact (its row id,
    // or a negative id naming one of the mission generator's own contacts);
    // the new mission's row id, 0 when none was made.
    virtual int generateScriptedMission(int templateId, int contactArg) = 0;

    // ---- Story arcs run elsewhere ----
    // The scripted arcs of the story contacts, feuds and wars (codes 100 and
    // up that the general dispatch does not carry itself).
    virtual void applyArcPostCode(int code, int codeArg) = 0;

    // ---- Crew traits the story gives ----
    // One trait-drift draw for the member by cause (a null member: a random
    // one of the crew); true when a trait was gained.
    virtual bool driftCrewTrait(KVEGameCharacterModel* member, int cause, bool positive) = 0;
};
