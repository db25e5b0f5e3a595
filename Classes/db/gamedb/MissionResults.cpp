/*
 * Stores mission result panels in GameMissionResult and their text lines in GameMissionResultLine,
 * tied together by the panel's _id. The panel goes in first, because its lines need the id that
 * insert returns. The three panel reads share one helper and differ only in their condition,
 * giving an empty optional when no row fits; the lines are read separately by panel id. Deleting
 * removes both parts.
 */
#include "db/gamedb/MissionResults.h"

#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"

namespace {

// readResultRow fetches the fields by position, so a column added or moved here shifts its
// indexes. The closing space keeps the condition apart from the table name.
constexpr const char* kResultColumns =
    "SELECT _id, missionId, missionTitle, mapZoneId, contactId, nextStepId, blockDueId FROM GameMissionResult ";

// The first row, by _id, that the condition (one %d for the value) selects.
std::optional<gamedb::MissionResult> readResultRow(CCGGameDb& db, const char* condition, int value)
{
    db.requireOpen();
    CppSQLite3Buffer text;
    // The condition becomes part of the format, so it must be fixed text with a single %d and no
    // other percent sign. For due 7 the query ends in "WHERE blockDueId = 7 ORDER BY _id LIMIT
    // 1;".
    const std::string format = std::string(kResultColumns) + condition + " ORDER BY _id LIMIT 1;";
    CppSQLite3Query row = db.getDb()->execQuery(text.format(format.c_str(), value));
    if (row.eof()) {
        return std::nullopt;
    }
    gamedb::MissionResult result;
    // The second argument stands in for a NULL column and matches the defaults of MissionResult,
    // so a NULL nextStepId reads as -1.
    result.id = row.getIntField(0, -1);
    result.missionId = row.getIntField(1, 0);
    result.missionTitle = row.getStringField(2, "");
    result.mapZoneId = row.getIntField(3, 0);
    result.contactId = row.getIntField(4, 0);
    result.nextStepId = row.getIntField(5, -1);
    result.blockDueId = row.getIntField(6, 0);
    return result;
}

}  // namespace

int gamedb::insertGameMissionResult(CCGGameDb& db, const MissionResult& result)
{
    CCG_COUNT_CALL_ON(db);
    // result.id isn't used, as the table assigns the id. %Q adds the quotes and doubles an
    // apostrophe in the title, which would otherwise end the SQL string early.
    return gamedb::runInsert(*db.getDb(),
                             "INSERT INTO GameMissionResult (missionId, missionTitle, mapZoneId, contactId, "
                             "nextStepId, blockDueId) VALUES (%d, %Q, %d, %d, %d, %d);",
                             result.missionId, result.missionTitle.c_str(), result.mapZoneId, result.contactId,
                             result.nextStepId, result.blockDueId);
}

// Call it in display order: the lines are read back by rising _id.
int gamedb::insertGameMissionResultLine(CCGGameDb& db, int resultId, const MissionResultLine& line)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::runInsert(*db.getDb(),
                             "INSERT INTO GameMissionResultLine (gameMissionResultId, lineText, lineIcon, lineFont) "
                             "VALUES (%d, %Q, %Q, %Q);",
                             resultId, line.text.c_str(), line.icon.c_str(), line.font.c_str());
}

std::optional<gamedb::MissionResult> gamedb::readFirstGameMissionResult(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    // Assigned ids start at 1, so the condition fits every row and the sorting picks the lowest.
    return readResultRow(db, "WHERE _id > %d", 0);
}

std::optional<gamedb::MissionResult> gamedb::readGameMissionResult(CCGGameDb& db, int resultId)
{
    CCG_COUNT_CALL_ON(db);
    return readResultRow(db, "WHERE _id = %d", resultId);
}

std::optional<gamedb::MissionResult> gamedb::readGameMissionResultForDue(CCGGameDb& db, int dueId)
{
    CCG_COUNT_CALL_ON(db);
    // Panels without a block are stored with blockDueId 0; without this test a dueId of 0 would
    // find the first of them.
    return dueId > 0 ? readResultRow(db, "WHERE blockDueId = %d", dueId) : std::nullopt;
}

std::vector<gamedb::MissionResultLine> gamedb::readGameMissionResultLines(CCGGameDb& db, int resultId)
{
    CCG_COUNT_CALL_ON(db);
    db.requireOpen();
    std::vector<MissionResultLine> lines;
    CppSQLite3Buffer text;
    CppSQLite3Query row = db.getDb()->execQuery(text.format(
        "SELECT lineText, lineIcon, lineFont FROM GameMissionResultLine WHERE gameMissionResultId = %d ORDER BY _id;",
        resultId));
    for (; !row.eof(); row.nextRow()) {
        lines.push_back({row.getStringField(0, ""), row.getStringField(1, ""), row.getStringField(2, "")});
    }
    // Empty both for a panel without lines and for an id that has no panel.
    return lines;
}

int gamedb::deleteGameMissionResult(CCGGameDb& db, int resultId)
{
    CCG_COUNT_CALL_ON(db);
    // Lines go first: if the second delete fails, the panel row is still there to be found and
    // deleted again, and no lines are left without a panel. The returned count is that of the
    // second delete alone.
    gamedb::runChange(*db.getDb(), "DELETE FROM GameMissionResultLine WHERE gameMissionResultId = %d;", resultId);
    return gamedb::runChange(*db.getDb(), "DELETE FROM GameMissionResult WHERE _id = %d;", resultId);
}
