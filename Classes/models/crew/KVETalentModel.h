#pragma once

#include <string>

#include "models/crew/KVETalentModelBase.h"

class KVEWeaponModel;

// One Talent row, with what the crew member's talent reads join in and what
// a crew fight keeps on the talent while it lasts.
class KVETalentModel : public KVETalentModelBase {
public:
    SG_CREATE_FUNC(KVETalentModel)

    ~KVETalentModel() override;

    // The crew member's GameTalent row, when read with it.
    KVE_MODEL_INT(GameTalentId, m_gameTalentId)
    KVE_MODEL_INT(GameCharacterId, m_gameCharacterId)
    // The talent's own required job level where jobLevel holds the crew
    // member's level of the job.
    KVE_MODEL_INT(JobLevelData, m_jobLevelData)
    KVE_MODEL_INT(TalentUsedTurn, m_talentUsedTurn)
    // Crew-combat bookkeeping.
    KVE_MODEL_INT(CombatValue1, m_combatValue1)
    KVE_MODEL_INT(CombatValue2, m_combatValue2)

public:
    // The weapon the talent is used with in a crew fight (retained), or null.
    virtual KVEWeaponModel* getCombatWeapon() const { return m_combatWeapon; }
    virtual void setCombatWeapon(KVEWeaponModel* weapon);
    // Crew-combat bookkeeping (retained), or null.
    virtual sg::SGObject* getCombatObject() const { return m_combatObject; }
    virtual void setCombatObject(sg::SGObject* object);

    KVE_MODEL_INT(CombatValue3, m_combatValue3)
    KVE_MODEL_INT(CombatValue4, m_combatValue4)
    KVE_MODEL_INT(CombatValue5, m_combatValue5)
    KVE_MODEL_INT(CombatValue6, m_combatValue6)

public:
    virtual bool getCombatFlag() const { return m_combatFlag; }
    virtual void setCombatFlag(bool value) { m_combatFlag = value; }

    // Aimed at enemy crew with a firearm or blade skill: used with a weapon,
    // whose initiative sets the cost.
    bool isWeaponBased() const;
    // The initiative a use costs: cooldown, or for a weapon-based talent the
    // weapon's initiative times the cooldown (1.5 times for cooldown 3). A
    // weapon-based talent needs the weapon it is used with.
    int getInitiativeCost(const KVEWeaponModel* weapon) const;
    // The cost as shown; the weapon may be null, the short form never reads it.
    std::string getInitiativeCostText(const KVEWeaponModel* weapon, bool shortForm) const;
    // The picture of the talent's family (the skill it draws on, see
    // talentFamilyIcon) + "_normal.png", the text of an autoreleased engine
    // string: copy it before the frame ends.
    const char* getButtonImageName() const;

protected:
    KVEWeaponModel* m_combatWeapon = nullptr;
    sg::SGObject* m_combatObject = nullptr;
    bool m_combatFlag = false;
};
