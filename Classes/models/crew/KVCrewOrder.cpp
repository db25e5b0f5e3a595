#include "models/crew/KVCrewOrder.h"

#include <tuple>

#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEJobModel.h"
#include "rules/KVNameOrder.h"

namespace {

const KVEGameCharacterModel* crewOrderMember(sg::SGObject* object)
{
    return static_cast<const KVEGameCharacterModel*>(object);
}

bool crewOrderIsFighter(const KVEGameCharacterModel* m)
{
    const KVEJobModel* skills = m->getJobSkills();
    return skills != nullptr &&
           (skills->getSkHeavyFirearms() != 0 || skills->getSkLightFirearms() != 0 || skills->getSkMelee() != 0);
}

// The last word of every order: the member's id.
bool crewOrderIdFirst(const KVEGameCharacterModel* a, const KVEGameCharacterModel* b)
{
    return a->getGameCharacterId() < b->getGameCharacterId();
}

int crewOrderNames(const KVEGameCharacterModel* a, const KVEGameCharacterModel* b)
{
    return compareNames(a->getDisplayName(), b->getDisplayName());
}

}  // namespace

bool compareCrewFightersFirst(sg::SGObject* left, sg::SGObject* right)
{
    const KVEGameCharacterModel* a = crewOrderMember(left);
    const KVEGameCharacterModel* b = crewOrderMember(right);
    const bool fa = crewOrderIsFighter(a);
    const bool fb = crewOrderIsFighter(b);
    if (fa != fb) {
        return fa;
    }
    if (fa) {
        if (a->getCrewTypeId() != b->getCrewTypeId()) {
            return a->getCrewTypeId() < b->getCrewTypeId();
        }
        if (a->getExperience() != b->getExperience()) {
            return a->getExperience() > b->getExperience();
        }
    }
    return crewOrderIdFirst(a, b);
}

bool compareCrewByNameAscending(sg::SGObject* left, sg::SGObject* right)
{
    const int d = crewOrderNames(crewOrderMember(left), crewOrderMember(right));
    return d != 0 ? d < 0 : crewOrderIdFirst(crewOrderMember(left), crewOrderMember(right));
}

bool compareCrewByNameDescending(sg::SGObject* left, sg::SGObject* right)
{
    const int d = crewOrderNames(crewOrderMember(left), crewOrderMember(right));
    return d != 0 ? d > 0 : crewOrderIdFirst(crewOrderMember(left), crewOrderMember(right));
}

bool compareCrewByJob(sg::SGObject* left, sg::SGObject* right)
{
    const KVEGameCharacterModel* a = crewOrderMember(left);
    const KVEGameCharacterModel* b = crewOrderMember(right);
    if (a->getCrewTypeId() != b->getCrewTypeId()) {
        return a->getCrewTypeId() < b->getCrewTypeId();
    }
    if (const int d = compareNames(a->getJobName(), b->getJobName()); d != 0) {
        return d < 0;
    }
    if (a->getExperience() != b->getExperience()) {
        return a->getExperience() > b->getExperience();
    }
    return crewOrderIdFirst(a, b);
}

bool compareCrewByRecruitment(sg::SGObject* left, sg::SGObject* right)
{
    const KVEGameCharacterModel* a = crewOrderMember(left);
    const KVEGameCharacterModel* b = crewOrderMember(right);
    if (a->getCreatedTurn() != b->getCreatedTurn()) {
        return a->getCreatedTurn() < b->getCreatedTurn();
    }
    if (a->getExperience() != b->getExperience()) {
        return a->getExperience() > b->getExperience();
    }
    return crewOrderIdFirst(a, b);
}

bool compareCrewBySalary(sg::SGObject* left, sg::SGObject* right)
{
    const KVEGameCharacterModel* a = crewOrderMember(left);
    const KVEGameCharacterModel* b = crewOrderMember(right);
    const bool ca = a->getCrewTypeId() == 1;
    const bool cb = b->getCrewTypeId() == 1;
    if (ca != cb) {
        return ca;
    }
    if (!ca) {
        if (a->getPayRate() != b->getPayRate()) {
            return a->getPayRate() > b->getPayRate();
        }
        if (a->getExperience() != b->getExperience()) {
            return a->getExperience() < b->getExperience();
        }
    }
    return crewOrderIdFirst(a, b);
}

KVCrewOrder crewOrderForSortMode(int mode)
{
    switch (mode) {
    case 2: return compareCrewByNameAscending;
    case 3: return compareCrewByNameDescending;
    case 4: return compareCrewByJob;
    case 5: return compareCrewByRecruitment;
    case 6: return compareCrewBySalary;
    default: return compareCrewFightersFirst;
    }
}

int nextCrewStarMark(int mark)
{
    const int next = mark + 1;
    return next > 4 ? 0 : next;
}
