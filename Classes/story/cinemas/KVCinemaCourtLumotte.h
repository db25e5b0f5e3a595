#pragma once

#include "story/cinemas/KVCinemaCourtBase.h"

// The audience at the Lumotte court: the ruler always, the heir, the consort and the
// spymaster when the story has brought them to court.
class KVCinemaCourtLumotte : public KVCinemaCourtBase {
public:
    // Kept: the members the save keeps of the court shown before, shown
    // as they stand (null: the court's own, chosen now).
    static KVCinemaCourtLumotte* create(int eventId, KVMapGameActivity* host, sg::SGArray* kept = nullptr);
    static const std::vector<Member>& table();

    bool initCourt(int eventId, KVMapGameActivity* host) override;
    void fillMembers() override;
};
