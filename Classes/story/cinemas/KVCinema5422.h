#pragma once

#include "story/cinemas/KVLabCinema.h"

// Flight from the exploding lab: the crew tells how the raid ended, the lab
// blows up behind them, and they take stock of what was lost or won.
class KVCinema5422 : public KVLabCinema {
public:
    static constexpr int kEventId = 5422;
    static constexpr int kBuildingTag = 2001;

    static KVCinema5422* create(int eventId, KVMapGameActivity* host) { return make<KVCinema5422>(eventId, host); }

    KVCinema5422() { setStageCount(3); }
    ~KVCinema5422() override;

    void buildScript() override;
    void stageScene() override;
};
