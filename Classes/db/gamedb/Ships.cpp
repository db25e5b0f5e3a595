// The ships of the running game, the designs they are built to, and their
// removal.
#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/GameDbOperations.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/ShipRows.h"
#include "db/gamedb/Ships.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipTypeModel.h"

using gamedb::fillGameShip;

KVEGameShipModel* gamedb::readGameShip(CCGGameDb& db, int shipId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::preparedOne<KVEGameShipModel>(db.stmtReadGameShip, fillGameShip, shipId);
}

// Depends on updateShipActive() to keep the flag on a single ship. The query has no ORDER BY, so
// with several flagged rows the one returned would be left to SQLite.
KVEGameShipModel* gamedb::readGameShipActive(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEGameShipModel>(*db.getDb(), fillGameShip,
                                              "SELECT * FROM GameShip WHERE active = %d LIMIT 1;", 1);
}

// The rows come in no promised order; a caller that needs one has to sort the list.
sg::SGArray* gamedb::readGameShips(CCGGameDb& db, int mapZoneId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEGameShipModel>(*db.getDb(), fillGameShip,
                                               "SELECT * FROM GameShip WHERE mapZoneId = %d;", mapZoneId);
}

// A shipPlayerId of -1 marks the player's own ships; countGameShipPlayer() tests the same value,
// so the two have to change together.
sg::SGArray* gamedb::readGameShipsPlayer(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryList<KVEGameShipModel>(*db.getDb(), fillGameShip,
                                               "SELECT * FROM GameShip WHERE shipPlayerId = -1;");
}

// Uses the same zone filter as readGameShips(), so it gives the length of that list without
// building the models.
int gamedb::countGameShip(CCGGameDb& db, int mapZoneId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryCount(*db.getDb(), "SELECT COUNT(_id) FROM GameShip WHERE mapZoneId = %d;", mapZoneId);
}

int gamedb::countGameShipPlayer(CCGGameDb& db)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryCount(*db.getDb(), "SELECT COUNT(_id) FROM GameShip WHERE shipPlayerId = -1;");
}

// The seventeen values are bound by position and must keep the column order of the prepared
// statement: two swapped integers would be stored without an error. The new _id is only returned,
// not set on the model. The active flag is written as the model has it, and no other ship's flag
// is cleared here.
int gamedb::insertGameShip(CCGGameDb& db, KVEGameShipModel* ship)
{
    CCG_COUNT_CALL_ON(db);
    // The name is the player's text: bound, never spliced.
    return gamedb::preparedInsert(*db.getDb(), db.stmtInsertGameShip, ship->getDisplayName(), ship->getShipTypeId(),
                                  ship->getDestTileX(), ship->getDestTileY(), ship->getShipPlayerId(), ship->getTileX(),
                                  ship->getTileY(), ship->getFacingDir(), ship->getHull(), ship->getFuel(),
                                  ship->getHullMax(), ship->getFuelMax(), ship->getActive(), ship->getMapZoneId(),
                                  ship->getShipSkinId(), ship->getReadyTurn(), ship->getFactionId());
}

void gamedb::updateGameShipName(CCGGameDb& db, int shipId, std::string name)
{
    CCG_COUNT_CALL_ON(db);
    // %Q puts the quotes around the name and doubles those inside it: Star's End is written as
    // 'Star''s End'. Adding quotes to the format by hand would break the statement.
    gamedb::runChange(*db.getDb(), "UPDATE GameShip SET displayName = %Q WHERE _id = %d;", name, shipId);
}

void gamedb::updateGameShipZone(CCGGameDb& db, int shipId, int mapZoneId)
{
    CCG_COUNT_CALL_ON(db);
    gamedb::runChange(*db.getDb(), "UPDATE GameShip SET mapZoneId = %d WHERE _id = %d;", mapZoneId, shipId);
}

// Runs the same statement as updateGameShipZone(), so a change to how a ship's zone is stored
// belongs in both. Tile and destination keep their values from the old zone until they are written
// separately.
void gamedb::updateShipMapZone(CCGGameDb& db, int shipId, int mapZoneId)
{
    CCG_COUNT_CALL_ON(db);
    gamedb::runChange(*db.getDb(), "UPDATE GameShip SET mapZoneId = %d WHERE _id = %d;", mapZoneId, shipId);
}

// Sets only the target tile; the ship stays where it is until updateShipPosition() is called. As
// the count of changed rows is dropped, an id that no ship has passes silently.
void gamedb::updateShipDestination(CCGGameDb& db, int shipId, int destTileX, int destTileY)
{
    CCG_COUNT_CALL_ON(db);
    gamedb::runChange(*db.getDb(), "UPDATE GameShip SET destTileX = %d, destTileY = %d WHERE _id = %d;", destTileX,
                      destTileY, shipId);
}

