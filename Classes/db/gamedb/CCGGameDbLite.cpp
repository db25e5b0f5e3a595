/*
 * Reads just enough of a save file to describe it in a slot list, without opening it as a game.
 * openDatabase sorts the file into a slot state and leaves the connection open only when that
 * state is Ready; the three readers need that open connection and each fetch a single row.
 * readSummary runs the whole course on a connection of its own and turns exceptions into a state,
 * so one damaged copy does not stop a list of them.
 */
#include "db/gamedb/CCGGameDbLite.h"

#include <filesystem>
#include <system_error>

#include "db/gamedb/GameDataRows.h"
#include "db/gamedb/GameDbRows.h"
#include "db/sqlite/CppSQLite3.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/ship/KVEGameShipModel.h"

using gamedb::readInt;
using gamedb::readText;

namespace {

// The game record, the captain's crew row and the active flag of a ship are
// all the row or value 1.
constexpr int kFirstRow = 1;
constexpr int kActive = 1;

// Gives nullValue when the column holds NULL, for columns where a missing value has a meaning of
// its own.
int readIntOr(const CppSQLite3Query& row, const char* column, int nullValue)
{
    return row.getIntField(column, nullValue);
}

// Columns are looked up by name, so each one read here has to be in the SELECT of
// readGameCharacters, including those the join takes from Character.
void fillCaptain(const CppSQLite3Query& row, KVEGameCharacterModel* m)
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
    // A crew member never paid is owed nothing, and counts as paid at turn 1.
    m->setPayRate(readIntOr(row, "payRate", 0));
    m->setPayTurn(readIntOr(row, "payTurn", 1));
    m->setJobType(readInt(row, "jobType"));
    gamedb::readCharacterCombatColumns(row, m);
    m->setFacingDir(readInt(row, "facingDir"));
    m->setHomeMapZoneId(readIntOr(row, "homeMapZoneId", 0));
}

void fillShip(const CppSQLite3Query& row, KVEGameShipModel* m)
{
    m->setId(readInt(row, "_id"));
    m->setDisplayName(readText(row, "displayName"));
    m->setShipTypeId(readInt(row, "shipTypeId"));
    m->setDestTileX(readInt(row, "destTileX"));
    m->setDestTileY(readInt(row, "destTileY"));
    m->setShipPlayerId(readInt(row, "shipPlayerId"));
    m->setTileX(readInt(row, "tileX"));
    m->setTileY(readInt(row, "tileY"));
    m->setFacingDir(readInt(row, "facingDir"));
    m->setHull(readInt(row, "hull"));
    m->setFuel(readInt(row, "fuel"));
    m->setHullMax(readInt(row, "hullMax"));
    m->setFuelMax(readInt(row, "fuelMax"));
    m->setActive(readInt(row, "active"));
    m->setMapZoneId(readInt(row, "mapZoneId"));
    m->setShipSkinId(readInt(row, "shipSkinId"));
    m->setReadyTurn(readInt(row, "readyTurn"));
    m->setFactionId(readInt(row, "factionId"));
}

}  // namespace

CCGGameDbLite::CCGGameDbLite() = default;

CCGGameDbLite::~CCGGameDbLite() = default;

// Undoes willPrepareStatements first, while the connection is still open, and then lets the base
// class close it.
void CCGGameDbLite::closeDatabase()
{
    willFinalizeStatements();
    KVEGameBaseDb::closeDatabase();
}

