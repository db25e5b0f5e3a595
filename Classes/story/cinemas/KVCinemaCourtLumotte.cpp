/*
 * Supplies the Lumotte court's title and table of members to the audience screen that
 * KVCinemaCourtBase builds and runs.
 */
#include "story/cinemas/KVCinemaCourtLumotte.h"

KVCinemaCourtLumotte* KVCinemaCourtLumotte::create(int eventId, KVMapGameActivity* host, sg::SGArray* kept)
{
    auto* court = new KVCinemaCourtLumotte();
    court->keepMembers(kept);
    if (!court->initCourt(eventId, host)) {
        // Not yet autoreleased, so a court that failed to start is freed by hand.
        delete court;
        return nullptr;
    }
    court->autorelease();
    return court;
}

const std::vector<KVCinemaCourtBase::Member>& KVCinemaCourtLumotte::table()
{
    // With only state 10101 held, two rows count: the heir, speaking through 10105, and the
    // prince, through 10103.
    static const std::vector<Member> members = {
              {"dialogs/contact_5003.jpg", "Lady Selene Lumotte, the heir", 10101, 10105},
              {"dialogs/contact_5000.jpg", "Countess Mira Vael, the consort", 10100, 10104},
              {"dialogs/contact_5002.jpg", "Master Quill Adair, the spymaster", 10102, 10106},
              {"dialogs/contact_5001.jpg", "Prince Emeric Lumotte", 0, 10103}};
    return members;
}

bool KVCinemaCourtLumotte::initCourt(int eventId, KVMapGameActivity* host)
{
    return KVCinemaCourtBase::initCourt(eventId, host);
}

void KVCinemaCourtLumotte::fillMembers()
{
    setTitle("Court of Prince Emeric Lumotte");
    fillFrom(table());
}
