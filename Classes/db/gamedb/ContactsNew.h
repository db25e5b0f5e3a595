#pragma once

class CCGGameDb;
class KVEGameContactModel;

// A contact coming into being: its GameContact row.
// Each operation runs on the open save database it is given.
namespace gamedb {

// Writes the contact as a new, unstarred GameContact row; returns its _id.
int insertGameContact(CCGGameDb& db, KVEGameContactModel* contact);

}  // namespace gamedb
