#pragma once

#include <string>

class CCGGameDb;
class KVEGameConflictModel;
class KVEGameContactModel;
class KVTurnStoryHost;

// The steps the story's scripts are written in: story states and quest
// states, scheduled blocks, news and log lines, standing with factions and
// story contacts, and counted scores. Each step reads the turn afresh.
class KVStorySteps {
public:
    explicit KVStorySteps(KVTurnStoryHost& host);

    int turn() const;
    CCGGameDb& db() const { return *m_db; }
    KVTurnStoryHost& host() const { return m_host; }

    // A game state is set when a row of its type exists.
    bool hasGameState(int stateType) const;
    // The state's value; fallback when it is not set.
    int gameStateValue(int stateType, int fallback = 0) const;
    void raiseGameState(int stateType, int amount);
    void putGameState(int stateType, int value);
    // Inserts beside any older row of the type.
    void insertGameState(int stateType, int value);
    void dropGameState(int stateType);
    bool hasQuestState(int stateType) const;
    void markQuestState(int stateType, int turn);
    void dropQuestState(int stateType);

    void scheduleZoneBlock(int blockId, int mapZoneId, int turn);
    // Only while the block has no zone row yet.
    void scheduleZoneBlockOnce(int blockId, int mapZoneId, int turn);
    void scheduleContactBlock(int blockId, int gameContactId, int turn);
    void schedulePlanetBlock(int blockId, int mapPlanetId, int turn);
    void scheduleRegionBlock(int blockId, int regionId, int turn);
    void cancelBlock(int blockId);

    void writeSystemLog(const std::string& text, int entryTypeId, int regionId, int gameContactId = 0);
    void writeCaptainsLog(const std::string& text, int entryTypeId, int regionId);
    void writeShipsLogConflict(KVEGameConflictModel* conflict);

    // A gain for amount above 0, a loss (with its grade steps) below 0.
    void changeFactionRep(int factionId, int amount);
    void changeContactRep(int storyContactId, int amount);
    // Reads the score (0 when never counted), adds 1, saves it and reports it.
    void countScore(int scoreType);

    // ---- Steps of the scripted arcs ----
    // Inserts the story contact (its storyContactId set) unless one with that
    // id exists; the new row id, also set as the model's _id, or 0 when the
    // contact was already there.
    int createStoryContact(KVEGameContactModel* contact);
    void addContactTrait(int gameContactId, int traitId, int known);
    // known 1 when a draw of three gives 2, else 0.
    static int knownOneInThree();
    // Generates the scripted mission for the contact and hands it to the
    // captain accepted with its steps shown; the mission's row id, 0 when
    // none was made.
    int offerScriptedMission(int templateId, int contactArg);
    // Adds the amount to the standing as it is, a negative one lowering the
    // rep without stepping rank, permit or edict down. Faction 0 (or below)
    // has no standing to keep: skipped with a log line.
    void addFactionRep(int factionId, int amount);
    // The story contact's row; null (after a log line naming the step) when
    // it does not exist.
    KVEGameContactModel* storyContactOrLog(int storyContactId, const char* step);

    // ---- Staged fights ----
    // A pending crew combat against the crew of a BlockCrewCombat row, its
    // opposing crew raised at the combat level scaled by the row's bonus;
    // the pending row's id. A row missing from the data stages an empty fight.
    int stageCrewFight(int crewFightId, int missionStepId);

private:
    KVTurnStoryHost& m_host;
    CCGGameDb* m_db;
};

// printf-style formatting for the fixed texts of the story and the news.
std::string storyText(const char* format, ...);
