#pragma once

#include <functional>
#include <string>

#include "base/SGArray.h"
#include "models/crew/KVEArmorModel.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVECharacterTypeModel.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameCharacterModelBase.h"
#include "models/crew/KVEGearModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/crew/KVERetainedMember.h"
#include "models/crew/KVEWeaponModel.h"

namespace sg {
class SGSprite;
}
class KVEGameCharacterTraitModel;
class KVEMapPlanetModel;
class KVEMapZoneModel;
class KVERumorPlanetModel;
class KVERumorQuadrantModel;
class KVERumorZoneModel;
class KVETalentModel;

// Where a combatant's default loadout comes from: the weapon, armour and
// talent rows by id, and the weapons and armour of an equipment group by
// kind. A missing row is a model whose _id is -1.
struct KVECombatArmory {
    std::function<KVEWeaponModel*(int weaponId)> weapon;
    std::function<KVEArmorModel*(int armorId)> armor;
    std::function<KVEWeaponModel*(int weaponType, int groupId)> weaponOfGroup;
    std::function<KVEArmorModel*(int armorType, int groupId)> armorOfGroup;
    std::function<KVETalentModel*(int talentId)> talent;
};

// A crew member as the save's readers give it: the GameCharacter row joined
// with its Character row (health, spirit, experience, equipment, level,
// position), plus what the code that prepares a character attaches (kind,
// traits, job bonuses, equipment rows, effect sum) and the statistics worked
// out from them. preferredPosition has no column: crew combat works it out.
//
// Attributes read through the getters are the effective ones: the column
// (at most 30) plus the effect sum's bonus. The stored column is the base
// class's getter.
class KVEGameCharacterModel : public KVEGameCharacterModelBase {
public:
    SG_CREATE_FUNC(KVEGameCharacterModel)

    ~KVEGameCharacterModel() override;

    // Starts the columns at 0 or "", preferredPosition and slot at -1,
    // traits an empty array, effectTotal an empty effect and jobSkills an
    // empty job row; every other object null.
    bool init() override;

    int getAttQuickness() const override;
    int getAttStrength() const override;
    // Never below 2.
    int getAttFortitude() const override;
    int getAttWisdom() const override;
    int getAttCharisma() const override;
    int getAttResilience() const override;

    KVE_MODEL_INT(CharacterId, m_characterId)
    KVE_MODEL_INT(Health, m_health)
    KVE_MODEL_INT(Spirit, m_spirit)
    KVE_MODEL_INT(Experience, m_experience)
    KVE_MODEL_INT(ArmorId, m_armorId)
    KVE_MODEL_INT(Weapon1Id, m_weapon1Id)
    KVE_MODEL_INT(Weapon2Id, m_weapon2Id)
    KVE_MODEL_INT(PreferredPosition, m_preferredPosition)
    // The votes of the last preferred-slot choice, slot by slot.
    int m_positionVotes[4] = {0, 0, 0, 0};
    KVE_MODEL_INT(Move1Id, m_move1Id)
    KVE_MODEL_INT(Move2Id, m_move2Id)
    KVE_MODEL_INT(Move3Id, m_move3Id)
    KVE_MODEL_INT(Level, m_level)
    KVE_MODEL_INT(Status, m_status)
    KVE_MODEL_INT(TileX, m_tileX)
    KVE_MODEL_INT(TileY, m_tileY)
    KVE_MODEL_INT(FacingDir, m_facingDir)

public:
    // Effective attribute 1 Strength, 2 Quickness, 3 Fortitude, 4 Wisdom,
    // 5 Charisma, 6 Resilience; 0 for any other number.
    virtual int getAttribute(int attribute) const;
    // Effective skill (own column plus the job bonus) by key:
    // "SKILLS_LIGHT_FIREARMS" .. "SKILLS_EXPLORER", or "SKILLS_GRENADES" for
    // the best of the two firearms and melee skills; 0 for any other key.
    virtual int getSkillByKey(const std::string& key) const;
    // Effective skill by number 1 to 17; 0 for any other number.
    virtual int getSkill(int skill) const;
    // Sets the own column of skill 1 to 17; any other number changes nothing.
    void setOwnSkill(int skill, int value);

