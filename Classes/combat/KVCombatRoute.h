#pragma once

// Which screen the combat router opens for a pending combat row, with which
// music, or how it returns to the screen that pushed it. Pure: the router
// reads the row and the counts, this decides.

enum class KVCombatScreen {
    None,
    Encounter,
    Ship,
    ShipDefeat,
    ShipVictory,
    ShipDraw,
    CrewSelect,
    Crew,
    CrewDefeat,
    CrewVictory,
    Mutiny,
};

enum class KVCombatMusic {
    Unchanged,
    // One of the three battle tracks at random.
    Battle,
    // One of the two map tracks by a coin flip (each keeps playing when it
    // already is).
    Map,
    // The same, but only when neither map track is playing.
    MapUnlessPlaying,
};

enum class KVCombatRouteAction {
    // Music as chosen, input off, the screen pushed over the router.
    Open,
    // The row's enemy ship is gone: the ship's remains and the row are
    // deleted, the save committed, and the router returns to its host.
    DeleteShipAndRowThenReturn,
    // A mutiny that is over: the row deleted, the save committed, return.
    DeleteRowThenReturn,
    // A type or state no screen serves: logged, the row deleted, return.
    DropUnknownRowThenReturn,
};

struct KVCombatRoute {
    KVCombatRouteAction action = KVCombatRouteAction::DropUnknownRowThenReturn;
    KVCombatScreen screen = KVCombatScreen::None;
    KVCombatMusic music = KVCombatMusic::Unchanged;
};

// Ship fights are type 1, crew fights 2, mutinies 3.
constexpr int kCombatTypeShip = 1;
constexpr int kCombatTypeCrew = 2;
constexpr int kCombatTypeMutiny = 3;

// chosenCrew: the row's combatants of the player (crew fights);
// enemyShipExists: whether the row's enemy ship is still in the save (ship
// encounters).
KVCombatRoute routeCombat(int combatType, int combatState, int chosenCrew, bool enemyShipExists);

// The name of a screen for the log.
const char* combatScreenName(KVCombatScreen screen);
