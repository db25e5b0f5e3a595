#pragma once

#include "story/cinemas/KVUprisingCinema.h"

// The starport uprising as story event 4000 opens it.
class KVCinema4000 : public KVUprisingCinema {
public:
    static constexpr int kEventId = 4000;

    static KVCinema4000* create(int eventId, KVMapGameActivity* host) { return make<KVCinema4000>(eventId, host); }

    KVCinema4000() = default;
    ~KVCinema4000() override = default;

    void stageScene() override { stageUprising(); }
};
