/*
 * Maps a pending fight to what the router should do with it: the outer switch picks the kind of
 * fight, the inner one its state, and every pair not listed falls to the route that drops the row.
 * Nothing here opens a screen, plays music or touches the save; the result only names those steps
 * for the caller to carry out.
 */
#include "combat/KVCombatRoute.h"

namespace {

KVCombatRoute open(KVCombatScreen screen, KVCombatMusic music)
{
    return {KVCombatRouteAction::Open, screen, music};
}

// The route's default member values already hold the drop action, so changing them in the struct
// also changes what happens to rows of unknown type or state.
KVCombatRoute unknown() { return {}; }

}  // namespace

KVCombatRoute routeCombat(int combatType, int combatState, int chosenCrew, bool enemyShipExists)
{
    switch (combatType) {
    case kCombatTypeShip:
        switch (combatState) {
        case -1:
            // Only this state asks whether the enemy ship exists; the later ship states open their
            // screens without it.
            if (!enemyShipExists) {
                return {KVCombatRouteAction::DeleteShipAndRowThenReturn, KVCombatScreen::None,
                        KVCombatMusic::Unchanged};
            }
            return open(KVCombatScreen::Encounter, KVCombatMusic::Unchanged);
        case 0:
            return open(KVCombatScreen::Ship, KVCombatMusic::Battle);
        case 1:
        case 4:
            return open(KVCombatScreen::ShipDefeat, KVCombatMusic::Map);
        case 2:
            return open(KVCombatScreen::ShipVictory, KVCombatMusic::Map);
        case 3:
            return open(KVCombatScreen::ShipDraw, KVCombatMusic::MapUnlessPlaying);
        default:
            return unknown();
        }
    case kCombatTypeCrew:
        switch (combatState) {
        case 0:
            // State 0 covers two steps: with no crew chosen the selection opens, and with one or
            // more the same state leads into the fight.
            return chosenCrew > 0 ? open(KVCombatScreen::Crew, KVCombatMusic::Battle)
                                  : open(KVCombatScreen::CrewSelect, KVCombatMusic::Map);
        case 1:
            return open(KVCombatScreen::CrewDefeat, KVCombatMusic::Map);
        case 2:
            return open(KVCombatScreen::CrewVictory, KVCombatMusic::Map);
        default:
            return unknown();
        }
    case kCombatTypeMutiny:
        switch (combatState) {
        case 0:
            return open(KVCombatScreen::Mutiny, KVCombatMusic::Unchanged);
        // A finished mutiny has no result screen, so its row is removed here; state 1 has no case
        // and is dropped as unknown.
        case 2:
            return {KVCombatRouteAction::DeleteRowThenReturn, KVCombatScreen::None, KVCombatMusic::Unchanged};
        default:
            return unknown();
        }
    default:
        return unknown();
    }
}

const char* combatScreenName(KVCombatScreen screen)
{
    switch (screen) {
    case KVCombatScreen::None: return "none";
    case KVCombatScreen::Encounter: return "ship encounter";
    case KVCombatScreen::Ship: return "ship combat";
    case KVCombatScreen::ShipDefeat: return "ship combat defeat";
    case KVCombatScreen::ShipVictory: return "ship combat victory";
    case KVCombatScreen::ShipDraw: return "ship combat draw";
    case KVCombatScreen::CrewSelect: return "crew team selection";
    case KVCombatScreen::Crew: return "crew combat";
    case KVCombatScreen::CrewDefeat: return "crew combat defeat";
    case KVCombatScreen::CrewVictory: return "crew combat victory";
    case KVCombatScreen::Mutiny: return "mutiny";
    }
    // Reached only by a value outside the enumerators, or by a screen added without a case above.
    return "unknown";
}
