#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace sg {
class SGArray;
class SGDictionary;
}  // namespace sg
class CCGDataDb;
class CCGGameDb;
class KV2CoreDb;
class KVEContactModel;
class KVEGameContactModel;
class KVEGameNewCharacterModel;
class KVEJobConfigModel;
class KVEMapModel;
class KVEMapZoneModel;
class KVEOptionsDelegate;
class KVNewGameDifficultyModel;

// Everything the captain profile screen hands to the start of a new game.
struct KVNewGameStartChoices {
    int mapId = -1;
    KVEMapModel* mapModel = nullptr;
    int factionId = 0;
    KVNewGameDifficultyModel* difficulty = nullptr;
    std::string captainName;
    std::string appearanceKey;
    KVEJobConfigModel* professionConfig = nullptr;
    int headId = 1;
    int outfitId = 1;
    int accessoryId = 0;
    bool starterPack = false;
    bool hyperwarp = false;
    bool luckBooster = false;
    bool manualTalents = false;
    bool skipIntro = false;
    KVEGameNewCharacterModel* captain = nullptr;
};

// A start that cannot go on with the chosen map and faction; the message is
// for the player.
class KVNewGameStartRefused : public std::runtime_error {
public:
    explicit KVNewGameStartRefused(const std::string& message) : std::runtime_error(message) {}
};

// Makes a new game from the wizard's choices: the save database of the new
// game id, built from the schema and filled with the whole starting state in
// one transaction and committed, and only then the profile rows (every game
// deactivated, the Games row, its CoreData row under the same id, the
// remembered options), committed together. A failure anywhere removes the
// new save file and rolls the profile back, so that the previous active game
// stays active.
class KVNewGameStart {
public:
    // Stations of the crew hiring.
    enum Station { kNoStation = -1, kPilot = 0, kNavigation = 1, kElectronics = 2, kGunnery = 3, kShipOps = 4 };

    struct Outcome {
        bool started = false;
        int gameId = -1;
        // Why nothing was started, for the player.
        std::string message;
        // Nothing was started by a rule of the map (no start for the
        // faction), not by a failure: the message says what to choose.
        bool byRule = false;
    };

    // Writes the three starting traits of a crew member (not the captain).
    using TraitWriter = std::function<void(CCGGameDb* save, int characterId, KVEMapZoneModel* ratings)>;
    // Called with a step name as the start passes it ("saveCommitted" once
    // the save is complete); a throw there fails the start at that point.
    using StepHook = std::function<void(const char* step)>;

    KVNewGameStart(KV2CoreDb* core, CCGDataDb* data, KVEOptionsDelegate* options, KVNewGameStartChoices choices);
    ~KVNewGameStart();
    KVNewGameStart(const KVNewGameStart&) = delete;
    KVNewGameStart& operator=(const KVNewGameStart&) = delete;

    void setTraitWriter(TraitWriter writer) { m_traitWriter = std::move(writer); }
    void setStepHook(StepHook hook) { m_stepHook = std::move(hook); }
    // Lets the caller see the save while it is being filled (the profile
    // screen keeps it for its trait writer).
    void setSaveObserver(std::function<void(CCGGameDb*)> observer) { m_saveObserver = std::move(observer); }

    // Runs the whole start. Database failures are caught: the outcome then
    // carries a message and nothing of the new game remains.
    Outcome run();

    // The money a new game starts with: 20% of the unspent ship budget plus
    // 20000 (truncated), less 2500 per difficulty level, plus the starter
    // bonus. No lower bound.
    static int startingMoney(int unspentShipCredits, int difficultyLevel, int starterBonus);
    // The station the crew hiring serves next for the points left; kNoStation
    // when two or more stations share the lead and none has points above 0.
    static Station pickStation(int pilot, int navigation, int electronics, int gunnery, int shipOps);
    // What one hire takes off the station points, by the job it is hired
    // into and its job level: the skills that job grants at that level, which
    // the static job rows hold. Jobs that serve no station take nothing.
    struct StationPoints {
        int pilot = 0, navigation = 0, electronics = 0, gunnery = 0, shipOps = 0;
    };
    static StationPoints hirePoints(int jobType, int jobLevel);
    // The job a station's hire takes up.
    static int stationJob(Station station);
    // Every kind of talent the start can hand its officers and crew.
    static std::vector<int> talentTypesHandedOut();
    // One person the crew hiring adds after the two fixed officers, in order.
    enum class CrewHire { ThirdOfficer, FixedCrew, StationCrew, StationOfficer, Security, Job6, Job8 };
    struct PlannedHire {
        CrewHire kind;
        Station station;
        bool operator==(const PlannedHire& other) const { return kind == other.kind && station == other.station; }
    };
    struct CrewPlan {
        std::vector<PlannedHire> hires;
        // May end at -1: an extra follows a station hire even on the last berth.
        int crewBerthsLeft = 0;
        int officerBerthsLeft = 0;
    };
    // Who is hired for a ship with these station points and berths (the
    // captain and the two fixed officers take three officer berths), with
    // the job levels of officers and crew.
    static CrewPlan planCrew(int pilot, int navigation, int electronics, int gunnery, int shipOps, int crewBerths,
                             int officerBerths, int officerJobLevel, int crewJobLevel);
    // A quadrant one gate from the starting quadrant as the rival search sees
    // it: its faction and region, whether the faction has a best ordinary
    // zone there, and how many zones the faction has there.
    struct RivalNeighbour {
        int factionId = 0;
        int regionId = -1;
        bool hasBestZone = false;
        int zoneCount = 0;
    };
    struct RivalPick {
        int regionId = -1;
        int factionId = -1;
    };
    // The walk over the neighbours, in their order: a neighbour of faction
    // 1, 3 or 6 wins, else the smaller faction over an earlier find; with a
    // single neighbour of the captain's own faction only its region is taken.
    static RivalPick walkRivalNeighbours(const std::vector<RivalNeighbour>& neighbours, int captainFaction);
    // The drive component the Hyperwarp Upgrade puts in place of the given
    // one; any other id stays.
    static int hyperwarpComponent(int componentId);
    // How the contacts priority scales the influence and standing of the
    // contacts the player picked.
    static double pickedContactFactor(int contactPriority);
    // The ratings a crew member's starting traits are rolled from, by the
    // profession's option4. Never stored.
    static KVEMapZoneModel* professionRatingsZone(int option4, int factionId);
    // The three traits of a new crew member: the character knows two of
    // them, or only trait 50 when it has it.
    static void writeStartingTraits(CCGGameDb* save, int characterId, KVEMapZoneModel* ratings);

