// Crew members (GameCharacter joined with Character), their counts, jobs and
// the summed skill bonuses of their jobs.
#include <string>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbRows.h"
#include "db/gamedb/KVEStatementScope.h"
#include "db/sqlite/CppSQLite3.h"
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
#define KVE_CREW_JOIN " FROM GameCharacter INNER JOIN Character ON GameCharacter.gameCharacterId = Character._id"

// How far into the crew row's columns a reader goes: each reader stops
// after a different one.
enum class LastColumn { JobType, HomeMapZoneId, IsStarred };

int readIntOr(const CppSQLite3Query& row, const char* column, int nullValue)
{
    return row.getIntField(column, nullValue);
}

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
    m->setPayRate(readIntOr(row, "payRate", 0));
    m->setPayTurn(readIntOr(row, "payTurn", 1));
    m->setJobType(readInt(row, "jobType"));
    if (last != LastColumn::JobType) {
        m->setHomeMapZoneId(readIntOr(row, "homeMapZoneId", 0));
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
    return [last, payDue](const CppSQLite3Query& row, KVEGameCharacterModel* m) {
        fillCrewMember(row, m, last);
        if (payDue) {
            m->setPayDue(true);
        }
    };
}

// Column 0 of the statement's first row; 0 when there is no row or it is NULL.
int firstValue(CppSQLite3Statement& statement, int argument)
{
    KVEStatementScope scope(statement);
    statement.bind(1, argument);
    CppSQLite3Query row = statement.execQuery();
    return row.eof() ? 0 : row.getIntField(0, 0);
}

}  // namespace

int CCGGameDb::insertGameCharacter(KVEGameCharacterModel* model)
{
    requireOpen();
    // The crew row and the Character row pair by _id alone: numbering the
    // crew row on its own would pair it with another person's Character row
    // as soon as the two tables' numbering parts.
    const int characterId = model->getGameCharacterId();
    CppSQLite3Buffer sql;
    if (characterId <= 0 ||
        m_db->execScalar(sql.format("SELECT COUNT(_id) FROM Character WHERE _id = %d;", characterId), 0) != 1) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "A crew row needs the _id of its Character row");
    }

    KVEStatementScope scope(stmtInsertGameCharacter);
    CppSQLite3Statement& insert = scope.statement();
    insert.bind(1, characterId);
    // The stored columns in table order after _id; the attributes through the
    // base getters, so that effect bonuses never become stored values.
    const KVEGameCharacterModelBase* row = model;
    int parameter = 2;
#define KVE_BIND_INT(Name, member) insert.bind(parameter++, row->KVEGameCharacterModelBase::get##Name());
#define KVE_BIND_TEXT(Name, member) insert.bind(parameter++, row->get##Name());
    KVE_BIND_INT(GameCharacterId, m_gameCharacterId)
    KVE_BIND_INT(GameShipId, m_gameShipId)
    KVE_BIND_INT(CrewTypeId, m_crewTypeId)
    KVE_BIND_INT(CrewSkinId, m_crewSkinId)
    KVE_BIND_INT(SkinAccessoryId, m_skinAccessoryId)
    KVE_BIND_INT(StoryCharacterId, m_storyCharacterId)
    KVE_BIND_INT(CreatedTurn, m_createdTurn)
    KVE_BIND_INT(FactionId, m_factionId)
    KVE_BIND_INT(FaceId, m_faceId)
    KVE_BIND_TEXT(DisplayName, m_displayName)
    KVE_CREW_SKILL_COLUMNS(KVE_BIND_INT)
    KVE_CREW_ATTRIBUTE_COLUMNS(KVE_BIND_INT)
    KVE_BIND_INT(PayRate, m_payRate)
    KVE_BIND_INT(PayTurn, m_payTurn)
    KVE_BIND_INT(JobType, m_jobType)
    KVE_BIND_INT(HomeMapZoneId, m_homeMapZoneId)
    KVE_BIND_INT(IsStarred, m_isStarred)
#undef KVE_BIND_TEXT
#undef KVE_BIND_INT
    insert.execDML();
    return lastInsertId();
}

