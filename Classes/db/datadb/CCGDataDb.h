#pragma once

#include <string>

#include "db/datadb/CCGDataBaseDb.h"
#include "db/sqlite/CppSQLite3Statement.h"

namespace sg {
class SGArray;
class SGDictionary;
}
class KVEJobConfigModel;
class KVECharacterLevelModel;
class KVECharacterTypeModel;
class KVEJobModel;
class KVEEffectModel;
class KVETraitModel;
class KVETalentModel;
class KVEWeaponModel;
class KVEArmorModel;
class KVEGearModel;
class KVEMissionConfigModel;
class KVEBlockShipCombatModel;
class KVEBlockCrewCombatModel;
class KVEContactModel;
class KVEShipComponentModel;
class KVEShipEffectModel;
class KVEShipEngineModel;
class KVEShipTypeModel;
class KVEShipWeaponModel;

// The reader of the static data: one per screen that needs it, opened with
// force false. Adds to the base the expected data version, three statements
// that callers repeat many times in a row, and two caches of JobConfig
// (every row by _id, and the rows of group 2 in display order) from which
// the JobConfig look-ups answer without touching the database.
//
// Each open prepares the statements anew and replaces both caches; a close
// finalizes the statements and keeps the caches, which go on answering.
class CCGDataDb : public CCGDataBaseDb {
public:
    // The user_version that data.db must carry.
    static constexpr int kDataVersion = 4218552;

    CCGDataDb();
    ~CCGDataDb() override;

    // Finalizes this object's statements, then the base's, then closes.
    void closeDatabase() override;
    void openDatabase(bool force) override;
    int dataVersion() override;

    // The start's check of data.db (see setCheckEveryPage): opens it, put in
    // place from the shipped file at shippedPath where it is stale, foreign
    // or damaged, prepares this reader's statements and closes it again;
    // raises what the open meets. It makes no object of the engine and asks
    // the file utilities only for the writable folder: any one thread may
    // run it while no other uses a database.
    static void checkAtStart(const std::string& shippedPath);

    virtual sg::SGDictionary* getJobConfigs() const { return m_jobConfigs; }
    // Retaining store: retains the new value, releases the old one.
    virtual void setJobConfigs(sg::SGDictionary* jobConfigs);
    virtual sg::SGArray* getGroup2JobConfigs() const { return m_group2JobConfigs; }
    virtual void setGroup2JobConfigs(sg::SGArray* group2JobConfigs);

    // ---- JobConfig look-ups (answered from the caches) -----------------------
    // True when any of the three ids has a row whose option1 is 2, 3 or 4.
    bool hasJobConfigOption1InRange(int id1, int id2, int id3);
    // True when any of the three ids has a row whose option1 is 1, 3 or 4.
    bool hasJobConfigOption1In134(int id1, int id2, int id3);
    // name, or name2 when asked for, set and the row is not of group 2;
    // "ERROR" when the id has no row.
    std::string readJobConfigName(int id, bool alternative);
    // The cached row itself (the caller does not own it), or a new row with
    // _id -1 when the id has none.
    KVEJobConfigModel* readJobConfigAt(int id);
    // desc; "No description" when the id has no row.
    std::string readJobConfigDescription(int id);
    // pngPath; "icon_job_question.png" when the id has no row.
    std::string readJobConfigIcon(int id);
    // option3 of the group-2 row of the id; the id itself when there is none.
    int readJobConfigGroup2Option3(int id);

    // ---- JobConfig readers (one query each) ----------------------------------
    // The row of the id. No row: _id -1, name "UNKNOWN", pngPath
    // "icon_job_question.png"; a NULL pngPath also reads as that icon.
    KVEJobConfigModel* readJobConfig(int id);
    // The rows of the group in ascending option6; empty when none.
    sg::SGArray* readJobConfigsByGroup(int groupId);
    // Every row keyed by _id (a later row with an equal key replaces one).
    sg::SGDictionary* readJobConfigs();

