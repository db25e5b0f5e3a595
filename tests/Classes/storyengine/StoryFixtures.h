#pragma once

// A running game for the turn tests: a save made from the shipped schema and
// data, a small galaxy of our own in its attached map, and a region map
// stand-in that holds the map's rows and records every operation the turn
// code hands on to other parts of the game.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Classes/db/gamedb/ShippedSaveFixture.h"
#include "base/SGDictionary.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/Zones.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameScoreModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "state/KVMapAction.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVTurnScreens.h"
#include "storyengine/KVTurnStoryHost.h"
#include "turn/KVTurnHost.h"

namespace storytest {

// A test sets the fields that the getters return and reads the lists and counters that the other
// overrides fill. The pointers are borrowed, except for the rank models, which this class retains
// and releases.
class RecordingHost : public KVTurnStoryHost {
public:
    CCGGameDb* db = nullptr;
    CCGDataDb* data = nullptr;
    KV2GameDataModel* gameData = nullptr;
    KVMapShipSprite* ship = nullptr;
    int zoneId = 0;
    KVEMapZoneModel* zone = nullptr;
    KVEMapQuadrantModel* quadrant = nullptr;
    int regionId = 1;
    sg::SGDictionary* planets = nullptr;
    // Filled on first request, and also by RecordingScreens, which gets a pointer to this map.
    std::map<int, KVECharacterRankModel*> ranks;
    int locationFaction = 0;

    std::vector<MapAction> queued;
    std::vector<std::pair<int, int>> scores;  // (type, value) as reported
    std::vector<std::pair<int, int>> arcCodes;
    std::vector<std::vector<int>> contactsCreated;  // (type, faction, zone)
    std::vector<int> contactsRemoved;
    std::vector<std::pair<int, int>> recruits;
    std::vector<std::pair<int, int>> scriptedContacts;
    std::vector<std::pair<int, int>> experience;
    std::vector<std::pair<int, int>> spiritLosses;
    // Each entry is {shipId, hostility, aiType, state, queueStart as 1 or 0}.
    std::vector<std::vector<int>> combats;
    int shipsLogEntries = 0;
    int checkpoints = 0;
    // What the checkpoint answers: false as when it found the save lost.
    bool checkpointGoesOn = true;
    int galaxyUpdates = 0;
    int crewRefreshes = 0;
    int markRefreshes = 0;
    int pendingCombats = 0;
    int shipStatus = 0;
    // The id that createContact returns next: 1000, then 1001 and so on. No GameContact row stands
    // behind it.
    int nextContactId = 1000;

    CCGGameDb* getGameDb() override { return db; }
    CCGDataDb* getDataDb() override { return data; }
    KV2GameDataModel* getGameData() override { return gameData; }
    KVMapShipSprite* getShipSprite() override { return ship; }
    int currentZoneId() override { return zoneId; }
    KVEMapZoneModel* getCurrentZone() override { return zone; }
    KVEMapQuadrantModel* getCurrentQuadrant() override { return quadrant; }
    int mapRegionId() override { return regionId; }
    sg::SGDictionary* getRegionPlanets() override { return planets; }
    KVECharacterRankModel* getCharacterRank(int factionId) override
    {
        // A reference to the map's slot: an unknown faction gets a null entry, and the assignment
        // below fills that same entry. The retain keeps the model alive until the destructor
        // releases it, so later calls for the faction return the same object with its changes.
        KVECharacterRankModel*& rank = ranks[factionId];
        if (rank == nullptr) {
            rank = KVECharacterRankModel::createForFaction(factionId);
            rank->retain();
        }
        return rank;
    }
    // The answer is a faction id taken from locationFaction, not a zone or planet id.
    int getCurrentLocationId() override { return locationFaction; }
    void queueMapAction(const MapAction& action) override { queued.push_back(action); }

