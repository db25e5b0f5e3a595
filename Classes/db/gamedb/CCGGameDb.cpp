/*
 * Names a slot's save file and ties the cached statements to the life of its connection. One
 * statement list declares, compiles and finalizes them, so an entry added there reaches all three.
 */
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/KVESavepoint.h"

#include "support/SGFileUtils.h"

CCGGameDb::CCGGameDb() = default;

// Statements finalize themselves; destroying the connection closes it and
// rolls back whatever was not committed.
CCGGameDb::~CCGGameDb() = default;

std::string CCGGameDb::gameDatabasePath(int slot)
{
    return sg::SGFileUtils::sharedFileUtils()->getWritablePath() + "game_" + std::to_string(slot) + ".db";
}

void CCGGameDb::prepareStatements()
{
#define CCG_COMPILE_STATEMENT(name, index, sql) name = m_db->compileStatement(sql);
    CCG_GAME_DB_STATEMENTS(CCG_COMPILE_STATEMENT)
#undef CCG_COMPILE_STATEMENT
    KVEGameBaseDb::prepareStatements();
}

void CCGGameDb::finalizeStatements()
{
#define CCG_FINALIZE_STATEMENT(name, index, sql) name.finalize();
    CCG_GAME_DB_STATEMENTS(CCG_FINALIZE_STATEMENT)
#undef CCG_FINALIZE_STATEMENT
}

void CCGGameDb::closeDatabase()
{
    // The watch is told while the connection still exists. Finalizing precedes the base close
    // because SQLite refuses to close a connection that has unfinalized statements.
    KVESaveRollbackWatch::connectionClosed(*m_db);
    finalizeStatements();
    KVEGameBaseDb::closeDatabase();
}
