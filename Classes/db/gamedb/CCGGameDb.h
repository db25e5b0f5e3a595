#pragma once

#include <string>

#include "db/gamedb/CCGGameDbStatements.h"
#include "db/gamedb/KVEGameBaseDb.h"
#include "db/sqlite/CppSQLite3Statement.h"

class KVEGameShipModel;
class KVEShipDeckCompartmentModel;
class KVEGameConfigModel;
class KV2GameDataModel;

// The running game's save database, game_<slot>.db in the writable folder,
// with the static data database attached as "data" and the game's galaxy map
// as "map". While a game runs the connection stays inside one write
// transaction that the turn checkpoint commits; closing without a commit
// discards everything since the last one.
class CCGGameDb : public KVEGameBaseDb {
public:
    // Schema version of a save made or upgraded by this program.
    static constexpr int kSchemaVersion = 4;

    CCGGameDb();
    ~CCGGameDb() override;

    // Full path of game_<slot>.db in the writable folder.
    static std::string gameDatabasePath(int slot);

    // ---- Lifecycle ----------------------------------------------------------
    // Opens the save of the slot: builds a new one from the shipped schema
    // script, or brings an older one up to the current version; attaches
    // "data" and "map" (map id 0: the map the save names) and prepares the
    // statements. Begins no transaction. On failure the object is left closed.
    virtual void openGameDatabase(int slot, int mapId);
    // Finalizes every statement, then closes. Commits nothing.
    void closeDatabase() override;
    // Commits, copies the file to <path>.<n> and reopens inside a new
    // transaction. False when the copy could not be written; an earlier
    // copy n is then left as it was.
    bool saveGameCopy(int n);

    virtual int getSlotNumber() const { return m_slotNumber; }
    virtual void setSlotNumber(int slot) { m_slotNumber = slot; }
    virtual int getRequestedMapId() const { return m_requestedMapId; }
    virtual void setRequestedMapId(int mapId) { m_requestedMapId = mapId; }
    virtual std::string getDatabasePath() const { return m_databasePath; }
    virtual void setDatabasePath(std::string path) { m_databasePath = std::move(path); }

    // Compiles the statement cache, then the base statements.
    void prepareStatements() override;
    virtual void finalizeStatements();

    // ---- Stores, grouped by kind of piece -----------------------------------
    // One entry per kind lying in the stores; itemQty is the number of pieces.
    sg::SGArray* readGameWeapons() override;
    // The first piece of the kind (by item id, not row id).
    KVEGameWeaponModel* readGameWeapon(int itemId) override;
    sg::SGArray* readGameArmors() override;
    KVEGameArmorModel* readGameArmor(int itemId) override;
    sg::SGArray* readGameGears() override;
    KVEGameGearModel* readGameGear(int itemId) override;

    // ---- Ships and compartments ---------------------------------------------
    // Writes the ship as a new GameShip row; returns its _id.
    int insertGameShip(KVEGameShipModel* ship);
    // The deck plan of a ship type, one KVEShipDataCompartmentModel per
    // compartment in the static data's order; empty for an unknown type.
    sg::SGArray* readShipDataCompartments(int shipTypeId);
    // Writes gameShipId, tmxObjectId, shipComponentId, componentDamage and
    // typeLocked as a new ShipDeckCompartment row.
    void insertShipDeckCompartment(KVEShipDeckCompartmentModel* compartment);

    // ---- New game: configuration and first ship ------------------------------
    // Writes the configuration under the _id the model holds, which must be
    // that of its GameData row (above 0): the two rows pair by _id, and an
    // id of its own could pair them wrongly after any failed insert. Raises
    // on a missing id or when that game already has a configuration.
    // Returns the row's _id.
    int insertGameConfig(KVEGameConfigModel* config);
    // The game record joined with its configuration; _id -1 when either row
    // is missing. Never null.
    KV2GameDataModel* readGameDataModel2(int gameDataId);
    // A new ship of the fleet, with no destination, full hull and fuel, and
    // one undamaged compartment per compartment of its type's deck plan,
    // each holding the plan's default component. Tile -1, -1 for a ship that
    // is not on the map. Returns the new GameShip _id.
    int createShipDatabase(int shipTypeId, int tileX, int tileY, std::string displayName);

    // ---- Map identity --------------------------------------------------------
    // The galaxy map the save plays on; 0 when MapData has no row or no id.
    int readMapId();

protected:
    // Opens the connection on path under the save key.
    void openKeyed(const std::string& path);
    // Writes a new save at path from the shipped script, whole or not at all.
    void buildNewSave(const std::string& path);
    void upgradeFrom(int version);
    void attachDataAndMap(int mapId);

#define CCG_DECLARE_STATEMENT(name, index, sql) CppSQLite3Statement name;
    CCG_GAME_DB_STATEMENTS(CCG_DECLARE_STATEMENT)
#undef CCG_DECLARE_STATEMENT

private:
    int m_slotNumber = -1;
    int m_requestedMapId = -1;
    std::string m_databasePath;
};
