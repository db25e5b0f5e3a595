#pragma once

#include "story/cinemas/KVCinemaCourtBase.h"

// The audience at the Rado court: the ruler always, the heir, the consort and the
// spymaster when the story has brought them to court.
class KVCinemaCourtRado : public KVCinemaCourtBase {
public:
    static KVCinemaCourtRado* create(int eventId, KVMapGameActivity* host);
    static const std::vector<Member>& table();

    bool initCourt(int eventId, KVMapGameActivity* host) override;
    void fillMembers() override;
};
