#pragma once

#include <map>
#include <set>
#include <string>

#include "db/gamedb/CCGGameDbStatements.h"
#include "db/gamedb/KVEGameBaseDb.h"
#include "db/sqlite/CppSQLite3Statement.h"

namespace sg {
class SGDictionary;
}
class KVECaptainsLogModel;
class KVEContactTraitModel;
class KVEGameBlockContactModel;
class KVEGameBlockPlanetModel;
class KVEGameBlockZoneModel;
class KVEGameContactLinkModel;
class KVEGameContactModel;
class KVEGameContactTraitModel;
class KVEGamePathStepModel;
class KVESystemLogModel;
class KVEGameCharacterModel;
class KVECharacterEffectModel;
class CCGDataDb;
class KVEGameCombatCharacterModel;
class KVETalentModel;
class KVEGameJobModel;
class KVEJobModel;
class KVEGameShipModel;
class KVEShipCargoModel;
class KVEShipComponentModel;
class KVEShipDeckCompartmentModel;
class KVEShipTypeModel;
class KVEShipWeaponModel;
class KVEGameConfigModel;
class KVEGameShipEffectModel;
class KVEGameSmallCraftEffectModel;
class KVEGameSmallCraftModel;
class KV2GameDataModel;
class KVEMapQuadrantModel;
class KVEMapGateModel;
class KVERegionMapGateModel;
class KVEMapPlanetModel;
class KVEMapZoneModel;
class KVEGameMissionModel;
class KVEGameMissionStepModel;
class KVEGameZoneEconModel;
class KVEGameKnownPlanetModel;
class KVERegionMapWorldModel;
class KVEMapFactionModel;
class KVERegionModel;
class KVEGameExplorerPendingModel;
class KVEGameZoneStateModel;
class KVEMapResourceQuadrantModel;
class KVERegionMapDataModel;
class KVEResourcesByResourceModel;
class KVEGameMissionSegmentModel;
class KVEGameMissionItemModel;
class KVEGameSmallCraftModel;
class KVEGameSmallCraftEffectModel;
class KVEGameContactModel;
class KVEQuestLog2Model;
class KVECharacterRankModel;
class KVEGameRecordModel;
class KVEGameConflictModel;
class KVERumorZoneModel;
class KVERumorQuadrantModel;
class KVERumorPlanetModel;
class KVEGameZoneBookmarkModel;
class KVEStashCargoModel;
class KVECharacterAwardModel;
class KVEGameScoreModel;
class KVEGameOrbitalPendingModel;
class KVEGameCombatPendingModel;
class KVECharacterLevelModel;
class KVETalentModel;
class KVEGameTalentModel;
class KVEGameCharacterTraitModel;
class KVEShipConfigurationModel;
class KVEShipDataCompartmentModel;

// The running game's save database, game_<slot>.db in the writable folder,
// with the static data database attached as "data" and the game's galaxy map
// as "map". While a game runs the connection stays inside one write
// transaction that the turn checkpoint commits; closing without a commit
// discards everything since the last one.
class CCGGameDb : public KVEGameBaseDb {
public:
    // Schema version of a save made or upgraded by this program.
    static constexpr int kSchemaVersion = 5;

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
    // Units of the kind that the crew of the player's ship (the active one)
    // carries: one per slot holding it, so a weapon in both hands is two
    // and each of the three gear slots counts.
    int countGameCharacterByWeapon(int itemId);
    int countGameCharacterByArmor(int itemId);
    int countGameCharacterByGear(int itemId);
    // Members of the crew type on the ship with something in the first gear
    // slot.
    int countGameCharacterCrewByGear(int gameShipId, int crewTypeId);

    // ---- Ships ----------------------------------------------------------------
    // The ship of the row; _id -1 when there is none. Never null, nor are
    // the lists (empty when no row matches).
    KVEGameShipModel* readGameShip(int shipId);
    // The ship the player commands (active 1); _id -1 when none is.
    KVEGameShipModel* readGameShipActive();
    // The ships at a landing zone, in the database's order.
    sg::SGArray* readGameShips(int mapZoneId);
    // The ships of the player's fleet (shipPlayerId -1).
    sg::SGArray* readGameShipsPlayer();
    int countGameShip(int mapZoneId);
    int countGameShipPlayer();
    // Writes the ship as a new GameShip row (every column but _id and
    // shipMaintenance; the object is not changed); returns the new _id.
    int insertGameShip(KVEGameShipModel* ship);
    // The name is the player's text: it reaches the SQL as a quoted literal.
    void updateGameShipName(int shipId, std::string name);
    void updateGameShipZone(int shipId, int mapZoneId);
    void updateShipMapZone(int shipId, int mapZoneId);
    void updateShipDestination(int shipId, int destTileX, int destTileY);
    void updateShipPosition(int shipId, int tileX, int tileY, int facingDir, int fuel);
    // Writes hull and fuel of the ship.
    void updateGameShipCombat(KVEGameShipModel* ship);
    // Writes shipPlayerId, tile, hull, fuel and readyTurn of the ship.
    void updateGameShipBuild(KVEGameShipModel* ship);
    // Makes exactly that ship active (none when no row has the id).
    void updateShipActive(int shipId);
    // A ship design of the attached static data, without its tagline and
    // description texts; _id -1 when there is none.
    KVEShipTypeModel* readShipType(int shipTypeId);

    // Removes the ship with everything that belongs to it: compartments,
    // hold, small craft and their effects, the ship's effects, and its crew
    // with their characters, jobs, talents, traits, effects, equipped pieces
    // and combatant rows; then sweeps characters, jobs and talents that no
    // crew row owns any more. Nothing at all when no ship has the id.
    void deleteGameShip(int gameShipId);
    // Removes only the crew (as above) and the hold of the ship; the ship,
    // its compartments and its craft stay, the craft without pilots.
    void deleteGameShipCrew(int gameShipId);

    // ---- Compartments ---------------------------------------------------------
    // One compartment joined with its component; _id -1 when there is none.
    KVEShipDeckCompartmentModel* readShipDeckCompartment(int compartmentId);
    // The first compartment of the ship holding a component of the type,
    // compartment columns only; _id -1 when there is none.
    KVEShipDeckCompartmentModel* readShipDeckCompartment(int gameShipId, int componentType);
    // Every compartment of the ship with its component, by sortPriority,
    // then the heaviest first.
    sg::SGArray* readShipDeckCompartments(int gameShipId);
    // The ship's compartments holding a component of the type (without
    // typeLocked), in the database's order.
    sg::SGArray* readShipCompartmentsByType(int gameShipId, int componentType);
    // The deck plan of a ship type with its default components, as records
    // whose ship, place, component and damage columns read -1.
    sg::SGArray* readShipDeckCompartmentDefaults(int shipTypeId);
    int countShipCompartmentsByType(int gameShipId, int componentType);
    // The deck plan of a ship type, one KVEShipDataCompartmentModel per
    // compartment in the static data's order; empty for an unknown type.
    sg::SGArray* readShipDataCompartments(int shipTypeId);
    // Writes gameShipId, tmxObjectId, shipComponentId, componentDamage and
    // typeLocked as a new ShipDeckCompartment row; returns its _id.
    int insertShipDeckCompartment(KVEShipDeckCompartmentModel* compartment);
    // Writes the installed component and its damage; the rows changed.
    int updateShipDeckCompartment(KVEShipDeckCompartmentModel* compartment);
    int updateShipDeckCompartmentDamage(int compartmentId, int componentDamage);
    // The sums over the ship's working components (damage below the limit)
    // and every crew-berth component, as a component named "SUMMARY". A ship
    // with no counted component sums to 0.
    KVEShipComponentModel* readShipSummary(int gameShipId, int damageLimit = kWorkingDamageLimit);
    // The working compartment of the type with the best explorer rating;
    // _id -1 when there is none.
    KVEShipComponentModel* readShipComponentForExplorer(int gameShipId, int damageLimit, int componentType);
    // Every working compartment of the type, best explorer rating first.
    sg::SGArray* readShipComponentsForExplorer(int gameShipId, int damageLimit, int componentType);

