/*
 * Ties event ids to the cinemas that play them, all in one call to registerStoryCinemas. The two
 * courts pass through registerCourt, which gives the registry a pair of makers for each id, while
 * the numbered screens register through KVNumberedCinema with the id their own class declares.
 * Events 4000 and 4008 also name a follow-up block.
 */
#include "story/KVCinemaRegistry.h"
#include "story/cinemas/KVCinema10001.h"
#include "story/cinemas/KVCinema2022.h"
#include "story/cinemas/KVCinema4000.h"
#include "story/cinemas/KVCinema4008.h"
#include "story/cinemas/KVCinema5419.h"
#include "story/cinemas/KVCinema5422.h"
#include "story/cinemas/KVCinema5423.h"
#include "story/cinemas/KVCinema6000.h"
#include "story/cinemas/KVCinema8000.h"
#include "story/cinemas/KVCinema9000.h"
#include "story/cinemas/KVCinema9001.h"
#include "story/cinemas/KVCinemaCourtLumotte.h"
#include "story/cinemas/KVCinemaCourtRado.h"
#include "story/cinemas/KVNumberedCinema.h"

namespace {

// Court must accept both create calls below, offer setDelegate and convert to sg::SGNode*. The
// kept-court maker differs from the first only in passing an array of members on to create.
template <class Court>
void registerCourt(int eventId)
{
    KVCinemaRegistry::setMaker(eventId,
                               [](int id, KVMapGameActivity* host, KVESelectBlockBoxDelegate* delegate) -> sg::SGNode* {
                                   // A create that fails gives null, which is returned as it is,
                                   // so the delegate is set only on a court that exists.
                                   Court* court = Court::create(id, host);
                                   if (court != nullptr) {
                                       court->setDelegate(delegate);
                                   }
                                   return court;
                               });
    KVCinemaRegistry::setKeptCourtMaker(eventId, [](int id, KVMapGameActivity* host,
                                                    KVESelectBlockBoxDelegate* delegate,
                                                    sg::SGArray* members) -> sg::SGNode* {
        Court* court = Court::create(id, host, members);
        if (court != nullptr) {
            court->setDelegate(delegate);
        }
        return court;
    });
}

}  // namespace

void registerStoryCinemas()
{
    registerCourt<KVCinemaCourtRado>(2);
    registerCourt<KVCinemaCourtLumotte>(2020);
    KVNumberedCinema::registerScreen<KVCinema2022>(KVCinema2022::kEventId);
    KVNumberedCinema::registerScreen<KVCinema4000>(KVCinema4000::kEventId);
    KVNumberedCinema::registerScreen<KVCinema4008>(KVCinema4008::kEventId);
    // Both events use block 4016, the same constant that KVUprisingCinema::finishCinema hands to
    // the player, so the registry and the cinema stay in step.
    KVCinemaRegistry::setFollowUpBlock(KVCinema4000::kEventId, KVUprisingCinema::kFollowUpBlock);
    KVCinemaRegistry::setFollowUpBlock(KVCinema4008::kEventId, KVUprisingCinema::kFollowUpBlock);
    KVNumberedCinema::registerScreen<KVCinema5419>(KVCinema5419::kEventId);
    KVNumberedCinema::registerScreen<KVCinema5422>(KVCinema5422::kEventId);
    KVNumberedCinema::registerScreen<KVCinema5423>(KVCinema5423::kEventId);
    KVNumberedCinema::registerScreen<KVCinema6000>(KVCinema6000::kEventId);
    KVNumberedCinema::registerScreen<KVCinema8000>(KVCinema8000::kEventId);
    KVNumberedCinema::registerScreen<KVCinema9000>(KVCinema9000::kEventId);
    KVNumberedCinema::registerScreen<KVCinema9001>(KVCinema9001::kEventId);
    KVNumberedCinema::registerScreen<KVCinema10001>(KVCinema10001::kEventId);
}
