#pragma once

// The step tables of the court, heir and expedition story missions: each
// template lists its legs, segments and steps as rows, and a KVScriptedRun
// plays them on the factory in order.

#include <span>
#include <string>
#include <utility>
#include <vector>

class KVMissionFactory;
class KVEGameContactModel;

namespace scripted {

// Factions a row names by role, read from the factory when the row runs.
constexpr int kOpposing = -1000;
constexpr int kMission = -1001;
// The factions a template drew for the run (KVScriptedRun::setDrawn), by
// the order of the draws.
constexpr int drawnFaction(int index)
{
    return -1002 - index;
}
constexpr int kDrawn = drawnFaction(0);
// A step's against-faction left to the step builder.
constexpr int kBuilderChoice = -1;

// What a row appends to the route before its segment (or after it).
enum class Leg {
    None,
    Start,         // the mission's start zone
    Picked,        // a zone of `legFaction` passing the zone type code `legArg`
    StoryZone,     // the map zone of story id `legArg`, else a picked zone of `legFaction`
    StoryContact,  // the zone of story contact `legArg`, else a picked zone of `legFaction`
    Remembered,    // the zone a game state of type `legArg` remembers, else a picked zone of `legFaction`
};

// One row of a template's table. Texts take placeholders in braces: {P} the
// planet and {Z} the zone of the route's last location when the text is
// made, {F} and {S} the long and short name of that location's faction, {0}
// to {9} the template's own values in order.
struct Row {
    Leg leg = Leg::None;
    int legFaction = 0;
    int legArg = 0;
    bool legAfterSegment = false;
    // 0: the step joins the segment of the row before.
    int segmentType = 0;
    const char* segmentTitle = "";
    const char* segmentDesc = "";
    int action = 0;
    int knows = 0;
    bool pooled = false;
    int against = kBuilderChoice;
    const char* text = "";
    const char* desc = "";
    // What the row sets on its step afterwards; 0 or -1 leave a column as
    // the step builder wrote it.
    int win = 0;
    int loss = 0;
    int pre = 0;
    int altId = -1;
    int altCount = -1;
    int payAdd = 0;
    int paySet = -1;
    // A payment below the floor becomes the floor plus a roll of the die.
    int payFloor = 0;
    int payFloorDie = 0;
};

// The story block ids a table attaches to its steps.
std::vector<int> rowBlocks(std::span<const Row> rows);

class KVScriptedRun {
public:
    explicit KVScriptedRun(KVMissionFactory& factory, std::vector<std::string> values = {});

    // Plays the rows in order; a leg the map cannot serve ends the build.
    void run(std::span<const Row> rows);
    void leg(Leg kind, int faction, int arg);
    // The text with its placeholders filled.
    std::string fill(const char* text) const;
    std::vector<std::string>& values() { return m_values; }
    void setDrawn(std::vector<int> factions) { m_drawn = std::move(factions); }
    // A faction named by role resolved; other factions as they stand.
    int faction(int role) const;

private:
    KVMissionFactory& m_factory;
    std::vector<std::string> m_values;
    std::vector<int> m_drawn;
};

// The factions of the court arc: the mission works for the captain's
// faction against the rival princess's (story contact 5004). Without her
// the opposing faction is 0 (unaligned), which is logged. Her row.
KVEGameContactModel* applyCourtFactions(KVMissionFactory& factory, const char* templateName);

// Appends the zone whose id the newest game state row of the type holds,
// completed with its place; without the row or the zone, a picked zone of the
// fallback faction that is no wilderness. Neither counts towards the
// deadline's route length. False when the map has no zone at all.
bool appendRememberedZone(KVMissionFactory& factory, int stateType, int fallbackFaction);

// What a group of templates names in the story data, for the checks of the
// shipped data.
struct StoryRows {
    std::vector<int> blocks;
    std::vector<int> storyZones;
    std::vector<int> contactTypes;
    std::vector<int> traits;
    std::vector<int> resources;
};
StoryRows courtStoryRows();
StoryRows heirStoryRows();
StoryRows expeditionStoryRows();

}  // namespace scripted
