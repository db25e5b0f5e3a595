#pragma once

#include "story/cinemas/KVLabCinema.h"

// The laboratory core: the man the crew came for floats maimed in a
// containment tank and cannot be moved for a month; then the ground shakes
// and a vat-grown creature roars at them.
class KVCinema5423 : public KVLabCinema {
public:
    static constexpr int kEventId = 5423;
    static constexpr int kDialogueRaise = 140;

    static KVCinema5423* create(int eventId, KVMapGameActivity* host) { return make<KVCinema5423>(eventId, host); }

    KVCinema5423() { setStageCount(4); }
    ~KVCinema5423() override;

    void buildScript() override;
    void stageScene() override;
};
