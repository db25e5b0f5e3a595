/*
 * Totals the bonuses of ship effects and puts them into words. addEffect folds another effect into
 * this object column by column, so repeated calls on one object build a running total that
 * getDescription can print. getDescription tests the columns in a fixed order, appends phrases
 * that each end in a comma and a space, and cuts the last separator at the end. targetRule packs
 * several rules into its decimal digits, which blocksCraftLaunch and getDescription read apart.
 */
#include "models/ship/KVEShipEffectModel.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "models/KVEModelText.h"

namespace {

// Sums of many effects stay within the int range instead of wrapping.
int clampedSum(int a, int b)
{
    // One operand is widened before the addition, because an int sum past the range would already
    // be undefined. INT_MAX + 1 thus reaches the clamp intact and comes back as INT_MAX.
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// The absolute value, for texts that carry the sign in their words.
int magnitude(int value) { return value == INT_MIN ? INT_MAX : std::abs(value); }

// The part with the plus sign for a value above 0, the plain one below 0,
// nothing at 0.
void appendSigned(std::string& text, int value, const char* positive, const char* negative)
{
    // The negative template needs no sign of its own, since the number prints its minus: -3 with
    // "%d Boarding, " reads "-3 Boarding, ".
    if (value > 0) {
        text += kveFormatText(positive, value);
    } else if (value < 0) {
        text += kveFormatText(negative, value);
    }
}

void dropLastSeparator(std::string& text)
{
    // The separator is two characters long. On a shorter text the unsigned size() - 2 would wrap
    // to a huge length, so an empty text is left as it is.
    if (text.size() > 1) {
        text.resize(text.size() - 2);
    }
}

}  // namespace

bool KVEShipEffectModel::init()
{
    if (!KVEShipEffectModelBase::init()) {
        return false;
    }
    // The base init resets only the table columns, so the fields this class adds get their start
    // values here.
    m_activeTurns = 0;
    m_gameShipEffectId = 0;
    return true;
}

std::string KVEShipEffectModel::getDisplayName() const
{
    if (m_effectType == 1) {
        return m_effectName + " (Crew)";
    }
    if (m_effectType == 2) {
        return m_effectName + " (Ship)";
    }
    return m_effectName;
}

// Reads the tens digit of targetRule: 110 leaves 10 and blocks the launch, 101 leaves 1 and does
// not.
bool KVEShipEffectModel::blocksCraftLaunch() const { return m_targetRule % 100 >= 10; }

KVEShipEffectModel* KVEShipEffectModel::addEffect(const KVEShipEffectModel* other)
{
    // Null changes nothing, and the limits at the end are not applied either.
    if (other == nullptr) {
        return this;
    }
// Each line goes through the generated getter and setter of one column. The list is written out by
// hand, so a new bonus column is summed only once it is added here.
#define KVE_ADD_EFFECT_COLUMN(Name) set##Name(clampedSum(get##Name(), other->get##Name()));
    KVE_ADD_EFFECT_COLUMN(BoardingBonus)
    KVE_ADD_EFFECT_COLUMN(RangedAttackBonus)
    KVE_ADD_EFFECT_COLUMN(DamageBonus)
    KVE_ADD_EFFECT_COLUMN(CraftDamageBonus)
    KVE_ADD_EFFECT_COLUMN(CritBonus)
    KVE_ADD_EFFECT_COLUMN(DefensiveBonus)
    KVE_ADD_EFFECT_COLUMN(ArmorBonus)
    KVE_ADD_EFFECT_COLUMN(DeflectionBonus)
    KVE_ADD_EFFECT_COLUMN(ReactorBonus)
    KVE_ADD_EFFECT_COLUMN(MoveBonus)
    KVE_ADD_EFFECT_COLUMN(CraftAttackBonus)
    KVE_ADD_EFFECT_COLUMN(CraftDefenseBonus)
    KVE_ADD_EFFECT_COLUMN(CraftMoveStatus)
    KVE_ADD_EFFECT_COLUMN(RadDamage)
    KVE_ADD_EFFECT_COLUMN(VoidDamage)
    KVE_ADD_EFFECT_COLUMN(DotComponent)
    KVE_ADD_EFFECT_COLUMN(DotCrew)
    KVE_ADD_EFFECT_COLUMN(DotMorale)
    KVE_ADD_EFFECT_COLUMN(RadRes)
    KVE_ADD_EFFECT_COLUMN(VoidRes)
    KVE_ADD_EFFECT_COLUMN(InitBonus)
    KVE_ADD_EFFECT_COLUMN(TargetRule)
    KVE_ADD_EFFECT_COLUMN(EscapeBonus)
    KVE_ADD_EFFECT_COLUMN(CloakBonus)
    KVE_ADD_EFFECT_COLUMN(HullPoints)
    KVE_ADD_EFFECT_COLUMN(JumpTime)
    KVE_ADD_EFFECT_COLUMN(EngineSafety)
    KVE_ADD_EFFECT_COLUMN(Patrol)
    KVE_ADD_EFFECT_COLUMN(Blockade)
    KVE_ADD_EFFECT_COLUMN(Spy)
    KVE_ADD_EFFECT_COLUMN(Salvage)
    KVE_ADD_EFFECT_COLUMN(Explorer)
#undef KVE_ADD_EFFECT_COLUMN
    m_cloakBonus = std::min(m_cloakBonus, 25);
    // The limits act on the running total after each call, so the order of effects can matter: 40
    // then 30 stops at 50 and a following -20 leaves 30, while 40, -20, 30 ends at 50.
    m_jumpTime = std::clamp(m_jumpTime, -50, 50);
    // Only the upper side is limited here, as with cloakBonus above; a negative total is kept.
    m_engineSafety = std::min(m_engineSafety, 6);
    return this;
}

std::string KVEShipEffectModel::getDescription() const
{
    if (m_id == -1) {
        return "";
    }
    std::string text;
    // The units, tens and hundreds of targetRule are tested independently, so 111 yields all three
    // phrases.
    if (m_targetRule % 10 == 1) {
        text += "Protection from Damage to Engine component, ";
    }
    if (m_targetRule % 100 >= 10) {
        text += "Inability to Launch Craft, ";
    }
    if (m_targetRule / 100 >= 1) {
        text += "GAT Defenses can shoot down 1 Missile or Torpedo, ";
    }
    appendSigned(text, m_reactorBonus, "+%d Reactor Pts, ", "%d Reactor Pts, ");
    appendSigned(text, m_engineSafety, "+%d Engine Safety (+6 bonus max), ", "%d Engine Safety, ");
    // The direction is in the words, so the number is shown without its sign: -20 reads "Reduces
    // Hyperwarp Jump time by 20%".
    if (m_jumpTime > 0) {
        text += kveFormatText("Increases Hyperwarp Jump time by %d%% (50%% max), ", m_jumpTime);
    } else if (m_jumpTime < 0) {
        text += kveFormatText("Reduces Hyperwarp Jump time by %d%%, ", magnitude(m_jumpTime));
    }
    appendSigned(text, m_craftMoveStatus, "+%d%% to all Launched Craft (Dmg, Hit %%, Boarding), ",
                 "%d%% to all Launched Craft (Dmg, Hit %%, Boarding), ");
    appendSigned(text, m_initBonus, "+%d Initiative, ", "%d Initiative, ");
    // A positive cloakBonus lowers the encounter rate, hence "Reduces" for values above 0.
    if (m_cloakBonus > 0) {
        text += kveFormatText("Reduces Ship Encounters by %d%% (25%% max), ", m_cloakBonus);
    } else if (m_cloakBonus < 0) {
        text += kveFormatText("Increases Ship Encounters by +%d%% (25%% max), ", magnitude(m_cloakBonus));
    }
    appendSigned(text, m_boardingBonus, "+%d Boarding, ", "%d Boarding, ");
    appendSigned(text, m_rangedAttackBonus, "+%d%% Accuracy, ", "%d%% Accuracy, ");
    // These effect types change only the wording of craftAttackBonus; the number and its sign are
    // the same in both cases.
    const bool craftKind = m_effectType == 4 || m_effectType == 5 || m_effectType == 6;
    if (craftKind) {
        appendSigned(text, m_craftAttackBonus, "+%d%% to Hit Craft, ", "%d%% to Hit Craft, ");
    } else {
        appendSigned(text, m_craftAttackBonus, "+%d%% Hit Chance, ", "%d%% Hit Chance, ");
    }
    appendSigned(text, m_damageBonus, "+%d%% Dmg, ", "%d%% Dmg, ");
    appendSigned(text, m_craftDamageBonus, "+%d%% Dmg to Craft, ", "%d%% Dmg to Craft, ");
    // A negative critBonus is worded as a vulnerability with the sign turned: -5 reads "+5% Crit
    // Vulnerability".
    if (m_critBonus > 0) {
        text += kveFormatText("+%d%% Critical, ", m_critBonus);
    } else if (m_critBonus < 0) {
        text += kveFormatText("+%d%% Crit Vulnerability, ", magnitude(m_critBonus));
    }
    appendSigned(text, m_defensiveBonus, "+%d%% Defense, ", "%d%% Defense, ");
    if (m_effectType == 4) {
        appendSigned(text, m_craftDefenseBonus, "+%d%% to Evade Craft Attacks, ", "%d%% to Dodge Craft Attacks, ");
    } else {
        appendSigned(text, m_craftDefenseBonus, "+%d%% Craft Evasion, ", "%d%% Craft Evasion, ");
    }
    appendSigned(text, m_deflectionBonus, "+%d%% Shield, ", "%d%% Shield, ");
    appendSigned(text, m_armorBonus, "+%d%% Armor, ", "%d%% Armor, ");
    appendSigned(text, m_moveBonus, "+%d Range Change, ", "%d Range Change, ");
    appendSigned(text, m_escapeBonus, "+%d Escape, ", "%d Escape, ");
    if (m_radDamage > 0) {
        text += kveFormatText("+%d Radiation Dmg, ", m_radDamage);
    }
    if (m_voidDamage > 0) {
        text += kveFormatText("+%d Void Dmg, ", m_voidDamage);
    }
    appendSigned(text, m_radRes, "+%d Radiation Resist, ", "%d Radiation Resist, ");
    appendSigned(text, m_voidRes, "+%d Void Resist, ", "%d Void Resist, ");

    if (m_dotComponent < 0 && m_dotMorale < 0 && m_dotCrew < 0) {
        text += kveFormatText("%d%% Protection against Crew, Morale and Component Dmg/Turn, ",
                              magnitude(m_dotComponent));
    } else if (m_dotMorale < 0 && m_dotCrew < 0 && m_dotMorale == m_dotCrew) {
        text += kveFormatText("%d%% Protection against Crew and Morale Dmg/Turn, ", magnitude(m_dotCrew));
    } else {
        // Reached when neither combined phrase fits, so each part gets its own. With component 0,
        // morale -10 and crew -20 the text names 10% for morale and 20% for crew. Effect type 5
        // alters only the wording of positive values.
        const bool selfInflicted = m_effectType == 5;
        const struct {
            int value;
            const char* self;
            const char* plain;
            const char* protection;
        } parts[] = {
            {m_dotComponent, "Self-inflicts +%d Component Dmg/Turn, ", "+%d Component Dmg/Turn, ",
             "%d%% Protection against Component Dmg, "},
            {m_dotMorale, "Self-inflicts +%d Morale Dmg/Turn, ", "+%d Morale Dmg/Turn, ",
             "%d%% Protection against Morale Dmg, "},
            {m_dotCrew, "Self-inflicts +%d Crew Dmg/Turn, ", "+%d Crew Dmg/Turn, ",
             "%d%% Protection against Crew Dmg, "},
        };
        for (const auto& part : parts) {
            if (part.value > 0) {
                text += kveFormatText(selfInflicted ? part.self : part.plain, part.value);
            } else if (part.value < 0) {
                text += kveFormatText(part.protection, magnitude(part.value));
            }
        }
    }
    // The separator goes first so that the duration joins the last phrase: "+10% Accuracy, "
    // becomes "+10% Accuracy for 2 Turns, ". The new separator is then removed below like any
    // other.
    if (m_activeTurns > 0) {
        dropLastSeparator(text);
        text += kveFormatText(m_activeTurns == 1 ? " for %d Turn, " : " for %d Turns, ", m_activeTurns);
    }
    dropLastSeparator(text);
    return text;
}
