// Crew members (GameCharacter joined with Character), their counts, jobs and
// the summed skill bonuses of their jobs.
#include <string>
#include <string_view>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameJobModel.h"
#include "models/crew/KVEJobModel.h"

using gamedb::readInt;
using gamedb::readText;

namespace {

// The select list of every crew read: the crew row and the Character
// columns after its _id.
#define KVE_CREW_SELECT                                                                                            \
    "SELECT GameCharacter.*, Character.characterId, Character.health, Character.spirit, Character.experience, "    \
    "Character.armorId, Character.weapon1Id, Character.weapon2Id, Character.move1Id, Character.move2Id, "          \
    "Character.move3Id, Character.level, Character.status, Character.tileX, Character.tileY, Character.facingDir"
// Kept apart from the select list so that a reader can add columns between the two, as
// readGameCharactersByCombat does. The leading space is needed because the select list ends
// without one. The inner join drops crew rows that have no Character row.
#define KVE_CREW_JOIN " FROM GameCharacter INNER JOIN Character ON GameCharacter.gameCharacterId = Character._id"

// How far into the crew row's columns a reader goes: each reader stops
// after a different one.
enum class LastColumn { JobType, HomeMapZoneId, IsStarred };

// The _id read here is the crew row's, since the select list leaves out Character._id. Columns
// beyond the stop given by last are not read and keep the model's defaults, so a caller must not
// take a default for a stored value.
void fillCrewMember(const CppSQLite3Query& row, KVEGameCharacterModel* m, LastColumn last)
{
    m->setId(readInt(row, "_id"));
    m->setGameCharacterId(readInt(row, "gameCharacterId"));
    m->setGameShipId(readInt(row, "gameShipId"));
    m->setCrewTypeId(readInt(row, "crewTypeId"));
    m->setCrewSkinId(readInt(row, "crewSkinId"));
    m->setSkinAccessoryId(readInt(row, "skinAccessoryId"));
    m->setStoryCharacterId(readInt(row, "storyCharacterId"));
    m->setCreatedTurn(readInt(row, "createdTurn"));
    m->setFactionId(readInt(row, "factionId"));
    m->setFaceId(readInt(row, "faceId"));
    m->setDisplayName(readText(row, "displayName"));
    gamedb::readCrewSkills(row, m);
    m->setAttQuickness(readInt(row, "attQuickness"));
    m->setAttStrength(readInt(row, "attStrength"));
    m->setAttFortitude(readInt(row, "attFortitude"));
    m->setAttWisdom(readInt(row, "attWisdom"));
    m->setAttCharisma(readInt(row, "attCharisma"));
    m->setAttResilience(readInt(row, "attResilience"));
    // Unpaid crew read as paid on turn 1, at no rate.
    m->setPayRate(gamedb::readIntOr(row, "payRate", 0));
    m->setPayTurn(gamedb::readIntOr(row, "payTurn", 1));
    m->setJobType(readInt(row, "jobType"));
    // The stops build on each other: JobType reads neither of the last two columns, HomeMapZoneId
    // the home zone, IsStarred both. A NULL home zone reads as 0 here, not as the -1 that readInt
    // gives.
    if (last != LastColumn::JobType) {
        m->setHomeMapZoneId(gamedb::readIntOr(row, "homeMapZoneId", 0));
    }
    if (last == LastColumn::IsStarred) {
        m->setIsStarred(readInt(row, "isStarred"));
    }
    gamedb::readCharacterCombatColumns(row, m);
    m->setFacingDir(readInt(row, "facingDir"));
}

// A reader that fills up to the given column, and marks wages due or not.
auto crewFill(LastColumn last, bool payDue)
{
    // Both values are captured by copy because the returned lambda outlives this call; references
    // to the parameters would dangle by the time a row is read. With payDue false the model is
    // left untouched, not set to false.
    return [last, payDue](const CppSQLite3Query& row, KVEGameCharacterModel* m) {
        fillCrewMember(row, m, last);
        if (payDue) {
            m->setPayDue(true);
        }
    };
}

// The job bonuses summed over a crew member's jobs. An aggregate always
// gives its one row; the guard for none leaves only _id.
void fillJobSkillSum(const CppSQLite3Query& row, KVEJobModel* m)
{
    // The result covers several jobs at once, so no single name, type or level applies and the
    // fields are blanked. The model must not be looked up or saved as a job of its own.
    m->setId(-1);
    m->setJobName("");
    m->setJobType(-1);
    m->setJobLevel(-1);
    gamedb::readCrewSkills(row, m);
}

}  // namespace

