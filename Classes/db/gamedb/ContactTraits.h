#pragma once

namespace sg {
class SGArray;
}
class CCGGameDb;
class KVEContactModel;
class KVEContactTraitModel;
class KVEGameContactTraitModel;

// The traits of contacts, the static trait catalogue and the catalogue of
// contact kinds.
// Each operation runs on the open save database it is given.
namespace gamedb {

// Every trait of the contact, hidden ones too, with the catalogue's
// columns; each model's _id is its GameContactTrait row.
sg::SGArray* readGameContactTraits(CCGGameDb& db, int contactId);
// Writes characterKnows of the trait row.
int updateGameContactTrait(CCGGameDb& db, KVEGameContactTraitModel* trait);
int insertGameContactTrait(CCGGameDb& db, KVEGameContactTraitModel* trait);
// The catalogue traits of a group (_id, name, traitGroupId).
sg::SGArray* readContactTraits(CCGGameDb& db, int traitGroupId);
// One catalogue trait of the group drawn at random; _id -1 for none.
KVEContactTraitModel* readContactTraitRandom(CCGGameDb& db, int traitGroupId);
// Every contact kind of the static data (KVEContactModel, powerLevel left 0).
sg::SGArray* readContacts(CCGGameDb& db);

}  // namespace gamedb
