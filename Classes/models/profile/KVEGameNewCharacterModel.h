#pragma once

#include <functional>
#include <string>

#include "base/SGMacros.h"
#include "base/SGObject.h"
#include "models/KVEModelColumns.h"

#include "base/SGArray.h"
#include "models/ship/KVEShipTypeModel.h"


// The ranks of the five priorities, the further wizard choices, the name
// and the profession, and the experience members that the experience rank
// sets. Rank 1 is the highest.
#define KVE_NEW_CAPTAIN_CHOICES(INT, TEXT) \
    INT(AttributePriority, m_attributePriority) \
    INT(SkillPriority, m_skillPriority) \
    INT(ContactPriority, m_contactPriority) \
    INT(ShipPriority, m_shipPriority) \
    INT(ExperiencePriority, m_experiencePriority) \
    INT(Choice1, m_choice1) \
    INT(Choice2, m_choice2) \
    INT(Choice3, m_choice3) \
    INT(Choice4, m_choice4) \
    TEXT(DisplayName, m_displayName) \
    INT(ProfessionId, m_professionId) \
    INT(Choice5, m_choice5) \
    INT(CaptainJobLevel, m_captainJobLevel) \
    INT(CaptainExperience, m_captainExperience) \
    INT(CaptainLevel, m_captainLevel) \
    INT(CrewLevel, m_crewLevel) \
    INT(CrewTalentCount, m_crewTalentCount) \
    INT(CrewJobLevel, m_crewJobLevel) \
    INT(OfficerLevel, m_officerLevel) \
    INT(OfficerJobLevel, m_officerJobLevel) \
    INT(CrewExperience, m_crewExperience) \
    INT(OfficerExperience, m_officerExperience)

// Skill points assigned, in the wizard's skill order.
#define KVE_NEW_CAPTAIN_SKILLS(INT) \
    INT(SkLightFirearms, m_skLightFirearms) \
    INT(SkHeavyFirearms, m_skHeavyFirearms) \
    INT(SkMelee, m_skMelee) \
    INT(SkEvasion, m_skEvasion) \
    INT(SkTactics, m_skTactics) \
    INT(SkStealth, m_skStealth) \
    INT(SkGunnery, m_skGunnery) \
    INT(SkPilot, m_skPilot) \
    INT(SkShipOps, m_skShipOps) \
    INT(SkRepair, m_skRepair) \
    INT(SkElectronics, m_skElectronics) \
    INT(SkNavigation, m_skNavigation) \
    INT(SkDoctor, m_skDoctor) \
    INT(SkCommand, m_skCommand) \
    INT(SkNegotiate, m_skNegotiate) \
    INT(SkIntimidate, m_skIntimidate) \
    INT(SkExplorer, m_skExplorer)

// The budgets the ranks set, then the six attribute values.
#define KVE_NEW_CAPTAIN_BUDGETS(INT) \
    INT(AttributeBudget, m_attributeBudget) \
    INT(AttributeBase, m_attributeBase) \
    INT(SkillBudget, m_skillBudget) \
    INT(ShipBudget, m_shipBudget) \
    INT(AttQuickness, m_attQuickness) \
    INT(AttStrength, m_attStrength) \
    INT(AttFortitude, m_attFortitude) \
    INT(AttWisdom, m_attWisdom) \
    INT(AttCharisma, m_attCharisma) \
    INT(AttResilience, m_attResilience)

// The captain being made in the new-game wizard, before anything is
// written: the ranked priorities, the budgets they give, what the player
// spent them on, and whether the result is complete.
class KVEGameNewCharacterModel : public sg::SGObject {
public:
    // Priority kinds of setPriority and getPriorityProblemIcon.
    static constexpr int kAttributes = 1;
    static constexpr int kSkills = 2;
    static constexpr int kExperience = 3;
    static constexpr int kShip = 4;
    static constexpr int kContacts = 5;

    // Whether the profile has earned an unlock, by its id
    // (db/coredb/KVNewCaptainChecks.h asks the profile database); an empty
    // lookup has earned none.
    using Unlocks = std::function<bool(int unlockId)>;

    SG_CREATE_FUNC(KVEGameNewCharacterModel)

    ~KVEGameNewCharacterModel() override;
    // Start values, the budgets of the attribute, skill, ship and
    // experience ranks, and an empty contact list. The contacts rank is
    // applied by the wizard, so contactBudget stays 0 until then.
    virtual bool init();

    KVE_NEW_CAPTAIN_CHOICES(KVE_MODEL_INT, KVE_MODEL_TEXT)
    KVE_NEW_CAPTAIN_SKILLS(KVE_MODEL_INT)
    KVE_NEW_CAPTAIN_BUDGETS(KVE_MODEL_INT)

public:
    // The chosen starting ship design (retained), or null.
    KVE_MODEL_RETAINED(KVEShipTypeModel, Ship, m_ship)
    // The chosen starting contacts, KVEContactModel rows (retained).
    KVE_MODEL_RETAINED(sg::SGArray, Contacts, m_contacts)
    KVE_MODEL_INT(ContactBudget, m_contactBudget)

public:
    // Attribute values above six times the base.
    virtual int attributePointsSpent() const;
    virtual int skillPointsSpent() const;
    // Stores the rank of a priority kind and sets that kind's budgets;
    // other kinds change nothing.
    virtual void setPriority(int kind, int rank);
    // The icon marking a problem with a priority, or "" when it is in order.
    virtual std::string getPriorityProblemIcon(int kind, const Unlocks& unlocks) const;

    KVE_MODEL_INT(Choice6, m_choice6)

public:
    // True when every budget is spent exactly and the ship and the contacts
    // may be chosen.
    bool isCreationValid(const Unlocks& unlocks) const;
    // The ship budget left after the chosen ship; 0 without a ship or when
    // the ship takes it all.
    int getUnspentShipCredits() const;

private:
    bool shipIsChosen() const;
    bool contactMayBeChosen(sg::SGObject* element, const Unlocks& unlocks) const;
    int chosenContactCount() const;
};