    // ---- Missions, combat blocks, contact types, library and credits -------------
    // Whole rows in the order the database yields them; a NULL integer reads
    // -1 and a NULL text "". The single-row readers never return null: no row
    // gives _id -1 with every other field as created (0 or "").
    sg::SGArray* readMissionConfigsByGroup(int groupId);
    sg::SGArray* readMissionConfigsByOption1(int option1);
    // The first row of the group with that option1.
    KVEMissionConfigModel* readMissionConfigByGroupAndOption(int groupId, int option1);
    KVEBlockShipCombatModel* readBlockShipCombat(int id);
    KVEBlockCrewCombatModel* readBlockCrewCombat(int id);
    // Kinds a new game may start with (startingContact 1): those needing no
    // unlock (-1, also NULL) first, then by unlockId, each run by typeName.
    sg::SGArray* readStartingContacts();
    KVEContactModel* readContact(int id);
    sg::SGArray* readLibraryPages();
    sg::SGArray* readBackers();

    // ---- Regions and ships -------------------------------------------------------
    // Every region keyed by its _id as read (NULL _id: -1; a later row with an
    // equal key replaces one). Every NULL integer reads -1 here.
    sg::SGDictionary* readRegionsDict();
    // Hulls offered for a new game (startingShip 1), by shipCost then baseMass.
    sg::SGArray* readStartingShipTypes();
    // Hulls offered at starports (startingShip 1 or more), by baseMass.
    sg::SGArray* readBuyableShipTypes();
    // The ShipType row of the id; _id -1 when there is none.
    KVEShipTypeModel* readShipType(int id);
    // The default fitting of the hull summed over its compartments; never null,
    // a hull without compartments gives -1 in every summed field.
    KVEShipComponentModel* readShipTypeSummary(int id);
    // One row of ShipWeapon, ShipEffect or ShipEngine; _id -1 when there is none.
    KVEShipWeaponModel* readShipWeapon(int id);
    KVEShipEffectModel* readShipEffect(int id);
    KVEShipEngineModel* readShipEngine(int id);

    // ---- Crew: levels, kinds, jobs, effects, traits, talents, equipment ------
    // Single-row reads never return null: no row gives _id -1 with every
    // other field at its start value. Lists are empty, never null.
    // The highest level of the level type whose xp is at most the experience.
    KVECharacterLevelModel* readCharacterLevelByXp(int experience, int levelType);
    KVECharacterLevelModel* readCharacterLevel(int level, int levelType);
    KVECharacterTypeModel* readCharacterType(int crewTypeId);
    KVEJobModel* readJob(int jobType, int jobLevel);
    KVEEffectModel* readEffect(int effectId);
    // Every row that one of the four ids names, once each, in no set order.
    sg::SGArray* readEffectsByIds(int id1, int id2, int id3, int id4);
    KVETraitModel* readTrait(int traitId);
    KVETalentModel* readTalent(int talentId);
    // The id 0 (an empty slot) gives the no-row model without a query.
    KVEWeaponModel* readWeapon(int weaponId);
    // The group's weapons other than, and then only of, kind 6 (secondary slot).
    sg::SGArray* readWeaponsByGroup(int groupId);
    sg::SGArray* readWeaponsByGroupOfTypeSix(int groupId);
    KVEWeaponModel* readWeaponByGroupAndType(int weaponType, int groupId);
    KVEArmorModel* readArmor(int armorId);
    sg::SGArray* readArmorsByGroup(int groupId);
    KVEArmorModel* readArmorByTypeAndGroup(int armorType, int groupId);
    KVEGearModel* readGear(int gearId);
    // By ascending level (NULL first).
    sg::SGArray* readGearsByGroup(int groupId);

protected:
    void prepareStatements();

    // "SELECT * FROM CharacterLevel WHERE levelType = ? AND xp <= ? ..."
    CppSQLite3Statement stmtCharacterLevelByXp;
    // "SELECT * FROM Effect WHERE _id IN (?, ?, ?, ?);"
    CppSQLite3Statement stmtEffectsByIds;
    // "SELECT * FROM Effect WHERE _id = ? LIMIT 1;": combat reads an effect
    // on every strike.
    CppSQLite3Statement stmtEffectById;
    // The default fitting of a ship type summed over its compartments.
    CppSQLite3Statement stmtShipTypeSummary;

private:
    // The cached row of the id, or null.
    KVEJobConfigModel* cachedJobConfig(int id) const;

    sg::SGDictionary* m_jobConfigs = nullptr;
    sg::SGArray* m_group2JobConfigs = nullptr;
};
