#pragma once

#include <optional>

#include "db/KVEBaseDb.h"
#include "db/sqlite/CppSQLite3Statement.h"

namespace sg {
class SGArray;
}
class KVECharacterModel;
class KVEGameArmorModel;
class KVEGameBlockModel;
class KVEGameDataModel;
class KVEGameGearModel;
class KVEGameItemModel;
class KVEGameStateModel;
class KVEGameWeaponModel;
class KVEQuestStateModel;

// Operations on the save tables that every part of the game touches: story
// blocks already run, the ship's stores (weapons, items, armour, gear), the
// game record, the crew-combat characters and the two story-state tables.
// Shared by the full save object and the light save-slot reader; the
// connection must be open and prepareStatements() run before use.
//
// Stores: a row is one piece; gameCharacterId 0 means it lies in the ship's
// stores, any other value is the crew member carrying it.
class KVEGameBaseDb : public KVEBaseDb {
public:
    KVEGameBaseDb();
    ~KVEGameBaseDb() override;

    // Finalizes the six statements, then closes the connection.
    void closeDatabase() override;
    virtual void prepareStatements();

    virtual sg::SGArray* readGameBlocks();
    virtual KVEGameBlockModel* readGameBlock(int id);
    virtual int insertGameBlock(int blockId, int regionId, int turn);
    virtual int deleteGameBlock(int blockId);

    virtual sg::SGArray* readGameWeapons();
    virtual KVEGameWeaponModel* readGameWeapon(int id);
    virtual int insertGameWeapon(KVEGameWeaponModel* model);
    // Takes the count oldest pieces of the kind out of the stores; equipped
    // pieces are never taken.
    virtual int deleteGameWeapons(int itemId, int count);
    // gameCharacterId 0 puts the piece back into the stores.
    virtual int updateGameWeaponOwner(int id, int gameCharacterId);
    virtual int countGameWeapon(int itemId);

    virtual sg::SGArray* readGameItems();
    virtual KVEGameItemModel* readGameItem(int id);
    virtual int countGameItems();
    virtual int countGameItem(int itemId);
    virtual int insertGameItem(KVEGameItemModel* model);
    // One unequipped item of the kind, quantity 1.
    virtual int insertGameItemSingle(int itemId);
    // Takes the count oldest rows of the kind, equipped or not.
    virtual int deleteGameItems(int itemId, int count);

    virtual sg::SGArray* readGameArmors();
    virtual KVEGameArmorModel* readGameArmor(int id);
    virtual int insertGameArmor(KVEGameArmorModel* model);
    virtual int deleteGameArmors(int itemId, int count);
    virtual int updateGameArmorOwner(int id, int gameCharacterId);
    virtual int countGameArmor(int itemId);

    virtual sg::SGArray* readGameGears();
    virtual KVEGameGearModel* readGameGear(int id);
    virtual KVEGameGearModel* readGameGearByItem(int itemId);
    virtual int insertGameGear(KVEGameGearModel* model);
    virtual int deleteGameGears(int itemId, int count);
    virtual int deleteGameGear(int id);
    virtual int updateGameGearOwner(int id, int gameCharacterId);
    virtual int countGameGear(int itemId);

    virtual KVEGameDataModel* readGameData(int id);
    // Both updates write every GameData row: a save holds one game record.
    virtual int updateGameData(KVEGameDataModel* model);
    virtual int updateGameDataSettings(KVEGameDataModel* model);
    virtual int insertGameData(KVEGameDataModel* model);

    virtual sg::SGArray* readCharacters();
    virtual KVECharacterModel* readCharacter(int id);
    // Returns the new Character _id, which the person's GameCharacter row
    // must be given explicitly.
    virtual int insertCharacter(KVECharacterModel* model);
    virtual int updateCharacter(KVECharacterModel* model);

    virtual KVEGameStateModel* readGameState(int stateType);
    virtual int insertGameState(int stateType, int stateStatus);
    virtual int deleteGameState(int stateType);
    // A choice the game keeps in its save (a sort mode, a toggle): the rows
    // of the type replaced by one of that status, or only dropped without
    // one, as one step, so that a refused write leaves the choice kept
    // before.
    void keepGameState(int stateType, std::optional<int> stateStatus);
    virtual KVEQuestStateModel* readQuestState(int stateType);
    virtual int insertQuestState(int stateType);
    virtual int deleteQuestState(int stateType);

    // Fails with "Database not open" on a closed connection before anything runs.
    void requireOpen() const;
    // Runs one formatted statement; the rows it changed.
    int runDML(const char* sql);
    int lastInsertId() const;

protected:
    CppSQLite3Statement stmtUpdateGameData;
    CppSQLite3Statement stmtUpdateGameDataSettings;
    CppSQLite3Statement stmtReadGameState;
    CppSQLite3Statement stmtReadQuestState;
    CppSQLite3Statement stmtInsertCharacter;
    CppSQLite3Statement stmtUpdateCharacter;
};