    // The phase is the status of the GameState row of type 23, read afresh on each call, so a
    // phase written by the code under test counts at once. A row id of -1 means there is no such
    // row, which gives phase 0.
    int getStoryPhase() override { return db->readGameState(23)->getId() != -1 ? db->readGameState(23)->getStateStatus() : 0; }
    bool hasReachedStoryPhase(int phase) override
    {
        // Maps a phase to the GameState type that marks it. Only the presence of the row counts,
        // not its status: phase 9 is reached once a row of type 27 exists. A phase outside this
        // table, such as 5, answers false.
        static const std::map<int, int> marks = {{1, 24}, {2, 25}, {3, 28}, {4, 31}, {9, 27}, {11, 93}, {12, 95}};
        auto found = marks.find(phase);
        return found != marks.end() && db->readGameState(found->second)->getId() != -1;
    }
    int combatBaseLevel() override { return 3; }
    bool getShipCombatFlag() override { return false; }

    void scoreDidChange(KVEGameScoreModel* score) override
    {
        // Type and value are copied now, so later changes to the score model do not alter the
        // record.
        scores.emplace_back(score->getScoreType(), score->getScoreValue());
    }
    // Only the number of entries is kept; a test that needs the text has to read it from the save.
    void postShipsLogEntry(KVEShipsLogModel*, bool) override { ++shipsLogEntries; }
    void gainCrewExperience(int amount, int picks) override { experience.emplace_back(amount, picks); }
    void refreshShipCrewTotals() override { ++crewRefreshes; }
    void refreshMapMarks() override { ++markRefreshes; }
    void lowerSpiritOfCrewMembers(int amount, int count) override { spiritLosses.emplace_back(amount, count); }
    std::vector<int> compartmentDamage;
    void damageRandomCompartment(int amount) override { compartmentDamage.push_back(amount); }
    // Does nothing and leaves no record, unlike the compartment damage above.
    void damageRandomCrew(int, int, bool) override {}

    // Records the type, faction and zone but drops the name and the last argument. Nothing is
    // written to the save, so a test that needs a real row inserts it with StoryTest::contact.
    int createContact(int type, int faction, int zone, const std::string&, int) override
    {
        contactsCreated.push_back({type, faction, zone});
        return nextContactId++;
    }
    // Unlike createContact this one does change the save: the row is deleted, so code that queries
    // contacts afterwards no longer finds it.
    void removeContact(KVEGameContactModel* contact) override
    {
        contactsRemoved.push_back(contact->getId());
        gamedb::deleteGameContact(*db, contact->getId());
    }
    // (contact row id, faction) of every contact tied into the network.
    std::vector<std::pair<int, int>> links;
    void linkRandomContacts(KVEGameContactModel* contact, int factionId) override
    {
        links.emplace_back(contact->getId(), factionId);
    }
    void recruitCrewMember(int group, int zone) override { recruits.emplace_back(group, zone); }
    void createScriptedContact(int group, int zone) override { scriptedContacts.emplace_back(group, zone); }
    std::vector<std::pair<int, int>> configuredMissions;  // (configuration group, contact argument)
    // The 0 tells the caller that no mission was made, whatever the group.
    int generateConfiguredMission(int group, int contactArg) override
    {
        configuredMissions.emplace_back(group, contactArg);
        return 0;
    }
    bool runTurnCheckpoint() override
    {
        ++checkpoints;
        return checkpointGoesOn;
    }
    void updateGalaxy() override { ++galaxyUpdates; }
    void openShipStatus() override { ++shipStatus; }
    void startShipCombat(int shipId, int hostility, int aiType, int state, bool queueStart) override
    {
        combats.push_back({shipId, hostility, aiType, state, queueStart ? 1 : 0});
    }
    void startPendingCombat() override { ++pendingCombats; }
    // Records the code without running an arc, so a test of the dispatch sees the hand-over alone.
    // Tests of the arcs call KVStoryArcs directly.
    void applyArcPostCode(int code, int arg) override { arcCodes.emplace_back(code, arg); }

