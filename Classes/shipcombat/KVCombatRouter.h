#pragma once

#include "combat/KVCombatDelegate.h"
#include "combat/KVCombatRoute.h"
#include "ui/KVLayer.h"
#include "host/KVMapGameActivity.h"

class KVRegionMap;

// The one door from a screen that left pending combats to the combat
// screens: an empty layer that, each time its scene comes back to the top,
// serves the newest pending combat row by pushing the screen that row calls
// for, and pops itself once none is left. It draws nothing and takes no
// input but one box: a screen whose step the save refused comes back to it
// with the save's reason, which it tells, serving the row again when the
// player goes on. Every screen it opens reads the row through its delegate
// part.
class KVCombatRouter : public KVLayer, public KVMapGameActivity, public KVCombatDelegate {
public:
    // Null when the layer cannot be made.
    static KVCombatRouter* create(KVRegionMap* mapHost);
    // Registers the router with the opener the other screens use.
    static void registerOpener();

    ~KVCombatRouter() override = default;
    virtual bool init(int ignored, KVRegionMap* mapHost);

    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void keyBackClicked() override {}
    void keyReleased(int) override {}

    // The routing step: opens the screen of the newest pending row, or
    // returns to the host.
    virtual void routePendingCombat();

    KVRegionMap* getMapHost() { return getRegionMap(); }
    // What the last routing step decided (for the log and the tests).
    const KVCombatRoute& lastRoute() const { return m_lastRoute; }

    static constexpr float kRouteDelay = 0.05f;
    static constexpr float kOpenFade = 0.08f;
    static constexpr float kReturnFade = 0.17f;

private:
    void modalBoxClosed(int tag, int answer) override;

    void returnToHost();
    void playRouteMusic(KVCombatMusic music);
    bool openScreen(KVCombatScreen screen, int resTypeId);
    // Tells the refusal a screen handed back, in a box whose Continue
    // serves the row again (unless the running game takes it, and makes
    // the game again from its save).
    void tellHeldRefusal();

    KVCombatRoute m_lastRoute;
};
