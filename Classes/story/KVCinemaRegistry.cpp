/*
 * Turns the event id of a story block into the screen it opens and, for ids that have one, the
 * block that follows. The id list is fixed, while three process-wide tables (makers, kept-court
 * makers, follow-ups) are filled by registration and read by the lookups. The setters vet the id,
 * so the lookups only have to cope with an entry that is absent or empty.
 */
#include "story/KVCinemaRegistry.h"

#include <algorithm>
#include <map>
#include <utility>

#include "story/cinemas/KVCinemaBase.h"

namespace {

constexpr int kBaseCinema = 0;

// Built on the first call, so a screen can register from a static initialiser in another source
// file whatever order those run in. The other two tables work the same way.
std::map<int, KVCinemaRegistry::Maker>& makers()
{
    static std::map<int, KVCinemaRegistry::Maker> registered;
    return registered;
}

std::map<int, KVCinemaRegistry::KeptCourtMaker>& keptCourtMakers()
{
    static std::map<int, KVCinemaRegistry::KeptCourtMaker> registered;
    return registered;
}

std::map<int, int>& followUps()
{
    static std::map<int, int> registered;
    return registered;
}

}  // namespace

const std::vector<int>& KVCinemaRegistry::listedIds()
{
    static const std::vector<int> ids = {0,    2,    2020, 2022, 4000, 4008, 4100, 4102, 4103, 4104, 4105, 4106,
                                         4107, 4108, 4109, 5001, 5419, 5422, 5423, 6000, 8000, 9000, 9001, 10001};
    return ids;
}

bool KVCinemaRegistry::isListed(int eventId)
{
    const std::vector<int>& ids = listedIds();
    return std::find(ids.begin(), ids.end(), eventId) != ids.end();
}

bool KVCinemaRegistry::isCourt(int eventId) { return eventId == 2 || eventId == 2020; }

bool KVCinemaRegistry::setMaker(int eventId, Maker maker)
{
    // Id 0 is listed but refused as well, since make builds it directly and would not consult a
    // maker. For other ids a later maker replaces the earlier one.
    if (!isListed(eventId) || eventId == kBaseCinema) {
        return false;
    }
    makers()[eventId] = std::move(maker);
    return true;
}

void KVCinemaRegistry::setFollowUpBlock(int eventId, int blockId)
{
    if (isListed(eventId)) {
        followUps()[eventId] = blockId;
    }
}

int KVCinemaRegistry::followUpBlock(int eventId)
{
    auto found = followUps().find(eventId);
    return found != followUps().end() ? found->second : 0;
}

sg::SGNode* KVCinemaRegistry::make(int eventId, KVMapGameActivity* host, KVESelectBlockBoxDelegate* delegate)
{
    if (eventId == kBaseCinema) {
        return KVCinemaBase::create(eventId, host);
    }
    if (!isListed(eventId)) {
        return nullptr;
    }
    // A listed id such as 5422 gives null when it has no maker or an empty one; calling an empty
    // std::function would throw.
    auto found = makers().find(eventId);
    return found != makers().end() && found->second ? found->second(eventId, host, delegate) : nullptr;
}

void KVCinemaRegistry::setKeptCourtMaker(int eventId, KeptCourtMaker maker)
{
    if (isCourt(eventId)) {
        keptCourtMakers()[eventId] = std::move(maker);
    }
}

sg::SGNode* KVCinemaRegistry::makeKeptCourt(int eventId, KVMapGameActivity* host, KVESelectBlockBoxDelegate* delegate,
                                            sg::SGArray* members)
{
    // Needs no isCourt test, because setKeptCourtMaker lets only court ids into this table.
    auto found = keptCourtMakers().find(eventId);
    return found != keptCourtMakers().end() && found->second ? found->second(eventId, host, delegate, members)
                                                            : nullptr;
}
