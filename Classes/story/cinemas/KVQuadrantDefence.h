#pragma once

#include <string>

class CCGGameDb;
class KVEMapPlanetModel;
class KVEMapQuadrantModel;
class KVEMapZoneModel;
class KVTurnProcessor;

// The defence of the overrun quadrant as the arrival cinema writes it into
// the save before its first line: the defenders' gathering zone and its
// blocks, the fleet commanders with their traits, links and quests, and the
// states that steer the chapter. Each arrival writes the place blocks and the
// states again; a commander whose story contact exists is not made twice. A
// quadrant without a zone of its ruler writes nothing.
class KVQuadrantDefence {
public:
    static constexpr int kRegionState = 9011;
    static constexpr int kZoneState = 9013;
    static constexpr int kExcludedZoneType = 9;

    KVQuadrantDefence(CCGGameDb& db, int turn, KVTurnProcessor* turns) : m_db(db), m_turn(turn), m_turns(turns) {}

    // Reads the places and flags and, with a gathering zone, writes the
    // set-up.
    void run();

    // Results for the script; the models are never null (an absent row has
    // id -1 and empty names).
    KVEMapQuadrantModel* quadrant() const { return m_quadrant; }
    KVEMapZoneModel* zone() const { return m_zone; }
    KVEMapPlanetModel* planet() const { return m_planet; }
    bool oldFriend() const { return m_oldFriend; }
    bool coalition() const { return m_coalition; }
    bool wrote() const { return m_wrote; }

    struct Commander {
        int storyContactId;
        const char* displayName;
        int contactType;
        int factionId;
        int contactRep;
        int influence;
        int traits[4];
        int linkFaction;
        int quest;
        int contactBlock;
    };
    static const Commander kFirst;
    static const Commander kSecond;
    static const Commander kCoalition;

private:
    bool has(int stateType);
    void set(int stateType, int status);
    void createCommander(const Commander& commander);

    CCGGameDb& m_db;
    int m_turn;
    KVTurnProcessor* m_turns;
    KVEMapQuadrantModel* m_quadrant = nullptr;
    KVEMapZoneModel* m_zone = nullptr;
    KVEMapPlanetModel* m_planet = nullptr;
    bool m_oldFriend = false;
    bool m_coalition = false;
    bool m_wrote = false;
};
