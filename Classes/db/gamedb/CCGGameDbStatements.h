#pragma once

#include "db/gamedb/ShipSummarySql.h"

// The save object's cached statements: name, cache index, SQL. They are
// compiled at every open, after "data" and "map" are attached (so they may
// name tables of all three files), and finalized at close. Unqualified table
// names resolve to the save first, then "data", then "map". Keep the list in
// cache-index order: the fields are declared in it. Every statement compiles,
// those no operation runs yet included, so the schemas must hold what they name.
// What is not held yet is a NOT EXISTS test: NOT IN over a column with one
// NULL in it would match nothing.
#define CCG_GAME_DB_STATEMENTS(X)                                                                                   \
    X(stmtReadCharacterEffects, 0,                                                                                  \
      "select e.*, c.activeTurns from data.effect e INNER JOIN CharacterEffect c ON c.effectType = e._id WHERE "    \
      "c.gameCharacterId=?;")                                                                                       \
    X(stmtReadShipEffects, 1,                                                                                       \
      "select e.*, c.activeTurns, c._id as gameShipEffectId from data.shipeffect e INNER JOIN GameShipEffect c ON " \
      "c.effectType = e._id WHERE c.gameShipId=?;")                                                                 \
    X(stmtReadSmallCraftEffects, 2,                                                                                 \
      "select e.*, c.activeTurns from data.shipeffect e INNER JOIN GameSmallCraftEffect c ON c.effectType = "       \
      "e._id WHERE c.gameSmallCraftId=?;")                                                                          \
    X(stmtDeleteCharacterEffectsOfKind, 3,                                                                          \
      "DELETE FROM CharacterEffect WHERE gameCharacterId=? AND effectType IN (SELECT _id FROM data.Effect WHERE "   \
      "effectType=?);")                                                                                             \
    X(stmtDeleteCharacterEffect, 4,                                                                                 \
      "DELETE FROM CharacterEffect WHERE gameCharacterId=? AND effectType=?;")                                      \
    X(stmtDeleteShipEffectsOfKind, 5,                                                                               \
      "DELETE FROM GameShipEffect WHERE gameShipId=? AND effectType IN (SELECT _id FROM data.Effect WHERE "         \
      "effectType=?);")                                                                                             \
    X(stmtDeleteCharacterEffectByType, 6,                                                                           \
      "DELETE FROM CharacterEffect WHERE effectType=? AND gameCharacterId=?;")                                      \
    X(stmtInsertCharacterEffect, 7,                                                                                 \
      "INSERT INTO CharacterEffect (gameCharacterId,effectType,activeTurns  ) VALUES (?,?,?);")                     \
    X(stmtReadUnwornGearGrouped, 8,                                                                                 \
      "SELECT i._id, i.itemId, count(i._id) as itemQty FROM GameGear i INNER JOIN data.Gear di on i.itemId = "      \
      "di._id  WHERE i.gameCharacterId = 0 AND i._id > 0 GROUP BY i.itemId ORDER BY di.gearType, di.level;")        \
    X(stmtReadUnwornWeaponsGrouped, 9,                                                                              \
      "SELECT i._id, i.itemId, count(i._id) as itemQty FROM GameWeapon i INNER JOIN data.Weapon di on i.itemId "    \
      "= di._id  WHERE i.gameCharacterId = 0 AND i._id > 0 GROUP BY i.itemId ORDER BY di.weaponType;")              \
    X(stmtReadUnwornArmorGrouped, 10,                                                                               \
      "SELECT i._id, i.itemId, count(i._id) as itemQty FROM GameArmor i INNER JOIN data.Armor di on i.itemId = "    \
      "di._id  WHERE i.gameCharacterId = 0 AND i._id > 0 GROUP BY i.itemId ORDER BY di.armorType;")                 \
    X(stmtAddCharacterExperience, 11,                                                                               \
      "UPDATE Character SET experience = experience + ? WHERE _id=?;")                                              \
    X(stmtUpdateCharacterSpirit, 12,                                                                                \
      "UPDATE Character SET spirit=? WHERE _id=?;")                                                                 \
    X(stmtUpdateCharacterHealth, 13,                                                                                \
      "UPDATE Character SET health=? WHERE _id=?;")                                                                 \
    X(stmtInsertGameJob, 14,                                                                                        \
      "INSERT INTO GameJob (gameCharacterId,jobType,jobLevel,experience  ) VALUES (?,?,?,?);")                      \
    X(stmtInsertGameCharacter, 15,                                                                                  \
      "INSERT INTO GameCharacter (_id,gameCharacterId,gameShipId,crewTypeId,crewSkinId,skinAccessoryId,"            \
      "storyCharacterId,createdTurn,factionId,faceId,displayName,skLightFirearms,skHeavyFirearms,skMelee,"          \
      "skEvasion,skTactics,skStealth,skGunnery,skPilot,skShipOps,skRepair,skElectronics,skNavigation,skDoctor,"     \
      "skCommand,skNegotiate,skIntimidate,skExplorer,attQuickness,attStrength,attFortitude,attWisdom,"              \
      "attCharisma,attResilience,payRate,payTurn,jobType,homeMapZoneId,isStarred  ) VALUES (?,?,?,?,?,?,?,?,?,?,?," \
      "?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);")                                                  \
    X(stmtReadJobTalentsAvailable, 16,                                                                              \
      "SELECT *, data.Talent.jobLevel as jobLevelData FROM GameJob INNER JOIN data.Talent ON "                      \
      "data.Talent.jobType = GameJob.jobType AND data.Talent.jobLevel <= GameJob.jobLevel WHERE "                   \
      "GameJob.gameCharacterId=? AND NOT EXISTS (SELECT 1 FROM GameTalent WHERE GameTalent.talentType = "           \
      "data.Talent.talentType AND GameTalent.gameCharacterId=?) ORDER BY data.Talent.jobType ASC, jobLevelData "    \
      "ASC, data.Talent.talentName ASC;")                                                                           \
    X(stmtReadJobTalentsNotLearned, 17,                                                                             \
      "SELECT *, data.Talent.jobLevel as jobLevelData FROM GameJob INNER JOIN data.Talent ON "                      \
      "data.Talent.jobType = GameJob.jobType WHERE GameJob.gameCharacterId=? AND NOT EXISTS (SELECT 1 FROM "        \
      "GameTalent WHERE GameTalent.talentType = data.Talent.talentType AND GameTalent.gameCharacterId=?) ORDER BY " \
      "data.Talent.jobType ASC, jobLevelData ASC, data.Talent.talentName ASC;")                                     \
    X(stmtReadTalentsOfJobUpToLevel, 18,                                                                            \
      "SELECT * from data.Talent where data.Talent.jobType = ? and data.Talent.jobLevel <= ?")                      \
    X(stmtCountKnownMissionStepsInZone, 19,                                                                         \
      "SELECT COUNT(_id) FROM GameMissionStep WHERE mapZoneId=? AND GameMissionStep.characterKnows = 2;")           \
    X(stmtCountKnownMissionStepsOnPlanet, 20,                                                                       \
      "SELECT COUNT(GameMissionStep._id) FROM GameMissionStep INNER JOIN map.MapZone ON map.MapZone._id = "         \
      "GameMissionStep.mapZoneId WHERE map.MapZone.planetId=? AND GameMissionStep.characterKnows = 2 AND "          \
      "(GameMissionStep.missionActionId = 10 OR GameMissionStep.missionActionId = 11 OR "                           \
      "GameMissionStep.missionActionId = 12 OR GameMissionStep.missionActionId = 19 OR "                            \
      "GameMissionStep.missionActionId = 20 OR GameMissionStep.missionActionId = 21);")                             \
    X(stmtInsertGameTalent, 21,                                                                                     \
      "INSERT INTO GameTalent (gameCharacterId,talentType,talentLevel,talentUsedTurn,ext1,ext2,ext3  ) VALUES "     \
      "(?,?,?,?,?,?,?);")                                                                                           \
    X(stmtReadShipTalentRandomByAction, 22,                                                                         \
      "SELECT *, GameTalent._id as gameTalentId, GameTalent.gameCharacterId FROM GameTalent INNER JOIN "            \
      "data.Talent ON data.Talent.talentType = GameTalent.talentType AND data.Talent.talentLevel = "                \
      "GameTalent.talentLevel INNER JOIN GameCharacter ON GameTalent.gameCharacterId = GameCharacter._id WHERE "    \
      "GameCharacter.gameShipId=? AND GameTalent.talentUsedTurn <= ? - data.Talent.cooldown AND "                   \
      "data.Talent.actionType=? ORDER BY RANDOM() LIMIT 1;")                                                        \
    X(stmtReadShipTalentsRandomByAction, 23,                                                                        \
      "SELECT *, GameTalent._id as gameTalentId, GameTalent.gameCharacterId FROM GameTalent INNER JOIN "            \
      "data.Talent ON data.Talent.talentType = GameTalent.talentType AND data.Talent.talentLevel = "                \
      "GameTalent.talentLevel INNER JOIN GameCharacter ON GameTalent.gameCharacterId = GameCharacter._id WHERE "    \
      "GameCharacter.gameShipId=? AND GameTalent.talentUsedTurn <= ? - data.Talent.cooldown AND "                   \
      "data.Talent.actionType=? ORDER BY RANDOM();")                                                                \
    X(stmtInsertShipDeckCompartment, 24,                                                                            \
      "INSERT INTO ShipDeckCompartment (gameShipId,tmxObjectId,shipComponentId,componentDamage,typeLocked) "        \
      "VALUES (?,?,?,?,?);")                                                                                        \
    X(stmtCountShipCrewType3, 25,                                                                                   \
      "SELECT COUNT(_id) FROM GameCharacter WHERE gameShipId=? AND crewTypeId = 3;")                                \
    X(stmtCountCharactersByStoryId, 26,                                                                             \
      "SELECT COUNT(_id) FROM GameCharacter WHERE storyCharacterId=?;")                                             \
    X(stmtReadMapZonesByPlanet, 27,                                                                                 \
      "SELECT mz.*, map.MapQuadrant._id as quadId, map.MapQuadrant.name as quadName FROM map.MapZone mz INNER "     \
      "JOIN map.MapPlanet on mz.planetid = map.MapPlanet._id INNER JOIN map.MapQuadrant on "                        \
      "map.MapPlanet.regionid = map.MapQuadrant.regionId WHERE mz.planetId=?;")                                     \
    X(stmtReadMapZone, 28,                                                                                          \
      "SELECT mz.*, map.MapQuadrant._id as quadId, map.MapQuadrant.name as quadName FROM map.MapZone mz INNER "     \
      "JOIN map.MapPlanet on mz.planetid = map.MapPlanet._id INNER JOIN map.MapQuadrant on "                        \
      "map.MapPlanet.regionid = map.MapQuadrant.regionId WHERE mz._id=? LIMIT 1;")                                  \
    X(stmtReadMapZonesOfQuadrant, 29,                                                                               \
      "SELECT mz.*, map.MapQuadrant._id as quadId, map.MapQuadrant.name as quadName FROM map.MapZone mz INNER "     \
      "JOIN map.MapPlanet on mz.planetid = map.MapPlanet._id INNER JOIN map.MapQuadrant on "                        \
      "map.MapPlanet.regionid = map.MapQuadrant.regionId WHERE map.MapQuadrant._id=?;")                             \
    X(stmtReadZoneFactionsOfRegion, 30,                                                                             \
      "SELECT mz.factionId as factionId FROM map.MapZone mz INNER JOIN map.MapPlanet on mz.planetid = "             \
      "map.MapPlanet._id INNER JOIN map.MapQuadrant on map.MapPlanet.regionid = map.MapQuadrant.regionId WHERE "    \
      "map.MapQuadrant.regionId=? GROUP BY mz.factionId;")                                                          \
    X(stmtReadContactsKnownInZone, 31,                                                                              \
      "SELECT * FROM GameContact INNER JOIN data.Contact ON GameContact.contactId = data.Contact._id WHERE "        \
      "mapZoneId=? AND characterKnows = 1;")                                                                        \
    X(stmtReadDiscountContactInZone, 32,                                                                            \
      "SELECT * FROM GameContact INNER JOIN data.Contact ON GameContact.contactId = data.Contact._id WHERE "        \
      "mapZoneId=? AND characterKnows = 1 AND data.Contact.offerDiscount=? AND influenceScore > 5 ORDER BY "        \
      "contactRep LIMIT 1;")                                                                                        \
    X(stmtUpdateCharacterPayTurn, 33,                                                                               \
      "UPDATE GameCharacter SET payTurn=? WHERE _id =?;")                                                           \
    X(stmtReadShipCrewTraitsByAction, 34,                                                                           \
      "SELECT * FROM GameCharacterTrait INNER JOIN data.Trait ON GameCharacterTrait.traitId = data.Trait._id "      \
      "INNER JOIN GameCharacter ON GameCharacter.gameCharacterId = GameCharacterTrait.gameCharacterId WHERE "       \
      "data.Trait.actionType=? AND GameCharacter.gameShipId=?;")                                                    \
    X(stmtSumShipCargoOfKind, 35,                                                                                   \
      "SELECT SUM(cargoCount) FROM ShipCargo WHERE gameShipId=? AND cargoTypeId=? AND cargoFactionId=?;")           \
    X(stmtSumShipCargo, 36,                                                                                         \
      "SELECT SUM(cargoCount) FROM ShipCargo WHERE gameShipId=?;")                                                  \
    X(stmtCountCombatPending, 37,                                                                                   \
      "SELECT COUNT(_id) FROM GameCombatPending;")                                                                  \
    X(stmtSumCharacterJobSkills, 38,                                                                                \
      "SELECT COALESCE(SUM(j.skLightFirearms),0) as skLightFirearms, COALESCE(SUM(j.skHeavyFirearms),0) as "         \
      "skHeavyFirearms, COALESCE(SUM(j.skMelee),0) as skMelee, COALESCE(SUM(j.skEvasion),0) as skEvasion, "         \
      "COALESCE(SUM(j.skTactics),0) as skTactics, COALESCE(SUM(j.skStealth),0) as skStealth, "                      \
      "COALESCE(SUM(j.skGunnery),0) as skGunnery, COALESCE(SUM(j.skPilot),0) as skPilot, "                          \
      "COALESCE(SUM(j.skShipOps),0) as skShipOps, COALESCE(SUM(j.skRepair),0) as skRepair, "                        \
      "COALESCE(SUM(j.skElectronics),0) as skElectronics, COALESCE(SUM(j.skNavigation),0) as skNavigation, "        \
      "COALESCE(SUM(j.skDoctor),0) as skDoctor, COALESCE(SUM(j.skCommand),0) as skCommand, "                        \
      "COALESCE(SUM(j.skNegotiate),0) as skNegotiate, COALESCE(SUM(j.skIntimidate),0) as skIntimidate, "            \
      "COALESCE(SUM(j.skExplorer),0) as skExplorer FROM GameJob gj INNER JOIN data.Job j ON gj.jobType = "          \
      "j.jobType AND gj.jobLevel = j.jobLevel WHERE gj.gameCharacterId=?;")                                         \
    X(stmtReadJobsOfLevel, 39,                                                                                      \
      "SELECT * FROM data.Job WHERE jobLevel = ?;")                                                                 \
    X(stmtReadGameScore, 40,                                                                                        \
      "SELECT * FROM GameScore WHERE scoreType=? LIMIT 1;")                                                         \
    X(stmtUpdateGameScore, 41,                                                                                      \
      "UPDATE GameScore set scoreValue=? WHERE scoreType=?;")                                                       \
    X(stmtInsertGameScore, 42,                                                                                      \
      "INSERT INTO GameScore (scoreType,scoreValue) VALUES (?,?);")                                                 \
    X(stmtReadConflictRandomByFaction, 43,                                                                          \
      "SELECT * FROM GameConflict WHERE factionId=? OR factionId2=? ORDER BY RANDOM() LIMIT 1;")                    \
    X(stmtReadConflictBetween, 44,                                                                                  \
      "SELECT * FROM GameConflict WHERE ((factionId=? AND factionId2=?) OR (factionId2=? AND factionId=?)) "        \
      "ORDER BY turnStarted ASC LIMIT 1;")                                                                          \
    X(stmtReadConflictBetweenByType, 45,                                                                            \
      "SELECT * FROM GameConflict WHERE ((factionId=? AND factionId2=?) OR (factionId2=? AND factionId=?)) AND "    \
      "conflictType=? ORDER BY turnStarted ASC LIMIT 1;")                                                           \
    X(stmtReadMapPlanetWithWorld, 46,                                                                               \
      "SELECT * FROM map.MapPlanet INNER JOIN data.RegionMapWorld ON (map.MapPlanet.regionId = "                    \
      "data.RegionMapWorld.regionId AND map.MapPlanet.worldId = data.RegionMapWorld.worldId) WHERE "                \
      "map.MapPlanet._id=? LIMIT 1;")                                                                               \
    X(stmtSumCharacterJobLevels, 47,                                                                                \
      "SELECT SUM(jobLevel) FROM GameJob WHERE gameCharacterId=?;")                                                 \
    X(stmtReadCharacterLevel, 48,                                                                                   \
      "SELECT * FROM data.CharacterLevel WHERE level=? AND levelType=? LIMIT 1;")                                   \
    X(stmtUpdateCharacterHealthSpirit, 49,                                                                          \
      "UPDATE Character SET health=?,spirit=? WHERE _id=?;")                                                        \
    X(stmtReadCharacterTraitEffects, 50,                                                                            \
      "SELECT e.* FROM data.Effect e INNER JOIN data.Trait t ON t.characterEffectId = e._id INNER JOIN "            \
      "GameCharacterTrait gct ON t._id = gct.traitId WHERE gct.gameCharacterId=?;")                                 \
    X(stmtReadCharacterKnownTraitEffects, 51,                                                                       \
      "SELECT e.* FROM data.Effect e INNER JOIN data.Trait t ON t.characterEffectId = e._id INNER JOIN "            \
      "GameCharacterTrait gct ON t._id = gct.traitId WHERE gct.gameCharacterId=? and gct.characterKnows=1;")        \
    X(stmtSumShipComponents, 52,                                                                                    \
      KVE_SHIP_SUMMARY_SELECT "FROM ShipDeckCompartment INNER JOIN data.ShipComponent ON "                           \
      "ShipDeckCompartment.shipComponentId = data.ShipComponent._id WHERE ShipDeckCompartment.gameShipId=? AND "    \
      "(ShipDeckCompartment.componentDamage < ? OR data.ShipComponent.holdsCrew > 0);")                             \
    X(stmtCountCharacterTalents, 53,                                                                                \
      "SELECT COUNT(_id) FROM GameTalent WHERE gameCharacterId=?;")                                                 \
    X(stmtReadGameShip, 54,                                                                                         \
      "SELECT * FROM GameShip WHERE _id=? LIMIT 1;")                                                                \
    X(stmtMaxCombatPendingId, 55,                                                                                   \
      "SELECT MAX(_id) FROM GameCombatPending;")                                                                    \
    X(stmtUpdateTalentUsedTurn, 56,                                                                                 \
      "UPDATE GameTalent SET talentUsedTurn=? WHERE _id=?;")                                                        \
    X(stmtAverageShipCrewSpirit, 57,                                                                                \
      "SELECT AVG(spirit) FROM Character INNER JOIN GameCharacter ON Character._id = "                              \
      "GameCharacter.gameCharacterId WHERE GameCharacter.gameShipId=?;")                                            \
    X(stmtCountShipCrewUnpaid, 58,                                                                                  \
      "SELECT COUNT(Character._id) from Character INNER JOIN GameCharacter ON Character._id = "                     \
      "GameCharacter.gameCharacterId WHERE GameCharacter.gameShipId=? AND payTurn < ?;")                            \
    X(stmtUpdateCompartmentDamage, 59,                                                                              \
      "UPDATE ShipDeckCompartment SET componentDamage=? WHERE _id=?;")                                              \
    X(stmtAddShipCargo, 60,                                                                                         \
      "UPDATE ShipCargo SET cargoCount = cargoCount + ?,cargoCost = cargoCost + ? WHERE gameShipId=? AND "          \
      "cargoTypeId=? AND cargoFactionId=?;")                                                                        \
    X(stmtInsertShipCargo, 61,                                                                                      \
      "INSERT INTO ShipCargo (gameShipId,cargoTypeId,cargoFactionId,cargoCount, cargoCost  ) VALUES (?,?,?,?,?);")  \
    X(stmtReadCombatPending, 62,                                                                                    \
      "SELECT * FROM GameCombatPending WHERE _id=? LIMIT 1;")                                                       \
    X(stmtReadShipTalentsByAction, 63,                                                                              \
      "SELECT *, GameTalent._id as gameTalentId, GameTalent.gameCharacterId FROM GameTalent INNER JOIN "            \
      "data.Talent ON data.Talent.talentType = GameTalent.talentType AND data.Talent.talentLevel = "                \
      "GameTalent.talentLevel INNER JOIN GameCharacter ON GameTalent.gameCharacterId = GameCharacter._id WHERE "    \
      "GameCharacter.gameShipId=? AND GameTalent.talentUsedTurn <= ? - data.Talent.cooldown AND "                   \
      "data.Talent.actionType=? ORDER by data.Talent.jobLevel, data.Talent.talentType;")                            \
    X(stmtReadShipCrewWithSpiritBelow, 64,                                                                          \
      "SELECT GameCharacter.*, Character.characterId, Character.health, Character.spirit, Character.experience, "   \
      "Character.armorId, Character.weapon1Id, Character.weapon2Id, Character.move1Id, Character.move2Id, "         \
      "Character.move3Id, Character.level, Character.status, Character.tileX, Character.tileY, "                    \
      "Character.facingDir FROM GameCharacter INNER JOIN Character ON GameCharacter.gameCharacterId = "             \
      "Character._id WHERE GameCharacter.gameShipId=? AND Character.spirit < ? ORDER BY "                           \
      "GameCharacter.crewTypeId;")                                                                                  \
    X(stmtSumShipMass, 65,                                                                                          \
      "SELECT SUM(mass) as mass FROM ShipDeckCompartment INNER JOIN data.ShipComponent ON "                         \
      "ShipDeckCompartment.shipComponentId = data.ShipComponent._id WHERE ShipDeckCompartment.gameShipId=?;")       \
    X(stmtDeleteContactLink, 66,                                                                                    \
      "DELETE FROM GameContactLink WHERE _id=?;")                                                                   \
    X(stmtDeleteContactLinkPair, 67,                                                                                \
      "DELETE FROM GameContactLink WHERE gameContactId1=? AND gameContactId2=?;")                                   \
    X(stmtInsertCharacterTrait, 68,                                                                                 \
      "INSERT INTO GameCharacterTrait (gameCharacterId,traitId,characterKnows,optionId  ) VALUES (?,?,?,?);")       \
    X(stmtInsertGameContact, 69,                                                                                    \
      "INSERT INTO GameContact (contactId, createdTurn, factionId, faceId, displayName, influenceScore, "           \
      "influenceScoreMax, mapZoneId, contactRep, characterKnows, characterWanted, contactUsedTurn, "                \
      "missionGoalId, missionGoalType, storyContactId, isStarred) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0);")       \
    X(stmtInsertContactLink, 70,                                                                                    \
      "INSERT INTO GameContactLink (gameContactId1,gameContactId2,linkTypeId,characterKnows,createdTurn,"           \
      "linkScore  ) VALUES (?,?,?,?,?,?);")                                                                         \
    X(stmtInsertContactTrait, 71,                                                                                   \
      "INSERT INTO GameContactTrait (gameContactId,traitId,characterKnows  ) VALUES (?,?,?);")                      \
    X(stmtFindCharacterByStoryId, 72,                                                                               \
      "SELECT _id FROM GameCharacter WHERE storyCharacterId=?;")                                                    \
    X(stmtFindContactByStoryId, 73,                                                                                 \
      "SELECT _id FROM GameContact WHERE storyContactId=?;")                                                        \
    X(stmtReadQuestStatesBefore, 74,                                                                                \
      "SELECT _id, stateType FROM QuestState WHERE stateType=? AND gameTurn < ?;")                                  \
    X(stmtInsertSystemLog, 75,                                                                                      \
      "INSERT INTO SystemLog (gameTurn, logEntry, entryTypeId, regionId, characterKnows, gameContactId) VALUES "    \
      "(?,?,?,?,?,?);")                                                                                             \
    X(stmtCountRumorZones, 76,                                                                                      \
      "SELECT COUNT(_id) FROM RumorZone;")                                                                          \
    X(stmtCountMapZones, 77,                                                                                        \
      "SELECT COUNT(_id) FROM map.MapZone;")                                                                        \
    X(stmtCountFactionZonesInRegion, 78,                                                                            \
      "SELECT COUNT(mz._id) FROM map.MapZone mz INNER JOIN map.MapPlanet on mz.planetid = map.MapPlanet._id "       \
      "INNER JOIN map.MapQuadrant on map.MapPlanet.regionid = map.MapQuadrant.regionId WHERE mz.factionId = ? "     \
      "AND map.MapPlanet.regionId = ?")                                                                             \
    X(stmtCountPlanetZonesOfType, 79,                                                                               \
      "SELECT COUNT(_id) FROM map.MapZone WHERE planetId = ? AND zoneType = ?;")                                    \
    X(stmtCountRumorZonesInZone, 80,                                                                                \
      "SELECT COUNT(_id) FROM RumorZone WHERE mapZoneId=?;")                                                        \
    X(stmtUpdateGameContact, 81,                                                                                    \
      "UPDATE GameContact SET contactId=?,factionId=?,influenceScore=?,influenceScoreMax=?,mapZoneId=?,"            \
      "contactRep=?,characterKnows=?,characterWanted=?,contactUsedTurn=?,missionGoalId=?,missionGoalType=?,"        \
      "storyContactId=?,isStarred=?,contactUsedTurnAlt=?,faceId=? WHERE _id=?;")                                    \
    X(stmtReadMapQuadrant, 82,                                                                                      \
      "SELECT * FROM map.MapQuadrant WHERE _id=? LIMIT 1;")                                                         \
    X(stmtCountConflicts, 83,                                                                                       \
      "SELECT COUNT(_id) FROM GameConflict;")                                                                       \
    X(stmtReadRumorQuadrantEndingRandom, 84,                                                                        \
      "SELECT RumorQuadrant.*, map.MapQuadrant.name FROM RumorQuadrant INNER JOIN map.MapQuadrant ON "              \
      "map.MapQuadrant.regionId = RumorQuadrant.regionId WHERE RumorQuadrant.turnEnding < ? AND "                   \
      "RumorQuadrant.turnEnding != -1 ORDER BY RANDOM() LIMIT 1;")                                                  \
    X(stmtReadRumorZoneEndingRandom, 85,                                                                            \
      "SELECT * FROM RumorZone INNER JOIN map.MapZone ON map.MapZone._id = RumorZone.mapZoneId INNER JOIN "         \
      "map.MapPlanet ON map.MapZone.planetId = map.MapPlanet._id WHERE turnEnding < ? ORDER BY RANDOM() LIMIT 1;")  \
    X(stmtReadRumorPlanetEndingRandom, 86,                                                                          \
      "SELECT RumorPlanet.*, map.MapPlanet.name as name, map.MapPlanet.regionId as regionId FROM RumorPlanet "      \
      "INNER JOIN map.MapPlanet ON map.MapPlanet._id = RumorPlanet.mapPlanetId WHERE turnEnding < ? ORDER BY "      \
      "RANDOM() LIMIT 1;")                                                                                          \
    X(stmtCountRumorQuadrants, 87,                                                                                  \
      "SELECT COUNT(_id) FROM RumorQuadrant;")                                                                      \
    X(stmtCountRumorPlanets, 88,                                                                                    \
      "SELECT COUNT(_id) FROM RumorPlanet;")                                                                        \
    X(stmtCountRumorPlanetsOfKinds8To12, 89,                                                                        \
      "SELECT COUNT(_id) FROM RumorPlanet WHERE rumorType IN (8,9,10,11,12);")                                      \
    X(stmtReadContactRandomByFaction, 90,                                                                           \
      "SELECT * FROM GameContact INNER JOIN data.Contact ON GameContact.contactId = data.Contact._id WHERE "        \
      "GameContact.factionId=? AND GameContact.characterKnows <= ? ORDER BY RANDOM() LIMIT 1;")                     \
    X(stmtReadConflictsEnded, 91,                                                                                   \
      "SELECT * FROM GameConflict WHERE turnEnding <= ? and turnEnding != -1 ORDER BY RANDOM();")                   \
    X(stmtReadContactRandom, 92,                                                                                    \
      "SELECT * FROM GameContact INNER JOIN data.Contact ON GameContact.contactId = data.Contact._id ORDER BY "     \
      "RANDOM() LIMIT 1;")                                                                                          \
    X(stmtReadMapFactionRandom, 93,                                                                                 \
      "SELECT * FROM map.MapFaction WHERE _id <= 9 ORDER BY RANDOM() LIMIT 1;")                                     \
    X(stmtInsertGameShip, 94,                                                                                       \
      "INSERT INTO GameShip (displayName, shipTypeId, destTileX, destTileY, shipPlayerId, tileX, tileY, "           \
      "facingDir, hull, fuel, hullMax, fuelMax, active, mapZoneId, shipSkinId, readyTurn, factionId) VALUES (?,"    \
      "?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);")                                                                          \
    X(stmtReadShipDataCompartments, 95,                                                                             \
      "SELECT * FROM data.ShipDataCompartment WHERE shipId=?;")                                                     \
    X(stmtReadMissionStepsAll, 96,                                                                                  \
      "SELECT GameMissionStep.*, GameMission.endTurn as endTurn, GameMission.missionType as missionType, "          \
      "map.MapZone.name, map.MapPlanet.name as planetName, map.MapQuadrant.name as quadName, "                      \
      "map.MapQuadrant._id as quadId, map.MapPlanet.worldId as worldId FROM GameMissionStep INNER JOIN "            \
      "GameMission ON GameMissionStep.missionId = GameMission._id INNER JOIN map.MapZone ON map.MapZone._id = "     \
      "GameMissionStep.mapZoneId INNER JOIN map.MapPlanet ON map.MapPlanet._id = map.MapZone.planetId INNER "       \
      "JOIN map.MapQuadrant ON map.MapPlanet.regionId = map.MapQuadrant.regionId;")                                 \
    X(stmtReadContactsOfQuadrant, 97,                                                                               \
      "SELECT GameContact.*, map.MapZone.name, data.Contact.typeName, data.Contact.description, "                   \
      "data.Contact.defaultFaceId, data.Contact.offerMission, data.Contact.offerRank, data.Contact.offerPermit, "   \
      "data.Contact.offerEdict, data.Contact.offerMarket, data.Contact.offerRecruit, data.Contact.offerService, "   \
      "data.Contact.OfferBuyRumor, data.Contact.offerBuyData, data.Contact.offerPardon, "                           \
      "data.Contact.offerDiscount, data.Contact.powerLevel, data.Contact.minRep, data.Contact.notWanted, "          \
      "map.MapPlanet.name as planetName, map.MapPlanet.worldId as worldId, map.MapQuadrant.name as quadName, "      \
      "map.MapQuadrant._id as quadId FROM GameContact INNER JOIN map.MapZone ON map.MapZone._id = "                 \
      "GameContact.mapZoneId INNER JOIN map.MapPlanet ON map.MapPlanet._id = map.MapZone.planetId INNER JOIN "      \
      "map.MapQuadrant ON map.MapPlanet.regionId = map.MapQuadrant.regionId INNER JOIN data.Contact ON "            \
      "data.Contact._id = GameContact.contactId WHERE GameContact.characterKnows >= ? AND map.MapQuadrant._id=?;")  \
    X(stmtCountStashCargoInZone, 98,                                                                                \
      "SELECT COUNT(_id) FROM StashCargo WHERE mapZoneId=?;")                                                       \
    X(stmtReadRumorQuadrantByRegion, 99,                                                                            \
      "SELECT RumorQuadrant.*, map.MapQuadrant.name FROM RumorQuadrant INNER JOIN map.MapQuadrant ON "              \
      "map.MapQuadrant.regionId = RumorQuadrant.regionId WHERE RumorQuadrant.regionId=? LIMIT 1;")                  \
    X(stmtReadRumorQuadrantByType, 100,                                                                             \
      "SELECT RumorQuadrant.*, map.MapQuadrant.name FROM RumorQuadrant INNER JOIN map.MapQuadrant ON "              \
      "map.MapQuadrant.regionId = RumorQuadrant.regionId WHERE RumorQuadrant.rumorType=? LIMIT 1;")                 \
    X(stmtReadZoneBookmarks, 101,                                                                                   \
      "SELECT * FROM GameZoneBookmark WHERE mapZoneId=?;")                                                          \
    X(stmtCountContactsKnownInZone, 102,                                                                            \
      "SELECT COUNT(_id) FROM GameContact WHERE mapZoneId=? AND characterKnows = 1;")                               \
    X(stmtCountKnownPlanet, 103,                                                                                    \
      "SELECT COUNT(_id) FROM GameKnownPlanet WHERE planetId=?;")                                                   \
    X(stmtReadActiveGateAt, 104,                                                                                    \
      "SELECT * FROM map.MapGate WHERE active = 1 AND ((quadrant1_id = ? AND quadrant1_dir = ?) OR "                \
      "(quadrant2_id = ? AND quadrant2_dir = ?)) LIMIT 1;")                                                         \
    X(stmtReadContactTraits, 105,                                                                                   \
      "SELECT * FROM GameContactTrait INNER JOIN data.ContactTrait ON GameContactTrait.traitId = "                  \
      "data.ContactTrait._id WHERE GameContactTrait.gameContactId = ? AND GameContactTrait.characterKnows >= ?;")   \
    X(stmtReadContactsLinkedByScore, 106,                                                                           \
      "SELECT * FROM GameContact INNER JOIN data.Contact ON GameContact.contactId = data.Contact._id INNER JOIN "   \
      "GameContactLink ON GameContactLink.gameContactId2 = GameContact._id WHERE GameContactLink.gameContactId1 "   \
      "= ? AND GameContactLink.linkScore >= ? AND GameContactLink.linkScore <= ?;")                                 \
    X(stmtReadCharacterTalents, 107,                                                                                \
      "SELECT *, data.Talent.jobLevel as jobLevelData FROM GameTalent INNER JOIN data.Talent ON "                   \
      "data.Talent.talentType = GameTalent.talentType AND data.Talent.talentLevel = GameTalent.talentLevel "        \
      "WHERE GameTalent.gameCharacterId = ? ORDER BY jobLevelData ASC, data.Talent.jobType ASC, "                   \
      "data.Talent.talentName ASC;")                                                                                \
    X(stmtReadShipTalents, 108,                                                                                     \
      "SELECT *, GameTalent._id as gameTalentId, GameTalent.gameCharacterId FROM GameTalent INNER JOIN "            \
      "data.Talent ON data.Talent.talentType = GameTalent.talentType AND data.Talent.talentLevel = "                \
      "GameTalent.talentLevel INNER JOIN GameCharacter ON GameTalent.gameCharacterId = GameCharacter._id WHERE "    \
      "GameCharacter.gameShipId=? ORDER by data.Talent.jobLevel, data.Talent.talentType;")                          \
    X(stmtCountShipTalentOfType, 109,                                                                               \
      "SELECT COUNT(GameTalent._id) FROM GameTalent INNER JOIN GameCharacter ON GameTalent.gameCharacterId = "      \
      "GameCharacter._id WHERE GameTalent.talentType = ? AND GameCharacter.gameShipId = ?;")                        \
    X(stmtReadRumorZoneByZone, 110,                                                                                 \
      "SELECT * FROM RumorZone INNER JOIN map.MapZone ON map.MapZone._id = RumorZone.mapZoneId INNER JOIN "         \
      "map.MapPlanet ON map.MapZone.planetId = map.MapPlanet._id WHERE mapZoneId = ? LIMIT 1;")                     \
    X(stmtUpdateCombatCharacterSlot, 111,                                                                           \
      "UPDATE GameCombatCharacter set slot=?, initScore=? WHERE gameCharacterId=? AND gameCombatPendingId=?;")      \
    X(stmtReadConflictsByFaction, 112,                                                                              \
      "SELECT * FROM GameConflict WHERE factionId = ? OR factionId2 = ?;")                                          \
    X(stmtReadRumorPlanetByPlanet, 113,                                                                             \
      "SELECT RumorPlanet.*, map.MapPlanet.name as name, map.MapPlanet.regionId as regionId FROM RumorPlanet "      \
      "INNER JOIN map.MapPlanet ON map.MapPlanet._id = RumorPlanet.mapPlanetId WHERE mapPlanetId = ? LIMIT 1")      \
    X(stmtCountCharacterAwards, 114,                                                                                \
      "SELECT COUNT(_id) FROM CharacterAward WHERE award_type_id=?;")                                               \
    X(stmtSumShipCrewJobSkills, 115,                                                                                \
      "SELECT SUM(j.skLightFirearms) as skLightFirearms, SUM(j.skHeavyFirearms) as skHeavyFirearms, "               \
      "SUM(j.skMelee) as skMelee, SUM(j.skEvasion) as skEvasion, SUM(j.skTactics) as skTactics, "                   \
      "SUM(j.skStealth) as skStealth, SUM(j.skGunnery) as skGunnery, SUM(j.skPilot) as skPilot, "                   \
      "SUM(j.skShipOps) as skShipOps, SUM(j.skRepair) as skRepair, SUM(j.skElectronics) as skElectronics, "         \
      "SUM(j.skNavigation) as skNavigation, SUM(j.skDoctor) as skDoctor, SUM(j.skCommand) as skCommand, "           \
      "SUM(j.skNegotiate) as skNegotiate, SUM(j.skIntimidate) as skIntimidate, SUM(j.skExplorer) as skExplorer "    \
      "FROM GameJob gj INNER JOIN data.Job j ON gj.jobType = j.jobType AND gj.jobLevel = j.jobLevel INNER JOIN "    \
      "GameCharacter gc ON gj.gameCharacterId = gc._id INNER JOIN Character c ON gc.gameCharacterId = c._id "       \
      "WHERE gc.gameShipId = ? AND gj.jobType NOT IN (25,35,36) AND c.spirit > ?;")                                 \
    X(stmtReadShipTypeAiRoller, 116,                                                                                \
      "SELECT * FROM data.ShipTypeAiRoller WHERE aiTypeId = ? AND (minChallengeLevel < ? OR minChallengeLevel = "   \
      "0) AND (factionId = ? OR factionId = 0);")                                                                  \
    X(stmtReadContact, 117,                                                                                         \
      "SELECT GameContact.*, map.MapZone.name, data.Contact.typeName, data.Contact.description, "                   \
      "data.Contact.defaultFaceId, data.Contact.offerMission, data.Contact.offerRank, data.Contact.offerPermit, "   \
      "data.Contact.offerEdict, data.Contact.offerMarket, data.Contact.offerRecruit, data.Contact.offerService, "   \
      "data.Contact.OfferBuyRumor, data.Contact.offerBuyData, data.Contact.offerPardon, "                           \
      "data.Contact.offerDiscount, data.Contact.minRep, data.Contact.notWanted, data.Contact.powerLevel, "          \
      "map.MapPlanet.name as planetName, map.MapPlanet.worldId as worldId, map.MapQuadrant.name as quadName, "      \
      "map.MapQuadrant._id as quadId FROM GameContact INNER JOIN map.MapZone ON map.MapZone._id = "                 \
      "GameContact.mapZoneId INNER JOIN map.MapPlanet ON map.MapPlanet._id = map.MapZone.planetId INNER JOIN "      \
      "map.MapQuadrant ON map.MapPlanet.regionId = map.MapQuadrant.regionId INNER JOIN data.Contact ON "            \
      "data.Contact._id = GameContact.contactId WHERE GameContact._id = ? LIMIT 1;")                                \
    X(stmtReadMissionStepsOfSegment, 118,                                                                           \
      "SELECT GameMissionStep.*, GameMission.endTurn as endTurn, GameMission.missionType as missionType, "          \
      "map.MapZone.name, map.MapPlanet.name as planetName, map.MapQuadrant.name as quadName, "                      \
      "map.MapQuadrant._id as quadId, map.MapPlanet.worldId as worldId FROM GameMissionStep INNER JOIN "            \
      "GameMission ON GameMissionStep.missionId = GameMission._id INNER JOIN map.MapZone ON map.MapZone._id = "     \
      "GameMissionStep.mapZoneId INNER JOIN map.MapPlanet ON map.MapPlanet._id = map.MapZone.planetId INNER "       \
      "JOIN map.MapQuadrant ON map.MapPlanet.regionId = map.MapQuadrant.regionId WHERE GameMissionStep.missionId "  \
      "= ? AND GameMissionStep.missionSegmentId = ?;")                                                              \
    X(stmtReadMissionStep, 119,                                                                                     \
      "SELECT * FROM GameMissionStep WHERE _id = ? LIMIT 1;")                                                       \
    X(stmtReadMission, 120,                                                                                         \
      "SELECT * FROM GameMission WHERE _id = ? LIMIT 1;")                                                           \
    X(stmtReadMissionSegment, 121,                                                                                  \
      "SELECT * FROM GameMissionSegment WHERE _id = ? LIMIT 1;")                                                    \
    X(stmtReadMissionItemOfMission, 122,                                                                            \
      "SELECT * FROM GameMissionItem WHERE missionId = ? LIMIT 1;")
