#pragma once

#include <optional>
#include <string>
#include <vector>

class CCGGameDb;

// A mission step's result panel whose story block plays first: kept from the
// step that resolved the step until the step that closes the panel, so that
// a game made again in between shows it once, after the block.
namespace gamedb {

struct MissionResultLine {
    std::string text;
    std::string icon;
    std::string font;
};

// What the panel shows beyond its lines: the mission's title (its row may
// have gone with a failed step), the zone and the contact of the screen,
// the step Plot Course leads to (-1: Continue alone) and the row of the
// block that plays before it.
struct MissionResult {
    int id = -1;
    int missionId = 0;
    std::string missionTitle;
    int mapZoneId = 0;
    int contactId = 0;
    int nextStepId = -1;
    int blockDueId = 0;
};

// The new row's _id.
int insertGameMissionResult(CCGGameDb& db, const MissionResult& result);
int insertGameMissionResultLine(CCGGameDb& db, int resultId, const MissionResultLine& line);
// The oldest; none when no panel is kept.
std::optional<MissionResult> readFirstGameMissionResult(CCGGameDb& db);
// None when the row has gone (the panel closed).
std::optional<MissionResult> readGameMissionResult(CCGGameDb& db, int resultId);
// The panel shown after that due block; none when no panel waits on it.
std::optional<MissionResult> readGameMissionResultForDue(CCGGameDb& db, int dueId);
// In the order the resolution wrote them.
std::vector<MissionResultLine> readGameMissionResultLines(CCGGameDb& db, int resultId);
// The row with its lines; the rows removed.
int deleteGameMissionResult(CCGGameDb& db, int resultId);

}  // namespace gamedb
