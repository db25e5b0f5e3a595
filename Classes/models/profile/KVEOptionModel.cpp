/*
 * Supplies built-in option rows for when a caller needs defaults. createDefaultKeyBindings picks
 * the table of a group, and putDefaults makes one model per entry through createWithValues and
 * files it under its option key. Nothing is stored by this code.
 */
#include "models/profile/KVEOptionModel.h"

#include <utility>

#include "base/SGDictionary.h"

namespace {

using Default = std::pair<int, int>;  // key, value

// Keys 3, 6 and 13 are absent because those options live in the settings file, not in rows.
constexpr Default kGameDefaults[] = {
    {1, 0},  {2, 0},  {4, 5},  {5, 2},  {14, 0}, {15, 0}, {16, 4},  {17, 1},
    {18, -1}, {19, 0}, {20, 0}, {21, 0}, {22, -1}, {23, 30}, {24, 4}, {25, 2},
};

// Keys are KeyAction values. 6042 and 6043 are orbit landings here, but other actions in the
// combat group, so the groups need separate dictionaries to keep both meanings.
constexpr Default kMapDefaults[] = {
    {6001, 32}, {6002, 88}, {6003, 70}, {6004, 67}, {6005, 82}, {6006, 65}, {6007, 81},
    {6008, 84}, {6009, 72}, {6010, 87}, {6011, 83}, {6012, 76}, {6013, 80}, {6014, 66},
    {6015, 89}, {6016, 86}, {6017, 90}, {6018, 69}, {6019, 68}, {6020, 71}, {6037, 85},
    {6038, 74}, {6039, 78}, {6040, 49}, {6042, 51}, {6043, 52}, {6044, 50},
};

// Repeat Firing Orders (6042) has no default: it stays unbound until the
// player binds it.
constexpr Default kCombatDefaults[] = {
    {6021, 49}, {6022, 50}, {6023, 51}, {6024, 52}, {6025, 53}, {6026, 54}, {6027, 55}, {6028, 56},
    {6029, 57}, {6030, 48}, {6031, 13}, {6032, 83}, {6033, 76}, {6034, 65}, {6035, 87}, {6036, 69},
    {6043, 75}, {6045, 86}, {6046, 67}, {6047, 88}, {6048, 90}, {6049, 70},
};

// N is deduced from the array, so a table can grow without a count to update. An entry whose model
// cannot be created is skipped.
template <size_t N>
void putDefaults(int group, const Default (&defaults)[N], sg::SGDictionary* options)
{
    for (const auto& [key, value] : defaults) {
        if (KVEOptionModel* option = KVEOptionModel::createWithValues(group, key, value)) {
            options->setObject(option, key);
        }
    }
}

}  // namespace

void KVEOptionModel::createDefaultKeyBindings(int group, sg::SGDictionary* options)
{
    if (options == nullptr) {
        return;
    }
    switch (group) {
    case kOptionGroupGame:
        putDefaults(group, kGameDefaults, options);
        break;
    case kOptionGroupMap:
        putDefaults(group, kMapDefaults, options);
        break;
    case kOptionGroupCombat:
        putDefaults(group, kCombatDefaults, options);
        break;
    // An unknown group leaves the dictionary as it was.
    default:
        break;
    }
}

KVEOptionModel* KVEOptionModel::createWithValues(int optionGroup, int optionKey, int optionValue)
{
    KVEOptionModel* option = create();
    // The _id is left at the -1 from init, which marks the option as not yet stored.
    if (option != nullptr) {
        option->setOptionGroup(optionGroup);
        option->setOptionKey(optionKey);
        option->setOptionValue(optionValue);
    }
    return option;
}