    // Tries before a random pick gives way to its stated fallback.
    static constexpr int kOutlyingZoneTries = 40;
    static constexpr int kRivalZoneTries = 10;
    static constexpr int kRivalFactionZoneTries = 20;
    static constexpr int kConflictDraws = 40;
    static constexpr int kStartTurn = 35;

private:
    struct Hire;
    struct Position {
        int quadrantId = -1;
        int regionId = -1;
        KVEMapZoneModel* leadingZone = nullptr;
        KVEMapZoneModel* startingZone = nullptr;
        int startingPlanetId = -1;
        int tileX = 0;
        int tileY = 0;
        KVEMapZoneModel* outlyingZone = nullptr;
        int rivalRegion = -1;
        int rivalFaction = -1;
    };

    void writeProfileRows();
    void buildSave();
    void step(const char* name);

    // Starting position and the rival search.
    void findStartingPosition();
    KVEMapZoneModel* findOutlyingZone();
    void findRivalRegion();

    // Game record, configuration and map.
    void writeGameRecord();

    // Ship, captain and crew.
    void writeShipAndCrew();
    void writeCaptain();
    int hire(const Hire& role);
    void giveStationTalents(int characterId, Station station);
    void giveTalent(int characterId, int talentType);

    // Story, contacts, ranks and conflicts.
    void prepareContactLists();
    void writeStory();
    // The ship's waypoint on the world of a zone of the starting region.
    void setWaypointToZone(KVEMapZoneModel* zone);
    KVEGameContactModel* newStoryContact(int contactId, int storyContactId, int faceId, int factionId,
                                         int mapZoneId, int influence, int contactRep, int knows,
                                         const char* name);
    int insertContact(KVEGameContactModel* contact, bool appendToCreated);
    void insertContactTrait(int contactId, int traitId, int knows);
    void writeStartingContacts();
    void writePickedContacts();
    void createStartingContact(int contactType, KVEMapZoneModel* zone, bool leader);
    void writeContactTraits(KVEGameContactModel* contact, bool picked);
    void writeLinks();
    void link(KVEGameContactModel* from, KVEGameContactModel* to, int score, int knows);
    void writeFactionsAndConflicts();
    int drawConflictFaction(int excludedSecond);

    sg::SGArray* factionList(int factionId);
    KVEContactModel* contactType(int type);

    KV2CoreDb* m_core;
    CCGDataDb* m_data;
    KVEOptionsDelegate* m_options;
    KVNewGameStartChoices m_choices;
    TraitWriter m_traitWriter;
    StepHook m_stepHook;
    std::function<void(CCGGameDb*)> m_saveObserver;

    CCGGameDb* m_save = nullptr;
    int m_gameId = -1;
    int m_starterBonus = 0;
    bool m_introSkipped = false;
    Position m_position;
    int m_shipId = -1;
    KVEMapZoneModel* m_ratingsZone = nullptr;
    int m_firstTalentCount[5] = {0, 0, 0, 0, 0};
    int m_rotation[5] = {0, 0, 0, 0, 0};

    sg::SGDictionary* m_factionLists = nullptr;
    sg::SGArray* m_traitGroups[4] = {nullptr, nullptr, nullptr, nullptr};
    sg::SGArray* m_freeZones = nullptr;
    sg::SGArray* m_created = nullptr;
    sg::SGArray* m_contactTypes = nullptr;
    KVEGameContactModel* m_storyContact1 = nullptr;
    KVEGameContactModel* m_storyContact2 = nullptr;
};
