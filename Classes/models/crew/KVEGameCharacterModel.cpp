/*
 * Turns a crew member's stored columns into the numbers the game plays with, and prepares that
 * member for crew combat. A read goes from a column through a cap or a job bonus and the effect
 * sum to a getter, and maximum health, spirit, initiative and weapon accuracy build on those
 * getters. The effect sum and job bonuses are shared by nearly all of this and are read without a
 * null check, so init must have succeeded first. Maximum health and spirit, and the restore
 * methods that use them, also need the character type attached. For combat, the slot choice comes
 * before the default loadout, because the heavy weapon handed out depends on the stored slot.
 */
#include "models/crew/KVEGameCharacterModel.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVETalentModel.h"
#include "rules/KVRules.h"

namespace {

// These numbers are the argument of getAttribute and must agree with the cases of its switch.
constexpr int kStrength = 1;
constexpr int kQuickness = 2;
constexpr int kFortitude = 3;
constexpr int kWisdom = 4;
constexpr int kCharisma = 5;
constexpr int kResilience = 6;

// Skill numbers as ownSkillField and kSkillKeys count them; they are not consecutive here, since
// number 5 (tactics) has no use in this code.
constexpr int kLightFirearms = 1;
constexpr int kHeavyFirearms = 2;
constexpr int kMelee = 3;
constexpr int kEvasion = 4;
constexpr int kStealth = 6;

// Skill keys by skill number 1 to 17.
constexpr std::array<const char*, 17> kSkillKeys = {
    "SKILLS_LIGHT_FIREARMS", "SKILLS_HEAVY_FIREARMS", "SKILLS_MELEE",      "SKILLS_EVASION",    "SKILLS_TACTICS",
    "SKILLS_STEALTH",        "SKILLS_PILOT",          "SKILLS_SHIPOPS",    "SKILLS_GUNNERY",    "SKILLS_REPAIR",
    "SKILLS_ELECTRONICS",    "SKILLS_NAVIGATION",     "SKILLS_DOCTOR",     "SKILLS_COMMAND",    "SKILLS_NEGOTIATE",
    "SKILLS_INTIMIDATE",     "SKILLS_EXPLORER",
};

// Weapon kinds (weaponType).
constexpr int kBlade = 1;
constexpr int kRifle = 2;
constexpr int kPistol = 3;
constexpr int kLongRifle = 4;
constexpr int kHeavyRifle = 5;
constexpr int kOffhandBlade = 6;

// Talents of the crew-combat talent walks.
constexpr int kCrewCombatAction = -1;
// Talents with these two action types vote for a slot in computePreferredPosition just as
// crew-combat ones do, but equipCombatDefaults does not score them.
constexpr int kPositionActionA = 27;
constexpr int kPositionActionB = 29;
// Compared with the talent type, not the action type: a talent of this type casts no vote even
// when its action type qualifies.
constexpr int kPositionlessTalent = 295;

// Without a weapon, these jobs put a character at the front.
bool isFrontJob(int job)
{
    switch (job) {
    case 6:
    case 8:
    case 9:
    case 10:
    case 11:
    case 15:
    case 25:
    case 39: return true;
    default: return false;
    }
}

// Kept out of isFrontJob because it counts only as the primary job; the second and third jobs are
// not compared with it.
constexpr int kFrontPrimaryJob = 1012;

// The machine kind's fixed loadout.
constexpr int kMachineWeapon = 204;
constexpr int kMachineArmor = 102;

// Basic attacks by weapon kind.
constexpr int kBladeAttack = 18;
constexpr int kVatGrownBladeAttack = 333;
constexpr int kPistolAttack = 19;
constexpr int kRifleAttack = 20;
constexpr int kHeavyRifleAttack = 308;
constexpr int kLongRifleAttack = 309;

constexpr int kSniperJob = 7;

// Hits from this much damage up shake a character's spirit.
constexpr int kSpiritDamage = 6;
// Morale codes of the effect sum that change a loss of spirit.
constexpr int kMoraleSometimesDouble = 31;
constexpr int kMoraleHalf = 38;
constexpr int kMoraleDouble = 90;
constexpr int kMoraleSometimesNone = 97;
constexpr int kMoraleFloor50 = 101;
constexpr int kMoraleThreeQuarters = 151;
constexpr int kMoraleFloorSpirit = 50;

constexpr int kCappedInitiative = 8;

// An empty slot has two forms, a null pointer and a model with id -1, and both must count as
// carrying nothing.
bool isPresent(const KVEWeaponModel* weapon) { return weapon != nullptr && weapon->getId() != -1; }

// Null gives 0, which matches no weapon kind. The id is not looked at, so callers that care about
// an empty weapon must also ask isPresent.
int weaponTypeOf(const KVEWeaponModel* weapon) { return weapon != nullptr ? weapon->getWeaponType() : 0; }

// Everything except the two blade kinds counts as ranged, even 0, so callers test for presence
// before they trust the answer.
bool isRangedType(int weaponType) { return weaponType != kBlade && weaponType != kOffhandBlade; }

KVEWeaponModel* noWeapon()
{
    KVEWeaponModel* weapon = KVEWeaponModel::create();
    weapon->setId(-1);
    return weapon;
}

// maxHealth and maxSpirit: trunc(F * (a * 2 + b * 3.5)) in single precision,
// F the kind's percentage over 100 computed in double and then narrowed, with
// the kind's floor truncated from its double.
int maxPoints(int doubled, int weighted, double factorPercent, double floorValue)
{
    // With doubled 10, weighted 8 and a factor of 150 percent, the sum is 20 + 28 = 48 and the
    // result 72; a floor of 80 would win instead. Since the product is truncated, a change of
    // precision or of the order of the steps can shift a result by a whole point.
    const float sum = static_cast<float>(doubled) * 2.0f + static_cast<float>(weighted) * 3.5f;
    const float factor = static_cast<float>(factorPercent / 100.0);
    const float scaled = factor * sum;
    return std::max(static_cast<int>(scaled), static_cast<int>(floorValue));
}

}  // namespace