// The Character row must be inserted first and its _id put in the model's gameCharacterId. The
// crew row then takes the same number: for Character row 42 the new GameCharacter._id is 42 as
// well. updateCharacterGear relies on this pairing. The model's own _id is neither used nor set
// here.
int gamedb::insertGameCharacter(CCGGameDb& db, KVEGameCharacterModel* model)
{
    CCG_COUNT_CALL_ON(db);
    // The crew row and the Character row pair by _id alone: numbering the
    // crew row on its own would pair it with another person's Character row
    // as soon as the two tables' numbering parts.
    const int characterId = model->getGameCharacterId();
    // An id of zero or less is turned away without a query; otherwise exactly one Character row
    // must exist. The check runs before the insert statement is touched, so a refusal leaves
    // nothing written.
    if (characterId <= 0 ||
        gamedb::queryCount(*db.getDb(), "SELECT COUNT(_id) FROM Character WHERE _id = %d;", characterId) != 1) {
        // A missing Character row is reported by exception and not through the return value, so
        // callers that can meet this case have to catch it.
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "A crew row needs the _id of its Character row");
    }

    KVEStatementScope scope(db.stmtInsertGameCharacter);
    CppSQLite3Statement& insert = scope.statement();
    // Every stored column in table order, _id taking the Character row's id;
    // the attributes through the base getters, so that effect bonuses never
    // become stored values.
    const KVEGameCharacterModelBase* row = model;
    // SQLite numbers bound parameters from 1. Each expansion below moves on by one, so the order
    // of KVE_GAME_CHARACTER_COLUMNS must match the placeholders of stmtInsertGameCharacter.
    int parameter = 1;
// Only the column named _id takes characterId. The getter is called with its class name in front,
// which switches off virtual dispatch; a plain row->get call could land in an override of the
// derived model and store a value with bonuses in it.
#define KVE_BIND_INT(Name, member, column)                                                                        \
    insert.bind(parameter++,                                                                                      \
                std::string_view(column) == "_id" ? characterId : row->KVEGameCharacterModelBase::get##Name());
#define KVE_BIND_TEXT(Name, member, column) insert.bind(parameter++, row->get##Name());
    // Expands to one bind call for each stored column, so a column added to the list is bound here
    // without further change, though the statement needs a placeholder for it too.
    KVE_GAME_CHARACTER_COLUMNS(KVE_BIND_INT, KVE_BIND_TEXT)
#undef KVE_BIND_TEXT
#undef KVE_BIND_INT
    insert.execDML();
    // Must follow the insert directly, since another insert on the same connection would replace
    // the value.
    return db.lastInsertId();
}

// The filter leaves a single crew type, so in effect the list runs from the most to the least
// experienced. Each model is marked as due its wages whatever its payTurn says; the mark does not
// come from the database.
sg::SGArray* gamedb::readGameCharactersByShip(CCGGameDb& db, int gameShipId, int crewTypeId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEGameCharacterModel>(
        *db.getDb(), crewFill(LastColumn::JobType, true),
        KVE_CREW_SELECT KVE_CREW_JOIN " WHERE GameCharacter.gameShipId = %d AND GameCharacter.crewTypeId = %d ORDER BY "
                                      "GameCharacter.crewTypeId, experience DESC;",
        gameShipId, crewTypeId);
}