// Returns true only with the state Ready; on false the state tells why.
bool CCGGameDbLite::openDatabase(const std::string& path)
{
    // Lets one object look at several files in turn, each open starting from a closed connection.
    if (m_db->isOpen()) {
        closeDatabase();
    }
    std::error_code ec;
    // symlink_status does not follow a link, so a link whose target is gone still counts as
    // present and ends as Unreadable, not Missing. The error code overload keeps a failed lookup
    // from throwing.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        m_slotState = SlotState::Missing;
        return false;
    }
    // Set before the first step that can throw, and replaced only once the file has proved to be
    // Empty or Ready.
    m_slotState = SlotState::Unreadable;
    try {
        // Read-only and never created: a slot list must not change, make or
        // lock for writing the copies it only looks at.
        m_db->openReadOnly(path.c_str());
        // The key has to be set before anything is read. Opening alone does not show whether it
        // fits; the version query below is the first real read.
        m_db->setKey(KVEBaseDb::saveDatabaseKey());
        m_dbPath = path;
        // SQLite reports user_version 0 for a database that was never stamped, a file of zero
        // length among them.
        if (m_db->execScalar("pragma user_version;", 0) == 0) {
            m_slotState = SlotState::Empty;
            closeDatabase();
            return false;
        }
        willPrepareStatements();
        KVEGameBaseDb::prepareStatements();
        m_slotState = SlotState::Ready;
        return true;
    } catch (const std::exception&) {
        // A second failure while closing is swallowed, so that the caller gets the state and not
        // an exception.
        try {
            closeDatabase();
        } catch (const std::exception&) {
        }
        // Needed again here: if the close of an Empty file throws, the state already says Empty at
        // that point.
        m_slotState = SlotState::Unreadable;
        return false;
    }
}

KV2GameDataModel* CCGGameDbLite::readGameDataModel()
{
    requireOpen();
    CppSQLite3Buffer sql;
    sql.format(gamedb::kReadGameDataModel2Sql, kFirstRow);
    // The lambda holds sql by reference, which works because the buffer lives until readOne has
    // returned.
    return gamedb::readOne<KV2GameDataModel>([&] { return m_db->execQuery(sql); }, gamedb::fillGameDataModel2);
}

KVEGameCharacterModel* CCGGameDbLite::readGameCharacters()
{
    requireOpen();
    CppSQLite3Buffer sql;
    // Character's columns are listed one by one and its _id is left out, so that "_id" in the
    // result can only be the crew row's. With the inner join, a crew row whose Character row is
    // gone yields no row at all.
    sql.format("SELECT GameCharacter.*, Character.characterId, Character.health, Character.spirit, "
               "Character.experience, Character.armorId, Character.weapon1Id, Character.weapon2Id, Character.move1Id, "
               "Character.move2Id, Character.move3Id, Character.level, Character.status, Character.tileX, "
               "Character.tileY, Character.facingDir FROM GameCharacter INNER JOIN Character ON "
               "GameCharacter.gameCharacterId = Character._id WHERE GameCharacter._id = %d LIMIT 1;",
               kFirstRow);
    return gamedb::readOne<KVEGameCharacterModel>([&] { return m_db->execQuery(sql); }, fillCaptain);
}

KVEGameShipModel* CCGGameDbLite::readGameShipActive()
{
    requireOpen();
    CppSQLite3Buffer sql;
    // LIMIT 1 stands without an ORDER BY, so if several ships were active, SQLite's scan would
    // decide which one is read.
    sql.format("SELECT * FROM GameShip WHERE active = %d LIMIT 1;", kActive);
    return gamedb::readOne<KVEGameShipModel>([&] { return m_db->execQuery(sql); }, fillShip);
}

CCGGameDbLite::Summary CCGGameDbLite::readSummary(const std::string& path, bool gameDataOnly)
{
    Summary summary;
    CCGGameDbLite slot;
    if (!slot.openDatabase(path)) {
        // Missing, Empty or Unreadable is passed on as found, with no models.
        summary.state = slot.getSlotState();
        return summary;
    }
    try {
        // A copy can be damaged past its first page; only the reads find that.
        summary.gameData = slot.readGameDataModel();
        // With gameDataOnly the captain and ship keep their defaults, and Ready then says nothing
        // about whether their rows can be read.
        if (!gameDataOnly) {
            summary.captain = slot.readGameCharacters();
            summary.ship = slot.readGameShipActive();
        }
        // Closing inside the try means that a failed close also counts as Unreadable; Ready is set
        // only after it.
        slot.closeDatabase();
        summary.state = SlotState::Ready;
    } catch (const std::exception&) {
        try {
            slot.closeDatabase();
        } catch (const std::exception&) {
        }
        // Drops whatever was read before the failure. If the game data and captain load but the
        // ship read throws, the caller gets none of the three.
        summary = Summary{};
        summary.state = SlotState::Unreadable;
    }
    return summary;
}