KVEGameCharacterModel::~KVEGameCharacterModel()
{
    // Each retained member of the class is set to null here, so a newly added one needs its own
    // line in this list.
    retainMember<KVEWeaponModel>(m_weapon1, nullptr);
    retainMember<KVEWeaponModel>(m_weapon2, nullptr);
    retainMember<KVEArmorModel>(m_armor, nullptr);
    retainMember<KVEGearModel>(m_gear1, nullptr);
    retainMember<KVEGearModel>(m_gear2, nullptr);
    retainMember<KVEGearModel>(m_gear3, nullptr);
    retainMember<KVECharacterTypeModel>(m_characterType, nullptr);
    retainMember<sg::SGObject>(m_combatObject, nullptr);
    retainMember<KVEEffectModel>(m_effectTotal, nullptr);
    retainMember<sg::SGArray>(m_traits, nullptr);
    retainMember<KVECharacterLevelModel>(m_levelInfo, nullptr);
    retainMember<KVECharacterLevelModel>(m_nextLevelInfo, nullptr);
    retainMember<sg::SGArray>(m_talents, nullptr);
    retainMember<sg::SGArray>(m_effects, nullptr);
    retainMember<KVEJobModel>(m_jobSkills, nullptr);
    retainMember<sg::SGObject>(m_extraObject, nullptr);
}

