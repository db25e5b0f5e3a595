#pragma once

class KVEWeightedRoller;

// Small rules of combat, crew and the new game: one number or one mapping
// each, without state.

// Bonus percentages of our engine rating over the enemy's; the caller applies
// the row for 3.0 or more itself.
int engineRatioAccuracyBonus(float ratio);
int engineRatioDefenseBonus(float ratio);
// Hit-chance modifier of an attack on a small craft, from r = b / a and the
// tier (3 or below counts as low).
int craftAttackRatioModifier(int a, int b, int tier);
// Dodge modifier of craft fire; 0 for an undefined ratio.
int craftDodgeRatioModifier(float ratio);
// Fraction of damage a craft's armor or shield absorbs, with a bonus percentage.
float craftArmorFraction(int armorRating, int bonusPercent);
float craftShieldFraction(int shieldRating, int bonusPercent);
// The value the ship-combat scene keeps on each small-craft sprite.
int smallCraftSpriteValue(int craftId, int value);
// Experience of a finished crew combat ("Gained +%d XP").
int crewCombatExperience(int value);
// How many crew besides the officers may carry specialist gear.
int specialistGearCrewLimit(int captainLevel);
// Credits to retrain a character's talents.
int talentRetrainCost(int difficulty, int characterLevel);
// The level raised by a scripted crew combat's challenge-level bonus.
// The percent bonus of a crew-combat block (KVEBlockCrewCombatModel), taken
// from any row with getChallengeLevelBonus() so that the rule needs no model.
struct KVChallengeBonus {
    int percent = 0;

    template <class Block>
    KVChallengeBonus(const Block* block) : percent(block->getChallengeLevelBonus())
    {
    }
};
int scaleByPercentModifier(KVChallengeBonus block, int level);
// True for the two xeno factions, 50 and 51.
bool isXenoFaction(int factionId);
// The component a xeno faction's ship carries in place of a standard one.
int xenoVariantForFaction(int componentId, int factionId);
// Leaves the roller holding the contact type of the chosen starting contact
// (weight 20), or empty when the choice is excluded or unknown.
void startingContactType(KVEWeightedRoller* roller, int choice, int restriction);
