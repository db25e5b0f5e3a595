#pragma once

#include "models/profile/KVEOptionModelBase.h"

namespace sg {
class SGDictionary;
}

// The option groups of the Option table.
enum OptionGroup : int {
    kOptionGroupGame = 0,    // game options and the last new-game choices
    kOptionGroupMap = 1,     // key bindings of the map and common screens
    kOptionGroupCombat = 2,  // key bindings of the two combat scenes
};

// The game-option keys of group 0.
enum OptionKey : int {
    kOptionEffectsMuted = 1,
    kOptionMusicMuted = 2,
    kOptionWindowMode = 3,  // stored in the settings file, not as a row
    kOptionEffectsVolume = 4,
    kOptionMusicVolume = 5,
    kOptionWindowSize = 6,  // stored in the settings file, not as a row
    kOptionGameScale = 13,  // stored in the settings file, not as a row
    kOptionMapSpeed = 14,
    kOptionCardSpeed = 15,
    kOptionLastFaction = 16,
    kOptionLastDifficulty = 17,
    kOptionSkipIntro = 18,
    kOptionCrewCombatSpeed = 19,
    kOptionShipCombatSpeed = 20,
    kOptionRightClickMode = 21,
    kOptionManualTalents = 22,
    kOptionGalaxyQuadrants = 23,
    kOptionGalaxyDensity = 24,
    kOptionGalaxySeedVersion = 25,
};

// Key-bound actions; a binding row's key is the action, its value a key code.
// 6042 and 6043 mean different actions in the two key-binding groups.
enum KeyAction : int {
    kKeyMapNavigate = 6001,
    kKeyMissions = 6002,
    kKeyFactionPolitics = 6003,
    kKeyContacts = 6004,
    kKeyRumors = 6005,
    kKeyAtlas = 6006,
    kKeyQuadrantMap = 6007,
    kKeyCrewList = 6008,
    kKeyCargoList = 6009,
    kKeyAtlasItem = 6010,
    kKeyShipStatus = 6011,
    kKeyShipLog = 6012,
    kKeyOrbitPatrol = 6013,
    kKeyOrbitBlockade = 6014,
    kKeyOrbitSpy = 6015,
    kKeyZoneRefuel = 6016,
    kKeyZoneSpiceCrew = 6017,
    kKeyZoneExchange = 6018,
    kKeyZoneStash = 6019,
    kKeyZoneExplore = 6020,
    kKeyWeapon1 = 6021,
    kKeyWeapon10 = 6030,
    kKeyEndTurn = 6031,
    kKeyCombatStatus = 6032,
    kKeyCombatLog = 6033,
    kKeyShipAdvance = 6034,
    kKeyShipWeapons = 6035,
    kKeyShipTalents = 6036,
    kKeyZonePay = 6037,
    kKeyZoneDoctor = 6038,
    kKeyZoneRepair = 6039,
    kKeyZoneAll = 6040,
    kKeyUnused = 6041,
    kKeyOrbitLand1 = 6042,        // group 1
    kKeyRepeatFiring = 6042,      // group 2
    kKeyOrbitLand2 = 6043,        // group 1
    kKeyShipRetreat = 6043,       // group 2
    kKeyJumpToMap = 6044,
    kKeyTargetFriend1 = 6045,
    kKeyTargetFriend2 = 6046,
    kKeyTargetFriend3 = 6047,
    kKeyTargetFriend4 = 6048,
    kKeyToggleCombatSpeed = 6049,
};

// One setting or key binding.
class KVEOptionModel : public KVEOptionModelBase {
public:
    SG_CREATE_FUNC(KVEOptionModel)

    // An option not yet stored (_id -1) with the three values set.
    static KVEOptionModel* createWithValues(int optionGroup, int optionKey, int optionValue);

    // Puts the built-in defaults of one group into the dictionary (rows not
    // stored, _id -1), each under its key, replacing what was there. Group 0
    // gives 16 rows, 1 gives 27, 2 gives 22; any other group none.
    static void createDefaultKeyBindings(int group, sg::SGDictionary* options);
};
