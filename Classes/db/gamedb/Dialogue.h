#pragma once

namespace sg {
class SGArray;
}
class CCGGameDb;
class KVEQuestLog2Model;

// Static story texts read through the save so that the story reached can
// filter them in the same query: dialogue lines and quest-log entries.
// Each operation runs on the open save database it is given.
namespace gamedb {

// The group's lines whose story states allow them.
sg::SGArray* readDialogs(CCGGameDb& db, int groupId);
// The entry of a reached quest state with its deadline; _id -1 otherwise.
KVEQuestLog2Model* readQuestLog2(CCGGameDb& db, int preState);
int countQuestLog2(CCGGameDb& db);
sg::SGArray* readQuestLog2s(CCGGameDb& db);

}  // namespace gamedb