    // The catalogue: components of the size that a compartment can be
    // refitted with (every kind but the locked ones, or one kind), obtainable
    // and of factions up to 12, by sortPriority, kind, then heaviest first.
    sg::SGArray* readShipComponentsBySize(int componentSize);
    sg::SGArray* readShipComponentsBySizeType(int componentSize, int componentType);
    // One weapon per weapon component of the ship; each object's _id is the
    // mounting compartment's and componentDamage its damage.
    sg::SGArray* readShipWeapons(int gameShipId);
    // One weapon by id; _id -1 when there is none.
    KVEShipWeaponModel* readShipWeapon(int weaponId);

    // A component works while its compartment's damage is below this.
    static constexpr int kWorkingDamageLimit = 60;

    // ---- Ship effects ----------------------------------------------------------
    // The effects lying on a ship, each with its turns left and the
    // GameShipEffect row it lies in (gameShipEffectId); _id and effectType
    // are the ShipEffect row's.
    sg::SGArray* readShipEffects(int gameShipId);
    // Writes every column but _id (the same effect twice stands twice);
    // returns the new _id.
    int insertGameShipEffect(KVEGameShipEffectModel* effect);
    // Every ship effect of the save (a ship fight has ended).
    int deleteGameShipEffect();
    // The effects on the two ships of one fight; other ships keep theirs.
    int deleteShipEffectsOfFight(int gameShipId, int enemyShipId);
    // The ship's effects whose ShipEffect row is of the kind.
    int deleteGameShipEffectByEffectType(int gameShipId, int effectKind);
    // One GameShipEffect row, by its own _id (a read effect's
    // gameShipEffectId, never its ShipEffect _id).
    int deleteGameShipEffectById(int gameShipEffectId);
    // One ship-combat turn passes for every ship effect of the save: each
    // loses a turn and those left below 1 go. The rows counted down plus the
    // rows removed.
    int purgeShipEffects();

    // ---- Cargo ------------------------------------------------------------------
    // Puts the request's units and price into the batch of its ship, resource
    // and faction: a new row (returns its _id) when the ship holds none of
    // it, else added to the batch (returns the rows changed).
    int addShipCargo(KVEShipCargoModel* request);
    // Takes the request's units and price out of the batch: all of it
    // deletes the row; more than the batch holds, or no units, changes
    // nothing and returns 0. The cost never goes below 0. Returns the rows
    // changed.
    int sellShipCargo(KVEShipCargoModel* request);
    int sumShipCargoByTypeFaction(int gameShipId, int cargoTypeId, int cargoFactionId);
    // Mass of the components installed in the ship; 0 without any.
    int sumShipMass(int gameShipId);
    // Units in the hold over all batches.
    int sumShipCargoCount(int gameShipId);
    // Average spirit of the characters aboard, truncated; 0 when none.
    int averageShipCrewSpirit(int gameShipId);
    // Characters aboard whose pay turn lies more than 40 turns before turn.
    int countShipCrewUnpaid(int gameShipId, int turn);
    // The batches of the hold with their resource's legal and permit values.
    sg::SGArray* readShipCargos(int gameShipId);
    // The same keyed by KVEShipCargoModel::batchKey (resource and faction).
    sg::SGDictionary* readShipCargosDict(int gameShipId);
    // Writes gameShipId, cargoCount and cargoCost of the row; the rows changed.
    int updateShipCargo(KVEShipCargoModel* cargo);
    int deleteShipCargo(int cargoId);
    // Removes every batch of 0 units of every ship.
    int purgeShipCargoEmpty();
    int deleteShipCargoByShip(int gameShipId);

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

    // ---- Pending combats ---------------------------------------------------------
    // A fight waiting to be fought, or whose outcome waits to be shown. The
    // row with the highest _id is the current one. NULL columns read -1.
    sg::SGArray* readGameCombatPendings();
    // _id -1 (every other field 0) when no row has the id.
    KVEGameCombatPendingModel* readGameCombatPendingById(int pendingId);
    // Writes every column but _id; returns the new _id.
    int insertGameCombatPending(KVEGameCombatPendingModel* pending);
    // Writes combatTurn, combatState, combatRange, hostilityIndex, resTypeId,
    // resAltTypeId and resAltTypeId2 alone; the rows changed.
    int updateGameCombatPending(KVEGameCombatPendingModel* pending);
    int countGameCombatPending();
    // 0 when there is none.
    int readMaxGameCombatPendingId();
    int deleteGameCombatPending(int pendingId);
    // The mark that the effects of meeting the row's ship (crew morale, the
    // talents that answer it) have been applied, so that reopening the
    // encounter does not apply them again; it goes with the row.
    int markGameCombatContactApplied(int pendingId);
    bool isGameCombatContactApplied(int pendingId);
    // Whether a result screen has written the consequences of the row's
    // fight, so that reopening it after a commit does not write them again.
    // The mark is a GameState row of kCombatResultAppliedState whose status
    // is the row's _id; it goes with the row.
    static constexpr int kCombatResultAppliedState = 2400;
    int markCombatResultApplied(int pendingId);
    bool isCombatResultApplied(int pendingId);
    int clearCombatResultApplied(int pendingId);

    // ---- Character updates and removal ------------------------------------------
    // A crew member's Character and GameCharacter rows share one _id, which
    // every id argument here is.
    void updateCharacterHealth(int id, int health);
    void updateCharacterSpirit(int id, int spirit);
    // The Character row of the model's gameCharacterId.
    void updateCharacterHealthSpirit(KVEGameCharacterModel* model);
    void updateCharacterPayTurn(int id, int payTurn);
    void updateCharacterStatus(int id, int status);
    void updateCharacterLevel(int id, int level);
    void updateCharacterPayRate(int id, int payRate);
    void updateCharacterStarred(int id, int isStarred);
    void updateCharacterCrewType(int id, int crewTypeId);
    void updateCharacterGameShip(int id, int gameShipId, int createdTurn);
    void updateGameCharacterHomeZone(int id, int homeMapZoneId);
    // Moves every crew member of one ship to another.
    void updateAllShipCrew(int currentShipId, int newShipId);
    void deleteGameCharacterTalents(int id);
    void deleteGameCharacterJobs(int id);
    // Removes the character with everything that hangs on him: both rows,
    // traits, effects, jobs, talents, combatant rows and the pieces he
    // carries; a craft he piloted stays without pilot. All or nothing.
    void deleteGameCharacter(int id);

    // ---- Character levels -----------------------------------------------------------
    // The static row of a level and level type (the crew type); _id -1 and
    // the rest 0 when there is none.
    KVECharacterLevelModel* readCharacterLevel(int level, int levelType);

    // ---- Talents ------------------------------------------------------------------
    // Learned talents joined with their static row; a talent whose row is
    // missing is in no list. Every reader gives the GameTalent row's id in
    // gameTalentId (and _id) and its used turn (NULL reads 0), which a use
    // is written through and readiness shown by. A talent is ready at turn t
    // when talentUsedTurn <= t - cooldown.
    // By the talent's job level, job type and name; jobLevelData is set.
    sg::SGArray* readGameCharacterTalents(int gameCharacterId);
    // Every crew member's talents aboard the ship, by job level and type.
    sg::SGArray* readShipTalents(int gameShipId);
    // The character's crew-combat talents (action type -1).
    sg::SGArray* readTalentsCombat(int gameCharacterId);
    // The character's talents of the action type ready at the turn.
    sg::SGArray* readSingleGameCharacterTalentsByAction(int turn, int gameCharacterId, int actionType);
    // The crew's talents of the action type ready at the turn.
    sg::SGArray* readShipTalentsByAction(int turn, int actionType, int gameShipId);