sg::SGArray* CCGGameDb::readGameCharactersByShip(int gameShipId, int crewTypeId)
{
    requireOpen();
    CppSQLite3Buffer sql;
    sql.format(KVE_CREW_SELECT KVE_CREW_JOIN
               " WHERE GameCharacter.gameShipId = %d AND GameCharacter.crewTypeId = %d ORDER BY "
               "GameCharacter.crewTypeId, experience DESC;",
               gameShipId, crewTypeId);
    return gamedb::readList<KVEGameCharacterModel>(m_db->execQuery(sql), crewFill(LastColumn::JobType, true));
}

sg::SGDictionary* CCGGameDb::readGameCharactersByShipDict(int gameShipId)
{
    requireOpen();
    CppSQLite3Buffer sql;
    sql.format(KVE_CREW_SELECT KVE_CREW_JOIN
               " WHERE GameCharacter.gameShipId = %d ORDER BY GameCharacter.crewTypeId, experience DESC;",
               gameShipId);
    sg::SGDictionary* crew = sg::SGDictionary::create();
    const auto fill = crewFill(LastColumn::IsStarred, true);
    for (CppSQLite3Query rows = m_db->execQuery(sql); !rows.eof(); rows.nextRow()) {
        KVEGameCharacterModel* member = KVEGameCharacterModel::create();
        fill(rows, member);
        crew->setObject(member, member->getGameCharacterId());
    }
    return crew;
}

void CCGGameDb::updateGameCharacterName(int gameCharacterId, std::string displayName)
{
    requireOpen();
    CppSQLite3Buffer sql;
    runDML(sql.format("UPDATE GameCharacter SET displayName = %Q WHERE gameCharacterId = %d;", displayName.c_str(),
                      gameCharacterId));
}

void CCGGameDb::updateGameCharacterSkills(KVEGameCharacterModel* model)
{
    requireOpen();
    CppSQLite3Buffer sql;
    runDML(sql.format("UPDATE GameCharacter SET skTactics=%d,skStealth=%d,skElectronics=%d,skCommand=%d,"
                      "skNegotiate=%d,skRepair=%d,skIntimidate=%d,skExplorer=%d,skNavigation=%d,skPilot=%d,"
                      "skDoctor=%d,skEvasion=%d,skHeavyFirearms=%d,skLightFirearms=%d,skMelee=%d,skGunnery=%d,"
                      "skShipOps=%d WHERE gameCharacterId = %d;",
                      model->getSkTactics(), model->getSkStealth(), model->getSkElectronics(), model->getSkCommand(),
                      model->getSkNegotiate(), model->getSkRepair(), model->getSkIntimidate(), model->getSkExplorer(),
                      model->getSkNavigation(), model->getSkPilot(), model->getSkDoctor(), model->getSkEvasion(),
                      model->getSkHeavyFirearms(), model->getSkLightFirearms(), model->getSkMelee(),
                      model->getSkGunnery(), model->getSkShipOps(), model->getGameCharacterId()));
}

void CCGGameDb::updateCharacterGear(KVEGameCharacterModel* model)
{
    requireOpen();
    CppSQLite3Buffer sql;
    runDML(sql.format("UPDATE Character SET armorId = %d,weapon1Id = %d,weapon2Id = %d,move1Id = %d,move2Id = %d,"
                      "move3Id = %d WHERE _id = %d;",
                      model->getArmorId(), model->getWeapon1Id(), model->getWeapon2Id(), model->getMove1Id(),
                      model->getMove2Id(), model->getMove3Id(), model->getId()));
}

void CCGGameDb::updateCharacterSkinFields(KVEGameCharacterModel* model)
{
    requireOpen();
    CppSQLite3Buffer sql;
    runDML(sql.format("UPDATE GameCharacter SET crewSkinId = %d, skinAccessoryId = %d, faceId = %d WHERE _id = %d;",
                      model->getCrewSkinId(), model->getSkinAccessoryId(), model->getFaceId(), model->getId()));
}