bool KVEGameCharacterModel::init()
{
    // A failed base init returns before the effect sum and job row exist, so the object must not
    // be used after false.
    if (!KVEGameCharacterModelBase::init()) {
        return false;
    }
    m_characterId = 0;
    m_health = 0;
    m_spirit = 0;
    m_experience = 0;
    m_armorId = 0;
    m_weapon1Id = 0;
    m_weapon2Id = 0;
    // 0 is a real slot (the front), so -1 is what says that no slot has been chosen yet.
    m_preferredPosition = -1;
    m_move1Id = 0;
    m_move2Id = 0;
    m_move3Id = 0;
    m_level = 0;
    m_status = 0;
    m_tileX = 0;
    m_tileY = 0;
    m_facingDir = 0;
    m_jobName = "";
    m_characterPlayerId = 0;
    m_slot = -1;
    m_initScore = 0;
    m_initiativeCapped = false;
    m_jobLevelTotal = 0;
    m_talentCount = 0;
    m_jobType2 = 0;
    m_jobType3 = 0;
    m_extraValue1 = 0;
    m_extraFlag1 = false;
    m_extraValue2 = 0;
    m_payDue = false;
    // The attribute getters, loseSpirit and rollInitiative dereference this sum directly, so a
    // character without effects still needs an empty one.
    setEffectTotal(KVEEffectModel::create());
    setTraits(sg::SGArray::createWithCapacity(5));
    // getSkill adds from this row without a null check, so a character without jobs keeps an empty
    // row rather than null.
    setJobSkills(KVEJobModel::create());
    return true;
}

// Attributes

int KVEGameCharacterModel::effectiveAttribute(int column, int bonus) const
{
    // The cap falls on the column alone, before the bonus: column 34 with bonus 3 gives 33, so an
    // effective value can exceed 30. A negative bonus can also take it below 0.
    return std::min(column, kAttributeCap) + bonus;
}

int KVEGameCharacterModel::getAttQuickness() const
{
    return effectiveAttribute(m_attQuickness, m_effectTotal->getAttQuickness());
}

int KVEGameCharacterModel::getAttStrength() const
{
    return effectiveAttribute(m_attStrength, m_effectTotal->getAttStrength());
}

int KVEGameCharacterModel::getAttFortitude() const
{
    // The floor is applied last, so it also holds against penalties: column 3 with bonus -4 gives
    // -1, which becomes 2. The other attributes have no floor.
    return std::max(effectiveAttribute(m_attFortitude, m_effectTotal->getAttFortitude()), kFortitudeFloor);
}

int KVEGameCharacterModel::getAttWisdom() const
{
    return effectiveAttribute(m_attWisdom, m_effectTotal->getAttWisdom());
}

int KVEGameCharacterModel::getAttCharisma() const
{
    return effectiveAttribute(m_attCharisma, m_effectTotal->getAttCharisma());
}

int KVEGameCharacterModel::getAttResilience() const
{
    return effectiveAttribute(m_attResilience, m_effectTotal->getAttResilience());
}

int KVEGameCharacterModel::getAttribute(int attribute) const
{
    switch (attribute) {
    case kStrength: return getAttStrength();
    case kQuickness: return getAttQuickness();
    case kFortitude: return getAttFortitude();
    case kWisdom: return getAttWisdom();
    case kCharisma: return getAttCharisma();
    case kResilience: return getAttResilience();
    default: return 0;
    }
}

// Skills

int* KVEGameCharacterModel::ownSkillField(int skill)
{
    // The one place that ties a skill number to its column; reading and writing both go through
    // it, and its order must match kSkillKeys.
    switch (skill) {
    case 1: return &m_skLightFirearms;
    case 2: return &m_skHeavyFirearms;
    case 3: return &m_skMelee;
    case 4: return &m_skEvasion;
    case 5: return &m_skTactics;
    case 6: return &m_skStealth;
    case 7: return &m_skPilot;
    case 8: return &m_skShipOps;
    case 9: return &m_skGunnery;
    case 10: return &m_skRepair;
    case 11: return &m_skElectronics;
    case 12: return &m_skNavigation;
    case 13: return &m_skDoctor;
    case 14: return &m_skCommand;
    case 15: return &m_skNegotiate;
    case 16: return &m_skIntimidate;
    case 17: return &m_skExplorer;
    default: return nullptr;
    }
}

int KVEGameCharacterModel::getSkill(int skill) const
{
    // The cast only lets a const method share the lookup; the result is held as a pointer to
    // const, so nothing is written through it.
    const int* own = const_cast<KVEGameCharacterModel*>(this)->ownSkillField(skill);
    return own != nullptr ? *own + m_jobSkills->getSkill(skill) : 0;
}