    // The world under the ship and the commits.
    int worldAtShip = 0;
    int commits = 0;
    int worldIdAtShip() override { return worldAtShip; }
    // Counts the request only; nothing is committed to the database here.
    void commitSaveTransaction() override { ++commits; }
    // Courses and missions the arcs start.
    std::vector<int> pathsToZone;
    std::vector<bool> navigations;
    std::vector<std::pair<int, int>> missionsGenerated;  // (template, contact argument)
    int nextMissionId = 0;  // 0: the generator makes none
    // The ids of the missions made one after the other, as a generator makes
    // a mission of its own each time; once used up, nextMissionId.
    std::vector<int> nextMissionIds;
    // Answers 1 for whatever zone is asked, so the caller sees the same result for a zone that is
    // not on the map.
    int buildPathToZone(int mapZoneId) override
    {
        pathsToZone.push_back(mapZoneId);
        return 1;
    }
    void startNavigation(bool go) override { navigations.push_back(go); }
    // With nextMissionIds {7, 8} and nextMissionId 0, three calls return 7, 8 and 0. The request
    // is recorded in each case, also when the answer is 0. The ids are not backed by rows, so a
    // test that needs the mission inserts it and passes on its id.
    int generateScriptedMission(int templateId, int contactArg) override
    {
        missionsGenerated.emplace_back(templateId, contactArg);
        if (!nextMissionIds.empty()) {
            const int id = nextMissionIds.front();
            nextMissionIds.erase(nextMissionIds.begin());
            return id;
        }
        return nextMissionId;
    }

    // Crew traits the story gives: (member's gameCharacterId or 0, cause, positive).
    std::vector<std::vector<int>> traitDrifts;
    bool driftCrewTrait(KVEGameCharacterModel* member, int cause, bool positive) override
    {
        // A call without a member is recorded with id 0, so it can be told from a call for a
        // certain member.
        traitDrifts.push_back({member != nullptr ? member->getGameCharacterId() : 0, cause, positive ? 1 : 0});
        return false;
    }

    // One release for each retain, including those made by RecordingScreens::characterRank, since
    // its models land in this same map.
    ~RecordingHost() override
    {
        for (auto& [faction, rank] : ranks) {
            rank->release();
        }
    }
};

// Most calls are written to one list as short texts, so a test can check their order across
// different screens. Arguments become part of the text: generateScriptedMission(12, 3) adds
// "mission 12 3".
class RecordingScreens : public KVTurnScreens {
public:
    std::vector<std::string> calls;
    // No block passes unless the test replaces this function, which can also be used to count or
    // inspect the blocks offered.
    std::function<bool(KVEBlock2Model*)> preconditions = [](KVEBlock2Model*) { return false; };
    // Delayed steps are stored with their delay and not run. A test calls the stored function
    // itself to move the sequence on.
    std::vector<std::pair<float, std::function<void()>>> timed;
    bool gateJumpMade = true;
    // Holds the last banner only, as {kind, first, second, image}; a new one overwrites it.
    std::vector<std::string> banner;

    void add(const std::string& call) { calls.push_back(call); }
    // Compares the whole text, so "orbit 3" does not match the recorded "orbit 3 fade".
    bool called(const std::string& call) const
    {
        for (const std::string& c : calls) {
            if (c == call) {
                return true;
            }
        }
        return false;
    }

    // The map's place, set by the test.
    int zoneId = 0;
    // Separate from the host's zone: placing the ship in RecordingHost does not change what the
    // screens answer, so code that asks both needs both set.
    KVEMapZoneModel* zone = nullptr;
    sg::SGDictionary* planets = nullptr;
    // Points to the host's map and must be set before characterRank is called, because that
    // dereferences it without a check. StoryTest::SetUp does so.
    std::map<int, KVECharacterRankModel*>* ranks = nullptr;
    int currentZoneId() override { return zoneId; }
    KVEMapZoneModel* currentZone() override { return zone; }
    sg::SGDictionary* regionPlanets() override { return planets; }
    KVECharacterRankModel* characterRank(int factionId) override
    {
        // Creates and retains just as the host does, in the same map. Whichever side asks first
        // makes the model, and the other then gets the same one, so rep gained through one is seen
        // through the other.
        KVECharacterRankModel*& rank = (*ranks)[factionId];
        if (rank == nullptr) {
            rank = KVECharacterRankModel::createForFaction(factionId);
            rank->retain();
        }
        return rank;
    }
    int currentLocationFactionId() override { return 0; }
    bool shipCombatFlag() override { return false; }
    void refreshMapMarks() override { add("marks"); }
    int worldIdAtShip() override { return 0; }
    int generateScriptedMission(int templateId, int contactArg) override
    {
        add("mission " + std::to_string(templateId) + " " + std::to_string(contactArg));
        return 0;
    }
    void pushShipStatus() override { add("shipStatus"); }

