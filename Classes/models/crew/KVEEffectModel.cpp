/*
 * Sums Effect rows and turns a row or a sum into one line of text. addEffect folds another row
 * into this one; because stealthBonus doubles as an ability code, it also records the code as a
 * flag before adding. getDescription then accepts either the raw code or the flag, so single rows
 * and sums read alike. Its parts each end in ", ", which lets the turn count and the final trim
 * cut two characters without knowing which part came last.
 */
#include "models/crew/KVEEffectModel.h"

#include <algorithm>

#include "models/KVEModelText.h"
#include "models/crew/KVECrewText.h"

namespace {

// Special abilities written into stealthBonus.
constexpr int kCounterAttack = 1;
constexpr int kStealthMode = 10;
// These codes all lie below 100, so dividing them by 100 gives 0 and they never match the ranges
// tested at the end of getDescription.
constexpr int kAutoBlock = 99;
// Morale code of "25% chance of not gaining XP".
constexpr int kNoXpChanceMorale = 108;
// Chances to break are given in effectType from this value up.
constexpr int kBreakChanceFloor = 10;

}  // namespace

// The base resets the table columns; the flags and the turn count are not columns and need their
// own reset.
bool KVEEffectModel::init()
{
    if (!KVEEffectModelBase::init()) {
        return false;
    }
    m_hasAutoBlock = false;
    m_hasStealthMode = false;
    m_hasCounterAttack = false;
    m_activeTurns = 0;
    return true;
}

bool KVEEffectModel::isCounterEffect() const { return m_stealthBonus == kCounterAttack || m_hasCounterAttack; }

// The other effect must not be null. Id, effectType, texts and active turns stay those of this
// effect. Returns this effect, so calls can be chained.
KVEEffectModel* KVEEffectModel::addEffect(const KVEEffectModel* other)
{
    // Example: adding a row with 1 and a row with 10 to an empty sum leaves stealthBonus at 11,
    // which matches no code, while both flags stay set.
    const int stealth = other->m_stealthBonus;
    if (stealth == kAutoBlock) {
        m_hasAutoBlock = true;
    } else if (stealth == kCounterAttack) {
        m_hasCounterAttack = true;
    } else if (stealth == kStealthMode) {
        m_hasStealthMode = true;
    }
// The variadic tail lets the macro accept column lists that pass more than a name and a member.
#define KVE_EFFECT_ADD(Name, member, ...) member += other->member;
    KVE_EFFECT_SUMMED_COLUMNS(KVE_EFFECT_ADD)
#undef KVE_EFFECT_ADD
    m_moraleCode = std::max(m_moraleCode, other->m_moraleCode);
    return this;
}