// Tile, facing and fuel go in one statement, so the save can't hold a new tile beside the old
// fuel. The fuel is the amount left, not the amount used.
void gamedb::updateShipPosition(CCGGameDb& db, int shipId, int tileX, int tileY, int facingDir, int fuel)
{
    CCG_COUNT_CALL_ON(db);
    gamedb::runChange(*db.getDb(),
                      "UPDATE GameShip SET tileX = %d, tileY = %d, facingDir = %d, fuel = %d WHERE _id = %d;", tileX,
                      tileY, facingDir, fuel, shipId);
}

// Only hull and fuel are taken from the model; other changes made to it, hullMax and fuelMax among
// them, are not saved by this call.
void gamedb::updateGameShipCombat(CCGGameDb& db, KVEGameShipModel* ship)
{
    CCG_COUNT_CALL_ON(db);
    gamedb::runChange(*db.getDb(), "UPDATE GameShip set hull=%d,fuel=%d WHERE _id = %d;", ship->getHull(),
                      ship->getFuel(), ship->getId());
}

// Overwrites all six columns from the model, so it should be one read from the save and then
// changed, not one filled in part. Zone, destination and the active flag are left alone.
void gamedb::updateGameShipBuild(CCGGameDb& db, KVEGameShipModel* ship)
{
    CCG_COUNT_CALL_ON(db);
    gamedb::runChange(
        *db.getDb(),
        "UPDATE GameShip set shipPlayerId=%d,tileX=%d,tileY=%d,hull=%d,fuel=%d,readyTurn=%d WHERE _id = %d;",
        ship->getShipPlayerId(), ship->getTileX(), ship->getTileY(), ship->getHull(), ship->getFuel(),
        ship->getReadyTurn(), ship->getId());
}

void gamedb::updateShipActive(CCGGameDb& db, int shipId)
{
    CCG_COUNT_CALL_ON(db);
    // Both or neither: a failure between them must not leave no ship active.
    gamedb::runUnderSavepoint(*db.getDb(), "updateShipActive", [&] {
        // Has to come first, since it clears every row, the chosen ship's too. With ship 4 active
        // and 7 asked for, all rows drop to 0 and then 7 alone is set. The id must be that of a
        // stored ship, or the second update matches no row.
        gamedb::runChange(*db.getDb(), "UPDATE GameShip SET active = 0;");
        gamedb::runChange(*db.getDb(), "UPDATE GameShip SET active = 1 WHERE _id = %d;", shipId);
    });
}

KVEShipTypeModel* gamedb::readShipType(CCGGameDb& db, int shipTypeId)
{
    CCG_COUNT_CALL_ON(db);
    return gamedb::queryOne<KVEShipTypeModel>(
        *db.getDb(),
        [](const CppSQLite3Query& row, KVEShipTypeModel* shipType) {
            // Fills before the texts are blanked; the other way round the fill would write them
            // back.
            gamedb::fillShipType(row, shipType);
            // The save's read leaves the long texts to the data reader.
            shipType->setShipTypeTagline("");
            shipType->setShipTypeDesc("");
        },
        "SELECT * FROM data.ShipType WHERE _id = %d LIMIT 1;", shipTypeId);
}

// Removal

