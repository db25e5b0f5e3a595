#pragma once

#include <map>
#include <string>
#include <vector>

class CCGGameDb;
class KVECharacterModel;
class KVEGameCharacterModel;
class KVEShipComponentModel;
namespace sg {
class SGArray;
class SGDictionary;
}

// Builds the opposing ship of a ship combat in the save database it is given:
// the ship of a rolled (or a story) type, its compartments and cargo, the
// captain with his role plan, the officers, small craft with pilots and the
// crew filled by need. Every draw goes through the game generator (the random
// talent picks through the standard one), so a seeded generator repeats a ship.
class KVEnemyShipGenerator {
public:
    struct Request {
        int aiType = 0;
        int factionId = 0;  // -5004: the faction of story contact 5004
        int challengeLevel = 0;
        bool richHold = false;
        int storyCharacterId = 0;
        std::string shipName;     // empty: the ship type's name
        std::string captainName;  // empty: a generated name
    };

    // What the AI type makes of the ship: the captain's two jobs, the
    // officer roles switched on, the craft counters of kinds 1 to 3 and
    // whether the crew takes extra specialists.
    struct RolePlan {
        int captainJob1 = 0;
        int captainJob2 = 0;
        std::vector<int> officerRoles;
        int craftCounters[3] = {0, 0, 0};
        bool extraSpecialists = false;
    };

    // A story character's own ship and look.
    struct StoryShip {
        int storyCharacterId;
        int shipTypeId;  // 19997 flips a coin between 76 and 77
        int crewSkinId;
        int faceId;
        int skinAccessoryId;
        const char* title;
        int fittingStyle;
        bool trader;
    };

    explicit KVEnemyShipGenerator(CCGGameDb& db);

    // Writes the ship and everyone aboard; returns the new GameShip _id.
    // Raises CppSQLite3Exception, with nothing written, when the ship type it
    // comes to has no static row (no roller row qualified, or a story type
    // missing from the data).
    int generate(const Request& request);

    static RolePlan rolePlan(int aiType);
    // Null for an id without a row of its own.
    static const StoryShip* storyShip(int storyCharacterId);
    // Every story character's row, in table order.
    static std::vector<StoryShip> storyShips();
    // The officer roles in the order they are filled, and the talent types
    // each may receive.
    static const std::vector<int>& officerRoleOrder();
    static const std::vector<int>& officerRoleTalents(int jobType);
    // The pilot's job and the talent types it may receive, by craft kind.
    static int pilotJob(int craftKind);
    static const std::vector<int>& pilotTalents(int craftKind);

private:
    struct LevelRow {
        int xp = 0;
        int job = 0;
        int talent = 0;
    };
    enum class CrewRole { Pilot, ShipOps, Gunnery, Electronics, Navigation };

    void start(const Request& request);
    void chooseShipType(const Request& request);
    int writeShip(const Request& request);
    void writeCompartments();
    void writeCargo(bool richHold);
    void writeCaptain(const Request& request);
    void writeOfficers();
    void writeSmallCraft();
    void writeCrew();

    LevelRow levelRow(int level, int levelType);
    int insertPerson(KVECharacterModel* character);
    KVEGameCharacterModel* newMember(int personId, int crewTypeId, int payRate);
    void insertJob(int personId, int jobType, int jobLevel);
    void grantTalent(int personId, int talentType, int talentLevel);
    void grantListedTalents(int personId, const std::vector<int>& types, int talentCount);
    void markDuvori(int personId);
    std::string memberName(bool male, bool singleXenoName);
    void setAttributes(KVEGameCharacterModel* member, int base, int firstSpread, bool dice);

    void makeRoleMember(CrewRole role);
    void makeHand(int jobType, bool boarder);
    void makeSpecialist(int jobType);

    CCGGameDb& m_db;

    // Working values of one generation.
    int m_aiType = 0;
    int m_faction = 0;
    int m_challengeLevel = 0;
    int m_storyCharacterId = 0;
    int m_shipTypeId = 0;
    int m_shipId = 0;
    int m_maxCraft = 0;
    int m_fittingStyle = 0;
    bool m_trader = false;
    bool m_captainMale = false;
    int m_crewSkinId = 0;
    int m_faceId = 0;
    int m_skinAccessoryId = 0;
    std::string m_title;
    std::string m_captainName;
    std::string m_shipTypeName;
    int m_captainType = 1;
    int m_memberType = 2;
    int m_captainLevel = 0;
    RolePlan m_plan;
    int m_holdsCargo = 0;
    int m_holdsCraft = 0;
    int m_holdsOfficer = 0;
    int m_needs[5] = {0, 0, 0, 0, 0};  // pilot, ship operations, gunnery, electronics, navigation
    int m_weightedPilotNeed = 0;
    int m_weightedNavigationNeed = 0;
    int m_crewPlaces = 0;
    int m_officerPlaces = 0;
    bool m_officerMade[5] = {false, false, false, false, false};
    std::map<int, LevelRow> m_levelRows[4];
    sg::SGDictionary* m_jobCache = nullptr;
};
