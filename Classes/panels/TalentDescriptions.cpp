// What a talent does, in the sentence the talent screens, crew combat and the
// talent hover show. Composed from fixed phrases and the talent's effect rows.

#include <cstdlib>
#include <string>

#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "panels/KVPanels.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVPanelText.h"
#include "ui/CCGInterfaceBuilder.h"

namespace {

// Both ends count: inRange(13, 10, 13) is true and inRange(14, 10, 13) is false, which is what
// lets neighbouring numbers such as 14 keep their own case in talentDescription.
bool inRange(int value, int low, int high) { return value >= low && value <= high; }

// Triggers whose whole description is the talent's own text.
bool describedByOwnText(int actionType)
{
    // talentDescription returns the name text as soon as this is true, so a number listed here
    // never reaches its switch. The gaps matter: 14, 16, 22, 23, 27, 29, 60 and 92 have a case
    // there, and widening a range over one of them would silence that case. The numbers of
    // autoPassSentence are left out as well.
    return inRange(actionType, 10, 13) || actionType == 15 || inRange(actionType, 17, 21) ||
           inRange(actionType, 31, 47) || actionType == 49 || inRange(actionType, 51, 58) ||
           inRange(actionType, 63, 74) || inRange(actionType, 78, 88) || actionType == 91 ||
           inRange(actionType, 93, 97) || inRange(actionType, 101, 103) || inRange(actionType, 105, 114) ||
           inRange(actionType, 116, 125);
}

// Doubles as a test: nullptr tells talentDescription that the trigger has no fixed sentence and
// that composing must go on. The results are string literals, so the pointer stays valid for the
// whole run and nobody has to free it.
const char* autoPassSentence(int actionType)
{
    switch (actionType) {
    case 1:
        return "Automatically passes a failed Ship Ops test in any situation, including deep space travel, landing, "
               "or hyperwarp jumps";
    case 2:
        return "Automatically passes a failed Pilot test in any situation, including deep space travel, landing, or "
               "hyperwarp travel";
    case 3:
        return "Automatically passes a failed Electronics test in any situation, including spying, deep space "
               "travel, or during a mission";
    case 4:
        return "Automatically passes a failed Navigation test in any situation, including hyperwarp jumps or deep "
               "space travel";
    case 5:
        return "Automatically passes a failed Tactics test in any situation, including on patrol, deep space "
               "travel, or during a mission";
    case 6:
        return "Automatically passes a failed Repair test in any situation, including wild zone repairs or deep "
               "space travel";
    case 7:
        return "Automatically passes a failed Command test in any situation, including deep space travel, mutiny "
               "or during a mission";
    case 8:
        return "Automatically passes a failed Doctor test in any situation, including deep space travel, orbital "
               "ops or exploring or during a mission";
    case 9:
        return "Automatically passes a failed Intimidate test in any situation, including deep space travel, "
               "mutiny, or during a mission";
    case 24:
        return "Automatically passes a failed Negotiate test in any situation; including deep space travel, mutiny "
               "or during a mission";
    case 25:
        return "Automatically passes a failed Stealth test in any situation; including exploring, landing or "
               "during a mission";
    case 26:
        return "Automatically passes a failed Explore test in any situation; including Exploration or during a "
               "mission";
    case 59:
        return "CURRENTLY NOT IMPLEMENTED. This Talent is not implemented and has no working features at this "
               "time.";
    default:
        return nullptr;
    }
}

// A missing effect row gives an empty string, so callers can format the result without a null
// check. The flag is handed on to the effect model, which drops the pin and stun wording when it
// is set.
std::string effectText(const KVEEffectModel* effect, bool omitPinAndStun)
{
    return effect != nullptr ? effect->getDescription(omitPinAndStun) : std::string();
}

// Folds a null row into the id -1. enemyAttack relies on this: once it has seen that targetId is
// not -1, it dereferences targetEffect without another null check.
int effectId(const KVEEffectModel* effect) { return effect != nullptr ? effect->getId() : -1; }

// The movement clause of the user: back for a positive change, forward else.
void appendUserMove(std::string& text, int posChange)
{
    if (posChange > 0) {
        text += panelText(", retreats %d slot", posChange);
    } else if (posChange < 0) {
        text += panelText(", advances %d slot", -posChange);
    }
}

// Used for talents on the user or on friends, whose sentences don't name a weapon. Enemy attacks
// already say blade, rifle or pistol in the sentence itself, so that branch doesn't call this.
// Skills without a line here, SKILLS_RANGED among them, add nothing.
void appendWeaponNeed(std::string& text, const std::string& skill)
{
    if (skill == "SKILLS_MELEE") {
        text += " (requires blade)";
    } else if (skill == "SKILLS_HEAVY_FIREARMS") {
        text += " (requires rifle)";
    } else if (skill == "SKILLS_LIGHT_FIREARMS") {
        text += " (requires pistol)";
    }
}

// Index of the weapon word of a firearm or blade skill: 0 blade, 1 rifle,
// 2 pistol, 3 pistol or rifle; -1 for any other key.
int weaponWord(const std::string& skill)
{
    if (skill == "SKILLS_MELEE") {
        return 0;
    }
    if (skill == "SKILLS_HEAVY_FIREARMS") {
        return 1;
    }
    if (skill == "SKILLS_LIGHT_FIREARMS") {
        return 2;
    }
    if (skill == "SKILLS_RANGED") {
        return 3;
    }
    return -1;
}

// Puts the raw skill key into the visible sentence, so a talent with an unexpected skill shows
// which key it carries instead of an empty text.
std::string unknownAttack(const std::string& skill) { return panelText("Unknown Type of Attack (%s)", skill.c_str()); }

// Everything the sentence builders share, worked out once in talentDescription. It is filled there
// by position, so the order of the fields must match that initializer; swapping two neighbouring
// ints or strings would still compile and give wrong text.
struct TalentInputs {
    const KVETalentModel* talent;
    std::string skill;
    // The character's value in the talent's skill, or 0 when no character is given, so the
    // sentence can still be shown for a talent on its own.
    int skillValue;
    const char* skillLabel;
    std::string ownText;
    std::string targetText;
    // Used when the sentence opens with its own pin or stun words, so that the effect isn't told
    // twice.
    std::string targetTextPlain;  // without pin and stun
    // Both ids are -1 when there is no effect row.
    int ownId;
    int targetId;
    // Counts both ends: positions 0 to 3 give 4, which the sentences word as the entire team, and
    // positions 1 to 2 give 2.
    int width;  // slots reached
};

// Picks the sentence by which effects the talent has, from the most specific case down: own and
// target effect together, own effect alone, target effect alone, then neither. The order matters,
// since the test for the own effect alone would also accept the combined case. Movement and
// stealth clauses are added afterwards by talentDescription.
std::string enemyAttack(const TalentInputs& in, const KVEEffectModel* targetEffect, const KVEWeaponModel* weapon)
{
    const KVETalentModel* t = in.talent;
    const int targets = t->getTargets();
    const int resultType = t->getResultType();
    // The sentences state a loss as a positive amount, so the sign is dropped here: -5 is shown as
    // 5. Where the sign itself decides the wording, as for pistols below, the talent is asked
    // again.
    const int heals = std::abs(t->getHeals());
    const std::string removal = resultType == 6 ? ", removes all Buffs " : "";
    std::string group;
    // The target count only decides whether a group is mentioned; the number shown is the width.
    // With a target count of 2 and positions 0 to 1 this gives " hits 2 targets", with positions 0
    // to 3 " hits entire team". A single target leaves it empty.
    if (targets > 1) {
        group = in.width == 4 ? panelText(" hits entire team%s", removal.c_str())
                              : panelText(" hits %d targets%s", in.width, removal.c_str());
    }
    const char* suffix = " and removes all Buffs from target";
    const int word = weaponWord(in.skill);
    const int targetDuration = t->getTargetDuration();
    std::string text;

    // Own and target effect in one sentence. The own effect must have duration 0, which is how an
    // effect that colours the attack itself is told from a lasting one. The test on targetId also
    // guards the calls on targetEffect below, as a null row has the id -1.
    if (in.targetId != -1 && t->getTargetEffect() > 0 && in.ownId != -1 && t->getDuration() == 0) {
        std::string lead;
        const int pinned = targetEffect->getPinned();
        const int stunned = targetEffect->getStunned();
        // Pin wins over stun: an effect with both is introduced as a pin and its stun percentage
        // isn't mentioned, because the text that follows is the one without pin and stun.
        if (pinned > 0) {
            lead = targets <= 1       ? std::string("Pins target and causes")
                   : in.width == 4    ? panelText("Pins all targets%s and causes", removal.c_str())
                                      : panelText("Pins %d targets%s and causes", in.width, removal.c_str());
        } else if (stunned > 0) {
            if (targets <= 1) {
                lead = removal.empty() ? panelText("causes %d%% Stun to target and causes", stunned)
                                       : panelText("%d%% Stun target%s and causes", stunned, removal.c_str());
            } else if (in.width == 4) {
                lead = panelText("%d%% Stun to all targets%s and causes", stunned, removal.c_str());
            } else {
                lead = panelText("%d%% Stun to %d targets%s and causes", stunned, in.width, removal.c_str());
            }
        } else {
            lead = targets <= 1    ? std::string("causes")
                   : in.width == 4 ? panelText("hits all enemies%s and causes", removal.c_str())
                                   : panelText("hits %d targets%s and causes", in.width, removal.c_str());
        }
        // One row for each result of weaponWord, in its order. The format is chosen at run time,
        // so the compiler can't check the arguments against it; each row has to keep three strings
        // followed by one number.
        static const char* const kCrippling[] = {
            "Crippling Blade Attack with %s; successful hit %s %s for %d Turns",
            "Crippling Rifle Attack with %s; successful hit %s %s for %d Turns",
            "Crippling Pistol Attack with %s; successful hit %s %s for %d Turns",
            "Crippling Pistol/Rifle Attack with %s; successful hit %s %s for %d Turns"};
        // Skills such as stealth or doctor have no weapon word. The check has to come before the
        // table is indexed, since -1 would read in front of it.
        if (word < 0) {
            return unknownAttack(in.skill);
        }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        text = panelText(kCrippling[word], in.ownText.c_str(), lead.c_str(), in.targetTextPlain.c_str(),
                         targetDuration);
#pragma GCC diagnostic pop
        if (resultType == 6) {
            text += suffix;
        }
        return text;
    }

    // The own effect is described as part of the attack, as in "Rifle Attack hits 2 targets with
    // ...". As above, both placeholders of each row must stay strings and the rows must follow
    // weaponWord.
    if (in.ownId != -1) {
        static const char* const kAttack[] = {"Blade Attack%s with %s", "Rifle Attack%s with %s",
                                              "Pistol Attack%s with %s", "Pistol/Rifle Attack%s with %s"};
        if (word < 0) {
            text = unknownAttack(in.skill);
        } else {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
            text = panelText(kAttack[word], group.c_str(), in.ownText.c_str());
#pragma GCC diagnostic pop
        }
        if (resultType == 6) {
            text += suffix;
        }
        return text;
    }

    const std::string& skill = in.skill;
    // A positive target effect marks one that lands on the enemy. Negative ones are skipped here
    // because talentDescription words them later as something the user gains from a successful
    // attack.
    if (in.targetId != -1 && t->getTargetEffect() > 0) {
        std::string link = " causes";
        // Chooses the words between the attack and the effect text. Pin and stun come first, so
        // their "; successful hit" is used even when the talent also removes buffs.
        if (targetEffect->getPinned() > 0 || targetEffect->getStunned() > 0) {
            link = "; successful hit";
        } else if (resultType == 6) {
            link = " and" + link;
        }
        const char* target = in.targetText.c_str();
        // A talent with a weapon of its own is worded as a grenade attack whatever its skill is.
        // When the weapon row isn't given, the sentence falls through to the skill wording below.
        if (t->getWeapon() > 0 && weapon != nullptr) {
            // No base damage means that the grenade hurts morale, and the range then comes from
            // the talent: heals of -3 with damage dice 6 reads "3-9 Morale Dmg".
            if (weapon->getDamage() == 0) {
                return panelText("Crippling Grenade Attack%s with %d-%d Morale Dmg and %s for %d Turns", group.c_str(),
                                 heals, heals + weapon->getDamageDice(), target, targetDuration);
            }
            // This talent type has a sentence of its own with a stealth and critical clause and no
            // damage range. It is tested after the zero damage case, so with such a weapon it
            // would get the morale sentence instead.
            if (t->getTalentType() == 348) {
                return panelText("Crippling Grenade Attack%s and%s %s for %d Turns; if hits successfully Engages "
                                 "Stealth Mode, +(10%% + Stealth) Critical for 2 Turns",
                                 group.c_str(), link.c_str(), target, targetDuration);
            }
            // The lowest roll adds 1 to the base damage and the highest adds the full dice: damage
            // 4 with dice 6 reads "5-10 Dmg".
            return panelText("Crippling Grenade Attack%s with %d-%d Dmg and %s for %d Turns", group.c_str(),
                             weapon->getDamage() + 1, weapon->getDamage() + weapon->getDamageDice(), target,
                             targetDuration);
        }
        // Separates talents that only apply the effect from those that also cost morale. It
        // matters for stealth, doctor and intimidate, whose longer forms add the amount as base
        // plus skill, for example "(4 + 7 Doctor) Morale Loss".
        const bool none = t->getHealsType() == "HEALS_NONE";
        if (skill == "SKILLS_MELEE") {
            text = panelText("Crippling Blade Attack%s%s %s for %d Turns", group.c_str(), link.c_str(), target,
                             targetDuration);
            if (resultType == 6) {
                text += suffix;
            }
        } else if (skill == "SKILLS_HEAVY_FIREARMS") {
            text = panelText("Crippling Rifle Attack%s%s %s for %d Turns", group.c_str(), link.c_str(), target,
                             targetDuration);
            if (resultType == 6) {
                text += suffix;
            }
        } else if (skill == "SKILLS_LIGHT_FIREARMS") {
            // With several targets the removal of buffs is already part of the group text, so here
            // the closing phrase is kept for a single target. The link goes back to plain "
            // causes" then, because the closing phrase brings its own "and".
            const bool single = resultType == 6 && targets == 1;
            if (single) {
                link = " causes";
            }
            text = panelText("Crippling Pistol Attack%s%s %s for %d Turns", group.c_str(), link.c_str(), target,
                             targetDuration);
            if (single) {
                text += suffix;
            }
        } else if (skill == "SKILLS_RANGED") {
            text = panelText("Crippling Pistol/Rifle Attack%s%s %s for %d Turns", group.c_str(), link.c_str(),
                             target, targetDuration);
        } else if (skill == "SKILLS_STEALTH") {
            if (none) {
                text = t->getTalentType() == 341
                           ? panelText("front line enemy is hindered by threat of sniper fire; %s for %d Turns",
                                       target, targetDuration)
                           : panelText("front line enemy freezes in fear of unseen opponent; %s for %d Turns", target,
                                       targetDuration);
            } else {
                text = panelText("front line enemy suffers terror from unseen threat; %s and %s for %d Turns in "
                                 "addition to (%d + %d Stealth) Morale Loss",
                                 group.c_str(), target, targetDuration, heals, in.skillValue);
            }
        } else if (skill == "SKILLS_DOCTOR") {
            text = none ? panelText("bio-threat%s%s %s for %d Turns", group.c_str(), link.c_str(), target,
                                    targetDuration)
                        : panelText("bio-threat%s and%s %s for %d Turns in addition to (%d + %d Doctor) Morale Loss",
                                    group.c_str(), link.c_str(), target, targetDuration, heals, in.skillValue);
        } else if (skill == "SKILLS_INTIMIDATE") {
            text = none ? panelText("intimidating command%s%s %s for %d Turns", group.c_str(), link.c_str(), target,
                                    targetDuration)
                        : panelText("intimidating command%s%s %s for %d Turns in addition to (%d + %d Intimidate) "
                                    "Morale Loss",
                                    group.c_str(), link.c_str(), target, targetDuration, heals, in.skillValue);
        } else if (skill == "SKILLS_COMMAND") {
            text = panelText("powerful command%s%s %s for %d Turns", group.c_str(), link.c_str(), target,
                             targetDuration);
        } else {
            text = unknownAttack(skill);
        }
        return text;
    }

    // From here on there is no own effect and no positive target effect to tell, so the sentence
    // is the bare attack or the morale loss it causes.
    if (skill == "SKILLS_MELEE") {
        return panelText("Blade Attack%s", group.c_str());
    }
    if (skill == "SKILLS_HEAVY_FIREARMS") {
        return panelText("Rifle Attack%s", group.c_str());
    }
    if (skill == "SKILLS_LIGHT_FIREARMS") {
        // Negative heals on a pistol talent mean morale damage on top of the shot: -3 with a skill
        // value of 5 reads "(3 + 5 Pistols) extra Morale Dmg". Zero or more gives the bare attack.
        return t->getHeals() < 0
                   ? panelText("Pistol Attack%s with (%d + %d Pistols) extra Morale Dmg", group.c_str(), heals,
                               in.skillValue)
                   : panelText("Pistol Attack%s", group.c_str());
    }
    if (skill == "SKILLS_RANGED") {
        return panelText("Pistol/Rifle Attack%s", group.c_str());
    }
    if (skill == "SKILLS_STEALTH") {
        return panelText("unseen threat%s causes (%d + %d Stealth) Morale Loss", group.c_str(), heals, in.skillValue);
    }
    if (skill == "SKILLS_DOCTOR") {
        return panelText("bio-threat%s causes (%d + %d Doctor) Morale Loss", group.c_str(), heals, in.skillValue);
    }
    // Shows the sum, unlike the stealth and doctor lines, which show both parts: heals of -4 with
    // a skill value of 6 reads "causes 10 (+Intimidate) Morale Loss".
    if (skill == "SKILLS_INTIMIDATE") {
        return panelText("intimidating command%s causes %d (+Intimidate) Morale Loss", group.c_str(),
                         heals + in.skillValue);
    }
    return unknownAttack(skill);
}

}  // namespace

