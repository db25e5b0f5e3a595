// Story blocks and block groups of the static data.
#include <string>

#include "base/SGArray.h"
#include "db/datadb/CCGDataBaseDb.h"
#include "db/gamedb/GameDbRows.h"
#include "db/sqlite/CppSQLite3.h"
#include "models/story/KVEBlock2Model.h"
#include "models/story/KVEBlockGroupModel.h"

namespace {

// A block's conditions and effects are absent when NULL: they read 0, only
// _id keeps the usual -1.
int blockInt(const CppSQLite3Query& row, const char* column) { return row.getIntField(column, 0); }

// Fills the model from the current row and does not move the query on. Columns are found by name,
// so their order in the table does not matter, but each name used here must exist in Block2. A new
// field needs its column, its setter and a line here.
void fillBlock2(const CppSQLite3Query& row, KVEBlock2Model* block)
{
    block->setId(gamedb::readInt(row, "_id"));
    block->setBlockName(gamedb::readText(row, "blockName"));
    // From here on a NULL and a stored 0 end up the same: a row with preState1 NULL and preState2
    // 4 gives 0 and 4, and a row with preState1 0 gives the same pair. Code that reads the model
    // cannot tell an absent condition from a zero one.
    block->setPreState1(blockInt(row, "preState1"));
    block->setPreState2(blockInt(row, "preState2"));
    block->setPreState3(blockInt(row, "preState3"));
    block->setPreHasCharacter(blockInt(row, "preHasCharacter"));
    block->setPreHasContact(blockInt(row, "preHasContact"));
    block->setPreHasOfficerSpace(blockInt(row, "preHasOfficerSpace"));
    block->setPreHasGold(blockInt(row, "preHasGold"));
    block->setPreItem1(blockInt(row, "preItem1"));
    block->setPreItem1Type(blockInt(row, "preItem1Type"));
    block->setPreItem1Num(blockInt(row, "preItem1Num"));
    block->setPreCode1(blockInt(row, "preCode1"));
    block->setPreCodeArg1(blockInt(row, "preCodeArg1"));
    block->setPreFactionRep(blockInt(row, "preFactionRep"));
    block->setPreContactRep(blockInt(row, "preContactRep"));
    block->setPreContactInfluence(blockInt(row, "preContactInfluence"));
    block->setPreRank(blockInt(row, "preRank"));
    block->setPreEdict(blockInt(row, "preEdict"));
    block->setPreDevOnly(blockInt(row, "preDevOnly"));
    block->setPreDialogId(blockInt(row, "preDialogId"));
    block->setPreOnFailDelete(blockInt(row, "preOnFailDelete"));
    block->setEventType(gamedb::readText(row, "eventType"));
    block->setEventId(blockInt(row, "eventId"));
    block->setPostState1(blockInt(row, "postState1"));
    block->setPostState2(blockInt(row, "postState2"));
    block->setPostState3(blockInt(row, "postState3"));
    block->setPostCode1(blockInt(row, "postCode1"));
    block->setPostCodeArg1(blockInt(row, "postCodeArg1"));
    block->setPostCode2(blockInt(row, "postCode2"));
    block->setPostCodeArg2(blockInt(row, "postCodeArg2"));
    block->setPostItem1(blockInt(row, "postItem1"));
    block->setPostItem1Type(blockInt(row, "postItem1Type"));
    block->setPostItem1Num(blockInt(row, "postItem1Num"));
    block->setPostItem2(blockInt(row, "postItem2"));
    block->setPostItem2Type(blockInt(row, "postItem2Type"));
    block->setPostItem2Num(blockInt(row, "postItem2Num"));
    block->setPostGrantExp(blockInt(row, "postGrantExp"));
    block->setPostGold(blockInt(row, "postGold"));
    block->setPostDeleteChar(blockInt(row, "postDeleteChar"));
    block->setPostDeleteContact(blockInt(row, "postDeleteContact"));
    block->setPostKnowContact(blockInt(row, "postKnowContact"));
    block->setPostFactionRep(blockInt(row, "postFactionRep"));
    block->setPostContactRep(blockInt(row, "postContactRep"));
    block->setPostContactInfluence(blockInt(row, "postContactInfluence"));
    block->setPostBlock1Type(blockInt(row, "postBlock1Type"));
    block->setPostBlock1Turns(blockInt(row, "postBlock1Turns"));
    block->setPostBlock1Id(blockInt(row, "postBlock1Id"));
    block->setPostBlock1StoryId(blockInt(row, "postBlock1StoryId"));
    block->setPostUseTurns(blockInt(row, "postUseTurns"));
    block->setPostDeleteGameBlock(blockInt(row, "postDeleteGameBlock"));
    block->setPostQuestState1(blockInt(row, "postQuestState1"));
    block->setPostQuestState2(blockInt(row, "postQuestState2"));
    block->setPostQuestState3(blockInt(row, "postQuestState3"));
    block->setPostSetScore(blockInt(row, "postSetScore"));
    block->setPostLogEntry(gamedb::readText(row, "postLogEntry"));
}

// Unlike a block, a group reads its integers with the plain reader, so a NULL becomes -1 and not
// 0. With block1 at 12 and block2 NULL, the model holds 12 and -1; a test for an absent value
// written for blocks does not carry over to groups.
void fillBlockGroup(const CppSQLite3Query& row, KVEBlockGroupModel* group)
{
    group->setId(gamedb::readInt(row, "_id"));
    group->setRelaunch(gamedb::readInt(row, "relaunch"));
    group->setRunMultiple(gamedb::readInt(row, "runMultiple"));
    // The fourteen slots are separate columns copied one to one, gaps included: an absent block3
    // does not move block4 down.
    group->setBlock1(gamedb::readInt(row, "block1"));
    group->setBlock2(gamedb::readInt(row, "block2"));
    group->setBlock3(gamedb::readInt(row, "block3"));
    group->setBlock4(gamedb::readInt(row, "block4"));
    group->setBlock5(gamedb::readInt(row, "block5"));
    group->setBlock6(gamedb::readInt(row, "block6"));
    group->setBlock7(gamedb::readInt(row, "block7"));
    group->setBlock8(gamedb::readInt(row, "block8"));
    group->setBlock9(gamedb::readInt(row, "block9"));
    group->setBlock10(gamedb::readInt(row, "block10"));
    group->setBlock11(gamedb::readInt(row, "block11"));
    group->setBlock12(gamedb::readInt(row, "block12"));
    group->setBlock13(gamedb::readInt(row, "block13"));
    group->setBlock14(gamedb::readInt(row, "block14"));
    group->setPngPath(gamedb::readText(row, "pngPath"));
    group->setDescText(gamedb::readText(row, "descText"));
}

}  // namespace

