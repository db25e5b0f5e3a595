// The ships of the running game, the designs they are built to, and their
// removal.
#include <iterator>

#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbRows.h"
#include "db/gamedb/KVEStatementScope.h"
#include "db/gamedb/ShipRows.h"
#include "db/sqlite/CppSQLite3Buffer.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipTypeModel.h"

using gamedb::fillGameShip;

KVEGameShipModel* CCGGameDb::readGameShip(int shipId)
{
    KVEStatementScope scope(stmtReadGameShip);
    scope.statement().bind(1, shipId);
    return gamedb::readOne<KVEGameShipModel>([&] { return scope.statement().execQuery(); }, fillGameShip);
}

KVEGameShipModel* CCGGameDb::readGameShipActive()
{
    CppSQLite3Buffer sql;
    sql.format("SELECT * FROM GameShip WHERE active = %d LIMIT 1;", 1);
    return gamedb::readOne<KVEGameShipModel>([&] { return m_db->execQuery(sql); }, fillGameShip);
}

sg::SGArray* CCGGameDb::readGameShips(int mapZoneId)
{
    CppSQLite3Buffer sql;
    sql.format("SELECT * FROM GameShip WHERE mapZoneId = %d;", mapZoneId);
    return gamedb::readList<KVEGameShipModel>(m_db->execQuery(sql), fillGameShip);
}

sg::SGArray* CCGGameDb::readGameShipsPlayer()
{
    return gamedb::readList<KVEGameShipModel>(m_db->execQuery("SELECT * FROM GameShip WHERE shipPlayerId = -1;"),
                                              fillGameShip);
}

int CCGGameDb::countGameShip(int mapZoneId)
{
    CppSQLite3Buffer sql;
    return m_db->execScalar(sql.format("SELECT COUNT(_id) FROM GameShip WHERE mapZoneId = %d;", mapZoneId), 0);
}

int CCGGameDb::countGameShipPlayer()
{
    return m_db->execScalar("SELECT COUNT(_id) FROM GameShip WHERE shipPlayerId = -1;", 0);
}

int CCGGameDb::insertGameShip(KVEGameShipModel* ship)
{
    KVEStatementScope scope(stmtInsertGameShip);
    CppSQLite3Statement& insert = scope.statement();
    insert.bind(1, ship->getDisplayName());
    insert.bind(2, ship->getShipTypeId());
    insert.bind(3, ship->getDestTileX());
    insert.bind(4, ship->getDestTileY());
    insert.bind(5, ship->getShipPlayerId());
    insert.bind(6, ship->getTileX());
    insert.bind(7, ship->getTileY());
    insert.bind(8, ship->getFacingDir());
    insert.bind(9, ship->getHull());
    insert.bind(10, ship->getFuel());
    insert.bind(11, ship->getHullMax());
    insert.bind(12, ship->getFuelMax());
    insert.bind(13, ship->getActive());
    insert.bind(14, ship->getMapZoneId());
    insert.bind(15, ship->getShipSkinId());
    insert.bind(16, ship->getReadyTurn());
    insert.bind(17, ship->getFactionId());
    insert.execDML();
    return lastInsertId();
}

void CCGGameDb::updateGameShipName(int shipId, std::string name)
{
    CppSQLite3Buffer sql;
    runDML(sql.format("UPDATE GameShip SET displayName = %Q WHERE _id = %d;", name.c_str(), shipId));
}

void CCGGameDb::updateGameShipZone(int shipId, int mapZoneId)
{
    CppSQLite3Buffer sql;
    runDML(sql.format("UPDATE GameShip SET mapZoneId = %d WHERE _id = %d;", mapZoneId, shipId));
}

void CCGGameDb::updateShipMapZone(int shipId, int mapZoneId)
{
    CppSQLite3Buffer sql;
    runDML(sql.format("UPDATE GameShip SET mapZoneId = %d WHERE _id = %d;", mapZoneId, shipId));
}

void CCGGameDb::updateShipDestination(int shipId, int destTileX, int destTileY)
{
    CppSQLite3Buffer sql;
    runDML(sql.format("UPDATE GameShip SET destTileX = %d, destTileY = %d WHERE _id = %d;", destTileX, destTileY,
                      shipId));
}

void CCGGameDb::updateShipPosition(int shipId, int tileX, int tileY, int facingDir, int fuel)
{
    CppSQLite3Buffer sql;
    runDML(sql.format("UPDATE GameShip SET tileX = %d, tileY = %d, facingDir = %d, fuel = %d WHERE _id = %d;", tileX,
                      tileY, facingDir, fuel, shipId));
}

void CCGGameDb::updateGameShipCombat(KVEGameShipModel* ship)
{
    CppSQLite3Buffer sql;
    runDML(sql.format("UPDATE GameShip set hull=%d,fuel=%d WHERE _id = %d;", ship->getHull(), ship->getFuel(),
                      ship->getId()));
}

void CCGGameDb::updateGameShipBuild(KVEGameShipModel* ship)
{
    CppSQLite3Buffer sql;
    runDML(sql.format("UPDATE GameShip set shipPlayerId=%d,tileX=%d,tileY=%d,hull=%d,fuel=%d,readyTurn=%d WHERE _id = %d;",
                      ship->getShipPlayerId(), ship->getTileX(), ship->getTileY(), ship->getHull(), ship->getFuel(),
                      ship->getReadyTurn(), ship->getId()));
}

