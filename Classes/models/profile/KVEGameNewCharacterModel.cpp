/*
 * Holds the state of a captain being made and judges whether it may be used. setPriority turns a
 * rank into budgets or experience values by table lookup, setters record what the player picks,
 * and the spent-point sums are held against the budgets. getPriorityProblemIcon and
 * isCreationValid read that same state without changing it: the first reports the trouble of one
 * priority, the second demands that all limits hold together. Unlocks are asked through a lookup
 * the caller passes in.
 */
#include "models/profile/KVEGameNewCharacterModel.h"

#include <array>

#include "base/SGArray.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/world/KVEContactModel.h"
#include "rules/KVRules.h"

namespace {

constexpr int kNoUnlock = -1;
constexpr int kStartAttribute = 8;

// The table row is rank - 1, so rank 4 reads the fourth row: 28 attribute points over a base of 8,
// 4 skill points, a ship budget of 200000 and 2 contacts.
struct RankBudgets {
    int attributeBudget, attributeBase, skillBudget, shipBudget, contactBudget;
};

// Ranks 1 to 5.
constexpr std::array<RankBudgets, 5> kRankBudgets = {{
    {52, 14, 23, 595000, 8},
    {38, 14, 15, 375000, 6},
    {30, 12, 8, 260000, 4},
    {28, 8, 4, 200000, 2},
    {15, 8, 0, 160000, 1},
}};

// Indexed by the rank itself, not rank - 1 as in RankBudgets, because rank 0 has a row of its own.
struct ExperienceRow {
    int captainJobLevel, captainExperience, captainLevel, crewLevel, crewTalentCount, crewJobLevel, officerLevel,
        officerJobLevel, crewExperience, officerExperience;
};

// Ranks 0 to 5; 0 arises when the new game moves the rank one step up.
constexpr std::array<ExperienceRow, 6> kExperienceRows = {{
    {3, 801, 7, 3, 1, 2, 4, 1, 151, 276},
    {3, 601, 6, 2, 1, 2, 3, 1, 51, 151},
    {3, 276, 4, 2, 1, 2, 2, 1, 51, 51},
    {2, 151, 3, 1, 1, 1, 2, 1, 1, 51},
    {2, 51, 2, 1, 1, 1, 2, 1, 1, 51},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
}};

// Guards the rank - 1 index into kRankBudgets.
bool rankInTable(int rank) { return rank >= 1 && rank <= 5; }

// Without a lookup nothing is earned.
bool earned(const KVEGameNewCharacterModel::Unlocks& unlocks, int unlockId)
{
    return unlocks && unlocks(unlockId);
}

// An unlock of -1 means "no unlock needed".
bool unlockAllows(const KVEGameNewCharacterModel::Unlocks& unlocks, int unlockId)
{
    return unlockId == kNoUnlock || earned(unlocks, unlockId);
}

// Only an exact match gives "". With a budget of 28, spending 30 shows the budget icon and
// spending 20 the points icon.
const char* budgetIcon(int spent, int budget)
{
    if (spent > budget) {
        return "icon_ccfail_budget.png";
    }
    return spent < budget ? "icon_ccfail_points.png" : "";
}

}  // namespace

KVEGameNewCharacterModel::~KVEGameNewCharacterModel()
{
    // Gives back the references held by the retained members; either may still be null.
    if (m_ship != nullptr) {
        m_ship->release();
    }
    if (m_contacts != nullptr) {
        m_contacts->release();
    }
}

