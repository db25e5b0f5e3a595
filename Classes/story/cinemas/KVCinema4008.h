#pragma once

#include "story/cinemas/KVUprisingCinema.h"

// The starport uprising as story event 4008 opens it.
class KVCinema4008 : public KVUprisingCinema {
public:
    static constexpr int kEventId = 4008;

    static KVCinema4008* create(int eventId, KVMapGameActivity* host) { return make<KVCinema4008>(eventId, host); }

    KVCinema4008() = default;
    ~KVCinema4008() override = default;

    void stageScene() override { stageUprising(); }
};
