#pragma once

#include "story/cinemas/KVNumberedCinema.h"

class KVQuadrantDefence;

// Arrival in the quadrant a xeno brood has overrun. Before its first line it
// sets up the quadrant's defence in the save (the gathering place, its
// blocks, the fleet commanders); then the crew either escapes a debris field
// and hears a warning beacon, or meets a patrol of the defending house at
// the gate. Both point the captain at the fleet commanders.
class KVCinema9000 : public KVNumberedCinema {
public:
    static constexpr int kEventId = 9000;
    static constexpr int kBeats = 7;
    static constexpr int kDebrisState = 9028;
    static constexpr int kDefendingHouse = 2;

    static KVCinema9000* create(int eventId, KVMapGameActivity* host) { return make<KVCinema9000>(eventId, host); }
    static References references();
    // The years since the brood was last fought, as the patrol counts them.
    static int yearsSinceLastWar(int turn);

    KVCinema9000() { setStageCount(kBeats); }
    ~KVCinema9000() override;

    void buildScript() override;
    void stageScene() override;

private:
    void queueBeacon(const KVQuadrantDefence& defence);
    void queuePatrol(const KVQuadrantDefence& defence);
    void patrolSays(const std::string& text);
};
