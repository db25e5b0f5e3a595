#pragma once

#include "story/cinemas/KVNumberedCinema.h"

// The end of the plague: the coalition's leader announces from the capital's
// plaza that the crimson pox is beaten, the doctor who led the work is shown,
// and the captain reflects on who took the credit. A crew that helped the
// doctors enough counts a score each time the announcement is shown.
class KVCinema8000 : public KVNumberedCinema {
public:
    static constexpr int kEventId = 8000;
    static constexpr int kHelpState = 8020;
    static constexpr int kHelpNeeded = 100;
    static constexpr int kScoreType = 124;
    static constexpr int kFaction1LeaderState = 10011;
    static constexpr int kFaction4LeaderState = 10012;
    static constexpr int kFleetState = 99;

    static KVCinema8000* create(int eventId, KVMapGameActivity* host) { return make<KVCinema8000>(eventId, host); }

    KVCinema8000() { setStageCount(1); }
    ~KVCinema8000() override;

    void buildScript() override;
    void stageScene() override;
};