// True for the action types that work through a ship. Of these, 77, 113 and 121 have sentences of
// their own in shipTalentDescription and -2 and 28 take its general path. The two description
// functions don't call this, so a new number here needs wording there as well.
bool actsThroughShip(int actionType)
{
    return actionType == -2 || actionType == 28 || actionType == 77 || actionType == 113 || actionType == 121;
}

// Builds the sentence in stages: fixed sentences and own texts return at once, then the trigger
// gives a lead-in, and the target type decides which clauses follow. The pointers may each be
// null; a missing character counts as skill 0, missing effects as empty text and id -1, and a
// missing weapon as no grenade. A null talent or the id -1 gives an empty string.
std::string talentDescription(const KVETalentModel* talent, const KVEGameCharacterModel* character,
                                                   const KVEEffectModel* ownEffect,
                                                   const KVEEffectModel* targetEffect, const KVEWeaponModel* weapon)
{
    if (talent == nullptr || talent->getId() == -1) {
        return std::string();
    }
    const int actionType = talent->getActionType();
    const std::string targetType = talent->getTargetType();
    const std::string name2 = talent->getTalentName2();
    std::string text;

    // The fixed sentence is complete, so neither effects nor the character's skill are looked at.
    if (const char* whole = autoPassSentence(actionType)) {
        return whole;
    }
    if (describedByOwnText(actionType)) {
        return name2;
    }
    switch (actionType) {
    case -2:
        text += "In ship combat, ";
        break;
    case -1:
        // A name text replaces the whole lead-in, including the xeno wording, and the clauses are
        // joined straight onto it. No separator is added here.
        if (!name2.empty()) {
            text += name2;
        } else if (talent->getResultType() == 26) {
            text += "In crew combat against xeno only, ";
        } else {
            text += "In crew combat, ";
        }
        break;
    case 14:
        text += "INVALID TALENT TYPE (LOW MORALE); ";
        break;
    case 16:
        text += "CURRENTLY NOT IMPLEMENTED. Fires on Departing Zone; ";
        break;
    case 22:
        text += "Fires on Killing Enemy Crew; ";
        break;
    case 23:
        text += "Fires on Destroying Enemy Ship; ";
        break;
    case 27:
        text += "Fires on Starting Personnel Combat; ";
        break;
    case 29:
        // The lead-in depends on whom the talent affects, then on its limits. The xeno test comes
        // before the craft test, so a talent with both limits is introduced by the xeno wording
        // alone.
        if (targetType == "ENEMY_CREW") {
            text += talent->getMinPos() == 0 ? "When making Initiative Roll in Crew Combat, "
                                             : "When making Initiative Roll in Crew Combat, back line enemy suffers ";
        } else if (talent->getResultType() == 26) {
            text += "When making Initiative Roll in Crew Combat against Xeno, ";
        } else if (talent->getReqCraftType() > 0) {
            text += panelText("When making Initiative Roll in Boarding Combat and piloting a %s, ",
                              smallCraftTypeName(talent->getReqCraftType()));
        } else {
            text += "When making Initiative Roll in Crew Combat, ";
        }
        break;
    case 60:
        text += panelText("CURRENTLY NOT IMPLEMENTED. %s", name2.c_str());
        break;
    case 92:
        text += "Fires on Rare Trade Goods sold.";
        break;
    default:
        // Numbers without a case land here, among them 28 and 77, which actsThroughShip accepts;
        // shipTalentDescription is the function with wording for those.
        text += "UNKNOWN ACTION TYPE; ";
        break;
    }

    const std::string ownText = effectText(ownEffect, false);
    // With job type 0 the description ends after the lead-in and the own effect. Heals, targets,
    // movement and weapon needs aren't mentioned.
    if (talent->getJobType() == 0) {
        return text + ownText;
    }

    // Filled by position in the order the struct declares. The target text is asked for twice,
    // once in full and once without pin and stun, because enemyAttack decides which of the two
    // fits.
    TalentInputs in{talent,
                    talent->getSkillType(),
                    character != nullptr ? character->getSkillByKey(talent->getSkillType()) : 0,
                    skillNameForKey(talent->getSkillType()),
                    ownText,
                    effectText(targetEffect, false),
                    effectText(targetEffect, true),
                    effectId(ownEffect),
                    effectId(targetEffect),
                    talent->getMaxPos() - talent->getMinPos() + 1};
    const int resultType = talent->getResultType();
    // Goes in front of the clauses for the user and for friends. Enemy talents leave it out, since
    // enemyAttack words the loss of buffs itself and the stealth need is added at the end of their
    // sentence.
    std::string note;
    switch (resultType) {
    case 5:
        note = "Removes all Debuffs; ";
        break;
    case 6:
        note = "Removes all Buffs; ";
        break;
    case 7:
        note = "Removes all Debuffs/Buffs; ";
        break;
    case 10:
    case 25:
        note = "Requires Stealth Mode active; ";
        break;
    default:
        break;
    }
    // The own effect is told as a lasting buff only when it has both a row and a number of turns.
    // With duration 0 the branches for the user and for friends leave it out.
    const bool hasOwn = talent->getEffect() > 0 && talent->getDuration() > 0;
    const std::string healsType = talent->getHealsType();
    const int heals = talent->getHeals();
    const bool noSkill = in.skill == "SKILLS_NONE";

    if (targetType == "TARGET_SELF") {
        text += note;
        // An effect with a stealth bonus reads "; lasts for" instead of "for". Both formats take
        // the text and then the turns, so the same arguments fit either one.
        if (hasOwn) {
            const bool stealth = ownEffect != nullptr && ownEffect->getStealthBonus() > 0;
            text += panelText(stealth ? "Buff yourself with %s; lasts for %d Turns" : "Buff yourself with %s for %d Turns",
                              ownText.c_str(), talent->getDuration());
        }
        // The outer test exists for the comma: it is written only when a heal clause really
        // follows the buff clause, so a talent with just a buff doesn't end in a stray separator.
        if (healsType == "HEALS_BOTH" || healsType == "HEALS_HP" || healsType == "HEALS_MP") {
            if (hasOwn) {
                text += ", ";
            }
            if (healsType == "HEALS_BOTH") {
                // Without a skill the amount is flat, as in "Restores +5 HP and Morale". With one,
                // base and skill value are shown apart, as in "(5 + 12 ...)" followed by the
                // skill's label.
                text += noSkill ? panelText("Restores +%d HP and Morale", heals)
                                : panelText("Heals (%d + %d %s) HP and Morale", heals, in.skillValue, in.skillLabel);
            } else if (healsType == "HEALS_HP") {
                text += noSkill ? panelText("Heals +%d HP", heals)
                                : panelText("Heals (%d + %d %s) HP", heals, in.skillValue, in.skillLabel);
            } else {
                text += panelText("Restores (%d + %d %s) Morale", heals, in.skillValue, in.skillLabel);
            }
        }
        appendUserMove(text, talent->getPosChange());
        appendWeaponNeed(text, in.skill);
        return text;
    }

    if (targetType == "FRIEND_CREW") {
        // Starts with a space because it is set directly behind the verb: "Heals" becomes "Heals
        // entire team" or "Heals 2 targets", and stays as it is for a single target.
        std::string group;
        if (talent->getTargets() > 1) {
            group = in.width == 4 ? std::string(" entire team") : panelText(" %d targets", in.width);
        }
        text += note;
        const char* g = group.c_str();
        // Buff and heal are worded together when the own effect lasts, otherwise the heal stands
        // alone. A talent with neither leaves just the note, the movement clauses and the weapon
        // need.
        if (hasOwn) {
            const int duration = talent->getDuration();
            const char* own = ownText.c_str();
            if (healsType == "HEALS_BOTH") {
                text += panelText("Buffs%s with %s for %d Turns and Restores (%d + %d %s) HP and Morale", g, own,
                                  duration, heals, in.skillValue, in.skillLabel);
            } else if (healsType == "HEALS_HP") {
                text += panelText("Buffs%s with %s for %d Turns and Heals (%d + %d %s) HP", g, own, duration, heals,
                                  in.skillValue, in.skillLabel);
            } else if (healsType == "HEALS_MP") {
                text += panelText("Buffs%s with %s for %d Turns and Restores (%d + %d %s) Morale", g, own, duration,
                                  heals, in.skillValue, in.skillLabel);
            } else {
                text += panelText("Buffs%s with %s for %d Turns", g, own, duration);
            }
        } else if (healsType == "HEALS_BOTH") {
            text += panelText("Restores%s (%d + %d %s) HP and Morale", g, heals, in.skillValue, in.skillLabel);
        } else if (healsType == "HEALS_HP") {
            text += panelText("Heals%s (%d + %d %s) HP", g, heals, in.skillValue, in.skillLabel);
        } else if (healsType == "HEALS_MP") {
            text += panelText("Restores%s (%d + %d %s) Morale", g, heals, in.skillValue, in.skillLabel);
        }
        appendUserMove(text, talent->getPosChange());
        // Same sign rule as for the user's own move: positive is back, negative is forward and is
        // negated for display. Enemies get the same rule below, with rougher verbs.
        if (talent->getTargetPosChange() > 0) {
            text += panelText(", pushes target back %d slot", talent->getTargetPosChange());
        } else if (talent->getTargetPosChange() < 0) {
            text += panelText(", pushes target forward %d slot", -talent->getTargetPosChange());
        }
        appendWeaponNeed(text, in.skill);
        return text;
    }

    if (targetType == "ENEMY_CREW") {
        text += enemyAttack(in, targetEffect, weapon);
        appendUserMove(text, talent->getPosChange());
        if (talent->getTargetPosChange() > 0) {
            text += panelText(", knocks target back %d slot", talent->getTargetPosChange());
        } else if (talent->getTargetPosChange() < 0) {
            text += panelText(", drags target forward %d slot", -talent->getTargetPosChange());
        }
        // A negative target effect is one the user receives after a hit. enemyAttack asks for a
        // positive one before it tells the target effect, so the same text isn't told twice.
        // Effect type 2 is worded as a debuff, talent type 127 without naming a receiver, the rest
        // as a buff.
        if (talent->getTargetEffect() < 0 && talent->getTargetDuration() > 0) {
            const char* target = in.targetText.c_str();
            const int turns = talent->getTargetDuration();
            if (targetEffect != nullptr && targetEffect->getEffectType() == 2) {
                text += panelText(". Successful attack Debuffs yourself with %s for %d Turns", target, turns);
            } else if (talent->getTalentType() == 127) {
                text += panelText(". Successful attack %s for %d Turns", target, turns);
            } else {
                text += panelText(". Successful attack Buffs yourself with %s for %d Turns", target, turns);
            }
        }
        // The two stealth results differ in what happens afterwards: 10 ends Stealth Mode with the
        // attack, while 25 merely needs it to be active.
        if (resultType == 10) {
            text += "; Requires but ends Stealth Mode to use";
        } else if (resultType == 25) {
            text += "; Requires Stealth Mode to use";
        }
        return text;
    }

    // Remaining target types show just the own effect, and only for an id above 0. The collected
    // note isn't used for them.
    if (in.ownId > 0) {
        text += ownText;
    }
    return text;
}