void CCGGameDb::updateShipActive(int shipId)
{
    runDML("UPDATE GameShip SET active = 0;");
    CppSQLite3Buffer sql;
    runDML(sql.format("UPDATE GameShip SET active = 1 WHERE _id = %d;", shipId));
}

KVEShipTypeModel* CCGGameDb::readShipType(int shipTypeId)
{
    CppSQLite3Buffer sql;
    sql.format("SELECT * FROM data.ShipType WHERE _id = %d LIMIT 1;", shipTypeId);
    return gamedb::readOne<KVEShipTypeModel>([&] { return m_db->execQuery(sql); },
                                             [](const CppSQLite3Query& row, KVEShipTypeModel* shipType) {
                                                 gamedb::fillShipType(row, shipType);
                                                 // The save's read leaves the long texts to the data reader.
                                                 shipType->setShipTypeTagline("");
                                                 shipType->setShipTypeDesc("");
                                             });
}

// Removal

namespace {

// Everything a crew member owns besides its character, jobs and talents:
// traits, effects, pieces of equipment and combatant rows, keyed by the
// crew row's gameCharacterId. %d is the ship whose crew it is; run before the
// crew rows go.
constexpr const char* kDeleteCrewBelongings[] = {
    "DELETE FROM GameCharacterTrait WHERE gameCharacterId IN (SELECT gameCharacterId FROM GameCharacter WHERE "
    "gameShipId = %d);",
    "DELETE FROM CharacterEffect WHERE gameCharacterId IN (SELECT gameCharacterId FROM GameCharacter WHERE "
    "gameShipId = %d);",
    "DELETE FROM GameWeapon WHERE gameCharacterId > 0 AND gameCharacterId IN (SELECT gameCharacterId FROM "
    "GameCharacter WHERE gameShipId = %d);",
    "DELETE FROM GameArmor WHERE gameCharacterId > 0 AND gameCharacterId IN (SELECT gameCharacterId FROM "
    "GameCharacter WHERE gameShipId = %d);",
    "DELETE FROM GameGear WHERE gameCharacterId > 0 AND gameCharacterId IN (SELECT gameCharacterId FROM "
    "GameCharacter WHERE gameShipId = %d);",
    "DELETE FROM GameItem WHERE gameCharacterId > 0 AND gameCharacterId IN (SELECT gameCharacterId FROM "
    "GameCharacter WHERE gameShipId = %d);",
    "DELETE FROM GameCombatCharacter WHERE gameCharacterId IN (SELECT gameCharacterId FROM GameCharacter WHERE "
    "gameShipId = %d);",
};

// The crew rows, then every character, job and talent that no crew row owns
// any more, whatever left it behind.
constexpr const char* kDeleteCrewAndSweep[] = {
    "DELETE FROM GameCharacter WHERE gameShipId = %d;",
    "DELETE FROM Character WHERE _id NOT IN (SELECT gameCharacterId FROM GameCharacter);",
    "DELETE FROM GameJob WHERE gameCharacterId NOT IN (SELECT _id FROM GameCharacter);",
    "DELETE FROM GameTalent WHERE gameCharacterId NOT IN (SELECT _id FROM GameCharacter);",
};

}  // namespace

void CCGGameDb::deleteGameShip(int gameShipId)
{
    CppSQLite3Buffer sql;
    if (runDML(sql.format("DELETE FROM GameShip WHERE _id = %d;", gameShipId)) == 0) {
        return;
    }
    runDML(sql.format("DELETE FROM ShipDeckCompartment WHERE gameShipId = %d;", gameShipId));
    runDML(sql.format("DELETE FROM ShipCargo WHERE gameShipId = %d;", gameShipId));
    runDML(sql.format("DELETE FROM GameShipEffect WHERE gameShipId = %d;", gameShipId));
    for (const char* statement : kDeleteCrewBelongings) {
        runDML(sql.format(statement, gameShipId));
    }
    for (const char* statement : kDeleteCrewAndSweep) {
        runDML(sql.format(statement, gameShipId));
    }
    runDML(sql.format("DELETE FROM GameSmallCraftEffect WHERE gameSmallCraftId IN (SELECT _id FROM GameSmallCraft "
                      "WHERE gameShipId = %d);",
                      gameShipId));
    runDML(sql.format("DELETE FROM GameSmallCraft WHERE gameShipId = %d;", gameShipId));
}

void CCGGameDb::deleteGameShipCrew(int gameShipId)
{
    CppSQLite3Buffer sql;
    // The craft stay with the ship; their pilots leave with the crew.
    runDML(sql.format("UPDATE GameSmallCraft SET gameCharacterId = 0 WHERE gameShipId = %d AND gameCharacterId IN "
                      "(SELECT gameCharacterId FROM GameCharacter WHERE gameShipId = %d);",
                      gameShipId, gameShipId));
    for (const char* statement : kDeleteCrewBelongings) {
        runDML(sql.format(statement, gameShipId));
    }
    runDML(sql.format(kDeleteCrewAndSweep[0], gameShipId));
    runDML(sql.format("DELETE FROM ShipCargo WHERE gameShipId = %d;", gameShipId));
    for (size_t i = 1; i < std::size(kDeleteCrewAndSweep); ++i) {
        runDML(kDeleteCrewAndSweep[i]);
    }
}