sg::SGArray* CCGGameDb::readGameCharactersByCombat(int gameCombatPendingId)
{
    requireOpen();
    CppSQLite3Buffer sql;
    sql.format(KVE_CREW_SELECT
               ", GameCombatCharacter.characterPlayerId, GameCombatCharacter.slot, GameCombatCharacter.initScore"
               KVE_CREW_JOIN
               " INNER JOIN GameCombatCharacter ON GameCharacter.gameCharacterId = "
               "GameCombatCharacter.gameCharacterId WHERE GameCombatCharacter.gameCombatPendingId = %d ORDER BY "
               "GameCombatCharacter.characterPlayerId, GameCombatCharacter.slot ASC;",
               gameCombatPendingId);
    const auto fill = crewFill(LastColumn::JobType, true);
    return gamedb::readList<KVEGameCharacterModel>(
        m_db->execQuery(sql), [&fill](const CppSQLite3Query& row, KVEGameCharacterModel* m) {
            fill(row, m);
            m->setCharacterPlayerId(readInt(row, "characterPlayerId"));
            m->setSlot(readInt(row, "slot"));
            m->setInitScore(readIntOr(row, "initScore", 0));
        });
}

sg::SGArray* CCGGameDb::readShipCrewWithSpiritBelow(int gameShipId, int spiritLimit)
{
    requireOpen();
    KVEStatementScope scope(stmtReadShipCrewWithSpiritBelow);
    scope.statement().bind(1, gameShipId);
    scope.statement().bind(2, spiritLimit);
    return gamedb::readList<KVEGameCharacterModel>(scope.statement().execQuery(),
                                                   crewFill(LastColumn::JobType, false));
}

KVEGameCharacterModel* CCGGameDb::readGameCharacter(int id)
{
    requireOpen();
    CppSQLite3Buffer sql;
    sql.format(KVE_CREW_SELECT KVE_CREW_JOIN " WHERE GameCharacter._id = %d LIMIT 1;", id);
    return gamedb::readOne<KVEGameCharacterModel>([&] { return m_db->execQuery(sql); },
                                                  crewFill(LastColumn::HomeMapZoneId, false));
}

int CCGGameDb::countGameCharacterCrewType3ByShip(int gameShipId)
{
    requireOpen();
    return firstValue(stmtCountShipCrewType3, gameShipId);
}

int CCGGameDb::countGameCharacterOfficersByShip(int gameShipId)
{
    requireOpen();
    CppSQLite3Buffer sql;
    return m_db->execScalar(
        sql.format("SELECT COUNT(_id) FROM GameCharacter WHERE gameShipId = %d AND crewTypeId <= 2;", gameShipId), 0);
}

int CCGGameDb::countGameCharacterByStoryId(int storyCharacterId)
{
    requireOpen();
    return firstValue(stmtCountCharactersByStoryId, storyCharacterId);
}

int CCGGameDb::lookupGameContactByStoryId(int storyContactId)
{
    requireOpen();
    return firstValue(stmtFindContactByStoryId, storyContactId);
}

int CCGGameDb::insertGameJob(KVEGameJobModel* job)
{
    requireOpen();
    KVEStatementScope scope(stmtInsertGameJob);
    CppSQLite3Statement& insert = scope.statement();
    insert.bind(1, job->getGameCharacterId());
    insert.bind(2, job->getJobType());
    insert.bind(3, job->getJobLevel());
    insert.bind(4, job->getExperience());
    insert.execDML();
    return lastInsertId();
}

KVEJobModel* CCGGameDb::sumGameCharacterJobSkills(int gameCharacterId)
{
    requireOpen();
    KVEJobModel* sum = KVEJobModel::create();
    sum->setId(-1);
    KVEStatementScope scope(stmtSumCharacterJobSkills);
    scope.statement().bind(1, gameCharacterId);
    CppSQLite3Query row = scope.statement().execQuery();
    if (row.eof()) {
        return sum;
    }
    sum->setJobName("");
    sum->setJobType(-1);
    sum->setJobLevel(-1);
    gamedb::readCrewSkills(row, sum);
    return sum;
}
