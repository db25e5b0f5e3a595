#pragma once

#include "story/cinemas/KVLabCinema.h"

// Scouting the hidden lab from the icy ridge: a briefing, a smuggler shuttle
// landing at the lab's field, and a second briefing on how to attack.
class KVCinema5419 : public KVLabCinema {
public:
    static constexpr int kEventId = 5419;

    static KVCinema5419* create(int eventId, KVMapGameActivity* host) { return make<KVCinema5419>(eventId, host); }

    KVCinema5419() { setStageCount(3); }
    ~KVCinema5419() override;

    void buildScript() override;
    void stageScene() override;
};
