#pragma once

#include <exception>
#include <string>
#include <vector>

#include "turn/KVTurnHost.h"
#include "turn/KVTurnProcessing.h"

class KV2CoreDb;
class KVEUnlock2Model;
class KVEGameCharacterModel;
class KVEGameContactModel;
class KVEGameScoreModel;
class KVEShipDeckCompartmentModel;
class KVEShipsLogModel;

// The turn processing of a running game: the checkpoint that makes play
// permanent, the travel path, the galaxy's own moves, the progress queries,
// the crew's health, spirit, experience, traits, deaths and recruits, the
// contacts that come and go, and the commands of the map. Everything goes
// through the host's save database inside its open transaction; the host
// does what needs the screen. One file per area: the members are grouped
// below in the same way.
class KVTurnProcessor : public KVTurnProcessing {
public:
    explicit KVTurnProcessor(KVTurnHost& host);
    ~KVTurnProcessor() override;
    // The processor of the game running now (the last one made and not yet
    // gone); null between games.
    static KVTurnProcessor* running();

    KVTurnHost& host() { return m_host; }

    // ---- Travel path ----------------------------------------------------------
    // Rewrites the course over the quadrant graph from the start (0 or less:
    // the current quadrant) to the target, with a last row for the world
    // when one is given. The quadrants on the path counting both ends, or -1
    // when there is no way (the course is then empty).
    int buildQuadrantPath(int targetQuadrantId, int worldId, int startQuadrantId);
    // The course to a landing zone's world; -1 when the zone, its planet or
    // its quadrant is missing (nothing is changed then).
    int buildPathToZone(int mapZoneId);

    // ---- Galaxy update --------------------------------------------------------
    // One of the five steps of the galaxy's own life, drawn at random.
    void updateGalaxy() override;
    // The zone rumour step: end one expired rumour, or start one.
    void updateZoneRumors();
    // The other four steps.
    virtual void updatePlanetRumors() {}
    virtual void updateQuadrantRumors() {}
    virtual void updateFactionConflicts() {}
    virtual void updateWarrants() {}
    virtual void updateContactLife() {}

    // ---- Turn checkpoint ------------------------------------------------------
    // Saves the game data, commits, mirrors the turn into the profile and
    // sends the run-turn hit. A save that has fallen out of its transaction
    // is reported and reloaded instead of being treated as saved: false then,
    // and the caller goes no further.
    [[nodiscard]] bool runTurnCheckpoint() override;
    // Leaves the save inside a fresh transaction in every case, but for a
    // commit another program's read keeps pending (the transaction then
    // stays open, and the host is told: turnCommitHeld); a checkpoint whose
    // commit is kept pending answers true, its profile's copy of the turn
    // left for the commit (heldCommitWent).
    void commitSaveTransaction();
    // The commit kept pending went: what follows a checkpoint's commit (the
    // profile's copy of the turn) follows it now.
    void heldCommitWent();
    // The ship came out of a gate into the quadrant at the tile.
    void arriveInQuadrant(int regionId, int tileX, int tileY) override;
    bool hasPendingCombat();
    // True when a failed statement has ended the save's transaction (SQLite
    // then rolled the whole turn back): reports it and asks the host to
    // reload from the last commit.
    bool checkTransactionLost(const std::string& what);
    // What the player is told, before the profile's reason, when the
    // captains' list could not take the turn of a game committed.
    static constexpr const char* kTurnNotListedText =
        "The game is saved, but the list of saved captains could not take its turn: ";
    // And when the profile could not record an unlock a milestone earned,
    // before its reason; after it, what then becomes of the unlock: the
    // checkpoints catch it up from the award the save keeps.
    static constexpr const char* kUnlockNotListedText =
        "The award is won, but the profile could not record the unlock it earns: ";
    static constexpr const char* kUnlockLaterText = ". A later checkpoint records the unlock.";
    // The profile's reason for a refusal in play, as those boxes tell it:
    // something put at the name of a file the profile uses is named with
    // what to do about it.
    static std::string profileReasonOf(const std::exception& refused);

    // ---- Game progress --------------------------------------------------------
    int getStoryPhase();
    bool hasReachedStoryPhase(int phase) override;
    int getStoryProgress();
    int combatBaseLevel();
    bool isDifficultyAtLeast(int level);
    // -1 no such lock, 1 unlocked, 2 to earn, 3 too late, 4 difficulty too
    // low, 5 lost through score 9.
    int getUnlockStatus(int lockId);

    // ---- Ship and crew refresh ------------------------------------------------
    void refreshShipCrewTotals();
    void refreshCrewCondition();
    void refreshShipState();

    // ---- Experience and the ship's log ----------------------------------------
    void postShipsLogEntry(KVEShipsLogModel* entry, bool flag) override;
    int gainCrewExperience(int amount, int picks) override;
    int giveCrewMemberExperience(int gameCharacterId, int amount);
    int addCrewExperience(KVEGameCharacterModel* member, int amount);

    // ---- Score milestones -----------------------------------------------------
    // Grants what a raised score earns at its thresholds; true for a counting
    // milestone.
    bool scoreDidChange(KVEGameScoreModel* score) override;
    // Reads the score, adds 1, writes it and tests its milestones.
    void countScore(int scoreType);

    // ---- Map commands ---------------------------------------------------------
    void queueShipStatus();
    void queueGalacticMap();
    void queueWorldList();
    void queueRankList();
    void queueCrewList();
    void startPendingCombat(int unused);
    int startShipCombat(int combatShipId, int hostilityIndex, int aiType, int combatState, bool queueStart);
    void shiftLandingInterruptTurn(int amount);
    int getLandingInterruptTurn() const { return m_landingInterruptTurn; }
    void setLandingInterruptTurn(int turn) { m_landingInterruptTurn = turn; }