// The query is passed as a callable, so readOne itself starts it and then applies fillBlock2 to
// the row found. For id 7 the text run is "SELECT * FROM Block2 WHERE _id = 7 LIMIT 1;". The id
// can go straight into the SQL because %d writes nothing but an integer.
KVEBlock2Model* CCGDataBaseDb::readBlock2(int id)
{
    // Declared outside the callable because it owns the formatted text, which must last while the
    // query is run.
    CppSQLite3Buffer sql;
    return gamedb::readOne<KVEBlock2Model>(
        [&] { return m_db->execQuery(sql.format("SELECT * FROM Block2 WHERE _id = %d LIMIT 1;", id)); },
        fillBlock2);
}

// Compiles its statement anew for each call, so no binding or half-read result is left over from
// an earlier one. SQLite ignores case in column names, so EventType here is the eventType column
// that fillBlock2 reads.
sg::SGArray* CCGDataBaseDb::readBlock2sByEventType(std::string eventType)
{
    // The text is bound, never placed in the SQL: any event type, quotes
    // included, is compared as the value it is.
    CppSQLite3Statement statement = m_db->compileStatement("SELECT * FROM Block2 where EventType = ?;");
    // SQLite numbers parameters from 1, not 0.
    statement.bind(1, eventType);
    // The query steps the statement compiled above, so that statement has to live until readList
    // has taken the last row; as a local it does.
    return gamedb::readList<KVEBlock2Model>(statement.execQuery(), fillBlock2);
}

// Reads the group's own row alone: the block columns stay plain integers in the model and no
// Block2 row is fetched for them.
KVEBlockGroupModel* CCGDataBaseDb::readBlockGroup(int id)
{
    // As in readBlock2, the buffer has to outlive the callable that formats into it.
    CppSQLite3Buffer sql;
    return gamedb::readOne<KVEBlockGroupModel>(
        [&] { return m_db->execQuery(sql.format("SELECT * FROM BlockGroup WHERE _id = %d", id)); }, fillBlockGroup);
}