bool KVEGameNewCharacterModel::init()
{
    // The resets come first, since they would wipe the start values set below.
    KVE_NEW_CAPTAIN_CHOICES(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    KVE_NEW_CAPTAIN_SKILLS(KVE_MODEL_RESET)
    KVE_NEW_CAPTAIN_BUDGETS(KVE_MODEL_RESET)
    m_contactBudget = 0;
    m_choice6 = 0;
    m_attributePriority = 4;
    m_skillPriority = 5;
    m_contactPriority = 3;
    m_shipPriority = 2;
    m_experiencePriority = 1;
    m_displayName = std::string("Captain ") + randomXenoName(-1);
    m_professionId = 3;
    m_attQuickness = kStartAttribute;
    m_attStrength = kStartAttribute;
    m_attFortitude = kStartAttribute;
    m_attWisdom = kStartAttribute;
    m_attCharisma = kStartAttribute;
    m_attResilience = kStartAttribute;
    setShip(nullptr);
    // Rank 4 sets a base of 8, equal to kStartAttribute, so a new captain starts with 48 - 48 = 0
    // of 28 attribute points spent.
    setPriority(kAttributes, m_attributePriority);
    setPriority(kSkills, m_skillPriority);
    setPriority(kShip, m_shipPriority);
    setPriority(kExperience, m_experiencePriority);
    setContacts(sg::SGArray::create());
    return true;
}

int KVEGameNewCharacterModel::attributePointsSpent() const
{
    // Changing the rank does not touch the attribute values, so the result can be negative: six
    // values of 8 under the rank 1 base of 14 give 48 - 84 = -36.
    return m_attQuickness + m_attStrength + m_attFortitude + m_attWisdom + m_attCharisma + m_attResilience -
           6 * m_attributeBase;
}

int KVEGameNewCharacterModel::skillPointsSpent() const
{
// Each skill expands to "+member", so a skill added to the column list joins the sum by itself;
// the 0 starts the chain.
#define KVE_NEW_CAPTAIN_ADD_SKILL(Name, member) +member
    return 0 KVE_NEW_CAPTAIN_SKILLS(KVE_NEW_CAPTAIN_ADD_SKILL);
#undef KVE_NEW_CAPTAIN_ADD_SKILL
}

void KVEGameNewCharacterModel::setPriority(int kind, int rank)
{
    // Rank 0 wraps to a huge index here, so row may be used only after rankInTable has accepted
    // the rank.
    const size_t row = static_cast<size_t>(rank - 1);
    switch (kind) {
    case kAttributes: {
        m_attributePriority = rank;
        // A rank outside 1 to 5 takes the rank 5 row.
        const RankBudgets& budgets = kRankBudgets[rankInTable(rank) ? row : kRankBudgets.size() - 1];
        m_attributeBudget = budgets.attributeBudget;
        m_attributeBase = budgets.attributeBase;
        break;
    }
    case kSkills:
        m_skillPriority = rank;
        // A rank outside the table is stored, but the former budget stays; the ship case does the
        // same.
        if (rankInTable(rank)) {
            m_skillBudget = kRankBudgets[row].skillBudget;
        }
        break;
    case kShip:
        m_shipPriority = rank;
        if (rankInTable(rank)) {
            m_shipBudget = kRankBudgets[row].shipBudget;
        }
        break;
    case kContacts:
        m_contactPriority = rank;
        // Here a rank outside the table leaves no contacts to choose.
        m_contactBudget = rankInTable(rank) ? kRankBudgets[row].contactBudget : 0;
        break;
    case kExperience: {
        m_experiencePriority = rank;
        // Ranks 0 to 4 index directly; rank 5 and anything out of range share the last row.
        const ExperienceRow& e =
            kExperienceRows[rank >= 0 && rank < 5 ? static_cast<size_t>(rank) : kExperienceRows.size() - 1];
        m_captainJobLevel = e.captainJobLevel;
        m_captainExperience = e.captainExperience;
        m_captainLevel = e.captainLevel;
        m_crewLevel = e.crewLevel;
        m_crewTalentCount = e.crewTalentCount;
        m_crewJobLevel = e.crewJobLevel;
        m_officerLevel = e.officerLevel;
        m_officerJobLevel = e.officerJobLevel;
        m_crewExperience = e.crewExperience;
        m_officerExperience = e.officerExperience;
        break;
    }
    default:
        break;
    }
}

// A ship model with id -1 counts as no ship.
bool KVEGameNewCharacterModel::shipIsChosen() const { return m_ship != nullptr && m_ship->getId() != -1; }

bool KVEGameNewCharacterModel::contactMayBeChosen(sg::SGObject* element, const Unlocks& unlocks) const
{
    auto* contact = dynamic_cast<KVEContactModel*>(element);
    if (contact == nullptr) {
        return false;
    }
    // An unlock id decides alone; the starting-contact flag matters only for contacts without one.
    if (contact->getUnlockId() != kNoUnlock) {
        return earned(unlocks, contact->getUnlockId());
    }
    return contact->getStartingContact() == 1;
}

int KVEGameNewCharacterModel::chosenContactCount() const
{
    return m_contacts != nullptr ? static_cast<int>(m_contacts->count()) : 0;
}

std::string KVEGameNewCharacterModel::getPriorityProblemIcon(int kind, const Unlocks& unlocks) const
{
    switch (kind) {
    case kAttributes:
        return budgetIcon(attributePointsSpent(), m_attributeBudget);
    case kSkills:
        return budgetIcon(skillPointsSpent(), m_skillBudget);
    case kShip:
        // The first problem found wins, and this test must lead because the next ones dereference
        // m_ship.
        if (!shipIsChosen()) {
            return "icon_ccfail_ship.png";
        }
        if (m_ship->getStartShipCost() > m_shipBudget) {
            return "icon_ccfail_budget.png";
        }
        if (!unlockAllows(unlocks, m_ship->getUnlockId())) {
            return "icon_ccfail_lock.png";
        }
        return "";
    case kContacts:
        // One contact that may not be chosen hides any problem with the count.
        for (int i = 0; i < chosenContactCount(); ++i) {
            if (!contactMayBeChosen(m_contacts->objectAtIndex(static_cast<unsigned>(i)), unlocks)) {
                return "icon_ccfail_lock.png";
            }
        }
        return budgetIcon(chosenContactCount(), m_contactBudget);
    default:
        return "";
    }
}

bool KVEGameNewCharacterModel::isCreationValid(const Unlocks& unlocks) const
{
    if (attributePointsSpent() != m_attributeBudget || skillPointsSpent() != m_skillBudget) {
        return false;
    }
    // The starting-ship flag is required here, while getPriorityProblemIcon has no icon for it.
    if (!shipIsChosen() || m_ship->getStartShipCost() > m_shipBudget || m_ship->getStartingShip() != 1 ||
        !unlockAllows(unlocks, m_ship->getUnlockId())) {
        return false;
    }
    if (chosenContactCount() != m_contactBudget) {
        return false;
    }
    for (int i = 0; i < chosenContactCount(); ++i) {
        if (!contactMayBeChosen(m_contacts->objectAtIndex(static_cast<unsigned>(i)), unlocks)) {
            return false;
        }
    }
    return true;
}

int KVEGameNewCharacterModel::getUnspentShipCredits() const
{
    // Never negative: with a budget of 375000, a ship costing 300000 leaves 75000 and one costing
    // 400000 leaves 0.
    if (m_ship == nullptr || m_ship->getStartShipCost() >= m_shipBudget) {
        return 0;
    }
    return m_shipBudget - m_ship->getStartShipCost();
}