    // ---- Job talents and talent writes -----------------------------------------------
    // What jobs offer, as static talent rows with gameCharacterId -1 and
    // talentUsedTurn -1000. Every talent of the job up to the level.
    sg::SGArray* readTalentsByJob(int jobType, int jobLevel);
    // The talents the character's jobs offer up to the levels held, leaving
    // out every talent type he has learned. _id, jobType and jobLevel are
    // the GameJob row's; jobLevelData is the talent's own job level.
    sg::SGArray* readJobTalents(int gameCharacterId);
    // The same at any level of the jobs held.
    sg::SGArray* readJobTalentsNotLearned(int gameCharacterId);
    // The rows of readJobTalents with only _id, talentType, talentLevel and
    // gameCharacterId (-1) set.
    sg::SGArray* readJobTalentTypes(int gameCharacterId);
    int countGameCharacterTalents(int gameCharacterId);
    // A new, unused talent (talentUsedTurn -1000, whatever the model holds);
    // returns the new _id.
    int insertGameTalent(KVEGameTalentModel* talent);
    // Marks a learned talent (its GameTalent _id) used in the turn; the rows
    // changed.
    int updateGameTalentUsedTurn(int usedTurn, int gameTalentId);

    // ---- Character traits ------------------------------------------------------------
    // Trait rows joined with their static definition (a trait without one is
    // counted but never read); a NULL name or description reads "ERROR".
    // The ship readers list every crew member aboard. Nothing is limited or
    // kept unique here: callers test the counts first.
    // Known traits of the fixed lists the reconditioning services remove.
    sg::SGArray* readShipCrewTraitsInList(int gameShipId);
    sg::SGArray* readKnownShipTraitsSetA(int gameShipId);
    sg::SGArray* readKnownShipTraitsSetB(int gameShipId);
    // _id -1 when there is none (or its character has no crew row).
    KVEGameCharacterTraitModel* readGameCharacterTrait(int traitRowId);
    // Hidden and known alike.
    sg::SGArray* readGameCharacterTraits(int gameCharacterId);
    // Appends each crew member's traits to his model's trait array (the
    // dictionary as readGameCharactersByShipDict gives it); members not in
    // the dictionary are passed over.
    void populateGameCharacterTraits(sg::SGDictionary* crew, int gameShipId);
    sg::SGArray* readShipCrewTraitsByAction(int actionType, int gameShipId);
    sg::SGArray* readSingleGameCharacterTraitsByAction(int actionType, int gameCharacterId);
    // One random hidden trait: _id, gameCharacterId, traitId, characterKnows
    // and the two texts set; _id -1 when he has none.
    KVEGameCharacterTraitModel* readGameCharacterTraitRandom(int gameCharacterId);
    int countGameCharacterTraits(int gameCharacterId);
    int countGameCharacterTraits(int gameCharacterId, int traitId);
    // Returns the new _id; the model is left as it was.
    int insertGameCharacterTrait(KVEGameCharacterTraitModel* trait);
    void deleteGameCharacterTrait(int traitRowId);
    // Writes characterKnows and optionId of the model's row.
    void updateGameCharacterTrait(KVEGameCharacterTraitModel* trait);

    // ---- Shared generation ------------------------------------------------------------
    // Every static job row of the level, keyed by job type (gameCharacterId
    // -1: held by nobody).
    sg::SGDictionary* readJobLevel(int jobLevel);
    // The job row of the type at the level (levels above 32 count as 32),
    // through the caller's cache of levels read; null when the level has no
    // such job.
    KVEJobModel* lookupCachedJob(sg::SGDictionary* jobCache, int jobType, int jobLevel);

    // Reads of one row never return null: no row gives a model whose _id is
    // -1. Lists and dictionaries are empty, never null. Counts give 0 for
    // nothing. Writes return the rows changed, inserts the new _id. Every
    // result is autoreleased; failures raise CppSQLite3Exception.

    // ---- Enemy crew generation ------------------------------------------------------
    // Writes the opposing crew of the pending crew fight: up to four members
    // of the kind of crew (1 to 10), each with its job, job talents and place
    // on the enemy side; as a unit, so that a failure leaves no member.
    // factionId -n stands for the faction of story contact n; storyId 0 or a
    // story id that changes the crew; a non-empty leaderName names the first
    // raised member. Returns 1.
    int createCombatCrew(CCGDataDb* dataDb, int enemyCrewType, int factionId, int level, int pendingId, int storyId,
                         bool leaderIsMale, std::string leaderName);

    // ---- Crew jobs --------------------------------------------------------------
    // A held job pairs with its Job row on type and level; a job without one
    // drops out of the lists and the skill sums (not out of the level sum).
    // The crew member's jobs with their names, by name.
    sg::SGArray* readGameJobs(int gameCharacterId);
    // The first of them in the database's order; _id -1 when he has none.
    KVEGameJobModel* readGameJob(int gameCharacterId);
    // The job levels he holds, summed; 0 without jobs.
    int sumGameCharacterJobLevels(int gameCharacterId);
    // Writes jobLevel and experience of the row the model's _id names.
    void updateGameJob(KVEGameJobModel* job);
    // The level-1 rows of enabled jobs whose type he holds at no level, by
    // name; gameCharacterId -1 in each.
    sg::SGArray* readJobsAvailable(int gameCharacterId);
    // The Job rows of the levels he holds (the Job row's _id), by name.
    sg::SGArray* readJobsActive(int gameCharacterId);
    // The skill bonuses of the jobs of the ship's crew members whose spirit is
    // above kJobSkillSpiritFloor, jobs 25, 35 and 36 left out. A skill with
    // no job to sum reads -1, as do _id, jobType and jobLevel.
    KVEJobModel* sumShipCrewJobSkills(int gameShipId);
    static constexpr int kJobSkillSpiritFloor = 25;

    // ---- Combatants of a crew fight ------------------------------------------------
    // Writes the row as it stands (nothing is checked first); the new _id.
    int insertGameCombatCharacter(KVEGameCombatCharacterModel* combatant);
    // Writes slot and initScore of the crew-combat character (by its
    // gameCharacterId) in the one pending combat only; the rows changed.
    int updateGameCombatCharacterSlot(KVEGameCharacterModel* combatant, int gameCombatPendingId);
    // The fighters of one side (-1 the player's, 1 the enemy) of a combat.
    int countGameCombatCharacter(int gameCombatPendingId, int characterPlayerId);
    int deleteGameCombatCharacterAll(int gameCombatPendingId);
    // The character's rows in every pending combat.
    int deleteGameCombatCharacter(int gameCharacterId);
    // The character's row in one pending combat only.
    int deleteGameCombatCharacterOfCombat(int gameCombatPendingId, int gameCharacterId);

