// Crew in general: levels by experience, crew kinds, job levels, and the
// effects, traits and talents that act on a crew member.
#include "base/SGArray.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/GameDbRows.h"
#include "db/gamedb/KVEStatementScope.h"
#include "db/sqlite/CppSQLite3.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVECharacterTypeModel.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/crew/KVETraitModel.h"

namespace {

using gamedb::readInt;
using gamedb::readReal;
using gamedb::readText;

void fillCharacterLevel(const CppSQLite3Query& row, KVECharacterLevelModel* level)
{
    level->setId(readInt(row, "_id"));
    level->setXp(readInt(row, "xp"));
    level->setLevel(readInt(row, "level"));
    level->setSkill(readInt(row, "skill"));
    level->setJob(readInt(row, "job"));
    level->setTalent(readInt(row, "talent"));
    level->setLevelType(readInt(row, "levelType"));
}

void fillCharacterType(const CppSQLite3Query& row, KVECharacterTypeModel* type)
{
    type->setId(readInt(row, "_id"));
    type->setTech(readInt(row, "tech"));
    type->setName(readText(row, "name"));
    type->setHPFactor(readReal(row, "HPFactor"));
    type->setHPFactor2(readReal(row, "HPFactor2"));
    type->setMPFactor(readReal(row, "MPFactor"));
    type->setMPFactor2(readReal(row, "MPFactor2"));
    type->setResistanceFactor(readReal(row, "resistanceFactor"));
    type->setToughnessFactor(readReal(row, "toughnessFactor"));
    type->setDodgeFactor(readReal(row, "dodgeFactor"));
    type->setEnabled(readInt(row, "enabled"));
    type->setSku(readInt(row, "sku"));
    type->setShortDesc(readText(row, "shortDesc"));
    type->setLongDesc(readText(row, "longDesc"));
}

void fillJob(const CppSQLite3Query& row, KVEJobModel* job)
{
    job->setId(readInt(row, "_id"));
    job->setJobName(readText(row, "jobName"));
    job->setJobType(readInt(row, "jobType"));
    job->setJobLevel(readInt(row, "jobLevel"));
    gamedb::readCrewSkills(row, job);
    job->setEnabled(readInt(row, "enabled"));
    job->setSortBy(readInt(row, "sortBy"));
}

void fillEffect(const CppSQLite3Query& row, KVEEffectModel* effect)
{
    effect->setId(readInt(row, "_id"));
    effect->setEffectType(readInt(row, "effectType"));
    effect->setAttackBonus(readInt(row, "attackBonus"));
    effect->setRangedAttackBonus(readInt(row, "rangedAttackBonus"));
    effect->setDamageBonus(readInt(row, "damageBonus"));
    effect->setDamageMelee(readInt(row, "damageMelee"));
    effect->setCritBonus(readInt(row, "critBonus"));
    effect->setDefensiveBonus(readInt(row, "defensiveBonus"));
    effect->setArmorBonus(readInt(row, "armorBonus"));
    effect->setDodgeBonus(readInt(row, "dodgeBonus"));
    effect->setStealthBonus(readInt(row, "stealthBonus"));
    effect->setInitBonus(readInt(row, "initBonus"));
    effect->setFire(readInt(row, "fire"));
    effect->setPlasma(readInt(row, "plasma"));
    effect->setRad(readInt(row, "rad"));
    effect->setPoison(readInt(row, "poison"));
    effect->setBleed(readInt(row, "bleed"));
    effect->setFireRes(readInt(row, "fireRes"));
    effect->setPlasmaRes(readInt(row, "plasmaRes"));
    effect->setRadRes(readInt(row, "radRes"));
    effect->setPoisonRes(readInt(row, "poisonRes"));
    effect->setBleedRes(readInt(row, "bleedRes"));
    effect->setStunned(readInt(row, "stunned"));
    effect->setPinned(readInt(row, "pinned"));
    effect->setAttQuickness(readInt(row, "attQuickness"));
    effect->setAttStrength(readInt(row, "attStrength"));
    effect->setAttFortitude(readInt(row, "attFortitude"));
    effect->setAttWisdom(readInt(row, "attWisdom"));
    effect->setAttCharisma(readInt(row, "attCharisma"));
    effect->setAttResilience(readInt(row, "attResilience"));
    effect->setPenBonus(readInt(row, "penBonus"));
    effect->setHardBonus(readInt(row, "hardBonus"));
    effect->setPurgeChance(readInt(row, "purgeChance"));
    effect->setMaintPointAvoid(readInt(row, "maintPointAvoid"));
    effect->setCraftAttackBonus(readInt(row, "craftAttackBonus"));
    effect->setCraftDefenseBonus(readInt(row, "craftDefenseBonus"));
    effect->setMoraleCode(readInt(row, "moraleCode"));
    effect->setEffectName(readText(row, "effectName"));
    effect->setEffectDesc(readText(row, "effectDesc"));
    effect->setPngPath(readText(row, "pngPath"));
}

// The nine columns only: the twelve further integers belong to the trait
// rules and keep their start value.
void fillTrait(const CppSQLite3Query& row, KVETraitModel* trait)
{
    trait->setId(readInt(row, "_id"));
    trait->setTraitName(readText(row, "traitName"));
    trait->setTraitDesc(readText(row, "traitDesc"));
    trait->setCharacterEffectId(readInt(row, "characterEffectId"));
    trait->setTraitScore(readInt(row, "traitScore"));
    trait->setActionType(readInt(row, "actionType"));
    trait->setResultType(readInt(row, "resultType"));
    trait->setTraitGroupId(readInt(row, "traitGroupId"));
    trait->setTraitGroupId2(readInt(row, "traitGroupId2"));
}

void fillTalent(const CppSQLite3Query& row, KVETalentModel* talent)
{
    talent->setId(readInt(row, "_id"));
    talent->setTalentType(readInt(row, "talentType"));
    talent->setTalentLevel(readInt(row, "talentLevel"));
    talent->setUseMinPos(readInt(row, "useMinPos"));
    talent->setUseMaxPos(readInt(row, "useMaxPos"));
    talent->setTargetType(readText(row, "targetType"));
    talent->setTargets(readInt(row, "targets"));
    talent->setMinPos(readInt(row, "minPos"));
    talent->setMaxPos(readInt(row, "maxPos"));
    talent->setSkillType(readText(row, "skillType"));
    talent->setActionType(readInt(row, "actionType"));
    talent->setResultType(readInt(row, "resultType"));
    talent->setReqCraftType(readInt(row, "reqCraftType"));
    talent->setTalentAccuracy(readInt(row, "talentAccuracy"));
    talent->setWeapon(readInt(row, "weapon"));
    talent->setTargetEffect(readInt(row, "targetEffect"));
    talent->setTargetDuration(readInt(row, "targetDuration"));
    talent->setEffect(readInt(row, "effect"));
    talent->setDuration(readInt(row, "duration"));
    talent->setPosChange(readInt(row, "posChange"));
    talent->setTargetPosChange(readInt(row, "targetPosChange"));
    talent->setHeals(readInt(row, "heals"));
    talent->setHealsType(readText(row, "healsType"));
    talent->setJobType(readInt(row, "jobType"));
    talent->setJobLevel(readInt(row, "jobLevel"));
    talent->setSfx(readInt(row, "sfx"));
    talent->setCooldown(readInt(row, "cooldown"));
    talent->setPngPath(readText(row, "pngPath"));
    talent->setProjectilePngPath(readText(row, "projectilePngPath"));
    talent->setPartEffect(readText(row, "partEffect"));
    talent->setPartEffect2(readText(row, "partEffect2"));
    talent->setTalentName2(readText(row, "talentName2"));
    talent->setTalentName(readText(row, "talentName"));
}

}  // namespace