namespace {

// Everything a ship's crew owns besides characters, jobs and talents:
// traits, effects, equipped pieces and combatant rows, by the crew rows'
// gameCharacterId. Runs before the crew rows go.
void deleteCrewBelongings(CppSQLite3DB& db, int gameShipId)
{
    // The subquery finds the crew through GameCharacter, as do those of the deletes below, so they
    // all depend on the crew rows still being there.
    gamedb::runChange(db,
                      "DELETE FROM GameCharacterTrait WHERE gameCharacterId IN (SELECT gameCharacterId FROM "
                      "GameCharacter WHERE gameShipId = %d);",
                      gameShipId);
    gamedb::runChange(db,
                      "DELETE FROM CharacterEffect WHERE gameCharacterId IN (SELECT gameCharacterId FROM GameCharacter "
                      "WHERE gameShipId = %d);",
                      gameShipId);
    // Pieces in the stores (gameCharacterId 0) belong to no one and stay.
    gamedb::runChange(db,
                      "DELETE FROM GameWeapon WHERE gameCharacterId > 0 AND gameCharacterId IN (SELECT gameCharacterId "
                      "FROM GameCharacter WHERE gameShipId = %d);",
                      gameShipId);
    // The test above 0 is needed beside the subquery: if a crew row of this ship has
    // gameCharacterId 0, the subquery yields 0 as well and would match every piece in the stores.
    gamedb::runChange(db,
                      "DELETE FROM GameArmor WHERE gameCharacterId > 0 AND gameCharacterId IN (SELECT gameCharacterId "
                      "FROM GameCharacter WHERE gameShipId = %d);",
                      gameShipId);
    gamedb::runChange(db,
                      "DELETE FROM GameGear WHERE gameCharacterId > 0 AND gameCharacterId IN (SELECT gameCharacterId "
                      "FROM GameCharacter WHERE gameShipId = %d);",
                      gameShipId);
    gamedb::runChange(db,
                      "DELETE FROM GameItem WHERE gameCharacterId > 0 AND gameCharacterId IN (SELECT gameCharacterId "
                      "FROM GameCharacter WHERE gameShipId = %d);",
                      gameShipId);
    gamedb::runChange(db,
                      "DELETE FROM GameCombatCharacter WHERE gameCharacterId IN (SELECT gameCharacterId FROM "
                      "GameCharacter WHERE gameShipId = %d);",
                      gameShipId);
}

// The crew rows, then every character, job and talent that no crew row owns
// any more, whatever left it behind.
void deleteCrewAndSweep(CppSQLite3DB& db, int gameShipId)
{
    // From here on the ship's crew can't be looked up by ship, so the sweep goes by absence
    // instead. It covers the whole save, not just this ship.
    gamedb::runChange(db, "DELETE FROM GameCharacter WHERE gameShipId = %d;", gameShipId);
    // NOT EXISTS: one crew row without a character (NULL) must not stop the sweep.
    gamedb::runChange(db, "DELETE FROM Character WHERE NOT EXISTS (SELECT 1 FROM GameCharacter WHERE "
                          "GameCharacter.gameCharacterId = Character._id);");
    // Jobs and talents are matched to the crew row's own _id, whereas Character is matched to its
    // gameCharacterId. For a crew row with _id 5 and gameCharacterId 12, Character 12 stays, and
    // so do the jobs and talents that carry 5.
    gamedb::runChange(db, "DELETE FROM GameJob WHERE gameCharacterId NOT IN (SELECT _id FROM GameCharacter);");
    gamedb::runChange(db, "DELETE FROM GameTalent WHERE gameCharacterId NOT IN (SELECT _id FROM GameCharacter);");
}

}  // namespace

void gamedb::deleteGameShip(CCGGameDb& db, int gameShipId)
{
    CCG_COUNT_CALL_ON(db);
    CppSQLite3DB& connection = *db.getDb();
    gamedb::runUnderSavepoint(connection, "deleteGameShip", [&] {
        // Deleting the ship row doubles as the test that it exists: when no row goes, nothing else
        // is touched and the sweep doesn't run.
        if (gamedb::runChange(connection, "DELETE FROM GameShip WHERE _id = %d;", gameShipId) == 0) {
            return;
        }
        gamedb::runChange(connection, "DELETE FROM ShipDeckCompartment WHERE gameShipId = %d;", gameShipId);
        gamedb::runChange(connection, "DELETE FROM ShipCargo WHERE gameShipId = %d;", gameShipId);
        gamedb::runChange(connection, "DELETE FROM GameShipEffect WHERE gameShipId = %d;", gameShipId);
        // Belongings before crew rows, as they are found through them.
        deleteCrewBelongings(connection, gameShipId);
        deleteCrewAndSweep(connection, gameShipId);
        // The effects are found through the craft rows, so they go before the craft; afterwards no
        // row would link them to this ship.
        gamedb::runChange(connection,
                          "DELETE FROM GameSmallCraftEffect WHERE gameSmallCraftId IN (SELECT _id FROM GameSmallCraft "
                          "WHERE gameShipId = %d);",
                          gameShipId);
        gamedb::runChange(connection, "DELETE FROM GameSmallCraft WHERE gameShipId = %d;", gameShipId);
    });
}

// Empties the ship of crew and cargo but keeps its row, compartments, ship effects and craft.
// Unlike deleteGameShip() it doesn't check that the ship exists, so the sweep runs even when the
// ship has no crew.
void gamedb::deleteGameShipCrew(CCGGameDb& db, int gameShipId)
{
    CCG_COUNT_CALL_ON(db);
    CppSQLite3DB& connection = *db.getDb();
    gamedb::runUnderSavepoint(connection, "deleteGameShipCrew", [&] {
        // The craft stay with the ship; their pilots leave with the crew.
        gamedb::runChange(connection,
                          "UPDATE GameSmallCraft SET gameCharacterId = 0 WHERE gameShipId = %d AND gameCharacterId IN "
                          "(SELECT gameCharacterId FROM GameCharacter WHERE gameShipId = %d);",
                          gameShipId, gameShipId);
        deleteCrewBelongings(connection, gameShipId);
        gamedb::runChange(connection, "DELETE FROM ShipCargo WHERE gameShipId = %d;", gameShipId);
        // Last, because both the pilot update and the belongings look the crew up in the rows
        // removed here.
        deleteCrewAndSweep(connection, gameShipId);
    });
}