    // ---- Talent counts and picks -----------------------------------------------------
    // A talent is ready at a turn when its talentUsedTurn is at most the turn
    // less its cooldown. The talent reads set the Talent columns, _id and
    // gameTalentId (both the GameTalent row's) and gameCharacterId; their
    // talentUsedTurn stays 0. Single reads give _id -1 for nothing.
    // Holders of the job among the ship's crew.
    int countGameJobByType(int jobType, int gameShipId);
    // The crew's talents of the type, at any level.
    int countGameTalentByTalentType(int talentType, int gameShipId);
    // The crew's talents of the action type, ready or not.
    int countGameTalentByGameAction(int actionType, int gameShipId);
    // The crew's talents of the action type ready at the turn.
    int countGameTalentByTypeCooldown(int actionType, int gameShipId, int turn);
    // One ready talent of the action type among the ship's crew, drawn by
    // SQLite (each ready row equally likely).
    KVETalentModel* readShipTalentRandomByAction(int turn, int actionType, int gameShipId);
    // Every ready talent of the action type among the crew, shuffled.
    sg::SGArray* readShipTalentsRandomByAction(int turn, int actionType, int gameShipId);
    // The ready talents of the action type of one side's fighters in one
    // pending combat, shuffled.
    sg::SGArray* readTalentProcCombat(int turn, int actionType, int characterPlayerId, int gameCombatPendingId);
    // The talent of one GameTalent row; _id -1 when the row or its Talent
    // row is missing.
    KVETalentModel* readTalent(int gameTalentId);

    // ---- Character effects ------------------------------------------------------------
    // The readers' models carry the Effect row (its _id and kind), never the
    // CharacterEffect row. Effects on the crew member, each with its turns.
    sg::SGArray* readCharacterEffects(int gameCharacterId);
    // The effects of his traits, hidden ones included; of his known traits.
    sg::SGArray* readCharacterTraitEffects(int gameCharacterId);
    sg::SGArray* readCharacterKnownTraitEffects(int gameCharacterId);
    // Lays the effect on the crew member, replacing a row of the same effect
    // (its turns are not added to): 1 when one was replaced, else -1.
    int insertCharacterEffect(KVECharacterEffectModel* effect);
    // His effects whose Effect row is of the kind; the rows removed.
    int deleteCharacterEffectsOfKind(int gameCharacterId, int effectKind);
    int deleteCharacterEffectByEffectId(int gameCharacterId, int effectId);
    // One crew-combat turn passes for every character effect of the save:
    // each loses a turn and those left below 1 go. The rows counted down
    // plus the rows removed.
    int purgeCharacterEffects();
    // The same turn for the combatants of one pending fight only: the
    // effects of everyone else (another fight's combatants, the crew at rest)
    // keep their turns.
    int purgeCombatCharacterEffects(int gameCombatPendingId);
    // Every character effect of the save (a crew fight has ended).
    int deleteCharacterEffect();
    // The effects on the combatants of one fight; everyone else keeps theirs.
    int deleteCharacterEffectsOfCombat(int gameCombatPendingId);


    // ---- Contacts -------------------------------------------------------------
    // A contact model holds its influence within -10..100 and its highest
    // influence never below it, whatever the row stores. The joined reads add
    // the zone's name, planet (planetName, worldId), quadrant (quadName,
    // quadId) and kind, and drop contacts missing any of them.
    // The known contacts (characterKnows 1); the only read that fills zoneType.
    sg::SGArray* readGameContacts();
    // Contacts without a zone (mapZoneId -1), their own row only.
    sg::SGArray* readGameContactsUnlinked();
    // Contacts of the quadrant or planet known at least that far (0: all).
    sg::SGArray* readGameContactsByQuadrant(int quadrantId, int lowestCharacterKnows);
    sg::SGArray* readGameContactsByPlanet(int planetId, int lowestCharacterKnows);
    // The known contacts of the faction.
    sg::SGArray* readGameContactsByFaction(int factionId);
    KVEGameContactModel* readGameContact(int contactId);
    // The first contact with the story id, its own row only.
    KVEGameContactModel* readGameContactByStoryId(int storyContactId);

    // ---- Contact picks and counts ----------------------------------------------
    // Picks are drawn in the database's own random order (the game's
    // generator is neither used nor advanced); each model carries the kind's
    // columns, not the place's. No candidate gives _id -1.
    // An unknown contact of the kind.
    KVEGameContactModel* readGameContactRandomByType(int contactKindId);
    // A contact of the faction known at most that far.
    KVEGameContactModel* readGameContactRandomByFaction(int factionId, int highestCharacterKnows);
    // An unknown contact of the zone.
    KVEGameContactModel* readGameContactRandomByZone(int zoneId);
    // Any contact, with the kind's baseInfluence.
    KVEGameContactModel* readGameContactRandom();
    // A contact that may swear a warrant: influence 10 or more, reputation
    // below -20, no warrant taken up yet, a kind with power; with baseInfluence.
    KVEGameContactModel* readGameContactEnemyRandom();
    // An unknown contact living in a wilderness zone.
    KVEGameContactModel* readGameContactRandomFromWildZone();
    int countGameContactsKnownInZone(int zoneId);
    // Known contacts with the story id.
    int countGameContactsByStoryId(int storyContactId);
    sg::SGArray* readGameContactsKnownInZone(int zoneId);
    // Contacts of the kind in the zone, known or not.
    int countGameContactsByZoneByType(int zoneId, int contactKindId);
    // Every contact of the zone (-1: those without a zone), known or not.
    sg::SGArray* readGameContactsByZone(int zoneId);

    // ---- Contact updates ---------------------------------------------------------
    // Writes every column but createdTurn and displayName; the rows changed.
    int updateGameContact(KVEGameContactModel* contact);
    // Adds the amount (negative: a loss) to the influence of the contacts of
    // the faction (no bound), or of a region, planet or zone (at most 100).
    int updateGameContactInfluenceByFaction(int factionId, int amount);
    int updateGameContactInfluenceByRegion(int regionId, int amount);
    int updateGameContactInfluenceByPlanet(int planetId, int amount);
    int updateGameContactInfluenceByZone(int zoneId, int amount);
    // Lowers the captain's reputation with the contact by 10.
    int removeGameContactRep(int contactId);
    // Removes the contact with its links both ways, its traits and the story
    // blocks scheduled with it, all or nothing. Returns the links and contact
    // rows removed.
    int deleteGameContact(int contactId);

    // ---- Contact traits -------------------------------------------------------------
    // Every trait of the contact, hidden ones too, with the catalogue's
    // columns; each model's _id is its GameContactTrait row.
    sg::SGArray* readGameContactTraits(int contactId);
    // Writes characterKnows of the trait row.
    int updateGameContactTrait(KVEGameContactTraitModel* trait);
    int insertGameContactTrait(KVEGameContactTraitModel* trait);
    // The catalogue traits of a group (_id, name, traitGroupId).
    sg::SGArray* readContactTraits(int traitGroupId);
    // One catalogue trait of the group drawn at random; _id -1 for none.
    KVEContactTraitModel* readContactTraitRandom(int traitGroupId);
    // Every contact kind of the static data (KVEContactModel, powerLevel left 0).
    sg::SGArray* readContacts();

    // ---- Contact links ----------------------------------------------------------------
    // The contact models of the link readers carry the link's linkTypeId and
    // linkScore; their other columns are the contact's own.
    // The contacts linking to the contact, scores -100..100.
    sg::SGArray* readGameContactsByLinkTo(int contactId);
    // The contacts the contact links to within the scores (both included).
    sg::SGArray* readGameContactsLinkedByScore(int contactId, int lowestScore, int highestScore);
    // The link from the first contact to the second; _id -1 when there is none.
    KVEGameContactLinkModel* readGameContactLink(int fromContactId, int toContactId);
    int insertGameContactLink(KVEGameContactLinkModel* link);
    // Writes characterKnows and linkScore of the link row.
    int updateGameContactLink(KVEGameContactLinkModel* link);
    // The links from the first contact to the second only.
    int deleteGameContactLinkPair(int fromContactId, int toContactId);