KVECharacterLevelModel* CCGDataDb::readCharacterLevelByXp(int experience, int levelType)
{
    KVECharacterLevelModel* level = KVECharacterLevelModel::create();
    KVEStatementScope scope(stmtCharacterLevelByXp);
    stmtCharacterLevelByXp.bind(1, levelType);
    stmtCharacterLevelByXp.bind(2, experience);
    CppSQLite3Query row = stmtCharacterLevelByXp.execQuery();
    if (row.eof()) {
        level->setId(-1);
    } else {
        fillCharacterLevel(row, level);
    }
    return level;
}

KVECharacterLevelModel* CCGDataDb::readCharacterLevel(int level, int levelType)
{
    CppSQLite3Buffer sql;
    return gamedb::readOne<KVECharacterLevelModel>(
        [&] {
            return m_db->execQuery(sql.format(
                "SELECT * FROM CharacterLevel WHERE level = %d AND levelType = %d LIMIT 1;", level, levelType));
        },
        fillCharacterLevel);
}

KVECharacterTypeModel* CCGDataDb::readCharacterType(int crewTypeId)
{
    CppSQLite3Buffer sql;
    return gamedb::readOne<KVECharacterTypeModel>(
        [&] {
            return m_db->execQuery(sql.format("SELECT * FROM CharacterType WHERE _id = %d LIMIT 1;", crewTypeId));
        },
        fillCharacterType);
}

KVEJobModel* CCGDataDb::readJob(int jobType, int jobLevel)
{
    CppSQLite3Buffer sql;
    return gamedb::readOne<KVEJobModel>(
        [&] {
            return m_db->execQuery(
                sql.format("SELECT * FROM Job WHERE jobType = %d AND jobLevel = %d LIMIT 1;", jobType, jobLevel));
        },
        fillJob);
}

KVEEffectModel* CCGDataDb::readEffect(int effectId)
{
    CppSQLite3Buffer sql;
    return gamedb::readOne<KVEEffectModel>(
        [&] { return m_db->execQuery(sql.format("SELECT * FROM Effect WHERE _id = %d LIMIT 1;", effectId)); },
        fillEffect);
}

sg::SGArray* CCGDataDb::readEffectsByIds(int id1, int id2, int id3, int id4)
{
    KVEStatementScope scope(stmtEffectsByIds);
    stmtEffectsByIds.bind(1, id1);
    stmtEffectsByIds.bind(2, id2);
    stmtEffectsByIds.bind(3, id3);
    stmtEffectsByIds.bind(4, id4);
    return gamedb::readList<KVEEffectModel>(stmtEffectsByIds.execQuery(), fillEffect);
}

KVETraitModel* CCGDataDb::readTrait(int traitId)
{
    CppSQLite3Buffer sql;
    return gamedb::readOne<KVETraitModel>(
        [&] { return m_db->execQuery(sql.format("SELECT * FROM Trait WHERE _id = %d LIMIT 1;", traitId)); },
        fillTrait);
}

KVETalentModel* CCGDataDb::readTalent(int talentId)
{
    CppSQLite3Buffer sql;
    return gamedb::readOne<KVETalentModel>(
        [&] { return m_db->execQuery(sql.format("SELECT * FROM Talent WHERE _id = %d LIMIT 1;", talentId)); },
        fillTalent);
}