void KVEGameCharacterModel::setOwnSkill(int skill, int value)
{
    // Writes the column without the job bonus, whereas getSkill reads with it. With a bonus of 2,
    // storing 4 reads back as 6, so a value from getSkill must not be stored here unchanged or the
    // bonus would count twice.
    if (int* own = ownSkillField(skill)) {
        *own = value;
    }
}

int KVEGameCharacterModel::getSkillByKey(const std::string& key) const
{
    if (key == "SKILLS_GRENADES") {
        // This key has no column and is missing from kSkillKeys, so it is answered before the
        // search. Each of the three values already includes its job bonus.
        return std::max({getSkill(kHeavyFirearms), getSkill(kLightFirearms), getSkill(kMelee)});
    }
    for (size_t i = 0; i < kSkillKeys.size(); ++i) {
        if (key == kSkillKeys[i]) {
            // The array counts from 0 and skills from 1: "SKILLS_MELEE" sits at index 2 and is
            // skill 3.
            return getSkill(static_cast<int>(i) + 1);
        }
    }
    return 0;
}

int KVEGameCharacterModel::getSkillForTalent(const KVETalentModel* talent) const
{
    return getSkillByKey(talent->getSkillType());
}

// Health and spirit

int KVEGameCharacterModel::getMaxHealth() const
{
    // Fortitude weighs more than strength, 3.5 against 2 per point. Both are effective values, so
    // the maximum moves whenever the effect sum changes.
    return maxPoints(getAttribute(kStrength), getAttribute(kFortitude), m_characterType->getHPFactor(),
                     m_characterType->getHPFactor2());
}

int KVEGameCharacterModel::getMaxSpirit() const
{
    return maxPoints(getAttribute(kWisdom), getAttribute(kResilience), m_characterType->getMPFactor(),
                     m_characterType->getMPFactor2());
}

int KVEGameCharacterModel::takeDamage(int amount)
{
    m_health = std::max(m_health - amount, 0);
    // Health is tested after the subtraction, so a hit that brings the character to 0 costs no
    // spirit.
    if (amount < kSpiritDamage || m_health < 1) {
        return 0;
    }
    // Integer division: a hit of 7 gives 7, 3, 2 or 1 for the divisors 1 to 4. The threshold of 6
    // keeps the quotient at 1 or more.
    const int spiritAmount = amount / (randomBelow(4) + 1);
    loseSpirit(spiritAmount);
    // The drawn amount goes back, not what loseSpirit made of it: with the doubling morale code a
    // draw of 3 takes up to 6 spirit, yet 3 is returned.
    return spiritAmount;
}

int KVEGameCharacterModel::loseSpirit(int amount)
{
    int lost = amount;
    switch (m_effectTotal->getMoraleCode()) {
    case kMoraleSometimesDouble: lost = coinFlip() ? amount * 2 : amount; break;
    // Rounds down, so a loss of 5 becomes 2 and a loss of 1 costs nothing.
    case kMoraleHalf: lost = amount / 2; break;
    case kMoraleDouble: lost = amount * 2; break;
    case kMoraleSometimesNone: lost = coinFlip() ? 0 : amount; break;
    case kMoraleFloor50:
        if (m_spirit - amount < kMoraleFloorSpirit) {
            m_spirit = kMoraleFloorSpirit;
            lost = 0;
        }
        break;
    // The fraction is dropped: an amount of 5 gives 3.75 and costs 3.
    case kMoraleThreeQuarters: lost = static_cast<int>(static_cast<float>(amount) * 0.75f); break;
    default: break;
    }
    m_spirit = std::max(m_spirit - lost, 0);
    return lost;
}

void KVEGameCharacterModel::restoreHealth(int amount)
{
    // The limit is worked out anew on each call, so it follows the current attributes and effects
    // rather than a stored maximum.
    m_health = std::min(m_health + amount, getMaxHealth());
}

