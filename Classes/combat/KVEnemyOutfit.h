#pragma once

#include <utility>
#include <vector>

class KVEGameCharacterModel;

// The fixed tables behind generated opponents: which components may replace
// a compartment's default component and how much each weighs at a challenge
// level, which skills a new character may get by job, and which talent types
// a generated specialist prefers. Plain rules, without a database.

// One alternative to a default component: its weight class ('x', 'y' or
// 'z', the request's three weight factors) and its tier (1 to 4).
struct KVComponentAlternative {
    int componentId;
    char weightClass;
    int tier;

    bool operator==(const KVComponentAlternative&) const = default;
};

// The alternatives listed for a default component under a fitting style (1
// armed captains, 2 traders, otherwise 0), in the order they join the roll;
// empty for a component without any.
std::vector<KVComponentAlternative> componentAlternatives(int defaultComponentId, int fittingStyle);
// The default components that have alternatives, each once, in table order.
std::vector<int> componentAlternativeKeys();
// Number of default components that have alternatives.
int componentAlternativeKeyCount();

// The factors of the default component and of tiers 1 to 4 at a challenge
// level, in single precision.
struct KVComponentTierFactors {
    float defaultFactor;
    float tier[4];
};
KVComponentTierFactors componentTierFactors(int challengeLevel);

// (component, weight) in the order a roller takes them: the default first,
// then its alternatives. Weights of 0 or below leave the entry out of a
// roller; a component named twice takes the later weight.
std::vector<std::pair<int, int>> componentRollWeights(int defaultComponentId, int fittingStyle, int challengeLevel,
                                                      double factorX, double factorY, double factorZ);

// Skill numbers 1 to 17 in crew-column order (1 light firearms ... 17
// explorer); 0 for another number.
int characterSkill(const KVEGameCharacterModel* character, int skill);
void setCharacterSkill(KVEGameCharacterModel* character, int skill, int value);

// The skills a new character of the job type may be given, with weights, in
// roller order (weight 0 entries dropped).
std::vector<std::pair<int, int>> skillRollWeights(int jobType);

// Up to two skills of the character set to 0..6 by the game generator: the
// second only when the first pick's d100 was 35 or more, never two weapon
// skills, never a ship skill.
void rollGeneratedSkills(KVEGameCharacterModel* character);

// The talent types a generated member of the job prefers, drawn by one step
// of the game generator (none for a job without a list).
std::vector<int> preferredTalentTypes(int jobType, int memberIndex);