// Takes every crew type of the ship and keys the dictionary by gameCharacterId, not by the crew
// row's _id. It is the one reader here that goes as far as isStarred, so code that needs the star
// should start from this read.
sg::SGDictionary* gamedb::readGameCharactersByShipDict(CCGGameDb& db, int gameShipId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryDict<KVEGameCharacterModel>(
        *db.getDb(), crewFill(LastColumn::IsStarred, true), &KVEGameCharacterModel::getGameCharacterId,
        KVE_CREW_SELECT KVE_CREW_JOIN
        " WHERE GameCharacter.gameShipId = %d ORDER BY GameCharacter.crewTypeId, experience DESC;",
        gameShipId);
}

// %Q puts the quotes around the name and doubles those inside it, so O'Neil is written as
// 'O''Neil'. With a plain %s in quotes the apostrophe would end the text early and the statement
// would fail.
void gamedb::updateGameCharacterName(CCGGameDb& db, int gameCharacterId, std::string displayName)
{
    CCG_COUNT_CALL_ON(db);
    gamedb::runChange(*db.getDb(), "UPDATE GameCharacter SET displayName = %Q WHERE gameCharacterId = %d;", displayName,
                      gameCharacterId);
}

// Overwrites all seventeen skills at once, so the model must come from a full read; a partly
// filled one would store its defaults. Every placeholder is %d, so values out of step with the
// column names would compile and land in the wrong skill. Attributes are not written.
void gamedb::updateGameCharacterSkills(CCGGameDb& db, KVEGameCharacterModel* model)
{
    CCG_COUNT_CALL_ON(db);
    gamedb::runChange(*db.getDb(),
                      "UPDATE GameCharacter SET skTactics=%d,skStealth=%d,skElectronics=%d,skCommand=%d,"
                      "skNegotiate=%d,skRepair=%d,skIntimidate=%d,skExplorer=%d,skNavigation=%d,skPilot=%d,"
                      "skDoctor=%d,skEvasion=%d,skHeavyFirearms=%d,skLightFirearms=%d,skMelee=%d,skGunnery=%d,"
                      "skShipOps=%d WHERE gameCharacterId = %d;",
                      model->getSkTactics(), model->getSkStealth(), model->getSkElectronics(), model->getSkCommand(),
                      model->getSkNegotiate(), model->getSkRepair(), model->getSkIntimidate(), model->getSkExplorer(),
                      model->getSkNavigation(), model->getSkPilot(), model->getSkDoctor(), model->getSkEvasion(),
                      model->getSkHeavyFirearms(), model->getSkLightFirearms(), model->getSkMelee(),
                      model->getSkGunnery(), model->getSkShipOps(), model->getGameCharacterId());
}

// Gear lives in the Character table, yet the row is found by the crew row's _id. That works
// because insertGameCharacter gives both rows the same number; if they differed, the gear would go
// to another person.
void gamedb::updateCharacterGear(CCGGameDb& db, KVEGameCharacterModel* model)
{
    CCG_COUNT_CALL_ON(db);
    gamedb::runChange(*db.getDb(),
                      "UPDATE Character SET armorId = %d,weapon1Id = %d,weapon2Id = %d,move1Id = %d,move2Id = %d,"
                      "move3Id = %d WHERE _id = %d;",
                      model->getArmorId(), model->getWeapon1Id(), model->getWeapon2Id(), model->getMove1Id(),
                      model->getMove2Id(), model->getMove3Id(), model->getId());
}

// Writes the three columns of the crew member's looks, finding the row by its own _id, while the
// name and skill updates go by gameCharacterId.
void gamedb::updateCharacterSkinFields(CCGGameDb& db, KVEGameCharacterModel* model)
{
    CCG_COUNT_CALL_ON(db);
    gamedb::runChange(*db.getDb(),
                      "UPDATE GameCharacter SET crewSkinId = %d, skinAccessoryId = %d, faceId = %d WHERE _id = %d;",
                      model->getCrewSkinId(), model->getSkinAccessoryId(), model->getFaceId(), model->getId());
}