    KVE_MODEL_TEXT(JobName, m_jobName)
    // Side, slot and stored initiative of a combatant, from its
    // GameCombatCharacter row.
    KVE_MODEL_INT(CharacterPlayerId, m_characterPlayerId)
    KVE_MODEL_INT(Slot, m_slot)
    KVE_MODEL_INT(InitScore, m_initScore)
    // The next initiative roll is capped at 8.
    KVE_MODEL_BOOL(InitiativeCapped, m_initiativeCapped)
    KVE_MODEL_RETAINED(KVEWeaponModel, Weapon1, m_weapon1)
    KVE_MODEL_RETAINED(KVEWeaponModel, Weapon2, m_weapon2)
    KVE_MODEL_RETAINED(KVEArmorModel, Armor, m_armor)
    KVE_MODEL_RETAINED(KVEGearModel, Gear1, m_gear1)
    KVE_MODEL_RETAINED(KVEGearModel, Gear2, m_gear2)
    KVE_MODEL_RETAINED(KVEGearModel, Gear3, m_gear3)
    KVE_MODEL_RETAINED(KVECharacterTypeModel, CharacterType, m_characterType)
    // Crew combat's mark on the acting combatant during an enemy's turn.
    KVE_MODEL_RETAINED(sg::SGObject, CombatObject, m_combatObject)
    // The sum of every effect that applies to the character.
    KVE_MODEL_RETAINED(KVEEffectModel, EffectTotal, m_effectTotal)
    // KVEGameCharacterTraitModel rows of the character.
    KVE_MODEL_RETAINED(sg::SGArray, Traits, m_traits)
    // Level-table rows of level and level + 1 for the crew type.
    KVE_MODEL_RETAINED(KVECharacterLevelModel, LevelInfo, m_levelInfo)
    KVE_MODEL_RETAINED(KVECharacterLevelModel, NextLevelInfo, m_nextLevelInfo)
    KVE_MODEL_INT(JobLevelTotal, m_jobLevelTotal)
    KVE_MODEL_INT(TalentCount, m_talentCount)
    // The other jobs held besides jobType, 0 for none.
    KVE_MODEL_INT(JobType2, m_jobType2)
    KVE_MODEL_INT(JobType3, m_jobType3)
    // KVETalentModel rows usable in crew combat.
    KVE_MODEL_RETAINED(sg::SGArray, Talents, m_talents)
    // The KVEEffectModel rows summed into effectTotal.
    KVE_MODEL_RETAINED(sg::SGArray, Effects, m_effects)
    // The summed skill bonuses of all the character's jobs.
    KVE_MODEL_RETAINED(KVEJobModel, JobSkills, m_jobSkills)
    // Free for the crew screens and crew combat.
    KVE_MODEL_RETAINED(sg::SGObject, ExtraObject, m_extraObject)
    KVE_MODEL_INT(ExtraValue1, m_extraValue1)
    KVE_MODEL_BOOL(ExtraFlag1, m_extraFlag1)
    KVE_MODEL_INT(ExtraValue2, m_extraValue2)
    // Wages are due (set by the crew list readers and the wage screen).
    KVE_MODEL_BOOL(PayDue, m_payDue)

public:
    // A spice hall row's check mark and amount (a bill, a wage or a per
    // diem), kept in two of the spare members.
    bool isChecked() const { return getExtraFlag1(); }
    void setChecked(bool checked) { setExtraFlag1(checked); }
    int getServiceCost() const { return getExtraValue1(); }
    void setServiceCost(int amount) { setExtraValue1(amount); }

public:
    // Faces up to 100 are male, above 100 female.
    bool isMale() const { return m_faceId <= kLastMaleFace; }

    // The talent's skill (its skillType key).
    int getSkillForTalent(const KVETalentModel* talent) const;

    // Maximum health and spirit from the effective attributes and the kind's
    // factors, in single precision, never below the kind's floor.
    int getMaxHealth() const;
    int getMaxSpirit() const;

    // Takes the damage from health (never below 0). A hit of 6 or more that
    // leaves the character standing also costs spirit: the damage over a
    // divisor of 1 to 4 drawn from the game's generator, passed to
    // loseSpirit. Returns that spirit amount as drawn (0 when none).
    int takeDamage(int amount);
    // Takes spirit as the morale code of the effect sum changes the amount
    // (never below 0); returns the amount actually lost.
    int loseSpirit(int amount);