void KVEGameCharacterModel::restoreSpirit(int amount)
{
    m_spirit = std::min(m_spirit + amount, getMaxSpirit());
}

// Jobs and traits

bool KVEGameCharacterModel::hasJob(int jobType) const
{
    // Unused job fields hold 0, so asking for job 0 gives true whenever one of them is empty.
    return jobType == m_jobType || jobType == m_jobType2 || jobType == m_jobType3;
}

KVEGameCharacterTraitModel* KVEGameCharacterModel::getTrait(int traitId) const
{
    if (m_traits == nullptr) {
        return nullptr;
    }
    // The cast below is unchecked, so the array must hold nothing but trait rows.
    for (sg::SGObject* object : *m_traits) {
        auto* trait = static_cast<KVEGameCharacterTraitModel*>(object);
        if (trait->getTraitId() == traitId) {
            return trait;
        }
    }
    return nullptr;
}

bool KVEGameCharacterModel::hasTrait(int traitId) const { return getTrait(traitId) != nullptr; }

// Equipment and effects

void KVEGameCharacterModel::addCharacterEffect(KVEEffectModel* effect)
{
    // The list is made on the first effect, so a null list means none has been added this way.
    // List and sum must change together, or the sum no longer matches its rows. Nothing looks for
    // duplicates: an effect added twice is entered twice.
    if (m_effects == nullptr) {
        setEffects(sg::SGArray::create());
    }
    m_effects->addObject(effect);
    m_effectTotal->addEffect(effect);
}

// Crew combat

int KVEGameCharacterModel::computePreferredPosition()
{
    // One vote counter per slot, front to back. Talents vote first, then the weapons; the slot
    // with the most votes wins.
    std::array<int, 4> counters{};
    if (m_talents != nullptr) {
        for (sg::SGObject* object : *m_talents) {
            // A null entry ends the walk, so talents behind it cast no vote.
            if (object == nullptr) {
                break;
            }
            auto* talent = static_cast<KVETalentModel*>(object);
            const int action = talent->getActionType();
            const bool positional = action == kCrewCombatAction || action == kPositionActionA ||
                                    action == kPositionActionB;
            if (!positional || talent->getTalentType() == kPositionlessTalent) {
                continue;
            }
            // Clamping to 0..3 keeps the index inside the counters: a range of 2 to 5 votes for
            // slots 2 and 3. A range whose minimum lies above its maximum votes for nothing.
            for (int position = std::max(talent->getUseMinPos(), 0); position <= std::min(talent->getUseMaxPos(), 3);
                 ++position) {
                ++counters[position];
            }
        }
    }

    // This is not a vote: it only decides from which end the slots are scanned, and so who wins a
    // tie.
    bool front = false;
    if (!isPresent(m_weapon1)) {
        // Without a first weapon the jobs cast no votes either; they only settle the direction of
        // the tie-break.
        front = isFrontJob(m_jobType) || m_jobType == kFrontPrimaryJob || isFrontJob(m_jobType2) ||
                isFrontJob(m_jobType3);
    } else {
        switch (m_weapon1->getWeaponType()) {
        case kBlade:
            ++counters[0];
            ++counters[1];
            front = true;
            break;
        case kRifle:
            ++counters[2];
            ++counters[3];
            break;
        case kPistol:
        case kHeavyRifle:
            ++counters[1];
            ++counters[2];
            front = true;
            break;
        case kLongRifle: ++counters[3]; break;
        default: break;
        }
    }
    // Counted on top of the first weapon. A rifle with an off-hand blade gives votes of 0, 1, 2, 1
    // and so slot 2, if no talent votes.
    if (isPresent(m_weapon2) && m_weapon2->getWeaponType() == kOffhandBlade) {
        ++counters[1];
        ++counters[2];
        front = true;
    }

    int best = 0;
    if (front) {
        // The strict comparison leaves a tie with the slot nearest the front: a pistol alone votes
        // 0, 1, 1, 0 and gives slot 1. Without any votes the result is 0.
        for (int position = 1; position < 4; ++position) {
            if (counters[position] > counters[best]) {
                best = position;
            }
        }
    } else {
        // The same scan from the back, so ties go to the rearmost slot: a rifle alone votes 0, 0,
        // 1, 1 and gives slot 3. Without any votes the result is 3.
        best = 3;
        for (int position = 2; position >= 0; --position) {
            if (counters[position] > counters[best]) {
                best = position;
            }
        }
    }
    m_preferredPosition = best;
    for (int position = 0; position < 4; ++position) {
        // Kept so that getPositionVotes can still report the counts behind this choice; each new
        // choice overwrites them.
        m_positionVotes[position] = counters[position];
    }
    return best;
}

