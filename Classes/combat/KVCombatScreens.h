#pragma once

#include <functional>

#include "combat/KVCombatRoute.h"

namespace sg {
class SGNode;
}
class CppSQLite3DB;
class KVCombatDelegate;
class KVRegionMap;
class KVZoneDelegate;

// The screens the combat router opens, each registered by its own subsystem
// at start-up, so that the router names none of them. A screen not
// registered yet makes nothing.
class KVCombatScreens {
public:
    // The screen's layer for the router's delegate and the map host (the
    // encounter and the ship result screens also take the row's resTypeId),
    // ready to be put alone into a scene; null when it cannot be made.
    using Maker = std::function<sg::SGNode*(KVCombatDelegate* delegate, KVRegionMap* mapHost, int resTypeId)>;
    static void setMaker(KVCombatScreen screen, Maker maker);
    static bool hasMaker(KVCombatScreen screen);
    static sg::SGNode* make(KVCombatScreen screen, KVCombatDelegate* delegate, KVRegionMap* mapHost, int resTypeId);
    // The same, for a screen whose making writes the save: when the save
    // refuses a write, the screen's step is undone (the pending row kept),
    // the delegate holds the save's reason, and nothing is made. Any other
    // failure goes on.
    static sg::SGNode* makeOrRefused(KVCombatScreen screen, KVCombatDelegate* delegate, KVRegionMap* mapHost,
                                     int resTypeId, CppSQLite3DB* save);
    // A finished fight's way on: its result screen in place of the fight's
    // scene, fading in over `fade`; when none is made (none registered, or
    // the save refused the result) the fight's scene goes and the router
    // below it comes back, which keeps the row and tells a refusal.
    static void openResult(KVCombatScreen screen, KVCombatDelegate* delegate, KVRegionMap* mapHost, int resTypeId,
                           CppSQLite3DB* save, float fade);
    // Forgets every maker (tests that register their own).
    static void clear();
};

// How a screen that may have left pending combats hands over to the combat
// router without knowing its screen: the router registers its maker.
class KVCombatRouterOpener {
public:
    using Maker = std::function<sg::SGNode*(KVRegionMap* mapHost, KVZoneDelegate* zone)>;
    static void setMaker(Maker maker);
    // Makes the router and pushes it in a new scene without a transition;
    // false when nothing was pushed (no maker, or the router failed).
    static bool push(KVRegionMap* mapHost, KVZoneDelegate* zone = nullptr);
    // Makes the router and puts it, in a new scene, in place of the running
    // scene without a transition: a screen that hands its fight over and is
    // done. When the fights are over the router pops back to the screen
    // below the one it replaced. False when nothing changed.
    static bool replace(KVRegionMap* mapHost, KVZoneDelegate* zone = nullptr);
};