// Parts are appended in a fixed order, and zero values add nothing. An id of -1 marks a missing
// row and ends the work at once.
std::string KVEEffectModel::getDescription(bool omitPinAndStun) const
{
    if (m_id == -1) {
        return "";
    }
    // This effect has a fixed sentence, so its columns are not read.
    if (m_id == kInitiativePenaltyEffect) {
        return "Suffer Initiative Penalty next Turn (due to -10 spend)";
    }
    std::string text;
    if (!omitPinAndStun) {
        if (m_pinned > 0) {
            text += "Pins Target and causes ";
            if (m_stunned > 0) {
                text += kveFormatText("%d%% Stun, ", m_stunned);
            }
        } else if (m_stunned > 0) {
            text += kveFormatText("Causes %d%% Stun, ", m_stunned);
        }
    }

    // A negative number prints its own minus sign, which is why the second format of each pair
    // carries none: -2 becomes "-2 Quickness, ".
    appendSigned(text, m_attQuickness, "+%d Quickness, ", "%d Quickness, ");
    appendSigned(text, m_attFortitude, "+%d Fortitude, ", "%d Fortitude, ");
    appendSigned(text, m_attStrength, "+%d Strength, ", "%d Strength, ");
    appendSigned(text, m_attWisdom, "+%d Wisdom, ", "%d Wisdom, ");
    appendSigned(text, m_attCharisma, "+%d Charisma, ", "%d Charisma, ");
    appendSigned(text, m_attResilience, "+%d Resilience, ", "%d Resilience, ");
    appendSigned(text, m_initBonus, "+%d Initiative, ", "%d Initiative, ");

    // Equal accuracies merge into one part: 10 and 10 give "+10% All Accuracy, ", while 10 and 5
    // give a melee and a ranged part. Two zeros also take this branch and append nothing.
    if (m_attackBonus == m_rangedAttackBonus) {
        appendSigned(text, m_attackBonus, "+%d%% All Accuracy, ", "%d%% All Accuracy, ");
    } else {
        appendSigned(text, m_attackBonus, "+%d%% Melee Accuracy, ", "%d%% Melee Accuracy, ");
        appendSigned(text, m_rangedAttackBonus, "+%d%% Ranged Accuracy, ", "%d%% Ranged Accuracy, ");
    }

    // damageBonus is the ranged figure once it differs from damageMelee. Two zeros go to the other
    // branch, which appends nothing for them.
    if (m_damageBonus == m_damageMelee && m_damageBonus != 0) {
        appendSigned(text, m_damageBonus, "+%d%% All Damage, ", "%d%% All Damage, ");
    } else {
        appendSigned(text, m_damageBonus, "+%d%% Ranged Damage, ", "%d%% Ranged Damage, ");
        appendSigned(text, m_damageMelee, "+%d%% Melee Damage, ", "%d%% Melee Damage, ");
    }

    // The five damage kinds are listed only above 0; a negative sum stays out of the text.
    if (m_fire > 0) {
        text += kveFormatText("+%d Fire Damage, ", m_fire);
    }
    if (m_plasma > 0) {
        text += kveFormatText("+%d Plasma Damage, ", m_plasma);
    }
    if (m_rad > 0) {
        text += kveFormatText("+%d Radiation Damage, ", m_rad);
    }
    if (m_poison > 0) {
        text += kveFormatText("+%d Bio-Poison Damage, ", m_poison);
    }
    if (m_bleed > 0) {
        text += kveFormatText("+%d Bleeding, ", m_bleed);
    }

    appendSigned(text, m_penBonus, "+%d%% Armor Piercing, ", "%d%% Armor Piercing, ");
    appendSigned(text, m_hardBonus, "+%d%% Deflection, ", "%d%% Deflection, ");
    appendSigned(text, m_critBonus, "+%d%% Critical, ", "%d%% Critical Chance, ");
    appendSigned(text, m_defensiveBonus, "+%d%% Melee Defense, ", "%d%% Melee Defense, ");
    appendSigned(text, m_dodgeBonus, "+%d%% Ranged Defense, ", "%d%% Ranged Defense, ");
    appendSigned(text, m_armorBonus, "+%d%% Armor, ", "%d%% Armor, ");

    if (m_fireRes > 0) {
        text += kveFormatText("+%d Fire Resist, ", m_fireRes);
    }
    appendSigned(text, m_plasmaRes, "+%d Energy (Plas/Rad) Resist, ", "%d Energy (Plas/Rad) Resist, ");
    appendSigned(text, m_poisonRes, "+%d Bio-Poison Resist, ", "%d Bio-Poison Resist, ");
    appendSigned(text, m_bleedRes, "+%d Bleed Resist, ", "%d Bleed Resist, ");

    if (m_purgeChance > 0) {
        text += kveFormatText("+%d%% To Resist Debuffs, ", m_purgeChance);
    }
    if (m_moraleCode == kNoXpChanceMorale) {
        text += "25% chance of not gaining XP, ";
    }
    // The sign of pinned picks its meaning: above 0 it pins the target, below 0 it resists
    // pinning. This part appears even when omitPinAndStun is set.
    if (m_pinned < 0) {
        text += "Resists Pinned and Forced Movement, ";
    }
    // The flag covers sums and the raw value covers a single row that never went through
    // addEffect. The next two abilities are tested the same way.
    if (m_hasCounterAttack || m_stealthBonus == kCounterAttack) {
        text += "Counter-attacks enemy attacker in front 2 rows, 50% chance to end after each counter, ";
    }
    if (m_hasAutoBlock || m_stealthBonus == kAutoBlock) {
        text += "Auto-Blocks 75% of all attacks, 50% chance to end after each block, ";
    }
    if (m_hasStealthMode || m_stealthBonus == kStealthMode) {
        text += "Engages Stealth Mode, +(10% + Stealth) Critical, ";
    }
    // Integer division makes this a range test: 1000 to 1999 match. An effectType of 25 adds the
    // chance to break, while one below 10 leaves it out.
    if (m_stealthBonus / 1000 == 1) {
        text += m_effectType >= kBreakChanceFloor
                    ? kveFormatText("Guaranteed to pass Death Save, %d chance to break after each use, ", m_effectType)
                    : std::string("Guaranteed to pass Death Save, ");
    }
    // Matches 100 to 199. It cannot hold together with the test above, since 1000 / 100 is already
    // 10. The plain string below is not a format, so its percent sign is single.
    if (m_stealthBonus / 100 == 1) {
        text += m_effectType >= kBreakChanceFloor
                    ? kveFormatText(
                          "When in first slot Auto-blocks 50%% of all attacks, %d%% chance to break after each use, ",
                          m_effectType)
                    : std::string("When in first slot Auto-blocks 50% of all attacks, ");
    }
    // The separator is cut first so the duration joins the last part: "+5 Strength, " with 2 turns
    // becomes "+5 Strength for 2 Turns, ". Craft bonuses come afterwards and so stand outside the
    // duration.
    if (m_activeTurns > 0) {
        dropLastSeparator(text);
        text += kveFormatText(m_activeTurns == 1 ? " for %d Turn, " : " for %d Turns, ", m_activeTurns);
    }

    appendSigned(text, m_craftAttackBonus, "+%d%% Craft Hit Chance, ", "%d%% Craft Hit Chance, ");
    appendSigned(text, m_craftDefenseBonus, "+%d%% Craft Evasion, ", "%d%% Craft Evasion, ");
    appendSigned(text, m_maintPointAvoid, "+%d%% to Prevent Craft Maintenance Points, ",
                 "%d%% to Prevent Craft Maintenance Points, ");

    // Removes the separator of whichever part came last; a text with no parts stays empty.
    dropLastSeparator(text);
    return text;
}
