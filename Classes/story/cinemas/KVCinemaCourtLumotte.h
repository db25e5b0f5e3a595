#pragma once

#include "story/cinemas/KVCinemaCourtBase.h"

// The audience at the Lumotte court: the ruler always, the heir, the consort and the
// spymaster when the story has brought them to court.
class KVCinemaCourtLumotte : public KVCinemaCourtBase {
public:
    static KVCinemaCourtLumotte* create(int eventId, KVMapGameActivity* host);
    static const std::vector<Member>& table();

    bool initCourt(int eventId, KVMapGameActivity* host) override;
    void fillMembers() override;
};