    void restoreHealth(int amount);
    void restoreSpirit(int amount);

    bool hasJob(int jobType) const;
    bool hasTrait(int traitId) const;
    // The first of the character's traits with the id, or null.
    KVEGameCharacterTraitModel* getTrait(int traitId) const;

    // The static data's equipment and effect rows are read into the model
    // by db/datadb/KVCrewEquipment.h.
    // Adds an effect from a trait or a timed character effect to the sum.
    void addCharacterEffect(KVEEffectModel* effect);

    // The crew-combat slot (0 front to 3 back) the character's talents and
    // weapons suit best; stored in preferredPosition.
    int computePreferredPosition();
    // The same slot under the name crew combat and its team selection use.
    int choosePreferredSlot() { return computePreferredPosition(); }
    // The votes the last choice of the preferred slot counted for a slot
    // (0 for a slot outside 0..3).
    int getPositionVotes(int slot) const { return slot >= 0 && slot < 4 ? m_positionVotes[slot] : 0; }

    // The lowest initiative roll before bonuses: ((Wisdom + Quickness) / 2) / 2 + 1.
    int getInitiativeMin() const;
    // Rolls this turn's initiative: the effect sum's and the armour's
    // initiative plus half to all of (Wisdom + Quickness) / 2; at least 1,
    // at most 8 when capped (which clears the cap). Stored as initScore.
    void rollInitiative();

    // The effective attribute that drives the weapon's accuracy; 0 for an
    // unknown kind.
    int getWeaponAttribute(const KVEWeaponModel* weapon) const;
    // The character's weapon that fits the talent's skill; null when none
    // fits. (A talent with a weapon row of its own is used with that one:
    // weaponForTalent of db/datadb/KVCrewEquipment.h.)
    KVEWeaponModel* getCarriedWeaponForTalent(const KVETalentModel* talent) const;

    // A combatant's loadout from an equipment group: weapons when it carries
    // none, armour when it wears none, and the basic attack of its weapon
    // put first among the talents. Machines get the fixed machine loadout.
    void equipCombatDefaults(const KVECombatArmory& armory, sg::SGArray* talents, int groupId);

    // ---- Remarks and description lines ----
    // What the character says on arriving in a quadrant (never empty), in a
    // planet's orbit or in a landing zone (both may be empty); each rumour
    // may be null.
    std::string getQuadrantTalkLine(KVERumorQuadrantModel* rumor) const;
    std::string getPlanetTalkLine(KVEMapPlanetModel* planet, KVERumorPlanetModel* rumor) const;
    std::string getZoneTalkLine(KVEMapZoneModel* zone, KVERumorZoneModel* rumor) const;
    // The line of one randomly picked trait; "" without traits.
    std::string getTraitTalkLine() const;
    // "Officer: <job>, <job>" and the like, with the jobs' display names as
    // the lookup gives them.
    std::string getCrewDescription(const std::function<std::string(int)>& jobName) const;
    // A creature's natural attack; "" for other kinds.
    std::string getNaturalAttackName() const;

    // ---- Appearance ----
    // Builds the six-layer portrait and returns its root (autoreleased), or,
    // given an earlier portrait, gives that one this character's looks and
    // returns null. Size mode 0 and 2 mirror it; 2 shows the upper body.
    sg::SGSprite* buildPortrait(int sizeMode, sg::SGSprite* existing) const;
    // Names of the skeletal animations the character's figure plays.
    std::string getStandAnimationName() const;
    std::string getBuffAnimationName() const;
    std::string getHitAnimationName() const;
    std::string getMissAnimationName() const;
    // The attack animation for the weapon of the attack; may be "".
    std::string getAttackAnimationName(const KVEWeaponModel* weapon) const;

    static constexpr int kLastMaleFace = 100;
    // Attributes count at most this much of their column.
    static constexpr int kAttributeCap = 30;
    static constexpr int kFortitudeFloor = 2;
    // Kinds of being (characterId).
    static constexpr int kVatGrown = 4;
    static constexpr int kMachine = 5;

private:
    // The own column of skill 1 to 17; null for any other number.
    int* ownSkillField(int skill);

    // Effective attribute: the column, at most 30, plus the effect bonus.
    int effectiveAttribute(int column, int bonus) const;
};
