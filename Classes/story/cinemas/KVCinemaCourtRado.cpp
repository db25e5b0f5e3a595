/*
 * Supplies the Rado court's title and table of members to the audience screen that
 * KVCinemaCourtBase builds and runs.
 */
#include "story/cinemas/KVCinemaCourtRado.h"

KVCinemaCourtRado* KVCinemaCourtRado::create(int eventId, KVMapGameActivity* host, sg::SGArray* kept)
{
    auto* court = new KVCinemaCourtRado();
    court->keepMembers(kept);
    if (!court->initCourt(eventId, host)) {
        // Nothing else owns the court before autorelease, so it is deleted here.
        delete court;
        return nullptr;
    }
    court->autorelease();
    return court;
}

const std::vector<KVCinemaCourtBase::Member>& KVCinemaCourtRado::table()
{
    // With only state 5004 held, two rows count: the consort, speaking through 5034, and the
    // prince, through 5035.
    static const std::vector<Member> members = {
              {"dialogs/contact_5003.jpg", "Lord Caspian Rado, the heir", 5005, 5032},
              {"dialogs/contact_5000.jpg", "Baroness Wenna Crell, the consort", 5004, 5034},
              {"dialogs/contact_5002.jpg", "Master Obran Tisk, the spymaster", 5006, 5033},
              {"dialogs/contact_5001.jpg", "Prince Casimir Rado", 0, 5035}};
    return members;
}

bool KVCinemaCourtRado::initCourt(int eventId, KVMapGameActivity* host)
{
    return KVCinemaCourtBase::initCourt(eventId, host);
}

void KVCinemaCourtRado::fillMembers()
{
    setTitle("Court of Prince Casimir Rado");
    fillFrom(table());
}
