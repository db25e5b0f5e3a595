#pragma once

#include <functional>
#include <string>
#include <vector>

class KVEExplorerResultModel;

// What the ship's components, the captain's traits and the loot pickers do
// to a played orbital card, without the screen: the component that helps a
// card and by how much, the Junker's repairs and the Protector's bonus.
namespace orbitbonus {

// Component types that help in orbit.
constexpr int kCrewProtection = 20;
constexpr int kShipShield = 21;
constexpr int kSignalArray = 22;
constexpr int kSpacewalkGear = 23;
constexpr int kSalvageBay = 24;
constexpr int kWorkingDamageLimit = 60;
constexpr int kMaxComponentDamage = 100;

// The component type that helps the card (the turn saver for most cards
// costing more than 4 turns); 0 when none does.
int componentTypeFor(int cardId, int turnsSpent);
// The spacewalking danger cards: without working spacewalking gear, crew
// protection helps them instead.
bool isSpacewalk(int cardId);

// The helping component as read: its grade, its name.
struct Component {
    int grade = 0;
    std::string name;
};

// A bonus applied: the line to show and the damage the component takes.
struct Outcome {
    std::string line;
    int componentWear = 0;
};

// Applies the bonus of a component of `componentType` to the card's rolled
// amounts (amount: credits; value2, value3: crew damage and hits; value6:
// ship damage; value8: intel; runningAmount: turns), given the strain D.
// `rollDie` rolls 1..n for the turn saver.
Outcome applyComponent(int componentType, const Component& component, int strain, KVEExplorerResultModel* card,
                       const std::function<int(int)>& rollDie);

// A compartment's damage after wear, at most 100.
int wornDamage(int damage, int wear);

// The Junker's scrap repairs over the compartments' damages in order: at
// most two compartments damaged above 1, each by up to the Repair skill.
struct Repair {
    int index = 0;
    int repaired = 0;
    int damageAfter = 0;
};
std::vector<Repair> junkerRepairs(const std::vector<int>& damages, int repairSkill);

// The Protector's bonus for a gain and one random value (3 or 4), a gain of
// nothing included; a loss gets none, so that it never turns into a gain.
int protectorBonus(int gain, int randomValue);

// The pickers of the loot a card yields, from one random value each.
int cardResourceId(int randomValue);
int rareResourceId(int randomValue);
// The planet type's resource weights, in roller order (empty for an unknown
// type).
std::vector<std::pair<int, int>> planetResourceWeights(int planetType);

}  // namespace orbitbonus