    // ---- Travel path ------------------------------------------------------------------
    // The course in travel order (ascending _id): quadrant steps, then at most
    // one world step. No course gives an empty list, or _id -1 with both
    // place columns 0.
    sg::SGArray* readGamePathSteps();
    // The next step: the lowest _id.
    KVEGamePathStepModel* readGamePathStep();
    // The destination: the highest _id.
    KVEGamePathStepModel* readGamePathDest();
    // Writes quadrantId and worldId; returns the new _id.
    int insertGamePathStep(KVEGamePathStepModel* step);
    int purgeGamePathSteps();
    int deleteGamePathStep(int stepId);

    // ---- Scheduled story blocks ---------------------------------------------------------
    // A row is due from its turn on (-1: at once). Zone rows with a negative
    // zone, planet and region rows with -1 are due everywhere.
    // The zone's due rows and every due row of a negative zone, earliest first.
    sg::SGArray* readGameBlocksZone(int zoneId, int currentTurn);
    // The block's first zone row, due or not.
    KVEGameBlockZoneModel* readGameBlockZoneByBlockId(int blockId);
    int insertGameBlockZone(KVEGameBlockZoneModel* block);
    // Moves the block's zone rows later by the turns, counted from the current
    // turn for a row already due.
    void delayGameBlockZone(int blockId, int turns, int currentTurn);
    // One due row of the planet.
    KVEGameBlockPlanetModel* readGameBlockPlanet(int planetId, int currentTurn);
    int insertGameBlockPlanet(KVEGameBlockPlanetModel* block);
    // The region's due rows, earliest first (readGameBlocks() reads them all).
    using KVEGameBaseDb::readGameBlocks;
    sg::SGArray* readGameBlocks(int regionId, int currentTurn);
    // One due row of the contact.
    KVEGameBlockContactModel* readGameBlockContact(int contactId, int currentTurn);
    int insertGameBlockContact(KVEGameBlockContactModel* block);
    // Every row of the block in all four tables, all or nothing; the rows removed.
    int deleteGameBlockAll(int blockId);

    // ---- Quest state ------------------------------------------------------------------------
    // Sets the state with a deadline turn, replacing any rows it had; the new _id.
    int setQuestState(int stateType, int deadlineTurn);
    // Moves the state's deadline later; a state without one keeps none.
    void delayQuestStates(int stateType, int turns);

    // ---- Captain's log and system log ------------------------------------------------------
    // Newest turn first; within a turn the latest entry first.
    sg::SGArray* readCaptainsLogs();
    // The entries of one turn in the order written.
    sg::SGArray* readCaptainsLogs(int gameTurn);
    int insertCaptainsLog(KVECaptainsLogModel* entry);
    // The latest ten items of news of the region and of the whole galaxy
    // (region -1), none older than oldestTurn.
    sg::SGArray* readSystemLogsByRegion(int regionId, int oldestTurn);
    // The news about one contact, newest first.
    sg::SGArray* readSystemLogs(int gameContactId);
    int insertSystemLog(KVESystemLogModel* entry);

    // ---- Map identity --------------------------------------------------------
    // The galaxy map the save plays on; 0 when MapData has no row or no id.
    int readMapId();
    // Writes the map id and seed into every MapData row (a save has one).
    int updateMapId(int mapId, std::string mapSeed);

    // ---- Quadrants and gates -------------------------------------------------
    // Quadrants with active 1 belong to the galaxy; gates with active 1 are open.
    KVEMapQuadrantModel* readMapQuadrant(int quadrantId);
    // The quadrant of a region, active or not.
    KVEMapQuadrantModel* readMapQuadrantByRegion(int regionId);
    // Every active quadrant keyed by _id.
    sg::SGDictionary* readMapQuadrantsActive();
    int countMapQuadrant();
    KVEMapQuadrantModel* readMapQuadrantRandomActive();
    KVEMapQuadrantModel* readMapQuadrantRandomActive(int factionId);
    // An active quadrant of the faction whose region is safe.
    KVEMapQuadrantModel* readMapQuadrantStarter(int factionId);
    // Every open gate keyed by _id.
    sg::SGDictionary* readMapGatesActive();
    // A gate by id, open or closed.
    KVEMapGateModel* readMapGate(int gateId);
    // The open gate at that gate number of the quadrant's region map, whichever
    // end of the gate the quadrant is.
    KVEMapGateModel* readMapGateForQuadDir(int quadrantId, int gateNumber);
    // The open gate between two quadrants, in either direction.
    KVEMapGateModel* readMapGateForQuadPair(int quadrantA, int quadrantB);
    // The tile of a gate number on a region's map.
    KVERegionMapGateModel* readRegionMapGate(int regionId, int gateId);

    // ---- Planets ---------------------------------------------------------------
    // The planet at a world slot of a region; no tile.
    KVEMapPlanetModel* readMapPlanet(int regionId, int worldId);
    sg::SGArray* readMapPlanetsByRegion(int regionId);
    // The planets of the region keyed by worldId; the later of two equal slots wins.
    sg::SGDictionary* readMapPlanetsDictByRegion(int regionId);
    // With its tile on the region map; a planet without a world row is not
    // found, and a NULL name reads as "None".
    KVEMapPlanetModel* readMapPlanetById(int planetId);
    KVEMapPlanetModel* readMapPlanetRandom();
    KVEMapPlanetModel* readMapPlanetRandomByRegion(int regionId);
    int countMapPlanet();
    // Star atlas (KVEMapPlanetModelAlt): the planets within five jumps of the
    // quadrant with their jump counts, then the planets of the region with
    // jump count 0 and the quadrant as theirs. Empty when nothing lies within
    // five jumps.
    sg::SGArray* readMapPlanetsByRegionAlt(int quadrantId, int regionId);

    // ---- Zones -------------------------------------------------------------------
    // A zone with the id and name of its quadrant (quadId, quadName). Picks by
    // distance take the zones whose quadrant has a route of at most maxJumps
    // jumps to the quadrant given. Zone type 9 is wilderness.
    KVEMapZoneModel* readMapZone(int zoneId);
    KVEMapZoneModel* readMapZoneRandom();
    // A zone near the quadrant, not wilderness, of faction 0 to 9.
    KVEMapZoneModel* readMapZoneRandomStartingContact(int quadrantId, int maxJumps);
    // As above, of a major faction other than the one given.
    KVEMapZoneModel* readMapZoneRandomStartingContactExcludeFaction(int quadrantId, int maxJumps, int excludedFactionId);
    // A zone of the region whose type is not the one given.
    KVEMapZoneModel* readMapZoneByNotTypeRandomInRegion(int excludedZoneType, int regionId);
    KVEMapZoneModel* readMapZoneByNotTypeRandomInRegion(int excludedZoneType, int regionId, int factionId);
    // Every zone of the faction in the region, not of the type given, that no
    // contact lives in; best (population + economy) first.
    sg::SGArray* readMapZoneByNotTypeRandomInRegionStartingContact(int excludedZoneType, int regionId, int factionId);
    KVEMapZoneModel* readMapZoneByNotTypeRandomInFaction(int excludedZoneType, int factionId);
    // The zone of the faction in the region, not of the type given, with the
    // highest population + economy, then starport. Not random.
    KVEMapZoneModel* readMapZoneBestByNotTypeRandomInRegion(int excludedZoneType, int regionId, int factionId);
    // As above among the zones that are no story zone (zoneStoryId 0).
    KVEMapZoneModel* readMapZoneBestByNotTypeRandomInRegionExcludeStoryZones(int excludedZoneType, int regionId,
                                                                              int factionId);
    KVEMapZoneModel* readMapZoneRandomByFaction(int factionId);
    // zoneTypeFilter 0: any type; above 0: that type; below 0: any type but its
    // absolute value.
    KVEMapZoneModel* readMapZoneRandomByFactionDistance(int quadrantId, int factionId, int maxJumps, int zoneTypeFilter);
    // The factions holding zones near the quadrant, one KVEMapFactionModel
    // (only _id set) each, in ascending id.
    sg::SGArray* readMapFactionsByDistance(int quadrantId, int maxJumps);

