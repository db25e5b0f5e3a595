/*
 * Compares two crew members for sorting a crew list, and maps sort codes to the comparison to use.
 * Each comparison returns true when the left member must come before the right one. It tries its
 * keys in turn, moves on only while they are equal, and leaves the last word to the row ids. The
 * two lookup functions hand these comparisons out as KVCrewOrder values, and nothing here changes
 * a member.
 */
#include "models/crew/KVCrewOrder.h"

#include <tuple>

#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEJobModel.h"
#include "rules/KVNameOrder.h"

namespace {

// The cast is unchecked and the result is used without a null test, so a list sorted this way must
// hold only KVEGameCharacterModel objects.
const KVEGameCharacterModel* crewOrderMember(sg::SGObject* object)
{
    return static_cast<const KVEGameCharacterModel*>(object);
}

// One non-zero weapon skill in the job row is enough, and a negative one counts too. A member
// without job skills is no fighter.
bool crewOrderIsFighter(const KVEGameCharacterModel* m)
{
    const KVEJobModel* skills = m->getJobSkills();
    return skills != nullptr &&
           (skills->getSkHeavyFirearms() != 0 || skills->getSkLightFirearms() != 0 || skills->getSkMelee() != 0);
}

// The last word of every order: the member's own row id, then its
// character row's (members not yet written share the first).
bool crewOrderIdFirst(const KVEGameCharacterModel* a, const KVEGameCharacterModel* b)
{
    if (a->getId() != b->getId()) {
        return a->getId() < b->getId();
    }
    // Gives false when both ids match, as a strict ordering needs for a member compared with
    // itself.
    return a->getGameCharacterId() < b->getGameCharacterId();
}

// A value over its maximum in single precision; a maximum of 0 or below is
// an empty bar.
float crewOrderRatio(int value, int maximum)
{
    // 15 of 20 gives 0.75. The test also keeps out 0/0, whose NaN would differ from every value
    // and break the ordering.
    return maximum > 0 ? static_cast<float>(value) / static_cast<float>(maximum) : 0.0f;
}

int crewOrderNames(const KVEGameCharacterModel* a, const KVEGameCharacterModel* b)
{
    return compareNames(a->getDisplayName(), b->getDisplayName());
}

// The maxima come from the member's kind; a member without one has none.
int crewOrderMaxHealth(const KVEGameCharacterModel* m)
{
    return m->getCharacterType() != nullptr ? m->getMaxHealth() : 0;
}

int crewOrderMaxSpirit(const KVEGameCharacterModel* m)
{
    return m->getCharacterType() != nullptr ? m->getMaxSpirit() : 0;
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
    // Type and experience rank fighters only; the others go straight to the ids.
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
    // Only the name order is flipped: equal names still go lowest id first, so this is not an
    // exact reverse of the ascending list.
    return d != 0 ? d > 0 : crewOrderIdFirst(crewOrderMember(left), crewOrderMember(right));
}

bool compareCrewByJob(sg::SGObject* left, sg::SGObject* right)
{
    const KVEGameCharacterModel* a = crewOrderMember(left);
    const KVEGameCharacterModel* b = crewOrderMember(right);
    if (a->getCrewTypeId() != b->getCrewTypeId()) {
        return a->getCrewTypeId() < b->getCrewTypeId();
    }
    // Within one crew type the job name decides; equal names go on to experience, where the higher
    // value comes first.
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
    // The lowest creation turn leads, and higher experience splits members of the same turn.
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
    // Crew type 1 leads whatever its pay, and members of that type are ordered among themselves by
    // id alone.
    const bool ca = a->getCrewTypeId() == 1;
    const bool cb = b->getCrewTypeId() == 1;
    if (ca != cb) {
        return ca;
    }
    if (!ca) {
        if (a->getPayRate() != b->getPayRate()) {
            return a->getPayRate() > b->getPayRate();
        }
        // Unlike in the other orders, less experience comes first here, among members of equal
        // pay.
        if (a->getExperience() != b->getExperience()) {
            return a->getExperience() < b->getExperience();
        }
    }
    return crewOrderIdFirst(a, b);
}

bool crewSortByLevel(sg::SGObject* left, sg::SGObject* right)
{
    const KVEGameCharacterModel* a = crewOrderMember(left);
    const KVEGameCharacterModel* b = crewOrderMember(right);
    if (a->getCrewTypeId() != b->getCrewTypeId()) {
        return a->getCrewTypeId() < b->getCrewTypeId();
    }
    // Experience stands in for the level; no level value is read.
    if (a->getExperience() != b->getExperience()) {
        return a->getExperience() > b->getExperience();
    }
    return crewOrderIdFirst(a, b);
}

bool compareCrewByHealthRatio(sg::SGObject* left, sg::SGObject* right)
{
    const KVEGameCharacterModel* a = crewOrderMember(left);
    const KVEGameCharacterModel* b = crewOrderMember(right);
    // The lowest ratio comes first: 5 of 20 (0.25) is listed before 9 of 10 (0.9). A member
    // without a maximum counts as 0 and so joins the front.
    const float ra = crewOrderRatio(a->getHealth(), crewOrderMaxHealth(a));
    const float rb = crewOrderRatio(b->getHealth(), crewOrderMaxHealth(b));
    if (ra != rb) {
        return ra < rb;
    }
    // Equal ratios are split by the raw spirit value, higher first, not by its ratio.
    if (a->getSpirit() != b->getSpirit()) {
        return a->getSpirit() > b->getSpirit();
    }
    return crewOrderIdFirst(a, b);
}

bool compareCrewBySpiritRatio(sg::SGObject* left, sg::SGObject* right)
{
    const KVEGameCharacterModel* a = crewOrderMember(left);
    const KVEGameCharacterModel* b = crewOrderMember(right);
    const float ra = crewOrderRatio(a->getSpirit(), crewOrderMaxSpirit(a));
    const float rb = crewOrderRatio(b->getSpirit(), crewOrderMaxSpirit(b));
    if (ra != rb) {
        return ra < rb;
    }
    // The mirror of the health order: raw health, higher first, splits equal spirit ratios.
    if (a->getHealth() != b->getHealth()) {
        return a->getHealth() > b->getHealth();
    }
    return crewOrderIdFirst(a, b);
}

// A code without a case, such as 0 or 1, gives the level order.
KVCrewOrder crewManifestOrderForSortCode(int code)
{
    switch (code) {
    case 2: return compareCrewByNameAscending;
    case 3: return compareCrewByNameDescending;
    case 4: return compareCrewByJob;
    case 5: return compareCrewByRecruitment;
    case 6: return compareCrewBySalary;
    case 7: return compareCrewByHealthRatio;
    case 8: return compareCrewBySpiritRatio;
    default: return crewSortByLevel;
    }
}

// Modes 2 to 6 match the codes of crewManifestOrderForSortCode, but 7 and 8 have no case here and
// give fighters first, so the two numberings are not interchangeable.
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

// Cycles through 0 to 4: 3 gives 4, and 4 wraps to 0, as does a mark above 4.
int nextCrewStarMark(int mark)
{
    const int next = mark + 1;
    return next > 4 ? 0 : next;
}