// The counterpart of talentDescription for ship effects; it needs neither character nor weapon, so
// skills appear by name and not by value. Boarding and launch talents return early with their own
// sentences. The others are put together from clauses that end in a separator, and the last
// separator is cut off at the end.
std::string shipTalentDescription(const KVETalentModel* talent,
                                                       const KVEShipEffectModel* ownShipEffect,
                                                       const KVEShipEffectModel* targetShipEffect)
{
    if (talent == nullptr || talent->getId() == -1) {
        return std::string();
    }
    const std::string ownText = ownShipEffect != nullptr ? ownShipEffect->getDescription() : std::string();
    const std::string targetText = targetShipEffect != nullptr ? targetShipEffect->getDescription() : std::string();
    const int ownId = ownShipEffect != nullptr ? ownShipEffect->getId() : -1;
    const int targetId = targetShipEffect != nullptr ? targetShipEffect->getId() : -1;
    const int actionType = talent->getActionType();
    const int resultType = talent->getResultType();
    const int effect = talent->getEffect();
    const int duration = talent->getDuration();
    const int targetEffect = talent->getTargetEffect();
    const int targetDuration = talent->getTargetDuration();
    const std::string targetType = talent->getTargetType();
    const std::string name2 = talent->getTalentName2();
    // The current turn is taken off the count: a duration of 1 reads "this Turn Only" and 3 reads
    // "next 2 Turns". A duration of 0 would give a negative number, so the text is used only
    // behind a check for a positive duration.
    const std::string period = duration == 1 ? std::string("this Turn Only") : panelText("next %d Turns", duration - 1);

    if (actionType == 77 || actionType == 121) {
        // The effect clause needs a target effect with an id above 0, and result type 31
        // suppresses it even then; what remains is the name text alone.
        if (resultType != 31 && targetId > 0) {
            return panelText("After a successful Boarding, %s; %s for next %d Turns", name2.c_str(), targetText.c_str(),
                             targetDuration);
        }
        return panelText("After a successful Boarding, %s", name2.c_str());
    }

    // Shared by the own and the target effect of a launch talent. It reads the talent's target
    // type, and for anything but the own ship or friendly craft it adds nothing.
    auto onLaunch = [&](std::string& text, const std::string& effectText, int turns) {
        if (targetType == "SELF_SHIP") {
            text += panelText(". On launch, Buffs Ship with %s for %d Turns", effectText.c_str(), turns);
        } else if (targetType == "FRIEND_CRAFT") {
            text += panelText(". On launch, Buffs launched friendly Craft with %s for %d Turns", effectText.c_str(),
                              turns);
        }
    };

    if (actionType == 113) {
        std::string text = name2;
        // Duration 0 joins the own effect to the name with "with". A lasting own effect is
        // mentioned only for result type 36, as a buff given on launch.
        if (effect > 0 && duration == 0) {
            text += panelText(" with %s", ownText.c_str());
        } else if (effect > 0 && duration > 0 && resultType == 36) {
            onLaunch(text, ownText, duration);
        }
        if (targetEffect > 0) {
            // Result type 36 with a duration is a launch buff and 37 takes hold during a boarding
            // attempt. The rest, including 36 without a duration, is worded as the outcome of an
            // attack run that hits.
            if (targetDuration > 0 && resultType == 36) {
                onLaunch(text, targetText, targetDuration);
            } else if (resultType == 37) {
                text += panelText(". When attempting boarding causes %s for the next %d Turns", targetText.c_str(),
                                  targetDuration);
            } else {
                text += panelText(". If the attack run hits, causes %s for the next %d Turns", targetText.c_str(),
                                  targetDuration);
            }
        }
        return text;
    }

    std::string text;
    if (talent->getReqCraftType() > 0) {
        text = panelText("When piloting a launched %s in ship combat, ", smallCraftTypeName(talent->getReqCraftType()));
    }
    // Ends in a separator of two characters, like the fixed clauses below, so that the cut at the
    // end also works when nothing follows the name: "Name. " becomes "Name".
    if (!name2.empty()) {
        text += panelText("%s. ", name2.c_str());
    }
    if (targetType == "SELF_SHIP") {
        if (effect > 0 && duration > 0 && !ownText.empty()) {
            text += panelText("Buffs Ship with %s for %s, ", ownText.c_str(), period.c_str());
        }
        // Result types 20 and 21 aren't handled here because they change the wording of the repair
        // further down.
        switch (resultType) {
        case 5:
            text += "Purges your Ship's Crew of any Crippling Effects, ";
            break;
        case 6:
            text += "Purges Ship of any Crippling Ship Effects, ";
            break;
        case 7:
            text += "Purges your Ship of both Crew and Ship Crippling Effects, ";
            break;
        case 30:
            text += "Purges your Ship of one Debuff caused by enemy Talents with a Resilience-based chance to purge "
                    "up to 3 Debuffs, ";
            break;
        case 33:
            text += "Purges All Craft of any Crippling Crew Effects, ";
            break;
        default:
            break;
        }
        const std::string healsType = talent->getHealsType();
        const char* skillLabel = skillNameForKey(talent->getSkillType());
        // The number in getHeals means something different in each sentence: hit points for a
        // doctor, a percentage for general repairs and the number of crew for morale. Engine and
        // weapon repairs state a fixed 10% and don't show it. The doctor test comes first, so it
        // wins over result types 20 and 21.
        if (healsType == "HEALS_HP") {
            if (talent->getSkillType() == "SKILLS_DOCTOR") {
                text += panelText("Heals 3 crew, or up to (Medical Rating x 3) on ships with advanced medical "
                                  "facilities. Each patient gains %d + Doctor Skill in HP, ",
                                  talent->getHeals());
            } else if (resultType == 20) {
                text += panelText("Repairs Ship Engine up to 10%% + %s Skill, ", skillLabel);
            } else if (resultType == 21) {
                text += panelText("Repairs Ship Weapons up to 10%% + %s Skill, ", skillLabel);
            } else {
                text += panelText("Repairs %d%% + Repair Skill in Dmg to 2-4 Ship Components, ", talent->getHeals());
            }
        } else if (healsType == "HEALS_MP") {
            text += panelText("Restores %s Skill worth of Morale to %d Crew, ", skillLabel, talent->getHeals());
        }
        if (!ownText.empty() && effect == 0 && duration == 0) {
            text += ownText;
        }
    } else if (targetType == "ENEMY_SHIP") {
        if (resultType == 26) {
            return text + panelText("May only be used against xeno, if any ship weapons hit the alien, this Crippling "
                                    "Attack causes %s for the next %d Turns",
                                    targetText.c_str(), targetDuration);
        }
        // Without an own effect row there is no drawback to tell. Otherwise the last sentence adds
        // what the attack costs the own ship and for how long.
        if (ownId == -1) {
            return text + panelText("If any ship weapons hit, this Crippling Attack causes %s for the next %d Turns",
                                    targetText.c_str(), targetDuration);
        }
        return text + panelText("If any ship weapons hit, this Crippling Attack causes %s for the next %d Turns while "
                                "debuffing our ship with %s for next %d Turns",
                                targetText.c_str(), targetDuration, ownText.c_str(), duration);
    } else if (targetType == "ENEMY_CRAFT") {
        // Any target effect other than zero counts here, negative ones too, unlike the launch
        // talents above, which ask for a positive one.
        if (targetEffect != 0) {
            text += panelText("Debuffs launched enemy Craft with %s for next %d Turns, ", targetText.c_str(),
                              targetDuration);
        }
    } else if (targetType == "FRIEND_CRAFT") {
        // A lasting buff takes precedence, so the purge of result type 33 is mentioned only when
        // there is no target duration.
        if (targetDuration > 0) {
            text += panelText("Buffs launched friendly Craft with %s for next %d Turns, ", targetText.c_str(),
                              targetDuration);
        } else if (resultType == 33) {
            text += "Purges launched friendly Craft of any Crippling Crew Effects, ";
        }
    }
    // Cuts the two-character separator of the last fixed clause, so "..., " loses its comma and
    // space. The size check keeps an empty text from wrapping the unsigned subtraction into a huge
    // length.
    if (text.size() > 1) {
        text.resize(text.size() - 2);
    }
    return text;
}
