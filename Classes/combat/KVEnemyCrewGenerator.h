#pragma once

#include <string>

class CCGDataDb;
class CCGGameDb;
class KVEWeightedRoller;

// The opposing side of a crew fight: up to four generated characters of one
// kind of crew, each with its Character and crew rows (on no ship), one job,
// the job's talents, for Duvori crews a trait, and its place on the enemy
// side of the pending fight. Every draw is a step of the game's generator
// (the talent picks also use the standard library's), so a seeded run makes
// the same crew from the same save.
class KVEnemyCrewGenerator {
public:
    // What a kind of crew (1 to 10; other values take the defaults) is made of.
    struct CrewKind {
        int levelPercent;     // challenge level scaling, truncated toward zero
        int attributeBase;    // each attribute: base + a die, at most 30
        int attributeDie;
        int raisedAtMost;     // members a coin may raise above ordinary crew
        int characterType;    // the members' CharacterType row
        int raisedJob30Weight;
        int raisedJob10Weight;
    };
    static CrewKind crewKind(int enemyCrewType);

    // What the job row of a member's index did besides filling the roller.
    struct JobRow {
        bool raises = false;
        int storyMember = 0;           // the member's story id, 0 for none
        const char* leaderName = nullptr;  // a name the member is to take
    };
    // Fills the member's roller by the job table: the first row of the index
    // that applies, then the raised members' extra jobs.
    static JobRow fillJobRoller(KVEWeightedRoller* roller, int index, int enemyCrewType, int storyId, bool raised,
                                int crewTypeId);

    // The fixed full name of a story member; "" for other story ids.
    static const char* storyMemberName(int storyId);

    KVEnemyCrewGenerator(CCGGameDb& gameDb, CCGDataDb& dataDb);

    // Writes the crew of the pending fight (combat type 2) as a unit: a
    // failure part-way leaves no member behind. factionId -n stands for the
    // faction of story contact n; a non-empty leaderName names the first
    // raised member that is neither vat-grown nor a machine. Returns the
    // number of members made.
    int generate(int enemyCrewType, int factionId, int level, int pendingId, int storyId, bool leaderIsMale,
                 std::string leaderName);

private:
    CCGGameDb& m_gameDb;
    CCGDataDb& m_dataDb;
};