    bool checkBlockPreconditions(KVEBlock2Model* block) override { return preconditions(block); }
    void applyBlockOutcomes(KVEBlock2Model*, KVECharacterRankModel*) override { add("outcomes"); }
    void pushBlockPlayer(int blockId, KVECharacterRankModel*) override { add("blockPlayer " + std::to_string(blockId)); }
    void pushDueBlockPlayer(int dueId, int blockId, KVECharacterRankModel*) override
    {
        add("dueBlockPlayer " + std::to_string(dueId) + " " + std::to_string(blockId));
    }
    void pushGalacticMap() override { add("galacticMap"); }
    void pushCrewList() override { add("crewList"); }
    // The call is recorded before the answer is given, so a refused jump (gateJumpMade false)
    // appears in the list too.
    bool pushGateJump(int gateId) override
    {
        add("gateJump " + std::to_string(gateId));
        return gateJumpMade;
    }
    void replaceWithGameOver(int gameId) override { add("gameOver " + std::to_string(gameId)); }
    void openWorldList(int quadrantId) override { add("worldList " + std::to_string(quadrantId)); }
    void openRankList(int quadrantId) override { add("rankList " + std::to_string(quadrantId)); }
    void pushOrbit(int worldId, bool fade) override
    {
        add("orbit " + std::to_string(worldId) + (fade ? " fade" : " cut"));
    }
    void pushZoneHub(int zoneId) override { add("zoneHub " + std::to_string(zoneId)); }
    void pushCombatRouter() override { add("combatRouter"); }
    // A fixed id, so a game over for the active game is recorded as "gameOver 7".
    int activeGameId() override { return 7; }
    void startNavigation(bool go) override { add(go ? "navigate go" : "navigate mark"); }
    void setTouchEnabled(bool enabled) override { add(enabled ? "touch on" : "touch off"); }
    void playSoundEffect(int id) override { add("sound " + std::to_string(id)); }
    void stopTravel() override { add("stopTravel"); }
    // The flag is not recorded: entering and leaving a world both add "visiting".
    void setVisitingWorld(bool) override { add("visiting"); }
    void setTravelState(int state) override { add("travelState " + std::to_string(state)); }
    void pauseQueue() override { add("pause"); }
    void resumeQueue() override { add("resume"); }
    // Takes over the step without calling it, so code that waits on a timer stops here until the
    // test runs the entry in `timed`.
    void runAfter(float seconds, std::function<void()> step) override { timed.emplace_back(seconds, std::move(step)); }
    void setHudPanelVisible(bool visible) override { add(visible ? "panel shown" : "panel hidden"); }
    // The direction is kept and the duration is dropped.
    void fadeHudCurtain(bool in, float) override { add(in ? "curtain in" : "curtain out"); }
    void showBanner(int kind, const std::string& first, const std::string& second, const std::string& image) override
    {
        banner = {std::to_string(kind), first, second, image};
    }
    void showQuadrantRemark() override { add("remark"); }
    void showContactShipPicture(const std::string&) override { add("shipPicture"); }
    int generateConfiguredMission(int group, int contactArg) override
    {
        add("configured mission " + std::to_string(group) + " " + std::to_string(contactArg));
        return 0;
    }
    void refreshHud() override { add("hud"); }
};

// The running game as the turn processing's own host sees it.
class RecordingTurnHost : public KVTurnHost {
public:
    // StoryTest has no member of this type, so a test that makes one has to set these pointers
    // itself.
    CCGGameDb* db = nullptr;
    CCGDataDb* data = nullptr;
    KV2GameDataModel* gameData = nullptr;
    KVMapShipSprite* ship = nullptr;
    int quadrantId = 1;
    int regionId = 1;
    std::vector<MapAction> queued;