    // ---- Contacts -------------------------------------------------------------
    int createScriptedContact(int configGroupId, int mapZoneId);
    int createContact(int contactTypeId, int factionId, int mapZoneId, std::string name, int nameKind);
    void linkRandomContacts(KVEGameContactModel* contact, int factionId);
    void removeContact(int gameContactId);

    // ---- Recruits -------------------------------------------------------------
    int recruitCrewMember(int configGroupId, int mapZoneId);

    // ---- Trait drift ----------------------------------------------------------
    bool driftCrewTrait(KVEGameCharacterModel* member, int cause, bool positive) override;
    // The member a drift without one would take: a random one of the whole
    // crew; null without a figure or crew.
    KVEGameCharacterModel* pickCrewMember() { return randomCrewMember(); }

    // ---- Crew deaths ----------------------------------------------------------
    bool resolveFatalWound(KVEGameCharacterModel* member);
    int survivalChance(int gameCharacterId);
    void recoverCrewGear(int gameCharacterId);
    void onStoryCrewDeath(KVEGameCharacterModel* member);
    // Marks the captain dead and the career over, once: a second call does
    // nothing and returns false.
    bool endCaptainCareer(const std::string& reason);

    // ---- Crew health, spirit and ship wear ------------------------------------
    void lowerCrewSpirit(int gameCharacterId, int amount);
    void raiseCrewSpirit(int gameCharacterId, int amount, bool passedOn);
    void damageCrewMember(int gameCharacterId, int damage);
    void healCrewMember(int gameCharacterId, int amount);
    void damageRandomCrew(int count, int damage, bool rollDamage) override;
    int healCrewMembers(int count, int amount, bool worstFirst);
    int raiseSpiritOfCrewMembers(int amount, int count, bool lowestFirst);
    int lowerSpiritOfCrewMembers(int amount, int count) override;
    bool damageRandomCompartment(int amount) override;
    bool repairRandomCompartment(int amount);
    KVEShipDeckCompartmentModel* findCompartment(int compartmentId);

    // ---- Handlers of the map actions (served by the map's queue) ---------------
    void handleStoryEvent(const MapAction& action) override;
    void openShipStatus() override;
    void openGalacticMap(MapAction action) override;
    void openAtlas(const MapAction& action) override;
    void openFactions(const MapAction& action) override;
    void openCrewManifest() override;
    void handleArrival(const MapAction& action) override;
    void handleGateJump(const MapAction& action) override;
    void refreshEventList() override;
    void refreshDate() override;
    void handleMutiny() override;
    void routePendingCombat(bool force) override;
    void handleShipContact(const MapAction& action) override;
    void handleGameOver() override;
    void handleSpiritLoss(const MapAction& action) override;
    void handleZoneRoll(const MapAction& action) override;
    void handleBanner(const MapAction& action) override;

protected:
    int currentTurn();
    // A random member of the ship's crew; null without a figure or crew.
    KVEGameCharacterModel* randomCrewMember();
    // The crew in the figure's order; empty without a figure.
    std::vector<KVEGameCharacterModel*> crewMembers();
    KVEGameCharacterModel* crewMember(int gameCharacterId);
    KVEGameCharacterModel* withCharacterType(KVEGameCharacterModel* member);
    void writeCaptainsLog(int entryTypeId, int regionId, const std::string& text);
    void writeSystemLog(const std::string& text, int entryTypeId, int regionId);
    // Keeps the spirit counters of the figure as one member's spirit moved.
    void keepSpiritCounters(int before, int after);
    void keepHealthCounter(int before, int after);
    // The knock-out of a member who may not die: health and spirit back,
    // the ship's medical rating speeding it.
    void reviveMember(KVEGameCharacterModel* member);
    int shipMedicalRating();
    // The arrival's steps up to its commit: the course, the ship's place,
    // the galaxy update and the save.
    void arriveAndCommit(int regionId, int tileX, int tileY);
    // What follows the checkpoint's commit: the profile's copy of the turn
    // and the run-turn hit.
    void afterTurnCommitted(CCGGameDb& db, KV2GameDataModel& data, const std::string& captainFigure);
    bool m_turnAwaitsCommit = false;
    std::string m_figureAwaitingCommit;
    // The profile's copy of the committed game's career (its turn, the
    // captain's name, level, fate, look and face, the ship, and the unlocks
    // its awards earned), for the captains' list; a refusal is told, never
    // raised.
    void recordProfileTurn(KV2CoreDb& core, CCGGameDb& save, int turn, const std::string& figure);
    // The unlocks the awards the save holds earned, each once: an award
    // whose milestone unlocks and that met the unlock's conditions as it was
    // won, as the save recorded it then (an award of an older save, on the
    // game's difficulty and within the milestone's limits as the save shows
    // them).
    std::vector<int> unlocksEarnedInSave(CCGGameDb& save);
    // A milestone's unlock kept in the profile as a step of its own (one
    // recorded already counts); false, with the player told, when the
    // profile refuses it.
    bool recordUnlock(KV2CoreDb& core, KVEUnlock2Model* unlock);
    // A milestone's unlock whose step the save has committed: recorded in the
    // profile and reported.
    void recordEarnedUnlock(KVEUnlock2Model* unlock, int lockId);

    KVTurnHost& m_host;
    int m_landingInterruptTurn = 2;
    bool m_careerEnded = false;
};
