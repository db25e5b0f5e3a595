#pragma once

namespace sg {
class SGArray;
}
class CCGGameDb;
class KVEGameContactLinkModel;

// Links between contacts: who supports or opposes whom, and how strongly.
// Each operation runs on the open save database it is given.
namespace gamedb {

// The contact models of the link readers carry the link's linkTypeId and
// linkScore; their other columns are the contact's own.
// The contacts linking to the contact, scores -100..100.
sg::SGArray* readGameContactsByLinkTo(CCGGameDb& db, int contactId);
// The contacts the contact links to within the scores (both included).
sg::SGArray* readGameContactsLinkedByScore(CCGGameDb& db, int contactId, int lowestScore, int highestScore);
// The link from the first contact to the second; _id -1 when there is none.
KVEGameContactLinkModel* readGameContactLink(CCGGameDb& db, int fromContactId, int toContactId);
int insertGameContactLink(CCGGameDb& db, KVEGameContactLinkModel* link);
// Writes characterKnows and linkScore of the link row.
int updateGameContactLink(CCGGameDb& db, KVEGameContactLinkModel* link);
// The links from the first contact to the second only.
int deleteGameContactLinkPair(CCGGameDb& db, int fromContactId, int toContactId);

}  // namespace gamedb