    CCGGameDb* turnGameDb() override { return db; }
    CCGDataDb* turnDataDb() override { return data; }
    KV2GameDataModel* turnGameData() override { return gameData; }
    KVMapShipSprite* turnShipFigure() override { return ship; }
    int turnCurrentQuadrantId() override { return quadrantId; }
    int turnCurrentRegionId() override { return regionId; }
    void turnPushMapAction(const MapAction& action) override { queued.push_back(action); }
};

// The shipped save with a game record at a turn, a small galaxy of our own
// and the stand-ins wired up.
class StoryTest : public gamedbtest::ShippedSaveTest {
protected:
    void SetUp() override
    {
        // The base opens the save that `exec` writes to, so it has to come before the deletes
        // below.
        ShippedSaveTest::SetUp();
        data.openDatabase(false);
        // With these four tables empty, a search for a zone or a route can find only what the test
        // inserted, and expected ids do not depend on the shipped galaxy.
        for (const char* table : {"MapZone", "MapPlanet", "MapQuadrant", "MapRouteDistance"}) {
            exec(std::string("DELETE FROM map.") + table + ";");
        }
        gameData = KV2GameDataModel::create();
        // Expected turns in the tests build on this value, for instance 1000 + 2840 for the era
        // clock, so changing it breaks them.
        gameData->setTurn(1000);
        gameData->setMoney(5000);
        host.db = &db;
        host.data = &data;
        host.gameData = gameData;
        // Ship, zone and quadrant stay null after this. Tests whose code needs them set them
        // through makeShip or on the host directly.
        host.planets = sg::SGDictionary::create();
        // From here on host and screens work on the same rank models.
        screens.ranks = &host.ranks;
        screens.planets = host.planets;
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the data database first, then the save.
        data.closeDatabase();
        ShippedSaveTest::TearDown();
    }