    // ---- Missions ----------------------------------------------------------------
    // acceptState 1 offered, 0 accepted (a NULL reads 0); missionType 1000 and
    // above is a story mission. The joined reads add the start zone's names
    // and drop missions whose zone, planet or quadrant is missing.
    sg::SGArray* readGameMissions();
    // The contact's offers in ascending _id, joined.
    sg::SGArray* readGameMissionsPending(int contactId);
    sg::SGArray* readGameMissionsByContact(int contactId);
    // Missions past their deadline by more than the time they were given.
    sg::SGArray* readGameMissionsExpired(int turn);
    KVEGameMissionModel* readGameMission(int missionId);
    // Accepted missions of every type.
    int countGameMissions();
    // The contact's accepted missions, story missions left out.
    int countGameMissions(int contactId);
    int countGameMissionsPending(int contactId);
    int countGameMissionsPendingIncludeStory(int contactId);
    // Current steps (characterKnows 2) in the zone.
    int countGameMissionStepsKnownInZone(int zoneId);
    // Current steps of accepted (characterKnows 2) or offered (-2) missions on
    // the planets of the region.
    int countGameMissionsByRegion(int regionId);
    int countGameMissionsByRegionPending(int regionId);
    int insertGameMission(KVEGameMissionModel* mission);
    // Writes the fifteen columns after _id, selected by the model's _id.
    int updateGameMission(KVEGameMissionModel* mission);
    int updateGameMissionAcceptState(int missionId, int acceptState);
    // The mission with its steps, segments and items, all or nothing; the
    // rows deleted.
    int deleteGameMission(int missionId);
    // Every mission of the type, whole; the rows deleted.
    int deleteGameMissionByType(int missionType);
    // Every offered mission of the type, whole; accepted ones stay.
    int deleteGameMissionPendingByType(int missionType);

    // ---- Mission steps -------------------------------------------------------------
    // The joined reads add the mission's deadline and type and the zone's
    // names, and drop steps whose mission, zone, planet or quadrant is missing.
    // characterKnows: 2 current, 1 known, 0 hidden; negated while offered.
    // Current steps (characterKnows 2 or more) in the zone.
    sg::SGArray* readGameMissionSteps(int zoneId);
    sg::SGArray* readGameMissionStepsByContact(int contactId);
    // The zone's current expedition step (action 17).
    KVEGameMissionStepModel* readGameMissionStepByActionId(int zoneId);
    KVEGameMissionStepModel* readGameMissionStepSingle(int missionActionId);
    KVEGameMissionStepModel* readGameMissionStepByActionIdAndPlanet(int planetId, int missionActionId);
    sg::SGArray* readGameMissionStepsByMission(int missionId, int lowestCharacterKnows);
    // Current steps (exactly 2) in every zone of the planet.
    sg::SGArray* readGameMissionStepsByPlanet(int planetId);
    sg::SGArray* readGameMissionStepsAll();
    sg::SGArray* readGameMissionStepsByStatus(int lowestCharacterKnows);
    sg::SGArray* readGameMissionStepSegment(int missionId, int missionSegmentId);
    // The steps of the segment that follows the given one in the same mission
    // (segment ids need not be consecutive); empty after the last.
    sg::SGArray* readGameMissionStepsNextSegment(int missionId, int missionSegmentId);
    // The row alone, without the joined values.
    KVEGameMissionStepModel* readGameMissionStep(int stepId);
    int insertGameMissionStep(KVEGameMissionStepModel* step);
    int deleteGameMissionStep(int missionId, int missionSegmentId);
    int deleteGameMissionStep(int stepId);
    // Writes altCount, altId, missionActionId, characterKnows, the three block
    // ids, payment and forFactionId, selected by the model's _id.
    int updateGameMissionStep(KVEGameMissionStepModel* step);
    // Multiplies the payment of every step of the mission by the factor.
    int updateGameMissionStepIncreasePrice(int missionId, float factor);
    // Turns every step of the mission into its accepted (non-negative) form;
    // running it again changes nothing.
    int updateGameMissionStepAccepted(int missionId);
    int countGameMissionStep(int missionId);

    // ---- Zone lists --------------------------------------------------------------
    // Every zone of the planet, with its quadrant.
    sg::SGArray* readMapZonesByPlanet(int planetId);
    // Every zone of the quadrant's region, with the quadrant.
    sg::SGArray* readMapZonesOfQuadrant(int quadrantId);
    // One SGInteger per faction holding a zone in the region, ascending; a
    // NULL faction gives 0.
    sg::SGArray* readMapFactionsByRegion(int regionId);
    // The zones no contact names; their quadrant is not read.
    sg::SGArray* readMapZonesForStartingContacts();
    // The zones no contact names in quadrants that are home to a rare good,
    // once per such good.
    sg::SGArray* readMapZonesWithResourcesForStartingContacts();
    int countMapZone();
    int countMapZoneByRegionAndFaction(int regionId, int factionId);
    // Counts the planet's orbital stations (type 10), whatever the type given.
    int countMapZoneByPlanetAndType(int planetId, int zoneType);

    // ---- Zone markets --------------------------------------------------------------
    // A zone's market row; every value is a real, and a rare good the row
    // predates (NULL) reads 0.
    KVEGameZoneEconModel* readGameZoneEcon(int mapZoneId);
    int insertGameZoneEcon(KVEGameZoneEconModel* econ);
    // Writes the 62 values into every row of the model's zone; created_turn
    // stays, so trade never renews a market.
    int updateGameZoneEcon(KVEGameZoneEconModel* econ);
    // Deletes the markets made before the turn.
    int purgeGameZoneEcon(int turnLimit);
    int deleteGameZoneEcon(int id);
    int deleteGameZoneEconByMapZone(int mapZoneId);

    // ---- Known planets ---------------------------------------------------------------
    int insertGameKnownPlanet(KVEGameKnownPlanetModel* known);
    // Rewrites turnCreated of the planet's row.
    int updateGameKnownPlanet(KVEGameKnownPlanetModel* known);
    KVEGameKnownPlanetModel* readGameKnownPlanet(int planetId);
    int countGameKnownPlanet(int planetId);
    // Every planet with a landing on record, in one pass over the table.
    std::set<int> readKnownPlanetIds();

    // ---- Gate neighbours, factions and regions ------------------------------------
    // The quadrants one open gate away: through gates ending at the quadrant
    // first, then through gates starting there; nothing is removed.
    sg::SGArray* readMapQuadrantsConnectedTo(int quadrantId);
    KVERegionMapWorldModel* readRegionMapWorld(int regionId, int worldId);
    sg::SGArray* readMapFactionsAll();
    sg::SGArray* readMapFactions(int excludedId);
    // Random draws among factions 0 to 9, with SQLite's generator.
    KVEMapFactionModel* readMapFactionRandomAny();
    KVEMapFactionModel* readMapFactionRandom(int excludedId);
    KVEMapFactionModel* readMapFactionRandom(int excludedId, int factionType);
    KVERegionModel* readRegion(int regionId);
    sg::SGDictionary* readRegionsDict();

