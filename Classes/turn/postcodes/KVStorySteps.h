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
    // Looked up on each use: the steps may be made before a game is open.
    CCGGameDb& db() const;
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

    // ---- Story contacts ----
    // Inserts the prepared contact while no contact has its storyContactId
    // yet, and sets its new _id; 0 (nothing written) when one exists.
    int createStoryContact(KVEGameContactModel* contact);
    void addContactTrait(int gameContactId, int traitId, int knows);
    // A trait's characterKnows known with chance n in three (randomBelow(3)
    // at least 3 - n).
    static int knowsWithChanceInThree(int n);

private:
    KVTurnStoryHost& m_host;
};

// printf-style formatting for the fixed texts of the story and the news.
std::string storyText(const char* format, ...);