    static std::string n(int value) { return std::to_string(value); }
    // The row is named after its id, so quadrant 2 is 'Quad 2'.
    void quadrant(int id, int regionId, int factionId, int active = 1)
    {
        exec("INSERT INTO map.MapQuadrant (_id, name, regionId, active, factionId) VALUES (" + n(id) + ", 'Quad " +
             n(id) + "', " + n(regionId) + ", " + n(active) + ", " + n(factionId) + ");");
    }
    // A route from the zone's quadrant to the ship's quadrant.
    void route(int zoneQuadrant, int shipQuadrant, int jumps)
    {
        exec("INSERT INTO map.MapRouteDistance (quadrant1_id, quadrant2_id, jumpCount) VALUES (" + n(zoneQuadrant) +
             ", " + n(shipQuadrant) + ", " + n(jumps) + ");");
    }
    // The world id is derived from the last digit: planet 101 gets world 2 and planet 300 gets
    // world 1. Planets whose ids differ by ten share a world.
    void planet(int id, int regionId, int factionId, int danger = 2)
    {
        exec("INSERT INTO map.MapPlanet (_id, regionId, worldId, name, type, size, atmosphere, danger, factionId) "
             "VALUES (" + n(id) + ", " + n(regionId) + ", " + n(id % 10 + 1) + ", 'Planet " + n(id) + "', 4, 3, 5, " +
             n(danger) + ", " + n(factionId) + ");");
    }
    // The five ratings, the law type and the population rating are set to 5, so zones differ only
    // in what the caller passes.
    void zone(int id, int planetId, int zoneType, int factionId, int storyId = 0)
    {
        exec("INSERT INTO map.MapZone (_id, name, planetId, zoneType, econRating, starportRating, militaryRating, "
             "govRating, spiceRating, lawType, populationRating, factionId, zoneStoryId) VALUES (" + n(id) +
             ", 'Zone " + n(id) + "', " + n(planetId) + ", " + n(zoneType) + ", 5, 5, 5, 5, 5, 5, 5, " +
             n(factionId) + ", " + n(storyId) + ");");
    }
    // `kind` goes into the contactId column, which is not the row id; the row id is the return
    // value and is what other tables refer to as gameContactId. A storyId of 0 makes an ordinary
    // contact.
    int contact(int kind, int faction, int zoneId, int influence, int influenceMax, int createdTurn, int knows = 1,
                int rep = 0, int storyId = 0, int wanted = 0)
    {
        exec("INSERT INTO GameContact (contactId, createdTurn, factionId, faceId, displayName, influenceScore, "
             "influenceScoreMax, mapZoneId, contactRep, characterKnows, characterWanted, contactUsedTurn, "
             "missionGoalId, missionGoalType, storyContactId, isStarred) VALUES (" + n(kind) + ", " +
             n(createdTurn) + ", " + n(faction) + ", 3, 'Ilsa Vane', " + n(influence) + ", " + n(influenceMax) + ", " +
             n(zoneId) + ", " + n(rep) + ", " + n(knows) + ", " + n(wanted) + ", 0, 0, 0, " + n(storyId) + ", 0);");
        // Has to be read straight after the insert, since another insert on this connection would
        // replace it.
        return static_cast<int>(db.getDb()->lastRowId());
    }
    KVEMapZoneModel* zoneModel(int zoneId)
    {
        KVEMapZoneModel* model = gamedb::readMapZone(db, zoneId);
        // An id of -1 marks a zone that was not found. The expectation fails the test but does not
        // stop it, and the model is still returned.
        EXPECT_NE(model->getId(), -1);
        return model;
    }
    void setTurn(int turn) { gameData->setTurn(turn); }
    // Reads one row even if the type occurs more than once; stateRows shows whether there are
    // duplicates.
    int state(int type) { return scalar("SELECT stateStatus FROM GameState WHERE stateType = " + n(type) + " LIMIT 1;"); }
    int stateRows(int type) { return scalar("SELECT COUNT(*) FROM GameState WHERE stateType = " + n(type) + ";"); }
    // Looks in GameBlockZone, the blocks tied to a zone, while regionBlockTurn reads GameBlock. A
    // block scheduled in one table is not seen by the helper for the other.
    int zoneBlockRows(int block)
    {
        return scalar("SELECT COUNT(*) FROM GameBlockZone WHERE blockId = " + n(block) + ";");
    }
    int regionBlockTurn(int block)
    {
        return scalar("SELECT turn FROM GameBlock WHERE blockId = " + n(block) + " LIMIT 1;");
    }

    // A ship figure with a crew room, officer room and guest room.
    KVMapShipSprite* makeShip(int crewRoom, int officerRoom, int guestRoom, int cargoRoom = 0)
    {
        KVMapShipSprite* ship = KVMapShipSprite::create();
        KVEGameShipModel* row = KVEGameShipModel::create();
        row->setId(1);
        ship->setGameShip(row);
        ship->setShipId(1);
        KVEShipComponentModel* summary = KVEShipComponentModel::create();
        summary->setHoldsCrew(crewRoom);
        summary->setHoldsOfficer(officerRoom);
        summary->setHoldsGuest(guestRoom);
        summary->setHoldsCargo(cargoRoom);
        ship->setShipSummary(summary);
        KVEShipTypeModel* type = KVEShipTypeModel::create();
        // Both maxima are set to 99, far above the room figures the tests pass, so that the rooms
        // are the lower limit.
        type->setMaxLifeSupport(99);
        type->setMaxOfficer(99);
        ship->setShipType(type);
        // An empty dictionary, so that code which walks the crew finds no members instead of a
        // null pointer.
        ship->setCrew(sg::SGDictionary::create());
        host.ship = ship;
        return ship;
    }

    CCGDataDb data;
    KV2GameDataModel* gameData = nullptr;
    // Declared before the screens and so destroyed after them, which keeps the rank map they point
    // to alive as long as they are.
    RecordingHost host;
    RecordingScreens screens;
};

}  // namespace storytest