    // ---- Card hands and zone state ------------------------------------------------
    // pendingType 1 the surface expedition, 2 the black-market access.
    KVEGameExplorerPendingModel* readGameExplorerPending(int mapZoneId, int pendingType);
    int insertGameExplorerPending(KVEGameExplorerPendingModel* hand);
    int deleteGameExplorerPending(int id);
    int deleteGameExplorerPending(int mapZoneId, int pendingType);
    KVEGameZoneStateModel* readGameZoneState(int mapZoneId);
    int insertGameZoneState(KVEGameZoneStateModel* state);
    // Writes the row of the model's zone (not of its _id).
    int updateGameZoneState(KVEGameZoneStateModel* state);

    // ---- Distances and lookups ------------------------------------------------------
    // Gate jumps from the first quadrant to the second: 0 for the same
    // quadrant, -1 when there is no route.
    int readMapRouteDistance(int quadrant1, int quadrant2);
    KVEMapResourceQuadrantModel* readMapResourceQuadrant(int quadrantId);
    KVEMapResourceQuadrantModel* readMapResourceQuadrantByResource(int resourceId);
    // -1 when no zone carries the story id.
    int lookupMapZoneByStoryId(int zoneStoryId);
    // 0 when no planet carries the story id.
    int lookupMapPlanetByStoryId(int planetStoryId);
    KVERegionMapDataModel* readRegionMapData(int regionId);
    // Every good, with zoneTypeEcon its economy value in zones of the type
    // (0.0 for wilderness and unknown types).
    sg::SGArray* readResourcesByResources(int zoneType);
    KVEResourcesByResourceModel* readResourcesByResource(int resourceId);

    // ---- Mission segments -------------------------------------------------------------
    sg::SGArray* readGameMissionSegments(int missionId);
    KVEGameMissionSegmentModel* readGameMissionSegment(int segmentId);
    int insertGameMissionSegment(KVEGameMissionSegmentModel* segment);
    // Writes counter and counterMax only.
    int updateGameMissionSegment(KVEGameMissionSegmentModel* segment);
    int countGameMissionSegment(int missionId);
    int deleteGameMissionSegment(int segmentId);

    // ---- Mission items ------------------------------------------------------------------
    // itemType 1 package, 2 passenger, 3 prisoner. Aboard means of an
    // accepted mission.
    sg::SGArray* readGameMissionItems();
    sg::SGArray* readGameMissionItemsByMission(int missionId);
    KVEGameMissionItemModel* readGameMissionItem(int missionId);
    int countGameMissionItemsByType(int itemType);
    // In any accept state.
    int countGameMissionItemsByMission(int missionId, int itemType);
    int insertGameMissionItem(KVEGameMissionItemModel* item);
    int deleteGameMissionItem(int itemId);

    // ---- Small craft ----------------------------------------------------------------------
    // Owned craft are joined with their type; the record's _id is the craft's.
    sg::SGArray* readGameSmallCrafts(int gameShipId);
    KVEGameSmallCraftModel* readGameSmallCraftByPilot(int gameShipId, int gameCharacterId);
    KVEGameSmallCraftModel* readGameSmallCraft(int gameShipId, int shipCompartmentId);
    // The craft types on offer: always available, or their story state reached.
    sg::SGArray* readSmallCrafts();
    int insertGameSmallCraft(KVEGameSmallCraftModel* craft);
    int updateGameSmallCraft(KVEGameSmallCraftModel* craft);
    // Writes the combat columns and damage and wear only.
    int updateGameSmallCraftCombat(KVEGameSmallCraftModel* craft);
    // Clears the pilot from every craft he flies, on any ship.
    int updateGameSmallCraftRemovePilot(int gameCharacterId);
    // Docks every craft of the ship.
    int resetGameSmallCraftCombat(int gameShipId);
    int countGameSmallCraftOfCharacter(int gameShipId, int gameCharacterId);
    int countGameSmallCraftLaunchedByPilot(int gameShipId, int gameCharacterId);
    // The kind of craft the character flies on the ship; 0 when none.
    int readGameSmallCraftTypeByPilot(int gameShipId, int gameCharacterId);
    // The craft with its effects, as one unit; the craft rows deleted.
    int deleteGameSmallCraft(int craftId);
    int deleteGameSmallCraftByShip(int gameShipId);

    // ---- Small craft effects -----------------------------------------------------------
    // The ship effects on a craft, each with the turns it has left.
    sg::SGArray* readSmallCraftEffects(int gameSmallCraftId);
    int insertGameSmallCraftEffect(KVEGameSmallCraftEffectModel* effect);
    int deleteGameSmallCraftEffect(int gameSmallCraftId);
    // Every craft effect of the save (a combat has ended).
    int deleteGameSmallCraftEffect();
    // The effects on the craft of the two ships of one fight.
    int deleteSmallCraftEffectsOfFight(int gameShipId, int enemyShipId);
    // The craft's effects whose ship effect is of the kind.
    int deleteGameSmallCraftEffectByEffectType(int gameSmallCraftId, int effectKind);
    // Counts every craft effect down and drops those run out; the rows
    // counted down plus the rows dropped.
    int purgeSmallCraftEffects(int turnsPassed);

    // ---- Enemy ship types -----------------------------------------------------------------
    // The roller rows of the AI type that fit the challenge level and faction.
    sg::SGArray* readShipTypeAiRollers(int aiTypeId, int challengeLevel, int factionId);

    // ---- Contacts: new rows ----------------------------------------------------------------
    // Writes the contact as a new, unstarred GameContact row; returns its _id.
    int insertGameContact(KVEGameContactModel* contact);

    // ---- Dialogue and quest log ------------------------------------------------------------
    // The group's lines whose story states allow them.
    sg::SGArray* readDialogs(int groupId);
    // The entry of a reached quest state with its deadline; _id -1 otherwise.
    KVEQuestLog2Model* readQuestLog2(int preState);
    int countQuestLog2();
    sg::SGArray* readQuestLog2s();
    // ---- Faction standing ------------------------------------------------------
    // One row per faction of the map (not faction 0), joined with the map's
    // faction name and type; factions missing from the map or of id 0 and
    // below are left out. Highest rep first.
    sg::SGArray* readCharacterRanks();
    // The same keyed by factionId; of two rows of one faction the later (lower
    // rep) is kept.
    sg::SGDictionary* readCharacterRanksDict();
    // Writes rep, rank, permit and edict to every row of the model's faction;
    // the rows changed.
    int updateCharacterRank(KVECharacterRankModel* rank);
    // The new _id (the model is left as it was); -1 and no row for faction 0.
    int insertCharacterRank(KVECharacterRankModel* rank);

    // ---- Game records ----------------------------------------------------------
    // factionId 50 and above is scientific intel about a xeno kind, below 50
    // intel about a faction. Lists are newest (turnCreated) first; counts are
    // of rows, not of records.
    sg::SGArray* readGameRecords();
    sg::SGArray* readGameRecordsByType(bool scientific);
    int countGameRecord();
    int countGameRecordScientific();
    // The new _id; the model is left as it was.
    int insertGameRecord(KVEGameRecordModel* record);
    // Writes recordCount alone.
    int updateGameRecord(KVEGameRecordModel* record);
    int deleteGameRecord(int recordId);

