#pragma once

#include "story/cinemas/KVNumberedCinema.h"

// The vault breach: the crew cracks a sealed vault in a bunker; the prisoner
// who came with them betrays them or is stopped, and either way the guard
// machines wake and battle is joined. A prisoner who tricked his way free
// is recorded as escaped.
class KVCinema2022 : public KVNumberedCinema {
public:
    static constexpr int kEventId = 2022;
    static constexpr int kBeats = 7;
    static constexpr int kNoPrisonerState = 2109;
    static constexpr int kPrisonerFreedState = 2121;
    static constexpr int kEscapedState = 10014;

    static KVCinema2022* create(int eventId, KVMapGameActivity* host) { return make<KVCinema2022>(eventId, host); }

    KVCinema2022() { setStageCount(kBeats); }
    ~KVCinema2022() override;

    void buildScript() override;
    void stageScene() override;

private:
    void prisonerSays(const char* text);
};
