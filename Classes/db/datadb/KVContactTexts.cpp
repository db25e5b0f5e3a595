/*
 * Builds a contact's recruit offer, offers and search texts by handing the contact model a
 * callback that turns a job id into a name from the JobConfig cache.
 */
#include "db/datadb/KVContactTexts.h"

#include "db/datadb/CCGDataDb.h"
#include "models/world/KVEGameContactModel.h"

namespace {

KVEGameContactModel::JobNames jobNames(CCGDataDb* data)
{
    // The callback holds the bare pointer, so the reader has to outlive it. Without a reader,
    // every id gives the same "ERROR" as an unknown one.
    return [data](int id) { return data != nullptr ? data->readJobConfigName(id, false) : std::string("ERROR"); };
}

}  // namespace

std::string contactRecruitOfferText(const KVEGameContactModel* contact, CCGDataDb* data)
{
    return contact->getRecruitOfferText(jobNames(data));
}

std::string contactOffersText(const KVEGameContactModel* contact, CCGDataDb* data)
{
    return contact->getOffersText(jobNames(data));
}

void buildContactSearchText(KVEGameContactModel* contact, const std::string& prefix, CCGDataDb* data)
{
    contact->buildSearchText(prefix, jobNames(data));
}