    // ---- Conflicts ---------------------------------------------------------------
    // turnEnding -1: the conflict has no end turn. Reads of one conflict give
    // _id -1 when none matches.
    sg::SGArray* readGameConflicts();
    // The conflicts of the type in which the faction stands on either side.
    sg::SGArray* readGameConflicts(int factionId, int conflictType);
    sg::SGArray* readGameConflictsByType(int conflictType);
    sg::SGArray* readGameConflictsByFaction(int factionId);
    KVEGameConflictModel* readGameConflict(int conflictId);
    KVEGameConflictModel* readGameConflictRandom();
    KVEGameConflictModel* readGameConflictRandomByFaction(int factionId);
    // One conflict, at random, whose end turn has come by the turn.
    KVEGameConflictModel* readGameConflictEnded(int turn);
    // The oldest conflict between the two, whichever is stored first.
    KVEGameConflictModel* readGameConflictBetween(int factionA, int factionB);
    KVEGameConflictModel* readGameConflictBetweenByType(int factionA, int factionB, int conflictType);
    // The new _id; the model is left as it was.
    int insertGameConflict(KVEGameConflictModel* conflict);
    // Writes both scores and turnEnding alone.
    int updateGameConflict(KVEGameConflictModel* conflict);
    int deleteGameConflict(int conflictId);
    int countGameConflicts();

    // ---- Zone rumours --------------------------------------------------------------
    // Joined with the zone (name, factionId) and its planet (regionId,
    // worldId); a rumour of a zone or planet missing from the map is not read
    // but is counted. A rumour has ended once the turn is past turnEnding.
    // Reads of one rumour give _id -1 when none matches.
    KVERumorZoneModel* readRumorZoneByZone(int mapZoneId);
    KVERumorZoneModel* readRumorZoneRandomExpired(int turn);
    KVERumorZoneModel* readRumorZoneRandom();
    KVERumorZoneModel* readRumorZoneRandomEconomic();
    KVERumorZoneModel* readRumorZoneRandomRecruit();
    // Known or not.
    KVERumorZoneModel* readRumorZoneRandomByType(int rumorType);
    sg::SGArray* readRumorZonesKnown();
    int countRumorZonesInZone(int mapZoneId);
    int countRumorZoneAll();
    int countRumorZoneUnknown();
    int countRumorZoneUnknownEconomic();
    int countRumorZoneUnknownRecruit();
    // The new _id; the model is left as it was.
    int insertRumorZone(KVERumorZoneModel* rumor);
    // Marks every unknown rumour of the zone known; the rows changed.
    int updateRumorZoneToKnown(int mapZoneId);
    int updateRumorZoneTurnEnding(int rumorId, int turnEnding);
    int deleteRumorZone(int rumorId);

    // ---- Quadrant rumours ----------------------------------------------------------
    // A quadrant is named by its region id. Joined with the quadrant's name; a
    // rumour of a region missing from the map is not read but is counted.
    // turnEnding -1: no end turn, never expired.
    KVERumorQuadrantModel* readRumorQuadrant(int rumorId);
    KVERumorQuadrantModel* readRumorQuadrantByRegion(int regionId);
    KVERumorQuadrantModel* readRumorQuadrantByType(int rumorType);
    KVERumorQuadrantModel* readRumorQuadrantRandom();
    KVERumorQuadrantModel* readRumorQuadrantRandomExpired(int turn);
    sg::SGArray* readRumorQuadrantsKnown();
    int countRumorQuadrant(int regionId);
    int countRumorQuadrantAll();
    int countRumorQuadrantUnknown();
    int insertRumorQuadrant(KVERumorQuadrantModel* rumor);
    int updateRumorQuadrantToKnown(int regionId);
    int deleteRumorQuadrant(int rumorId);

    // ---- Planet rumours ------------------------------------------------------------
    // Joined with the planet's name and regionId (the known list adds
    // worldId); types 8 to 12 are the orbital finds.
    // The row alone, without the planet's columns.
    KVERumorPlanetModel* readGameRumorPlanet(int rumorId);
    KVERumorPlanetModel* readRumorPlanetByPlanet(int mapPlanetId);
    KVERumorPlanetModel* readRumorPlanetRandomExpired(int turn);
    KVERumorPlanetModel* readRumorPlanetRandom();
    KVERumorPlanetModel* readRumorPlanetOrbitalRandom();
    sg::SGArray* readRumorPlanetsKnown();
    int countRumorPlanet(int mapPlanetId);
    int countRumorPlanetAll();
    // Known and unknown alike.
    int countRumorPlanetOrbital();
    int countRumorPlanetUnknown();
    int countRumorPlanetUnknownOrbital();
    int insertRumorPlanet(KVERumorPlanetModel* rumor);
    int updateRumorPlanetToKnown(int mapPlanetId);
    int updateRumorPlanetTurnEnding(int rumorId, int turnEnding);
    int deleteRumorPlanet(int rumorId);

    // ---- Zone bookmarks --------------------------------------------------------------
    // bookmarkTypeId 0 none, 1 to 4 gold, red, blue, green. _id -1 when the
    // zone has no row.
    KVEGameZoneBookmarkModel* readGameZoneBookmark(int mapZoneId);
    int deleteGameZoneBookmarks(int mapZoneId);
    // The title is the player's text: it reaches the SQL only as a quoted
    // literal. The new _id; the model is left as it was.
    int insertGameZoneBookmark(KVEGameZoneBookmarkModel* bookmark);

    // ---- Stash -----------------------------------------------------------------------
    // Parcels hidden in zones, with their resource's permit and legal values;
    // a parcel of a resource missing from the static data is not listed but
    // is counted.
    sg::SGArray* readStashCargos(int mapZoneId);
    // Every zone's parcels, by zone.
    sg::SGArray* readStashCargos();
    int insertStashCargo(KVEStashCargoModel* cargo);
    // Parcels (rows, not units) of the zone.
    int countStashCargoInZone(int mapZoneId);
    int deleteStashCargo(int stashCargoId);
    // Writes cargoCount and cargoCost alone.
    int updateStashCargo(KVEStashCargoModel* cargo);

    // ---- Awards --------------------------------------------------------------------------
    // The new _id; the model is left as it was.
    int insertCharacterAward(KVECharacterAwardModel* award);
    // Keyed by award_type_id; of two rows of one type the later is kept.
    sg::SGDictionary* readCharacterAwardsDict();
    sg::SGArray* readCharacterAwards();

    // ---- Scores --------------------------------------------------------------------------
    // scoreType to scoreValue, NULL read as 0; of two rows of one type the
    // first is kept.
    std::map<int, int> readGameScoresMap();
    // The first row of the type; one with _id -1, the type and value 0 when
    // the type has never been counted.
    KVEGameScoreModel* readGameScore(int scoreType);
    // A stored model (_id above 0) writes its value to the rows of its type:
    // the rows changed. Any other model is stored as the type's row, an
    // existing one or a new one, whose _id the model is given and returned:
    // a type keeps one row however often one model is saved.
    int saveGameScore(KVEGameScoreModel* score);

    // ---- Orbital hands ---------------------------------------------------------------------
    // A hand is keyed by planet and operation type. _id -1 (the rest 0) when
    // none is stored.
    KVEGameOrbitalPendingModel* readGameOrbitalPending(int planetId, int pendingType);
    // The new _id; the model is left as it was.
    int insertGameOrbitalPending(KVEGameOrbitalPendingModel* hand);
    int deleteGameOrbitalPending(int pendingId);
    int deleteGameOrbitalPending(int planetId, int pendingType);

    // ---- Turn processing -------------------------------------------------------------------
    // Adds to the character's stored experience (not a rewrite of the value,
    // so grants made elsewhere in the turn are kept); the rows changed.
    int addCharacterExperience(int gameCharacterId, int amount);

    // ---- Turn story ------------------------------------------------------------------------
    // The greatest jump count between two quadrants of the galaxy; 0 when no
    // route is stored.
    int readMapRouteDistanceMax();
    // The block's first region row (lowest _id); _id -1 when it has none.
    KVEGameBlockModel* readGameBlockByBlockId(int blockId);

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