// Only crew with a GameCombatCharacter row for this combat are returned, grouped by
// characterPlayerId and in slot order within each group.
sg::SGArray* gamedb::readGameCharactersByCombat(CCGGameDb& db, int gameCombatPendingId)
{
    CCG_COUNT_CALL_ON(db);
    const auto fill = crewFill(LastColumn::JobType, true);
    // The inner lambda refers to the local fill, so it may be used only while this call runs and
    // must not be kept for later.
    return gamedb::queryList<KVEGameCharacterModel>(
        *db.getDb(),
        [&fill](const CppSQLite3Query& row, KVEGameCharacterModel* m) {
            fill(row, m);
            m->setCharacterPlayerId(readInt(row, "characterPlayerId"));
            m->setSlot(readInt(row, "slot"));
            // A NULL initScore reads as 0, while a NULL slot or characterPlayerId reads as -1.
            m->setInitScore(gamedb::readIntOr(row, "initScore", 0));
        },
        KVE_CREW_SELECT
        ", GameCombatCharacter.characterPlayerId, GameCombatCharacter.slot, GameCombatCharacter.initScore" KVE_CREW_JOIN
        " INNER JOIN GameCombatCharacter ON GameCharacter.gameCharacterId = GameCombatCharacter.gameCharacterId "
        "WHERE GameCombatCharacter.gameCombatPendingId = %d ORDER BY GameCombatCharacter.characterPlayerId, "
        "GameCombatCharacter.slot ASC;",
        gameCombatPendingId);
}

// Unlike the ship and combat reads this one does not mark wages as due, so payDue on these models
// says nothing about pay. The ship is bound before the spirit limit.
sg::SGArray* gamedb::readShipCrewWithSpiritBelow(CCGGameDb& db, int gameShipId, int spiritLimit)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::preparedList<KVEGameCharacterModel>(db.stmtReadShipCrewWithSpiritBelow,
                                                       crewFill(LastColumn::JobType, false), gameShipId, spiritLimit);
}

// The id is that of the crew row, not gameCharacterId. Reading stops at homeMapZoneId, so
// isStarred on this model is only the default and must not be taken as the stored star.
KVEGameCharacterModel* gamedb::readGameCharacter(CCGGameDb& db, int id)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEGameCharacterModel>(
        *db.getDb(), crewFill(LastColumn::HomeMapZoneId, false),
        KVE_CREW_SELECT KVE_CREW_JOIN " WHERE GameCharacter._id = %d LIMIT 1;", id);
}

int gamedb::countGameCharacterCrewType3ByShip(CCGGameDb& db, int gameShipId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::preparedCount(db.stmtCountShipCrewType3, gameShipId);
}

// Counts crew rows without joining Character, so a row the readers would drop still counts. The
// test takes in every crewTypeId up to 2, negative ones included; a NULL one is not counted.
int gamedb::countGameCharacterOfficersByShip(CCGGameDb& db, int gameShipId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryCount(
        *db.getDb(), "SELECT COUNT(_id) FROM GameCharacter WHERE gameShipId = %d AND crewTypeId <= 2;", gameShipId);
}

// Gives a number and not an id; above zero means the story character is already among the crew
// rows.
int gamedb::countGameCharacterByStoryId(CCGGameDb& db, int storyCharacterId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::preparedCount(db.stmtCountCharactersByStoryId, storyCharacterId);
}

// Looks for a contact, not a crew member, and hands back a bare int. Callers that need the
// contact's fields use readGameContactByStoryId.
int gamedb::lookupGameContactByStoryId(CCGGameDb& db, int storyContactId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::preparedCount(db.stmtFindContactByStoryId, storyContactId);
}

// The four values are bound by position and must stay in the statement's order. The job model does
// not receive the new row's id.
int gamedb::insertGameJob(CCGGameDb& db, KVEGameJobModel* job)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::preparedInsert(*db.getDb(), db.stmtInsertGameJob, job->getGameCharacterId(), job->getJobType(),
                                  job->getJobLevel(), job->getExperience());
}

// Returns one model however many jobs there are: two jobs giving 2 and 3 to the same skill come
// back as 5. Only the skills carry meaning, since fillJobSkillSum blanks the rest.
KVEJobModel* gamedb::sumGameCharacterJobSkills(CCGGameDb& db, int gameCharacterId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::preparedOne<KVEJobModel>(db.stmtSumCharacterJobSkills, fillJobSkillSum, gameCharacterId);
}
