#pragma once

#include "story/cinemas/KVNumberedCinema.h"

// The Second Founding: the arbiter proclaims the coalition from the capital's
// central plaza, then the captain and crew tell what the broadcasts left out.
// Whether the crew supported the founding changes the lines; a founding the
// crew helped stage counts a score each time the speech is shown.
class KVCinema6000 : public KVNumberedCinema {
public:
    static constexpr int kEventId = 6000;
    static constexpr int kSupportedState = 6018;
    static constexpr int kScoreState = 6025;
    static constexpr int kScoreType = 125;

    static KVCinema6000* create(int eventId, KVMapGameActivity* host) { return make<KVCinema6000>(eventId, host); }

    KVCinema6000() { setStageCount(1); }
    ~KVCinema6000() override;

    void buildScript() override;
    void stageScene() override;
};