int KVEGameCharacterModel::getInitiativeMin() const
{
    // Both divisions round down: wisdom 9 and quickness 8 give 17 / 2 = 8, and then 8 / 2 + 1 = 5.
    const int half = (getAttribute(kWisdom) + getAttribute(kQuickness)) / 2;
    return std::max(half / 2 + 1, 1);
}

void KVEGameCharacterModel::rollInitiative()
{
    const int half = (getAttribute(kWisdom) + getAttribute(kQuickness)) / 2;
    // Armour is optional here, and a character without any simply gets no armour initiative.
    const int armorInitiative = m_armor != nullptr ? m_armor->getInitScore() : 0;
    int value = m_effectTotal->getInitBonus() + armorInitiative + rollHalfToFull(half);
    value = std::max(value, 1);
    if (m_initiativeCapped) {
        value = std::min(value, kCappedInitiative);
    }
    // Cleared even when the roll stayed under the cap, so the cap lasts for exactly one roll. A
    // total of 10 is stored as 8 this time, and the next roll is free again.
    m_initiativeCapped = false;
    setInitScore(value);
}

int KVEGameCharacterModel::getWeaponAttribute(const KVEWeaponModel* weapon) const
{
    // The weapon is dereferenced at once, so callers must pass one; null is not taken as an empty
    // slot here.
    switch (weapon->getWeaponType()) {
    case kBlade: return weapon->getMass() == 0 ? getAttribute(kStrength) : getAttribute(kQuickness);
    case kRifle:
    case kHeavyRifle: return getAttribute(kStrength);
    case kPistol:
    case kLongRifle:
    case kOffhandBlade:
    case 7: return getAttribute(kQuickness);
    default: return 0;
    }
}

KVEWeaponModel* KVEGameCharacterModel::getCarriedWeaponForTalent(const KVETalentModel* talent) const
{
    const std::string skill = talent->getSkillType();
    const bool hasFirst = isPresent(m_weapon1);
    const bool hasSecond = isPresent(m_weapon2);
    // Either kind of blade will do, and the first slot goes before the second.
    if (skill == "SKILLS_MELEE") {
        if (hasFirst && !isRangedType(m_weapon1->getWeaponType())) {
            return m_weapon1;
        }
        if (hasSecond && !isRangedType(m_weapon2->getWeaponType())) {
            return m_weapon2;
        }
        return nullptr;
    }
    if (skill == "SKILLS_LIGHT_FIREARMS") {
        // Only the first slot is looked at, so a pistol in the second slot does not serve a
        // light-firearms talent.
        return hasFirst && m_weapon1->getWeaponType() == kPistol ? m_weapon1 : nullptr;
    }
    if (skill == "SKILLS_HEAVY_FIREARMS") {
        const int firstType = weaponTypeOf(m_weapon1);
        // A pistol in the first slot rules out heavy talents altogether; the second slot is not
        // tried.
        if (hasFirst && firstType == kPistol) {
            return nullptr;
        }
        // A long rifle cannot serve talents whose minimum position is 2 or more.
        // equipCombatDefaults takes this into account when it picks a heavy weapon.
        if (talent->getMinPos() > 1 && firstType == kLongRifle) {
            return nullptr;
        }
        if (hasFirst && isRangedType(firstType)) {
            return m_weapon1;
        }
        // Reached when the first slot is empty or holds a blade, so a ranged weapon in the second
        // slot can still be used.
        if (hasSecond && isRangedType(m_weapon2->getWeaponType())) {
            return m_weapon2;
        }
        return nullptr;
    }
    // Every other skill key ends here, "SKILLS_RANGED" included, so callers must expect null.
    return nullptr;
}

