#pragma once

#include <string>

class CCGDataDb;
class KVEGameContactModel;

// A contact's lines that name jobs, with the jobs' JobConfig names read from
// the static data; a job reads "ERROR" without the data.

// The recruits offered ("A", "A or B", or "B").
std::string contactRecruitOfferText(const KVEGameContactModel* contact, CCGDataDb* data);
// "Offers" and the list of what the contact offers.
std::string contactOffersText(const KVEGameContactModel* contact, CCGDataDb* data);
// Stores the lower-cased words the known-contacts filter matches.
void buildContactSearchText(KVEGameContactModel* contact, const std::string& prefix, CCGDataDb* data);
