#pragma once

#include <string>

#include "db/gamedb/CCGGameDbStatements.h"
#include "db/gamedb/KVEGameBaseDb.h"
#include "db/sqlite/CppSQLite3Statement.h"

namespace sg {
class SGDictionary;
}
class KVEGameCharacterModel;
class KVEGameJobModel;
class KVEJobModel;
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

    // ---- Crew ----------------------------------------------------------------
    // A crew member is a Character row and a GameCharacter row under the same
    // _id. The model's gameCharacterId must name the Character row written
    // just before (insertCharacter's result); the GameCharacter row is given
    // that _id explicitly, and the call raises when the id names no Character
    // row or already has its crew row. Returns the new _id (equal to it).
    int insertGameCharacter(KVEGameCharacterModel* model);
    // The crew of one type aboard a ship, by crew type then experience
    // (highest first). Wages are marked due.
    sg::SGArray* readGameCharactersByShip(int gameShipId, int crewTypeId);
    // The whole crew of a ship keyed by gameCharacterId, inserted in the
    // order crew type, then experience (highest first). Wages marked due.
    sg::SGDictionary* readGameCharactersByShipDict(int gameShipId);
    void updateGameCharacterName(int gameCharacterId, std::string displayName);
    // Writes all seventeen skill columns.
    void updateGameCharacterSkills(KVEGameCharacterModel* model);
    // Writes armour, both weapons and the three gear ids.
    void updateCharacterGear(KVEGameCharacterModel* model);
    // Writes outfit, accessory and face.
    void updateCharacterSkinFields(KVEGameCharacterModel* model);
    // The combatants of a pending fight, both sides, by side and then slot,
    // with their side, slot and initiative. Wages are marked due.
    sg::SGArray* readGameCharactersByCombat(int gameCombatPendingId);
    // The crew of a ship whose spirit is strictly below the limit, by type.
    sg::SGArray* readShipCrewWithSpiritBelow(int gameShipId, int spiritLimit);
    // One crew member by _id; _id -1 when there is none. Never null.
    KVEGameCharacterModel* readGameCharacter(int id);

    // Crew (type 3) aboard a ship.
    int countGameCharacterCrewType3ByShip(int gameShipId);
    // Officers aboard a ship: every type up to 2, the captain included.
    int countGameCharacterOfficersByShip(int gameShipId);
    // Crew members of any ship standing for the story character.
    int countGameCharacterByStoryId(int storyCharacterId);
    // The GameContact _id of a story contact; 0 when it has no row.
    int lookupGameContactByStoryId(int storyContactId);
    // Writes the job's gameCharacterId, jobType, jobLevel and experience as
    // a new GameJob row; returns its _id (the model's own is left alone).
    int insertGameJob(KVEGameJobModel* job);
    // The skill bonuses of the crew member's jobs (each job at its level),
    // summed per skill; 0 in every skill for a member without jobs. _id,
    // jobType and jobLevel read -1, jobName "". Never null.
    KVEJobModel* sumGameCharacterJobSkills(int gameCharacterId);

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