void KVEGameCharacterModel::equipCombatDefaults(const KVECombatArmory& armory, sg::SGArray* talents, int groupId)
{
    // Machines return early: whatever they carried is replaced, and their talent list gets no
    // basic attack.
    if (m_characterId == kMachine) {
        setWeapon1(armory.weapon(kMachineWeapon));
        m_weapon2Id = 0;
        setWeapon2(noWeapon());
        setArmor(armory.armor(kMachineArmor));
        return;
    }

    int light = 0;
    int heavy = 0;
    int melee = 0;
    const int lightSkill = getSkill(kLightFirearms);
    const int heavySkill = getSkill(kHeavyFirearms);
    const int meleeSkill = getSkill(kMelee);
    // The strongest skill starts its weapon kind with 5 points. Light firearms win every tie for
    // the top, while melee must be strictly best; light 4, heavy 6 and melee 6 therefore give the
    // points to heavy.
    if (lightSkill >= meleeSkill && lightSkill >= heavySkill) {
        light = 5;
    } else if (meleeSkill > lightSkill && meleeSkill > heavySkill) {
        melee = 5;
    } else {
        heavy = 5;
    }
    // Looks at job bonuses only, not at the character's own columns; it later decides whether
    // heavy armour is considered.
    const bool jobWeapon = m_jobSkills->getSkill(kLightFirearms) > 0 || m_jobSkills->getSkill(kMelee) > 0 ||
                           m_jobSkills->getSkill(kHeavyFirearms) > 0;

    bool secondRank = false;
    if (talents != nullptr) {
        for (sg::SGObject* object : *talents) {
            auto* talent = static_cast<KVETalentModel*>(object);
            if (talent->getActionType() != kCrewCombatAction || talent->getJobType() == 0) {
                continue;
            }
            const std::string skill = talent->getSkillType();
            if (skill == "SKILLS_LIGHT_FIREARMS") {
                light += 3;
            } else if (skill == "SKILLS_MELEE") {
                melee += 3;
            } else if (skill == "SKILLS_HEAVY_FIREARMS") {
                // At 3 points per talent, two talents of one kind (6) outweigh the best skill (5),
                // while a single one does not.
                heavy += 3;
            }
            // "SKILLS_RANGED" adds no points to any kind, but such a talent can still mark the
            // second rank.
            const bool weaponSkill = skill == "SKILLS_LIGHT_FIREARMS" || skill == "SKILLS_MELEE" ||
                                     skill == "SKILLS_HEAVY_FIREARMS" || skill == "SKILLS_RANGED";
            if (weaponSkill && talent->getMinPos() == 2) {
                secondRank = true;
            }
        }
    }

    enum class Kind { Light, Melee, Heavy };
    Kind kind = Kind::Heavy;
    int best = heavy;
    // Ties resolve differently from the skill ranking above: light still comes first, but melee
    // now beats heavy. Light 5 with melee 6 and heavy 6 gives melee.
    if (light >= melee && light >= heavy) {
        kind = Kind::Light;
        best = light;
    } else if (melee >= heavy && melee > light) {
        kind = Kind::Melee;
        best = melee;
    }

    // A slot is empty when its id is 0, when the column was never written
    // (read as -1) or when the id names no row of the data: such a member
    // carries nothing and is armed from the group like any other.
    const bool noFirstWeapon = m_weapon1Id <= 0 || (m_weapon1 != nullptr && m_weapon1->getId() == -1);
    const bool noSecondWeapon = m_weapon2Id <= 0 || (m_weapon2 != nullptr && m_weapon2->getId() == -1);
    // The second slot is only touched when the first is empty; a character with a first weapon
    // keeps both slots as they are.
    if (noFirstWeapon) {
        switch (kind) {
        case Kind::Light:
            setWeapon1(armory.weaponOfGroup(kPistol, groupId));
            // Any melee points at all, even from a single talent, add an off-hand blade. A second
            // weapon already carried stays.
            if (melee > 0 && noSecondWeapon) {
                setWeapon2(armory.weaponOfGroup(kOffhandBlade, groupId));
            } else if (noSecondWeapon) {
                setWeapon2(noWeapon());
            }
            break;
        case Kind::Melee:
            setWeapon1(armory.weaponOfGroup(kBlade, groupId));
            // Blade and heavy loadouts give up the second slot even if it was filled, and the id
            // is cleared so that it agrees with the empty weapon.
            m_weapon2Id = 0;
            setWeapon2(noWeapon());
            break;
        case Kind::Heavy: {
            int type = kRifle;
            // Needs computePreferredPosition to have run: before that the value is -1 and the
            // front-line choice is never made.
            if (m_preferredPosition == 0 || m_preferredPosition == 1) {
                type = kHeavyRifle;
            } else if (secondRank) {
                type = kRifle;
            } else if ((hasJob(kSniperJob) || m_preferredPosition == 4) &&
                       m_jobSkills->getSkill(kHeavyFirearms) > 0) {
                type = kLongRifle;
            }
            setWeapon1(armory.weaponOfGroup(type, groupId));
            m_weapon2Id = 0;
            setWeapon2(noWeapon());
            break;
        }
        }
    }

    if (m_armorId <= 0 || (m_armor != nullptr && m_armor->getId() == -1)) {
        // All three armours are fetched and dereferenced, so the lookups must return a model with
        // id -1, not null, for a missing row.
        KVEArmorModel* reference = armory.armorOfGroup(1, groupId);
        KVEArmorModel* stealthy = armory.armorOfGroup(4, groupId);
        KVEArmorModel* heavyArmor = armory.armorOfGroup(2, groupId);
        // With a reference dodge of 12 the stealth skill must be above 9. Stealth is tested first
        // and so wins over heavy armour when both would fit.
        if (static_cast<float>(getSkill(kStealth)) > 0.75f * static_cast<float>(reference->getDodge()) &&
            stealthy->getId() != -1) {
            setArmor(stealthy);
        } else if (jobWeapon && 0.35f * static_cast<float>(best) > static_cast<float>(getSkill(kEvasion)) &&
                   heavyArmor->getId() != -1) {
            setArmor(heavyArmor);
        } else {
            setArmor(reference);
        }
    }

    // Weapons and armour are already set at this point; without a talent list only the basic
    // attacks are left out.
    if (talents == nullptr) {
        return;
    }
    int basicAttack = 0;
    // Read after arming, so the attack matches a weapon handed out just above as well as one
    // carried before.
    switch (weaponTypeOf(m_weapon1)) {
    case kBlade: basicAttack = m_characterId == kVatGrown ? kVatGrownBladeAttack : kBladeAttack; break;
    case kRifle: basicAttack = kRifleAttack; break;
    case kPistol: basicAttack = kPistolAttack; break;
    case kLongRifle: basicAttack = kLongRifleAttack; break;
    case kHeavyRifle: basicAttack = kHeavyRifleAttack; break;
    default: break;
    }
    if (basicAttack != 0) {
        // Nothing checks whether the attack is already in the list, so a given list should pass
        // through here only once.
        talents->insertObject(armory.talent(basicAttack), 0);
    }
    // Inserted last and at the front, so the blade attack precedes the ranged one: a pistol with
    // an off-hand blade starts the list with 18, 19. A blade in the first slot has already added
    // its own attack.
    if (weaponTypeOf(m_weapon2) == kOffhandBlade && weaponTypeOf(m_weapon1) != kBlade) {
        talents->insertObject(armory.talent(kBladeAttack), 0);
    }
}
